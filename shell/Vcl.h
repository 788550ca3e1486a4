// The few pieces of a VCL-style application framework that the window needs:
// an application object, a form, a push button and an open-file dialog. They
// hold plain settings; the backend of the platform (Qt or Win32) turns them
// into real windows, so the form's unit compiles unchanged on both.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

enum class TColor { clBtnFace, clWindowText };

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = -11;  // negative: the character height in pixels, as Windows measures fonts
    TColor Color = TColor::clWindowText;
};

struct TSizeConstraints {
    int MinWidth = 0;
    int MaxWidth = 0;
    int MinHeight = 0;
    int MaxHeight = 0;
};

using TNotifyEvent = std::function<void()>;

class TControl {
public:
    std::string Name;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::string Caption;
};

class TButton : public TControl {
public:
    int TabOrder = 0;
    TNotifyEvent OnClick;
};

enum class TOpenOption { ofHideReadOnly, ofFileMustExist, ofEnableSizing };

// A filter is pairs of description and patterns, all separated by '|':
// "BAM Files (*.bam)|*.bam|All Files (*.*)|*.*".
struct TFilterChoice {
    std::string Description;
    std::vector<std::string> Patterns;  // "*.*" means every file
};
std::vector<TFilterChoice> ParseFilter(const std::string& filter);

class TOpenDialog {
public:
    std::string Name;
    std::string Filter;
    int FilterIndex = 1;  // counted from 1; 0 also selects the first choice
    std::string DefaultExt;
    std::string FileName;
    std::set<TOpenOption> Options{TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing};

    // Modal. True with FileName set to the chosen full path; false when cancelled.
    bool Execute();
};

class TForm : public TControl {
public:
    virtual ~TForm() = default;

    TColor Color = TColor::clBtnFace;
    TSizeConstraints Constraints;
    TFont Font;
    int PixelsPerInch = 96;
    std::vector<TButton*> Buttons;  // in tab order

    // The control with the keyboard focus, or the one that had it when the
    // form lost it: the form gives it the focus back when it is activated
    // again, after a dialog or a message box. At first, the first in tab order.
    TButton* ActiveControl = nullptr;
    TButton* FocusedAtStart() const
    {
        if (ActiveControl != nullptr || Buttons.empty()) return ActiveControl;
        return Buttons.front();
    }
};

// The executable's file name without its directory and without everything
// from its first '.', every character after the first in lower case.
std::string ApplicationTitle(const std::string& executablePath);

class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();

    std::string Title;

    // The first form created becomes the main window.
    template <class TFormClass>
    void CreateForm(std::unique_ptr<TFormClass>& form)
    {
        form = std::make_unique<TFormClass>();
        if (mainForm_ == nullptr) mainForm_ = form.get();
    }

    // Shows the main window and handles events until it is closed.
    int Run();
    // Run's first half, for tests that drive the window themselves.
    void ShowMainForm();

    // Calls an event handler; a failure it raises is shown, not passed on.
    void HandleEvent(const TNotifyEvent& handler) noexcept;
    // A message box: the title as caption, the failure's message with its
    // period, a stop icon and one OK button.
    void ShowException(const std::exception& failure);

    struct TImpl;

private:
    std::unique_ptr<TImpl> impl_;
    TForm* mainForm_ = nullptr;
};

extern TApplication* Application;
