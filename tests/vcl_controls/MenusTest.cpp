/*
 * Builds a small menu tree on a form and checks its structure, its click handlers and its
 * shortcuts. Three items share one kind of handler, which adds the item's caption to a list, so a
 * test reads from that list what ran and in which order. Items are triggered through Click, by
 * dropping down the Qt menu, and by a key press on the form.
 */
#include "tests/vcl_controls/FormFixture.h"

#include "platform/vcl/Menus.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

// The parent given to each item places it in the tree, and declaration order sets the order of
// siblings. The item with the empty caption is there to give its parent a submenu.
class MenuTest : public FormFixture {
protected:
    TMainMenu* menu = new TMainMenu(form);
    TMenuItem* file = new TMenuItem(menu, "&File");
    TMenuItem* load = new TMenuItem(file, "&Load List");
    TMenuItem* separator = new TMenuItem(file, "-");
    TMenuItem* exit = new TMenuItem(file, "E&xit");
    TMenuItem* options = new TMenuItem(menu, "&Options");
    TMenuItem* winplay = new TMenuItem(options, "&Winplay3");
    TMenuItem* loc = new TMenuItem(winplay, "");
    std::vector<std::string> clicked;

    void SetUp() override
    {
        load->setShortCut("Alt+L");
        exit->setShortCut("Alt+X");
        form->setMenu(menu);
        for (TMenuItem* item : {load, exit, winplay})
            item->OnClick = [this, item](TObject*) { clicked.push_back(item->caption()); };
    }
};

TEST_F(MenuTest, ItemsFormTheTree)
{
    EXPECT_EQ(menu->items(), (std::vector<TMenuItem*>{file, options}));
    EXPECT_EQ(file->items(), (std::vector<TMenuItem*>{load, separator, exit}));
    EXPECT_TRUE(separator->action()->isSeparator());
    EXPECT_EQ(winplay->action()->menu()->actions(), QList<QAction*>{loc->action()});
}

TEST_F(MenuTest, ClickChoosesACommandOrOpensASubmenu)
{
    load->Click();
    winplay->Click();
    // This item has no handler, so the click must pass without adding to the list.
    loc->Click();
    EXPECT_EQ(clicked, (std::vector<std::string>{"&Load List", "&Winplay3"}));
}

TEST_F(MenuTest, SubmenuHandlerRunsEachTimeItDropsDown)
{
    form->Show();
    QMenu* submenu = winplay->action()->menu();
    for (int time = 0; time < 2; ++time) {
        // Drops the menu down directly, without Click, so the handler has to react to the menu
        // being shown.
        submenu->popup(QPoint(0, 0));
        submenu->hide();
    }
    EXPECT_EQ(clicked, (std::vector<std::string>{"&Winplay3", "&Winplay3"}));
}

TEST_F(MenuTest, ShortcutIsShownAndWorksWithTheMenusClosed)
{
    EXPECT_EQ(load->shortCut(), "Alt+L");
    QAccessibleInterface* fileMenu = QAccessible::queryAccessibleInterface(file->action()->menu());
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_EQ(fileMenu->child(0)->text(QAccessible::Accelerator), "Alt+L");

    // Qt shortcuts need an active window, which merely showing the form does not ensure.
    ShowActive();
    QTest::keyClick(form->widget(), Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(clicked, (std::vector<std::string>{"E&xit"}));
}

} // namespace
