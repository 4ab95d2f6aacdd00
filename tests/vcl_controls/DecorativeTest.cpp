/*
 * Checks the scrolling banner and the raised label by what they expose to assistive technology, by
 * the banner's timer and by painted pixels. The banner tests find the QTimer inside the widget and
 * watch its timeout signal, comparing the scroll offset before and after. They run on real time,
 * so they count the ticks that came instead of assuming a number. The label test compares the
 * bounding boxes of three colours in one rendered image.
 */
#include "tests/vcl_controls/FormFixture.h"

#include "platform/vcl/Decorative.h"
#include "tests/support/Eventually.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

namespace {

using DecorativeTest = FormFixture;

TEST_F(DecorativeTest, AssistiveTechnologyReadsTheText)
{
    TBanner banner(form);
    TLabelEffect effect(form);
    banner.setText("Credits");
    effect.setCaption("Olven Productions");
    for (auto [control, text] : {std::pair<TControl*, QString>{&banner, "Credits"}, {&effect, "Olven Productions"}}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control->widget());
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::StaticText);
        EXPECT_EQ(accessible->text(QAccessible::Name), text);
    }
    // The name is asked for again after a change, which catches one that was taken just once.
    banner.setText("More credits");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(banner.widget())->text(QAccessible::Name), "More credits");
}

// The timer member is looked up in the banner's widget, so it must stay declared after the banner.
// The form is shown in the constructor body, when both members exist. findChild gives null when
// the widget has no timer.
class BannerTest : public FormFixture {
protected:
    BannerTest() { form->Show(); }
    TBanner banner{form};
    QTimer* timer = banner.widget()->findChild<QTimer*>();
};

// Each way of leaving the screen is undone before the next is tried, so that a stopped timer can
// be put down to one cause.
TEST_F(BannerTest, ScrollsOnlyWhileItsWindowIsOnScreenAndPaintsNothingBehindIt)
{
    EXPECT_TRUE(banner.widget()->testAttribute(Qt::WA_OpaquePaintEvent));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    form->Hide();
    EXPECT_FALSE(timer->isActive()) << "hidden";
    form->Show();
    EXPECT_TRUE(timer->isActive());
    form->widget()->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(timer->isActive()) << "minimised";
    form->widget()->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(timer->isActive());
    banner.Hide();
    EXPECT_FALSE(timer->isActive()) << "the banner itself hidden";
}

TEST_F(BannerTest, EachTickMovesTheTextByScrollPixels)
{
    banner.setBounds(0, 0, 400, 27);
    banner.setText("A long line of credits that takes many ticks to pass");
    banner.setScrollPixels(2);
    banner.setScrollInterval(1);
    ASSERT_NE(timer, nullptr);

    // No events are handled between creating the spy and reading the offset, so no tick falls
    // between them.
    QSignalSpy ticks(timer, &QTimer::timeout);
    const int start = banner.scrollOffset();
    ASSERT_TRUE(ticks.wait(10000));
    // More than one tick may arrive during the wait; three, for instance, must move the offset by
    // 6.
    EXPECT_EQ(banner.scrollOffset(), start + 2 * int(ticks.count()));
}

// The 1 ms interval runs at the original platform's clock tick of 15.625 ms: never more than 64
// steps a second, so the text moves at the speed its users saw.
TEST_F(BannerTest, ScrollsAtTheClockTick)
{
    banner.setBounds(0, 0, 400, 27);
    banner.setScrollInterval(1);
    ASSERT_NE(timer, nullptr);
    QSignalSpy ticks(timer, &QTimer::timeout);
    QElapsedTimer clock;
    clock.start();
    // Seventeen ticks enclose at least sixteen full intervals, even if the first comes right after
    // the clock starts: 16 times 15.625 ms is 250 ms. A slow machine makes this longer, so it
    // cannot fail the lower bound.
    ASSERT_TRUE(Eventually([&] { return ticks.count() >= 17; }, std::chrono::seconds(10), "17 steps"));
    EXPECT_GE(clock.nsecsElapsed(), 16 * 15'625'000LL) << "more than 64 steps a second";
}

TEST_F(BannerTest, TextComesBackOnceItHasLeft)
{
    banner.setBounds(0, 0, 10, 27);
    banner.setText("ab");
    banner.setScrollPixels(5);
    banner.setScrollInterval(1);
    QSignalSpy ticks(timer, &QTimer::timeout);
    int previous = banner.scrollOffset();
    bool wrapped = false;
    // The offset grows by 5 a tick until the text starts over, so a smaller value than before
    // marks the wrap. The limit of 100 ticks, 500 pixels of travel for two letters in a banner 10
    // wide, keeps the loop from running on for ever.
    while (!wrapped && ticks.count() < 100) {
        ASSERT_TRUE(ticks.wait(10000));
        wrapped = banner.scrollOffset() < previous;
        previous = banner.scrollOffset();
    }
    EXPECT_TRUE(wrapped);
}

// The bounding box of the pixels of one colour.
QRect Extent(const QImage& image, const QColor& color)
{
    // Uniting a null rectangle with a pixel gives that pixel, so the result stays empty if the
    // colour is not found.
    QRect extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                extent |= QRect(x, y, 1, 1);
        }
    }
    return extent;
}

TEST_F(DecorativeTest, EffectLabelIsRaised)
{
    TLabelEffect effect(form);
    effect.setBounds(0, 0, 175, 25);
    effect.setCaption("Olven");
    TFont font;
    font.height = 16;
    font.color = clTeal;
    effect.setFont(font);
    // Smoothed edges would blend the colours, and Extent matches exact ones. The copy is taken
    // after setFont so that it keeps the height set above.
    QFont sharp = effect.widget()->font();
    sharp.setStyleStrategy(QFont::NoAntialias);
    effect.widget()->setFont(sharp);
    effect.setHighlightColor(clAqua);
    effect.setShadowColor(clNavy);

    const QImage image = Rendered(effect.widget());
    const QRect text = Extent(image, ToQColor(clTeal));
    ASSERT_FALSE(text.isEmpty());
    // The highlight lies one pixel up and left of the text and the shadow one pixel down and
    // right: text starting at (3, 5) needs a highlight starting at (2, 4).
    EXPECT_EQ(Extent(image, ToQColor(clAqua)).topLeft(), text.topLeft() - QPoint(1, 1));
    EXPECT_EQ(Extent(image, ToQColor(clNavy)).bottomRight(), text.bottomRight() + QPoint(1, 1));
}

} // namespace
