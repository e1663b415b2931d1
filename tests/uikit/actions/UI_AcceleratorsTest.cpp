/*
 * Checks the table that holds actions by id together with their mode, category and default
 * shortcut. Shortcuts travel from the actions to the user preferences and back, or through a map
 * that the caller can edit before loading it again. The fixture works in a scratch home and drops
 * the preferences instance before and after a test, so that stored entries don't reach the next
 * one.
 */
#include "uikit/actions/UI_Accelerators.h"

#include "foundation/preferences/PR_Preferences.h"
#include "foundation/support/ScratchHome.h"
#include "uikit/actions/GUT_Action.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

class UI_AcceleratorsTest : public ::testing::Test
{
protected:
    // The body runs after the members are built, so the next preferences instance is created with
    // the scratch home in place. The destructor's body in turn runs before the members go, while
    // that home still exists.
    UI_AcceleratorsTest() { PR_Preferences::ClearInstance(); }
    ~UI_AcceleratorsTest() override { PR_Preferences::ClearInstance(); }

    GUT_Action* Make(char const* id, UI_Accelerators::Mode mode, char const* category, QKeySequence keys)
    {
        auto* action = new GUT_Action(QString::fromLatin1(id), keys, &m_owner, id);
        m_table.Add(QString::fromLatin1(id), mode, QString::fromLatin1(category), QStringLiteral("d"), action);
        return action;
    }

    UT_String Stored(char const* id) const
    {
        // The fallback "absent" tells a missing entry from one that is stored as an empty string.
        return PR_Preferences::GetInstance()->LoadUserPref(UT_String("Shortcut"), UT_String(id), UT_String("absent"));
    }

    ScratchHome m_home;
    // Owns the actions as their parent. It is declared before the table and so destroyed after it,
    // which keeps the table's action pointers valid for the table's whole life.
    QObject m_owner;
    UI_Accelerators m_table;
};

} // namespace

