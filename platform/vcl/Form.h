#pragma once
// Forms: top-level windows, created hidden. Show makes one visible and brings it to the front;
// Close asks OnClose and then hides the form, and the main form's close ends the program.

#include "platform/vcl/Control.h"
#include "platform/vcl/KeyEvent.h"

class TMainMenu;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

enum class TFormBorderStyle {
    bsSingle,   // fixed size; system menu and minimize box
    bsSizeable, // sizeable; the standard border icons
    bsDialog,   // fixed size; a close box only
};

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    std::string caption() const;
    void setCaption(const std::string& caption);
    void setBorderStyle(TFormBorderStyle style);
    // Where the window goes; the first show moves it just as far as it must be for the whole
    // window to be on the screen.
    void setPosition(int left, int top);
    // How far the window of a copy running beside others goes from its position, so that it
    // does not hide theirs.
    void setCopyOffset(int offset) { copyOffset_ = offset; }
    // Sizes the client area: the window less its menu bar.
    void setClientSize(int width, int height);
    int clientWidth() const;
    int clientHeight() const;
    // Centres the window on the screen the first time it is shown.
    void setCenterOnFirstShow(bool centre) { centreOnFirstShow_ = centre; }
    // Shows the menu bar and takes the shortcuts of the items the menu holds now.
    void setMenu(TMainMenu* menu);
    // The keyboard focus order, first to last.
    void setTabOrder(std::initializer_list<TControl*> controls);
    void setDefaultButton(TControl* button);
    // Esc pressed in the window presses this button, unless the focused control takes the key.
    void setCancelButton(TControl* button);
    // With key preview on, OnKeyDown sees each key pressed in the window before the focused
    // control does, whichever control that is.
    void setKeyPreview(bool preview);

    void Show();
    void Hide();
    void Close();
    bool visible() const;

    TNotifyEvent OnCreate;
    TCloseEvent OnClose;
    TKeyEvent OnKeyDown;

private:
    friend class TApplication;
    void DoCreate();
    void ApplyBorderStyle();
    void PlaceOnItsScreen();

    TMainMenu* menu_ = nullptr;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    bool centreOnFirstShow_ = false;
    int copyOffset_ = 0;
    bool shownOnce_ = false;
};
