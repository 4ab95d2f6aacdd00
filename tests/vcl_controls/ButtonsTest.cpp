/*
 * Checks buttons, their glyphs and labels on a form, partly through the controls' own properties
 * and partly through what their Qt widgets paint or receive. Button handlers count their calls,
 * while an exception leaving one is looked for in the application's message box records. Glyph
 * tests render the button and search the image for pure red or blue, colours that a generated
 * strip assigns to its two halves. The glyph files of the application are loaded from the source
 * tree.
 */
#include "tests/vcl_controls/FormFixture.h"

#include "platform/rtl/Exception.h"
#include "platform/vcl/Buttons.h"
#include "tests/support/TempDir.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

#include <filesystem>

namespace {

using ButtonTest = FormFixture;

struct ClickCase {
    bool enabled;
    bool visible;
    int clicks;
};

// The form is not shown here, yet the first case expects a click, so it is the button's own
// visible setting that counts.
TEST_F(ButtonTest, ClickPressesOnlyWhatAPersonCouldPress)
{
    for (const ClickCase& c : {ClickCase{true, true, 1}, ClickCase{false, true, 0}, ClickCase{true, false, 0}}) {
        TButton button(form);
        int clicks = 0;
        button.OnClick = [&](TObject* sender) {
            EXPECT_EQ(sender, &button);
            ++clicks;
        };
        button.setEnabled(c.enabled);
        button.setVisible(c.visible);
        button.Click();
        EXPECT_EQ(clicks, c.clicks) << "enabled " << c.enabled << ", visible " << c.visible;
    }
}

TEST_F(ButtonTest, MouseClickFiresOnClickOnce)
{
    TButton button(form);
    button.setBounds(10, 10, 80, 25);
    int clicks = 0;
    button.OnClick = [&](TObject*) { ++clicks; };
    form->Show();
    QTest::mouseClick(button.widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, EscapingErrorGoesToTheErrorBox)
{
    application->setTitle("Title");
    TButton button(form);
    button.OnClick = [](TObject*) { throw Exception("Cannot do it"); };
    button.Click();
    // Stops the test when no box was recorded, as front() needs a non-empty list.
    ASSERT_EQ(application->messageBoxes().size(), 1u);
    const TMessageBoxRecord& box = application->messageBoxes().front();
    EXPECT_EQ(box.icon, TMessageIcon::Error);
    EXPECT_EQ(box.caption, "Title");
    // The box ends the message with a full stop that the exception text lacks.
    EXPECT_EQ(box.text, "Cannot do it.");
}

// A glyph strip of a red normal image and a blue disabled one.
std::string WriteTestGlyph(const TempDir& dir)
{
    // A new QImage holds undefined pixels; the two 16 by 16 fills cover the whole strip.
    QImage strip(32, 16, QImage::Format_RGB32);
    QPainter painter(&strip);
    painter.fillRect(0, 0, 16, 16, Qt::red);
    painter.fillRect(16, 0, 16, 16, Qt::blue);
    // The painter must let go of the image before it is saved.
    painter.end();
    const std::string path = dir / "glyph.png";
    strip.save(QString::fromStdString(path));
    return path;
}

// Goes column by column, so the first match has the smallest x. A colour that is absent gives -1,
// which also fails a test for the right half.
int LeftmostPixel(const QImage& image, const QColor& color)
{
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) == color)
                return x;
        }
    }
    return -1;
}

TEST_F(ButtonTest, GlyphSitsRightOfTheCaptionAndGreysOutWhenDisabled)
{
    TempDir dir;
    TBitBtn button(form);
    button.setBounds(0, 0, 69, 27);
    button.setCaption("ADD");
    button.setGlyph(WriteTestGlyph(dir));

    const QImage enabled = Rendered(button.widget());
    // The normal half has 256 red pixels; asking for more than 100 allows for some loss, while
    // zero blue shows that the other half is not painted along with it.
    EXPECT_GT(CountPixels(enabled, Qt::red), 100);
    EXPECT_EQ(CountPixels(enabled, Qt::blue), 0);
    // The button is 69 wide, so the glyph's first red column must lie beyond x = 34.
    EXPECT_GT(LeftmostPixel(enabled, Qt::red), button.width() / 2);

    button.setEnabled(false);
    const QImage disabled = Rendered(button.widget());
    EXPECT_GT(CountPixels(disabled, Qt::blue), 100);
    EXPECT_EQ(CountPixels(disabled, Qt::red), 0);
}

// Starts from this source file's path and goes up two folders, so the source tree must be there
// when the test runs.
std::string GlyphPath(const std::string& name)
{
    return (std::filesystem::path(__FILE__).parent_path() / "../../app/glyphs" / name).string();
}

TEST(GlyphFiles, HoldNormalAndDisabledImages)
{
    for (const char* name : {"add.xpm", "delete.xpm", "play.xpm", "encode.xpm"}) {
        const QImage strip(QString::fromStdString(GlyphPath(name)));
        // A file that fails to load gives a null image of size 0 by 0 and stops here, before two
        // empty halves are compared.
        ASSERT_EQ(strip.size(), QSize(32, 16)) << name;
        EXPECT_NE(strip.copy(0, 0, 16, 16), strip.copy(16, 0, 16, 16)) << name;
    }
}

TEST(GlyphFiles, AboutPictureIsOpaque80By80)
{
    const QImage picture(QString::fromStdString(GlyphPath("about.xpm")));
    EXPECT_EQ(picture.size(), QSize(80, 80));
    EXPECT_FALSE(picture.hasAlphaChannel());
}

using LabelTest = FormFixture;

TEST_F(LabelTest, AutoSizedLabelFollowsItsTextAndFont)
{
    TLabel label(form);
    label.setBounds(0, 0, 5, 5);
    label.setCaption("Playing: a long file name.mp3");
    const int width = label.width();
    EXPECT_GT(width, 100);

    TFont big;
    big.height = 30;
    label.setFont(big);
    EXPECT_GT(label.width(), width);

    TLabel fixed(form);
    // Automatic sizing goes off before the caption is set; otherwise the long text could widen the
    // label past 40.
    fixed.setAutoSize(false);
    fixed.setBounds(0, 0, 40, 13);
    fixed.setCaption("A text longer than forty pixels");
    EXPECT_EQ(fixed.width(), 40);
}

// A file name in a caption is shown as it is: bytes that are not UTF-8 come back unchanged, and
// markup is not read as markup.
TEST_F(LabelTest, TheCaptionIsPlainTextKeptAsBytes)
{
    TLabel label(form);
    // In UTF-8 the byte E9 would begin a three-byte character, but a space follows it, so the
    // caption is not valid UTF-8.
    const std::string caption = "Playing: caf\xe9 <b>loud</b>.mid";
    label.setCaption(caption);
    EXPECT_EQ(label.caption(), caption);
    EXPECT_EQ(static_cast<QLabel*>(label.widget())->textFormat(), Qt::PlainText);
}

} // namespace
