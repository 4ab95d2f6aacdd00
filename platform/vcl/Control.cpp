/*
 * Ties each control to one Qt widget, which holds its geometry, font and enabled state, while the
 * colours and the visible flag are kept in the control. Setting a font or a colour ends in
 * ApplyColors, which rebuilds the widget's palette. A control given a system colour also gets a
 * watcher, which runs ApplyColors again after the palette changes.
 */
#include "platform/vcl/Control.h"

#include "platform/vcl/QtGraphics.h"
#include "platform/vcl/Widget.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

#include <functional>

namespace {

// Applies a control's colours again when the desktop's palette changes, once the new palette has
// reached the widget from its parents; its own change of palette it leaves alone.
class DesktopPaletteWatch : public QObject {
public:
    // The widget is the watcher's parent, so deleting the widget also drops the watcher and a
    // queued Apply.
    DesktopPaletteWatch(QWidget* widget, std::function<void()> apply) : QObject(widget), apply_(std::move(apply))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange && !applying_)
            QMetaObject::invokeMethod(
                this, [this] { Apply(); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    void Apply()
    {
        // setPalette sends its PaletteChange before it returns, while the flag is still set;
        // without the flag the control's own change would queue another Apply.
        applying_ = true;
        apply_();
        applying_ = false;
    }

    std::function<void()> apply_;
    bool applying_ = false;
};

} // namespace

TControl::TControl(TWinControl* parent, WidgetRef widget)
    : TComponent(parent), widget_(std::make_unique<WidgetRef>(widget))
{
    if (parent)
        this->widget()->setParent(parent->clientWidget());
}

TControl::TControl(TComponent* owner, WidgetRef window, Window)
    : TComponent(owner), widget_(std::make_unique<WidgetRef>(window))
{
}

TControl::~TControl()
{
    // Owned controls go first and delete their own widgets; otherwise Qt would delete those along
    // with this widget, and the controls would delete them again.
    DestroyComponents();
    delete widget();
}

// Defined here because destroying client_ needs the complete WidgetRef.
TWinControl::~TWinControl() = default;

void TWinControl::setClientWidget(WidgetRef client) { client_ = std::make_unique<WidgetRef>(client); }

int TControl::left() const { return widget()->x(); }
int TControl::top() const { return widget()->y(); }
int TControl::width() const { return widget()->width(); }
int TControl::height() const { return widget()->height(); }

void TControl::setBounds(int left, int top, int width, int height) { widget()->setGeometry(left, top, width, height); }

void TControl::setVisible(bool visible)
{
    visible_ = visible;
    // A widget without a parent is a window, which setVisible(true) would put on screen at once;
    // for it only the flag changes.
    if (widget()->parentWidget())
        widget()->setVisible(visible);
}

bool TControl::enabled() const { return widget()->isEnabled(); }
void TControl::setEnabled(bool enabled) { widget()->setEnabled(enabled); }

void TControl::setFont(const TFont& font)
{
    QFont qtFont = ToQFont(font);
    // The flag is read only here, so setFixedCaptions must come before setFont.
    if (fixedCaptions_)
        qtFont.setStyleStrategy(QFont::NoFontMerging);
    widget()->setFont(qtFont);
    fontColor_ = font.color;
    hasFontColor_ = true;
    ApplyColors();
}

void TControl::setColor(const TColor& color)
{
    // Tested before color_ is overwritten: a system colour that replaces another finds a watcher
    // already in place.
    if (color.isSystem() && !(hasColor_ && color_.isSystem()))
        new DesktopPaletteWatch(widget(), [this] { ApplyColors(); });
    color_ = color;
    hasColor_ = true;
    widget()->setAutoFillBackground(true);
    ApplyColors();
}

TColor TControl::fontColor() const
{
    for (const TComponent* component = this; component; component = component->owner()) {
        const auto* control = dynamic_cast<const TControl*>(component);
        if (control && control->hasFontColor_)
            return control->fontColor_;
    }
    return clWindowText;
}

// A control without a colour of its own shows the desktop's background and text as they are.
void TControl::ApplyColors()
{
    if (!hasColor_)
        return;
    const TColor text = TextColorOn(color_, fontColor());
    QWidget* parent = widget()->parentWidget();
    // Resolved against the parent's palette, or the application's for a window, because the
    // widget's own already holds the colours of an earlier call.
    const QPalette desktop = parent ? parent->palette() : QApplication::palette(widget());
    QPalette palette = widget()->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor background = ToQColor(color_, desktop, group);
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(group, role, background);
        // Only the enabled look takes the text colour: a disabled control still draws its text greyed.
        if (group == QPalette::Disabled)
            continue;
        const QColor shown = ToQColor(text, desktop, group);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, shown);
    }
    widget()->setPalette(palette);
}
