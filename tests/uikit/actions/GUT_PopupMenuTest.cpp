/*
 * Checks that a GUT_PopupMenu validates its items when it opens and runs an item's command on the
 * receiver it is aimed at. The fixture registers one receiver as "MenuTarget" and clears the
 * shared log. The tests then insert items, open the menu or trigger an item, and read the item's
 * state or the log.
 */
#include "uikit/actions/GUT_PopupMenu.h"

#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "uikit/actions/CommandReceiver.h"

#include <QAction>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class GUT_PopupMenuTest : public ::testing::Test
{
protected:
    GUT_PopupMenuTest()
    {
        CommandReceiver::Log().clear();
        GUT_ActionTargetList::RegisterTarget(&m_receiver);
    }

    GUT_ActionTarget Target() const { return GUT_ActionTarget(std::string("MenuTarget")); }

    // Members are built before the constructor's body runs, so the object name is already set when
    // the receiver is registered.
    CommandReceiver m_receiver{"MenuTarget"};
};

} // namespace

TEST_F(GUT_PopupMenuTest, OpeningValidatesEveryItem)
{
    GUT_PopupMenu menu(nullptr, "menu");
    // The last two arguments are the position and the id. The id 4 is used as given, while -1
    // makes the menu choose one below -1.
    int const check = menu.InsertItem(UT_String("Check"), Target(), "1OnCheck()", QKeySequence(), -1, 4);
    // The receiver has no such slot, so opening the menu has to disable this item.
    int const missing = menu.InsertItem(UT_String("Missing"), Target(), "1OnNowhere()", QKeySequence(), -1, -1);
    int const copy = menu.InsertItem(UT_String("Copy"), Target(), "1OnCopy()", QKeySequence(Qt::Key_F2), 0, -1);
    EXPECT_EQ(check, 4);
    EXPECT_LT(missing, -1) << "chosen ids stay clear of the files' ids";
    EXPECT_NE(copy, missing);
    EXPECT_EQ(menu.actions().front()->text(), QStringLiteral("Copy\tF2")) << "index 0 goes first; the shortcut shows";

    struct Case
    {
        bool on;
        bool menuCheck;
        bool checked;
    };
    for (Case const& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        m_receiver.m_on = c.on;
        m_receiver.m_check = c.menuCheck;
        // The update slot's text replaces the whole item text, so "Copy\tF2" becomes "Copy All"
        // without the shortcut part.
        m_receiver.m_text = QStringLiteral("Copy All");
        menu.popup(QPoint(0, 0));
        EXPECT_EQ(GUT_FindItem(menu, check)->isChecked(), c.checked) << c.on << c.menuCheck;
        EXPECT_FALSE(GUT_FindItem(menu, missing)->isEnabled());
        EXPECT_TRUE(GUT_FindItem(menu, copy)->isEnabled());
        EXPECT_EQ(GUT_FindItem(menu, copy)->text(), QStringLiteral("Copy All")) << "the bare new text";
        menu.close();
    }
}

TEST_F(GUT_PopupMenuTest, ChoosingAnItemRunsOnlyItsOwnCommand)
{
    GUT_PopupMenu menu(nullptr, "menu");
    menu.InsertItem(UT_String("Copy"), Target(), "1OnCopy()", QKeySequence(), -1, 7);
    auto* submenu = new GUT_PopupMenu(&menu, "submenu");
    menu.addMenu(submenu);
    // Both menus use the id 7 on purpose, since ids have to be distinct within one menu but not
    // between a menu and its submenu.
    submenu->InsertItem(UT_String("Paste"), Target(), "1OnPaste()", QKeySequence(), -1, 7);

    GUT_FindItem(*submenu, 7)->trigger();
    EXPECT_EQ(CommandReceiver::Log(), std::vector<std::string>{"MenuTarget.OnPaste"})
        << "a submenu's item of the same id does not run the parent's";
    GUT_FindItem(menu, 7)->trigger();
    EXPECT_EQ(CommandReceiver::Log().back(), "MenuTarget.OnCopy");
    std::size_t const ran = CommandReceiver::Log().size();
    menu.activateAction(12345);
    EXPECT_EQ(CommandReceiver::Log().size(), ran) << "an id no item has runs nothing";
}

TEST_F(GUT_PopupMenuTest, AFailingCommandIsReported)
{
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter setter(&handler);
    GUT_PopupMenu menu(nullptr, "menu");
    int const id = menu.InsertItem(UT_String("Fail"), Target(), "1OnThrow()", QKeySequence(), -1, -1);
    EXPECT_NO_THROW(menu.activateAction(id));
    ASSERT_EQ(handler.GetMessages().size(), 1u);
    EXPECT_EQ(handler.GetMessages()[0].text, UT_String("the command failed"));
}
