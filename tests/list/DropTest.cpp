// Files, folders and lists dragged from a file manager onto the list or the file list: what the
// drag's cursor says, and what the drop adds in the current mode.

#include "platform/rtl/ListFile.h"
#include "platform/vcl/TestSeam.h"
#include "tests/support/SonvaleFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// What the drag shows and does over a list.
struct DragOutcome {
    bool enterTaken;
    bool moveTaken;
    bool dropTaken;
};

// A drag from another program over the middle of the list, then the drop, as the window system
// delivers them, and what the window does once the drop is over; a drag whose enter is refused
// gets no further.
DragOutcome Drag(TControl* list, const QList<QUrl>& urls, const QString& text = {})
{
    auto* scrolled = qobject_cast<QAbstractScrollArea*>(list->widget());
    QWidget* viewport = scrolled ? scrolled->viewport() : list->widget();
    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    const QPoint at = viewport->rect().center();
    DragOutcome outcome{};
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    outcome.enterTaken = enter.isAccepted();
    if (!outcome.enterTaken)
        return outcome;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    outcome.moveTaken = move.isAccepted();
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    outcome.dropTaken = drop.isAccepted();
    Application->ProcessMessages();
    return outcome;
}

QList<QUrl> Files(const std::vector<std::string>& paths)
{
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
    return urls;
}

class DropTest : public SonvaleTest {
protected:
    void SetUp() override
    {
        SonvaleTest::SetUp();
        Start();
    }

    std::vector<std::string> List() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < Form1->ListBox1->items().count(); ++i)
            items.push_back(Form1->ListBox1->items()[i]);
        return items;
    }

    TempDir media;
};

TEST_F(DropTest, FilesOfTheModeJoinTheListInTheOrderDropped)
{
    const std::string z = media.WriteFile("z.mp3", ""), a = media.WriteFile("a.MP3", "");
    Form1->ListBox1->items().Add("/earlier.mp3");
    const DragOutcome outcome = Drag(Form1->ListBox1, Files({z, a}));
    EXPECT_TRUE(outcome.enterTaken && outcome.moveTaken && outcome.dropTaken);
    EXPECT_EQ(List(), (std::vector<std::string>{"/earlier.mp3", z, a}));
    EXPECT_TRUE(Form1->play->enabled() && Form1->playmid->enabled() && Form1->encode->enabled())
        << "as ADD enables them";
    EXPECT_TRUE(MessageBoxes().empty());
}

// A folder brings its files of the mode's kinds, as the file list orders them (by name, without
// regard to letter case), and neither its hidden files nor those of its subfolders.
TEST_F(DropTest, AFolderBringsItsFilesOfTheModeByName)
{
    Form1->TabSet1->ClickTab(1);
    for (const char* name : {"c.AVI", "a.mid", "B.wav", "x.mp3", ".hidden.mid", "deeper/y.mid"})
        media.WriteFile(std::string("songs/") + name, "");
    EXPECT_TRUE(Drag(Form1->FileListBox1, Files({media / "songs"})).dropTaken);
    EXPECT_EQ(List(), (std::vector<std::string>{media / "songs/a.mid", media / "songs/B.wav", media / "songs/c.AVI"}));
    EXPECT_TRUE(Form1->playmid->enabled());
}

TEST_F(DropTest, AListFileLoadsAsLoadListLoadsIt)
{
    Form1->TabSet1->ClickTab(2);
    const std::string list = media.WriteFile("batch.m3e", "one.wav\r\n/else/two.wav\r\n\r\n");
    std::vector<std::string> loaded;
    ListFileReader reader(list);
    while (!reader.Eof())
        loaded.push_back(reader.ReadItem());
    EXPECT_TRUE(Drag(Form1->ListBox1, Files({list})).dropTaken);
    EXPECT_EQ(List(), loaded);
    EXPECT_TRUE(Form1->encode->enabled());
    EXPECT_FALSE(Form1->play->enabled() || Form1->playmid->enabled()) << "as Load List enables only the mode's button";
    ASSERT_EQ(MessageBoxes().size(), 1u) << "as Load List counts the entries that name nothing";
    EXPECT_EQ(MessageBoxes()[0].text, "3 of 3 entries name no file that exists.");
}

TEST_F(DropTest, WhatIsNotTakenIsNamedInOneMessage)
{
    const std::string mp3 = media.WriteFile("a.mp3", ""), wave = media.WriteFile("b.wav", "");
    media.MakeDir("empty");
    const QList<QUrl> urls =
        Files({wave, mp3, media / "gone.mp3", media / "empty"}) + QList<QUrl>{QUrl("https://example.org/c.mp3")};
    EXPECT_TRUE(Drag(Form1->ListBox1, urls).dropTaken);
    EXPECT_EQ(List(), std::vector<std::string>{mp3});
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "Not added:\n" + wave + ": not a file of the kinds *.mp3;*.mmp\n" +
                                          media / "gone.mp3: not found\n" +
                                          media /
                                              "empty: the folder holds no file of the kinds *.mp3;*.mmp\n"
                                              "https://example.org/c.mp3: not a file on this computer");
}

// The cursor says "no" to a drag that brings no file, and over a control that takes no drop.
TEST_F(DropTest, ADragWithoutAFileIsRefused)
{
    const std::string mp3 = media.WriteFile("a.mp3", "");
    EXPECT_FALSE(Drag(Form1->ListBox1, {QUrl("https://example.org/c.mp3")}).enterTaken);
    EXPECT_FALSE(Drag(Form1->ListBox1, {}, QString::fromStdString(mp3)).enterTaken) << "a path as text is no file";
    EXPECT_FALSE(Drag(Form1->DirectoryListBox1, Files({mp3})).enterTaken);
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(MessageBoxes().empty());
}

} // namespace
