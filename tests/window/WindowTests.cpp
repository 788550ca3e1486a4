// The real window, driven through Qt on the offscreen platform: the button,
// the dialog it opens, the bitmaps on disk and the message box of a failure.
#include "MainFormUnit.h"

#include "TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <functional>

namespace {

// Answers modal dialogs of the given kinds as the event loop shows them.
// Whatever is still waiting ends with the test that made it; after five
// seconds it closes whatever is modal, so a test fails rather than hangs.
class TModalAnswers : public QObject {
public:
    template <class TDialog>
    void Answer(std::function<void(TDialog*)> answer, int attemptsLeft = 500)
    {
        QTimer::singleShot(10, this, [this, answer, attemptsLeft] {
            if (auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget()))
                answer(dialog);
            else if (attemptsLeft > 0)
                Answer<TDialog>(answer, attemptsLeft - 1);
            else if (QWidget* other = QApplication::activeModalWidget())
                other->close();
        });
    }
};

// Types a name into the dialog and accepts once the dialog means that file.
// The dialog lists its folder in the background and then selects the file of
// the previous run, which wins over a name given too early.
void ChooseInDialog(QFileDialog* dialog, const QString& name, const QString& meant)
{
    auto* nameField = dialog->findChild<QLineEdit*>("fileNameEdit");
    auto* list = dialog->findChild<QListView*>("listView");
    for (int i = 0; i < 500 && dialog->selectedFiles() != QStringList{meant}; ++i) {
        nameField->setText(name);
        list->clearSelection();
        QTest::qWait(10);
    }
    QMetaObject::invokeMethod(dialog, "accept");
}

QWidget* Window()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "Form1") return widget;
    return nullptr;
}

QPushButton* Button() { return Window()->findChild<QPushButton*>("Button1"); }

struct TMessageBoxSeen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

}

class WindowTests : public QObject {
    Q_OBJECT

    TTemporaryDirectory home_;
    std::string WorkDir() const { return home_ / "Windows/Desktop/WorkDir"; }

private slots:
    void initTestCase()
    {
        ::setenv("HOME", home_.Path().c_str(), 1);
        QTRY_VERIFY(Window() != nullptr && Window()->isVisible());
    }

    void windowHasItsStoredLayoutAndCannotBeResized()
    {
        QWidget* window = Window();
        QCOMPARE(window->windowTitle(), QString("TIRVANE"));
        QCOMPARE(window->pos(), QPoint(192, 107));
        QCOMPARE(window->frameGeometry().size(), QSize(145, 90));
        window->resize(400, 300);
        QCOMPARE(window->frameGeometry().size(), QSize(145, 90));
        QCOMPARE(Button()->geometry(), QRect(32, 16, 75, 25));
        QCOMPARE(Button()->text(), QString("Extract BAM"));
        QCOMPARE(window->focusWidget(), Button());
        QVERIFY(!window->windowIcon().isNull());
    }

    void cancellingTheDialogTouchesNothing()
    {
        TModalAnswers answers;
        QStringList filters;
        QString suffix;
        answers.Answer<QFileDialog>([&](QFileDialog* dialog) {
            const auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            for (int i = 0; i < types->count(); ++i) filters << types->itemText(i);
            filters << types->currentText();
            suffix = dialog->defaultSuffix();
            dialog->reject();
        });
        QTest::mouseClick(Button(), Qt::LeftButton);
        QCOMPARE(filters, (QStringList{"BAM Files (*.bam)", "All Files (*.*)", "BAM Files (*.bam)"}));
        QCOMPARE(suffix, QString("bam"));
        QVERIFY(!Exists(home_ / "Windows"));
    }

    void theChosenFileIsExtractedIntoWorkDir()
    {
        TModalAnswers answers;
        WriteBytes(home_ / "walk.bam", RawBamFile({{2, 1, {0x05, 0x06}}, {1, 1, {0x07}}}));
        answers.Answer<QFileDialog>([&](QFileDialog* dialog) {
            ChooseInDialog(dialog, QString::fromStdString(home_ / "walk"), QString::fromStdString(home_ / "walk.bam"));
        });
        QTest::mouseClick(Button(), Qt::LeftButton);
        // The typed name had no extension: the dialog added ".bam".
        QCOMPARE(FileNamesIn(WorkDir()), (std::vector<std::string>{"1.bmp", "2.bmp"}));
        QCOMPARE(ReadBytes(WorkDir() + "/1.bmp").size(), std::size_t{54 + 8});
    }

