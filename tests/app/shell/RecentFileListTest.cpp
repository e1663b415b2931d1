/*
 * Checks the recent file list at three places where it has to agree: in memory, in the user
 * preferences and in a menu. The list is used without the application's own, under a preference
 * section of its own, and its entries are real project files in the scratch home, so that one can
 * be deleted.
 */
#include "ShellTestSupport.h"

#include "app/shell/QDS_RecentFileList.h"
#include "foundation/preferences/PR_Preferences.h"

#include <QMenu>
#include <QSignalSpy>

namespace {

constexpr char kSection[] = "Recent Test";

// Separators become "--", so that a whole menu can be compared as one list of strings.
QStringList Items(QMenu const& menu)
{
    QStringList items;
    for (QAction* action : menu.actions())
        items << (action->isSeparator() ? QStringLiteral("--") : action->text());
    return items;
}

class RecentFileListTest : public ShellTest
{
protected:
    void SetUp() override { Start(); }

    PL_FileSpec Project(std::string const& name) { return m_home.MakeFile(name + ".qdpd/" + name + ".qdp"); }
};

} // namespace

TEST_F(RecentFileListTest, AddingMovesToTheFrontAndTheOldestFallsOffAtCapacity)
{
    QDS_RecentFileList list(UT_String(kSection), UT_String("File%d"), 3, nullptr);
    PL_FileSpec const a = Project("A"), b = Project("B"), c = Project("C"), d = Project("D");
    list.Add(a);
    list.Add(b);
    list.Add(c);
    // Adding an entry again moves it and makes no duplicate: C, B, A becomes A, C, B.
    list.Add(a);
    ASSERT_EQ(list.GetSize(), 3u);
    EXPECT_EQ(list.GetFileSpec(0), a);
    EXPECT_EQ(list.GetFileSpec(1), c);
    EXPECT_EQ(list.GetFileSpec(2), b);
    // The fourth project pushes out B, the last in the order, not A, which was added first.
    list.Add(d);
    ASSERT_EQ(list.GetSize(), 3u);
    EXPECT_EQ(list.GetFileSpec(0), d);
    EXPECT_EQ(list.GetFileSpec(2), c);
    // An index past the end gives an invalid file specification.
    EXPECT_FALSE(list.GetFileSpec(7).IsValid());
}

TEST_F(RecentFileListTest, EntriesWithAGapReadBackClosedUpAndWriteBackInOrder)
{
    PL_FileSpec const a = Project("A"), b = Project("B");
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    // File1 is left out on purpose to make the gap.
    preferences->StoreUserPathPref(UT_String(kSection), UT_String("File0"), a);
    preferences->StoreUserPathPref(UT_String(kSection), UT_String("File2"), b);
    QDS_RecentFileList list(UT_String(kSection), UT_String("File%d"), 10, nullptr);
    list.ReadList();
    ASSERT_EQ(list.GetSize(), 2u);
    EXPECT_EQ(list.GetFileSpec(0), a);
    EXPECT_EQ(list.GetFileSpec(1), b);
    list.WriteList();
    EXPECT_EQ(preferences->LoadUserPathPref(UT_String(kSection), UT_String("File1"), PL_FileSpec()), b);
    // B has moved up to File1, so its old entry must be gone, or the next read would list it
    // twice.
    EXPECT_FALSE(preferences->LoadUserPathPref(UT_String(kSection), UT_String("File2"), PL_FileSpec()).IsValid());
}

TEST_F(RecentFileListTest, TheMenuListsProjectFoldersAndItsClearItemEmptiesTheList)
{
    QDS_RecentFileList list(UT_String(kSection), UT_String("File%d"), 10, nullptr);
    QMenu menu;
    list.ConnectToMenu(&menu);
    // The menu is filled when it is about to show, so the signal is sent by hand before looking at
    // it.
    emit menu.aboutToShow();
    EXPECT_EQ(Items(menu), QStringList{"Clear Menu"});
    EXPECT_FALSE(menu.actions().at(0)->isEnabled());

    PL_FileSpec const gone = Project("Gone");
    list.Add(Project("Film"));
    list.Add(gone);
    list.Add(Project("Short"));
    // Deleted on disk but still listed; showing the menu drops it from the list as well.
    ASSERT_EQ(gone.Delete(), 0);
    emit menu.aboutToShow();
    EXPECT_EQ(Items(menu), (QStringList{"Short", "Film", "--", "Clear Menu"}));
    EXPECT_EQ(list.GetSize(), 2u);

    QSignalSpy selected(&list, &QDS_RecentFileList::FileSelected);
    menu.actions().at(1)->trigger();
    ASSERT_EQ(selected.count(), 1);
    // The signal carries the index in the list after the deleted entry was dropped, so Film is 1
    // and not 2.
    EXPECT_EQ(selected.at(0).at(0).toInt(), 1);
    menu.actions().at(3)->trigger();
    EXPECT_EQ(list.GetSize(), 0u);
}
