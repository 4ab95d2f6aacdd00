/*
 * Drives a list box with simulated clicks, keys and edits and checks its selection, focus, events
 * and what its view shows. The fixture fills the box with six items, a to f, and counts OnClick
 * calls; Selected() reads the selection back through the control, while view() reaches the Qt
 * widget for keys and geometry. The deletion tests replay one click sequence on two lists and
 * compare what is left. Added rows reach the view with a delay, so a test that looks at rows
 * through Qt needs the event loop to have run or the rows to be announced.
 */
#include "platform/rtl/Exception.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/TestSeam.h"
#include "tests/vcl_files/FilesFixture.h"

#include <QCoreApplication>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

namespace {

class ListBoxTest : public FilesFixture {
protected:
    ListBoxTest()
    {
        box->setBounds(0, 0, 200, 120);
        for (const char* item : {"a", "b", "c", "d", "e", "f"})
            box->items().Add(item);
        QCoreApplication::processEvents(); // the view hears of the items as the loop runs
        box->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, box);
            ++clicks;
        };
    }

    // Asks the control about each row in turn, so the result is in ascending order and can be
    // compared with a literal list.
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        for (int i = 0; i < box->items().count(); ++i) {
            if (box->selected(i))
                rows.push_back(i);
        }
        return rows;
    }

    // The cast is unchecked: it holds only as long as the widget behind the box is a QListView.
    QListView* view() const { return static_cast<QListView*>(box->widget()); }

    // Initialized before the constructor body runs, which already uses it; form comes from the
    // base class and so exists by then.
    TListBox* box = new TListBox(form);
    int clicks = 0;
};

TEST_F(ListBoxTest, ClicksSelectAsInAnExtendedSelectionList)
{
    struct Click {
        int index;
        TShiftState shift;
        std::vector<int> selected;
    };
    // The steps build on each other, so their order matters. For example, Ctrl on 4 makes 4 the
    // anchor, and Ctrl+Shift on 5 then adds the range 4 to 5 to {0, 1, 4}, where Shift alone would
    // have replaced it.
    const std::vector<Click> clicks_ = {
        {1, ssNone, {1}},       {3, ssShift, {1, 2, 3}},
        {0, ssShift, {0, 1}}, // the range runs from the anchor, not the last click
        {1, ssNone, {1}},     // a plain click on one of several selected
        {4, ssCtrl, {1, 4}},    {1, ssCtrl, {4}},
        {0, ssShift, {0, 1}}, // the anchor moved to the last Ctrl+click
        {4, ssCtrl, {0, 1, 4}}, {5, ssCtrl | ssShift, {0, 1, 4, 5}},
        {5, ssNone, {5}},       {5, ssNone, {5}},
    };
    int expectedClicks = 0;
    for (const Click& click : clicks_) {
        box->ClickItem(click.index, click.shift);
        EXPECT_EQ(Selected(), click.selected) << "click on " << click.index;
        EXPECT_EQ(box->itemIndex(), click.index) << "the clicked item has the focus";
        EXPECT_EQ(clicks, ++expectedClicks) << "every click raises OnClick once";
    }
}

