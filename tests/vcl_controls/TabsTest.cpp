/*
 * Checks a tab set through its own methods and through the QTabBar behind it. Each test starts
 * with three tabs, the first selected, and a handler that stores the index it sees. The main rule
 * is that a click which changes the tab is reported, while setting the index or the tabs in code
 * is not.
 */
#include "tests/vcl_controls/FormFixture.h"

#include "platform/vcl/Tabs.h"

#include <QAccessible>
#include <QTabBar>
#include <QTest>

namespace {

class TabSetTest : public FormFixture {
protected:
    TTabSet tabSet{form};
    std::vector<int> clicks; // the tab index each OnClick saw

    void SetUp() override
    {
        tabSet.setBounds(4, 270, 437, 21);
        tabSet.setTabs({"MP3 PLAY Mode", "Multi-Media PLAY Mode", "MP3 ENCODE Mode"});
        // The index is read inside the handler, so the tests also show that it has already changed
        // when the handler runs.
        tabSet.OnClick = [this](TObject*) { clicks.push_back(tabSet.tabIndex()); };
    }
    QTabBar* bar() const { return static_cast<QTabBar*>(tabSet.widget()); }
};

// Tab 2 is already selected when it is first clicked, so nothing is stored. Then 0 is stored, and
// two mouse clicks on tab 1 store a single 1.
TEST_F(TabSetTest, OnClickOnlyWhenAClickChangesTheTab)
{
    EXPECT_EQ(tabSet.tabIndex(), 0);
    tabSet.setTabIndex(2);
    EXPECT_EQ(tabSet.tabIndex(), 2);
    tabSet.ClickTab(2);
    EXPECT_TRUE(clicks.empty());

    tabSet.ClickTab(0);
    form->Show();
    QTest::mouseClick(bar(), Qt::LeftButton, {}, bar()->tabRect(1).center());
    QTest::mouseClick(bar(), Qt::LeftButton, {}, bar()->tabRect(1).center());
    EXPECT_EQ(clicks, (std::vector<int>{0, 1}));

    tabSet.setTabs({"One", "Two"});
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(TabSetTest, UnselectedTabsShowTheirColour)
{
    application->Initialize();
    tabSet.setUnselectedColor(clTeal);
    const QImage image = Rendered(bar());
    for (int index = 0; index < 3; ++index) {
        const QRect tab = bar()->tabRect(index);
        const QPoint inside(tab.left() + 8, tab.center().y());
        // Compares two truth values: tab 0, the selected one, must not have the colour, and tabs 1
        // and 2 must.
        EXPECT_EQ(image.pixelColor(inside) == ToQColor(clTeal), index != 0) << "tab " << index;
    }
}

TEST_F(TabSetTest, AssistiveTechnologyReadsTheTabs)
{
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(bar());
    ASSERT_NE(row, nullptr);
    QStringList tabs;
    for (int index = 0; index < row->childCount(); ++index) {
        // The bar can have children other than tabs, such as its scroll buttons.
        if (row->child(index)->role() == QAccessible::PageTab)
            tabs << row->child(index)->text(QAccessible::Name);
    }
    EXPECT_EQ(tabs, (QStringList{"MP3 PLAY Mode", "Multi-Media PLAY Mode", "MP3 ENCODE Mode"}));
}

} // namespace
