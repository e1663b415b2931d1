#include "app/drawtools/DT_BrushSelectionTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_FreehandRecorder.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Constants.h"
#include "graphics/vector/GR_Segment2d.h"
#include "render/editor/CCanvas.h"

#include <cmath>
#include <memory>
#include <set>

namespace {

VS_RGBA OpaqueFromBgr(uint32_t packed)
{
    return VS_RGBA(static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>((packed >> 8) & 0xFF),
                   static_cast<uint8_t>((packed >> 16) & 0xFF), 255);
}

using Contours = std::vector<GR_StrokeData*>;

bool IsThickLineOf(GR_VectorStroke const& stroke, float thickness)
{
    GR_LineStyle const& style = stroke.GetLineStyle();
    return style.GetLineType() == GR_LineStyle::ThickLine && style.GetThickness() == thickness;
}

// The area the traced contours enclose, outlines and holes alike: inside is within an odd number of them.
class Area
{
public:
    explicit Area(Contours const& contours) : m_contours(contours)
    {
        for (GR_StrokeData const* contour : contours)
            m_box.Add(contour->m_path.GetControlBox());
    }

    Contours const& GetContours() const { return m_contours; }

    bool IsWithin(GR_Point2d const& point) const
    {
        if (!m_box.IsContaining(point))
            return false;
        bool within = false;
        for (GR_StrokeData const* contour : m_contours)
            if (contour->m_path.IsContaining(point, GR_Constants::EvenOdd))
                within = !within;
        return within;
    }

    // Whether the path crosses the outline or lies within.
    bool Meets(GR_BezierPath2d const& path) const
    {
        if (path.GetNumPoints() == 0 || !m_box.IsIntersecting(path.GetControlBox()))
            return false;
        std::vector<GR_Segment2d::Intersection> crossings;
        for (GR_StrokeData const* contour : m_contours)
            if (path.GetIntersections(contour->m_path, true, crossings) > 0)
                return true;
        return IsWithin(path.GetPoint(0));
    }

private:
    Contours const& m_contours;
    GR_Box2d m_box;
};

// The distinct thicknesses of the thick lines whose ink may reach into the box.
std::set<float> ThicknessesNear(GR_VectorDrawingObj const& drawing, GR_Box2d const& box)
{
    std::set<float> thicknesses;
    for (int i = 0; i < drawing.GetLayerCount(); ++i) {
        for (GR_VectorStroke const* stroke : drawing.GetLayerAt(static_cast<unsigned>(i))->GetStrokeSnapshot()) {
            float const thickness = stroke->GetLineStyle().GetThickness();
            if (!IsThickLineOf(*stroke, thickness))
                continue;
            GR_Box2d reach = stroke->GetControlBox();
            reach.Inflate(2.0 * thickness);
            if (reach.IsIntersecting(box))
                thicknesses.insert(thickness);
        }
    }
    return thicknesses;
}

// The layers holding a line of the thickness that meets the area.
std::vector<GR_Layer*> LayersWithLinesIn(GR_VectorDrawingObj const& drawing, Area const& area, float thickness)
{
    std::vector<GR_Layer*> layers;
    for (int i = 0; i < drawing.GetLayerCount(); ++i) {
        GR_Layer* layer = drawing.GetLayerAt(static_cast<unsigned>(i));
        for (GR_VectorStroke const* stroke : layer->GetStrokeSnapshot()) {
            if (IsThickLineOf(*stroke, thickness) && area.Meets(stroke->GetPath())) {
                layers.push_back(layer);
                break;
            }
        }
    }
    return layers;
}

// Cuts the lines of the thickness where they cross the area's outline and hides the pieces within. The outline goes
// in as boundaries without colours, which the clean-up takes away again once they have cut what they cross; a
// hidden piece that bounds no fill goes with them.
void HideLinesWithin(GR_DrawingAccess& access, Area const& area, float thickness)
{
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    if (!drawing)
        return;
    std::vector<GR_Layer*> const layers = LayersWithLinesIn(*drawing, area, thickness);
    if (layers.empty())
        return;
    GR_DrawingAccess::EditGuard edit(access, GR_DrawingAccess::TopologicalResolution);
    GR_StrokeData cut;
    for (GR_Layer* layer : layers) {
        for (GR_StrokeData const* contour : area.GetContours()) {
            cut.m_path = contour->m_path;
            access.Insert(cut, layer);
        }
    }
    access.ApplyAndReopen(true, GR_DrawingAccess::TopologicalResolution);
    GR_LineStyle const hidden(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f);
    for (int i = 0; i < drawing->GetLayerCount(); ++i) {
        for (GR_VectorStroke* stroke : drawing->GetLayerAt(static_cast<unsigned>(i))->GetStrokeSnapshot()) {
            GR_BezierPath2d const& path = stroke->GetPath();
            if (IsThickLineOf(*stroke, thickness) && area.IsWithin(path.Evaluate(path.GetNumBezier() / 2.0)))
                access.SetLineStyle(stroke, hidden);
        }
    }
    edit.Commit();
}

void FreeAll(Contours& contours)
{
    for (GR_StrokeData* contour : contours)
        delete contour;
    contours.clear();
}

} // namespace