TEST_F(ListBoxTest, ClicksWorkOnAShownForm)
{
    form->Show();
    box->ClickItem(5);
    box->ClickItem(2, ssShift);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(box->itemIndex(), 2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ListBoxTest, ClicksReachItemsScrolledOutOfView)
{
    // The new items follow the six of the fixture, so row 180 holds "174". The event loop does not
    // run before the click, which therefore has to cope with rows just added.
    for (int i = 0; i < 200; ++i)
        box->items().Add(std::to_string(i));
    box->ClickItem(180);
    box->ClickItem(30, ssShift);
    std::vector<int> range;
    for (int i = 30; i <= 180; ++i)
        range.push_back(i);
    EXPECT_EQ(Selected(), range);
    EXPECT_EQ(box->itemIndex(), 30);
}

TEST_F(ListBoxTest, KeysMoveAndSelectAsClicksDo)
{
    box->ClickItem(1);
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
    QTest::keyClick(view(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(box->itemIndex(), 4);
    // One click and three key presses: each move by key raises OnClick once, just as a click does.
    EXPECT_EQ(clicks, 4);
    QTest::keyClick(view(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(box->itemIndex(), 3) << "Ctrl moves the focus alone";
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 4}));
    // The selection stayed the same, yet the move of the focus alone raised OnClick.
    EXPECT_EQ(clicks, 5);
}

TEST_F(ListBoxTest, CurrentIndexIsMinusOneOnlyWhileEmpty)
{
    EXPECT_EQ(box->itemIndex(), 0) << "nothing has the focus yet";
    box->ClickItem(4);
    box->items().Delete(4);
    // The focused item was deleted while five others remain; the test asks only that some index is
    // reported, not which.
    EXPECT_GE(box->itemIndex(), 0);
    box->items().Clear();
    EXPECT_EQ(box->itemIndex(), -1);
    box->items().Add("x");
    EXPECT_EQ(box->itemIndex(), 0);
    box->items().Delete(0);
    EXPECT_EQ(box->itemIndex(), -1);
}

TEST_F(ListBoxTest, ChangesFromCodeRaiseNoClick)
{
    box->ClickItem(2);
    box->ClickItem(3, ssShift);
    // The two clicks above were counted; from here on any count comes from a change made in code.
    clicks = 0;
    // Rows 2 and 3 are selected and 3 has the focus, so this removes a selected row and the next
    // call shifts the focused one.
    box->items().Delete(2);
    box->items().Delete(0);
    box->items().Add("g");
    box->setSelected(0, true);
    box->setSelected(1, false);
    box->items().Assign({"x", "y"});
    box->items().Clear();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ListBoxTest, RemovingItemsKeepsTheOthersSelection)
{
    box->ClickItem(1);
    box->ClickItem(3, ssCtrl);
    box->ClickItem(4, ssCtrl);
    // Rows 1, 3 and 4 (b, d, e) are selected. Without d, e moves to row 3; without a, b is at 0
    // and e at 2.
    box->items().Delete(3);
    box->items().Delete(0);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2})) << "b and e, moved up";
}

struct Click {
    int index;
    TShiftState shift;
};

// One click sequence that sets up the selection and focus to delete from. The name becomes part of
// the test's name, so it must be unique and hold only letters, digits and underscores.
struct DeleteCase {
    const char* name;
    std::vector<Click> clicks;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the object's
// raw bytes.
void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }

class DeleteSelectedTest : public ListBoxTest, public testing::WithParamInterface<DeleteCase> {};

// Deleting the selection at once leaves the list, its selection and its focus as removing the
// selected items one at a time from the last up does, and the view hears of one change only.
TEST_P(DeleteSelectedTest, LeavesWhatRemovingOneAtATimeLeavesInOneChange)
{
    TListBox* oneByOne = new TListBox(form);
    oneByOne->items().Assign(Items(box->items()));
    for (const Click& click : GetParam().clicks) {
        box->ClickItem(click.index, click.shift);
        oneByOne->ClickItem(click.index, click.shift);
    }
    int selectedCount = 0;
    // Runs from the last row up, so that a deletion does not shift the rows still to be visited.
    for (int i = oneByOne->items().count() - 1; i >= 0; --i) {
        if (oneByOne->selected(i)) {
            oneByOne->items().Delete(i);
            ++selectedCount;
        }
    }
    // Created only now, so that the signals counted are those of DeleteSelected() alone.
    QSignalSpy resets(box->items().model(), &QAbstractItemModel::modelReset);
    QSignalSpy removals(box->items().model(), &QAbstractItemModel::rowsRemoved);

    EXPECT_EQ(box->DeleteSelected(), selectedCount);

    EXPECT_EQ(Items(box->items()), Items(oneByOne->items()));
    EXPECT_EQ(Selected(), std::vector<int>{});
    EXPECT_EQ(box->itemIndex(), oneByOne->itemIndex()) << "the focus moved as before";
    // itemIndex() is 0 both when the first item has the focus and when nothing has, so the view is
    // asked which of the two it is.
    EXPECT_EQ(view()->currentIndex().isValid(), static_cast<QListView*>(oneByOne->widget())->currentIndex().isValid());
    // Either a reset or a removal will do, but just one of them, and none when nothing was
    // selected.
    EXPECT_EQ(resets.count() + removals.count(), selectedCount > 0 ? 1 : 0);
}

