#include "platform/vcl/Graphics.h"

QFont TFont::ToQFont() const
{
    QFont font(QString::fromStdString(name));
    font.setPixelSize(height);
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    return font;
}
