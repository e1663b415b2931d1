/*
 * Carries out the select tool's commands on m_selection: delete, select all, copy to and paste
 * from a store, smoothing, and pen and font changes. Changing the drawing can empty m_selection,
 * so the editing commands work from a copy of it and build the selection anew afterwards. Drawing
 * edits go through GR_DrawingAccess with an EditGuard inside an undo bracket, while an outer undo
 * mark joins them with text edits into one step. Copy writes the body in a fixed order; paste
 * reads that body whole before it touches the drawing, then inserts layers first and text second
 * with one common offset. Most commands that alter the selection end with BackupSelection, which
 * keeps the stored selection in line with the live one.
 */
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_SelectTool.h"
#include "app/drawtools/DT_SelectToolClipboard.h"
#include "app/drawtools/DT_SelectionManipulator.h"
#include "app/drawtools/DT_SwapTextLayerCommand.h"
#include "app/drawtools/DT_TextAccess.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_Selection.h"
#include "app/views/CCanvasView.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_StoreOperators.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/drawing/GR_ChangeListener.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/font/FUI_FontPropObservable.h"
#include "graphics/font/OB_FontPropUpdateData.h"
#include "graphics/platform/PL_Window.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_BezierPath2dFitter.h"
#include "graphics/vector/GR_BezierPath2dOperator.h"
#include "render/editor/CCanvas.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// Null for a context of another type. Paste and font changes then give up, while copying only
// skips the paste offset bookkeeping and pen changes only skip restoring the selection.
DT_VectorToolContext* SelectCommandsVectorContext(DT_ToolContext& context)
{
    return dynamic_cast<DT_VectorToolContext*>(&context);
}

// The cast gives null both when the context has no drawing object and when that object is of
// another kind, so callers need a single check.
GR_VectorDrawingObj* SelectCommandsDrawing(DT_ToolContext& context)
{
    return dynamic_cast<GR_VectorDrawingObj*>(context.GetDrawingObj());
}

// Keeps the selection's order and drops text layers that are not GR_TextLayer. The pointers are
// borrowed; nothing here is to be freed by the caller.
std::vector<const GR_TextLayer*> SelectCommandsTextLayers(const DT_DrawingSelection& selection)
{
    std::vector<const GR_TextLayer*> layers;
    for (const GR_TextLayerInterface* textLayer : selection.GetTextLayers()) {
        if (const auto* layer = dynamic_cast<const GR_TextLayer*>(textLayer))
            layers.push_back(layer);
    }
    return layers;
}

// The nearest multiple of 2^-10, halves going up.
double SelectCommandsSnap(double value)
{
    // For 0.3 the product is 307.2, the floor of 307.7 is 307, and the result is 307/1024 =
    // 0.2998046875. Adding one half before the floor also sends negative halves upwards: -1.5/1024
    // becomes -1/1024.
    return std::floor(value * 1024.0 + 0.5) / 1024.0;
}

GR_Point2d SelectCommandsSnap(const GR_Point2d& point)
{
    return GR_Point2d(SelectCommandsSnap(point.x), SelectCommandsSnap(point.y));
}

// True when every point of the path lies on its first one (an empty path included).
bool SelectCommandsIsPoint(const GR_BezierPath2d& path)
{
    constexpr double kSame = 1e-9;
    // Starting at 1 means that point 0 is read only when a second point exists, so an empty path
    // never gets indexed.
    for (unsigned k = 1; k < path.GetNumPoints(); ++k) {
        if (std::abs(path.GetPoint(k).x - path.GetPoint(0).x) > kSame ||
            std::abs(path.GetPoint(k).y - path.GetPoint(0).y) > kSame)
            return false;
    }
    return true;
}

