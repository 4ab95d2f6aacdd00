// Save List onto a file that exists, through the real save dialog: the question comes for the
// name that will be written (the mode's extension added), and No leaves the file as it was.

#include "tests/support/SonvaleFixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

struct ReplaceCase {
    const char* name;
    const char* typed;
    QMessageBox::StandardButton answer;
    const char* question;            // none: no question comes
    std::vector<std::string> folder; // the start folder's names afterwards
    const char* saved;               // what party.m3u holds afterwards
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

// Acts on the next modal window of type T once it is open, trying for at most 10 s; nothing is
// tried once the context is gone.
template <class T>
void WhenModal(QObject& context, const std::function<void(T&)>& act, int tries = 500)
{
    QTimer::singleShot(20, &context, [&context, act, tries] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget()))
            act(*window);
        else if (tries > 0)
            WhenModal<T>(context, act, tries - 1);
    });
}

class SaveReplaceTest : public SonvaleTest, public testing::WithParamInterface<ReplaceCase> {
protected:
    struct Question {
        std::string caption;
        std::string text;
        bool noPreselected = false;
    };

    // Types the name in the save dialog and presses Enter, as a person does, then answers the
    // question if one comes.
    std::optional<Question> SaveTyping(const QString& typed, QMessageBox::StandardButton answer)
    {
        std::optional<Question> asked;
        QObject context;
        WhenModal<QFileDialog>(context, [&](QFileDialog& dialog) {
            dialog.setDirectory(QString::fromStdString(start.path()));
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
            if (dialog.isVisible())
                dialog.reject();
            WhenModal<QMessageBox>(context, [&](QMessageBox& box) {
                asked = Question{box.windowTitle().toStdString(), box.text().toStdString(),
                                 box.defaultButton() == box.button(QMessageBox::No)};
                box.button(answer)->click();
            });
        });
        Form1->SaveList1->Click();
        return asked;
    }
};

TEST_P(SaveReplaceTest, TheUserIsAskedBeforeAFileIsReplaced)
{
    start.WriteFile("party.m3u", "/m/old.mp3\r\n");
    Start();
    Form1->ListBox1->items().Add("/m/a.mp3");

    const std::optional<Question> asked = SaveTyping(GetParam().typed, GetParam().answer);

    if (GetParam().question) {
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->caption, "Save As");
        EXPECT_EQ(asked->text, GetParam().question);
        EXPECT_TRUE(asked->noPreselected);
    } else {
        EXPECT_FALSE(asked);
    }
    EXPECT_EQ(FolderNames(start.path()), GetParam().folder);
    EXPECT_EQ(ReadFile(start / "party.m3u"), GetParam().saved);
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(Form1->ListBox1->items().count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SaveReplaceTest,
    testing::Values(ReplaceCase{"No", "party.m3u", QMessageBox::No, "party.m3u already exists.\nDo you want to replace it?",
                                {"party.m3u"}, "/m/old.mp3\r\n"},
                    ReplaceCase{"Yes", "party.m3u", QMessageBox::Yes, "party.m3u already exists.\nDo you want to replace it?",
                                {"party.m3u"}, "/m/a.mp3\r\n"},
                    ReplaceCase{"NoForTheNameWithTheModesExtension", "party", QMessageBox::No,
                                "party.m3u already exists.\nDo you want to replace it?", {"party.m3u"}, "/m/old.mp3\r\n"},
                    ReplaceCase{"NewNameNotAsked", "new", QMessageBox::No, nullptr, {"new.m3u", "party.m3u"},
                                "/m/old.mp3\r\n"}),
    [](const auto& info) { return info.param.name; });

// A test that scripts the save dialog answers the question in the same answer.
TEST_F(SaveReplaceTest, AScriptedSaveAnswersTheQuestionAsItSays)
{
    const std::string party = start.WriteFile("party.m3u", "/m/old.mp3\r\n");
    Start();
    Form1->ListBox1->items().Add("/m/a.mp3");
    TFileDialog::ScriptNextAnswer({start / "party", 0, false});
    Form1->SaveList1->Click();
    EXPECT_EQ(ReadFile(party), "/m/old.mp3\r\n");
    TFileDialog::ScriptNextAnswer({party});
    Form1->SaveList1->Click();
    EXPECT_EQ(ReadFile(party), "/m/a.mp3\r\n");
    EXPECT_TRUE(MessageBoxes().empty());
}

} // namespace
