#pragma once

#include "app/drawtools/CDrawTool.h"
#include "app/drawtools/DT_ToolEnum.h"
#include "app/toolbase/DT_CursorManager.h"
#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "document/scene/AS_CellIteratorObserverInterface.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "document/scene/AS_DrawingKey.h"
#include "graphics/context/GR_PenStyleObserverInterface.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/font/FUI_FontPropObserverInterface.h"

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class AS_DopeSheetDrawingObj;
class CAnimationSetObj;
class AS_CellIterator;
class DB_MemFile;
class DT_VectorToolContext;
class DT_Selection;
class DT_ShowStroke;
class DT_UndoListener;
class CPersistentStore;
class GR_VectorDrawingObj;
class UT_Node;
class DT_ToolContext;
class DT_ToolsSettings;
class GR_DrawingAccess;
class GR_DrawingObj;
class CM_PaletteList;
class GR_Matrix2x3;
class GUT_CmdUI;
class VL_View;

// The owner of every drawing tool of a document. It builds one tool context per kind of level and, in each, one
// object of every tool that kind supports; it remembers the tool number the user chose and, whenever the cell or
// the choice changes, makes current the tool of that number in the context of the current level. Menus and tool bars
// reach it through its slots under the action-target name "DrawingToolManager". No exception leaves a slot: a
// failing command is reported to the user.
//
// The tool classes live with their own code; each registers a factory under its number (RegisterTool) before a
// manager is built, so the manager only builds what is registered, in its fixed order.
class DT_DrawingToolManager : public DT_DrawingToolManagerInterface,
                              public AS_CellIteratorObserverInterface,
                              public GR_PenStyleObserverInterface,
                              public AS_DopeSheetObserverInterface,
                              public FUI_FontPropObserverInterface
{
    Q_OBJECT

public:
    using ToolEnum = DT_ToolEnum;
    using ToolTypeEnum = DT_ToolTypeEnum;
    using ToolFactory = std::function<CDrawTool*(DT_ToolContext&)>;

    // One kind of level: its context and the tool serving each number there.
    struct ToolTypeEntry
    {
        std::unique_ptr<DT_ToolContext> context;
        // Declared after the context so that the tools go first.
        std::map<ToolEnum, std::unique_ptr<CDrawTool>> tools;
    };

    // The tools one cycle command steps through, and the member selected last (NoTool until then).
    class DT_ToolGroup
    {
    public:
        void Append(ToolEnum tool) { m_tools.push_back(tool); }
        // The index of the first equal member, -1 when none.
        int GetToolIndex(ToolEnum tool) const;
        // The member at index modulo the group size.
        ToolEnum GetToolAt(int index) const;
        // Makes the tool active only when it is a member; its index, or -1.
        int SetActive(ToolEnum tool);
        ToolEnum GetActive() const { return m_active; }
        int GetSize() const { return static_cast<int>(m_tools.size()); }

    private:
        std::vector<ToolEnum> m_tools;
        ToolEnum m_active = ToolEnum::NoTool;
    };

    // The undo bracket around one tool edit of the drawing access it is bound to. Brackets do not nest: a second
    // BeginUndo while one is open is refused (false), so no listener is ever left behind on an access.
    class UndoRedo
    {
    public:
        explicit UndoRedo(DT_DrawingToolManager& manager);
        ~UndoRedo();
        DT_DrawingToolManager& GetManager() const { return *m_manager; }
        void Bind(GR_DrawingAccess& access) { m_access = &access; }
        void SetDrawingAccess(GR_DrawingAccess& access) { m_access = &access; }
        GR_DrawingAccess* GetAccess() const { return m_access; }
        bool BeginUndo(UT_String const& label);
        // Takes the snapshot, also when refused.
        bool BeginUndo(UT_String const& label, DB_MemFile* snapshot);
        void EndUndo();
        // Closes the bracket without filing anything and takes back every change it recorded, for an edit that
        // turns out to be unable to finish. Needs the access's operation bracket closed.
        void CancelUndo();
        bool IsOpen() const { return m_listener != nullptr; }

        // Holds the bracket open for the scope's life and closes it however the edit ends, so that an edit that
        // throws leaves no listener on the access. A null bracket, or one that does not open (another is open), is
        // left alone.
        class Scope
        {
        public:
            Scope(UndoRedo* bracket, UT_String const& label);
            // Takes the snapshot, also when the bracket does not open.
            Scope(UndoRedo* bracket, UT_String const& label, DB_MemFile* snapshot);
            ~Scope();
            // Takes the bracket's changes back and files nothing (CancelUndo); the scope then holds no bracket.
            void Cancel();
            Scope(Scope const&) = delete;
            Scope& operator=(Scope const&) = delete;

        private:
            UndoRedo* m_bracket;
        };

    private:
        DT_DrawingToolManager* m_manager;
        std::unique_ptr<DT_UndoListener> m_listener;
        // The access the open listener is registered on.
        GR_DrawingAccess* m_listenedAccess = nullptr;
        GR_DrawingAccess* m_access = nullptr;
    };

    // The groups the cycle commands step through.
    enum ToolGroupIndex
    {
        SelectGroup = 0,
        BrushGroup = 1,
        PaintGroup = 2,
        EraserGroup = 3,
        ZoomGroup = 4,
    };

    explicit DT_DrawingToolManager(CAnimationSetObj* animationSet);
    ~DT_DrawingToolManager() override;

    // Which tool class serves a number in the context of a kind of level. A null factory removes the entry. Managers
    // built afterwards use the registry; those alive keep their tools.
    static void RegisterTool(ToolTypeEnum type, ToolEnum tool, ToolFactory factory);
    static ToolFactory GetToolFactory(ToolTypeEnum type, ToolEnum tool);
    // Installs factories for the scope's life and puts the earlier ones back at its end (tests use stand-ins).
    class ScopedToolFactories
    {
    public:
        ScopedToolFactories() = default;
        ScopedToolFactories(ScopedToolFactories const&) = delete;
        ScopedToolFactories& operator=(ScopedToolFactories const&) = delete;
        ~ScopedToolFactories();
        void Register(ToolTypeEnum type, ToolEnum tool, ToolFactory factory);

    private:
        std::vector<std::tuple<ToolTypeEnum, ToolEnum, ToolFactory>> m_previous;
    };

    // The numbers built in each context, in the order they are built.
    static std::vector<ToolEnum> const& GetVectorToolOrder();
    static std::vector<ToolEnum> const& GetNavigationToolOrder();

    // --- The view ----------------------------------------------------------------------------------------------
    void SetDrawingView(CCanvasView* view) override;
    CCanvasView* GetDrawingView() const override { return m_view; }
    VL_View* GetViewParameters() const;
    // Where the tools' overlays start in the canvas list, so redraws after an edit put them back on top.
    unsigned GetFirstOverlayIndex() const;

    // --- Contexts and tools ------------------------------------------------------------------------------------
    ToolTypeEnum GetToolType() const;
    DT_ToolContext* GetToolContext(ToolTypeEnum type) const;
    DT_ToolContext* GetCurrentToolContext() const { return GetToolContext(GetToolType()); }
    // Null for NoTool, a kind without context and a number the context lacks.
    CDrawTool* GetTool(ToolTypeEnum type, ToolEnum tool) const;
    CDrawTool* GetDrawingTool() const { return m_currentTool; }
    int GetDrawingToolID() const override { return static_cast<int>(m_rememberedTool); }
    ToolEnum GetRememberedTool() const { return m_rememberedTool; }
    DT_ToolsSettings& GrabToolSettings() const { return *m_settings; }
    CDrawTool* ToolInUse() const override { return m_toolInUse ? m_currentTool : nullptr; }
    DT_Selection& GetSelection() const { return *m_selection; }
    DT_CursorManager& GetCursorManager() { return m_cursorManager; }
    DT_ToolGroup const& GetToolGroup(ToolGroupIndex group) const { return m_toolGroups.at(group); }

    // Does nothing during a drag. Otherwise leaves the current tool and makes current the tool of that number in
    // the current context; with none there, the twin manager becomes current. The number is remembered either way.
    void SelectTool(ToolEnum tool);
    void ResetCurrentTool() override;
    // Looks the remembered number up again, in the context of a new level.
    void ChangeToolContext();
    // Zoom and grabber whenever a view or level has the user's attention; others when the current context has them.
    bool ToolShouldBeEnabled(ToolEnum tool) const;
    // The current tool when it supports the feature, else the context's select tool when that one does, else null.
    CDrawTool* GetToolForFeature(CDrawTool::Feature feature) const;
    CDrawTool* GetCurrentSelectionTool() const { return GetToolForFeature(CDrawTool::SelectionFeature); }

    // --- The current drawing -----------------------------------------------------------------------------------
    // The drawing of the current cell; the flag tells whether it was there before.
    GR_DrawingObj* LoadDrawingObj(bool* existed);
    AS_DopeSheetDrawingObj* GetDopeSheetDrawingObj() const;
    // The drawing the tools work on; null forgets it until the current cell changes. A new one empties the selection
    // holder without a backup: the selection belonged to the other drawing.
    void SetDopeSheetDrawingObj(AS_DopeSheetDrawingObj* drawing);
    GR_DrawingObj* GetDrawingObj() const;
    AS_DrawingKey GetCurrentDrawingId() const;
    bool IsLocked() const;
    bool IsInOverrideMode() const { return m_override; }
    // Whether the current drawing is locked; with `warn`, the user is told so.
    bool CheckForLockedDrawing(bool warn) const;
    UndoRedo& GetUndoRedo(GR_DrawingAccess& access);
    // Removes the current drawing: as the undo entry of its creation, or at once without a trace.
    void UnloadDrawingObj(bool asUndoEntry) const;
    // Before every change of the drawing: caches and the selection follow.
    void DrawingIsAboutToBeChanged(GR_VectorDrawingObj const& drawing, UT_Node const& node,
                                   GR_DrawingAccess::GR_Listener::Event const& event);

    // --- The clipboard and the selection commands (DT_DrawingToolManagerEdit.cpp) -----------------------------
    // The clipboard's format names: the current one, written and read, and the older one, only read.
    static UT_String const& GetClipboardFormat();
    static UT_String const& GetOldClipboardFormat();
    // The clipboard offers the current format or, failing that, the older one.
    bool IsClipboardDataAvailable() const;
    // The deleting tool's selection goes as one undo entry under the label; nothing on a locked drawing.
    void DeleteSelection(UT_String const& label);

    // --- The selection holder and the tool selection -----------------------------------------------------------
    // The holder and the current tool's part; restoring reports false when a tool part found no tool to take it.
    virtual bool StoreSelection(CPersistentStore& store);
    virtual bool RestoreSelection(CPersistentStore& store);
    // What StoreSelection writes after the holder's record: the current tool's part.
    void StoreToolSelection(CPersistentStore& store);
    // Empties the current tool's own selection (the select tool keeps the holder's).
    void InitSelection();
    // Back from the backup when the holder is empty.
    void RestoreSelection();
    void ClearSelection(bool backup);
    void FlushSelection();
    bool IsSelectionEmpty();

    // No drawing overrides the wash of the show-strokes mode.
    bool OverrideWashOnCurrentDrawing() const { return false; }

    // --- Input and drawing from the view -----------------------------------------------------------------------
    bool OnKeyUp(PL_Keyboard::Key key) override;
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat, UT_String const& text) override;
    // The text tool, while it types, keeps its keys from the menus.
    bool ClaimsShortcutKey(PL_Keyboard::Key key, PL_Keyboard::Flags flags) const override;
    bool HandleToolMessage(DrawingViewToolMessage message, PL_Keyboard::Flags flags, UT_Point const* points,
                           float* pressures, int count, PL_Window const& window) override;
    void HandlerProximity(ProximityMessage message, PointerTypeMessage pointer) override;
    void SetCurrentCursor(UT_Point const& point) override;
    // Makes current the temporary tool the held keys or the tablet's eraser ask for, or gives the remembered tool
    // back once they are released; true when the current tool changed.
    bool OverrideTool();
    // A temporary editing tool abandons the remembered tool's unfinished gesture; a navigation tool leaves it be.
    void ResetOverridedToolIfNeeded();
    void OnInteractivePlaybackStart() override;
    void OnInteractivePlaybackStop() override;
    void OnCursorMove(UT_Point const& point, DT_OverlayWindow& overlay) override;
    void OnCursorLeave(DT_OverlayWindow& overlay) override;
    // The view's hover and leave reach the cursor on its overlay window, when it has one.
    void OnCursorMove(UT_Point const& point, PL_Window& window) override;
    void OnCursorLeave(PL_Window& window) override;
    using DT_DrawingToolManagerInterface::OnCursorLeave;
    using DT_DrawingToolManagerInterface::OnCursorMove;

    void Draw(CGraphicOps& ops) override;
    void DrawDrawingOverlay(CGraphicOps& ops) override;
    bool DrawCurrentDrawing(CGraphicOps& ops) override;
    bool CurrentDrawingDrawnInWashMode() override;
    // Whether the strokes of the current drawing are shown (the show-strokes overlay).
    bool GetShowStroke() const;
    void SetShowStroke(bool show);
    bool GetDrawOnTop() const override;
    void SetDrawOnTop(bool onTop) override;
    void OnColorChange(CM_ColorId_t const& color) override;

    // --- Observers ---------------------------------------------------------------------------------------------
    void OnUpdateCellIterator(AS_CellIteratorObserverData const& data) override;
    void OnUpdatePenstyleEditor(OB_PenStyleUpdateData const& data) override;
    // Hands each change of the font properties to the current tool (the text tool applies it to its text).
    void OnUpdateFontProperties(OB_FontPropUpdateData const& data) override;
    void OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data) override;