// The smoothed strokes of one stroke, one per span between successive corners. A stroke without corners is kept as
// it is: there is nothing to refit, and dropping it would lose it.
void SelectCommandsSmoothStroke(const GR_StrokeData& stroke, std::vector<GR_StrokeData*>& out)
{
    // This fitter serves only to find the corners; the curves themselves are refitted by
    // SmoothAndFit further down.
    GR_BezierPath2dFitter fitter(
        5.0, 3, GR_BezierPath2dFitter::RecursiveMethod, GR_BezierPath2dFitter::ChordLengthParametrization,
        GR_BezierPath2dFitter::CurvatureCornerDetection, GR_BezierPath2dFitter::SubdivideLinearInterpolation,
        GR_BezierPath2dFitter::NoTangentOptimization, 3, 100.0);
    GR_BezierPath2d working;
    std::vector<int> corners;
    // The corner indices are applied to working, not to stroke.m_path, so the spans must be cut
    // from working.
    fitter.FindCorners(stroke.m_path, working, corners);
    // The caller passes the same vector for all strokes of a layer, so the old size is what tells
    // whether this particular stroke has added anything.
    const std::size_t before = out.size();
    // Corners {0, 4, 9} give the spans 0 to 4 and 4 to 9, which share point 4. Writing the test as
    // i + 1 < size keeps it right for an empty list, where size - 1 would wrap round.
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        GR_BezierPath2d span = working;
        span.Truncate(corners[i], corners[i + 1]);
        if (span.GetNumPoints() == 0)
            continue;
        // Both ends go onto the 2^-10 grid before the fit, so two spans that meet at a corner
        // start out from the same rounded point. In a span of one point the second call snaps an
        // already snapped value and changes nothing.
        span.SetPoint(0, SelectCommandsSnap(span.GetPoint(0)));
        span.SetPoint(span.GetNumPoints() - 1, SelectCommandsSnap(span.GetPoint(span.GetNumPoints() - 1)));
        // Copying the whole stroke carries over everything besides the path, which is then cleared
        // and filled again. The unique_ptr frees the copy if the fit throws or yields no points.
        auto smoothed = std::make_unique<GR_StrokeData>(stroke);
        smoothed->m_path.Clear();
        GR_BezierPath2dOperator::SmoothAndFit(smoothed->m_path, span, 50, 5.0);
        // A span of few points, a closed one above all, can shrink to its end under repeated smoothing; it then
        // keeps its own shape rather than vanish.
        if (SelectCommandsIsPoint(smoothed->m_path) && !SelectCommandsIsPoint(span))
            smoothed->m_path = span;
        // Ownership passes to the vector here; whoever called must hand the strokes on or delete
        // them.
        if (smoothed->m_path.GetNumPoints() > 0)
            out.push_back(smoothed.release());
    }
    // Without two corners there is no span to refit; the stroke stays as it was rather than vanish.
    if (out.size() == before)
        out.push_back(new GR_StrokeData(stroke));
}

// Pen changes apply only to these two line types; strokes of other types are left as they are.
bool SelectCommandsIsLine(const GR_LineStyle& style)
{
    return style.GetLineType() == GR_LineStyle::HairLine || style.GetLineType() == GR_LineStyle::ThickLine;
}

} // namespace

// --- Delete, select all, deselect ------------------------------------------------------------------------------------

void DT_SelectTool::DeleteSelection(UT_String const& label)
{
    // Strokes and contours go in one bracketed edit and text nodes by one command each; the mark
    // around both makes a single undo step under the given label.
    DT_ToolContext& context = GetCurrentToolContext();
    if (!m_selection->IsEmpty()) {
        UT_UndoRedoManager* undo = context.GetUndoRedoManager();
        std::optional<UT_UndoMarkGuard> mark;
        if (undo)
            mark.emplace(*undo);
        // The deletion changes the live selection, and the text layers are still needed after it,
        // so both parts work from this copy.
        const DT_DrawingSelection copy = *m_selection;
        GR_DrawingAccess& access = GetDrawingAccess();
        {
            // The guard is declared after the bracket and therefore destroyed before it, so the
            // edit is over by the time the undo bracket closes.
            DT_DrawingToolManager::UndoRedo::Scope const bracket(&context.GetToolManager().GetUndoRedo(access), label);
            GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
            DT_SelectionManipulator::DeleteSelection(access, copy);
            guard.Commit(true);
        }
        GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
        for (GR_TextLayerInterface* textLayer : copy.GetTextLayers()) {
            GR_TextNode* node = textLayer->GetTextNode();
            if (!node || !drawing)
                continue;
            DT_SwapTextLayerCommand remove(*node, UT_NodePosition(node), *drawing, DT_SwapTextLayerCommand::Remove,
                                           nullptr);
            if (undo)
                undo->ExecuteCommand(&remove, UT_String("Delete Text"));
        }
        if (mark)
            mark->Close(label);
        UpdatePenEditor();
    }
    // Also done for a selection that was empty from the start, so that the backup is taken from an
    // empty holder and not left with deleted objects.
    m_selection->Clear();
    BackupSelection();
}

