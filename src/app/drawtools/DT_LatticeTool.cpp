/*
 * Runs the lattice deformation from pointer gestures to the edit of the drawing. A press grabs a
 * lattice handle, picks an object or starts an area recorder; moves then feed the recorder or bend
 * the lattice, and the release selects the area or commits the deformation. The drag state links
 * these steps: 0 is idle, 1 a plain drag, 2 a mirrored drag and 3 a finished one. The
 * untransformed source copies and the last command form a chain across commits, which must be
 * dropped whenever the user changes the selection.
 */
#include "app/drawtools/DT_LatticeTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_GestureFeedback.h"
#include "app/drawtools/DT_LassoRecorder.h"
#include "app/drawtools/DT_RectRecorder.h"
#include "app/drawtools/DT_UtilCommand.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/views/CCanvasObjAdapter.h"
#include "document/scene/AS_DrawingKey.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_ChangeListener.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "render/editor/CCanvas.h"

#include <optional>
#include <set>
#include <vector>

namespace {

UT_String LatticeToolLabel()
{
    return UT_LoadString("IDS_DT_LATICE_TOOL", "DT_Strings");
}

bool LatticeToolIsEdgeHandle(unsigned handle)
{
    // Handle 0 means that nothing was hit, so it is excluded although it is even: 2 and 4 pass, 0
    // and 3 do not.
    return handle != 0 && handle % 2 == 0;
}

// Detaches a listener from the access however the edit ends.
class LatticeToolListening
{
public:
    LatticeToolListening(GR_DrawingAccess& access, GR_DrawingAccess::GR_Listener& listener)
        : m_access(access), m_listener(listener)
    {
        m_access.AddListener(&m_listener);
    }
    ~LatticeToolListening() { m_access.RemoveListener(&m_listener); }
    // A copy would remove the same listener a second time when it is destroyed.
    LatticeToolListening(const LatticeToolListening&) = delete;
    LatticeToolListening& operator=(const LatticeToolListening&) = delete;

private:
    GR_DrawingAccess& m_access;
    GR_DrawingAccess::GR_Listener& m_listener;
};

} // namespace

DT_LatticeTool::DT_LatticeTool(DT_ToolContext& context) : CDrawTool(context) {}

DT_LatticeTool::~DT_LatticeTool()
{
    // Releases the stroke copies in m_sourceStrokes, which are freed through ClearContainer.
    ResetTool();
}

// --- Selection ---------------------------------------------------------------------------------------------------

void DT_LatticeTool::ResetCommitChain()
{
    // These values belong together. With no source copies the next commit gathers new ones from
    // the selection, and with no last command it takes nothing back.
    m_dragState = 0;
    DT_SelectionManipulator::ClearContainer(m_sourceStrokes);
    m_lastCommand.reset();
}

void DT_LatticeTool::NoteSelectedDrawing()
{
    // The cast gives null for a drawing that is not a vector drawing. The pointer is kept for
    // comparison with the current drawing and is not followed.
    m_selectedDrawing = dynamic_cast<const GR_VectorDrawingObj*>(GetCurrentToolContext().GetDrawingObj());
}

bool DT_LatticeTool::DropStaleSelection()
{
    if (m_selection.IsEmpty() && !m_manipulator.HasLattice())
        return false;
    const auto* drawing = dynamic_cast<const GR_VectorDrawingObj*>(GetCurrentToolContext().GetDrawingObj());
    bool stale = drawing != m_selectedDrawing;
    if (!stale && drawing) {
        // Layers of the selection are looked up by address among those now in the drawing, so a
        // layer that has left it is recognised without being dereferenced.
        std::set<const GR_Layer*> live;
        for (const GR_LayerNode* node = drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode())
            live.insert(node->GetLayer());
        for (const auto& [layer, entry] : m_selection.GetLayers())
            stale = stale || !live.contains(layer);
    }
    if (stale)
        ResetTool();
    return stale;
}

