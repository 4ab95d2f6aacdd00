// A message that lists things reads as its heading and lines while they are few, and as its
// summary with the lines in a part that scrolls once they are more than a box shows whole.

#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Lines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

TEST(ListedMessageTest, FewLinesStandInTheTextAndMoreGoToTheDetail)
{
    TestApplication application;
    application->setTitle("Title");
    application->ShowMessage(TListedMessage{"Heading:", "2 things.", Lines(2)});
    application->ShowMessage(TListedMessage{"Heading:", "15 things.", Lines(15)});
    application->ShowMessage(TListedMessage{"Heading:", "16 things.", Lines(16)});

    const std::vector<TMessageBoxRecord>& boxes = application->messageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Heading:\nline 0\nline 1");
    EXPECT_TRUE(boxes[0].details.empty());
    EXPECT_TRUE(boxes[1].text.starts_with("Heading:\nline 0\n") && boxes[1].text.ends_with("\nline 14"));
    EXPECT_TRUE(boxes[1].details.empty());
    EXPECT_EQ(boxes[2].text, "16 things.");
    EXPECT_EQ(boxes[2].details, Lines(16));
    for (const TMessageBoxRecord& box : boxes) {
        EXPECT_EQ(box.icon, TMessageIcon::None);
        EXPECT_EQ(box.caption, "Title");
    }
}

} // namespace
