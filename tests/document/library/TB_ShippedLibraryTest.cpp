// The template library the build writes beside the program, read back as the program reads it, and opened at the
// first start.
#include "LibraryTestSupport.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_QuenDalaTemplate.h"
#include "document/library/TB_TemplateMgr.h"
#include "document/library/TB_Version.h"
#include "foundation/preferences/PR_Preferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TB_ShippedLibraryTestParts {

// The path is built from a macro the build defines, so these tests read the library where this
// build wrote it and not from an installed copy.
PL_FileSpec ShippedCatalog()
{
    return PL_FileSpec(QD_SHIPPED_TEMPLATES_DIR "/Quen Dala Templates.qdc");
}

// The default of -1 tells a list that was never stored from one stored with no entries, which
// would give 0.
int ListedLibraries()
{
    return PR_Preferences::GetInstance()->LoadUserPref(UT_String(TB_TemplateMgr::LIBRARY_CAT_KEY),
                                                       UT_String(TB_TemplateMgr::LIBRARY_COUNT_KEY), -1);
}

class ShippedLibraryTest : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        // The manager is shared by the whole process, so roots left by an earlier test are dropped
        // before this one starts.
        TB_TemplateMgr::Clear();
        m_savedCatalog = TB_TemplateMgr::GetResourceCatalog();
    }
    void TearDown() override
    {
        // The roots go while the project is still open, and the catalog path is put back for
        // whichever test runs next.
        TB_TemplateMgr::Clear();
        TB_TemplateMgr::SetResourceCatalog(m_savedCatalog);
        OpenProject::TearDown();
    }

    PL_FileSpec m_savedCatalog;
};

TEST_F(ShippedLibraryTest, EveryTemplateReadsBackWithItsLevelsAndOurName)
{
    const auto root = LibraryTest::LoadCatalog(ShippedCatalog());
    ASSERT_NE(root, nullptr) << "the build writes the shipped library";
    EXPECT_EQ(root->GetName().ToQString().toStdString(), "Quen Dala Templates");
    std::vector<std::string> names;
    for (auto child = root->Begin(); child != root->End(); ++child) {
        const auto* node = dynamic_cast<const TB_QuenDalaTemplate*>(*child);
        // A null here means the catalog holds something other than a template at its top level,
        // such as a folder, which the loop does not descend into.
        ASSERT_NE(node, nullptr);
        names.push_back(node->GetName().ToQString().toStdString());
        std::unique_ptr<DD_DragLevelList> levels;
        std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
        int version = 0;
        ASSERT_TRUE(node->GetDragLevelList(levels, descriptors, version)) << names.back();
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(levels->CountLevel(), 1u) << names.back();
        EXPECT_NE(levels->GetLevel(0), nullptr) << names.back();
        EXPECT_EQ(node->GetArtistName().ToQString().toStdString(), "Quen Dala Studio");
        // Written at the current version with its own id: opening it never asks for a rewrite.
        EXPECT_EQ(node->GetStoreVersion(), TB_Version::kStoreVersion3_1);
    }
    // Comparing whole vectors checks the order and the count too: a template added to the shipped
    // library, or moved in it, has to be changed here as well.
    EXPECT_EQ(names, (std::vector<std::string>{"Bouncing Ball", "Spinning Square", "Star"}));
    EXPECT_FALSE(root->IsSomethingModified());
}

TEST_F(ShippedLibraryTest, FirstStartOpensItLockedAndListsItOnce)
{
    // Removing the whole category, not just the count, is what makes the next load a first start.
    PR_Preferences::GetInstance()->DeleteUserPref(UT_String(TB_TemplateMgr::LIBRARY_CAT_KEY));
    TB_TemplateMgr::SetResourceCatalog(ShippedCatalog());
    TB_TemplateMgr& manager = TB_TemplateMgr::GetInstance();
    manager.LoadPreferedGlobals();
    ASSERT_TRUE(manager.IsRootNodeLoaded(ShippedCatalog().GetFilePath()));
    // The lambda counts afresh at each call and adds 1 for each global root of that name, so a
    // library opened twice gives 2 and fails the test.
    const auto opened = [&manager] {
        int count = 0;
        for (const TB_CatalogRootNode* root : manager.GetRoots())
            count += root->IsGlobal() && root->GetName() == UT_String("Quen Dala Templates");
        return count;
    };
    EXPECT_EQ(opened(), 1);
    for (const TB_CatalogRootNode* root : manager.GetRoots()) {
        if (root->GetName() == UT_String("Quen Dala Templates")) {
            EXPECT_TRUE(root->IsLocked());
        }
    }
    EXPECT_EQ(ListedLibraries(), 1);

    // The next start finds it on the list, not as a first start: it opens once.
    TB_TemplateMgr::Clear();
    // The reference taken before Clear is used again: Clear empties the manager, and the object
    // itself has to stay.
    manager.LoadPreferedGlobals();
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(ListedLibraries(), 1);
    // The list would otherwise outlive this test and make a later first start look like a second
    // one.
    PR_Preferences::GetInstance()->DeleteUserPref(UT_String(TB_TemplateMgr::LIBRARY_CAT_KEY));
}

TEST_F(ShippedLibraryTest, AMissingShippedLibraryAtFirstStartWritesNoList)
{
    PR_Preferences::GetInstance()->DeleteUserPref(UT_String(TB_TemplateMgr::LIBRARY_CAT_KEY));
    // The folder is the real one and only the file name is wrong, so the load fails on the absent
    // catalog alone.
    TB_TemplateMgr::SetResourceCatalog(PL_FileSpec(QD_SHIPPED_TEMPLATES_DIR "/Missing.qdc"));
    TB_TemplateMgr::GetInstance().LoadPreferedGlobals();
    EXPECT_TRUE(TB_TemplateMgr::GetInstance().GetRoots().empty());
    // The result is the default from ListedLibraries, so no count was stored at all; a stored 0
    // would fail here.
    EXPECT_EQ(ListedLibraries(), -1);
}

} // namespace TB_ShippedLibraryTestParts
