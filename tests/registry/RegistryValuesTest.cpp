/*
 * Checks how TRegistry stores string values in the hive file and reads them back. Some tests go
 * through TRegistry in both directions. Others look at one side alone: they compare the file's
 * bytes after a write, or lay down a hive with writeHive and read from it. The last test does
 * both, so it also shows what a write leaves of the text around the changed value.
 */
#include "tests/registry/HiveFixture.h"

using namespace std::string_literals;

namespace {

// The label serves both as the trace text and as the name of the stored value, so labels must
// differ. The fields written and read differ just where a zero byte cuts the text.
struct StoredText {
    const char* label;
    std::string written;
    std::string read;
};

const StoredText StoredTexts[] = {
    {"plain", "/opt/wp3/", "/opt/wp3/"},
    {"empty", "", ""},
    {"quotes", "say \"hi\"", "say \"hi\""},
    {"backslashes", "C:\\Program Files\\", "C:\\Program Files\\"},
    {"escape look-alike", "\\\"", "\\\""},
    {"line ends", "one\ntwo\r\nthree\r", "one\ntwo\r\nthree\r"},
    {"long with a line end", std::string(100, 'x') + "\n", std::string(100, 'x') + "\n"},
    {"invalid UTF-8", "\xff\xfe\x80 \xc3", "\xff\xfe\x80 \xc3"},
    {"UTF-8 and blanks", " é\t ", " é\t "},
    {"semicolon and brackets", "; [HKEY_LOCAL_MACHINE\\x] @=", "; [HKEY_LOCAL_MACHINE\\x] @="},
    {"zero byte ends the text", "before\0after"s, "before"},
};

TEST_F(HiveTest, TextsReadBackAsWritten)
{
    for (const StoredText& text : StoredTexts) {
        SCOPED_TRACE(text.label);
        TRegistry writer;
        ASSERT_TRUE(writer.OpenKey(SettingsKey, true));
        writer.WriteString(text.label, text.written);
        // A second TRegistry does the reading, so the check does not rest on what the writer
        // object itself holds.
        TRegistry reader;
        ASSERT_TRUE(reader.OpenKey(SettingsKey, false));
        EXPECT_EQ(reader.ReadString(text.label), text.read);
    }
}

TEST_F(HiveTest, WritesTheExportForm)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    registry.WriteString("location", "C:\\wp3\\");
    registry.WriteString("encpara", "-br \"128000\"");
    registry.WriteString("", "default");
    registry.WriteString("lines", "a\nb");
    // Opening a key for writing also creates its parents, each with a section of its own. Quotes
    // and backslashes gain a backslash, and the value with the empty name is written as @. A text
    // with a line end cannot stay on one quoted line, so "a\nb" becomes hex(1) with the bytes
    // 61,0a,62 and no closing zero.
    EXPECT_EQ(ReadFile(hivePath()), std::string(HiveHeader) +
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven]\n\n"
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\n"
                                        "\"location\"=\"C:\\\\wp3\\\\\"\n"
                                        "\"encpara\"=\"-br \\\"128000\\\"\"\n"
                                        "@=\"default\"\n"
                                        "\"lines\"=hex(1):61,0a,62\n\n");
}

TEST_F(HiveTest, MissingValueReadsEmpty)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    registry.WriteString("location", "/opt/");
    EXPECT_EQ(registry.ReadString("last"), "");
}

TEST_F(HiveTest, ValuesOfOtherTypesRaise)
{
    writeHive(std::string(HiveHeader) +
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Olven\\sonvale]\n"
              "\"count\"=dword:0000002a\n"
              "\"blob\"=hex:01,02\n"
              "\"expand\"=hex(2):25,00,00,00\n"
              "\"list\"=hex(7):61,00,00,00\n");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, false));
    for (const char* name : {"count", "blob", "expand", "list"})
        EXPECT_EQ(RegistryErrorOf([&] { registry.ReadString(name); }), "Invalid data type for '"s + name + "'");
}

// As a user may leave it: CRLF line ends, comments, other keys, other spellings, wrapped hex.
const char* const HandEditedHive =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; settings of the machine\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n"
    "\"count\"=dword:0000002a\r\n"
    "\r\n"
    "[hkey_local_machine\\software\\olven\\SONVALE]\r\n"
    "; the player\r\n"
    "\"Location\"=\"/opt/wp3/\"  \r\n"
    "\"encdir\"=hex(1):2f,6f,75,\\\r\n"
    "  74,2f,00,78\r\n"
    "@=\"\"\r\n";

TEST_F(HiveTest, HandEditedHiveReadsAndKeepsTheRest)
{
    writeHive(HandEditedHive);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, false));
    EXPECT_EQ(registry.ReadString("location"), "/opt/wp3/");
    // The wrapped hex lines join to 2f,6f,75,74,2f,00,78. The first five bytes spell "/out/", the
    // zero ends the text and the 78 after it is not read. Names match whatever their case.
    EXPECT_EQ(registry.ReadString("ENCDIR"), "/out/");
    registry.WriteString("location", "/usr/wp3/");
    registry.WriteString("last", "/home");

    // Comments, the other key and the spelling "Location" survive the two writes, and the new
    // value goes to the end of its key. What changes is layout: CRLF becomes LF, trailing blanks
    // go and the wrapped hex becomes one line, still with the bytes after its zero.
    EXPECT_EQ(ReadFile(hivePath()), std::string(HiveHeader) +
                                        "; settings of the machine\n\n"
                                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"
                                        "\"count\"=dword:0000002a\n\n"
                                        "[hkey_local_machine\\software\\olven\\SONVALE]\n"
                                        "; the player\n"
                                        "\"Location\"=\"/usr/wp3/\"\n"
                                        "\"encdir\"=hex(1):2f,6f,75,74,2f,00,78\n"
                                        "@=\"\"\n"
                                        "\"last\"=\"/home\"\n\n");
}

} // namespace