// True as soon as the drawing has one of the two root nodes, even one without children. On false
// the selection has not been touched.
bool DT_SelectTool::SelectAll()
{
    GR_VectorDrawingObj* drawing = SelectCommandsDrawing(GetCurrentToolContext());
    if (!drawing)
        return false;
    bool done = false;
    if (UT_Node* root = drawing->GetNonConstRootnode()) {
        m_selection->Clear();
        // Only the direct children of the root are handed over, not the nodes nested below them.
        for (UT_Node* child = root->GetFirstChild(); child; child = child->GetNext())
            m_selection->AddToSelection(*child);
        UpdatePenEditor();
        done = true;
    }
    if (UT_Node* root = drawing->GetNonConstTextRootnode()) {
        // Clears only if the layer root has not done so already; a second clear would throw out
        // the layers just added.
        if (!done)
            m_selection->Clear();
        for (UT_Node* child = root->GetFirstChild(); child; child = child->GetNext())
            m_selection->AddToSelection(*child);
        UpdateFontTab();
        done = true;
    }
    if (done)
        BackupSelection();
    return done;
}

void DT_SelectTool::SetEmptySelection()
{
    m_selection->Clear();
    BackupSelection();
}

// --- Copy and paste --------------------------------------------------------------------------------------------------

void DT_SelectTool::SerializeToStore(CPersistentStore& store)
{
    DT_ToolContext& context = GetCurrentToolContext();
    GR_VectorDrawingObj* drawing = SelectCommandsDrawing(context);
    if (!drawing)
        return;
    // The same id goes into the store and into the context, which lets a later paste be matched
    // with this copy when its offset is worked out.
    const UT_Id pasteId;
    store << pasteId;
    if (DT_VectorToolContext* vector = SelectCommandsVectorContext(context)) {
        // Offsets kept for an earlier copy are dropped and the source drawing gets a fresh entry,
        // so the stepping of repeated pastes begins anew.
        vector->ClearPasteOffsetMap();
        vector->SetPasteID(pasteId);
        vector->SetPasteOffsetMap(context.GetCurrentDrawingId(), DT_VectorToolContext::PasteOffsets());
    }
    store << DT_SelectToolClipboard::GetToolHeader() << context.GetCurrentDrawingId();

    const std::vector<const GR_TextLayer*> textLayers = SelectCommandsTextLayers(*m_selection);
    DT_SelectToolClipboard::ColorRecoveryMap colors;
    if (const CM_PaletteList* palettes = store.GetPalettes()) {
        DT_SelectToolClipboard::BuilSelectionColorMap(*m_selection, colors, *palettes);
        for (const GR_TextLayer* textLayer : textLayers) {
            // The glyph drawing is the layer's own cache; building it changes nothing the user sees.
            if (GR_VectorDrawingObj* glyphs = const_cast<GR_TextLayer*>(textLayer)->getDrawing(nullptr))
                DT_SelectToolClipboard::BuilSelectionColorMap(*glyphs, colors, *palettes);
        }
    }
    // Written even when there is no palette list: the reader expects a count at this place, and an
    // empty map supplies it.
    store << colors;

    // The map owns copies of the selected strokes. The serializer frees each one once it is
    // written, so only an exception leaves some behind, and these are freed before it is passed
    // on.
    DT_SelectionManipulator::StrokeCopyMap strokes;
    try {
        GetManipulator().GetOriginalStrokes(*m_selection, strokes);
        DT_SelectToolClipboard::SerializeDrawingSelectionToStore(strokes, *drawing, store);
    } catch (...) {
        DT_SelectionManipulator::ClearContainer(strokes);
        throw;
    }
    DT_SelectToolClipboard::SerializeTextSelectionToStore(textLayers, drawing, store);
}

