/*
 * Replaces painted strokes by centre lines in two edits inside one undo bracket. The first edit
 * flattens the strokes into two temporary layers with the same geometry: A keeps their own
 * colours, B carries the pen's colour. The second has the extractor read both layers, restyles the
 * resulting lines with the pen and empties A and B. The selection points at strokes that these
 * edits erase, so it is written to memory records beforehand and rebuilt from them afterwards.
 * Listeners on the drawing access tell which layers were created and whether A and B still exist.
 */
#include "app/drawtools/DT_CenterLineExtractor.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_SelectionUtilSupport.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_Selection.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_String.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/CPenStyle.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_ChangeListener.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerListener.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_CenterLineExtractor.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"
#include "render/editor/CCanvas.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace CenterLineExtraction {

// Paint on one side is enough, so the outline of a shape with nothing outside it counts.
bool IsPainted(const GR_VectorStroke& stroke)
{
    return stroke.GetColor(GR_VectorStroke::Side0).Get() || stroke.GetColor(GR_VectorStroke::Side1).Get();
}

// The painted strokes in scope, bottom layer first, each layer's in order.
std::vector<GR_VectorStroke*> SourceStrokes(GR_VectorDrawingObj& drawing, const DT_DrawingSelection& selection)
{
    std::vector<GR_VectorStroke*> strokes;
    for (GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        // A node need not carry a layer; such nodes have no strokes to offer.
        if (!node->GetLayer())
            continue;
        for (GR_VectorStroke* stroke : node->GetLayer()->GetStrokeSnapshot()) {
            // An empty selection widens the scope to the whole drawing. An unpainted stroke is
            // left out even when it is selected, so it survives the command.
            if (IsPainted(*stroke) && (selection.IsEmpty() || selection.IsInSelection(stroke)))
                strokes.push_back(stroke);
        }
    }
    return strokes;
}

// A layer made for the extraction, followed across bracket closes, which remove it once it is empty.
class WatchedLayer
{
public:
    WatchedLayer(GR_DrawingAccess& access, GR_Layer* layer) : m_access(access), m_listener(layer)
    {
        m_access.AddListener(&m_listener);
    }
    // The access holds the address of m_listener, so a copied or moved object would leave the
    // wrong address registered.
    WatchedLayer(const WatchedLayer&) = delete;
    WatchedLayer& operator=(const WatchedLayer&) = delete;
    ~WatchedLayer() { m_access.RemoveListener(&m_listener); }

    // Null once the layer is gone.
    GR_Layer* Get() const
    {
        // The listener's last event decides, so the answer can change at each bracket close. Ask
        // again after every commit instead of keeping the pointer.
        const bool erased = m_listener.GetLastEvent().m_type == GR_DrawingAccess::GR_Listener::Event::NodeErased;
        return erased ? nullptr : m_listener.GetLayer();
    }

private:
    GR_DrawingAccess& m_access;
    GR_DrawingAccess::GR_LayerListener m_listener;
};

// The selected lines alone, as a record: they stay selected after the command, found again by their paths.
std::unique_ptr<DB_MemFile> StoreSelectedLines(DT_VectorToolContext& context, const DT_DrawingSelection& selection)
{
    // Null tells the caller that there are no lines to select again.
    if (!selection.HasLineStyle())
        return nullptr;
    // Lines are gathered from every selected layer into one set, and a separate selection object
    // is built from it, so the user's selection is not altered here.
    GR_StrokeSet lines;
    for (const auto& [layer, entry] : selection.GetLayers())
        lines.insert(entry.second.begin(), entry.second.end());
    DT_DrawingSelection only;
    only.AddStrokesToSelection(context.GetCurrentDrawingAccess(), lines);
    auto file = std::make_unique<DB_MemFile>();
    CPersistentStore store(*file, true);
    only.Store(context, store);
    file->Reset();
    return file;
}

// The whole selection as a record, to put back when the command gives up.
std::unique_ptr<DB_MemFile> StoreWholeSelection(DT_VectorToolContext& context)
{
    auto file = std::make_unique<DB_MemFile>();
    CPersistentStore store(*file, true);
    context.GetSelection().Store(context, store);
    file->Reset();
    return file;
}

