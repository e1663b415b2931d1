/*
 * Keeps one set of drawing tools per kind of level and decides which tool is current. Construction
 * asks the registered factories for the tools, so factories have to be registered beforehand. A
 * selection then resolves the wanted tool against the class of the current level, so the same
 * choice can give another tool object, or none, once the level changes. The remembered tool
 * survives such misses, and reselection and cycling start from it. Pen and font notices go on to
 * the current tool, and a colour change marks the canvas objects for recolouring.
 */
#include "app/drawtools/DT_DrawingToolManager.h"

#include "app/drawtools/DT_BitmapToolContext.h"
#include "app/drawtools/DT_GuardedCommand.h"
#include "app/drawtools/DT_MediaToolContext.h"
#include "app/drawtools/DT_ShowStroke.h"
#include "app/drawtools/DT_SoundToolContext.h"
#include "app/drawtools/DT_ToolsSettings.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_Selection.h"
#include "app/toolbase/DT_Cursor.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/views/CCanvasView.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/font/FUI_FontPropObservable.h"
#include "render/editor/CCanvas.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <exception>
#include <utility>

namespace {

using ToolEnum = DT_DrawingToolManager::ToolEnum;
using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;
using FactoryKey = std::pair<ToolTypeEnum, ToolEnum>;

// The map is a function-local static, built on the first call, so a registration made during
// static initialisation elsewhere still finds it ready.
std::map<FactoryKey, DT_DrawingToolManager::ToolFactory>& Factories()
{
    static std::map<FactoryKey, DT_DrawingToolManager::ToolFactory> factories;
    return factories;
}

// The enumerator's value doubles as the slot in m_entries. GetTool and GetToolContext compare the
// result with the array size, and a negative value would turn into a very large index and fail
// that same check.
std::size_t Index(ToolTypeEnum type)
{
    return static_cast<std::size_t>(type);
}

} // namespace

// --- DT_ToolGroup ------------------------------------------------------------------------------------------------

int DT_DrawingToolManager::DT_ToolGroup::GetToolIndex(ToolEnum tool) const
{
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        if (m_tools[i] == tool)
            return static_cast<int>(i);
    }
    // Marks a tool outside the group. SetActive and the cycling code both test for a negative
    // index.
    return -1;
}

DT_DrawingToolManager::ToolEnum DT_DrawingToolManager::DT_ToolGroup::GetToolAt(int index) const
{
    if (m_tools.empty())
        return ToolEnum::NoTool;
    int const size = GetSize();
    // Wraps in both directions, because % keeps the sign of a negative index. In a group of six,
    // index 7 gives 1, and index -1 gives -1 + 6 = 5. The empty group has returned already, so the
    // division by size is never by zero.
    return m_tools[static_cast<std::size_t>(((index % size) + size) % size)];
}

int DT_DrawingToolManager::DT_ToolGroup::SetActive(ToolEnum tool)
{
    // A tool that is not a member leaves the group's active tool as it was. SelectTool relies on
    // this when it offers the chosen tool to every group in turn.
    int const index = GetToolIndex(tool);
    if (index >= 0)
        m_active = tool;
    return index;
}

// --- Tool registry -----------------------------------------------------------------------------------------------

void DT_DrawingToolManager::RegisterTool(ToolTypeEnum type, ToolEnum tool, ToolFactory factory)
{
    // An empty factory removes the entry instead of storing something that cannot be called.
    // ScopedToolFactories depends on this to return a key to having no factory at all.
    if (factory)
        Factories()[{type, tool}] = std::move(factory);
    else
        Factories().erase({type, tool});
}

DT_DrawingToolManager::ToolFactory DT_DrawingToolManager::GetToolFactory(ToolTypeEnum type, ToolEnum tool)
{
    // Hands out a copy, or an empty function when nothing is registered, so looking up a missing
    // key does not add it to the map.
    auto const found = Factories().find({type, tool});
    return found == Factories().end() ? ToolFactory() : found->second;
}

void DT_DrawingToolManager::ScopedToolFactories::Register(ToolTypeEnum type, ToolEnum tool, ToolFactory factory)
{
    // The old factory is saved before RegisterTool replaces it. An empty one is saved too, so that
    // the destructor erases the key again.
    m_previous.emplace_back(type, tool, GetToolFactory(type, tool));
    RegisterTool(type, tool, std::move(factory));
}