bool DT_SelectTool::AddFromStore(CPersistentStore& store)
{
    // Answers false for a context that is not a vector one, a foreign header, an empty body or a
    // drawing that cannot be loaded. A damaged body leaves as DB_Exception, and the Body
    // destructor frees what had been read.
    DT_ToolContext& context = GetCurrentToolContext();
    DT_VectorToolContext* vector = SelectCommandsVectorContext(context);
    if (!vector)
        return false;
    // The whole body is read and checked first, so that a damaged one changes neither the palettes nor the drawing.
    DT_SelectToolClipboard::Body body;
    if (!DT_SelectToolClipboard::ReadBody(store, body))
        return false;
    // Tested before the selection is cleared, so pasting a body without content leaves the user's
    // selection alone.
    if (body.layers.empty() && body.textLayers.empty())
        return false;

    m_selection->Clear();
    vector->GetSelection().FlushBackup();
    UT_UndoRedoManager* undo = context.GetUndoRedoManager();
    std::optional<UT_UndoMarkGuard> mark;
    if (undo)
        mark.emplace(*undo);
    // Set by LoadDrawingObj. It decides whether an undo bracket is opened inside the mark, which
    // label the step gets, and what the text creation is told.
    bool existed = false;
    if (!context.LoadDrawingObj(&existed))
        return false;
    // The colours brought back join the paste's one undo step, so that undoing the paste takes them back too.
    if (CM_PaletteList* palettes = store.GetPalettes())
        palettes->RecoverPalette(body.colors);
    // Fetched only after LoadDrawingObj, because the drawing may not have been there before that
    // call.
    GR_DrawingAccess& access = GetDrawingAccess();
    {
        std::optional<DT_DrawingToolManager::UndoRedo::Scope> bracket;
        if (existed)
            bracket.emplace(&context.GetToolManager().GetUndoRedo(access),
                            UT_LoadString("IDS_DT_PASTE_OBJECT", "DT_Strings"));
        // Worked out once and used for layers and text alike, so that they keep their places
        // relative to each other. It has to come before the reinsertion, which gives the strokes
        // in body.layers away while the offset may still need them to centre the content.
        const GR_Vector2d offset = DT_SelectToolClipboard::PasteOffset(*vector, GetCurrentGrOps(), body);
        ReinsertSelectionFromStore(body.layers, body.layerTypes, offset, access, *m_selection);
        ReinsertTextFromStore(body.textLayers, *m_selection, offset, existed);
        BackupSelection();
        UpdatePenEditor();
    }
    if (mark)
        mark->Close(UT_LoadString(existed ? "IDS_DT_PASTE_OBJECT" : "IDS_DT_CREATE_DRAWING", "DT_Strings"));
    return true;
}

void DT_SelectTool::ReinsertSelectionFromStore(DT_DrawingSelection::StrokeDataMap& layers, LayerTypeMap const& types,
                                               GR_Vector2d const& offset, GR_DrawingAccess& access,
                                               DT_DrawingSelection& selection)
{
    // The stroke descriptions in layers belong to the drawing after this call, so the map is of no
    // further use to the caller.
    ReinsertInSelection(selection, DT_SelectToolClipboard::ReinsertLayers(layers, types, offset, access));
}

void DT_SelectTool::ReinsertTextFromStore(std::vector<std::unique_ptr<GR_TextLayer>> const& textLayers,
                                          DT_DrawingSelection& selection, GR_Vector2d const& offset, bool existed)
{
    DT_VectorToolContext* vector = SelectCommandsVectorContext(GetCurrentToolContext());
    if (!vector)
        return;
    DT_TextAccess& text = vector->GetCurrentTextAccess();
    // A new text layer empties the holder as any change does: what was pasted before stays selected.
    const DT_DrawingSelection pasted = selection;
    // The nodes are gathered first and selected after the loop: each creation empties the holder,
    // so selecting them one by one would leave only the last.
    std::vector<GR_TextNode*> nodes;
    for (const std::unique_ptr<GR_TextLayer>& textLayer : textLayers) {
        // A plain pointer is passed; the text layer itself stays owned by the caller's vector.
        if (GR_TextNode* node = text.CreateNewTextObject(GR_Point2d(), GR_Point2d(), existed, textLayer.get(), offset))
            nodes.push_back(node);
    }
    text.SetCurrentTextLayer(nullptr);
    if (nodes.empty())
        return;
    selection = pasted;
    for (GR_TextNode* node : nodes)
        selection.AddToSelection(*node);
}

