#include "platform/vcl/QtGraphics.h"

#include <cmath>
#include <utility>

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

// The fonts the layouts name, by the faces that stand in for them here: metric twins where there
// are any, the nearest faces of the same widths for the two that have none. A font asks for its
// face by the face's own name: asked for a family that is not installed, Qt first ranks every
// installed face as that family's fallbacks, and then again for the face it substitutes, about a
// millisecond each time, for each face the main window's first frame draws.
QString StandInFace(const std::string& name)
{
    static const std::pair<const char*, const char*> standIns[] = {
        {"Times New Roman", "Liberation Serif"},
        {"Comic Sans MS", "Comic Neue"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Small Fonts", "Liberation Sans Narrow"},
    };
    for (const auto& [named, face] : standIns) {
        if (name == named)
            return QString::fromLatin1(face);
    }
    return QString::fromStdString(name);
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
    QFont qtFont(StandInFace(font.name));
    qtFont.setPixelSize(font.height);
    qtFont.setBold(font.style & fsBold);
    qtFont.setItalic(font.style & fsItalic);
    return qtFont;
}