DT_BrushSelectionTool::DT_BrushSelectionTool(BrushType type, DT_ToolContext& context)
    : DT_BrushTool(context), m_type(type)
{
}

DT_BrushSelectionTool::~DT_BrushSelectionTool() = default;

VS_RGBA DT_BrushSelectionTool::BackgroundColor() const
{
    PR_Preferences const* preferences = PR_Preferences::GetInstance();
    if (!preferences || preferences->m_useSceneBGColor)
        return OpaqueFromBgr(preferences ? preferences->GetDrawingViewBGColor() : 0xFFFFFFu);
    CDopeSheetObj const* scene = AS_GlobalCellIteratorObservable.GetDopeSheet();
    return scene ? scene->GetBackgroundColor() : OpaqueFromBgr(preferences->GetDrawingViewBGColor());
}

void DT_BrushSelectionTool::OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure)
{
    if (m_type == EraserBrush)
        SetColor(BackgroundColor());
    DT_BrushTool::OnLButtonDown(flags, point, pressure);
}

void DT_BrushSelectionTool::OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point)
{
    DT_BrushTool::OnLButtonUp(flags, point);
    // The eraser never makes a drawing: an empty cell has nothing to wipe.
    if (m_type == EraserBrush && GetCurrentToolContext().GetDrawingObj())
        Erase();
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->Invalidate();
}

void DT_BrushSelectionTool::Erase()
{
    // The colour the brushed area is rasterised in; the eraser never shows it.
    m_penStyle.SetColorID(CM_ColorId_t(CM_kEraserColorId));
    std::vector<GR_StrokeData*> contours;
    if (!Vectorize(contours, 0.0, true))
        return;
    DT_DrawingToolManager& manager = GetCurrentToolContext().GetToolManager();
    if (!manager.IsSelectionEmpty())
        manager.FlushSelection();
    auto& context = dynamic_cast<DT_VectorToolContext&>(GetCurrentToolContext());
    context.BeginUndo(UT_LoadString("IDS_DT_ERASER_TOOL", "DT_Strings"));
    ClearThickLinesFromTrail();
    GetDrawingAccess().Erase(contours);
    context.EndUndo();
}

void DT_BrushSelectionTool::ClearThickLinesFromTrail()
{
    DT_FreehandRecorder const* recorder = GetRecorder();
    GR_DrawingAccess& access = GetDrawingAccess();
    if (!recorder || !access.GetCurrentDrawing() || recorder->GetPath().GetNumPoints() == 0)
        return;
    GR_Box2d trail = recorder->GetPath().GetControlBox();
    trail.Inflate(static_cast<double>(recorder->GetMaxWidth()));
    // The traced outline may lie a little inside the trail, and a line's end is smoothed over its last pixel: half a
    // pixel more keeps the end's ink off the trail.
    CGraphicOps const* ops = GetCurrentGrOps();
    double const slack = ops ? ops->DeviceToModel(0.5) : 0.0;
    for (float const thickness : ThicknessesNear(*access.GetCurrentDrawing(), trail)) {
        Contours grown;
        if (VectorizeGrown(grown, static_cast<int>(std::ceil(thickness + slack))))
            HideLinesWithin(access, Area(grown), thickness);
        FreeAll(grown);
    }
}

bool DT_BrushSelectionTool::VectorizeGrown(std::vector<GR_StrokeData*>& contours, int radius)
{
    DT_FreehandRecorder* recorder = GetRecorder();
    if (!recorder)
        return false;
    // The trail is traced wider for a moment; the pen's own widths come back even when the tracing throws.
    struct WidthsRestorer
    {
        DT_FreehandRecorder& recorder;
        int const minimum = recorder.GetMinWidth();
        int const maximum = recorder.GetMaxWidth();
        ~WidthsRestorer() { recorder.SetLineWidth(minimum, maximum); }
    } const restorer{*recorder};
    recorder->SetLineWidth(restorer.minimum + radius, restorer.maximum + radius);
    return Vectorize(contours, 0.0, false);
}

RM_CursorManager::Cursor DT_BrushSelectionTool::GetCursor(UT_Point const&)
{
    return m_type == EraserBrush ? RM_CursorManager::Eraser : RM_CursorManager::Ink;
}