void DT_SelectTool::ReinsertInSelection(DT_DrawingSelection& selection, std::vector<GR_Layer*> const& layers)
{
    // Adds to whatever is already selected and does not clear it, so a caller that wants only
    // these layers must clear first. Null entries are skipped.
    for (GR_Layer* layer : layers) {
        if (layer)
            selection.AddToSelection(*layer);
    }
}

// --- Smoothing -------------------------------------------------------------------------------------------------------

void DT_SelectTool::SmoothSelection()
{
    DT_ToolContext& context = GetCurrentToolContext();
    GR_VectorDrawingObj* drawing = SelectCommandsDrawing(context);
    if (!drawing || m_selection->IsEmpty())
        return;
    // Needed twice after edits may have emptied the live selection: to collect the original
    // strokes and, at the end, to delete them.
    const DT_DrawingSelection copy = *m_selection;
    GR_DrawingAccess& access = GetDrawingAccess();
    DT_SelectionManipulator::StrokeCopyMap originals;
    // Notes the layers made during the edit so that they can be selected afterwards. It stands
    // outside the try block because both ways out must detach it before it goes out of scope.
    GR_DrawingAccess::GR_ChangeListener listener;
    try {
        DT_DrawingToolManager::UndoRedo::Scope const bracket(&context.GetToolManager().GetUndoRedo(access),
                                                             UT_LoadString("IDS_DT_SMOOTH_SELECTION", "DT_Strings"));
        GetManipulator().GetOriginalStrokes(copy, originals);
        access.AddListener(&listener);
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
        // Layers are looked up by position while new ones are being inserted, so the walk runs
        // from the last position to the first. With layers at 0 and 2, handling 0 first would push
        // the other one to 3 and its stored position would miss it.
        for (auto entry = originals.rbegin(); entry != originals.rend(); ++entry) {
            GR_Layer* source = drawing->GetLayerAt(entry->first);
            if (!source)
                continue;
            std::vector<GR_StrokeData*> smoothed;
            for (const GR_StrokeData* stroke : entry->second.m_strokes)
                SelectCommandsSmoothStroke(*stroke, smoothed);
            GR_Layer* layer = access.CreateLayerAbove(source->GetLayerType(), source->GetLayerNode());
            if (layer)
                access.Insert(smoothed, layer);
            // Whatever Insert has left in the vector, or all of it when no layer could be made,
            // still belongs to this loop.
            for (GR_StrokeData* left : smoothed)
                delete left;
        }
        // The originals go last because their layers give the type and the anchor for the new
        // ones. Sharing the guard and bracket with the insertion makes the replacement one undo
        // step.
        DT_SelectionManipulator::DeleteSelection(access, copy);
        guard.Commit(true);
        access.RemoveListener(&listener);
    } catch (...) {
        access.RemoveListener(&listener);
        DT_SelectionManipulator::ClearContainer(originals);
        throw;
    }
    DT_SelectionManipulator::ClearContainer(originals);
    m_selection->Clear();
    std::vector<GR_Layer*> layers;
    // Asked for only after the commit, when the drawing has its final layers.
    listener.GetAllNewLayers(*drawing, layers);
    ReinsertInSelection(*m_selection, layers);
    BackupSelection();
    InvalidateCanvas();
}

// --- Pen and font ----------------------------------------------------------------------------------------------------

