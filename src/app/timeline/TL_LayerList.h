#pragma once

#include "app/timeline/TL_Selection.h"
#include "app/timeline/toolkit/TL_Notifier.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/strings/UT_String.h"

class DD_DropMode;
class TL_BasicWindow;
class TL_DragObject;
class TL_Layer;
class TL_LayersView;
class TL_Menu;
class TL_TracksView;

// What the timeline's panes see of the scene: the rows in display order (rows under a collapsed parent are not
// counted), the selection in display indices, and every operation the panes may ask for. A binding to the scene
// implements the operations and owns the rows. The list's own notifier tells that the list changed; the selection
// notifier tells that the selection did.
//
// The drop place of the move operations: index is the row the drop lands on (−1: the end of the list); onto puts
// the moved rows into that row as its children, otherwise after tells after (true) or before (false) it.
class TL_LayerList : public TL_Notifier
{
public:
    TL_LayerList() = default;
    ~TL_LayerList() override = default;

    virtual void MarkForUpdate(bool mark) = 0;
    virtual void Update(bool force) = 0;
    virtual int GetNumberOfLayers() const = 0;
    virtual TL_Layer* GetLayer(int index) const = 0;
    virtual void CenterOnSelectedLevel() = 0;
    virtual TL_Selection GetSelection() const = 0;
    // The first layer becomes current.
    virtual void SetSelection(const TL_Selection& selection) = 0;
    // Whether a hidden descendant of the row is selected.
    virtual bool ChildIsSelected(int index) const = 0;
    virtual void SetSelectionWithChilds(const TL_Selection& selection) = 0;
    virtual void MoveSelectionOnLayer(int index, bool onto, bool after) = 0;
    virtual bool TestMoveSelectionOnLayer(int index, bool onto, bool after) = 0;
    // Tells the selection listeners (code 0); the panes call it after every SetSelection they make.
    virtual void NotifySelectionListeners();
    virtual void DragSelectionBars(int grabFrame, int frame, PL_Keyboard::Flags flags) = 0;
    virtual void DropSelectionBars(int grabFrame, int frame, PL_Keyboard::Flags flags) = 0;
    virtual bool CanDragSelectionBars(PL_Keyboard::Flags flags) = 0;
    virtual void DragStretchSelectionFromEnd(int frame, PL_Keyboard::Flags flags) = 0;
    virtual void DragStretchSelectionFromStart(int frame, PL_Keyboard::Flags flags) = 0;
    virtual void DropStretchSelectionFromEnd(int frame, PL_Keyboard::Flags flags) = 0;
    virtual void DropStretchSelectionFromStart(int frame, PL_Keyboard::Flags flags) = 0;
    virtual void DragHandle(int frame, PL_Keyboard::Flags flags) = 0;
    virtual void DropHandle(int frame, PL_Keyboard::Flags flags) = 0;
    virtual bool CanStretchSelectionFromStart() = 0;
    virtual bool CanStretchSelectionFromEnd() = 0;
    virtual void DetachSelection() = 0;
    virtual void DeleteSelection() = 0;
    virtual bool IsSelectionCanBeDeleted() const = 0;
    virtual void CollapseLayer(int index) = 0;
    virtual void ExpandLayer(int index) = 0;
    virtual void ShowChildElements(int index, bool show) = 0;
    virtual void RenameSelection() = 0;
    virtual void DeleteSelectionContent(bool special) = 0;
    virtual void ShowAll(bool show) = 0;
    // Whether some row other than a peg is hidden.
    virtual bool TestHidedLayer() = 0;
    // False while an effect's parameter row is selected without its effect; a drag of rows needs true.
    virtual bool IsSelectionComplete() const = 0;
    virtual int GetEffectiveStartFrame() = 0;
    virtual int GetEffectiveNumberOfFrames(bool withGhost) = 0;
    virtual int GetNumberOfFrames(bool withGhost) = 0;
    virtual int GetSelectionStartFrame() = 0;
    virtual int GetSelectionNumberOfFrames() = 0;
    // Selects the rows from fromLayer to toLayer (either direction), each over the cells between the two frames,
    // and stops before the first row that takes no cell selection.
    virtual void SetFramesSelection(int fromLayer, int fromFrame, int toLayer, int toFrame);
    virtual void UpdateBarFirstFrame(int, int) {}
    virtual void UpdateLayerShowState(int index) = 0;
    // The caller's.
    virtual TL_DragObject* CreateSelectionDragObject(bool withLayers, bool withCells) = 0;
    // Clears the drag ghosts of the selected rows.
    virtual void CancelGhostSelection();
    virtual bool TestExternalMoveOnLayer(TL_DragObject& object, DD_DropMode& mode, int index, PL_Keyboard::Flags flags,
                                         bool onto, bool after) = 0;
    virtual bool TestExternalMoveOnTrack(TL_DragObject& object, DD_DropMode& mode, int index, PL_Keyboard::Flags flags,
                                         int frame, bool startedHere) = 0;
    virtual void ExternalMoveOnLayer(TL_DragObject& object, DD_DropMode& mode, int index, PL_Keyboard::Flags flags,
                                     bool onto, bool after) = 0;
    virtual void ExternalMoveOnTrack(TL_DragObject& object, DD_DropMode& mode, int index, PL_Keyboard::Flags flags,
                                     int frame, int frameOffset, bool startedHere) = 0;
    virtual void ClearExternalMoveOnLayer() = 0;
    virtual int GetDragObjectNumberOfLayers(TL_DragObject& object) const = 0;
    virtual int GetDragObjectNumberOfFrames(TL_DragObject& object) const = 0;
    virtual void FillMenuForLayerSelection(TL_Menu& menu) = 0;
    virtual void FillMenuForTrackSelection(TL_Menu& menu) = 0;
    // True when the pane must repaint.
    virtual bool ExecuteMenuCommand(int id, TL_BasicWindow& window) = 0;
    virtual void FillTracksViewMenu(TL_Menu& menu) = 0;
    virtual int GetMaxNumberOfFrames() const = 0;
    virtual int GetMaxNumberOfLayers() const = 0;
    virtual void SetSoloMode(bool solo) = 0;
    virtual bool IsInSoloMode() const = 0;
    virtual void AddPegElement() = 0;
    virtual void AddPegReparent() = 0;
    virtual void AddElement() = 0;
    virtual int GetNumberOfScenes() const = 0;
    virtual UT_String GetSceneName(int index) const = 0;
    virtual int GetCurrentScene() const = 0;
    virtual void SetCurrentScene(int index) = 0;