// Each painted stroke in scope becomes a flat polyline twice: in layer A in its own colours, in layer B in the pen's
// colour on its painted sides. The sources go.
void ReplaceByPolylines(DT_VectorToolContext& context, GR_DrawingAccess& access,
                        const std::vector<GR_VectorStroke*>& sources, GR_Layer* a, GR_Layer* b)
{
    const UT_SharedPtr<GR_Color> penColor(new GR_Color(context.GetPenStyle().GetColorID()));
    const CGraphicOps* ops = context.GetGrOps();
    // The discretizer gets two thirds of the view's scale: a scale of 3 gives 2. Without graphics
    // ops the scale counts as 1.
    const GR_BezierPathDiscretizer discretizer((ops ? ops->GetDiscretizationScale() : 1.0) / 1.5, nullptr);
    for (GR_VectorStroke* source : sources) {
        if (!IsPainted(*source))
            continue;
        std::vector<GR_Point2d> points;
        // Fewer than two points make no segment. Such a stroke adds nothing to A or B, yet it is
        // still erased with the other sources below.
        if (discretizer.Discretize(source->GetPath(), points) < 2)
            continue;
        GR_BezierPath2d polyline;
        for (const GR_Point2d& point : points)
            polyline.Append(point, true);
        GR_VectorStroke* flat = access.Insert(GR_StrokeData(*source, polyline), a);
        GR_VectorStroke* copy = flat ? access.Copy(flat, b) : nullptr;
        if (!copy)
            continue;
        // Only the sides painted in the source are recoloured, so B tells painted from unpainted:
        // a stroke with red on Side0 and nothing on Side1 gets the pen's colour on Side0 alone.
        for (const auto side : {GR_VectorStroke::Side0, GR_VectorStroke::Side1}) {
            if (source->GetColor(side).Get())
                access.SetColor(copy, penColor, side);
        }
    }
    // Erasing waits until every polyline is made, because the loop above still reads paths and
    // colours from the sources.
    for (GR_VectorStroke* source : sources)
        access.Erase(source);
}

void EraseAll(GR_DrawingAccess& access, GR_Layer* layer)
{
    // Null is accepted so that the result of WatchedLayer::Get can be passed straight in.
    if (!layer)
        return;
    for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot())
        access.Erase(stroke);
}

// The pen's colour and maximum size for every line of the layer; lines the extractor keeps invisible stay so.
void DrawWithPen(GR_DrawingAccess& access, const GR_Layer& layer, const CPenStyle& pen)
{
    for (GR_VectorStroke* stroke : layer.GetStrokeSnapshot()) {
        // Starts from the stroke's present style and changes colour and thickness only, which is
        // what keeps an invisible line invisible.
        GR_LineStyle style = stroke->GetLineStyle();
        style.SetColorID(pen.GetColorID());
        style.SetThickness(static_cast<float>(pen.GetMaxSize()));
        access.SetLineStyle(stroke, style);
    }
}

// The centre lines of B's shapes, coloured through A, into new layers on top; A and B are emptied.
void DrawCenterLines(DT_VectorToolContext& context, GR_DrawingAccess& access, GR_Layer* a, GR_Layer* b)
{
    GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
    WatchedLayer watchA(access, a);
    WatchedLayer watchB(access, b);
    const CPenStyle& pen = context.GetPenStyle();
    GR_LineStyle lineStyle(GR_LineStyle::ThickLine, pen.GetColorID(), static_cast<float>(pen.GetMaxSize()));
    const CGraphicOps* ops = context.GetGrOps();
    const double scale = ops ? ops->GetDiscretizationScale() : 1.0;
    // Smoothing counts as at least 1 and is divided by the view scale, so the tolerance shrinks as
    // the view is enlarged: smoothing 10 at scale 4 gives 2.5, smoothing 0 at scale 2 gives 0.5. A
    // scale of zero or less is replaced by 1 to keep the division valid.
    const double tolerance = std::max(1.0, static_cast<double>(pen.GetSmoothing())) / (scale > 0.0 ? scale : 1.0);
    GR_DrawingAccess::GR_ChangeListener made;
    {
        // The block limits the listening to the creation of the target and the extraction itself.
        SelectionUtilListening const listening(access, made);
        GR_Layer* target = access.CreateLayerAbove(GR_Layer::CenterLineLayer, nullptr);
        GR_CenterLineExtractor().ExtractCenterLine(a, b, target, lineStyle, access, tolerance, 3, nullptr);
    }
    // The extractor sizes and colours the lines after the shapes they came from; they are drawn with the pen.
    std::vector<GR_Layer*> layers;
    // The new layers are taken from the listener rather than from target alone, since the lines
    // may end up in more than one layer.
    made.GetAllNewLayers(*access.GetCurrentDrawing(), layers);
    for (GR_Layer* layer : layers) {
        if (layer)
            DrawWithPen(access, *layer, pen);
    }
    // Both layers are looked up again through their watchers, as the extraction works on the same
    // access and either may be gone by now.
    EraseAll(access, watchA.Get());
    EraseAll(access, watchB.Get());
    guard.Commit(true);
}

} // namespace CenterLineExtraction