void DT_SelectTool::SetPenStyle(CPenStyle const& penStyle, OB_PenStyleUpdateData const& change) const
{
    DT_ToolContext& context = GetCurrentToolContext();
    const int kind = change.m_updateType;
    // Every step of a run empties the holder before it changes the drawing; the next step takes the selection back.
    if (SelectCommandsVectorContext(context))
        context.GetToolManager().RestoreSelection();
    // Text takes a colour change by way of the font properties, since the loops below handle only
    // contours and strokes. This runs ahead of the lock and drawing checks.
    if (kind == 2 && m_selection->HasText()) {
        FUI_FontPropObservable& font = FUI_GlobalFontPropObservable();
        font.m_fillColor = penStyle.GetColorID();
        OB_FontPropUpdateData data;
        data.m_kind = OB_FontPropUpdateData::kFillColor;
        context.GetToolManager().OnUpdateFontProperties(data);
    }
    if (context.IsLocked() || !SelectCommandsDrawing(context))
        return;
    GR_DrawingAccess& access = GetDrawingAccess();
    // The bracket belongs to the tool manager and outlives this call, which is what lets a drag
    // keep it open from its first step to its last.
    DT_DrawingToolManager::UndoRedo& bracket = context.GetToolManager().GetUndoRedo(access);
    const auto status = change.m_status;
    if (m_selection->IsEmpty()) {
        // A run's end still closes what its start opened.
        if (status == OB_PenStyleUpdateData::LastDragStep && bracket.IsOpen())
            bracket.EndUndo();
        return;
    }
    // Complete opens the bracket here and closes it at the end of the same call. A drag opens it
    // with FirstDragStep and closes it with LastDragStep, so the steps between fall into one undo
    // step.
    if (status == OB_PenStyleUpdateData::Complete || status == OB_PenStyleUpdateData::FirstDragStep)
        bracket.BeginUndo(UT_LoadString(kind == 2 ? "IDS_DT_SET_COLOR" : "IDS_DT_SET_PENSTYLE", "DT_Strings"));
    // Kind 0 changes the line width only, kind 2 the colour only, and kind 3 both. For other kinds
    // no edit is made, but the bracket is still opened and closed according to the status.
    if (kind == 0 || kind == 2 || kind == 3) {
        const DT_DrawingSelection copy = *m_selection;
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
        const GR_LineStyle penLine = penStyle.GetLineStyle();
        for (const auto& [layer, entry] : copy.GetLayers()) {
            if (kind != 0) {
                for (const GR_Contour* contour : entry.first) {
                    const UT_SharedPtr<GR_Color> inside = contour->GetInsideColor();
                    // When the old colour has an initialized matrix, the new colour takes it over,
                    // so the fill keeps its placement. A contour without a colour, or with one
                    // lacking a matrix, gets the plain pen colour.
                    GR_Matrix2x3 matrix;
                    if (inside)
                        matrix = *inside->GetMatrix();
                    UT_SharedPtr<GR_Color> color =
                        inside && inside->IsMatrixInitialized()
                            ? UT_SharedPtr<GR_Color>(new GR_Color(penStyle.GetColorID(), matrix))
                            : UT_SharedPtr<GR_Color>(new GR_Color(penStyle.GetColorID()));
                    access.SetContourAndChildrenColor(contour, color);
                }
            }
            for (GR_VectorStroke* stroke : entry.second) {
                if (!SelectCommandsIsLine(stroke->GetLineStyle()))
                    continue;
                GR_LineStyle style = stroke->GetLineStyle();
                if (kind != 0)
                    style.SetColorID(penStyle.GetColorID());
                if (kind != 2) {
                    const float thickness = penLine.GetThickness();
                    // The width also settles the line type, in both directions: 0 turns a thick
                    // line into a hairline, and 2.5 turns a hairline into a thick line.
                    style.SetLineType(thickness != 0.0f ? GR_LineStyle::ThickLine : GR_LineStyle::HairLine);
                    style.SetThickness(thickness);
                }
                access.SetLineStyle(stroke, style);
            }
        }
        guard.Commit(true);
    }
    // Must mirror the condition that opened the bracket, or a bracket would stay open or be closed
    // twice.
    if (status == OB_PenStyleUpdateData::Complete || status == OB_PenStyleUpdateData::LastDragStep)
        bracket.EndUndo();
}

void DT_SelectTool::UpdatePenEditor() const
{
    GR_PenStyleObservable& pen = GR_GlobalPenStyleObservable();
    auto* manager = static_cast<GR_PenStyleObserverInterface*>(&GetCurrentToolContext().GetToolManager());
    OB_PenStyleUpdateData data;
    data.m_applyToSelection = 0;
    data.m_status = OB_PenStyleUpdateData::Complete;
    unsigned width = 0;
    // The update of type 1 goes out only if the selection yields a line width; the one of type 4
    // follows in every case.
    if (m_selection->GetLineWidth(width)) {
        pen.GetPenStyle().SetMaxSize(width);
        // Keeps the minimum from exceeding the maximum. With width 5, a minimum of 8 comes down to
        // 5, while a minimum of 2 stays and leaves the range 2 to 5.
        if (pen.GetPenStyle().GetMinSize() > width)
            pen.GetPenStyle().SetMinSize(width);
        data.m_updateType = 1;
        pen.UpdateAllObserver(manager, data);
    }
    data.m_updateType = 4;
    pen.UpdateAllObserver(manager, data);
}

