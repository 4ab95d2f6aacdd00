// The main window on screens of every size and scale: at its design position where the whole
// window shows there, else moved just as far as it must be; a second copy's window beside the
// first's. The rule works in device-independent pixels, which a scale divides the screen into.

#include "platform/vcl/ScreenPlacement.h"

#include <gtest/gtest.h>

namespace {

// The main window at its design position, its menu bar included.
constexpr TScreenRect MainWindow{231, 116, 445, 311};

struct PlacementCase {
    const char* name;
    TScreenRect screen; // in the screen's own pixels, panels left out
    double scale;
    int copy; // 0 for the first copy running
    int left;
    int top;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class WindowPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementTest, TheWholeWindowShows)
{
    const PlacementCase& c = GetParam();
    const auto scaled = [&](int pixels) { return static_cast<int>(pixels / c.scale); };
    const TScreenRect area{scaled(c.screen.left), scaled(c.screen.top), scaled(c.screen.width),
                           scaled(c.screen.height)};
    const TScreenRect placed = PlaceOnScreen(MainWindow, area, 24 * c.copy);
    EXPECT_EQ(placed.left, c.left);
    EXPECT_EQ(placed.top, c.top);
    EXPECT_EQ(placed.width, MainWindow.width);
    EXPECT_EQ(placed.height, MainWindow.height);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlacementTest,
    testing::Values(PlacementCase{"FullHd", {0, 0, 1920, 1080}, 1, 0, 231, 116},
                    PlacementCase{"JustWideEnough", {0, 0, 676, 427}, 1, 0, 231, 116},
                    PlacementCase{"OnePixelShort", {0, 0, 675, 426}, 1, 0, 230, 115},
                    PlacementCase{"LaptopAtScale2", {0, 0, 1280, 800}, 2, 0, 195, 89},
                    PlacementCase{"LaptopAtScale1_5", {0, 0, 1280, 800}, 1.5, 0, 231, 116},
                    PlacementCase{"SmallerThanTheWindow", {0, 0, 800, 600}, 2, 0, 0, 0},
                    PlacementCase{"PanelOnTheLeftAtScale2", {128, 0, 1152, 800}, 2, 0, 195, 89},
                    PlacementCase{"TallPanelOnTop", {0, 300, 1920, 780}, 1, 0, 231, 300},
                    PlacementCase{"SecondCopy", {0, 0, 1920, 1080}, 1, 1, 255, 140},
                    PlacementCase{"ThirdCopy", {0, 0, 1920, 1080}, 1, 2, 279, 164},
                    PlacementCase{"SecondCopyWithoutRoomBelow", {0, 0, 1280, 800}, 2, 1, 171, 65},
                    PlacementCase{"SecondCopyOnAScreenTooSmall", {0, 0, 800, 600}, 2, 1, 0, 0}),
    [](const auto& info) { return info.param.name; });

} // namespace