DT_DrawingToolManager::ScopedToolFactories::~ScopedToolFactories()
{
    // Newest first matters when one key was registered twice. With A in place, registering B and
    // then C saves A and then B; going backwards restores B and then A, while going forwards would
    // leave B behind.
    for (auto it = m_previous.rbegin(); it != m_previous.rend(); ++it)
        RegisterTool(std::get<0>(*it), std::get<1>(*it), std::get<2>(*it));
}

std::vector<DT_DrawingToolManager::ToolEnum> const& DT_DrawingToolManager::GetVectorToolOrder()
{
    // InitPredefinedTools asks for the vector tools in this order. A tool listed here without a
    // registered factory is skipped, so the list says what may exist, not what does.
    static std::vector<ToolEnum> const order = {ToolEnum::ContourEditor,
                                                ToolEnum::Brush,
                                                ToolEnum::Rectangle,
                                                ToolEnum::Ellipse,
                                                ToolEnum::Zoom,
                                                ToolEnum::Grabber,
                                                ToolEnum::Select,
                                                ToolEnum::Cutter,
                                                ToolEnum::Scissor,
                                                ToolEnum::Paint,
                                                ToolEnum::Unpaint,
                                                ToolEnum::PaintUnpainted,
                                                ToolEnum::BrushSelection,
                                                ToolEnum::RepositionAll,
                                                ToolEnum::Dropper,
                                                ToolEnum::Polyline,
                                                ToolEnum::Line,
                                                ToolEnum::Stroke,
                                                ToolEnum::Perspective,
                                                ToolEnum::Eraser,
                                                ToolEnum::Pencil,
                                                ToolEnum::CloseGap,
                                                ToolEnum::EditTexture,
                                                ToolEnum::CanvasRotate,
                                                ToolEnum::Text};
    return order;
}

std::vector<DT_DrawingToolManager::ToolEnum> const& DT_DrawingToolManager::GetNavigationToolOrder()
{
    // Shared by the bitmap, sound and media types, which therefore have no Select tool for
    // GetToolForFeature to fall back on.
    static std::vector<ToolEnum> const order = {ToolEnum::Zoom, ToolEnum::Grabber, ToolEnum::CanvasRotate};
    return order;
}

// --- Construction ------------------------------------------------------------------------------------------------

DT_DrawingToolManager::DT_DrawingToolManager(CAnimationSetObj* animationSet)
    : DT_DrawingToolManagerInterface("DrawingToolManager"), m_settings(std::make_unique<DT_ToolsSettings>()),
      m_animationSet(animationSet), m_selection(std::make_unique<DT_Selection>())
{
    // The groups come before the tools because InitPredefinedTools ends by selecting the
    // remembered tool, and that selection records itself in the groups.
    SetupToolGroups();
    InitPredefinedTools();
    AttachDrawingListeners();
    // Observing starts once every tool stands, so a tool that fails to build leaves no observer behind.
    AttachObservers();
    m_override = false;
    GUT_ActionTargetList::RegisterTarget(this);
}

DT_DrawingToolManager::~DT_DrawingToolManager()
{
    // Commands and notifications are cut off first, so neither can arrive while the tools are
    // being taken down.
    GUT_ActionTargetList::UnregisterTarget(this);
    DetachObservers();
    DetachDrawingListeners();
    // A plain pointer to a tool owned by one of the entries below, so it is dropped before they
    // are cleared.
    m_currentTool = nullptr;
    // Tools before their contexts, contexts before the settings and the selection holder they point to.
    for (auto& entry : m_entries) {
        if (entry)
            entry->tools.clear();
        entry.reset();
    }
}

void DT_DrawingToolManager::InitPredefinedTools()
{
    // Stays null without an animation set, and the contexts are then given a null manager.
    UT_UndoRedoManager* undoRedo = m_animationSet ? m_animationSet->GetUndoRedoManager() : nullptr;
    // Builds one tool type. The context is complete with its undo manager before the first factory
    // runs, since each factory receives that context and may use it while constructing its tool.
    auto build = [&](ToolTypeEnum type, std::unique_ptr<DT_ToolContext> context, std::vector<ToolEnum> const& order) {
        auto entry = std::make_unique<ToolTypeEntry>();
        entry->context = std::move(context);
        entry->context->SetUndoRedoManager(undoRedo);
        for (ToolEnum tool : order) {
            // A tool without a factory gets no entry in the map. GetTool then returns null for it,
            // which in turn keeps it disabled, except for Zoom and Grabber, which
            // ToolShouldBeEnabled lets through by name.
            if (ToolFactory factory = GetToolFactory(type, tool))
                entry->tools[tool].reset(factory(*entry->context));
        }
        // Stored only after all its tools are built, so a factory that throws leaves the slot
        // untouched.
        m_entries[Index(type)] = std::move(entry);
    };
    build(ToolTypeEnum::VectorToolType, std::make_unique<DT_VectorToolContext>(*this, *m_settings, *m_selection),
          GetVectorToolOrder());
    build(ToolTypeEnum::BitmapToolType, std::make_unique<DT_BitmapToolContext>(*this, *m_settings),
          GetNavigationToolOrder());
    build(ToolTypeEnum::SoundToolType, std::make_unique<DT_SoundToolContext>(*this, *m_settings),
          GetNavigationToolOrder());
    build(ToolTypeEnum::MediaToolType, std::make_unique<DT_MediaToolContext>(*this, *m_settings),
          GetNavigationToolOrder());
    // The starting tool comes from the settings. It becomes current only if the current level has
    // such a tool, but it stays remembered either way.
    m_rememberedTool = m_settings->GetDrawingModeTool();
    ChangeToolContext();
}

