/*
 * Wraps Qt's label, line edit and push button as controls that take and return byte strings. The
 * label and the edit keep the caller's bytes in a field beside the decoded text Qt shows, while
 * the button reads its caption back from Qt. Clicks, edits and font changes come back from Qt
 * through lambdas that capture the control.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Reachable.h"
#include "platform/vcl/ShownText.h"
#include "platform/vcl/Widget.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A label that reports font changes, since its owner may set the font after the caption.
class Label : public QLabel {
public:
    std::function<void()> onFontChange;

protected:
    void changeEvent(QEvent* event) override
    {
        // The base class goes first, so the size hint the callback reads already reflects the new
        // font.
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange && onFontChange)
            onFontChange();
    }
};

} // namespace

auto TLabel::label() const { return static_cast<QLabel*>(widget()); }

// A label's caption may name a file in any script, so its font takes what it lacks from others.
TLabel::TLabel(TWinControl* parent) : TControl(parent, new Label)
{
    label()->setTextFormat(Qt::PlainText);
    static_cast<Label*>(label())->onFontChange = [this] {
        if (autoSize_)
            label()->resize(label()->sizeHint());
    };
}

void TLabel::setCaption(const std::string& caption)
{
    caption_ = caption;
    label()->setText(ShownText(caption));
    if (focusControl_)
        LabelCaptionChanged(focusControl_, caption);
    if (autoSize_)
        label()->resize(label()->sizeHint());
}

// Resizes nothing by itself; the flag is consulted at the next caption or font change.
void TLabel::setAutoSize(bool autoSize) { autoSize_ = autoSize; }

void TLabel::setWordWrap(bool wordWrap) { label()->setWordWrap(wordWrap); }

// The control must not be null. The current caption is passed on at once, so caption and focus
// control may be set in either order.
void TLabel::setFocusControl(TControl* control)
{
    focusControl_ = control;
    label()->setBuddy(control->widget());
    LabelCaptionChanged(control, caption_);
}
auto TEdit::edit() const { return static_cast<QLineEdit*>(widget()); }

TEdit::TEdit(TWinControl* parent) : TControl(parent, new QLineEdit)
{
    // textEdited fires for the user's edits but not for setText. That keeps set bytes intact: a
    // stray byte 0xFF shows as a replacement character, which would read back as three other
    // bytes.
    QObject::connect(edit(), &QLineEdit::textEdited, edit(),
                     [this](const QString& text) { text_ = text.toStdString(); });
}

void TEdit::setText(const std::string& text)
{
    text_ = text;
    edit()->setText(ShownText(text));
}

bool TEdit::readOnly() const { return edit()->isReadOnly(); }
void TEdit::setReadOnly(bool readOnly) { edit()->setReadOnly(readOnly); }

auto TButton::button() const { return static_cast<QPushButton*>(widget()); }

TButton::TButton(TWinControl* parent) : TControl(parent, new QPushButton)
{
    setFixedCaptions();
    QObject::connect(button(), &QPushButton::clicked, button(), [this] { Fire(this, OnClick); });
}

std::string TButton::caption() const { return button()->text().toStdString(); }
void TButton::setCaption(const std::string& caption) { button()->setText(QString::fromStdString(caption)); }

void TButton::Click()
{
    if (ReachableByUser(button()))
        button()->click();
}
