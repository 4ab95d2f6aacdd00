/*
 * Plain values that hold no Qt types, so layouts can use them without Qt's headers; QtGraphics.h
 * declares the conversions.
 */
#pragma once
// Colours and fonts as the window layouts name them.

#include <string>

struct TColor {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clNavy{0, 0, 128};
inline constexpr TColor clTeal{0, 128, 128};
inline constexpr TColor clAqua{0, 255, 255};
inline constexpr TColor clGray{128, 128, 128};
inline constexpr TColor clBtnFace{192, 192, 192};
inline constexpr TColor clWindow{255, 255, 255};
inline constexpr TColor clWindowText{0, 0, 0};
inline constexpr TColor clWhite{255, 255, 255};

// The values are bits to be combined: fsBold | fsItalic is 3. The result is a plain number, hence
// the unsigned style in TFont.
enum TFontStyle : unsigned { fsRegular = 0, fsBold = 1, fsItalic = 2 };

struct TFont {
    std::string name;
    int height = 11; // pixels
    unsigned style = fsRegular;
    TColor color = clBlack;
};