void DT_DrawingToolManager::SetupToolGroups()
{
    // Rebuilds from nothing, so calling this again does not double the groups. A group's position
    // in the vector is what CycleThroughToolGroupAndSelect looks up by ToolGroupIndex, so the
    // calls below cannot be reordered on their own.
    m_toolGroups.clear();
    auto group = [this](std::initializer_list<ToolEnum> tools) {
        DT_ToolGroup toolGroup;
        for (ToolEnum tool : tools)
            toolGroup.Append(tool);
        m_toolGroups.push_back(toolGroup);
    };
    // The order inside a group is the order in which cycling steps through it.
    group({ToolEnum::Select, ToolEnum::ContourEditor, ToolEnum::Perspective, ToolEnum::RepositionAll});
    group({ToolEnum::Brush, ToolEnum::Pencil, ToolEnum::Rectangle, ToolEnum::Ellipse, ToolEnum::Polyline,
           ToolEnum::Line});
    group({ToolEnum::Paint, ToolEnum::Unpaint, ToolEnum::PaintUnpainted, ToolEnum::Dropper, ToolEnum::CloseGap,
           ToolEnum::Stroke, ToolEnum::EditTexture});
    group({ToolEnum::Eraser, ToolEnum::Cutter, ToolEnum::Scissor});
    group({ToolEnum::Zoom, ToolEnum::Grabber});
}

void DT_DrawingToolManager::AttachObservers()
{
    AS_GlobalCellIteratorObservable.AttachObserver(this);
    GR_GlobalPenStyleObservable().AttachObserver(this);
    FUI_GlobalFontPropObservable().AttachObserver(this);
    if (m_animationSet && m_animationSet->GetDopeSheetNotifProxy())
        m_animationSet->GetDopeSheetNotifProxy()->AttachObserver(this);
    m_observing = true;
}

void DT_DrawingToolManager::DetachObservers()
{
    // The flag makes a repeated call, or a call before AttachObservers has finished, do nothing.
    if (!m_observing)
        return;
    AS_GlobalCellIteratorObservable.DetachObserver(this);
    GR_GlobalPenStyleObservable().DetachObserver(this);
    FUI_GlobalFontPropObservable().DetachObserver(this);
    if (m_animationSet && m_animationSet->GetDopeSheetNotifProxy())
        m_animationSet->GetDopeSheetNotifProxy()->DetachObserver(this);
    m_observing = false;
}

// --- The view ----------------------------------------------------------------------------------------------------

void DT_DrawingToolManager::SetDrawingView(CCanvasView* view)
{
    // A null view is allowed and serves to detach, as the contexts are then given null for the
    // canvas, the graphics operations and the picking canvas.
    m_view = view;
    AttachContextsToView();
}

void DT_DrawingToolManager::AttachContextsToView()
{
    for (auto& entry : m_entries) {
        // A type that has not been built yet has no context to update.
        if (!entry)
            continue;
        entry->context->SetCanvas(m_view ? m_view->GetCanvas() : nullptr);
        entry->context->SetGrOps(m_view ? &m_view->GetGrOps() : nullptr);
        entry->context->SetPickingCanvas(m_view ? m_view->GetVisualPickingCanvas() : nullptr);
    }
}

VL_View* DT_DrawingToolManager::GetViewParameters() const
{
    return m_view ? m_view->GetViewParameters() : nullptr;
}

