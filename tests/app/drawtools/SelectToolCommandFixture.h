/*
 * Carries the select tool's copy and paste over in-memory streams, so a test can keep the
 * clipboard as plain bytes, compare it or paste it later. Copying lets the tool serialize its
 * selection into a store, and pasting lets it read such bytes back from a new stream. The drawing
 * helpers work on the cell that is current, so a test changes frame before it calls them.
 * Positions given in device pixels go through the view's transform to become model coordinates.
 */
#pragma once

// The select tool in use in the drawing view, with helpers to draw, copy and paste through it.
#include "app/drawtools/DT_SelectTool.h"
#include "app/drawtools/DT_TextAccess.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/PickingToolFixture.h"
#include "app/drawtools/ShapeToolTestSupport.h"
#include "app/drawtools/support/PaintedZones.h"
#include "app/selection/DT_Selection.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/text/GR_TextLayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

using ClipboardBytes = std::vector<std::uint8_t>;

inline ClipboardBytes SelectToolCommandBytes(DB_MemFile& stream)
{
    // Writing leaves the position at the end, so the stream is rewound before the remaining bytes
    // are counted.
    stream.Reset();
    ClipboardBytes bytes(static_cast<std::size_t>(stream.GetBytesLeft()));
    if (!bytes.empty())
        stream.Read(bytes.data(), bytes.size());
    return bytes;
}

// The select tool on drawing 1 of "Ink" (frame 0), with drawing 2 at frame 2 and an empty cell at frame 3.
class SelectToolCommandFixture : public PickingToolFixture<DT_SelectTool, DT_DrawingToolManager::ToolEnum::Select>
{
protected:
    DT_DrawingSelection& Selection() { return Context().GetSelection().GetPaintedZoneSelection(); }
    CGraphicOps& Ops() { return View().GetGrOps(); }
    CM_PaletteList& Palettes() { return *Project().GetCurrentPaletteList(); }

    GR_Layer* AddSquare(QPoint a, QPoint b, int64_t fill)
    {
        const GR_BezierPath2d path = PaintedZones::ModelRectangle(Ops(), a, b);
        std::vector<GR_StrokeData*> data{new GR_StrokeData(DrawingTestSupport::MakeStrokeData(
            path, DrawingTestSupport::MakeColor(fill), {}, DrawingTestSupport::MakeHairLine(1)))};
        GR_Layer* layer = Access().CreateLayerAbove(data, GR_Layer::RectangleLayer, nullptr);
        // Pointers still in the vector after the call belong to this helper, also when no layer
        // was made, and are freed here.
        for (GR_StrokeData* left : data)
            delete left;
        return layer;
    }

    int64_t ColorAt(QPoint device)
    {
        return PaintedZones::ZoneColorAt(*CurrentVectorDrawing(), PaintedZones::ModelPoint(Ops(), device));
    }

    GR_TextLayer* AddText(UT_String const& text)
    {
        DT_TextAccess& access = Context().GetCurrentTextAccess();
        if (!access.CreateNewTextObject(Model(20, 20), Model(20, 20), false, nullptr, GR_Vector2d()))
            return nullptr;
        GR_TextLayer* layer = access.GetCurrentTextObject();
        if (layer)
            layer->insertString(text);
        // Ends the text access's hold on the new layer; the pointer was fetched before, since it
        // cannot be asked for afterwards.
        access.SetCurrentTextLayer(nullptr);
        return layer;
    }

    // A copy of the selection as the Copy command writes it.
    ClipboardBytes Copy(bool withPalettes = true)
    {
        DB_MemFile stream;
        CPersistentStore store(stream, true);
        store.SetFileVersion(53);
        // Without palettes the store gets a null list, which lets a test copy colours with no
        // palette beside them.
        store.SetPalettes(withPalettes ? &Palettes() : nullptr);
        Tool().SerializeToStore(store);
        return SelectToolCommandBytes(stream);
    }

    // The default version equals the one Copy sets, so a plain round trip matches; another number
    // makes the store treat the same bytes as that version. Empty bytes give the tool an empty
    // stream, and its own result is returned.
    bool Paste(ClipboardBytes const& bytes, int version = 53)
    {
        DB_MemFile stream;
        if (!bytes.empty())
            stream.Write(bytes.data(), bytes.size());
        stream.Reset();
        CPersistentStore store(stream, true);
        store.SetFileVersion(version);
        store.SetPalettes(&Palettes());
        return Tool().AddFromStore(store);
    }

    // Converts 5 device pixels per count on both axes, so a count of 2 turns (10, 10) into a model
    // vector at the view's present scale.
    GR_Vector2d Step(double count)
    {
        GR_Vector2d step;
        Ops().DeviceToModel(GR_Vector2d(5 * count, 5 * count), step);
        return step;
    }

    GR_Point2d SelectionCentre() { return Selection().GetBoundingBox().GetCenter(); }

    void SelectEverything() { ASSERT_TRUE(Tool().SelectAll()); }

    void GoToFrame(int frame)
    {
        GoTo(Ink(), frame);
        bool existed = false;
        Manager().LoadDrawingObj(&existed);
    }
};
