// The framework on the Win32 API.
#include "Vcl.h"

#include "Failures.h"
#include "Paths.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

// WM_SETFONT does not hand a font over, so font stays the program's to delete and has to outlive
// the controls drawn with it.
struct TApplication::TImpl {
    HWND window = nullptr;
    HFONT font = nullptr;
};

namespace {

// Owner of the dialogs and message boxes.
HWND mainWindow = nullptr;

// The system's wide strings, through the program's one conversion.
std::wstring Wide(const std::string& text) { return PathOf(text).wstring(); }

int SystemColour(TColor colour) { return colour == TColor::clBtnFace ? COLOR_BTNFACE : COLOR_WINDOWTEXT; }

// Null until MakeWindow has stored the pointer, so messages sent while the window is being created
// find no form.
TForm* FormOf(HWND window) { return reinterpret_cast<TForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA)); }

// Buttons are numbered by their place in the form's list, from an id clear
// of IDOK and IDCANCEL, which the dialog manager sends for Return and Escape.
constexpr int FirstButtonId = 100;

// Needs a button from form.Buttons, since the search compares addresses. The third button gets 100
// + 2 = 102.
int ButtonId(const TForm& form, const TButton& button)
{
    const auto place = std::find(form.Buttons.begin(), form.Buttons.end(), &button);
    return FirstButtonId + static_cast<int>(place - form.Buttons.begin());
}

TButton* ButtonOf(const TForm& form, HWND control)
{
    // Undoes ButtonId: 102 gives place 2. A window without an id reports 0, hence place -100,
    // which the range check turns into null.
    const int place = ::GetDlgCtrlID(control) - FirstButtonId;
    return place >= 0 && place < static_cast<int>(form.Buttons.size()) ? form.Buttons[place] : nullptr;
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TForm* form = FormOf(window);
    switch (message) {
    case WM_COMMAND:
        // BN_CLICKED is 0, as is the high word of the dialog manager's own IDOK and IDCANCEL, so
        // the handle in lParam has to name one of the form's buttons too.
        if (TButton* button = form ? ButtonOf(*form, reinterpret_cast<HWND>(lParam)) : nullptr;
            button != nullptr && HIWORD(wParam) == BN_CLICKED) {
            Application->HandleEvent(button->OnClick);
            return 0;
        }
        break;
    // The dialog manager presses the button this names on Return and Enter.
    case DM_GETDEFID:
        if (form != nullptr && form->ActiveControl != nullptr)
            return MAKELRESULT(ButtonId(*form, *form->ActiveControl), DC_HASDEFID);
        break;
    // A plain window would keep the focus itself on activation, as a form does not.
    case WM_ACTIVATE:
        if (form == nullptr) break;
        // On leaving, ActiveControl changes only if one of the form's buttons has the focus;
        // otherwise the earlier one stays.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (TButton* focused = ButtonOf(*form, ::GetFocus())) form->ActiveControl = focused;
        } else if (form->ActiveControl != nullptr) {
            ::SetFocus(::GetDlgItem(window, ButtonId(*form, *form->ActiveControl)));
        }
        return 0;
    case WM_GETMINMAXINFO:
        if (form != nullptr) {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            const TSizeConstraints& c = form->Constraints;
            // Windows has already filled in its own limits, and a constraint of 0 leaves them in
            // force.
            if (c.MinWidth > 0) limits->ptMinTrackSize.x = c.MinWidth;
            if (c.MinHeight > 0) limits->ptMinTrackSize.y = c.MinHeight;
            if (c.MaxWidth > 0) limits->ptMaxTrackSize.x = c.MaxWidth;
            if (c.MaxHeight > 0) limits->ptMaxTrackSize.y = c.MaxHeight;
            return 0;
        }
        break;
    // Ends the loop in Run, with 0 as the exit code.
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// The form's font: its height in pixels is negative, as Windows takes it.
HFONT MakeFont(const TFont& font)
{
    return ::CreateFontW(font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Wide(font.Name).c_str());
}

// The window is created hidden, then given its form, then its buttons, so FormProcedure can find
// the form before a button can be clicked. Only the form's address is stored, so the form has to
// outlive the window.
HWND MakeWindow(TForm& form, HFONT font)
{
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const std::wstring className = Wide("T" + form.Name);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = FormProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, L"MAINICON");
    windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A class brush given as a system colour is the colour's index plus one, since 0 would mean no
    // brush: COLOR_BTNFACE, 15, is stored as 16.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(SystemColour(form.Color) + 1));
    windowClass.lpszClassName = className.c_str();
    ::RegisterClassExW(&windowClass);

    // No sizing border and no maximize box: the window keeps its size.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    const HWND window = ::CreateWindowExW(0, className.c_str(), Wide(form.Caption).c_str(), style, form.Left, form.Top,
                                          form.Width, form.Height, nullptr, nullptr, instance, nullptr);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&form));
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    // Tab follows the order of creation, hence that of form.Buttons.
    for (TButton* button : form.Buttons) {
        const HWND control = ::CreateWindowExW(
            0, L"BUTTON", Wide(button->Caption).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
            button->Left, button->Top, button->Width, button->Height, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(ButtonId(form, *button))), instance, nullptr);
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // Only recorded here; the WM_ACTIVATE that comes when ShowMainForm shows the window moves the
    // focus to it.
    form.ActiveControl = form.FocusedAtStart();
    return window;
}

