#pragma once

#include "app/timeline/TL_ScrollVisualControl.h"
#include "app/timeline/TL_Selection.h"
#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_GenericVisualControl.h"
#include "app/timeline/toolkit/TL_Listener.h"
#include "app/timeline/toolkit/TL_Notifier.h"
#include "app/timeline/toolkit/TL_SimpleMenuItem.h"
#include "foundation/units/UT_Point.h"

#include <memory>
#include <vector>

class TL_Layer;
class TL_LayerList;

// The rows of the layers pane, stacked; it selects them, shows and hides them, collapses them, drags them to
// another place or parent and takes drags from elsewhere. Every change goes through the layer list.
class TL_LayersControl : public TL_GenericVisualControl, public TL_Listener
{
public:
    explicit TL_LayersControl(TL_VisualControl* parent) : TL_GenericVisualControl(parent) {}

    void SetSize(int width, int height) override;
    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnRightButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnPauseMouseOperation(TL_VisualControl* capture) override;
    void FillMenu(TL_Menu& menu, int x, int y) override;
    void ExecuteMenuCommand(int id) override;
    void OnExternalDrop(unsigned long dropKinds) override;
    // A selection change places the rows again and updates the current look.
    void OnNotified(TL_Notifier* notifier) override;

    void SetLayerList(TL_LayerList* list);
    TL_LayerList* GetLayerList() const { return m_layerList; }
    void UpdateData(bool refresh);
    void UpdateFromList();
    void UpdateCurrentSelectedLayer(bool refresh);
    int GetMinimalHeight() const;
    int GetMinimalWidth() const;
    int GetDropRow() const { return m_dropRow; }
    bool IsDropAllowed() const { return m_dropAllowed; }
    int GetTargetDepth() const { return m_targetDepth; }

private:
    // Where a drop at a row and zone lands: (row + 1, before) after a row that opens or closes a group, (−1, onto)
    // after the last row.
    struct Place
    {
        int index;
        bool onto;
        bool after;
    };
    Place PlaceAt(int row, bool onto, bool after) const;
    int RowAt(int y) const;
    void ReplaceSelection(const TL_Selection& selection);
    void RefreshSelectedRows();
    void StartDragIfMoved(int x, int y);
    void MoveOverRows(int x, int y, PL_Keyboard::Flags flags);
    void SetLineMode(int row, int mode);
    void ResetLines(int row);
    void Drop(PL_Keyboard::Flags flags);
    void ReleaseWithoutDrag(int y, PL_Keyboard::Flags flags);

    TL_LayerList* m_layerList = nullptr;
    int m_dropRow = -1;
    bool m_foreignDrag = false;
    bool m_dropAllowed = false;
    int m_targetDepth = 1;
    PL_Keyboard::Flags m_lastFlags;
    bool m_selectionChangedOnPress = false;
    UT_Point m_pressPoint;
};

// The left pane of the timeline: a band of buttons as high as the tracks pane's ruler (show or hide all, solo, add
// element, delete, add peg, add peg and re-parent, scenes, context menu) over the scrolled rows.
class TL_LayersView : public TL_BasicWindow, public TL_Notifier, public TL_Listener
{
public:
    static constexpr int kBandHeight = 23;

    // The buttons of the band, as the hit test names them.
    enum class Button
    {
        kNone,
        kShowHideAll,
        kScenes,
        kSolo,
        kAddElement,
        kDelete,
        kAddPeg,
        kAddPegReparent,
        kContextMenu,
    };

    TL_LayersView();

    using TL_BasicWindow::SetImplementation;
    void SetImplementation(TL_WindowImplementation* implementation) noexcept override;
    void OnSizeChanged() override;
    void OnPaint(TL_GraphicToolbox* toolbox, const UT_Rect& rect) override;
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnRightButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnLeftDoubleClick(int, int, PL_Keyboard::Flags) override {}
    void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnPauseMouseOperation(TL_VisualControl* capture) override;
    void OnExternalDrop(unsigned long dropKinds) override;
    void FillMenu(TL_Menu& menu, int x, int y) override;
    void ExecuteMenuCommand(int id) override;
    void CloseMenu() override;
    virtual void UpdateData(bool refresh);
    void OnNotified(TL_Notifier* notifier) override;

    void SetLayerList(TL_LayerList* list);
    void SetYScrollPosition(int y, bool refresh);
    int GetYScrollPosition() { return m_scroll.GetYScrollPosition(); }
    void SetCurrentFrame(int frame, bool) { m_currentFrame = frame; }
    int GetCurrentFrame() const { return m_currentFrame; }
    // Which button of the band lies under x, at this view's width.
    Button ButtonAt(int x) const;
    TL_LayersControl& GetLayersControl() { return m_layersControl; }
    TL_ScrollVisualControl& GetScrollControl() { return m_scroll; }
    int GetSceneItemCount() const { return static_cast<int>(m_sceneItems.size()); }

private:
    struct BandLayout
    {
        int eye, solo, add, remove, peg, scene, context;
    };
    BandLayout Widths() const;
    void DrawBand(TL_GraphicToolbox& toolbox);
    void InvalidateBand();
    void PressBand(int x);
    void OpenSceneMenu(int x);
    void ShowBandToolTip(int x);

    TL_LayersControl m_layersControl;
    TL_ScrollVisualControl m_scroll;
    int m_currentFrame = 0;
    bool m_pointerOutsideBand = true;
    std::vector<std::unique_ptr<TL_SimpleMenuItem>> m_sceneItems;
    TL_LayerList* m_layerList = nullptr;
};
