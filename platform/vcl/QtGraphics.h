#pragma once
// Our colours and fonts as Qt draws them; for the controls' own code only.

#include "platform/vcl/Graphics.h"

#include <QColor>
#include <QFont>
#include <QPalette>

// A fixed colour as it is; a system colour as the classic look gives it.
QColor ToQColor(const TColor& color);
// A system colour as the palette gives it in that group; a fixed colour as it is.
QColor ToQColor(const TColor& color, const QPalette& palette, QPalette::ColorGroup group = QPalette::Active);
QFont ToQFont(const TFont& font);
