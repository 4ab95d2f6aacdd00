// The fonts the layouts name draw in the faces that stand in for them here; a face named by its
// own name is drawn as it is.

#include "tests/vcl_controls/FormFixture.h"

#include "platform/vcl/StdCtrls.h"

#include <QFontInfo>

namespace {

struct FaceCase {
    const char* named;
    unsigned style;
    const char* drawn;
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.named; }

const FaceCase Faces[] = {
    {"Times New Roman", fsBold, "Liberation Serif"},     {"Comic Sans MS", fsBold | fsItalic, "Comic Neue"},
    {"MS Sans Serif", fsRegular, "Liberation Sans"},     {"Small Fonts", fsRegular, "Liberation Sans Narrow"},
    {"Liberation Serif", fsRegular, "Liberation Serif"},
};

class FacesTest : public FormFixture, public testing::WithParamInterface<FaceCase> {};

TEST_P(FacesTest, ALayoutsFontDrawsInItsStandInFaceWithItsStyle)
{
    TLabel label(form);
    label.setFont({GetParam().named, 13, GetParam().style, clBlack});
    const QFontInfo drawn(label.widget()->font());
    EXPECT_EQ(drawn.family().toStdString(), GetParam().drawn);
    EXPECT_EQ(drawn.bold(), bool(GetParam().style & fsBold));
    EXPECT_EQ(drawn.italic(), bool(GetParam().style & fsItalic));
    EXPECT_EQ(drawn.pixelSize(), 13);
}

INSTANTIATE_TEST_SUITE_P(Names, FacesTest, testing::ValuesIn(Faces), [](const auto& info) {
    std::string name = info.param.named;
    std::erase(name, ' ');
    return name;
});

} // namespace
