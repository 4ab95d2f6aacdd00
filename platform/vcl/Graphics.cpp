#include "platform/vcl/QtGraphics.h"

#include <cmath>

namespace {

// The eye's brightness of a colour, from 0 (black) to 1 (white).
double RelativeLuminance(const TColor& color)
{
    const auto linear = [](unsigned char channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

// Black stands out more than white on a background brighter than this.
constexpr double MiddleLuminance = 0.179;

QPalette::ColorRole RoleOf(TSystemColor color)
{
    switch (color) {
    case TSystemColor::Window: return QPalette::Base;
    case TSystemColor::BtnFace: return QPalette::Button;
    case TSystemColor::BtnText: return QPalette::ButtonText;
    case TSystemColor::WindowText:
    case TSystemColor::None: break;
    }
    return QPalette::Text;
}

} // namespace

TColor TextColorOn(const TColor& background, const TColor& fontColor)
{
    if (background.isSystem())
        return background.system == TSystemColor::BtnFace ? clBtnText : clWindowText;
    if (!fontColor.isSystem())
        return fontColor;
    return RelativeLuminance(background) > MiddleLuminance ? clBlack : clWhite;
}

QColor ToQColor(const TColor& color) { return QColor(color.red, color.green, color.blue); }

QColor ToQColor(const TColor& color, const QPalette& palette, QPalette::ColorGroup group)
{
    return color.isSystem() ? palette.color(group, RoleOf(color.system)) : ToQColor(color);
}

QFont ToQFont(const TFont& font)
{
    QFont qtFont(QString::fromStdString(font.name));
    qtFont.setPixelSize(font.height);
    qtFont.setBold(font.style & fsBold);
    qtFont.setItalic(font.style & fsItalic);
    return qtFont;
}
