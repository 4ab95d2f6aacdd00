/*
 * Draws a row of trapezoid tabs over QTabBar and turns changes of the current tab into OnClick.
 * TabRow does the painting and sizing, and TTabSet fills and drives it. Both a mouse click and
 * ClickTab reach the currentChanged signal, which fires OnClick unless changingFromCode_ is set.
 * Code that changes tabs on the program's behalf raises that flag around the change.
 */
#include "platform/vcl/Tabs.h"

#include "platform/vcl/QtGraphics.h"
#include "platform/vcl/Reachable.h"
#include "platform/vcl/Widget.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTabBar>
#include <QWheelEvent>

#include <functional>

namespace {

// Tabs hang from the top edge as trapezoids; the selected one is drawn in front, joined to the
// page above, and the others carry their own colour.
class TabRow : public QTabBar {
public:
    // The total width, in pixels, by which a tab's two sloping sides lean; each side takes half.
    static constexpr int slant = 6;
    TColor unselectedColor = clBtnFace;
    // The text on an unselected tab, in pair with the tab's colour.
    std::function<TColor()> unselectedTextColor;

protected:
    // Only a click, or the window's keys that stand for one, changes the tab: the row takes no
    // focus, and ignores the wheel and the keys.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }

    QSize tabSizeHint(int index) const override
    {
        const QSize size = QTabBar::tabSizeHint(index);
        // The extra width makes room for the slopes, and the row's own height makes each tab fill
        // it from top to bottom.
        return {size.width() + slant, height()};
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        for (int index = 0; index < count(); ++index) {
            if (index != currentIndex())
                DrawTab(painter, index);
        }
        painter.setPen(palette().color(QPalette::Shadow));
        // The order matters: this edge line crosses the unselected tabs, and the selected tab
        // drawn after it covers its stretch of the line, which opens it to the page.
        painter.drawLine(0, 0, width() - 1, 0);
        if (currentIndex() >= 0)
            DrawTab(painter, currentIndex());
    }

private:
    void DrawTab(QPainter& painter, int index)
    {
        const bool selected = index == currentIndex();
        const QRect area = tabRect(index);
        const int half = slant / 2;
        // The top corners reach outside the tab's rectangle and the bottom ones stay inside. With
        // a half of 3, a tab spanning 20 to 59 runs from 17 to 62 at the top and from 23 to 56 at
        // the bottom, so neighbours overlap at the top.
        const QPoint topLeft(area.left() - half, area.top());
        const QPoint topRight(area.right() + half, area.top());
        const QPoint bottomLeft(area.left() + half, area.bottom());
        const QPoint bottomRight(area.right() - half, area.bottom());

        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? palette().window() : QBrush(ToQColor(unselectedColor, palette())));
        // Filled without a pen, then outlined as an open line, so that no border is drawn along
        // the top.
        painter.drawPolygon(QPolygon({topLeft, topRight, bottomRight, bottomLeft}));
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawPolyline(QPolygon({topLeft, bottomLeft, bottomRight, topRight}));

        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        if (selected || !isEnabled())
            painter.setPen(palette().color(group, QPalette::WindowText));
        else
            painter.setPen(ToQColor(unselectedTextColor(), palette()));
        painter.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic, tabText(index));
    }
};

} // namespace

auto TTabSet::bar() const { return static_cast<QTabBar*>(widget()); }

TTabSet::TTabSet(TWinControl* parent) : TControl(parent, new TabRow)
{
    bar()->setShape(QTabBar::TriangularSouth);
    bar()->setDrawBase(false);
    bar()->setExpanding(false);
    bar()->setFocusPolicy(Qt::NoFocus);
    static_cast<TabRow*>(bar())->unselectedTextColor = [this] {
        return TextColorOn(static_cast<TabRow*>(bar())->unselectedColor, fontColor());
    };
    // Qt emits this only when the current tab really changes, so clicking the selected tab again
    // runs nothing.
    QObject::connect(bar(), &QTabBar::currentChanged, bar(), [this] {
        if (!changingFromCode_)
            Fire(this, OnClick);
    });
}

void TTabSet::setTabs(const std::vector<std::string>& tabs)
{
    // Removing tabs and adding the first one both move Qt's current index, which would otherwise
    // run OnClick for each move.
    changingFromCode_ = true;
    while (bar()->count() > 0)
        bar()->removeTab(0);
    for (const std::string& tab : tabs)
        bar()->addTab(QString::fromStdString(tab));
    changingFromCode_ = false;
}

std::vector<std::string> TTabSet::tabs() const
{
    std::vector<std::string> tabs;
    for (int index = 0; index < bar()->count(); ++index)
        tabs.push_back(bar()->tabText(index).toStdString());
    return tabs;
}

int TTabSet::tabIndex() const { return bar()->currentIndex(); }

void TTabSet::setTabIndex(int index)
{
    changingFromCode_ = true;
    bar()->setCurrentIndex(index);
    changingFromCode_ = false;
}

void TTabSet::setUnselectedColor(const TColor& color)
{
    static_cast<TabRow*>(bar())->unselectedColor = color;
    bar()->update();
}

void TTabSet::ClickTab(int index)
{
    // The flag stays down here, so the change counts as the user's and runs OnClick.
    if (ReachableByUser(bar()) && index >= 0 && index < bar()->count())
        bar()->setCurrentIndex(index);
}

void TTabSet::SelectNext(bool GoForward)
{
    const int count = bar()->count();
    // Going back adds count - 1 rather than subtracting 1, which keeps the sum from going
    // negative: with 4 tabs, back from tab 0 gives (0 + 3) % 4 = 3. With a single tab the result
    // is the same tab, and nothing fires.
    if (count > 0)
        ClickTab((tabIndex() + (GoForward ? 1 : count - 1)) % count);
}