bool DT_LatticeTool::SelectPicked(PL_Keyboard::Flags flags, GR_ManipulableObj* picked, bool& startArea)
{
    startArea = false;
    if (picked && !DT_DrawingSelection::IsSelectable(picked))
        return false;
    const bool lasso = PL_Keyboard::Flags(true).IsLassoKeyPressed();
    GR_DrawingAccess& access = GetDrawingAccess();
    CGraphicOps* ops = GetCurrentGrOps();
    // A plain press on a selected object changes nothing, while Shift takes the object out. This
    // comes before the lasso test, so the lasso key starts no area on an object that is already
    // selected.
    if (picked && m_selection.IsInSelection(picked)) {
        if (!flags.IsShiftPressed())
            return false;
        m_selection.RemoveFromSelection(access, picked);
        m_manipulator.Initialize(*ops, m_selection);
        return true;
    }
    if (picked && !lasso) {
        if (!flags.IsShiftPressed())
            m_selection.Clear();
        m_selection.AddToSelection(access, picked);
        m_manipulator.Initialize(*ops, m_selection);
        NoteSelectedDrawing();
        return true;
    }
    // Reached when nothing lies under the pointer, or when the lasso key is held over an
    // unselected object. With Shift the old selection stays and the area adds to it, hence the
    // result false for no change.
    startArea = true;
    if (flags.IsShiftPressed())
        return false;
    m_selection.Clear();
    m_manipulator.Reset();
    return true;
}

void DT_LatticeTool::SelectArea(UT_Point const& point)
{
    CGraphicOps* ops = GetCurrentGrOps();
    // The release must reach the recorder before the path is read, since a lasso is closed by it.
    // The recorder is then dropped ahead of the early returns, so the gesture ends even when it
    // selects nothing.
    m_recorder->OnLButtonUp(point);
    GR_BezierPath2d path;
    if (ops)
        m_recorder->GetPath(*ops, path);
    m_recorder.reset();
    if (!ops || !GetCurrentToolContext().GetDrawingObj())
        return;
    GR_DrawingAccess& access = GetDrawingAccess();
    GR_StrokeSet strokes;
    access.GetIntersectingVectorStroke(path, strokes, false);
    // An area without strokes leaves the selection and its commit chain as they were.
    if (strokes.empty())
        return;
    m_selection.AddStrokesToSelection(access, strokes);
    // The source copies belong to the smaller selection; keeping them would leave the added
    // strokes out of the next commit.
    ResetCommitChain();
    m_manipulator.Initialize(*ops, m_selection);
    NoteSelectedDrawing();
}

bool DT_LatticeTool::SelectionExist() const
{
    return !m_selection.IsEmpty();
}

void DT_LatticeTool::SetEmptySelection()
{
    ResetTool();
}

bool DT_LatticeTool::SelectAll()
{
    ResetTool();
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(GetCurrentToolContext().GetDrawingObj());
    CGraphicOps* ops = GetCurrentGrOps();
    if (!drawing || !ops || (!drawing->GetBottomLayerNode() && !drawing->GetBottomTextNode()))
        return false;
    for (GR_LayerNode* node = drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode())
        if (GR_Layer* layer = node->GetLayer())
            m_selection.AddToSelection(*layer);
    m_manipulator.Initialize(*ops, m_selection);
    NoteSelectedDrawing();
    return true;
}

void DT_LatticeTool::ResetTool()
{
    m_manipulator.Reset();
    m_selection.Clear();
    ResetCommitChain();
    m_recorder.reset();
    m_selectedDrawing = nullptr;
}

bool DT_LatticeTool::IsSupportingFeature(Feature feature) const
{
    return feature == NoFeature || feature == SelectionFeature;
}

// --- Pointer -----------------------------------------------------------------------------------------------------

