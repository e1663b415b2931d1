/*
 * Checks a dialog that lists pending drawing updates and, on OK, writes the user's choice into the
 * records it was given. SetUp installs a project as the global current one, registers a template
 * and fills five records, which the fixture and the dialog then share. A test reads the rows or
 * presses buttons, then compares the authorisation values in the fixture's own collection. The
 * template has to be registered before a dialog is built, because the row texts depend on it.
 */
#include "app/dopesheet/DS_ValidateDrawingsDlg.h"
#include "document/dragdrop/DD_DrawingUpdateInfo.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/NodeWithoutFile.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace DS_ValidateDrawingsDlgTestParts {

// Only kTemplate is registered with the media manager. A record carrying kGone finds no template,
// and its row ends in an empty name after "in".
const UT_Id kTemplate = UT_Id::FromValue(900);
const UT_Id kGone = UT_Id::FromValue(901);
// Version 77 is what Template reports as current, so a record with 77 matches it and the record
// with 76 gets "(Modified)" in the template column.
const UT_Id kCurrentVersion = UT_Id::FromValue(77);
const UT_Id kOldVersion = UT_Id::FromValue(76);

class Template : public NodeWithoutFile<TB_TemplateNodeInterface>
{
public:
    UT_Id GetId() const override { return kTemplate; }
    UT_String GetName() const override { return UT_String("Walk"); }
    UT_String GetFullDisplayName() const override { return UT_String("Library/Walk"); }
    UT_Id GetVersionId() const override { return kCurrentVersion; }
    void FailToLoad() const override {}
};

// The template-side name is the drawing name with "t" in front, so name "2" gives "t2" and a
// mix-up of the two columns shows in the row text. The drawing number also serves as the value of
// the last id.
DD_DrawingUpdateInfo Record(int drawing, const UT_Id& templateId, const UT_Id& version, const char* name, bool changed,
                            bool isNew)
{
    return DD_DrawingUpdateInfo(7, drawing, templateId, version, UT_String(name),
                                UT_String((std::string("t") + name).c_str()), UT_Id::FromValue(drawing), changed, isNew,
                                true);
}

} // namespace DS_ValidateDrawingsDlgTestParts

// A project whose library knows one template, and an update of five drawings: one up to date, one the user changed
// in the scene from an older version, one new in the template, two of a template no longer in the library (one
// with a version, one without).
class DS_ValidateDrawingsDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace parts = DS_ValidateDrawingsDlgTestParts;
        m_project.InitializeEmptyAnim(UT_String());
        // The dialog's constructor is given records and a parent but no project, so the project is
        // published here before a test builds one.
        CAnimationSetObj::s_pAS = &m_project;
        m_project.GetMediaManager()->InsertTemplateNode(&m_template);
        m_infos.AddInfo(parts::Record(1, parts::kTemplate, parts::kCurrentVersion, "1", false, false));
        m_infos.AddInfo(parts::Record(2, parts::kTemplate, parts::kOldVersion, "2", true, false));
        m_infos.AddInfo(parts::Record(3, parts::kTemplate, parts::kCurrentVersion, "3", false, true));
        m_infos.AddInfo(parts::Record(4, parts::kGone, UT_Id::FromValue(5), "4", false, false));
        // Version 0 here against 5 in the record above: both templates are missing, yet only the
        // one with a version is expected to read "(Modified)".
        m_infos.AddInfo(parts::Record(5, parts::kGone, UT_Id(0), "5", false, false));
    }
    void TearDown() override
    {
        // The node is a fixture member registered by address, so it is taken out by id while both
        // it and the manager are still alive.
        m_project.GetMediaManager()->RemoveTemplateNode(DS_ValidateDrawingsDlgTestParts::kTemplate);
        CAnimationSetObj::s_pAS = nullptr;
    }

    // Values come in the order the records were added, so index 0 is drawing 1 and index 4 is
    // drawing 5.
    std::vector<int> Authorisations() const
    {
        std::vector<int> values;
        for (const DD_DrawingUpdateInfo& info : m_infos.GetInfos())
            values.push_back(info.m_authorisation);
        return values;
    }

    // findChild matches on both class and object name and gives null otherwise, so the name passed
    // in must equal the one the dialog sets on its widget.
    static QPushButton* Button(DS_ValidateDrawingsDlg& dialog, const char* name)
    {
        return dialog.Dialog()->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static UI_OKCancelButtons* Buttons(DS_ValidateDrawingsDlg& dialog)
    {
        return dialog.Dialog()->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
    }

    // Declared before the project so that it is destroyed after it, members being destroyed in
    // reverse order.
    DS_ValidateDrawingsDlgTestParts::Template m_template;
    CAnimationSetObj m_project;
    DD_DrawingUpdateInfoCol m_infos;
};

