// Save List through the real save dialog: a name typed there is saved as typed, a double quote
// included, with the mode's extension added to a name without a dot.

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
    // Goes to the folder in the save dialog once it is open, at most 10 s from now, types the
    // name and presses Enter; a dialog that stays open is closed so the test ends.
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
            dialog->setDirectory(QString::fromStdString(folder)); // the dialog remembers the last test's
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

} // namespace
