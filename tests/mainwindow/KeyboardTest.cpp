// The whole job by the keyboard: the mode keys from anywhere in the main window, Return in the
// file list, Delete in the list, Esc in the About box and the message boxes but not in Options,
// and the mark of the focused list.

#include "platform/vcl/TestSeam.h"
#include "tests/support/Contrast.h"
#include "tests/support/SonvaleFixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

class KeyboardTest : public SonvaleTest {
protected:
    void StartShown()
    {
        Start();
        ShowActive(Form1);
    }

    static void ShowActive(TForm* form)
    {
        form->Show();
        QApplication::setActiveWindow(form->widget());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->widget()));
    }

    // A person's key press, where the focus is.
    static void PressIn(TControl* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        control->widget()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->widget()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    static std::vector<std::string> List()
    {
        std::vector<std::string> items;
        for (int i = 0; i < Form1->ListBox1->items().count(); ++i)
            items.push_back(Form1->ListBox1->items()[i]);
        return items;
    }
};

// What a click on a mode's tab leaves in the window.
struct ModeView {
    const char* caption;
    TBitBtn* TForm1::*actionButton;
    const char* mask;
    const char* lastValue;
};

const ModeView Modes[] = {
    {"Winplay location:", &TForm1::play, "*.mp3", "last"},
    {"", &TForm1::playmid, "*.mid", "lastmid"},
    {"L3enc location:", &TForm1::encode, "*.wav", "lastenc"},
};

struct ModeKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<int> modes; // the mode after each press, from mode 0
};

void PrintTo(const ModeKey& k, std::ostream* os) { *os << k.name; }

const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

// Shift+Tab reaches a program as Backtab with Shift held. Like a tab widget's, the keys go round.
const ModeKey ModeKeys[] = {
    {"CtrlTab", Qt::Key_Tab, Ctrl, {1, 2, 0, 1}},
    {"CtrlShiftTab", Qt::Key_Backtab, Ctrl | Qt::ShiftModifier, {2, 1, 0, 2}},
    {"CtrlPageDown", Qt::Key_PageDown, Ctrl, {1, 2, 0, 1}},
    {"CtrlPageUp", Qt::Key_PageUp, Ctrl, {2, 1, 0, 2}},
    {"PageDownAlone", Qt::Key_PageDown, Qt::NoModifier, {0, 0, 0, 0}},
    {"CtrlAltPageDown", Qt::Key_PageDown, Ctrl | Qt::AltModifier, {0, 0, 0, 0}},
};

class ModeKeyTest : public KeyboardTest, public testing::WithParamInterface<ModeKey> {};

// Each press goes to another control, as the focus may be anywhere; a press that changes the mode
// runs the whole switch, as a click on the tab does: the list emptied, the folder of the mode left
// stored, and the tab row, Edit2, the caption, the action button and the mask agreeing.
TEST_P(ModeKeyTest, ChangesTheModeAsAClickOnTheTabDoes)
{
    ASSERT_NO_FATAL_FAILURE(StartShown());
    TControl* const focusIn[] = {Form1->FileListBox1, Form1->ListBox1, Form1->DirectoryListBox1, Form1->DriveComboBox1};
    int mode = 0;
    for (size_t press = 0; press < GetParam().modes.size(); ++press) {
        SCOPED_TRACE("press " + std::to_string(press + 1));
        const int entered = GetParam().modes[press];
        Form1->ListBox1->items().Add("/an/item.mp3");
        ASSERT_NO_FATAL_FAILURE(PressIn(focusIn[press], GetParam().key, GetParam().modifiers));

        EXPECT_EQ(Form1->TabSet1->tabIndex(), entered);
        EXPECT_EQ(Form1->Edit2->text(), std::to_string(entered));
        if (entered == mode) {
            EXPECT_FALSE(List().empty()) << "no switch ran";
            continue;
        }
        const ModeView& view = Modes[entered];
        EXPECT_TRUE(List().empty());
        EXPECT_EQ(Stored(Modes[mode].lastValue), start.path());
        EXPECT_EQ(Form1->playing->caption(), view.caption);
        for (TBitBtn* TForm1::*button : {&TForm1::play, &TForm1::playmid, &TForm1::encode})
            EXPECT_EQ((Form1->*button)->visible(), button == view.actionButton);
        EXPECT_EQ(Form1->FileListBox1->mask(), view.mask);
        EXPECT_EQ(Form1->Edit1->visible(), entered != 1);
        mode = entered;
    }
    EXPECT_TRUE(MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, ModeKeyTest, testing::ValuesIn(ModeKeys),
                         [](const auto& info) { return std::string(info.param.name); });

class ListKeyTest : public KeyboardTest {
protected:
    void SetUp() override
    {
        KeyboardTest::SetUp();
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
            start.WriteFile(name, "");
        ASSERT_NO_FATAL_FAILURE(StartShown());
    }
    // Home selects the first row alone, and Shift+Down the next with it.
    static void SelectTheFirstTwo(TControl* list)
    {
        PressIn(list, Qt::Key_Home);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
    }
};

TEST_F(ListKeyTest, ReturnAndEnterInTheFileListAdd)
{
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::KeypadModifier}) {
        const Qt::Key key = modifiers == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
        Form1->ListBox1->items().Clear();
        SelectTheFirstTwo(Form1->FileListBox1);
        ASSERT_TRUE(Form1->BitBtn1->enabled());
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        EXPECT_EQ(List(), (std::vector<std::string>{start / "a.mp3", start / "b.mp3"})) << "key " << key;
        EXPECT_TRUE(Form1->play->enabled());
    }
}