unsigned DT_DrawingToolManager::GetFirstOverlayIndex() const
{
    CCanvas* canvas = m_view ? m_view->GetCanvas() : nullptr;
    // The count is also the index just behind the last object: with 12 objects the first overlay
    // would take index 12. No view or no canvas gives 0, the same answer as an empty canvas.
    return canvas ? static_cast<unsigned>(canvas->GetObjects().size()) : 0;
}

// --- Contexts and tools ------------------------------------------------------------------------------------------

DT_DrawingToolManager::ToolTypeEnum DT_DrawingToolManager::GetToolType() const
{
    // The type follows from the class of the current level, worked out afresh at each call rather
    // than stored. No level, or a level of some other class, gives NoToolType, for which
    // SelectTool ends up with no current tool.
    AS_DopeSheetLevelObj* level = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    if (!level)
        return ToolTypeEnum::NoToolType;
    if (dynamic_cast<AS_VectorGraphicLevelObj*>(level))
        return ToolTypeEnum::VectorToolType;
    if (dynamic_cast<AS_BitmapLevelObj*>(level))
        return ToolTypeEnum::BitmapToolType;
    if (dynamic_cast<AS_SoundLevel*>(level))
        return ToolTypeEnum::SoundToolType;
    if (dynamic_cast<AS_MediaLinkLevelObj*>(level))
        return ToolTypeEnum::MediaToolType;
    return ToolTypeEnum::NoToolType;
}

DT_ToolContext* DT_DrawingToolManager::GetToolContext(ToolTypeEnum type) const
{
    std::size_t const index = Index(type);
    if (index >= std::size(m_entries) || !m_entries[index])
        return nullptr;
    return m_entries[index]->context.get();
}

CDrawTool* DT_DrawingToolManager::GetTool(ToolTypeEnum type, ToolEnum tool) const
{
    std::size_t const index = Index(type);
    // Covers a request for no tool, a type outside the array and a type not built yet. Callers can
    // therefore pass the result of GetToolType straight in and need only test for null.
    if (tool == ToolEnum::NoTool || index >= std::size(m_entries) || !m_entries[index])
        return nullptr;
    auto const& tools = m_entries[index]->tools;
    auto const found = tools.find(tool);
    return found == tools.end() ? nullptr : found->second.get();
}

void DT_DrawingToolManager::SelectTool(ToolEnum tool)
{
    // While a tool is in use the request is dropped whole. It is not even remembered, so nothing
    // switches later when the tool is released.
    if (m_toolInUse)
        return;
    // The tool being left is deactivated and then reset by ResetCurrentTool, so both must happen
    // while m_currentTool still points to it.
    if (m_currentTool)
        m_currentTool->DeactivateTool();
    m_override = false;
    ResetCurrentTool();

    ToolTypeEnum const type = GetToolType();
    // Both tests are needed. ToolShouldBeEnabled accepts Zoom and Grabber without checking that
    // the type has them, so GetTool can still come back null and is handled below.
    m_currentTool = (type != ToolTypeEnum::NoToolType && ToolShouldBeEnabled(tool)) ? GetTool(type, tool) : nullptr;
    // Remembered even when no tool was found. If Brush is chosen on a sound level, the current
    // tool is null, but a later ChangeToolContext on a vector level selects Brush without a new
    // choice by the user.
    m_rememberedTool = tool;
    if (!m_currentTool) {
        // With no tool to offer, this manager gives up being the current one, and the groups keep
        // the active tool they had.
        SetCurrentToolManager(false);
        return;
    }
    if (type == ToolTypeEnum::VectorToolType)
        m_currentTool->GetDrawingAccess();
    // The pen goes into the context before activation, so the tool does not start with the style
    // left over from its last use.
    m_currentTool->GetCurrentToolContext().SetPenStyle(GR_GlobalPenStyleObservable().GetPenStyle());
    m_currentTool->ActivateTool();
    m_currentTool->SetToolContext();
    // Reached only when the tool really became current. The group that contains it records it, and
    // cycling back into that group later starts from there.
    for (DT_ToolGroup& group : m_toolGroups)
        group.SetActive(tool);
}

void DT_DrawingToolManager::ResetCurrentTool()
{
    // The shared selection is emptied even when there is no current tool to reset.
    m_selection->Clear();
    if (!m_currentTool)
        return;
    m_currentTool->ResetTool();
    m_cursorManager.FlushNextErase();
    if (m_view)
        m_view->InvalidateCanvas();
}

void DT_DrawingToolManager::ChangeToolContext()
{
    // Selecting the same tool again looks it up for the type of the current level, which may yield
    // another object than before. It does nothing while a tool is in use.
    SelectTool(m_rememberedTool);
}

