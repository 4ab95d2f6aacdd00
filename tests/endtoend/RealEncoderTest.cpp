/*
 * Keeps the encoder off the display, then fills the window's list, presses Encode and reads back
 * what is left.
 */
#include "tests/endtoend/RealEncoderTest.h"

#include <cstdlib>
#include <filesystem>

void RealEncoderTest::SetUp()
{
    SonvaleTest::SetUp();
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

std::string RealEncoderTest::EncoderFolder() { return std::filesystem::canonical(SONVALE_TOOLS_DIR).string(); }

std::vector<std::string> RealEncoderTest::EncodeList(const std::vector<std::string>& items)
{
    Form1->TabSet1->ClickTab(2);
    for (const std::string& item : items)
        Form1->ListBox1->items().Add(item);
    Form1->encode->setEnabled(true);
    // The list is read as soon as Click returns, so the batch must have ended by then.
    Form1->encode->Click();
    std::vector<std::string> kept;
    for (int i = 0; i < Form1->ListBox1->items().count(); ++i)
        kept.push_back(Form1->ListBox1->items()[i]);
    return kept;
}
