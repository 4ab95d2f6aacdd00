// Load List on the playlists other programs write: the forms they take, the message on entries
// that name no file here, and the open dialog's filter that offers them.

#include "tests/support/SonvaleFixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

namespace {

// Writes playlists into the start folder, loads them through the main form's Load List and checks
// the resulting items, the PLAY button and the message. A FormCase pairs a playlist's bytes with
// the outcome expected; the fixture adds a few empty music files, so an entry either names one of
// them or counts towards the message. Paths carry "<start>" because the folder is known only at
// run time, and WithStart fills it in for both input and expectation. The dialog's answer must be
// queued before the click that asks for it. The last test drives a real QFileDialog instead.
struct FormCase {
    const char* name;
    const char* file;               // below the start folder's "lists"
    std::string bytes;              // "<start>" stands for the start folder
    std::vector<std::string> items; // likewise
    const char* message;            // after the load; none when every entry names a file
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

std::string WithStart(std::string text, const std::string& start)
{
    // The search resumes behind the inserted path, so that path is not scanned again and the loop
    // ends whatever it contains. 7 is the length of "<start>".
    for (size_t at = text.find("<start>"); at != std::string::npos; at = text.find("<start>", at + start.size()))
        text.replace(at, 7, start);
    return text;
}

class PlaylistFormsTest : public SonvaleTest, public testing::WithParamInterface<FormCase> {
protected:
    void SetUp() override
    {
        SonvaleTest::SetUp();
        // Only these names exist for the cases. "Artist: Title.mp3" has a colon like a URL's, yet
        // must be taken as a file beside the list.
        for (const char* name : {"music/a.mp3", "music/b c.mp3", "music/caf\xc3\xa9.mp3", "lists/Artist: Title.mp3"})
            start.WriteFile(name, "");
    }

    static std::vector<std::string> List()
    {
        std::vector<std::string> items;
        for (int i = 0; i < Form1->ListBox1->items().count(); ++i)
            items.push_back(Form1->ListBox1->items()[i]);
        return items;
    }
};

TEST_P(PlaylistFormsTest, EachEntryIsTakenAsTheProgramThatWroteItMeantIt)
{
    const std::string list =
        start.WriteFile(std::string("lists/") + GetParam().file, WithStart(GetParam().bytes, start.path()));
    Start();
    // An item already present shows that loading appends and does not replace.
    Form1->ListBox1->items().Add("kept");
    TFileDialog::ScriptNextAnswer({list});
    Form1->LoadList1->Click();

    std::vector<std::string> expected{"kept"};
    for (const std::string& item : GetParam().items)
        expected.push_back(WithStart(item, start.path()));
    EXPECT_EQ(List(), expected);
    EXPECT_TRUE(Form1->play->enabled());
    // A null message stands for a silent load: no box at all, not one with empty text.
    if (!GetParam().message) {
        EXPECT_TRUE(MessageBoxes().empty());
        return;
    }
    // ASSERT, since the lines below index the first box.
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].icon, TMessageIcon::None);
    EXPECT_EQ(MessageBoxes()[0].caption, "Olven Sonvale 1.2");
    EXPECT_EQ(MessageBoxes()[0].text, GetParam().message);
}

// In "FileUrls", %20 and %C3%A9 are decoded and a localhost host is dropped in any case. The entry
// on host "nas" and the one with %0D stay whole URLs, and %zz, no valid escape, stays as text in a
// plain path: these three make "3 of 5". Backslashes become slashes in relative entries of lists
// with \r\n ends, but not in a list with bare \n, an absolute path or a web URL. In the pls cases
// File1 comes before File2 though written after it, FileX has no number and gives no item, and
// "radio" has no extension, so its header must tell.
INSTANTIATE_TEST_SUITE_P(
    Playlists, PlaylistFormsTest,
    testing::Values(
        FormCase{"ByteOrderMarkBeforeTheHeader", "mix.m3u",
                 "\xef\xbb\xbf#EXTM3U\n#EXTINF:1,A\n../music/a.mp3\n", {"<start>/lists/../music/a.mp3"}, nullptr},
        FormCase{"ByteOrderMarkBeforeAPlainList", "mix.m3u", "\xef\xbb\xbf<start>/music/a.mp3\r\n",
                 {"<start>/music/a.mp3"}, nullptr},
        FormCase{"FileUrls", "mix.m3u8",
                 "#EXTM3U\nfile://<start>/music/b%20c.mp3\nFILE://LocalHost<start>/music/caf%C3%A9.mp3\n"
                 "file://nas/music/a.mp3\nfile://<start>/music/%zz.mp3\nfile://<start>/music/a%0D.mp3\n",
                 {"<start>/music/b c.mp3", "<start>/music/caf\xc3\xa9.mp3", "file://nas/music/a.mp3",
                  "<start>/music/%zz.mp3", "file://<start>/music/a%0D.mp3"},
                 "3 of 5 entries name no file that exists."},
        FormCase{"WindowsLineEndsAndBackslashes", "mix.m3u",
                 "#EXTM3U\r\n#EXTINF:1,A\r\n..\\music\\a.mp3\r\n<start>/music/own\\name.mp3\r\nsub\\x.mp3\r\n",
                 {"<start>/lists/../music/a.mp3", "<start>/music/own\\name.mp3", "<start>/lists/sub/x.mp3"},
                 "2 of 3 entries name no file that exists."},
        FormCase{"BackslashesStayInALinuxList", "mix.m3u", "..\\music\\a.mp3\n", {"<start>/lists/..\\music\\a.mp3"},
                 "1 of 1 entry names no file that exists."},
        FormCase{"UrlsKeptAsWritten", "radio.m3u",
                 "http://radio.example/live\r\nhttps://x.example/a\\b.mp3\r\nArtist: Title.mp3\r\n",
                 {"http://radio.example/live", "https://x.example/a\\b.mp3", "<start>/lists/Artist: Title.mp3"},
                 "2 of 3 entries name no file that exists."},
        FormCase{"PlsInNumberOrder", "radio.pls",
                 "[playlist]\r\nFile2=..\\music\\b c.mp3\r\nTitle2=B\r\nLength2=-1\r\nFile1=<start>/music/a.mp3\r\n"
                 "Title1=A\r\nLength1=12\r\nNumberOfEntries=2\r\nVersion=2\r\n",
                 {"<start>/music/a.mp3", "<start>/lists/../music/b c.mp3"}, nullptr},
        FormCase{"PlsHeaderInAnyCase", "radio", "[Playlist]\nfile1=http://radio.example/one\nFileX=/x\n",
                 {"http://radio.example/one"}, "1 of 1 entry names no file that exists."},
        FormCase{"Utf8NamesInAnM3u8", "mix.m3u8", "#EXTM3U\n../music/caf\xc3\xa9.mp3\n",
                 {"<start>/lists/../music/caf\xc3\xa9.mp3"}, nullptr}),
    [](const auto& info) { return info.param.name; });