bool DT_DrawingToolManager::ToolShouldBeEnabled(ToolEnum tool) const
{
    DT_ToolHost const& host = DT_ToolHost::Get();
    // One of three is enough: focus in the drawing view, focus in the xsheet, or a current level.
    // Otherwise every tool is disabled, Zoom and Grabber included.
    bool const attended = host.DrawingViewInFocus() || host.XSheetInFocus() ||
                          AS_GlobalCellIteratorObservable.GetCurrentLevelPtr() != nullptr;
    if (!attended)
        return false;
    // These two stay enabled without a suitable level. CanvasRotate is not among them and, like
    // the rest, must exist for the current type.
    if (tool == ToolEnum::Zoom || tool == ToolEnum::Grabber)
        return true;
    return GetTool(GetToolType(), tool) != nullptr;
}

CDrawTool* DT_DrawingToolManager::GetToolForFeature(CDrawTool::Feature feature) const
{
    // The current tool is preferred. The Select tool of the same type stands in only when the
    // current one lacks the feature, and it is not made current by that.
    if (m_currentTool && m_currentTool->IsSupportingFeature(feature))
        return m_currentTool;
    CDrawTool* select = GetTool(GetToolType(), ToolEnum::Select);
    if (select && select->IsSupportingFeature(feature))
        return select;
    return nullptr;
}

void DT_DrawingToolManager::CycleThroughToolGroupAndSelect(ToolGroupIndex groupIndex)
{
    // The checked at() throws std::out_of_range for an index with no group, instead of reading
    // past the vector.
    DT_ToolGroup const& group = m_toolGroups.at(groupIndex);
    // Two cases. If the remembered tool is outside this group, the search begins at the group's
    // own active tool, or at its first when there is none. If it is inside, the search begins at
    // that tool and normally moves one on, so repeating the command steps through the group.
    int const remembered = group.GetToolIndex(m_rememberedTool);
    int start = 0;
    int base = 0;
    if (remembered < 0) {
        int const active = group.GetToolIndex(group.GetActive());
        base = active < 0 ? 0 : active;
    } else {
        base = remembered;
        // Coming back from the twin manager reselects the same tool first.
        start = IsCurrentToolManager() ? 1 : 0;
    }
    // In the brush group with Ellipse remembered (index 3) and this manager current, offsets 1 to
    // 5 try indices 4, 5, 6, 7 and 8, which wrap to Polyline, Line, Brush, Pencil and Rectangle.
    // The first enabled one wins. If none is enabled, the selection stays as it is.
    for (int offset = start; offset < group.GetSize(); ++offset) {
        ToolEnum const candidate = group.GetToolAt(base + offset);
        if (ToolShouldBeEnabled(candidate)) {
            SelectTool(candidate);
            return;
        }
    }
}

// --- The current drawing -----------------------------------------------------------------------------------------

AS_DopeSheetDrawingObj* DT_DrawingToolManager::GetDopeSheetDrawingObj() const
{
    // The flag hides the drawing from everything that asks through here: GetDrawingObj returns
    // null, GetCurrentDrawingId a default key, and IsLocked false.
    return m_noCurrentDrawing ? nullptr : AS_GlobalCellIteratorObservable.GetDrawing();
}

GR_DrawingObj* DT_DrawingToolManager::GetDrawingObj() const
{
    AS_DopeSheetDrawingObj* drawing = GetDopeSheetDrawingObj();
    return drawing ? drawing->GetDrawingObj() : nullptr;
}

AS_DrawingKey DT_DrawingToolManager::GetCurrentDrawingId() const
{
    CDopeSheetObj* scene = AS_GlobalCellIteratorObservable.GetDopeSheet();
    AS_DopeSheetDrawingObj* drawing = GetDopeSheetDrawingObj();
    // The key needs both the scene and the drawing, so it is never filled in halfway.
    if (!scene || !drawing)
        return AS_DrawingKey();
    return AS_DrawingKey(scene->GetId(), AS_GlobalCellIteratorObservable.GetCommonLevelId(), drawing->GetDrawingId());
}

bool DT_DrawingToolManager::IsLocked() const
{
    AS_DopeSheetDrawingObj* drawing = GetDopeSheetDrawingObj();
    // Having no drawing counts as not locked, so callers that need a drawing must test for one
    // separately.
    return drawing && drawing->IsDrawingLocked();
}

