#pragma once
// Visual controls: a component with a Qt widget, placed by absolute position inside its
// parent's client area. A control's parent is also its owner. The widget's type is known only
// where platform/vcl/Widget.h is included, which the windows never do.

#include "platform/vcl/Component.h"
#include "platform/vcl/Graphics.h"

#include <memory>

class TWinControl;

class TControl : public TComponent {
public:
    ~TControl() override;

    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void setBounds(int left, int top, int width, int height);

    // The control's own Visible flag: whether it shows once its window shows.
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    void Show() { setVisible(true); }
    void Hide() { setVisible(false); }

    bool enabled() const;
    void setEnabled(bool enabled);

    // A control's colours go in pairs (TextColorOn): its text takes the font's colour only on a
    // background the control fixes; on the desktop's background it takes the desktop's text colour.
    void setFont(const TFont& font);
    void setColor(const TColor& color);

    // The Qt widget (platform/vcl/Widget.h).
    auto widget() const;

protected:
    // Holds the Qt widget; made from one where its type is known (platform/vcl/Widget.h).
    struct WidgetRef;
    // The control shows only captions of the layout, which its own font holds whole: its font
    // is used without a search for fallback faces.
    void setFixedCaptions() { fixedCaptions_ = true; }
    // The font's colour: the control's own, else that of the control it lies on.
    TColor fontColor() const;
    // Takes the widget and places it in the parent's client area; the parent owns the control.
    TControl(TWinControl* parent, WidgetRef widget);
    // A window: a top-level widget owned by the given component.
    struct Window {};
    TControl(TComponent* owner, WidgetRef window, Window);

private:
    void ApplyColors();

    std::unique_ptr<WidgetRef> widget_;
    bool visible_ = true;
    bool fixedCaptions_ = false;
    bool hasFontColor_ = false;
    bool hasColor_ = false;
    TColor fontColor_;
    TColor color_;
};

// A control that holds other controls.
class TWinControl : public TControl {
public:
    ~TWinControl() override;
    // Where child controls are placed; the widget itself unless the control has a frame.
    auto clientWidget() const;

protected:
    using TControl::TControl;
    void setClientWidget(WidgetRef client);

private:
    std::unique_ptr<WidgetRef> client_;
};