// A double-click on the folder browsed disables ADD and leaves the files selected: Return, like
// the button, adds nothing then.
TEST_F(ListKeyTest, ReturnInTheFileListDoesNothingWhileAddIsDisabled)
{
    SelectTheFirstTwo(Form1->FileListBox1);
    Form1->DirectoryListBox1->DblClickEntry(int(FolderLevels(start.path()).size()) - 1);
    ASSERT_FALSE(Form1->BitBtn1->enabled());
    ASSERT_TRUE(Form1->FileListBox1->selected(0));
    PressIn(Form1->FileListBox1, Qt::Key_Return);
    EXPECT_TRUE(List().empty());
}

TEST_F(ListKeyTest, DeleteInTheListRemovesTheSelectedItemsWhileDeleteIsEnabled)
{
    Form1->ListBox1->items().Assign({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
    SelectTheFirstTwo(Form1->ListBox1);
    ASSERT_TRUE(Form1->BitBtn3->enabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(List(), std::vector<std::string>{"/m/c.mp3"});
    EXPECT_FALSE(Form1->BitBtn3->enabled());

    Form1->ListBox1->setSelected(0, true); // from code: Delete stays disabled
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(List(), std::vector<std::string>{"/m/c.mp3"});
}

// Esc is the About box's OK, wherever its focus is; Options has no button for Esc, so it stays
// open and stores nothing.
TEST_F(KeyboardTest, EscClosesTheAboutBoxButNotOptions)
{
    ASSERT_NO_FATAL_FAILURE(StartShown());
    Form1->About1->Click();
    ASSERT_NO_FATAL_FAILURE(ShowActive(AboutBox));
    PressIn(AboutBox->OKButton, Qt::Key_Escape);
    EXPECT_FALSE(AboutBox->visible());

    Form1->Options1->Click();
    ASSERT_NO_FATAL_FAILURE(ShowActive(Form3));
    const std::string hive = ReadFile(TRegistry::HivePath());
    for (TControl* control :
         {(TControl*)Form3->Edit1, (TControl*)Form3->DirectoryListBox2, (TControl*)Form3->Button2}) {
        PressIn(control, Qt::Key_Escape);
        EXPECT_TRUE(Form3->visible());
    }
    EXPECT_EQ(ReadFile(TRegistry::HivePath()), hive);
}

struct MessageCase {
    const char* name;
    std::function<void()> show;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> ManyLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back("/m/" + std::to_string(i) + ".wav");
    return lines;
}

const MessageCase MessageCases[] = {
    {"ErrorBox", [] { Application->ShowException(std::runtime_error("File not found")); }},
    {"MessageDialog", [] { Application->ShowMessage("Done"); }},
    {"MessageWithManyLines",
     [] {
         Application->ShowMessage(TListedMessage{"Not encoded:", "Not encoded: 40 of 40 items.", ManyLines()});
     }},
};

class MessageEscTest : public KeyboardTest, public testing::WithParamInterface<MessageCase> {
protected:
    // A quit request that an earlier program of this process took still ends every modal loop at
    // once; a run of the application's own loop clears it.
    static void ClearTakenQuitRequests()
    {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
};

// The boxes are modal: Esc is pressed in the box once it is up, and a box still open after it
// is closed by its window so that the test ends.
TEST_P(MessageEscTest, EscClosesTheBox)
{
    ClearTakenQuitRequests();
    ASSERT_NO_FATAL_FAILURE(StartShown());
    Application->recordMessageBoxes(false);
    int escPressed = 0;
    bool openAfterEsc = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (escPressed > 0) {
            openAfterEsc = true;
            box->close();
            return;
        }
        ++escPressed;
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
    });
    watch.start(20);
    GetParam().show();
    watch.stop();
    EXPECT_EQ(escPressed, 1);
    EXPECT_FALSE(openAfterEsc);
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageEscTest, testing::ValuesIn(MessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Tab goes from the drive box through the three lists; each shows a mark while it has the focus,
// on the colours the window gives it.
TEST_F(ListKeyTest, EachListShowsItsFocusAsTabReachesIt)
{
    Form1->ListBox1->items().Assign({"/m/a.mp3"});
    Form1->DriveComboBox1->widget()->setFocus(Qt::TabFocusReason);
    for (TControl* list :
         {(TControl*)Form1->DirectoryListBox1, (TControl*)Form1->FileListBox1, (TControl*)Form1->ListBox1}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(list->widget()->hasFocus());
        const QImage focused = list->widget()->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QImage unfocused = list->widget()->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_GE(PixelsThatStandOut(focused, unfocused), list->width() / 2)
            << list->widget()->accessibleName().toStdString();
    }
}

} // namespace
