#pragma once
// The glyph button: a push button with a small bitmap to the right of its caption.

#include "platform/vcl/StdCtrls.h"

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TWinControl* parent);
    // The bitmap holds numGlyphs images side by side: normal, then disabled.
    void setGlyph(const std::string& resourcePath, int numGlyphs = 2);
};
