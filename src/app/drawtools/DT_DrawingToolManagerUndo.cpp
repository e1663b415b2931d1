// The drawing tool manager's undo bracket, the creation of drawings in empty cells, the selection snapshots of
// undo and the discipline of the selection holder.

#include "app/drawtools/DT_DrawingToolManager.h"

#include "app/drawtools/DT_ShowStroke.h"
#include "app/drawtools/DT_ToolContext.h"
#include "app/drawtools/DT_UndoListener.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_Selection.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/views/CCanvasView.h"
#include "document/commands/DC_DrawingCommand.h"
#include "document/commands/DC_TimingCommand.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "uikit/actions/GUT_ActionTarget.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace {

DT_ToolHost* Host()
{
    return DT_ToolHost::Hook().Get();
}

// The last frame of the level that exposes a drawing; -1 for a level without one.
int LastExposedFrame(AS_DrawingLevelObj const& level)
{
    int frame = level.ComputeMaxRange();
    while (frame >= 0 && level.GetCellDrawingId(static_cast<unsigned>(frame)) == -1)
        --frame;
    return frame;
}

} // namespace

// --- The undo bracket --------------------------------------------------------------------------------------------

DT_DrawingToolManager::UndoRedo::UndoRedo(DT_DrawingToolManager& manager) : m_manager(&manager) {}

DT_DrawingToolManager::UndoRedo::~UndoRedo() = default;

bool DT_DrawingToolManager::UndoRedo::BeginUndo(UT_String const& label)
{
    if (IsOpen() || !m_access)
        return false;
    DB_MemFile* snapshot = DT_VectorDrawingCommand::StoreCurrentToolSelection(*m_manager);
    return BeginUndo(label, snapshot);
}

bool DT_DrawingToolManager::UndoRedo::BeginUndo(UT_String const& label, DB_MemFile* snapshot)
{
    std::unique_ptr<DB_MemFile> owned(snapshot);
    // A second bracket would leave the first listener registered and journaling for ever.
    if (IsOpen() || !m_access)
        return false;
    DT_ToolContext* context = m_manager->GetCurrentToolContext();
    UT_UndoRedoManager* undoRedo = context ? context->GetUndoRedoManager() : nullptr;
    m_listener = std::make_unique<DT_UndoListener>(label, *m_manager, undoRedo, owned.release());
    m_listenedAccess = m_access;
    m_listenedAccess->AddListener(m_listener.get());
    return true;
}

void DT_DrawingToolManager::UndoRedo::EndUndo()
{
    if (!m_listener)
        return;
    m_listenedAccess->RemoveListener(m_listener.get());
    m_listenedAccess = nullptr;
    // Filing happens as the listener goes.
    m_listener.reset();
}

void DT_DrawingToolManager::UndoRedo::CancelUndo()
{
    if (!m_listener)
        return;
    m_listenedAccess->RemoveListener(m_listener.get());
    m_listenedAccess = nullptr;
    std::unique_ptr<DT_VectorDrawingCommand> command = m_listener->TakeCommand();
    m_listener.reset();
    // Replaying the journal backwards is what undo does; its inverse, the redo, is not wanted.
    if (command && !command->IsEmpty())
        std::unique_ptr<UT_Command> const redo(command->Execute());
}

DT_DrawingToolManager::UndoRedo::Scope::Scope(UndoRedo* bracket, UT_String const& label) : m_bracket(bracket)
{
    if (m_bracket && !m_bracket->BeginUndo(label))
        m_bracket = nullptr;
}

DT_DrawingToolManager::UndoRedo::Scope::Scope(UndoRedo* bracket, UT_String const& label, DB_MemFile* snapshot)
    : m_bracket(bracket)
{
    std::unique_ptr<DB_MemFile> owned(snapshot);
    if (m_bracket && !m_bracket->BeginUndo(label, owned.release()))
        m_bracket = nullptr;
}

DT_DrawingToolManager::UndoRedo::Scope::~Scope()
{
    if (m_bracket)
        m_bracket->EndUndo();
}