TEST_F(DS_ValidateDrawingsDlgTest, RowsShowNamesStatusesAndWhatStartsChecked)
{
    DS_ValidateDrawingsDlg dialog(m_infos, nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Validate Drawings Dialog"));
    // A row starts unchecked when the drawing was changed in the scene or is new in the template,
    // and checked otherwise, even if the template is missing. "(Modified)" in the first column
    // follows the changed flag; in the second it follows the version.
    const struct
    {
        QString drawing;
        QString fromTemplate;
        bool checked;
    } rows[] = {
        {"1", "t1 in Library/Walk", true},
        {"2 (Modified)", "t2 in Library/Walk (Modified)", false},
        {"3", "t3 in Library/Walk (New)", false},
        {"4", "t4 in  (Modified)", true},
        {"5", "t5 in ", true},
    };
    ASSERT_EQ(dialog.GetListView()->topLevelItemCount(), 5);
    for (int row = 0; row < 5; ++row) {
        const DS_ValidateDrawingsListItem* item = dialog.GetItem(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(0), rows[row].drawing) << row;
        EXPECT_EQ(item->text(1), rows[row].fromTemplate) << row;
        EXPECT_EQ(item->IsChecked(), rows[row].checked) << row;
    }
    EXPECT_FALSE(dialog.GetUpdateColor());
    dialog.Dialog()->findChild<QCheckBox*>(QStringLiteral("m_updateColorsCheckBox"))->setChecked(true);
    EXPECT_TRUE(dialog.GetUpdateColor());
}

// The buttons as the user presses them; the records change on OK only.
TEST_F(DS_ValidateDrawingsDlgTest, OnlyOkWritesTheChoiceIntoTheRecords)
{
    // With no selection button the starting checks are written as they are: 1, 0, 0, 1, 1. The
    // last case clears every row and cancels, so the values set beforehand must survive.
    const struct
    {
        const char* selectionButton;
        bool ok;
        std::vector<int> after;
    } cases[] = {
        {nullptr, true, {1, 0, 0, 1, 1}},
        {"m_clearAllButton", true, {0, 0, 0, 0, 0}},
        {"m_selectAllButton", true, {1, 1, 1, 1, 1}},
        {"m_clearAllButton", false, {1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        // The records outlive each dialog, so they are set back to 1 for every case. After a
        // clear, 0 then means written and 1 means left alone.
        for (DD_DrawingUpdateInfo& info : m_infos.GetInfos())
            info.m_authorisation = 1;
        DS_ValidateDrawingsDlg dialog(m_infos, nullptr);
        if (c.selectionButton)
            QTest::mouseClick(Button(dialog, c.selectionButton), Qt::LeftButton);
        // A click on a selection button may change only the rows; the records must still hold
        // their starting values here.
        EXPECT_EQ(Authorisations(), std::vector<int>(5, 1)) << "before OK or Cancel";
        if (c.ok)
            Buttons(dialog)->OKButton()->click();
        else
            Buttons(dialog)->CancelButton()->click();
        EXPECT_EQ(dialog.Result(), c.ok ? 1 : 0);
        EXPECT_EQ(Authorisations(), c.after) << (c.selectionButton ? c.selectionButton : "none") << " " << c.ok;
    }
}

TEST_F(DS_ValidateDrawingsDlgTest, AUserCheckedRowIsAuthorised)
{
    DS_ValidateDrawingsDlg dialog(m_infos, nullptr);
    // The starting checks 1, 0, 0, 1, 1 with the first two rows flipped give 0, 1, 0, 1, 1.
    dialog.GetItem(1)->SetChecked(true);
    dialog.GetItem(0)->SetChecked(false);
    Buttons(dialog)->OKButton()->click();
    EXPECT_EQ(Authorisations(), (std::vector<int>{0, 1, 0, 1, 1}));
}