void DT_LatticeTool::OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float)
{
    // Drops a recorder left from a gesture that got no release.
    m_recorder.reset();
    SetAnchor(point);
    DropStaleSelection();
    CGraphicOps* ops = GetCurrentGrOps();
    DT_ToolContext& context = GetCurrentToolContext();
    if (!ops)
        return;
    m_manipulator.FlushSelection();
    // Handles come before the drawing: when one is taken, the picking below is skipped and the
    // selection stays.
    if (!m_manipulator.Select(m_manipulator.IsOverAManipulator(*ops, point))) {
        CCanvasObjAdapter<DT_SelectableLatticeManipulator> handles(&m_manipulator);
        GR_ManipulableObj* picked = m_manipulator.GetFrontMostObject(point, context, handles);
        bool startArea = false;
        const bool changed = context.GetDrawingObj() && SelectPicked(flags, picked, startArea);
        m_manipulator.FlushPicking();
        if (startArea) {
            if (PL_Keyboard::Flags(true).IsLassoKeyPressed())
                m_recorder = std::make_unique<DT_LassoRecorder>();
            else
                m_recorder = std::make_unique<DT_RectRecorder>();
            m_recorder->OnLButtonDown(point);
        }
        if (changed) {
            ResetCommitChain();
            // Draws at once instead of invalidating, so the canvas has been drawn with the new
            // selection before the overlay begins.
            if (CCanvas* canvas = context.GetCanvas())
                canvas->Draw(*ops);
        }
    }
    if (CCanvas* canvas = context.GetCanvas())
        canvas->BeginOverlay();
}

void DT_LatticeTool::OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const*, unsigned count)
{
    // Without this test, count - 1 below would wrap around to the largest unsigned value.
    if (count == 0)
        return;
    if (m_recorder) {
        m_recorder->OnMouseMove(points, count);
        DT_GestureFeedback::DrawOnTemporaryOverlay(*this, *m_recorder);
        return;
    }
    const UT_Point& last = points[count - 1];
    if (!TestDelta(last))
        return;
    const GR_Vector2d drag = GetWorldDelta(last);
    // States 0 and 3 both mean that no drag is under way. The lattice is backed up before it
    // moves, because the commit needs the shape from before the drag.
    const bool firstMove = m_dragState != 1 && m_dragState != 2;
    if (firstMove)
        m_manipulator.BackupCurrentLattice();
    // The first successful move fixes the mode. A drag in state 2 stays mirrored after the key is
    // released, and one in state 1 stays plain if the key is pressed later.
    const bool mirror = m_dragState == 2 || (flags.PerspectiveMirrorPoint() && m_dragState != 1);
    // A refused move leaves the drag state alone, so a gesture in which no move succeeds commits
    // nothing on release.
    if (!m_manipulator.MoveSelection(drag, mirror))
        return;
    if (firstMove)
        m_dragState = flags.PerspectiveMirrorPoint() ? 2 : 1;
    CGraphicOps* ops = GetCurrentGrOps();
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas(); canvas && ops) {
        CCanvasObjAdapter<DT_LatticeTool> self(this);
        canvas->DrawOverlay(*ops, *ops, self, false);
    }
}

void DT_LatticeTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const& point)
{
    DT_ToolContext& context = GetCurrentToolContext();
    if (CCanvas* canvas = context.GetCanvas())
        canvas->EndOverlay();
    if (m_recorder) {
        SelectArea(point);
    } else if (m_dragState == 1 || m_dragState == 2) {
        DT_DrawingToolManager& manager = context.GetToolManager();
        if (!manager.IsSelectionEmpty())
            manager.FlushSelection();
        // Leaving states 1 and 2 makes the next move count as the first of a new drag, with a new
        // backup.
        m_dragState = 3;
        ModifySelectionPermenantly();
    }
    m_manipulator.FlushSelection();
    if (CCanvas* canvas = context.GetCanvas())
        canvas->Invalidate();
}

bool DT_LatticeTool::OnKeyDown(PL_Keyboard::Key key, bool)
{
    if (!key.escapeKey())
        return false;
    ResetTool();
    DT_GestureFeedback::InvalidateCanvas(*this);
    return true;
}

// --- Feedback ----------------------------------------------------------------------------------------------------