    // What the rows draw of their relatives. Over the display rows here; a binding may answer from the scene.
    // The smallest start among the row (when it has frames) and its descendants with frames; 0 when none has any.
    virtual int GetChildsStartFrame(int index) const;
    // The largest last frame among the row (counted even without frames) and its descendants with frames.
    virtual int GetChildsEndFrame(int index) const;
    // Whether sound rows draw their waveforms.
    virtual bool MustDrawSoundWaveforms() const { return true; }

    TL_Notifier& GetSelectionNotifier() { return m_selectionNotifier; }
    void AddSelectionListener(TL_Listener& listener) { m_selectionNotifier.AddListener(listener); }
    // −1 when the row is not in the list.
    int GetIndexForLayer(const TL_Layer& layer) const;
    // The number of rows when the row is not in the list.
    int GetLayerIndex(TL_Layer& layer) const;

    void SetLayersView(TL_LayersView* view) { m_layersView = view; }
    TL_LayersView* GetLayersView() const { return m_layersView; }
    void SetTracksView(TL_TracksView* view) { m_tracksView = view; }
    TL_TracksView* GetTracksView() const { return m_tracksView; }

private:
    TL_Notifier m_selectionNotifier;
    TL_LayersView* m_layersView = nullptr;
    TL_TracksView* m_tracksView = nullptr;
};
