/*
 * Converts colours and fonts to Qt's types; a QFont holds no colour, so TFont::color stays behind.
 */
#include "platform/vcl/QtGraphics.h"

QColor ToQColor(const TColor& color) { return QColor(color.red, color.green, color.blue); }

QFont ToQFont(const TFont& font)
{
    QFont qtFont(QString::fromStdString(font.name));
    qtFont.setPixelSize(font.height);
    qtFont.setBold(font.style & fsBold);
    qtFont.setItalic(font.style & fsItalic);
    return qtFont;
}
