#pragma once
// Our colours and fonts as Qt draws them; for the controls' own code only.

#include "platform/vcl/Graphics.h"

#include <QColor>
#include <QFont>

QColor ToQColor(const TColor& color);
QFont ToQFont(const TFont& font);
