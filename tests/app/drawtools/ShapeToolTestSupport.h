#pragma once

#include "app/drawtools/support/DrawingViewFixture.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/input/PL_KeyboardStateProvider.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/CPenStyle.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <cmath>
#include <optional>
#include <stdexcept>

// The modifier keys the tools read from the keyboard at this moment.
class HeldKeys : public PL_KeyboardStateProvider
{
public:
    Qt::KeyboardModifiers GetHeldModifiers() const override { return held; }
    bool IsKeyHeld(uint16_t) const override { return false; }

    Qt::KeyboardModifiers held = Qt::NoModifier;
};

// The drawing view with one real tool of the vector context in use and a known pen: colour id 7, thickness 3,
// smoothing 0. The global pen style is put back afterwards.
class ShapeToolFixture : public DrawingViewFixture
{
protected:
    void SetUp() override
    {
        DrawingViewFixture::SetUp();
        // The user draws in the drawing view, which has the focus then.
        Host().drawingViewInFocus = true;
        m_savedPen = GR_GlobalPenStyleObservable().GetPenStyle();
        CPenStyle& pen = GR_GlobalPenStyleObservable().GetPenStyle();
        pen.SetColorID(CM_ColorId_t(7));
        pen.SetMaxSize(3);
        pen.SetMinSize(1);
        pen.SetSmoothing(0);
        m_keys.emplace(PL_Keyboard::StateProviderHook(), &keys);
    }

    void TearDown() override
    {
        m_keys.reset();
        GR_GlobalPenStyleObservable().GetPenStyle() = m_savedPen;
        DrawingViewFixture::TearDown();
    }

    // The real tool under the number, chosen with the pen style of the moment.
    template <class Tool> Tool& Use(ToolEnum number)
    {
        Toolbox().UseRealTool(ToolTypeEnum::VectorToolType, number);
        RebuildManager();
        Manager().SelectTool(number);
        auto* tool = dynamic_cast<Tool*>(Manager().GetDrawingTool());
        if (!tool)
            throw std::logic_error("the real tool is not in use");
        return *tool;
    }

    GR_Point2d Model(int x, int y) { return Model(UT_Point(x, y)); }
    GR_Point2d Model(UT_Point point)
    {
        GR_Point2d model;
        View().GetGrOps().DeviceToModel(point, model);
        return model;
    }

    GR_Layer* TopLayer() const
    {
        GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
        return drawing ? drawing->GetTopLayer() : nullptr;
    }
    int LayerCount() const
    {
        GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
        return drawing ? drawing->GetLayerCount() : 0;
    }
    // The only stroke of the top layer.
    GR_VectorStroke const* TopStroke() const
    {
        GR_Layer* layer = TopLayer();
        if (!layer || layer->GetStrokes().size() != 1)
            return nullptr;
        return *layer->GetStrokes().begin();
    }

    bool Undo() { return Project().GetUndoRedoManager()->Undo(); }

    void PressKey(Qt::Key key) { Manager().OnKeyDown(PL_Keyboard::Key(key), false, UT_String()); }
    void ReleaseKey(Qt::Key key) { Manager().OnKeyUp(PL_Keyboard::Key(key)); }

    HeldKeys keys;

private:
    CPenStyle m_savedPen;
    std::optional<UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride> m_keys;
};

// The drawing rounds the points of inserted strokes to its grid, well under a tenth of a pixel of the test view.
inline bool SamePoint(GR_Point2d const& a, GR_Point2d const& b, double tolerance = 1e-3)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}
