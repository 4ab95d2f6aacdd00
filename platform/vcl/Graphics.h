#pragma once
// Colours and fonts as the window layouts name them.

#include <string>

// A system colour is the desktop's: it names a part of the desktop's palette, which gives its
// value when it is drawn. Its own value is the one the classic look gives it.
enum class TSystemColor : unsigned char { None, Window, WindowText, BtnFace, BtnText };

struct TColor {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    TSystemColor system = TSystemColor::None;
    bool isSystem() const { return system != TSystemColor::None; }
    friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clNavy{0, 0, 128};
inline constexpr TColor clTeal{0, 128, 128};
inline constexpr TColor clAqua{0, 255, 255};
inline constexpr TColor clGray{128, 128, 128};
inline constexpr TColor clWhite{255, 255, 255};
inline constexpr TColor clBtnFace{192, 192, 192, TSystemColor::BtnFace};
inline constexpr TColor clBtnText{0, 0, 0, TSystemColor::BtnText};
inline constexpr TColor clWindow{255, 255, 255, TSystemColor::Window};
inline constexpr TColor clWindowText{0, 0, 0, TSystemColor::WindowText};

// Colours go in pairs, so that a text stays readable whatever the desktop's palette: on a
// background of the desktop's, its matching text colour; on a fixed background, the font's own
// colour, or black or white, whichever stands out more, when the font leaves its colour to the
// system.
TColor TextColorOn(const TColor& background, const TColor& fontColor);

// The values are bits to be combined: fsBold | fsItalic is 3. The result is a plain number, hence
// the unsigned style in TFont.
enum TFontStyle : unsigned { fsRegular = 0, fsBold = 1, fsItalic = 2 };

struct TFont {
    std::string name;
    int height = 11; // pixels
    unsigned style = fsRegular;
    TColor color = clBlack;
};