void DT_CenterLineExtractor::ExtractCenterLine(DT_ToolContext& toolContext)
{
    // The pen style and the selection used below belong to the vector context, hence the cast.
    auto* context = dynamic_cast<DT_VectorToolContext*>(&toolContext);
    if (!context)
        return;
    GR_DrawingAccess& access = context->GetCurrentDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    if (!drawing || (!drawing->GetBottomLayerNode() && !drawing->GetBottomTextNode()))
        return;
    DT_Selection& holder = context->GetSelection();
    const std::vector<GR_VectorStroke*> sources =
        CenterLineExtraction::SourceStrokes(*drawing, holder.GetPaintedZoneSelection());
    // Tested before the undo bracket opens, so a drawing without paint in scope gets no undo
    // entry.
    if (sources.empty())
        return;

    DT_DrawingSelection::ChangeListener changes;
    access.AddListener(&changes);
    std::unique_ptr<DB_MemFile> lines;
    std::unique_ptr<DB_MemFile> before;
    bool made = false;
    try {
        // Both records must be written before the first edit, while the selected strokes still
        // exist.
        lines = CenterLineExtraction::StoreSelectedLines(*context, holder.GetPaintedZoneSelection());
        before = CenterLineExtraction::StoreWholeSelection(*context);
        DT_DrawingToolManager::UndoRedo::Scope bracket(
            &context->GetToolManager().GetUndoRedo(access),
            UT_LoadString(UT_String("IDS_DT_EXTRACT_CENTER_LINE"), "DT_Strings"));
        // Optional, so that the watchers can be built inside the first edit, outlive its commit
        // and be dropped early when the command is cancelled.
        std::optional<CenterLineExtraction::WatchedLayer> a;
        std::optional<CenterLineExtraction::WatchedLayer> b;
        {
            // This edit has to be committed before the lines are drawn. The commit also removes A
            // and B if they stayed empty, which is what the test below relies on.
            GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
            a.emplace(access, access.CreateLayerAbove(GR_Layer::GeneralLayer, nullptr));
            b.emplace(access, access.CreateLayerAbove(GR_Layer::GeneralLayer, nullptr));
            CenterLineExtraction::ReplaceByPolylines(*context, access, sources, a->Get(), b->Get());
            guard.Commit(true);
        }
        // False when no source gave a usable polyline, for instance when each one flattened to a
        // single point.
        made = a->Get() && b->Get();
        if (made) {
            CenterLineExtraction::DrawCenterLines(*context, access, a->Get(), b->Get());
        } else {
            // Nothing to draw the lines from: the painted strokes come back rather than stay flattened.
            a.reset();
            b.reset();
            bracket.Cancel();
        }
    } catch (...) {
        // changes is a local whose address the access holds, so it is unregistered before the
        // exception leaves.
        access.RemoveListener(&changes);
        throw;
    }

    // The old selection refers to strokes that were erased or brought back by the cancel, so both
    // outcomes start from an empty one.
    holder.Clear();
    if (!made) {
        access.RemoveListener(&changes);
        if (before) {
            CPersistentStore store(*before, true);
            holder.Restore(*context, store);
        }
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String(),
                      UT_LoadString(UT_String("IDS_DT_NO_CENTER_LINE"), "DT_Strings"));
        return;
    }
    std::vector<GR_Layer*> layers;
    changes.GetAllNewLayers(*drawing, layers);
    if (lines) {
        CPersistentStore store(*lines, true);
        // The change record is passed along so that the stored lines can be matched with the
        // drawing as it is after the edits.
        holder.GetPaintedZoneSelection().Restore(*context, store, &changes);
    }
    // The centre line layers are added to the restored lines, so both end up selected.
    for (GR_Layer* layer : layers) {
        if (layer)
            holder.GetPaintedZoneSelection().AddToSelection(*layer);
    }
    holder.Backup(*context);
    if (CCanvas* canvas = context->GetCanvas())
        canvas->Invalidate();
    access.RemoveListener(&changes);
}