// "BAM Files (*.bam)|*.bam" becomes "BAM Files (*.bam)\0*.bam\0", ending in a second \0.
std::wstring DialogFilter(const std::string& filter)
{
    std::wstring result;
    for (const TFilterChoice& choice : ParseFilter(filter)) {
        std::string patterns;
        for (const std::string& pattern : choice.Patterns) patterns += (patterns.empty() ? "" : ";") + pattern;
        // The zeros are added as characters, because a literal L"\0" would count as an empty
        // string. Patterns *.a and *.b under the text A give A\0*.a;*.b\0.
        result += Wide(choice.Description) + L'\0' + Wide(patterns) + L'\0';
    }
    return result + L'\0';
}

}

TApplication::TApplication(int&, char**) : impl_(std::make_unique<TImpl>())
{
    Application = this;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    // Zeroed and one element longer than the size passed on, so the path is terminated even when
    // cut short.
    wchar_t path[MAX_PATH + 1] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    Title = ApplicationTitle(Utf8(std::filesystem::path(path)));
}

TApplication::~TApplication()
{
    if (impl_->font != nullptr) ::DeleteObject(impl_->font);
    mainWindow = nullptr;
    Application = nullptr;
}

void TApplication::ShowMainForm()
{
    // The font has to exist before MakeWindow hands it to the window and its buttons.
    impl_->font = MakeFont(mainForm_->Font);
    impl_->window = mainWindow = MakeWindow(*mainForm_, impl_->font);
    ::ShowWindow(mainWindow, SW_SHOWNORMAL);
    ::UpdateWindow(mainWindow);
}

int TApplication::Run()
{
    ShowMainForm();
    MSG message;
    // Stops at 0 for WM_QUIT and also at -1 for an error.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Lets Tab, Space and Return work the buttons.
        if (::IsDialogMessageW(mainWindow, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

void TApplication::ShowException(const std::exception& failure)
{
    ::MessageBoxW(mainWindow, Wide(MessageOf(failure)).c_str(), Wide(Title).c_str(), MB_ICONERROR | MB_OK);
}

// A cancelled or failed dialog returns false and leaves FileName and FilterIndex as they were.
bool TOpenDialog::Execute()
{
    std::wstring file(32768, L'\0');
    const std::wstring initial = Wide(FileName);
    // Overwrites the start of the buffer; assigning would shrink it to the name's length and leave
    // the dialog no room for its answer.
    file.replace(0, initial.size(), initial);
    const std::wstring filter = DialogFilter(Filter);
    const std::wstring defaultExtension = Wide(DefaultExt);

    // The structure only points at file, filter and defaultExtension, so they have to live until
    // the call returns.
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = mainWindow;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(FilterIndex);  // 0 with no custom filter: the first choice
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (Options.count(TOpenOption::ofHideReadOnly)) dialog.Flags |= OFN_HIDEREADONLY;
    if (Options.count(TOpenOption::ofEnableSizing)) dialog.Flags |= OFN_ENABLESIZING;
    if (Options.count(TOpenOption::ofFileMustExist)) dialog.Flags |= OFN_FILEMUSTEXIST;

    if (!::GetOpenFileNameW(&dialog)) return false;
    // Going through c_str() ends the name at its first zero instead of taking in the whole buffer.
    FileName = Utf8(std::filesystem::path(file.c_str()));
    FilterIndex = static_cast<int>(dialog.nFilterIndex);
    return true;
}
