// What assistive technology finds on the main window: every control, with its text and state.

#include "platform/vcl/TestSeam.h"
#include "tests/support/SonvaleFixture.h"

#include <QAccessible>
#include <QAccessibleInterface>

namespace {

// Reads the main window through Qt's accessibility interfaces, as a screen reader would, and
// compares roles, names, values and states with what a person should hear. The helpers go from a
// control to its widget's interface, and from there to its name or to the names of its children of
// one role. The first test fills both lists, then checks the controls, the window, the two
// dialogs, the menu bar, the rows and the tabs. The second switches modes and follows the name of
// one edit as the caption over it changes.
class AccessibilityTest : public SonvaleTest {};

// The interface belongs to Qt's accessibility cache, so callers must not delete it.
QAccessibleInterface* Accessible(const TControl* control)
{
    return QAccessible::queryAccessibleInterface(control->widget());
}

std::string Name(const TControl* control) { return Accessible(control)->text(QAccessible::Name).toStdString(); }

// Filtering by role matters because a parent may have children of other kinds, as a QTabBar also
// has its scroll buttons. The order of the children is kept.
std::vector<std::string> ChildNames(QAccessibleInterface* parent, QAccessible::Role role)
{
    std::vector<std::string> names;
    for (int index = 0; index < parent->childCount(); ++index) {
        if (parent->child(index)->role() == role)
            names.push_back(parent->child(index)->text(QAccessible::Name).toStdString());
    }
    return names;
}

// What a screen reader announces for each control: its role and its name, and the states that
// change what a person can do with it.
TEST_F(AccessibilityTest, EveryControlIsAnnouncedWithItsRoleNameAndState)
{
    start.WriteFile("a.mp3", "");
    // Stored before Start, so that the program finds the folder when it starts; Edit1's value is
    // checked against it below.
    Store("location", "/opt/wp3/");
    Start();
    Form1->Show();
    Form1->FileListBox1->Update();
    Form1->ListBox1->items().Add("/music/b.mp3");
    Form1->ListBox1->items().AnnounceAddedRows();

    // Direct children only: widgets that Qt nests inside a control are not asked for here.
    for (QWidget* widget : Form1->clientWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_NE(QAccessible::queryAccessibleInterface(widget), nullptr) << widget->metaObject()->className();

    // The name is both the expected text and the label of a failed role check. ListBox1 shares
    // "LIST:" with the label Label1, and encode and playmid are checked here too although the
    // first mode hides encode.
    const struct {
        const TControl* control;
        QAccessible::Role role;
        std::string name;
    } announced[] = {
        {Form1->LabelEffect1, QAccessible::StaticText, "Olven Productions"},
        {Form1->Label1, QAccessible::StaticText, "LIST:"},
        {Form1->TabSet1, QAccessible::PageTabList, "MP3 PLAY Mode"},
        {Form1->DriveComboBox1, QAccessible::ComboBox, "Drive"},
        {Form1->DirectoryListBox1, QAccessible::List, "Folders"},
        {Form1->ListBox1, QAccessible::List, "LIST:"},
        {Form1->BitBtn1, QAccessible::Button, "ADD"},
        {Form1->FilterComboBox1, QAccessible::ComboBox, "File type"},
        {Form1->play, QAccessible::Button, "PLAY"},
        // The caption over it is empty until a mode names the tool.
        {Form1->Edit1, QAccessible::EditableText, "Tool folder"},
        {Form1->BitBtn3, QAccessible::Button, "Delete"},
        {Form1->FileListBox1, QAccessible::List, "Files"},
        {Form1->encode, QAccessible::Button, "Encode"},
        {Form1->playmid, QAccessible::Button, "PLAY"},
    };
    for (const auto& control : announced) {
        QAccessibleInterface* accessible = Accessible(control.control);
        EXPECT_EQ(accessible->role(), control.role) << control.name;
        EXPECT_EQ(Name(control.control), control.name);
    }
    EXPECT_EQ(Accessible(Form1->Edit1)->text(QAccessible::Value).toStdString(), "/opt/wp3/");
    // A combo box's entry is its value, not its name.
    EXPECT_EQ(Accessible(Form1->DriveComboBox1)->text(QAccessible::Value).toStdString(),
              Form1->DriveComboBox1->drive());
    EXPECT_EQ(Accessible(Form1->FilterComboBox1)->text(QAccessible::Value).toStdString(), "MP3 files (*.mp3)");
    EXPECT_TRUE(Accessible(Form1->Edit1)->state().readOnly);
    // No file is selected until the ClickItem below, so there is nothing to add yet.
    EXPECT_TRUE(Accessible(Form1->BitBtn1)->state().disabled);
    EXPECT_TRUE(Accessible(Form1->encode)->state().invisible);
    EXPECT_TRUE(Accessible(Form1->Edit2)->state().invisible);
    // The counterpart to the two checks above: a state that reported everything as invisible would
    // fail here.
    EXPECT_FALSE(Accessible(Form1->play)->state().invisible);

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1->widget());
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Olven Sonvale v1.2");
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form3->widget())->role(), QAccessible::Dialog);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(AboutBox->widget())->role(), QAccessible::Dialog);
    // The menu bar is found by its role, so the test does not depend on its place among the
    // window's children.
    QAccessibleInterface* menuBar = nullptr;
    for (int index = 0; index < window->childCount(); ++index) {
        if (window->child(index)->role() == QAccessible::MenuBar)
            menuBar = window->child(index);
    }
    // ChildNames dereferences its parent, so the test must stop here if no menu bar was found.
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(ChildNames(menuBar, QAccessible::MenuItem), (std::vector<std::string>{"File", "Options", "Help"}));

    QAccessibleInterface* list = Accessible(Form1->ListBox1);
    EXPECT_EQ(ChildNames(list, QAccessible::ListItem), (std::vector<std::string>{"/music/b.mp3"}));
    QAccessibleInterface* files = Accessible(Form1->FileListBox1);
    EXPECT_EQ(ChildNames(files, QAccessible::ListItem), (std::vector<std::string>{"a.mp3"}));
    Form1->FileListBox1->ClickItem(0);
    // The interface was fetched before the click, but state() is worked out at each call and so
    // shows the new selection.
    EXPECT_TRUE(files->child(0)->state().selected);

    QAccessibleInterface* tabs = Accessible(Form1->TabSet1);
    // The order counts as well: a tab's place is the number that ClickTab takes.
    EXPECT_EQ(ChildNames(tabs, QAccessible::PageTab),
              (std::vector<std::string>{"MP3 PLAY Mode", "Multi-Media PLAY Mode", "MP3 ENCODE Mode"}));
}

// The edit takes the caption over it as its name while the caption shows text, and its plain name
// again when the caption is emptied.
TEST_F(AccessibilityTest, TheToolFolderIsNamedByTheCaptionOverItWhileThatShowsText)
{
    Start();
    Form1->Show();
    // Modes 2, 1, 0 give a caption with text, an empty one and one with text again, so the name
    // must change in both directions. Starting with mode 0 would not do, as that is the mode the
    // program opens in, with the caption still empty.
    Form1->TabSet1->ClickTab(2);
    EXPECT_EQ(Name(Form1->Edit1), "L3enc location:");
    Form1->TabSet1->ClickTab(1);
    EXPECT_EQ(Name(Form1->Edit1), "Tool folder");
    Form1->TabSet1->ClickTab(0);
    EXPECT_EQ(Name(Form1->Edit1), "Winplay location:");
}

} // namespace
