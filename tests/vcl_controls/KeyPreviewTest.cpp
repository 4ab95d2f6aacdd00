// A form's key preview: OnKeyDown hears each key once, before the focused control, with the key's
// code and modifiers; a key it takes goes no further, one it leaves reaches the control as before.

#include "tests/vcl_controls/FormFixture.h"

#include "platform/vcl/ListBox.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QTest>

namespace {

// One call of OnKeyDown as the handler received it. The defaulted comparison lets whole vectors of
// these be compared in one expectation.
struct Heard {
    TKey key;
    TShiftState shift;
    bool operator==(const Heard&) const = default;
};

class KeyPreviewTest : public FormFixture {
protected:
    void SetUp() override
    {
        edit->setBounds(0, 0, 100, 20);
        list->setBounds(0, 30, 100, 100);
        list->items().Assign({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
        // The key comes by reference, and setting it to 0 is how a handler takes it. Only Page
        // Down is taken here; it is recorded first, so heard holds the real code and not the 0.
        form->OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) {
            EXPECT_EQ(sender, form);
            heard.push_back({key, shift});
            if (key == VK_NEXT)
                key = 0;
        };
        ASSERT_NO_FATAL_FAILURE(ShowActive());
    }

    static void Press(TControl* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        control->widget()->setFocus(Qt::TabFocusReason);
        // Sends the key to whichever widget holds the focus, which need not be the control's outer
        // widget.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    TEdit* edit = new TEdit(form);
    TListBox* list = new TListBox(form);
    std::vector<Heard> heard;
};

TEST_F(KeyPreviewTest, OnKeyDownHearsEachKeyOnceBeforeTheFocusedControl)
{
    form->setKeyPreview(true);
    struct KeyPress {
        TControl* control;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Heard heard; // key 0: not told
    };
    // Qt's keys arrive translated: Enter on the keypad is told as VK_RETURN with no modifier, and
    // Backtab as VK_TAB with ssShift beside ssCtrl. The plain letter is expected not to reach
    // OnKeyDown at all.
    const KeyPress presses[] = {
        {edit, Qt::Key_Return, Qt::NoModifier, {VK_RETURN, ssNone}}, // the edit leaves it to its parents
        {list, Qt::Key_Enter, Qt::KeypadModifier, {VK_RETURN, ssNone}},
        {list, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, {VK_TAB, ssCtrl | ssShift}},
        {edit, Qt::Key_Delete, Qt::AltModifier, {VK_DELETE, ssAlt}},
        {list, Qt::Key_PageUp, Qt::NoModifier, {VK_PRIOR, ssNone}},
        {list, Qt::Key_A, Qt::NoModifier, {0, ssNone}},
    };
    for (const KeyPress& press : presses) {
        heard.clear();
        Press(press.control, press.key, press.modifiers);
        // A single expected entry also proves that the key is told once, as a second call would
        // make heard longer.
        const std::vector<Heard> expected = press.heard.key ? std::vector<Heard>{press.heard} : std::vector<Heard>{};
        EXPECT_EQ(heard, expected) << "key " << press.key;
    }
}

TEST_F(KeyPreviewTest, AKeyTakenGoesNoFurtherAndWithoutPreviewTheControlHasItAlone)
{
    // Gives the list a known current row, so that a Page Down getting through to it would show as
    // a changed index.
    list->ClickItem(0);
    form->setKeyPreview(true);
    Press(list, Qt::Key_PageDown);
    EXPECT_EQ(list->itemIndex(), 0) << "the form took the key";
    EXPECT_EQ(heard.size(), 1u);

    form->setKeyPreview(false);
    Press(list, Qt::Key_PageDown);
    // How far a page goes depends on how many rows fit in the list's height, so only the movement
    // is checked.
    EXPECT_GT(list->itemIndex(), 0);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(KeyPreviewTest, EscPressesTheCancelButtonWhileItIsEnabled)
{
    auto* button = new TButton(form);
    int pressed = 0;
    button->OnClick = [&](TObject*) { ++pressed; };
    form->setCancelButton(button);
    Press(edit, Qt::Key_Escape);
    EXPECT_EQ(pressed, 1);
    // The button stays the form's cancel button but is disabled, so the second Escape must leave
    // the count at 1.
    button->setEnabled(false);
    Press(edit, Qt::Key_Escape);
    EXPECT_EQ(pressed, 1);
}

} // namespace