void DT_DrawingToolManager::UndoRedo::Scope::Cancel()
{
    if (m_bracket)
        m_bracket->CancelUndo();
    m_bracket = nullptr;
}

// --- Drawings made for a tool ------------------------------------------------------------------------------------

GR_DrawingObj* DT_DrawingToolManager::LoadDrawingObj(bool* existed)
{
    if (AS_DopeSheetDrawingObj* current = GetDopeSheetDrawingObj()) {
        if (!current->GetDrawingObj())
            current->CreateDrawing();
        if (existed)
            *existed = true;
        return current->GetDrawingObj();
    }
    if (existed)
        *existed = false;
    if (!AS_GlobalCellIteratorObservable.GetCurrentDrawingLevelPtr())
        return nullptr;
    AS_CellIterator cells(AS_GlobalCellIteratorObservable);
    LengthenLastExposure(cells);
    cells.CreateDrawing(nullptr);
    AS_GlobalCellIteratorObservable.SetSelectionToCurrentPos();
    AS_GlobalCellIteratorObservable.SetCurrentOnSelection();
    if (m_animationSet) {
        AS_CellIterator const notice(AS_GlobalCellIteratorObservable);
        m_animationSet->GetDopeSheetNotifProxy()->NotifyTiming(this, AS_DopeSheetUpdateData::kTimingChanged, notice);
    }
    // During a gesture the manager ignores cell notices; the drawing made for the gesture is its drawing.
    FollowCurrentCell();
    AS_DopeSheetDrawingObj* created = GetDopeSheetDrawingObj();
    if (!created)
        return nullptr;
    if (!created->GetDrawingObj())
        created->CreateDrawing();
    UnloadDrawingObj(true);
    return created->GetDrawingObj();
}

void DT_DrawingToolManager::LengthenLastExposure(AS_CellIterator& cells)
{
    DT_ToolHost* host = Host();
    if (!m_animationSet || !host || host->DrawingViewInFocus() || host->XSheetInFocus())
        return;
    AS_DrawingLevelObj* level = cells.GetCurrentDrawingLevelPtr();
    int const current = cells.GetCurrentFrame();
    int const last = level ? LastExposedFrame(*level) : -1;
    if (last < 0 || last >= current - 1)
        return;
    AS_CellIterator range(cells);
    AS_COVisIdx const column = cells.GetCurrentPos().GetLevel();
    range.SetSelection(last, column, current - 1, column);
    range.SetCurrentPos(last, column);
    std::vector<int> timing;
    level->GetRangeTiming(last, last, timing);
    if (timing.empty())
        return;
    CDopeSheetObj* scene = m_animationSet->GetCurrentDopeSheet();
    auto command =
        std::make_unique<DC_RestoreTimingCommand>(m_animationSet, true, true, (current - last) + timing[0] - 1, timing,
                                                  1, range, scene ? scene->GetId() : AS_DopeSheetId(-1));
    // The manager follows the new exposure once, below, rather than at every notice of the command.
    DetachObservers();
    try {
        m_animationSet->GetUndoRedoManager()->ExecuteCommand(command.get(),
                                                             UT_LoadString("IDS_CHANGE_EXPOSURE", "DS_Strings"));
    } catch (...) {
        AttachObservers();
        throw;
    }
    AttachObservers();
}

void DT_DrawingToolManager::UnloadDrawingObj(bool asUndoEntry) const
{
    AS_DopeSheetDrawingObj* current = GetDopeSheetDrawingObj();
    if (!m_animationSet || !current || !current->GetLoadedDrawingObj())
        return;
    CDopeSheetObj* scene = m_animationSet->GetCurrentDopeSheet();
    auto command = std::make_unique<DC_RemoveDrawingCommand>(m_animationSet, true,
                                                             AS_CellIterator(AS_GlobalCellIteratorObservable),
                                                             scene ? scene->GetId() : AS_DopeSheetId(-1));
    if (asUndoEntry) {
        m_animationSet->GetUndoRedoManager()->AddUndo(std::move(command),
                                                      UT_LoadString("IDS_DT_CREATE_DRAWING", "DT_Strings"));
        return;
    }
    std::unique_ptr<UT_Command> inverse(command->Execute());
}

