/*
 * Builds one scene with two drawing levels of known exposure, turns levels and frame ranges into
 * cell selections, and compares columns as lists of drawing names. SetUp fills m_scene, m_ink and
 * m_paint, which the tests then use directly. Select finds the scene that holds a level and asks
 * Column for the level's place in that scene's order, so both also work for a level outside
 * m_scene.
 */
#include "CellTestSupport.h"

#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"

void CellCommandTest::SetUp()
{
    // Comes first, because it attaches the recorder and the lines below need the open project.
    CommandTest::SetUp();
    m_scene = m_project->GetDopeSheetAt(0);
    m_paint = AddDrawingLevel(*m_scene, "Paint", {"A", "B", "B"});
    m_ink = AddDrawingLevel(*m_scene, "Ink", {"1", "1", "2", "-", "3"});
    m_project->SetCurrentDopeSheet(m_scene->GetId());
    // Drops what the setup itself recorded, so a test can compare the whole list with the kinds
    // its own command sent.
    m_recorder.kinds.clear();
}

AS_DrawingLevelObj* CellCommandTest::AddDrawingLevel(CDopeSheetObj& scene, const char* name,
                                                     const std::vector<const char*>& pattern)
{
    const DopeSheetLevelId id = scene.GetNextLevelId();
    scene.AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String(name), id));
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene.GetLevelPtr(id));
    DrawingLevelTestSupport::Expose(*level, pattern);
    return level;
}

AS_COVisIdx CellCommandTest::Column(const AS_DopeSheetLevelObj& level) const
{
    const CDopeSheetObj* scene = m_project->GetDopeSheet(m_scene->GetId());
    for (std::size_t i = 0; i < m_project->GetNumberOfDopeSheets(); ++i) {
        CDopeSheetObj* candidate = m_project->GetDopeSheetAt(i);
        // Compares addresses, since the same id could name a different level in another scene.
        if (candidate->GetLevelPtr(level.GetLevelId()) == &level)
            scene = candidate;
    }
    return AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup,
                       scene->GetSPCompositionOrder()->GetIdxFromLevelId(level.GetLevelId()));
}

AS_CellIterator CellCommandTest::Select(const AS_DopeSheetLevelObj& first, int top, int bottom) const
{
    return Select(first, first, top, bottom);
}

AS_CellIterator CellCommandTest::Select(const AS_DopeSheetLevelObj& first, const AS_DopeSheetLevelObj& last, int top,
                                        int bottom) const
{
    CDopeSheetObj* scene = m_scene;
    for (std::size_t i = 0; i < m_project->GetNumberOfDopeSheets(); ++i) {
        CDopeSheetObj* candidate = m_project->GetDopeSheetAt(i);
        if (candidate->GetLevelPtr(first.GetLevelId()) == &first)
            scene = candidate;
    }
    // The iterator covers a single scene, the one holding first, so last must be a level of that
    // scene too.
    AS_CellIterator iterator(scene, scene->GetSPCompositionOrder());
    iterator.SetSelection(top, Column(first), bottom, Column(last));
    iterator.SetCurrentPos(top, Column(first));
    return iterator;
}

std::vector<UT_String> CellCommandTest::Names(std::initializer_list<const char*> names)
{
    std::vector<UT_String> result;
    for (const char* name : names)
        result.emplace_back(name);
    return result;
}

std::vector<UT_String> CellCommandTest::Exposed(const AS_DrawingLevelObj& level)
{
    return DrawingLevelTestSupport::ExposedNames(level);
}

void CellCommandTest::ExpectUndoRedo(const AS_DrawingLevelObj& level, std::initializer_list<const char*> before,
                                     std::initializer_list<const char*> after)
{
    // The command under test must be the latest step in the history. It is left redone, so a
    // caller that needs the old sheet undoes once more.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposed(level), Names(before));
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Exposed(level), Names(after));
}
