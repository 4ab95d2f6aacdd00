#include "platform/vcl/ExtCtrls.h"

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
        for (TPanelBevel bevel : {outer, inner}) {
            if (bevel == TPanelBevel::bvNone)
                continue;
            qDrawShadePanel(&painter, edge, palette(), bevel == TPanelBevel::bvLowered, 1);
            edge.adjust(1, 1, -1, -1);
        }
    }
};

PanelWidget* PanelOf(const TPanel* panel) { return static_cast<PanelWidget*>(panel->widget()); }

class PictureLabel : public QLabel {
public:
    QImage picture;
    bool stretch = false;

    void Refresh()
    {
        QImage shown = picture;
        if (stretch && !picture.isNull())
            shown = picture.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        setPixmap(QPixmap::fromImage(shown));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        Refresh();
    }
};

PictureLabel* PictureOf(const TImage* image) { return static_cast<PictureLabel*>(image->widget()); }

} // namespace

TBevel::TBevel(TWinControl* parent) : TControl(parent, new QFrame)
{
    setStyle(TBevelStyle::bsLowered);
}

void TBevel::setStyle(TBevelStyle style)
{
    auto* frame = static_cast<QFrame*>(widget());
    frame->setFrameStyle(QFrame::Panel | (style == TBevelStyle::bsRaised ? QFrame::Raised : QFrame::Sunken));
}

TPanel::TPanel(TWinControl* parent) : TWinControl(parent, new PanelWidget)
{
    widget()->setAutoFillBackground(true);
}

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

TImage::TImage(TWinControl* parent) : TControl(parent, new PictureLabel)
{
    setCenter(false);
}

void TImage::setPicture(const std::string& resourcePath)
{
    PictureOf(this)->picture = QImage(QString::fromStdString(resourcePath));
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