// --- Changes of the drawing --------------------------------------------------------------------------------------

void DT_DrawingToolManager::DrawingIsAboutToBeChanged(GR_VectorDrawingObj const&, UT_Node const& node,
                                                      GR_DrawingAccess::GR_Listener::Event const&)
{
    m_showStroke.reset();
    DT_ToolContext* context = GetCurrentToolContext();
    if (auto* layerNode = dynamic_cast<GR_LayerNode const*>(&node); layerNode && context && context->GetCanvas()) {
        // A layer never drawn has nothing cached; asking for its key would take one.
        if (GR_Layer const* layer = layerNode->GetLayer(); layer && layer->HasCanvasObjId())
            VS_CanvasObjManager::Instance()->RemoveCanvasObj(layer->GetCanvasObjId());
    }
    ClearSelection(true);
    if (DT_ToolHost* host = Host())
        host->RefreshAllEditors(m_view);
}

// Tells the manager of every change its tools make to the current drawing, for the manager's whole life.
class DT_DrawingToolManager::DT_DrawingChangeListener : public GR_DrawingAccess::GR_Listener
{
public:
    explicit DT_DrawingChangeListener(DT_DrawingToolManager& manager) : m_manager(&manager) {}
    void Notify(GR_VectorDrawingObj const& drawing, UT_Node const& node, Event const& event) override
    {
        m_manager->DrawingIsAboutToBeChanged(drawing, node, event);
    }

private:
    DT_DrawingToolManager* m_manager;
};

void DT_DrawingToolManager::AttachDrawingListeners()
{
    m_changeListener = std::make_unique<DT_DrawingChangeListener>(*this);
    m_changeListenedAccess = &VectorContext().GetCurrentDrawingAccess();
    m_changeListenedAccess->AddListener(m_changeListener.get());
}

void DT_DrawingToolManager::DetachDrawingListeners()
{
    // While the accesses still stand: an open bracket files what it has, and nothing stays registered.
    m_undoRedo.EndUndo();
    if (m_changeListenedAccess)
        m_changeListenedAccess->RemoveListener(m_changeListener.get());
    m_changeListenedAccess = nullptr;
}

DT_VectorToolContext& DT_DrawingToolManager::VectorContext() const
{
    // Every manager builds its vector context first and keeps it for its whole life.
    return static_cast<DT_VectorToolContext&>(*GetToolContext(ToolTypeEnum::VectorToolType));
}

// --- Selection snapshots -----------------------------------------------------------------------------------------

bool DT_DrawingToolManager::StoreSelection(CPersistentStore& store)
{
    DT_VectorToolContext& vector = VectorContext();
    RestoreSelection();
    m_selection->Store(vector, store);
    StoreToolSelection(store);
    return true;
}

void DT_DrawingToolManager::StoreToolSelection(CPersistentStore& store)
{
    CDrawTool* tool = GetTool(GetToolType(), m_rememberedTool);
    store << (tool != nullptr);
    if (tool) {
        store << static_cast<std::int32_t>(m_rememberedTool);
        tool->StoreSelection(store);
    }
}

bool DT_DrawingToolManager::RestoreSelection(CPersistentStore& store)
{
    DT_VectorToolContext& vector = VectorContext();
    m_selection->Restore(vector, store);
    bool hasTool = false;
    store >> hasTool;
    bool taken = true;
    if (hasTool) {
        std::int32_t number = 0;
        store >> number;
        CDrawTool* tool = GetTool(GetToolType(), m_rememberedTool);
        taken = tool && static_cast<ToolEnum>(number) == m_rememberedTool && tool->RestoreSelection(store);
    }
    m_selection->Backup(vector);
    return taken;
}

// --- The selection holder ----------------------------------------------------------------------------------------

void DT_DrawingToolManager::InitSelection()
{
    if (!m_currentTool || m_currentTool == GetTool(ToolTypeEnum::VectorToolType, ToolEnum::Select))
        return;
    if (m_currentTool->SelectionExist()) {
        m_currentTool->SetEmptySelection();
        if (m_view)
            m_view->InvalidateCanvas();
    }
}

