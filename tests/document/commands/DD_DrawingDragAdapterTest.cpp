// The payload of a scene's element, from which the library makes a template: dropped into another scene it gives
// back the element's timing and every drawing.
#include "document/commands/DD_DrawingDragAdapter.h"

#include "DragDropTestSupport.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "foundation/commands/UT_Command.h"

#include <memory>
#include <vector>

namespace {

using namespace DragDropTest;

class DD_ElementPayload : public DragDropCommandTest
{
protected:
    // A level "Mouth" of a new scene exposing the names ("-" an empty cell), and one drawing no cell shows.
    AS_DrawingLevelObj* Element(const std::vector<const char*>& exposed)
    {
        m_source = AddEmptyScene("Lips");
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(
            Append(*m_source, AS_VectorGraphicLevelObj::BuildLevel(UT_String("Mouth"), m_source->GetNextLevelId())));
        DrawingLevelTestSupport::Expose(*level, exposed);
        level->CreateDrawing(UT_String("G"));
        int seed = 0;
        for (auto it = level->BeginDrawing(); it != level->EndDrawing(); ++it)
            it->second.SetDrawingObj(DrawingLevelTestSupport::MakeVectorContent(2, ++seed));
        return level;
    }
    // The payload dropped as a new level of an empty scene; that level.
    AS_DrawingLevelObj* Dropped(DD_DragObject& payload)
    {
        auto* descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(payload.ReleaseDragObjectDescriptor());
        auto* levels = dynamic_cast<DD_DragLevelList*>(payload.ReleaseDragDataObject());
        const DD_CellItrDragAdapter adapter(levels, descriptors);
        CDopeSheetObj* target = AddEmptyScene("Target");
        const std::unique_ptr<UT_Command> undo(
            adapter.DropToDopsheetObject(*target, *target->GetSPCompositionOrder(), DD_DropMode::GetClipBoardDefault(),
                                         true, DragColumn(0), 0, false, m_project.get(), false, true));
        if (!undo || target->GetSPCompositionOrder()->GetSize() != 1)
            return nullptr;
        return dynamic_cast<AS_DrawingLevelObj*>(target->GetLevelPtr(target->GetSPCompositionOrder()->GetLevelId(0)));
    }

    CDopeSheetObj* m_source = nullptr;
};

struct ElementCase
{
    std::vector<const char*> exposed;
    // What the dropped level exposes.
    std::vector<const char*> dropped;
};

class DD_ElementPayloads : public DD_ElementPayload, public ::testing::WithParamInterface<ElementCase>
{
};

TEST_P(DD_ElementPayloads, KeepTheTimingAndEveryDrawing)
{
    AS_DrawingLevelObj* level = Element(GetParam().exposed);
    const std::unique_ptr<DD_DragObject> payload(DD_DrawingDragAdapter::ForElement(m_source, level));
    ASSERT_NE(payload, nullptr);
    AS_DrawingLevelObj* dropped = Dropped(*payload);
    ASSERT_NE(dropped, nullptr);
    std::vector<UT_String> expected;
    for (const char* name : GetParam().dropped)
        expected.emplace_back(name);
    EXPECT_EQ(DrawingLevelTestSupport::ExposedNames(*dropped), expected);
    for (const char* name : {"G"})
        EXPECT_NE(dropped->FindDrawing(UT_String(name)), -1) << name << " was left behind";
}

INSTANTIATE_TEST_SUITE_P(Elements, DD_ElementPayloads,
                         ::testing::Values(
                             // A lip-synced element: each mouth held for its frames, one drawing shown again later.
                             ElementCase{{"A", "A", "A", "E", "E", "-", "A", "X", "X"},
                                         {"A", "A", "A", "E", "E", "-", "A", "X", "X"}},
                             // Exposed from a later frame: the template starts with its first exposed cell.
                             ElementCase{{"-", "-", "A", "-", "B"}, {"A", "-", "B"}}));

} // namespace
