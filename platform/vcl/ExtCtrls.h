#pragma once
// Framing and picture controls: bevel, panel and image.

#include "platform/vcl/Control.h"

enum class TBevelStyle { bsLowered, bsRaised };
enum class TPanelBevel { bvNone, bvLowered, bvRaised };

class TBevel : public TControl {
public:
    explicit TBevel(TWinControl* parent);
    void setStyle(TBevelStyle style);
};

class TPanel : public TWinControl {
public:
    explicit TPanel(TWinControl* parent);
    void setBevelInner(TPanelBevel bevel);
    void setBevelOuter(TPanelBevel bevel);
};

class TImage : public TControl {
public:
    explicit TImage(TWinControl* parent);
    // The picture from a resource path, as TBitBtn takes its glyph.
    void setPicture(const std::string& resourcePath);
    // Stretched to the frame and centred in it, as the layouts ask.
    void setStretch(bool stretch);
    void setCenter(bool center);
};