void DT_DrawingToolManager::RestoreSelection()
{
    if (m_selection->Empty())
        m_selection->Restore(VectorContext());
}

void DT_DrawingToolManager::ClearSelection(bool backup)
{
    if (m_selection->Empty())
        return;
    if (backup)
        m_selection->Backup(VectorContext());
    m_selection->Clear();
}

void DT_DrawingToolManager::FlushSelection()
{
    m_selection->Clear();
    m_selection->FlushBackup();
}

bool DT_DrawingToolManager::IsSelectionEmpty()
{
    RestoreSelection();
    CDrawTool* tool = GetCurrentSelectionTool();
    return !(tool && tool->SelectionExist());
}

// --- Following the document --------------------------------------------------------------------------------------

namespace {

// A notice handler lets nothing escape into the code that changed the model: the user is told instead.
template <class Reaction> void React(Reaction&& reaction)
{
    try {
        reaction();
    } catch (std::exception const& error) {
        GUT_ReportCommandFailure(error.what());
    }
}

} // namespace

void DT_DrawingToolManager::SetDopeSheetDrawingObj(AS_DopeSheetDrawingObj* drawing)
{
    m_noCurrentDrawing = drawing == nullptr;
    if (drawing == m_selectionDrawing)
        return;
    m_selectionDrawing = drawing;
    ClearSelection(false);
}

void DT_DrawingToolManager::FollowCurrentCell()
{
    SetDopeSheetDrawingObj(AS_GlobalCellIteratorObservable.GetDrawing());
    // An empty cell is no reason to stop following the cells.
    m_noCurrentDrawing = false;
}

void DT_DrawingToolManager::OnUpdateCellIterator(AS_CellIteratorObserverData const&)
{
    m_showStroke.reset();
    // A drag keeps its drawing and its tool.
    if (m_toolInUse)
        return;
    React([this] {
        FollowCurrentCell();
        ChangeToolContext();
    });
}

void DT_DrawingToolManager::OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data)
{
    m_showStroke.reset();
    bool const drawingChanged = data.m_kind == AS_DopeSheetUpdateData::kDrawingContentRestored ||
                                data.m_kind == AS_DopeSheetUpdateData::kClearingUndone;
    // A tool that replays its own journal in the middle of a gesture changes the drawing itself and keeps what it
    // holds; it must not be reset under the command it runs.
    if (drawingChanged && m_toolInUse)
        return;
    // A drawing changed by a command (an undo from another view among them) may have lost what the holder points
    // at: it is emptied without a backup, which would read those objects; the backup taken before stays.
    if (drawingChanged)
        m_selection->Clear();
    React([this, &data] {
        auto const refresh = [this] {
            FollowCurrentCell();
            InitSelection();
            ChangeToolContext();
        };
        refresh();
        ResetCurrentTool();
        switch (data.m_kind) {
        case AS_DopeSheetUpdateData::kDrawingContentRestored:
            refresh();
            RestoreSelection();
            break;
        case AS_DopeSheetUpdateData::kDrawingLockChanged:
        case AS_DopeSheetUpdateData::kLevelsAdded:
        case AS_DopeSheetUpdateData::kLevelsCreated:
            InitSelection();
            ChangeToolContext();
            break;
        case AS_DopeSheetUpdateData::kLevelsRemoved:
        case AS_DopeSheetUpdateData::kSceneDeleted:
        case AS_DopeSheetUpdateData::kCompositionOrderChanged:
        case AS_DopeSheetUpdateData::kTimingChanged:
        case AS_DopeSheetUpdateData::kCurrentSceneChanged:
            refresh();
            break;
        case AS_DopeSheetUpdateData::kLevelsAboutToBeRemoved:
        case AS_DopeSheetUpdateData::kSceneAboutToBeDeleted:
            SetDopeSheetDrawingObj(nullptr);
            InitSelection();
            ChangeToolContext();
            break;
        default:
            break;
        }
        if (m_view)
            m_view->InvalidateCanvas();
    });
}
