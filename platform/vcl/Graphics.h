#pragma once
// Colours and fonts as the window layouts name them.

#include <QColor>
#include <QFont>
#include <string>

using TColor = QColor;

inline const TColor clBlack{0, 0, 0};
inline const TColor clNavy{0, 0, 128};
inline const TColor clTeal{0, 128, 128};
inline const TColor clAqua{0, 255, 255};
inline const TColor clGray{128, 128, 128};
inline const TColor clBtnFace{192, 192, 192};
inline const TColor clWindow{255, 255, 255};
inline const TColor clWindowText{0, 0, 0};

enum TFontStyle : unsigned { fsRegular = 0, fsBold = 1, fsItalic = 2 };

struct TFont {
    std::string name;
    int height = 11; // pixels
    unsigned style = fsRegular;
    TColor color = clBlack;

    QFont ToQFont() const;
};