void DT_LatticeTool::Draw(CGraphicOps& ops)
{
    if (DropStaleSelection())
        return;
    DT_SelectionManipulator::StrokeCopyMap preview;
    try {
        // After a commit the selection holds strokes that are already deformed. The preview
        // therefore starts from the untransformed copies when there are any, as the commit does,
        // and does not apply the deformation twice.
        if (!m_sourceStrokes.empty())
            m_manipulator.GetTransformedStrokes(m_sourceStrokes, preview);
        else
            m_manipulator.GetTransformedStrokes(m_selection, preview);
        DT_SelectableLatticeManipulator::DrawStrokes(ops, preview);
    } catch (...) {
        // The map holds copies that ClearContainer must free, on the failing path as well as the
        // normal one.
        DT_SelectionManipulator::ClearContainer(preview);
        throw;
    }
    DT_SelectionManipulator::ClearContainer(preview);
    m_manipulator.Draw(ops);
}

RM_CursorManager::Cursor DT_LatticeTool::GetCursor(UT_Point const& point)
{
    // An area gesture has priority over a drag, and a drag over what the pointer hovers above, so
    // the cursor does not change as the pointer crosses handles.
    if (m_recorder)
        return dynamic_cast<DT_LassoRecorder*>(m_recorder.get()) ? RM_CursorManager::SelectLasso
                                                                 : RM_CursorManager::Perspective;
    if (m_dragState == 2)
        return RM_CursorManager::PerspectiveReset;
    if (m_dragState == 1)
        return RM_CursorManager::PerspectiveAction;
    const bool command = PL_Keyboard::Flags(true).IsLassoKeyPressed();
    CGraphicOps* ops = GetCurrentGrOps();
    const unsigned handle = ops ? m_manipulator.IsOverAManipulator(*ops, point) : 0;
    // Over an edge handle the key announces the mirrored drag with the cursor that state 2 shows.
    if (command && LatticeToolIsEdgeHandle(handle))
        return RM_CursorManager::PerspectiveReset;
    if (handle != 0)
        return RM_CursorManager::PerspectiveOn;
    return command ? RM_CursorManager::SelectLasso : RM_CursorManager::Perspective;
}

// --- Commit ------------------------------------------------------------------------------------------------------

