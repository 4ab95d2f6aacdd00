/*
 * Backs the bevel, panel and image controls with Qt widgets. Each control creates its own widget
 * in its constructor and later casts widget() back to that type without a check. The setters store
 * a value in the widget and then have it repaint or rebuild what it shows; the image's work waits
 * until its label is visible.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/Widget.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <qdrawutil.h>

namespace {

class PanelWidget : public QWidget {
public:
    TPanelBevel inner = TPanelBevel::bvNone;
    TPanelBevel outer = TPanelBevel::bvRaised;

protected:
    // The outer bevel at the edge, the inner one just inside it, one pixel each.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRect edge = rect();
        // A bevel of bvNone takes no room, so without an outer bevel the inner one is drawn at the
        // very edge. With both on a 100 by 50 panel, the outer covers 100 by 50 and the inner 98
        // by 48, starting at 1,1.
        for (TPanelBevel bevel : {outer, inner}) {
            if (bevel == TPanelBevel::bvNone)
                continue;
            qDrawShadePanel(&painter, edge, palette(), bevel == TPanelBevel::bvLowered, 1);
            edge.adjust(1, 1, -1, -1);
        }
    }
};

PanelWidget* PanelOf(const TPanel* panel) { return static_cast<PanelWidget*>(panel->widget()); }

// The picture is loaded and scaled when the label is on screen, not when a hidden window is made.
class PictureLabel : public QLabel {
public:
    QString resourcePath;
    bool stretch = false;

    // Setters may call this at any time: while the label is hidden it does nothing, and showEvent
    // calls it again. The file is read again only when the path has changed or no picture was
    // loaded.
    void Refresh()
    {
        if (!isVisible())
            return;
        if (picture_.isNull() || loadedPath_ != resourcePath) {
            picture_ = QImage(resourcePath);
            loadedPath_ = resourcePath;
        }
        // Scaling starts from the full picture each time, so repeated resizing does not blur it. A
        // 200 by 100 picture in a 100 by 100 label is shown at 100 by 50.
        QImage shown = picture_;
        if (stretch && !picture_.isNull())
            shown = picture_.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        setPixmap(QPixmap::fromImage(shown));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QLabel::showEvent(event);
        Refresh();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        Refresh();
    }

private:
    QImage picture_;
    QString loadedPath_;
};

PictureLabel* PictureOf(const TImage* image) { return static_cast<PictureLabel*>(image->widget()); }

} // namespace

TBevel::TBevel(TWinControl* parent) : TControl(parent, new QFrame) { setStyle(TBevelStyle::bsLowered); }

void TBevel::setStyle(TBevelStyle style)
{
    auto* frame = static_cast<QFrame*>(widget());
    frame->setFrameStyle(QFrame::Panel | (style == TBevelStyle::bsRaised ? QFrame::Raised : QFrame::Sunken));
}

TPanel::TPanel(TWinControl* parent) : TWinControl(parent, new PanelWidget) { widget()->setAutoFillBackground(true); }

void TPanel::setBevelInner(TPanelBevel bevel)
{
    PanelOf(this)->inner = bevel;
    widget()->update();
}

void TPanel::setBevelOuter(TPanelBevel bevel)
{
    PanelOf(this)->outer = bevel;
    widget()->update();
}

// QLabel by itself centres vertically, so the top left alignment is set here.
TImage::TImage(TWinControl* parent) : TControl(parent, new PictureLabel) { setCenter(false); }

void TImage::setPicture(const std::string& resourcePath)
{
    PictureOf(this)->resourcePath = QString::fromStdString(resourcePath);
    PictureOf(this)->Refresh();
}

void TImage::setStretch(bool stretch)
{
    PictureOf(this)->stretch = stretch;
    PictureOf(this)->Refresh();
}

void TImage::setCenter(bool center)
{
    PictureOf(this)->setAlignment(center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}
