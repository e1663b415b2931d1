#include "document/commands/DC_TemplateCommand.h"

#include "CellTestSupport.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <tuple>

namespace {

using Ids = std::tuple<UT_Id, UT_Id, UT_Id>; // template drawing id, template id, version id

class DC_TemplateIds : public CellCommandTest
{
protected:
    AS_DopeSheetDrawingObj& Drawing(const AS_DrawingLevelObj& level, const char* name) const
    {
        return *level.GetDrawing(UT_String(name));
    }
    Ids IdsOf(const AS_DrawingLevelObj& level, const char* name) const
    {
        const AS_DopeSheetDrawingObj& drawing = Drawing(level, name);
        return {drawing.GetTemplateDrawingId(), drawing.GetTemplateId(), drawing.GetTemplateVersionId()};
    }

    const UT_Id m_old = UT_Id::FromValue(0x5000);
    const UT_Id m_oldVersion = UT_Id::FromValue(0x5001);
    const UT_Id m_oldDrawing = UT_Id::FromValue(0x5002);
    const UT_Id m_new = UT_Id::FromValue(0x7000);
};

TEST_F(DC_TemplateIds, SelectedFramesGetTheIdOnceEachAndUndoRestoresIdsAndVersions)
{
    Drawing(*m_ink, "1").SetTemplateId(m_oldDrawing, m_old, m_oldVersion);
    const UT_Id two = Drawing(*m_ink, "2").GetTemplateDrawingId();
    const UT_Id three = Drawing(*m_ink, "3").GetTemplateDrawingId();
    // Frames 0 to 2 show drawing 1 twice and drawing 2 once; drawing 3 is outside.
    DC_UpdateTemplateIdCommand update(m_project.get(), m_new, false, Select(*m_ink, 0, 2), m_scene->GetId());
    ASSERT_TRUE(Run(update));
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(m_oldDrawing, m_new, UT_Id(0)));
    EXPECT_EQ(IdsOf(*m_ink, "2"), Ids(two, m_new, UT_Id(0)));
    EXPECT_EQ(IdsOf(*m_ink, "3"), Ids(three, UT_Id(0), UT_Id(0)));

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(m_oldDrawing, m_old, m_oldVersion));
    EXPECT_EQ(IdsOf(*m_ink, "2"), Ids(two, UT_Id(0), UT_Id(0)));
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(m_oldDrawing, m_new, UT_Id(0)));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(m_oldDrawing, m_old, m_oldVersion));
    EXPECT_TRUE(m_recorder.kinds.empty());
}

TEST_F(DC_TemplateIds, AllDrawingsOfTheSelectedLevelsTakeTheIdExposedOrNot)
{
    DC_UpdateTemplateIdCommand update(m_project.get(), m_new, true, Select(*m_ink, *m_paint, 0, 0), m_scene->GetId());
    ASSERT_TRUE(Run(update));
    for (const char* name : {"1", "2", "3"})
        EXPECT_EQ(Drawing(*m_ink, name).GetTemplateId(), m_new) << name;
    for (const char* name : {"A", "B"})
        EXPECT_EQ(Drawing(*m_paint, name).GetTemplateId(), m_new) << name;
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Drawing(*m_paint, "B").GetTemplateId(), UT_Id(0));
}

TEST_F(DC_TemplateIds, EntriesWhoseSceneLevelOrDrawingHasGoneAreSkipped)
{
    const AS_DopeSheetId scene = m_scene->GetId();
    const AS_CommonLevelId ink = m_ink->GetCommonLevelId();
    const DopeSheetDrawingId one = Drawing(*m_ink, "1").GetDrawingId();
    const UT_Id oneDrawing = Drawing(*m_ink, "1").GetTemplateDrawingId();
    std::vector<DC_RestoreTemplateIdCommand::DrawingInfo> gone = {
        {AS_DrawingKey(AS_DopeSheetId(4242), ink, one), m_new}, {AS_DrawingKey(scene, ink, one), m_new}};
    DC_RestoreTemplateIdCommand sceneGone(m_project.get(), gone, Select(*m_ink, 0, 0), scene);
    std::unique_ptr<UT_Command> undo(sceneGone.Execute());
    EXPECT_EQ(Drawing(*m_ink, "1").GetTemplateId(), UT_Id(0));

    std::vector<DC_RestoreTemplateIdCommand::DrawingInfo> partly = {
        {AS_DrawingKey(scene, AS_CommonLevelId(9999), one), m_new},
        {AS_DrawingKey(scene, ink, DopeSheetDrawingId(9999)), m_new},
        {AS_DrawingKey(scene, ink, one), m_new, m_old}};
    DC_RestoreTemplateIdCommand restore(m_project.get(), partly, Select(*m_ink, 0, 0), scene);
    ASSERT_TRUE(Run(restore));
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(oneDrawing, m_new, m_old));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(IdsOf(*m_ink, "1"), Ids(oneDrawing, UT_Id(0), UT_Id(0)));
}

} // namespace