void DT_LatticeTool::ModifySelectionPermenantly()
{
    if (DropStaleSelection())
        return;
    DT_ToolContext& context = GetCurrentToolContext();
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(context.GetDrawingObj());
    if (!vector || !drawing)
        return;
    // Taken at the first commit of a chain, while the drawing still has the original strokes.
    // Later commits reuse the copies.
    if (m_sourceStrokes.empty())
        m_manipulator.GetOriginalStrokes(m_selection, m_sourceStrokes);
    DT_SelectionManipulator::StrokeCopyMap transformed;
    m_manipulator.GetTransformedStrokes(m_sourceStrokes, transformed);
    if (transformed.empty())
        return;
    const UT_String label = LatticeToolLabel();
    GR_DrawingAccess& access = vector->GetCurrentDrawingAccess();
    UT_UndoRedoManager* undo = context.GetUndoRedoManager();
    DT_DrawingSelection::ChangeListener changes;
    std::unique_ptr<UT_Command> recorded;
    try {
        // Puts the lattice from before the drag in place while the drawing is edited, so a
        // StoreSelection during the edit writes that shape. It must follow GetTransformedStrokes,
        // which needs the dragged lattice.
        m_manipulator.SwapBackupWithCurrentLattice();
        LatticeToolListening watching(access, changes);
        std::optional<UT_UndoMarkGuard> mark;
        if (undo)
            mark.emplace(*undo);
        {
            DT_DrawingToolManager::UndoRedo::Scope bracket(&context.GetToolManager().GetUndoRedo(access), label);
            DB_MemFile sources;
            {
                CPersistentStore writer(sources, true);
                // The sources are written out before the drawing changes, and read back as a
                // selection once the new layers exist. The inner scope ends the writer before the
                // file is reset for reading.
                DT_DrawingSelection::StoreStrokes(*vector, writer, m_sourceStrokes);
            }
            sources.Reset();
            // Cleared before the last command runs, because the selection points at layers which
            // that command takes out of the drawing.
            m_selection.Clear();
            // Takes the previous commit back so that the source strokes are in the drawing again.
            // This happens before the recording listener is attached, so the command recorded
            // below covers this commit alone.
            if (m_lastCommand && undo)
                undo->ExecuteCommand(m_lastCommand.get(), label);
            DT_Util::UndoListener recording;
            LatticeToolListening recordingOn(access, recording);
            std::vector<GR_Layer*> sourceLayers;
            // Going backwards keeps the positions still to be visited valid. With sources at 2 and
            // 5, a layer added above 5 leaves 2 in place, while starting at 2 would push the other
            // source to 6.
            for (auto it = transformed.rbegin(); it != transformed.rend(); ++it) {
                GR_Layer* layer = drawing->GetLayerAt(it->first);
                if (!layer)
                    continue;
                // Layers are remembered by pointer, as their positions shift while copies are
                // inserted.
                sourceLayers.push_back(layer);
                access.CreateLayerAbove(it->second.m_strokes, layer->GetLayerType(), layer);
            }
            {
                CPersistentStore reader(sources, true);
                // The change listener has been attached since before the edit and so knows of the
                // layers just created, which moved the stored positions.
                m_selection.RestoreStrokes(*vector, reader, &changes);
            }
            access.BeginOperations(GR_DrawingAccess::FillType(1));
            for (GR_Layer* layer : sourceLayers)
                DT_SelectionManipulator::DeleteSelection(access, m_selection, *layer);
            access.EndOperations(true);
            m_selection.Clear();
            // Retrieved while the listener still exists. The command becomes m_lastCommand only
            // after the whole edit has succeeded.
            recorded.reset(recording.Retrieve());
        }
        if (mark)
            mark->Close(label);
    } catch (...) {
        DT_SelectionManipulator::ClearContainer(transformed);
        // After a failure the selection, the lattice and the chain may no longer match the
        // drawing, so the tool starts over and the caller gets the exception.
        ResetTool();
        throw;
    }
    DT_SelectionManipulator::ClearContainer(transformed);
    m_lastCommand = std::move(recorded);
    std::set<UT_NodePosition> created;
    // The new selection is the layers created by the edit, so the next drag acts on the deformed
    // copies. The source copies and the last command are kept, which continues the chain.
    changes.GetAllNewLayerPosition(created);
    for (const UT_NodePosition& position : created)
        if (GR_Layer* layer = drawing->GetLayerAt(position))
            m_selection.AddToSelection(*layer);
    // Brings the dragged lattice back, so the next drag starts from the shape now on screen.
    m_manipulator.SwapBackupWithCurrentLattice();
    NoteSelectedDrawing();
}

// --- Snapshot ----------------------------------------------------------------------------------------------------

bool DT_LatticeTool::StoreSelection(CPersistentStore& store)
{
    // RestoreSelection reads in this same order: drawing id, drag state, then the manipulator's
    // part.
    store << GetCurrentToolContext().GetCurrentDrawingId();
    store << static_cast<int>(m_dragState);
    return m_manipulator.StoreSelection(store, m_selection, GetCurrentToolContext());
}

// The commit chain does not travel through the snapshot: after an undo or a redo the restored lattice becomes the
// start of a new chain, so the next drag deforms what the drawing now shows, from where the lattice now stands.
bool DT_LatticeTool::RestoreSelection(CPersistentStore& store)
{
    AS_DrawingKey key;
    int state = 0;
    // The state is read to move past it and is not put back; ResetTool leaves the drag state at 0.
    store >> key >> state;
    ResetTool();
    // A snapshot of another drawing leaves the tool empty, with the rest of the store unread.
    if (!(key == GetCurrentToolContext().GetCurrentDrawingId()))
        return false;
    const bool restored = m_manipulator.RestoreSelection(store, m_selection, GetCurrentToolContext());
    m_manipulator.RestartFromCurrentLattice();
    NoteSelectedDrawing();
    return restored;
}