TEST_F(UI_AcceleratorsTest, ShortcutsRoundTripThroughThePreferences)
{
    GUT_Action* comma = Make("comma", UI_Accelerators::Global, "Edit", QKeySequence(Qt::Key_Comma));
    GUT_Action* copy = Make("copy", UI_Accelerators::Global, "Edit", QKeySequence(Qt::CTRL | Qt::Key_C));
    GUT_Action* none = Make("none", UI_Accelerators::Global, "Edit", QKeySequence());
    GUT_Action* kept = Make("kept", UI_Accelerators::Global, "Edit", QKeySequence(Qt::Key_F3));
    m_table.SaveSettings();
    // A lone comma is stored doubled, and an action without a shortcut is stored as an empty
    // entry, not left out.
    EXPECT_EQ(Stored("comma"), UT_String(",,"));
    EXPECT_EQ(Stored("copy"), UT_String("Ctrl+C"));
    EXPECT_EQ(Stored("none"), UT_String(""));

    // The entries now differ from the actions: copy is emptied, none gets Shift+N, kept has no
    // entry, and comma loses its shortcut on the action side. Loading has to settle these four
    // cases in different ways.
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("Shortcut"), UT_String("copy"), UT_String(""));
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("Shortcut"), UT_String("none"), UT_String("Shift+N"));
    PR_Preferences::GetInstance()->DeleteUserPref(UT_String("Shortcut"), UT_String("kept"));
    comma->setAccel(QKeySequence());
    m_table.LoadSettings();
    EXPECT_EQ(comma->accel(), QKeySequence(Qt::Key_Comma)) << "the comma key comes back from \",,\"";
    EXPECT_TRUE(copy->accel().isEmpty()) << "an empty entry removes the shortcut";
    EXPECT_EQ(none->accel(), QKeySequence(Qt::SHIFT | Qt::Key_N));
    EXPECT_EQ(kept->accel(), QKeySequence(Qt::Key_F3)) << "a missing entry keeps the default";

    // The defaults are the shortcuts that the actions had when they were added, so Ctrl+C returns
    // to copy and none loses Shift+N again.
    m_table.LoadFromDefaults();
    EXPECT_EQ(copy->accel(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_TRUE(none->accel().isEmpty());
}

TEST_F(UI_AcceleratorsTest, ModesCategoriesAndMaps)
{
    Make("b", UI_Accelerators::Global, "View", QKeySequence(Qt::Key_B));
    Make("a", UI_Accelerators::Global, "Edit", QKeySequence(Qt::Key_A));
    Make("c", UI_Accelerators::Global, "Edit", QKeySequence());
    // Shares the A key with the action "a" but in another mode, so the lookup by key below has two
    // candidates.
    Make("d", UI_Accelerators::DrawingMode, "Tools", QKeySequence(Qt::Key_A));

    std::set<QString> categories;
    m_table.GetCategories(UI_Accelerators::Global, categories);
    // Edit appears once although two actions are in it, and Tools is missing because its action
    // belongs to another mode.
    EXPECT_EQ(categories, (std::set<QString>{QStringLiteral("Edit"), QStringLiteral("View")}));
    // The set starts with a foreign entry to show that the call replaces the contents instead of
    // adding to them.
    std::set<QString> ids{QStringLiteral("stale")};
    m_table.GetActionIds(UI_Accelerators::Global, QStringLiteral("Edit"), ids);
    EXPECT_EQ(ids, (std::set<QString>{QStringLiteral("a"), QStringLiteral("c")}));

    EXPECT_EQ(m_table.GetActionInfo(QKeySequence(Qt::Key_A)), m_table.GetActionInfo(QStringLiteral("a")))
        << "the first in id order";
    // Starts with a mode that none of the added actions has, so a failed lookup that wrote to it
    // would show.
    UI_Accelerators::Mode mode = UI_Accelerators::Other;
    EXPECT_FALSE(m_table.GetActionMode(QStringLiteral("zz"), mode));
    EXPECT_EQ(mode, UI_Accelerators::Other);
    EXPECT_TRUE(m_table.GetActionMode(QStringLiteral("d"), mode));
    EXPECT_EQ(mode, UI_Accelerators::DrawingMode);

    UI_Accelerators::KeySequenceMap map;
    m_table.GetKeySequenceMap(map);
    // The map is a copy: this edit reaches the action only when the map is loaded. The id without
    // an action is ignored then and doesn't create one.
    map[QStringLiteral("a")].first = QKeySequence(Qt::Key_X);
    map[QStringLiteral("unknown")] = {QKeySequence(Qt::Key_Y), UI_Accelerators::Global};
    m_table.LoadFromKeySequenceMap(map);
    EXPECT_EQ(m_table.GetAction(QStringLiteral("a"))->accel(), QKeySequence(Qt::Key_X));
    EXPECT_EQ(m_table.GetAction(QStringLiteral("unknown")), nullptr);

    UI_Accelerators::KeySequenceMap defaults;
    // This overload fills the map and leaves the actions alone, so the map has A while the action
    // still has X.
    m_table.LoadFromDefaults(defaults);
    EXPECT_EQ(defaults[QStringLiteral("a")].first, QKeySequence(Qt::Key_A));
    EXPECT_EQ(m_table.GetAction(QStringLiteral("a"))->accel(), QKeySequence(Qt::Key_X)) << "actions unchanged";
}

TEST(UI_AcceleratorsProhibitedTest, OnlyTheBareArrowsAndQuitAndPreferences)
{
    struct Case
    {
        QKeySequence keys;
        bool prohibited;
    };
    // The allowed rows differ from prohibited ones by a missing, added or changed modifier: Ctrl+Q
    // is prohibited, Q and Ctrl+Shift+Q are not. A test of the key alone would fail here.
    Case const cases[] = {
        {QKeySequence(Qt::Key_Left), true},
        {QKeySequence(Qt::Key_Up), true},
        {QKeySequence(Qt::Key_Right), true},
        {QKeySequence(Qt::Key_Down), true},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), true},
        {QKeySequence(Qt::CTRL | Qt::Key_Comma), true},
        {QKeySequence(Qt::SHIFT | Qt::Key_Left), false},
        {QKeySequence(Qt::CTRL | Qt::Key_Left), false},
        {QKeySequence(Qt::Key_Q), false},
        {QKeySequence(Qt::Key_Comma), false},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q), false},
        {QKeySequence(), false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(UI_Accelerators::IsProhibited(c.keys), c.prohibited) << c.keys.toString().toStdString();
    }
}