public slots:
    void OnGrabberTool();
    void OnUpdateGrabberTool(GUT_CmdUI* cmdUI);
    void OnCloseGapTool();
    void OnUpdateCloseGapTool(GUT_CmdUI* cmdUI);
    void OnContourEditorTool();
    void OnUpdateContourEditorTool(GUT_CmdUI* cmdUI);
    void OnEditTextureTool();
    void OnUpdateEditTextureTool(GUT_CmdUI* cmdUI);
    void OnEllipseTool();
    void OnUpdateEllipseTool(GUT_CmdUI* cmdUI);
    void OnEraserTool();
    void OnUpdateEraserTool(GUT_CmdUI* cmdUI);
    void OnBrushTool();
    void OnUpdateBrushTool(GUT_CmdUI* cmdUI);
    void OnLineTool();
    void OnUpdateLineTool(GUT_CmdUI* cmdUI);
    void OnPaintTool();
    void OnUpdatePaintTool(GUT_CmdUI* cmdUI);
    void OnPaintUnpaintedTool();
    void OnUpdatePaintUnpaintedTool(GUT_CmdUI* cmdUI);
    void OnPencilTool();
    void OnUpdatePencilTool(GUT_CmdUI* cmdUI);
    void OnPerspectiveTool();
    void OnUpdatePerspectiveTool(GUT_CmdUI* cmdUI);
    void OnDropperTool();
    void OnUpdateDropperTool(GUT_CmdUI* cmdUI);
    void OnPolylineTool();
    void OnUpdatePolylineTool(GUT_CmdUI* cmdUI);
    void OnRectangleTool();
    void OnUpdateRectangleTool(GUT_CmdUI* cmdUI);
    void OnRepositionAllTool();
    void OnUpdateRepositionAllTool(GUT_CmdUI* cmdUI);
    void OnSelectTool();
    void OnUpdateSelectTool(GUT_CmdUI* cmdUI);
    void OnStrokeTool();
    void OnUpdateStrokeTool(GUT_CmdUI* cmdUI);
    void OnUnpaintTool();
    void OnUpdateUnpaintTool(GUT_CmdUI* cmdUI);
    void OnCutterTool();
    void OnUpdateCutterTool(GUT_CmdUI* cmdUI);
    void OnScissorTool();
    void OnUpdateScissorTool(GUT_CmdUI* cmdUI);
    void OnZoomTool();
    void OnUpdateZoomTool(GUT_CmdUI* cmdUI);
    void OnTextTool();
    void OnUpdateTextTool(GUT_CmdUI* cmdUI);

    void OnCycleSelect();
    void OnCycleBrush();
    void OnCyclePaint();
    void OnCycleEraser();
    void OnCycleZoom();

    // The Edit menu in drawing mode (DT_DrawingToolManagerEdit.cpp).
    void cut() override;
    void updateCut(GUT_CmdUI* cmdUI) override;
    void copy() override;
    void updateCopy(GUT_CmdUI* cmdUI) override;
    void paste() override;
    void updatePaste(GUT_CmdUI* cmdUI) override;
    void OnEditPasteSpecial() override;
    void OnUpdateEditPasteSpecial(GUT_CmdUI* cmdUI) override;
    void OnClear() override;
    void OnUpdateClear(GUT_CmdUI* cmdUI) override;
    void selectAll() override;
    void updateSelectAll(GUT_CmdUI* cmdUI) override;
    void deselect() override;
    void updateDeselect(GUT_CmdUI* cmdUI) override;

    // Commands on the selection.
    void OnCommandSmoothSelection();
    void OnUpdateCommandSmoothSelection(GUT_CmdUI* cmdUI);
    void OnFlipHorizontal();
    void OnUpdateFlipHorizontal(GUT_CmdUI* cmdUI);
    void OnFlipVertical();
    void OnUpdateFlipVertical(GUT_CmdUI* cmdUI);
    void OnRotate90CounterClockwise();
    void OnUpdateRotate90CounterClockwise(GUT_CmdUI* cmdUI);
    void OnRotate180();
    void OnUpdateRotate180(GUT_CmdUI* cmdUI);
    void OnRotate90Clockwise();
    void OnUpdateRotate90Clockwise(GUT_CmdUI* cmdUI);
    void OnUpdateTransformSelectionCmd(GUT_CmdUI* cmdUI);
    void OnSendToFront();
    void OnUpdateSendToFront(GUT_CmdUI* cmdUI);
    void OnSendToBack();
    void OnUpdateSendToBack(GUT_CmdUI* cmdUI);
    void OnSendUpOneLayer();
    void OnUpdateSendUpOneLayer(GUT_CmdUI* cmdUI);
    void OnSendDownOneLayer();
    void OnUpdateSendDownOneLayer(GUT_CmdUI* cmdUI);
    void OnGroupSelection();
    void OnUpdateGroupSelection(GUT_CmdUI* cmdUI);
    void OnUnGroupSelection();
    void OnUpdateUnGroupSelection(GUT_CmdUI* cmdUI);
    void OnMergeXLayersTo1();
    void OnUpdateMergeXLayersTo1(GUT_CmdUI* cmdUI);
    void OnMergeXLayersToN();
    void OnUpdateMergeXLayersToN(GUT_CmdUI* cmdUI);
    void OnCommandExtractCenterline();
    void OnUpdateCommandExtractCenterline(GUT_CmdUI* cmdUI);
    void OnBreakTextApart();
    void OnUpdateBreakTextApart(GUT_CmdUI* cmdUI);
    void OnCommandShowHideStroke();
    void OnUpdateCommandShowHideStroke(GUT_CmdUI* cmdUI);

    void OnCommandSnapContour();
    void OnUpdateCommandSnapContour(GUT_CmdUI* cmdUI);
    void OnMergeToTopLayer();
    void OnUpdateMergeToTopLayer(GUT_CmdUI* cmdUI);
    void OnAutoGapDisabled();
    void OnUpdateAutoGapDisabled(GUT_CmdUI* cmdUI);
    void OnAutoGapSmall();
    void OnUpdateAutoGapSmall(GUT_CmdUI* cmdUI);
    void OnAutoGapMedium();
    void OnUpdateAutoGapMedium(GUT_CmdUI* cmdUI);
    void OnAutoGapLarge();
    void OnUpdateAutoGapLarge(GUT_CmdUI* cmdUI);

