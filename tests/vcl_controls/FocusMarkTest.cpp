// A focused list shows that it has the focus: its picture focused differs from its picture
// unfocused by a mark that stands out from what is under it, and the mark goes with the focus.

#include "tests/vcl_controls/FormFixture.h"

#include "platform/vcl/DirectoryListBox.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/Contrast.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QTest>

#include <filesystem>

namespace {

// One kind of list to try. The name becomes part of the test's name, so it has to be unique and
// made of letters and digits.
struct FocusCase {
    const char* name;
    // Makes the control on the form, in the folder given.
    std::function<TControl*(TForm*, const std::string& folder)> make;
    // What happens to the control while it has the focus; nothing when empty.
    std::function<void(TControl*)> whileFocused;
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

TListBox* ListOf(TForm* form, std::vector<std::string> items, TColor color = clWindow)
{
    auto* list = new TListBox(form);
    list->setColor(color);
    list->items().Assign(std::move(items));
    return list;
}

// The empty lists have no row to carry a mark, the grey ones change the background it must stand
// out from, and the ones altered while focused replace their rows after the focus has arrived.
const FocusCase FocusCases[] = {
    {"EmptyList", [](TForm* form, const std::string&) { return ListOf(form, {}); }, {}},
    {"EmptyGreyList", [](TForm* form, const std::string&) { return ListOf(form, {}, clGray); }, {}},
    {"ListFilledWhileFocused", [](TForm* form, const std::string&) { return ListOf(form, {}); },
     [](TControl* list) {
         static_cast<TListBox*>(list)->items().Assign({"a", "b"});
     }},
    {"ListRefilledWhileFocused",
     [](TForm* form, const std::string&) {
         return ListOf(form, {"a", "b"});
     },
     [](TControl* list) {
         static_cast<TListBox*>(list)->items().Assign({"c", "d"});
     }},
    {"GreyListWithAFocusedItem",
     [](TForm* form, const std::string&) {
         TListBox* list = ListOf(form, {"a", "b", "c"}, clGray);
         // Puts the current item on the middle row, "b", so the mark has to show on a row with
         // others above and below it.
         list->ClickItem(1);
         return list;
     },
     {}},
    {"FileListReadAgainWhileFocused",
     [](TForm* form, const std::string& folder) {
         auto* files = new TFileListBox(form);
         files->setDirectory(folder);
         return files;
     },
     [](TControl* files) { static_cast<TFileListBox*>(files)->Update(); }},
    {"FolderBrowser",
     [](TForm* form, const std::string& folder) {
         auto* folders = new TDirectoryListBox(form);
         folders->setDirectory(folder);
         return folders;
     },
     {}},
};

class FocusMarkTest : public FormFixture, public testing::WithParamInterface<FocusCase> {
protected:
    void SetUp() override
    {
        application->Initialize();
        for (const char* name : {"a.mp3", "b.mp3", "sub/c.mp3"})
            folder.WriteFile(name, "");
    }
    // A folder browser moves the whole process into the folder it opens, so the old folder is put
    // back before the fixture's members, the temporary folder among them, are destroyed.
    void TearDown() override { std::filesystem::current_path(savedFolder); }

    TempDir folder;
    // Read while the fixture is being built, before SetUp or a test body can move the process
    // elsewhere.
    const std::filesystem::path savedFolder = std::filesystem::current_path();
};

TEST_P(FocusMarkTest, TheFocusedListShowsAMarkThatGoesWithTheFocus)
{
    // Made before the list because Qt's tab order follows the order of creation: Tab then leads
    // from the edit to the list and Backtab leads back.
    auto* edit = new TEdit(form);
    edit->setBounds(0, 0, 100, 20);
    TControl* control = GetParam().make(form, folder.path());
    // The width sets the threshold used below: a dot on every second pixel along one side of 200
    // gives 100 pixels that must stand out.
    control->setBounds(0, 30, 200, 100);
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    edit->widget()->setFocus(Qt::TabFocusReason);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(control->widget()->hasFocus());
    if (GetParam().whileFocused)
        GetParam().whileFocused(control);
    // Lets the events that the change has posted run first, so the picture shows the list as it
    // settles.
    QApplication::processEvents();
    const QImage focused = Rendered(control->widget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_TRUE(edit->widget()->hasFocus());
    const QImage unfocused = Rendered(control->widget());

    // A dotted line along one side of a row at least.
    EXPECT_GE(PixelsThatStandOut(focused, unfocused), control->width() / 2);
    // whileFocused is not run a second time, so the contents are the same as in the first picture
    // and the two must match pixel for pixel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(Rendered(control->widget()), focused) << "the mark comes back with the focus";
}

INSTANTIATE_TEST_SUITE_P(Lists, FocusMarkTest, testing::ValuesIn(FocusCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
