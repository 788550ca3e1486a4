// The framework on Qt 6 Widgets.
#include "Vcl.h"

#include "Failures.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>

struct TApplication::TImpl {
    TImpl(int& argc, char** argv) : application(argc, argv) {}

    QApplication application;
    std::unique_ptr<QWidget> window;
};

namespace {

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

// Owner of the dialogs and message boxes.
QWidget* mainWindow = nullptr;

QColor ColourOf(TColor colour)
{
    const QPalette palette = QApplication::palette();
    return colour == TColor::clBtnFace ? palette.color(QPalette::Button) : palette.color(QPalette::WindowText);
}

QFont FontOf(const TFont& font)
{
    QFont qtFont(ToQt(font.Name));
    qtFont.setStyleHint(QFont::SansSerif);
    qtFont.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
    return qtFont;
}

// Each choice's own text is shown; Qt reads the patterns from the last
// parentheses, which HideNameFilterDetails keeps out of sight. "*.*" means
// every file, as on Windows, where Qt would want a dot in the name.
QStringList NameFilters(const std::string& filter)
{
    QStringList filters;
    for (const TFilterChoice& choice : ParseFilter(filter)) {
        QStringList patterns;
        for (const std::string& pattern : choice.Patterns) patterns << (pattern == "*.*" ? "*" : ToQt(pattern));
        filters << ToQt(choice.Description) + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

// The form's sizes are outer sizes, frame included. Qt sizes the client area
// and learns the frame's size only once the window is shown, so this runs
// again then.
void ApplyOuterSize(QWidget& window, const TForm& form)
{
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    const TSizeConstraints& limits = form.Constraints;
    const auto inner = [](int outer, int margin, int unset) { return outer > 0 ? std::max(outer - margin, 1) : unset; };
    window.setMinimumSize(inner(limits.MinWidth, frame.width(), 0), inner(limits.MinHeight, frame.height(), 0));
    window.setMaximumSize(inner(limits.MaxWidth, frame.width(), QWIDGETSIZE_MAX),
                          inner(limits.MaxHeight, frame.height(), QWIDGETSIZE_MAX));
    window.resize(form.Width - frame.width(), form.Height - frame.height());
}

QWidget* ControlOf(QWidget& window, const TButton& button) { return window.findChild<QWidget*>(ToQt(button.Name)); }

// Remembers which control had the focus when the form was left, and gives
// it back when the form is activated again.
class TActiveControlKeeper : public QObject {
public:
    TActiveControlKeeper(TForm& form, QWidget* window) : QObject(window), form_(form), window_(*window) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowDeactivate) {
            for (TButton* button : form_.Buttons)
                if (ControlOf(window_, *button) == window_.focusWidget()) form_.ActiveControl = button;
        } else if (event->type() == QEvent::WindowActivate && form_.ActiveControl != nullptr) {
            ControlOf(window_, *form_.ActiveControl)->setFocus(Qt::ActiveWindowFocusReason);
        }
        return false;
    }

private:
    TForm& form_;
    QWidget& window_;
};

std::unique_ptr<QWidget> MakeWindow(TForm& form)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(ToQt(form.Name));
    window->setWindowTitle(ToQt(form.Caption));
    window->setWindowIcon(QIcon(":/tirvane.ico"));
    window->setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, ColourOf(form.Color));
    palette.setColor(QPalette::WindowText, ColourOf(form.Font.Color));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(FontOf(form.Font));
    window->move(form.Left, form.Top);
    ApplyOuterSize(*window, form);

    QWidget* previous = nullptr;
    for (TButton* button : form.Buttons) {
        auto* pushButton = new QPushButton(ToQt(button->Caption), window.get());
        pushButton->setObjectName(ToQt(button->Name));
        pushButton->setGeometry(button->Left, button->Top, button->Width, button->Height);
        // As a Windows push button with the focus: Return and Enter press it too, not only Space.
        pushButton->setAutoDefault(true);
        QObject::connect(pushButton, &QPushButton::clicked, [button] { Application->HandleEvent(button->OnClick); });
        if (previous != nullptr) QWidget::setTabOrder(previous, pushButton);
        previous = pushButton;
    }
    form.ActiveControl = form.FocusedAtStart();
    if (form.ActiveControl != nullptr) ControlOf(*window, *form.ActiveControl)->setFocus();
    window->installEventFilter(new TActiveControlKeeper(form, window.get()));
    return window;
}

}

TApplication::TApplication(int& argc, char** argv) : impl_(std::make_unique<TImpl>(argc, argv))
{
    Application = this;
    Title = ApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
}

TApplication::~TApplication()
{
    mainWindow = nullptr;
    impl_->window.reset();
    Application = nullptr;
}

void TApplication::ShowMainForm()
{
    impl_->window = MakeWindow(*mainForm_);
    mainWindow = impl_->window.get();
    mainWindow->show();
    ApplyOuterSize(*mainWindow, *mainForm_);
    // A window manager may tell the frame's size only later.
    QTimer::singleShot(100, mainWindow, [form = mainForm_] { ApplyOuterSize(*mainWindow, *form); });
}

int TApplication::Run()
{
    ShowMainForm();
    return QApplication::exec();
}

void TApplication::ShowException(const std::exception& failure)
{
    QMessageBox box(QMessageBox::Critical, ToQt(Title), ToQt(MessageOf(failure)), QMessageBox::Ok, mainWindow);
    box.exec();
}

bool TOpenDialog::Execute()
{
    QFileDialog dialog(mainWindow);
    dialog.setObjectName(ToQt(Name));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Without ofFileMustExist a typed name of no file comes back too.
    dialog.setFileMode(Options.count(TOpenOption::ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setSizeGripEnabled(Options.count(TOpenOption::ofEnableSizing) != 0);
    const QStringList filters = NameFilters(Filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.value(std::max(FilterIndex, 1) - 1, filters.first()));
    dialog.setDefaultSuffix(ToQt(DefaultExt));
    if (!FileName.empty()) dialog.selectFile(ToQt(FileName));

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = dialog.selectedFiles().first().toStdString();
    FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}
