#include "platform/vcl/Decorative.h"

#include "platform/vcl/QtGraphics.h"
#include "platform/vcl/Widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

// A widget that draws one line of text itself, which assistive technology reads as static text.
class TextView : public QWidget {
public:
    TextView();
    QString text() const { return text_; }
    void setText(const QString& text)
    {
        text_ = text;
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
        update();
    }

private:
    QString text_;
};

class TextViewAccessible : public QAccessibleWidget {
public:
    explicit TextViewAccessible(TextView* view) : QAccessibleWidget(view, QAccessible::StaticText) {}
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<TextView*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* TextViewAccessibleFactory(const QString&, QObject* object)
{
    auto* view = dynamic_cast<TextView*>(object);
    return view ? new TextViewAccessible(view) : nullptr;
}

void InstallAccessibleFactory()
{
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(TextViewAccessibleFactory), true);
}

TextView::TextView() { InstallAccessibleFactory(); }

// The original platform delivers a timer's ticks at its system clock's tick, so the banner's
// 1 ms interval steps 64 times a second.
constexpr std::chrono::microseconds ClockTick{15625};

// The banner is opaque, so a step repaints its own strip and nothing behind it, at once, in the
// timer's own wake-up: a posted update would wake the loop a second time. It scrolls only while
// its window is on screen: idle, the program costs next to no processor time.
class BannerView : public TextView {
public:
    BannerView()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
        setInterval(100);
    }
    int offset = 0;
    int pixels = 1;
    void setInterval(int milliseconds)
    {
        period_ = std::max<std::chrono::microseconds>(std::chrono::milliseconds(milliseconds), ClockTick);
        RunWhileOnScreen();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        // The text starts beyond the right edge: the first frame draws no text and lays out none.
        const int left = width() - offset;
        if (left < width())
            painter.drawPixmap(left, (height() - StripHeight()) / 2, Strip());
    }
    void showEvent(QShowEvent* event) override
    {
        TextView::showEvent(event);
        window()->installEventFilter(this);
        RunWhileOnScreen();
    }
    void hideEvent(QHideEvent* event) override
    {
        TextView::hideEvent(event);
        RunWhileOnScreen();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange)
            RunWhileOnScreen();
        return TextView::eventFilter(watched, event);
    }

private:
    // The text is laid out and drawn once, on the banner's own background, into an opaque strip
    // that each step only copies to its new place.
    const QPixmap& Strip()
    {
        const QColor colour = palette().color(QPalette::WindowText);
        const QColor background = palette().color(QPalette::Window);
        if (strip_.isNull() || stripText_ != text() || stripFont_ != font() || stripColour_ != colour ||
            stripBackground_ != background) {
            stripText_ = text();
            stripFont_ = font();
            stripColour_ = colour;
            stripBackground_ = background;
            const QFontMetrics metrics(font());
            const qreal ratio = devicePixelRatioF();
            QPixmap strip(QSize(std::max(1, metrics.horizontalAdvance(text())), metrics.height()) * ratio);
            strip.setDevicePixelRatio(ratio);
            strip.fill(background);
            QPainter painter(&strip);
            painter.setFont(font());
            painter.setPen(colour);
            painter.drawText(QPointF(0, metrics.ascent()), text());
            strip_ = strip;
        }
        return strip_;
    }
    void RunWhileOnScreen()
    {
        timer_.stop();
        if (isVisible() && !window()->isMinimized())
            StartSteps();
    }
    // The steps keep to a grid of whole periods from the start; a step that comes late starts
    // a new grid rather than hurrying the next ones, as the original platform's ticks do.
    void StartSteps()
    {
        gridStart_ = std::chrono::steady_clock::now();
        stepsOnGrid_ = 0;
        ScheduleStep();
    }
    void ScheduleStep()
    {
        const auto due = gridStart_ + period_ * (stepsOnGrid_ + 1);
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
        if (wait.count() < 0)
            return StartSteps();
        timer_.start(wait);
    }
    int StripWidth() { return qRound(Strip().width() / Strip().devicePixelRatio()); }
    int StripHeight() { return qRound(Strip().height() / Strip().devicePixelRatio()); }

    // Once the text has left on the left, it comes in again from the right.
    void Step()
    {
        ++stepsOnGrid_;
        ScheduleStep();
        offset += pixels;
        if (offset > width() + StripWidth())
            offset = 0;
        repaint();
    }

    QPixmap strip_;
    QString stripText_;
    QFont stripFont_;
    QColor stripColour_;
    QColor stripBackground_;
    QTimer timer_{this};
    std::chrono::microseconds period_{};
    std::chrono::steady_clock::time_point gridStart_;
    int stepsOnGrid_ = 0;
};

// The decorations draw in the colours of their design, which read well on the light face they
// were designed on: they keep that face under any palette, a dark one too.
constexpr TColor DesignFace{239, 239, 239};

BannerView* BannerOf(const TBanner* banner) { return static_cast<BannerView*>(banner->widget()); }

class EffectView : public TextView {
public:
    QColor highlight = Qt::white;
    QColor shadow = ToQColor(clGray);

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = rect().adjusted(1, 1, -1, -1);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter;
        painter.setPen(highlight);
        painter.drawText(area.translated(-1, -1), flags, text());
        painter.setPen(shadow);
        painter.drawText(area.translated(1, 1), flags, text());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, flags, text());
    }
};

EffectView* EffectOf(const TLabelEffect* label) { return static_cast<EffectView*>(label->widget()); }

} // namespace

TBanner::TBanner(TWinControl* parent) : TControl(parent, new BannerView)
{
    setFixedCaptions();
    setColor(DesignFace);
}

std::string TBanner::text() const { return BannerOf(this)->text().toStdString(); }
void TBanner::setText(const std::string& text) { BannerOf(this)->setText(QString::fromStdString(text)); }
void TBanner::setScrollPixels(int pixels) { BannerOf(this)->pixels = pixels; }
void TBanner::setScrollInterval(int milliseconds) { BannerOf(this)->setInterval(milliseconds); }
int TBanner::scrollOffset() const { return BannerOf(this)->offset; }

TLabelEffect::TLabelEffect(TWinControl* parent) : TControl(parent, new EffectView)
{
    setFixedCaptions();
    setColor(DesignFace);
}

std::string TLabelEffect::caption() const { return EffectOf(this)->text().toStdString(); }
void TLabelEffect::setCaption(const std::string& caption) { EffectOf(this)->setText(QString::fromStdString(caption)); }

void TLabelEffect::setHighlightColor(const TColor& color)
{
    EffectOf(this)->highlight = ToQColor(color);
    EffectOf(this)->update();
}

void TLabelEffect::setShadowColor(const TColor& color)
{
    EffectOf(this)->shadow = ToQColor(color);
    EffectOf(this)->update();
}
