#pragma once
// The standard controls: label, edit and push button.

#include "platform/vcl/Control.h"

// A label's caption is plain text, kept as bytes like an edit's text.
class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);
    std::string caption() const { return caption_; }
    void setCaption(const std::string& caption);
    // An auto-sized label takes the size of its text whenever the text changes.
    void setAutoSize(bool autoSize);
    void setWordWrap(bool wordWrap);
    // The control the label describes: its caption names the control for a screen reader.
    void setFocusControl(TControl* control);

private:
    auto label() const;
    std::string caption_;
    TControl* focusControl_ = nullptr;
    bool autoSize_ = true;
};

// The text is bytes, shown as UTF-8 as well as the display can: a text set and read back is the
// same bytes until the user edits it.
class TEdit : public TControl {
public:
    explicit TEdit(TWinControl* parent);
    std::string text() const { return text_; }
    void setText(const std::string& text);
    bool readOnly() const;
    void setReadOnly(bool readOnly);

private:
    auto edit() const;
    std::string text_;
};

class TButton : public TControl {
public:
    explicit TButton(TWinControl* parent);
    std::string caption() const;
    void setCaption(const std::string& caption);
    // Presses the button as a person does: nothing happens while it is disabled or hidden.
    void Click();

    TNotifyEvent OnClick;

private:
    auto button() const;
};
