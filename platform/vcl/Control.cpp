#include "platform/vcl/Control.h"

#include "platform/vcl/QtGraphics.h"

#include <QPalette>

TControl::TControl(TWinControl* parent, QWidget* widget) : TComponent(parent), widget_(widget)
{
    if (parent)
        widget_->setParent(parent->clientWidget());
}

TControl::TControl(TComponent* owner, QWidget* window, Window) : TComponent(owner), widget_(window) {}

TControl::~TControl()
{
    DestroyComponents();
    delete widget_.data();
}

int TControl::left() const { return widget_->x(); }
int TControl::top() const { return widget_->y(); }
int TControl::width() const { return widget_->width(); }
int TControl::height() const { return widget_->height(); }

void TControl::setBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, width, height);
}

void TControl::setVisible(bool visible)
{
    visible_ = visible;
    if (widget_->parentWidget())
        widget_->setVisible(visible);
}

bool TControl::enabled() const { return widget_->isEnabled(); }
void TControl::setEnabled(bool enabled) { widget_->setEnabled(enabled); }

void TControl::setFont(const TFont& font)
{
    QFont qtFont = ToQFont(font);
    if (fixedCaptions_)
        qtFont.setStyleStrategy(QFont::NoFontMerging);
    widget_->setFont(qtFont);
    QPalette palette = widget_->palette();
    // Only the enabled look takes the colour: a disabled control still draws its text greyed.
    for (auto group : {QPalette::Active, QPalette::Inactive})
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, ToQColor(font.color));
    widget_->setPalette(palette);
}

void TControl::setColor(const TColor& color)
{
    QPalette palette = widget_->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, ToQColor(color));
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
}