    void aFailureIsShownAndTheWindowWorksAgain()
    {
        TModalAnswers answers;
        const std::string cut = home_ / "cut.bam";
        WriteBytes(cut, RawBamFile({{3, 1, {0x05, 0x06}}}));
        TMessageBoxSeen seen;
        answers.Answer<QFileDialog>([&](QFileDialog* dialog) {
            ChooseInDialog(dialog, QString::fromStdString(cut), QString::fromStdString(cut));
        });
        answers.Answer<QMessageBox>([&](QMessageBox* box) {
            seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(Button(), Qt::LeftButton);
        QCOMPARE(seen.title,
                 QString::fromStdString(ApplicationTitle(QCoreApplication::applicationFilePath().toStdString())));
        QCOMPARE(seen.text, QString("Versuch hinter dem Dateiende zu lesen."));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        // The next click opens the dialog on the file of the failed run.
        QStringList selected;
        answers.Answer<QFileDialog>([&](QFileDialog* dialog) {
            selected = dialog->selectedFiles();
            dialog->reject();
        });
        QTest::mouseClick(Button(), Qt::LeftButton);
        QCOMPARE(selected, QStringList{QString::fromStdString(cut)});
    }

    void aTypedNameOfNoFileIsReported()
    {
        TModalAnswers answers;
        QString text;
        answers.Answer<QFileDialog>([&](QFileDialog* dialog) {
            const QString missing = QString::fromStdString(home_ / "nothing-here.bam");
            ChooseInDialog(dialog, missing, missing);
        });
        answers.Answer<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            box->accept();
        });
        QTest::mouseClick(Button(), Qt::LeftButton);
        QCOMPARE(text, QString("Datei nicht gefunden."));
    }

    // Return, the keypad's Enter and Space each press the button, and the
    // focus is back on it when the window is active again after the dialog
    // and after a message box. Keys go to the window, which hands them to
    // its focused control; this platform has no window manager, so the test
    // activates the window as one would.
    void theButtonAnswersTheKeysAndGetsTheFocusBack()
    {
        TModalAnswers answers;
        const auto activated = [] {
            Window()->activateWindow();
            return QTest::qWaitFor([] { return QApplication::focusWidget() == Button(); });
        };
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* name;
        } keys[] = {{Qt::Key_Return, Qt::NoModifier, "Return"},
                    {Qt::Key_Enter, Qt::KeypadModifier, "the keypad's Enter"},
                    {Qt::Key_Space, Qt::NoModifier, "Space"}};
        for (const auto& [key, modifiers, name] : keys) {
            bool opened = false;
            answers.Answer<QFileDialog>([&](QFileDialog* dialog) {
                opened = true;
                dialog->reject();
            });
            QVERIFY(activated());
            QTest::keyClick(Window()->windowHandle(), key, modifiers);
            QTRY_VERIFY2(opened, name);
        }

        const std::string cut = home_ / "cut-for-keys.bam";
        WriteBytes(cut, RawBamFile({{3, 1, {0x05}}}));
        answers.Answer<QFileDialog>([&](QFileDialog* dialog) {
            ChooseInDialog(dialog, QString::fromStdString(cut), QString::fromStdString(cut));
        });
        bool shown = false;
        answers.Answer<QMessageBox>([&](QMessageBox* box) {
            shown = true;
            box->accept();
        });
        QVERIFY(activated());
        QTest::keyClick(Window()->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(shown);
        QVERIFY(activated());
    }

    void titleFollowsTheExecutablesName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper case") << "TIRVANE.EXE"
                                    << "Tirvane";
        QTest::newRow("lower case") << "/usr/bin/tirvane"
                                    << "tirvane";
        QTest::newRow("mixed, two dots") << "/opt/MyTool.Beta.exe"
                                         << "Mytool";
        QTest::newRow("no name") << "/usr/bin/.hidden"
                                 << "";
    }
    void titleFollowsTheExecutablesName()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(QString::fromStdString(ApplicationTitle(path.toStdString())), title);
    }
};

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    application.CreateForm(Form1);
    application.ShowMainForm();
    WindowTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "WindowTests.moc"
