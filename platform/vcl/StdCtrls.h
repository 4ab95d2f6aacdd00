#pragma once
// The standard controls: label, edit and push button.

#include "platform/vcl/Control.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);
    std::string caption() const;
    void setCaption(const std::string& caption);
    // An auto-sized label takes the size of its text whenever the text changes.
    void setAutoSize(bool autoSize);
    void setWordWrap(bool wordWrap);

private:
    QLabel* label() const;
    bool autoSize_ = true;
};

class TEdit : public TControl {
public:
    explicit TEdit(TWinControl* parent);
    // The bytes set are given back unchanged, invalid UTF-8 included, until the user edits them.
    std::string text() const;
    void setText(const std::string& text);
    bool readOnly() const;
    void setReadOnly(bool readOnly);

private:
    QLineEdit* edit() const;
    std::string bytes_;
    QString shown_;
};

class TButton : public TControl {
public:
    explicit TButton(TWinControl* parent);
    std::string caption() const;
    void setCaption(const std::string& caption);
    // Presses the button as a person does: nothing happens while it is disabled or hidden.
    void Click();

    TNotifyEvent OnClick;

protected:
    QPushButton* button() const;
};
