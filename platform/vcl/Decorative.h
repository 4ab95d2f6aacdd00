#pragma once
// The two decorative controls of the main window: a scrolling banner and a 3-D effect label.
// Both are drawn by our own code and give assistive technology their text.

#include "platform/vcl/Control.h"

class TBanner : public TControl {
public:
    explicit TBanner(TWinControl* parent);
    std::string text() const;
    void setText(const std::string& text);
    // Pixels moved per step, right to left, one step per tick of the banner's own timer.
    void setScrollPixels(int pixels);
    void setScrollInterval(int milliseconds);
    // The offset of the text, in pixels from the right edge; for tests.
    int scrollOffset() const;
};

class TLabelEffect : public TControl {
public:
    explicit TLabelEffect(TWinControl* parent);
    std::string caption() const;
    void setCaption(const std::string& caption);
    // The raised effect: a highlight one pixel up-left and a shadow one pixel down-right.
    void setHighlightColor(const TColor& color);
    void setShadowColor(const TColor& color);
};