DT_DrawingToolManager::UndoRedo& DT_DrawingToolManager::GetUndoRedo(GR_DrawingAccess& access)
{
    // One object serves all callers and is bound again at each call. A reference kept from an
    // earlier call follows the latest access, not the one it was asked for.
    m_undoRedo.Bind(access);
    return m_undoRedo;
}

// --- Input and drawing -------------------------------------------------------------------------------------------

// Routing, temporary tools and the view's drawing hooks are in DT_DrawingToolManagerInput.cpp.

bool DT_DrawingToolManager::CurrentDrawingDrawnInWashMode()
{
    // Either reason is enough: the user's show-strokes setting or an override for this drawing.
    return GetShowStroke() || OverrideWashOnCurrentDrawing();
}

bool DT_DrawingToolManager::GetShowStroke() const
{
    // The value lives in the settings object that all four contexts were given, so no copy here
    // has to be kept in step.
    return m_settings->GetShowStrokes();
}

void DT_DrawingToolManager::SetShowStroke(bool show)
{
    m_settings->SetShowStrokes(show);
}

bool DT_DrawingToolManager::GetDrawOnTop() const
{
    return m_settings->GetDrawOnTop();
}

void DT_DrawingToolManager::SetDrawOnTop(bool onTop)
{
    m_settings->SetDrawOnTop(onTop);
}

void DT_DrawingToolManager::OnColorChange(CM_ColorId_t const&)
{
    // Recorded drawings keep the colours they were recorded with: an edited colour or palette style is picked up
    // only when they recolour themselves.
    VS_CanvasObjManager::Instance()->MarkAllCanvasObjColorsDirty();
    if (m_view)
        m_view->InvalidateCanvas();
}

// --- Observers ---------------------------------------------------------------------------------------------------

void DT_DrawingToolManager::OnUpdatePenstyleEditor(OB_PenStyleUpdateData const& data)
{
    if (!m_currentTool)
        return;
    // The pen itself is read from the global observable. The data argument says how to apply it.
    CPenStyle const& pen = GR_GlobalPenStyleObservable().GetPenStyle();
    m_currentTool->GetCurrentToolContext().SetPenStyle(pen);
    m_currentTool->SetToolContext();
    // Without the flag the new pen has reached the tool's context and nothing more.
    if (!data.m_applyToSelection)
        return;
    // The steps of a run change the drawing, which empties the holder: each step takes it back first.
    RestoreSelection();
    // An open run is accepted as well as a selection, so a later step still reaches the tool when
    // no selection is reported.
    if (m_currentTool->SelectionExist() || m_undoRedo.IsOpen()) {
        m_currentTool->SetPenStyle(pen, data);
        if (GR_DrawingObj* drawing = GetDrawingObj())
            drawing->UpdateModificationFlags();
        if (m_view)
            m_view->InvalidateCanvas();
    }
    // The text tool takes the pen for the text it types next, selection or not.
    if (m_rememberedTool == ToolEnum::Text)
        m_currentTool->SetPenStyle(pen, data);
}

void DT_DrawingToolManager::OnUpdateFontProperties(OB_FontPropUpdateData const& data)
{
    // Without a current tool the change is dropped here, not stored for the next tool.
    if (m_currentTool)
        m_currentTool->SetFontProperties(data);
}

// --- Tool commands -----------------------------------------------------------------------------------------------

void DT_DrawingToolManager::ToolCommand(ToolEnum tool)
{
    DT_RunGuardedCommand([this, tool] {
        // This comes before SelectTool, which withdraws it when the level has no such tool. In the
        // opposite order the manager would end up current with nothing to use.
        SetCurrentToolManager(true);
        SelectTool(tool);
    });
}

void DT_DrawingToolManager::UpdateToolCommand(GUT_CmdUI* cmdUI, ToolEnum tool)
{
    if (!cmdUI)
        return;
    DT_RunGuardedCommand([this, cmdUI, tool] {
        // Enabling depends on the focus and level at this moment, so the state is computed at each
        // update and not cached.
        cmdUI->SetEnabled(ToolShouldBeEnabled(tool));
        // While the twin manager is current no tool of this one shows a check mark, though its
        // remembered tool is kept.
        cmdUI->SetCheck(IsCurrentToolManager() && m_rememberedTool == tool, true);
    });
}

void DT_DrawingToolManager::CycleCommand(ToolGroupIndex group)
{
    DT_RunGuardedCommand([this, group] {
        // Cycles first, the reverse of ToolCommand, because the cycling code reads
        // IsCurrentToolManager to choose its start. Made current beforehand, the manager would
        // always step past the remembered tool, even when the user is just coming back to it.
        CycleThroughToolGroupAndSelect(group);
        SetCurrentToolManager(true);
    });
}

