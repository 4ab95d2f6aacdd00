// Controls that show names draw them in any script: what their own font lacks comes from
// another installed face, so no character shows as a box.

#include "platform/vcl/ListBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl_controls/FormFixture.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>

namespace {

// The characters of the text that the font, with what it falls back to, has no glyph for.
int MissingGlyphs(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int missing = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        missing += static_cast<int>(std::count(glyphs.begin(), glyphs.end(), 0u));
    }
    return missing;
}

struct NameCase {
    const char* name;
    const char* text;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const NameCase Names[] = {
    {"Japanese", "チャイム.mid"},
    {"JapaneseWithKanji", "夏の雨.wav"},
    {"Arabic", "أغنية.wav"},
    {"Devanagari", "संगीत.mid"},
};

class ScriptsTest : public FormFixture, public testing::WithParamInterface<NameCase> {};

TEST_P(ScriptsTest, TheLineOfWhatPlaysAndTheListDrawEveryCharacter)
{
    const QString name = QString::fromUtf8(GetParam().text);
    QFont layoutFaceAlone("Liberation Serif");
    layoutFaceAlone.setStyleStrategy(QFont::NoFontMerging);
    ASSERT_GT(MissingGlyphs(layoutFaceAlone, name), 0) << "the layout's own face lacks these";

    TLabel playing(form);
    playing.setFont({"Times New Roman", 11, fsRegular, clBlack});
    playing.setCaption(std::string("Playing: ") + GetParam().text);
    EXPECT_EQ(MissingGlyphs(playing.widget()->font(), name), 0);

    TListBox list(form);
    list.setFont({"Times New Roman", 13, fsRegular, clBlack});
    EXPECT_EQ(MissingGlyphs(list.widget()->font(), name), 0);
}

INSTANTIATE_TEST_SUITE_P(Names, ScriptsTest, testing::ValuesIn(Names),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
