#pragma once
// Visual controls: a component with a Qt widget, placed by absolute position inside its
// parent's client area. A control's parent is also its owner.

#include "platform/vcl/Component.h"
#include "platform/vcl/Graphics.h"

#include <QPointer>
#include <QWidget>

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

    void setFont(const TFont& font);
    void setColor(const TColor& color);

    QWidget* widget() const { return widget_; }

protected:
    // The control shows only captions of the layout, which its own font holds whole: its font
    // is used without a search for fallback faces.
    void setFixedCaptions() { fixedCaptions_ = true; }
    // Takes the widget and places it in the parent's client area; the parent owns the control.
    TControl(TWinControl* parent, QWidget* widget);
    // A window: a top-level widget owned by the given component.
    struct Window {};
    TControl(TComponent* owner, QWidget* window, Window);

private:
    QPointer<QWidget> widget_;
    bool visible_ = true;
    bool fixedCaptions_ = false;
};

// A control that holds other controls.
class TWinControl : public TControl {
public:
    // Where child controls are placed; the widget itself unless the control has a frame.
    virtual QWidget* clientWidget() const { return widget(); }

protected:
    using TControl::TControl;
};
