// What assistive technology finds on the main window: every control, with its text and state.

#include "tests/support/SonvaleFixture.h"

#include <QAccessible>
#include <QAccessibleInterface>

namespace {

class AccessibilityTest : public SonvaleTest {};

QAccessibleInterface* Accessible(const TControl* control)
{
    return QAccessible::queryAccessibleInterface(control->widget());
}

std::string Name(const TControl* control)
{
    return Accessible(control)->text(QAccessible::Name).toStdString();
}

TEST_F(AccessibilityTest, EveryControlIsReachableWithItsTextAndState)
{
    start.WriteFile("a.mp3", "");
    Start();
    Form1->Show();
    Form1->FileListBox1->Update();
    Form1->ListBox1->items().Add("/music/b.mp3");
    Form1->ListBox1->items().AnnounceAddedRows();

    for (QWidget* widget : Form1->clientWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_NE(QAccessible::queryAccessibleInterface(widget), nullptr) << widget->metaObject()->className();

    EXPECT_EQ(Name(Form1->BitBtn1), "ADD");
    EXPECT_EQ(Name(Form1->BitBtn3), "Delete");
    EXPECT_EQ(Name(Form1->play), "PLAY");
    EXPECT_EQ(Name(Form1->Label1), "LIST:");
    EXPECT_EQ(Name(Form1->LabelEffect1), "Olven Productions");
    EXPECT_TRUE(Accessible(Form1->BitBtn1)->state().disabled);
    EXPECT_TRUE(Accessible(Form1->encode)->state().invisible);
    EXPECT_FALSE(Accessible(Form1->play)->state().invisible);

    QAccessibleInterface* list = Accessible(Form1->ListBox1);
    ASSERT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name).toStdString(), "/music/b.mp3");
    QAccessibleInterface* files = Accessible(Form1->FileListBox1);
    ASSERT_EQ(files->childCount(), 1);
    EXPECT_EQ(files->child(0)->text(QAccessible::Name).toStdString(), "a.mp3");
    Form1->FileListBox1->ClickItem(0);
    EXPECT_TRUE(files->child(0)->state().selected);

    QAccessibleInterface* tabs = Accessible(Form1->TabSet1);
    ASSERT_GE(tabs->childCount(), 3); // the tabs, then the row's scroll buttons
    EXPECT_EQ(tabs->child(0)->text(QAccessible::Name).toStdString(), "MP3 PLAY Mode");
    EXPECT_EQ(tabs->child(1)->text(QAccessible::Name).toStdString(), "Multi-Media PLAY Mode");
    EXPECT_EQ(tabs->child(2)->text(QAccessible::Name).toStdString(), "MP3 ENCODE Mode");
}

} // namespace
