#include "app/drawtools/DT_CutterTool.h"

#include "app/drawtools/PickingToolFixture.h"
#include "app/drawtools/support/PaintedZones.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int64_t kCutterRed = 31;
constexpr int64_t kCutterBlue = 32;

using CutterBytes = std::vector<std::uint8_t>;

// The scissor on drawing 1 of "Ink" in the drawing view (200 by 100 pixels); shapes are laid out in device pixels.
class DT_CutterToolTest : public PickingToolFixture<DT_CutterTool, DT_DrawingToolManager::ToolEnum::Scissor>
{
protected:
    using State = DT_CutterTool::State;

    CGraphicOps& Ops() { return View().GetGrOps(); }
    CM_PaletteList& Palettes() { return *Project().GetCurrentPaletteList(); }
    GR_VectorDrawingObj& Drawing() { return *CurrentVectorDrawing(); }

    GR_Layer* AddSquare(QPoint a, QPoint b, int64_t fill, GR_Layer::LayerType type = GR_Layer::RectangleLayer)
    {
        std::vector<GR_StrokeData*> data{new GR_StrokeData(DrawingTestSupport::MakeStrokeData(
            PaintedZones::ModelRectangle(Ops(), a, b), DrawingTestSupport::MakeColor(fill), {},
            DrawingTestSupport::MakeHairLine(1)))};
        GR_Layer* layer = Access().CreateLayerAbove(data, type, nullptr);
        for (GR_StrokeData* left : data)
            delete left;
        return layer;
    }
    int64_t ColorAt(QPoint device)
    {
        return PaintedZones::ZoneColorAt(Drawing(), PaintedZones::ModelPoint(Ops(), device));
    }
    int StrokeCount() { return DrawingTestSupport::CountStrokes(Drawing()); }

    // The red square the cases cut from, and a cut of its top right quarter.
    void CutRedSquareCorner()
    {
        AddSquare({40, 20}, {100, 80}, kCutterRed);
        MouseDrag({{70, 10}, {90, 30}, {110, 50}});
        ASSERT_EQ(Tool().GetState(), DT_CutterTool::Cut);
    }
    // Drags the piece from inside it by the device vector.
    void DragPiece(QPoint from, QPoint by) { MouseDrag({from, from + by / 2, from + by}); }

    bool Redo() { return Project().GetUndoRedoManager()->Redo(); }

    CutterBytes Copy()
    {
        DB_MemFile stream;
        CPersistentStore store(stream, true);
        store.SetFileVersion(53);
        store.SetPalettes(&Palettes());
        Tool().SerializeToStore(store);
        stream.Reset();
        CutterBytes bytes(static_cast<std::size_t>(stream.GetBytesLeft()));
        if (!bytes.empty())
            stream.Read(bytes.data(), bytes.size());
        return bytes;
    }
    bool Paste(CutterBytes const& bytes)
    {
        DB_MemFile stream;
        if (!bytes.empty())
            stream.Write(bytes.data(), bytes.size());
        stream.Reset();
        CPersistentStore store(stream, true);
        store.SetFileVersion(53);
        store.SetPalettes(&Palettes());
        return Tool().AddFromStore(store);
    }
    void GoToFrame(int frame)
    {
        GoTo(Ink(), frame);
        bool existed = false;
        Manager().LoadDrawingObj(&existed);
    }
};

} // namespace

TEST_F(DT_CutterToolTest, ARectangleCutsOutAPieceOnACopyAndLeavesTheDrawingAlone)
{
    CutRedSquareCorner();
    EXPECT_FALSE(Tool().GetCutLayers().empty());
    EXPECT_FALSE(Tool().GetCuttingPaths().empty());
    EXPECT_EQ(Tool().GetRecordedPath().GetNumPoints(), 5u);
    // The drawing itself is untouched until the piece moves.
    EXPECT_EQ(Drawing().GetLayerCount(), 1);
    EXPECT_EQ(UndoCount(), 0u);
    // In the copy the piece's layer holds the corner, the old layer the rest.
    const GR_Layer* piece = Tool().GetCutDrawing()->GetLayerAt(*Tool().GetCutLayers().begin());
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(piece->FindContainingContour(PaintedZones::ModelPoint(Ops(), {85, 40})), nullptr);
    EXPECT_EQ(piece->FindContainingContour(PaintedZones::ModelPoint(Ops(), {50, 70})), nullptr);
    EXPECT_TRUE(Manager().IsSelectionEmpty() || Tool().SelectionExist());
}
