#pragma once
// How far apart two colours stand for the eye: the contrast ratio of their relative luminances,
// from 1:1 (the same) to 21:1 (black on white). A focus mark needs 3:1 to be seen.

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>

inline double RelativeLuminance(const QColor& color)
{
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

inline double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels where two pictures of one widget differ by the contrast a focus mark needs.
inline int PixelsThatStandOut(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            count += ContrastRatio(a.pixelColor(x, y), b.pixelColor(x, y)) >= 3.0;
    }
    return count;
}