// clang-format off
void DT_DrawingToolManager::OnGrabberTool() { ToolCommand(ToolEnum::Grabber); }
void DT_DrawingToolManager::OnUpdateGrabberTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Grabber); }
void DT_DrawingToolManager::OnCloseGapTool() { ToolCommand(ToolEnum::CloseGap); }
void DT_DrawingToolManager::OnUpdateCloseGapTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::CloseGap); }
void DT_DrawingToolManager::OnContourEditorTool() { ToolCommand(ToolEnum::ContourEditor); }
void DT_DrawingToolManager::OnUpdateContourEditorTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::ContourEditor); }
void DT_DrawingToolManager::OnEditTextureTool() { ToolCommand(ToolEnum::EditTexture); }
void DT_DrawingToolManager::OnUpdateEditTextureTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::EditTexture); }
void DT_DrawingToolManager::OnEllipseTool() { ToolCommand(ToolEnum::Ellipse); }
void DT_DrawingToolManager::OnUpdateEllipseTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Ellipse); }
void DT_DrawingToolManager::OnEraserTool() { ToolCommand(ToolEnum::Eraser); }
void DT_DrawingToolManager::OnUpdateEraserTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Eraser); }
void DT_DrawingToolManager::OnBrushTool() { ToolCommand(ToolEnum::Brush); }
void DT_DrawingToolManager::OnUpdateBrushTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Brush); }
void DT_DrawingToolManager::OnLineTool() { ToolCommand(ToolEnum::Line); }
void DT_DrawingToolManager::OnUpdateLineTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Line); }
void DT_DrawingToolManager::OnPaintTool() { ToolCommand(ToolEnum::Paint); }
void DT_DrawingToolManager::OnUpdatePaintTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Paint); }
void DT_DrawingToolManager::OnPaintUnpaintedTool() { ToolCommand(ToolEnum::PaintUnpainted); }
void DT_DrawingToolManager::OnUpdatePaintUnpaintedTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::PaintUnpainted); }
void DT_DrawingToolManager::OnPencilTool() { ToolCommand(ToolEnum::Pencil); }
void DT_DrawingToolManager::OnUpdatePencilTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Pencil); }
void DT_DrawingToolManager::OnPerspectiveTool() { ToolCommand(ToolEnum::Perspective); }
void DT_DrawingToolManager::OnUpdatePerspectiveTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Perspective); }
void DT_DrawingToolManager::OnDropperTool() { ToolCommand(ToolEnum::Dropper); }
void DT_DrawingToolManager::OnUpdateDropperTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Dropper); }
void DT_DrawingToolManager::OnPolylineTool() { ToolCommand(ToolEnum::Polyline); }
void DT_DrawingToolManager::OnUpdatePolylineTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Polyline); }
void DT_DrawingToolManager::OnRectangleTool() { ToolCommand(ToolEnum::Rectangle); }
void DT_DrawingToolManager::OnUpdateRectangleTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Rectangle); }
void DT_DrawingToolManager::OnRepositionAllTool() { ToolCommand(ToolEnum::RepositionAll); }
void DT_DrawingToolManager::OnUpdateRepositionAllTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::RepositionAll); }
void DT_DrawingToolManager::OnSelectTool() { ToolCommand(ToolEnum::Select); }
void DT_DrawingToolManager::OnUpdateSelectTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Select); }
void DT_DrawingToolManager::OnStrokeTool() { ToolCommand(ToolEnum::Stroke); }
void DT_DrawingToolManager::OnUpdateStrokeTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Stroke); }
void DT_DrawingToolManager::OnUnpaintTool() { ToolCommand(ToolEnum::Unpaint); }
void DT_DrawingToolManager::OnUpdateUnpaintTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Unpaint); }
void DT_DrawingToolManager::OnCutterTool() { ToolCommand(ToolEnum::Cutter); }
void DT_DrawingToolManager::OnUpdateCutterTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Cutter); }
void DT_DrawingToolManager::OnScissorTool() { ToolCommand(ToolEnum::Scissor); }
void DT_DrawingToolManager::OnUpdateScissorTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Scissor); }
void DT_DrawingToolManager::OnZoomTool() { ToolCommand(ToolEnum::Zoom); }
void DT_DrawingToolManager::OnUpdateZoomTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Zoom); }
// Text has only its update handler in this list, since its command does more than ToolCommand and
// is written out below.
void DT_DrawingToolManager::OnUpdateTextTool(GUT_CmdUI* cmdUI) { UpdateToolCommand(cmdUI, ToolEnum::Text); }