void DT_SelectTool::SetFontProperties(OB_FontPropUpdateData const& change)
{
    const DT_DrawingSelection copy = *m_selection;
    DT_VectorToolContext* vector = SelectCommandsVectorContext(GetCurrentToolContext());
    if (!copy.HasText() || change.m_kind == OB_FontPropUpdateData::kRefresh || !vector)
        return;
    UT_UndoRedoManager* undo = vector->GetUndoRedoManager();
    std::optional<UT_UndoMarkGuard> mark;
    if (undo)
        mark.emplace(*undo);
    DT_TextAccess& text = vector->GetCurrentTextAccess();
    // Pairs each old text layer with the one the edit answered. A layer whose edit answers null
    // gets no pair and stays selected as it was.
    std::vector<std::pair<GR_TextLayerInterface*, GR_TextLayer*>> changed;
    for (GR_TextLayerInterface* textLayer : copy.GetTextLayers()) {
        auto* layer = dynamic_cast<GR_TextLayer*>(textLayer);
        if (!layer)
            continue;
        // The text access works on one current layer at a time. Selecting all of its text first
        // makes the change cover the whole layer, and the current layer is reset before the next
        // turn.
        text.SetCurrentTextLayer(layer);
        if (GR_TextLayer* current = text.GetCurrentTextObject()) {
            current->selectAll();
            if (GR_TextLayer* result = text.SetFontProperties(change, false))
                changed.emplace_back(textLayer, result);
        }
        text.SetCurrentTextLayer(nullptr);
    }
    // The edits emptied the holder: the selection is the one before them, with the new layers for the old.
    *m_selection = copy;
    for (auto& [old, result] : changed) {
        m_selection->RemoveFromSelection(*old);
        m_selection->AddToSelection(*result);
    }
    if (mark)
        mark->Close(UT_LoadString("IDS_DT_TEXT_PROPERTY_CHANGE", "DT_Strings"));
    BackupSelection();
    InvalidateCanvas();
}

void DT_SelectTool::UpdateFontTab() const
{
    const auto& textLayers = m_selection->GetTextLayers();
    if (textLayers.empty())
        return;
    // Only the first selected text layer is shown; others with different properties have no
    // influence. If it is not a GR_TextLayer, the global values stay as they are and no one is
    // notified.
    const auto* layer = dynamic_cast<const GR_TextLayer*>(textLayers.front());
    if (!layer)
        return;
    FUI_FontPropObservable& global = FUI_GlobalFontPropObservable();
    const GR_TextCursorState& state = layer->getState();
    global.m_font = state.m_font;
    // The cast cuts a fraction off and does not round: 11.5 would become 11.
    global.m_size = static_cast<int>(state.m_size);
    global.m_bold = state.m_bold;
    global.m_italic = state.m_italic;
    // Folds two flags into one value: 0 for normal, 1 for subscript, 2 for superscript. Subscript
    // wins if both are set.
    global.m_script = state.m_subscript ? 1 : (state.m_superscript ? 2 : 0);
    global.m_kerningValue = state.m_kerningValue;
    global.m_kerning = state.m_kerning;
    global.m_fillColor = state.m_fillColor;
    // A default-constructed QColor is an invalid colour, so no outline colour is carried over from
    // the text.
    global.m_outlineColor = QColor();
    global.m_alignment = static_cast<int>(layer->getAlignment());
    global.m_indent = layer->getIndent();
    global.m_leftMargin = layer->getLeftMargin();
    global.m_rightMargin = layer->getRightMargin();
    global.m_lineSpacing = layer->getLineSpacing();
    // Sent once, after every field has been filled, so that observers do not see a mixture of old
    // and new values.
    global.Notify(static_cast<FUI_FontPropObserverInterface*>(&GetCurrentToolContext().GetToolManager()),
                  OB_FontPropUpdateData::kAll, 0);
}
