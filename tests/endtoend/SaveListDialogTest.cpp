// Save List through the real save dialog: a name typed there is saved as typed, a double quote
// included, with the mode's extension added to a name without a dot, in the folder where the
// dialogs open: the one the window browses, or that of the last list saved or loaded.

#include "tests/support/SonvaleFixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

struct TypedCase {
    const char* name;
    QString typed;
    std::string saved; // below the start folder
};

void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }

class SaveListDialogTest : public SonvaleTest, public testing::WithParamInterface<TypedCase> {
protected:
    // Goes to the folder (unless empty) in the file dialog once it is open, at most 10 s from now,
    // notes the folder it shows then, types the name and presses Enter; a dialog that stays open
    // is closed so the test ends.
    static void TypeWhenTheDialogOpens(const std::string& folder, const QString& typed)
    {
        static int tries;
        tries = 0;
        static std::function<void()> attempt;
        attempt = [folder, typed] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (++tries < 500)
                    QTimer::singleShot(20, attempt);
                return;
            }
            if (!folder.empty())
                dialog->setDirectory(QString::fromStdString(folder)); // the dialog remembers the last test's
            openedIn = dialog->directory().absolutePath().toStdString();
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            for (const QChar character : typed) // as a keyboard sends them, letters beyond ASCII too
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
            QTest::keyClick(edit, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        };
        QTimer::singleShot(0, attempt);
    }

    static inline std::string openedIn;
};

TEST_P(SaveListDialogTest, TheTypedNameIsSavedAsTyped)
{
    Start();
    Form1->ListBox1->items().Add("/m/a.mp3");
    TypeWhenTheDialogOpens(start.path(), GetParam().typed);
    Form1->SaveList1->Click();
    EXPECT_EQ(FolderNames(start.path()), std::vector<std::string>{GetParam().saved});
    EXPECT_EQ(ReadFile(start / GetParam().saved), "/m/a.mp3\r\n");
    EXPECT_TRUE(MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveListDialogTest,
    testing::Values(TypedCase{"QuoteInside", QString::fromUtf8("we\"ird name \u00e9\u4e2d.m3u"),
                              "we\"ird name \u00e9\u4e2d.m3u"},
                    TypedCase{"QuotedWhole", QStringLiteral("\"list\".m3u"), "\"list\".m3u"},
                    TypedCase{"QuoteWithoutADot", QStringLiteral("a\"b"), "a\"b.m3u"},
                    TypedCase{"Plain", QStringLiteral("plain list.m3u"), "plain list.m3u"}),
    [](const auto& info) { return info.param.name; });

using ListDialogFolderTest = SaveListDialogTest;

// The Options browsers moved the current folder to the tools' folder at start; the dialogs open
// where the user is all the same.
TEST_F(ListDialogFolderTest, TheDialogsOpenInTheBrowsedFolderThenInTheLastListsFolder)
{
    const std::string browsed = start.MakeDir("browsed");
    const std::string later = start.MakeDir("later");
    const std::string song = start.WriteFile("a.mp3", "");
    Start();
    std::filesystem::current_path(config.path());
    Form1->DirectoryListBox1->setDirectory(browsed);
    Form1->ListBox1->items().Add(song);
    TypeWhenTheDialogOpens("", QStringLiteral("typed"));
    Form1->SaveList1->Click();
    EXPECT_EQ(openedIn, browsed);
    EXPECT_EQ(ReadFile(browsed + "/typed.m3u"), song + "\r\n");

    Form1->DirectoryListBox1->setDirectory(later);
    TypeWhenTheDialogOpens("", QStringLiteral("typed.m3u"));
    Form1->LoadList1->Click();
    EXPECT_EQ(openedIn, browsed) << "the folder of the list just saved";
    EXPECT_EQ(Form1->ListBox1->items().count(), 2);
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_FALSE(std::filesystem::exists(config / "typed.m3u")) << "saved in the current folder";
}

} // namespace
