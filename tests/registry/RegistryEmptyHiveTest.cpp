// A settings file that holds nothing, as a crash or a full disk of another program can leave it,
// is an empty store: read as one and written normally.

#include "tests/registry/HiveFixture.h"

namespace {

struct EmptyHive {
    std::string name;
    std::string bytes;
};

void PrintTo(const EmptyHive& hive, std::ostream* out) { *out << hive.name; }

class EmptyHiveTest : public HiveTest, public testing::WithParamInterface<EmptyHive> {};

TEST_P(EmptyHiveTest, ReadsAsAnEmptyStoreAndIsWrittenNormally)
{
    writeHive(GetParam().bytes);
    EXPECT_NO_THROW(TRegistry::CheckHive());
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey(SettingsKey, false));
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    EXPECT_EQ(registry.ReadString("location"), "");
    registry.WriteString("location", "/opt/wp3/");
    EXPECT_EQ(ReadFile(hivePath()), std::string(HiveHeader) +
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven]\n\n"
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\n"
                                        "\"location\"=\"/opt/wp3/\"\n\n");
}

INSTANTIATE_TEST_SUITE_P(Files, EmptyHiveTest, testing::Values(
    EmptyHive{"NoBytes", ""},
    EmptyHive{"OnlyWhiteSpace", " \n\t\r\n\n"},
    EmptyHive{"Utf16MarkAlone", "\xff\xfe"},
    EmptyHive{"Utf8MarkAndABlankLine", "\xef\xbb\xbf\r\n"}),
    [](const testing::TestParamInfo<EmptyHive>& info) { return info.param.name; });

} // namespace