// A Ctrl+click on a selected item deselects it but leaves the focus there. So
// FocusOnAnItemThatStays ends with row 1 selected and the focus on 4, and NothingSelected with the
// focus on 2.
INSTANTIATE_TEST_SUITE_P(
    Selections, DeleteSelectedTest,
    testing::Values(DeleteCase{"FocusedItemInTheMiddle", {{3, ssNone}}},
                    DeleteCase{"TwoApartFocusOnTheLower", {{1, ssNone}, {3, ssCtrl}}},
                    DeleteCase{"RangeUpFromTheTop", {{0, ssNone}, {2, ssShift}}},
                    DeleteCase{"RangeToTheEnd", {{5, ssNone}, {2, ssShift}}},
                    DeleteCase{"Everything", {{0, ssNone}, {5, ssShift}}},
                    DeleteCase{"FocusOnAnItemThatStays", {{4, ssNone}, {1, ssCtrl}, {4, ssCtrl}}},
                    DeleteCase{"NothingSelected", {{2, ssNone}, {2, ssCtrl}}},
                    DeleteCase{"NoFocusYet", {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ListBoxTest, DoubleClickLeavesTheItemTheOnlySelectedThenRaisesOnDblClick)
{
    box->ClickItem(0);
    box->ClickItem(4, ssShift);
    std::vector<int> selectedOnDblClick;
    // The selection is copied inside the handler, which shows that it had already shrunk from five
    // rows to one when the event was raised.
    box->OnDblClick = [&](TObject*) { selectedOnDblClick = Selected(); };
    box->DblClickItem(2);
    EXPECT_EQ(selectedOnDblClick, (std::vector<int>{2}));
    EXPECT_EQ(box->itemIndex(), 2);
}

TEST_F(ListBoxTest, ErrorInAClickHandlerGoesToTheErrorBox)
{
    // Replaces the counting handler. The exception must not leave ClickItem(); its text is shown
    // with a full stop added.
    box->OnClick = [](TObject*) { throw Exception("Cannot add"); };
    box->ClickItem(0);
    ASSERT_EQ(application->messageBoxes().size(), 1u);
    EXPECT_EQ(application->messageBoxes()[0].text, "Cannot add.");
}

TEST_F(ListBoxTest, DisabledListTakesNoClicks)
{
    box->setEnabled(false);
    box->ClickItem(1);
    EXPECT_EQ(Selected(), std::vector<int>{});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ListBoxTest, ItemHeightSetsTheRowHeight)
{
    box->setItemHeight(23);
    EXPECT_EQ(view()->visualRect(box->items().model()->index(3)).height(), 23);
    EXPECT_EQ(view()->visualRect(box->items().model()->index(3)).top(), 3 * 23);
}

// A line of many megabytes is kept whole, but only what a row can show is drawn, measured and
// read out; the cut falls between characters.
TEST_F(ListBoxTest, AVeryLongItemKeepsItsBytesAndIsShownCut)
{
    // The two-byte character takes up bytes 8192 and 8193, so a cut after 8192 bytes would split
    // it. The shown text must end before it, at 8191 characters.
    const std::string longItem = std::string(8191, 'x') + "\xc3\xa9" + std::string(16 << 20, 'y');
    box->items().Add(longItem);
    // Tells the view of the new row at once, without waiting for the event loop.
    box->items().AnnounceAddedRows();
    form->Show();
    view()->viewport()->repaint();

    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
    EXPECT_TRUE(box->items()[6] == longItem);
    const QString shown = view()->model()->data(box->items().model()->index(6)).toString();
    EXPECT_EQ(shown, QString(8191, 'x'));
    EXPECT_LE(view()->visualRect(box->items().model()->index(6)).width(), 8192 * view()->fontMetrics().maxWidth());
}

TEST_F(ListBoxTest, ItemsAreExposedToAssistiveTechnology)
{
    EXPECT_EQ(view()->model()->data(box->items().model()->index(2)).toString(), "c");
}

} // namespace
