/*
 * Runs the open and save dialogs through Execute in two ways: with answers queued beforehand by
 * ScriptNextAnswer, and with the real Qt dialog driven by a callback posted to the event loop.
 * Either must be in place before Execute is called, since Execute returns only when the dialog has
 * been answered. The tests then read the result back from fileName and filterIndex, and a second
 * Execute on the same object shows what was kept from the first.
 */
#include "platform/vcl/Dialogs.h"

#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const std::string listFilter = "MP3 Playlists (*.m3u)|*.m3u|All files (*.*)|*.*";

class DialogTest : public testing::Test {
protected:
    TestApplication application;
    TOpenDialog* open = new TOpenDialog(&*application);
    TSaveDialog* save = new TSaveDialog(&*application);

    void SetUp() override
    {
        open->setFilter(listFilter);
        save->setFilter(listFilter);
    }
};

// Acts on the next file dialog to open as a person would; the dialog is closed afterwards in any case.
void WhenDialogOpens(std::function<void(QFileDialog&)> act)
{
    // The caller goes on into Execute, which blocks in the dialog's own event loop; the zero timer
    // fires there, once the dialog is the active modal widget. The action is copied, as this
    // function has returned by then.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
        // The action may have closed the dialog by accepting it. If not, rejecting it here ends
        // Execute, which would otherwise wait for ever.
        if (dialog->isVisible())
            dialog->reject();
    });
}

TEST_F(DialogTest, ScriptedAnswersConfirmOrCancel)
{
    TFileDialog::ScriptNextAnswer({std::nullopt});
    EXPECT_FALSE(open->Execute());
    EXPECT_EQ(open->fileName(), "");
    EXPECT_EQ(open->filterIndex(), 1);

    // Answers form one queue for both dialogs, taken in order: open gets the first and save the
    // second, which names no filter and so reads back as 1.
    TFileDialog::ScriptNextAnswer({"/lists/party.m3u", 2});
    TFileDialog::ScriptNextAnswer({"/lists/other"});
    EXPECT_TRUE(open->Execute());
    EXPECT_EQ(open->fileName(), "/lists/party.m3u");
    EXPECT_EQ(open->filterIndex(), 2);
    EXPECT_TRUE(save->Execute());
    EXPECT_EQ(save->fileName(), "/lists/other");
    EXPECT_EQ(save->filterIndex(), 1);
}

TEST_F(DialogTest, OpenOffersTheLastChoiceAndTakesAMissingName)
{
    TempDir dir;
    TFileDialog::ScriptNextAnswer({dir / "party.m3u", 2});
    ASSERT_TRUE(open->Execute());

    WhenDialogOpens([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), dir.path());
        EXPECT_EQ(dialog.nameFilters().size(), 2);
        EXPECT_EQ(dialog.selectedNameFilter().toStdString(), "All files (*.*)");
        EXPECT_EQ(dialog.selectedFiles(), QStringList{QString::fromStdString(dir / "party.m3u")});
        // Qt counts the filters from 0 and filterIndex counts from 1, so choosing entry 0 here
        // must read back as 1.
        dialog.selectNameFilter(dialog.nameFilters()[0]);
        dialog.selectFile("missing.m3u");
        // accept is protected in QFileDialog but public in QDialog; the call through the base
        // still runs the file dialog's own override.
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(open->Execute());
    EXPECT_EQ(open->fileName(), dir / "missing.m3u");
    EXPECT_EQ(open->filterIndex(), 1);
}

TEST_F(DialogTest, AllFilesEntryTakesNamesWithoutADot)
{
    TFileDialog::ScriptNextAnswer({"/lists/x", 2});
    ASSERT_TRUE(open->Execute());
    QStringList patterns;
    // Cuts the patterns out of the second filter's text: what follows the last opening bracket,
    // less the closing one, split at spaces. The dialog is left open, so WhenDialogOpens rejects
    // it.
    WhenDialogOpens(
        [&](QFileDialog& dialog) { patterns = dialog.nameFilters()[1].section('(', -1).chopped(1).split(' '); });
    open->Execute();
    EXPECT_TRUE(QDir::match(patterns, "README"));
    EXPECT_TRUE(QDir::match(patterns, "list.m3u"));
}

TEST_F(DialogTest, SaveReplacesAnExistingFileWithoutAsking)
{
    TempDir dir;
    const std::string existing = dir.WriteFile("list.m3u", "old");
    bool asked = false;
    WhenDialogOpens([&](QFileDialog& dialog) {
        // Queued before accept, because a question would run its own event loop inside accept and
        // hold it up. The timer would fire in that loop, note the question and dismiss it.
        QTimer::singleShot(0, [&] {
            if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = true;
                question->reject();
            }
        });
        dialog.setDirectory(QString::fromStdString(dir.path()));
        dialog.selectFile("list.m3u");
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_TRUE(save->Execute());
    EXPECT_FALSE(asked);
    EXPECT_EQ(save->fileName(), existing);
}

} // namespace