// Entries of a folder that is here and of one that is not, mixed: each counted, and thousands
// grouped as in the program's other counts.
TEST_F(PlaylistFormsTest, TheMessageCountsTheEntriesThatNameNoFile)
{
    std::string bytes;
    for (int i = 0; i < 1200; ++i) {
        const std::string number = std::to_string(i);
        // i % 3 picks the entry, 400 of each kind: a missing file in a folder that exists, a file
        // that exists, and a folder that does not. The first and last kinds give 800.
        const std::string entries[] = {"../music/gone " + number + ".mp3", "../music/a.mp3",
                                       "C:\\Music\\" + number + ".mp3"};
        bytes += entries[i % 3] + "\r\n";
    }
    const std::string list = start.WriteFile("lists/old.m3u", bytes);
    Start();
    TFileDialog::ScriptNextAnswer({list});
    Form1->LoadList1->Click();
    // Entries that name no file are still added; the message only counts them.
    EXPECT_EQ(Form1->ListBox1->items().count(), 1200);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "800 of 1,200 entries name no file that exists.");
}

// The mode's own lists stay the first entry; other programs' playlists stand before all files,
// and the dialog's filter is the mode's again once it has closed.
TEST_F(PlaylistFormsTest, TheOpenDialogOffersOtherProgramsPlaylists)
{
    // The / binds before the +, so the path is joined first and carries the closing newline with
    // it.
    const std::string list = start.WriteFile("lists/radio.pls", "[playlist]\nFile1=" + start / "music/a.mp3\n");
    Start();
    Form1->TabSet1->ClickTab(1);
    QStringList offered;
    // Click blocks until the dialog closes, so this is scheduled beforehand and runs in the
    // dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = dialog->nameFilters();
        if (offered.size() == 3)
            dialog->selectNameFilter(offered[1]);
        dialog->setDirectory(QString::fromStdString(start / "lists"));
        dialog->selectFile(QStringLiteral("radio.pls"));
        // QFileDialog makes accept() protected; the call through QDialog is allowed and still
        // reaches the override.
        static_cast<QDialog*>(dialog)->accept();
        // A dialog that refused the file would stay open and Click would not return, so it is
        // closed here.
        if (dialog->isVisible())
            dialog->reject();
    });
    Form1->LoadList1->Click();

    ASSERT_EQ(offered.size(), 3);
    EXPECT_TRUE(offered[0].startsWith("MultiMedia Playlists (*.m3m)")) << offered[0].toStdString();
    EXPECT_TRUE(offered[1].startsWith("Playlists (*.m3u8;*.pls)")) << offered[1].toStdString();
    EXPECT_TRUE(offered[2].startsWith("All files (*.*)")) << offered[2].toStdString();
    // Takes the text after the last "(", drops the closing ")" and splits at spaces, giving the
    // patterns Qt itself matches file names with.
    const QStringList patterns = offered[1].section('(', -1).chopped(1).split(' ');
    EXPECT_TRUE(QDir::match(patterns, "radio.pls") && QDir::match(patterns, "mix.m3u8"));
    EXPECT_EQ(List(), std::vector<std::string>{start / "music/a.mp3"});
    EXPECT_EQ(Form1->OpenDialog1->filter(), "MultiMedia Playlists (*.m3m)|*.m3m|All files (*.*)|*.*");
    EXPECT_EQ(Form1->OpenDialog1->filterIndex(), 2);
}

} // namespace