private:
    void InitPredefinedTools();
    void SetupToolGroups();
    void AttachContextsToView();
    void CycleThroughToolGroupAndSelect(ToolGroupIndex group);
    void ToolCommand(ToolEnum tool);
    void UpdateToolCommand(GUT_CmdUI* cmdUI, ToolEnum tool);
    void CycleCommand(ToolGroupIndex group);
    void GapCommand(int gap);
    // The text tool is the chosen one and exists in the current context.
    bool IsTextToolChosen() const;
    bool TextToolHasSelection() const;
    bool SelectionToolCanCopy() const;
    // Writes the selection tool's clipboard body; false when nothing could be written.
    bool CopySelectionToClipboard();
    // Pastes the clipboard body of the format read at the store version; true when the drawing changed.
    bool PasteFromClipboard(UT_String const& format, int version);
    void TransformSelectionCommand(GR_Matrix2x3 const& matrix, char const* labelKey);
    bool CanTransformSelection() const;
    // Runs a selection operation of the vector context on the holder, then redraws.
    void SelectionOperationCommand(void (*operation)(DT_VectorToolContext&, DT_Selection&));
    // Not locked, a non-empty painted-zone selection and a selection tool that transforms.
    bool CanConvertZoneSelection() const;
    CM_PaletteList* GetPaletteList() const;
    void UpdateGapCommand(GUT_CmdUI* cmdUI, int gap);
    void AttachObservers();
    void DetachObservers();
    ToolEnum ChooseOverrideTool() const;
    bool IsTextToolCurrent() const;
    void InvalidateView() const;
    // The change listener on the vector context's access, and the undo bracket's, go before the accesses do.
    class DT_DrawingChangeListener;
    void AttachDrawingListeners();
    void DetachDrawingListeners();
    DT_VectorToolContext& VectorContext() const;
    // Drawing from a view other than the drawing view or the exposure sheet, past the end of a level: the level's
    // last drawing is exposed up to the frame before the current one first, as an undo entry of its own.
    void LengthenLastExposure(AS_CellIterator& cells);

    std::unique_ptr<ToolTypeEntry> m_entries[5];
    std::unique_ptr<DT_ToolsSettings> m_settings;
    CAnimationSetObj* m_animationSet;
    ToolEnum m_rememberedTool = ToolEnum::NoTool;
    CDrawTool* m_currentTool = nullptr;
    CCanvasView* m_view = nullptr;
    bool m_toolInUse = false;
    bool m_interactivePlayback = false;
    std::vector<DT_ToolGroup> m_toolGroups;
    DT_CursorManager m_cursorManager;
    std::unique_ptr<DT_Selection> m_selection;
    UndoRedo m_undoRedo{*this};
    bool m_override = false;
    bool m_eraserInProximity = false;
    bool m_observing = false;
    // The drawing the selection holder belongs to, and whether the tools are without a drawing (levels going away).
    AS_DopeSheetDrawingObj const* m_selectionDrawing = nullptr;
    bool m_noCurrentDrawing = false;
    void FollowCurrentCell();
    std::unique_ptr<GR_DrawingAccess::GR_Listener> m_changeListener;
    GR_DrawingAccess* m_changeListenedAccess = nullptr;
    // The show-strokes overlay of the current drawing, built at the first redraw that needs it and dropped whenever
    // the drawing, the cell or the scene changes.
    std::unique_ptr<DT_ShowStroke> m_showStroke;
};