// The cycle commands select by group, so the tool they reach depends on what is remembered and
// enabled at the time.
void DT_DrawingToolManager::OnCycleSelect() { CycleCommand(SelectGroup); }
void DT_DrawingToolManager::OnCycleBrush() { CycleCommand(BrushGroup); }
void DT_DrawingToolManager::OnCyclePaint() { CycleCommand(PaintGroup); }
void DT_DrawingToolManager::OnCycleEraser() { CycleCommand(EraserGroup); }
void DT_DrawingToolManager::OnCycleZoom() { CycleCommand(ZoomGroup); }
// clang-format on

void DT_DrawingToolManager::OnTextTool()
{
    DT_RunGuardedCommand([this] {
        SetCurrentToolManager(true);
        // SelectTool resets the tool being left, before the switch. The second reset is the one
        // that reaches the text tool when it has just become current.
        SelectTool(ToolEnum::Text);
        // The text tool starts with no text block open.
        ResetCurrentTool();
    });
}

// --- Settings commands -------------------------------------------------------------------------------------------

void DT_DrawingToolManager::OnCommandSnapContour()
{
    // Flips the stored setting, so the same command turns it on and off. It works on any level
    // type.
    DT_RunGuardedCommand([this] { m_settings->SetSnapToContour(!m_settings->GetSnapToContour()); });
}

void DT_DrawingToolManager::OnUpdateCommandSnapContour(GUT_CmdUI* cmdUI)
{
    // The mark shows only on a vector level. Elsewhere the setting keeps its value and the mark
    // returns with the next vector level.
    if (cmdUI)
        cmdUI->SetCheck(GetToolType() == ToolTypeEnum::VectorToolType && m_settings->GetSnapToContour(), true);
}

void DT_DrawingToolManager::OnMergeToTopLayer()
{
    DT_RunGuardedCommand([this] { m_settings->SetMergeWithTopLayer(!m_settings->GetMergeWithTopLayer()); });
}

void DT_DrawingToolManager::OnUpdateMergeToTopLayer(GUT_CmdUI* cmdUI)
{
    // Follows the same rule as the snap mark: unchecked away from vector levels, whatever the
    // stored value.
    if (cmdUI)
        cmdUI->SetCheck(GetToolType() == ToolTypeEnum::VectorToolType && m_settings->GetMergeWithTopLayer(), true);
}

void DT_DrawingToolManager::GapCommand(int gap)
{
    // The gap travels as an int and is cast back unchecked, so callers must pass one of the
    // DT_ToolsSettings gap values.
    DT_RunGuardedCommand([this, gap] { m_settings->SetGapValue(static_cast<DT_ToolsSettings::enGapValues>(gap)); });
}

void DT_DrawingToolManager::UpdateGapCommand(GUT_CmdUI* cmdUI, int gap)
{
    // The four gap entries compare themselves with one stored value, so choosing one unchecks the
    // others at their next update. Unlike the snap and merge marks, these do not depend on the
    // level type.
    if (cmdUI)
        cmdUI->SetCheck(m_settings->GetGapValue() == gap, true);
}

// clang-format off
void DT_DrawingToolManager::OnAutoGapDisabled() { GapCommand(DT_ToolsSettings::GapDisabled); }
void DT_DrawingToolManager::OnUpdateAutoGapDisabled(GUT_CmdUI* cmdUI) { UpdateGapCommand(cmdUI, DT_ToolsSettings::GapDisabled); }
void DT_DrawingToolManager::OnAutoGapSmall() { GapCommand(DT_ToolsSettings::GapSmall); }
void DT_DrawingToolManager::OnUpdateAutoGapSmall(GUT_CmdUI* cmdUI) { UpdateGapCommand(cmdUI, DT_ToolsSettings::GapSmall); }
void DT_DrawingToolManager::OnAutoGapMedium() { GapCommand(DT_ToolsSettings::GapMedium); }
void DT_DrawingToolManager::OnUpdateAutoGapMedium(GUT_CmdUI* cmdUI) { UpdateGapCommand(cmdUI, DT_ToolsSettings::GapMedium); }
void DT_DrawingToolManager::OnAutoGapLarge() { GapCommand(DT_ToolsSettings::GapLarge); }
void DT_DrawingToolManager::OnUpdateAutoGapLarge(GUT_CmdUI* cmdUI) { UpdateGapCommand(cmdUI, DT_ToolsSettings::GapLarge); }
// clang-format on
