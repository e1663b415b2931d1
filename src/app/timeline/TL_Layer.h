#pragma once

#include "app/timeline/TL_RowToggles.h"
#include "app/timeline/TL_Selection.h"
#include "app/timeline/TL_Track.h"
#include "app/timeline/toolkit/TL_BitmapImplementation.h"
#include "app/timeline/toolkit/TL_GenericVisualControl.h"
#include "foundation/strings/UT_String.h"

class TL_Bitmap;
class TL_LayerList;
class TL_TimelineMapper;

// One row of the timeline: the header drawn in the layers pane (visibility toggle, collapse and expand toggles, the
// kind's icon, the name, the annotation mark) and the track it draws in the tracks pane (bar, selection, marks,
// drag ghost). The scene binding builds the rows and keeps them up to date through the setters; a row reads nothing
// of the scene but the cell names of a drawing level and the waveform of a sound level.
class TL_Layer : public TL_GenericVisualControl
{
public:
    enum LineMode : int
    {
        kLineTop = 0,
        kLineNone = 1,
        kLineBottom = 2,
    };
    static constexpr int kLayerHeight = 19;
    static constexpr int kLayerIndent = 20;

    TL_Layer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible, bool hasChildren, bool collapsed,
             bool showChildren, int startFrame, int numberOfFrames, unsigned long barColor, bool hasBackgroundColor,
             unsigned long backgroundColor, const UT_String& annotation, bool special, bool excluded, bool locked);

    static int GetLayerHeight() { return kLayerHeight; }
    static int GetLayerIndent() { return kLayerIndent; }
    // The width of the layers pane's visibility column.
    static int GetRadioButtonExtent();

    void SetBasicWindow(TL_BasicWindow* window) override;
    // Keeps the two toggles centred.
    void SetSize(int width, int height) override;
    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    // Only the visibility toggle takes presses here; the layers pane tests the collapse toggles.
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;

    // x is the tracks control's left in the window, y the row's top; the cells drawn are the visible ones.
    virtual void DrawTrack(TL_GraphicToolbox* toolbox, TL_VisualControl& tracksControl, int x, int y, int cellWidth,
                           bool selected, TL_CellsSelection cells, bool drawGhost, int firstVisibleCell,
                           int visibleCellCount, const TL_TimelineMapper& mapper);
    virtual const TL_Bitmap& GetLayerImage() const = 0;
    virtual bool CanBeParent() const = 0;
    virtual bool CanBeChild() const = 0;
    virtual bool IsMoveable() const { return true; }
    virtual bool IsPreviousLayerFixed() const { return false; }
    virtual bool IsNextLayerFixed() const { return false; }
    virtual bool SupportsCellSelection() const { return false; }
    virtual void DragBar(int grabOffset, int frame, const TL_CellsSelection& cells, PL_Keyboard::Flags flags);
    virtual void DropBar(int grabOffset, int frame, const TL_CellsSelection& cells, PL_Keyboard::Flags flags);
    virtual bool CanDragBar(const TL_CellsSelection& cells, PL_Keyboard::Flags) const { return cells.IsCell(); }
    // offset ≤ 0, counted back from the last frame.
    virtual void DragStretchBarFromStart(int offset, PL_Keyboard::Flags flags);
    // offset: the new last frame, counted from the start.
    virtual void DragStretchBarFromEnd(int offset, PL_Keyboard::Flags flags);
    virtual void DropStretchBarFromStart(int offset, PL_Keyboard::Flags flags);
    virtual void DropStretchBarFromEnd(int offset, PL_Keyboard::Flags flags);
    virtual bool CanStretchBarFromStart() const { return false; }
    virtual bool CanStretchBarFromEnd() const { return false; }
    virtual void DragOverwrite(int frame, int length);
    virtual void ClearOverwrite() { ClearGhost(); }
    virtual void DragHandle(int offset, PL_Keyboard::Flags flags);
    virtual void DropHandle(int offset, PL_Keyboard::Flags flags);
    virtual int GetMinimumNumberOfFrames() const { return 1; }
    // False and the text untouched when there is nothing to tell.
    virtual bool GetToolTip(int frame, UT_String& text) const;
    virtual int GetMaximumFrame(bool withGhost) const;
    virtual void CancelGhostSelection() { ClearGhost(); }
    // −1: no handle.
    virtual int GetHandleFrame() const { return -1; }
    virtual bool DoCellsSelection() const { return true; }
    virtual bool ShouldDrawTopSelectionBar() const { return true; }
    virtual bool ShouldDrawBottomSelectionBar() const { return true; }

    TL_Track& GetTrack() { return m_track; }
    const TL_Track& GetTrack() const { return m_track; }
    const UT_String& GetName() const { return m_name; }
    void SetName(const UT_String& name)
    {
        m_name = name;
        m_minimalWidth = -1;
    }
    int GetDepth() const { return m_depth; }
    void SetDepth(int depth);
    void SetHasChildsAndCollapsed(bool hasChildren, bool collapsed, bool hasChildElements, bool showChildElements);
    bool HasChild() const;
    bool IsCollapsed() const;
    void SetCollapsed(bool collapsed);
    bool IsShowChildElements() const;
    void SetShowChildElements(bool show);
    bool TestCollapseControlHit(int x, int y) const { return m_collapseControl.TestCollapseControlHit(x, y); }
    bool TestShowChildControlHit(int x, int y, bool b) const
    {
        return m_collapseControl.TestShowChildControlHit(x, y, b);
    }
    void SetSelectedMode(bool selected) { m_selected = selected; }
    bool IsSelected() const { return m_selected; }
    void SetChildSelectedMode(bool selected) { m_childSelected = selected; }
    bool IsChildSelected() const { return m_childSelected; }
    void SetLineMode(LineMode mode) { m_lineMode = mode; }
    LineMode GetLineMode() const { return m_lineMode; }
    void SetVisibility(bool visible) { m_visibilityButton.SetState(visible); }
    bool IsShown() const { return m_visibilityButton.GetState(); }
    // The toggle keeps the current look only while the preference asks the selection to stay visible.
    void SetCurrentMode(bool current);
    bool IsCurrent() const { return m_current; }
    void SetAnnotation(const UT_String& annotation) { m_annotation = annotation; }
    const UT_String& GetAnnotation() const { return m_annotation; }
    void SetSpecialFlag(bool special)
    {
        m_special = special;
        m_minimalWidth = -1;
    }
    bool IsSpecial() const { return m_special; }
    void SetExcluded(bool excluded) { m_excluded = excluded; }
    bool IsExcluded() const { return m_excluded; }
    void SetLock(bool locked) { m_locked = locked; }
    bool IsLocked() const { return m_locked; }
    void SetGhostColor(unsigned long colour) { m_ghostColor = colour; }
    int GetGhostStartFrame() const { return m_ghostStart; }
    int GetGhostLength() const { return m_ghostLength; }
    unsigned long GetGhostColor() const { return m_ghostColor; }
    // What the layers pane needs to show the whole header; measured once while the name, depth and look stay.
    int GetMinimalWidth() const;
    TL_RadioButton& GetVisibilityButton() { return m_visibilityButton; }
    TL_CollapseExpandControl& GetCollapseExpandControl() { return m_collapseControl; }

    static constexpr unsigned long kGhostColour = 0x0094DD;
    static constexpr unsigned long kLoopGhostColour = 0x008000;
    static constexpr unsigned long kHandleGhostColour = 0x800000;

protected:
    // The cells of [startFrame, startFrame + frames) seen among the visible cells: o the first, r how many (none
    // when r ≤ 0), and whether the bar's own ends are among them.
    struct Span
    {
        int first = 0;
        int count = 0;
        bool leftEdge = false;
        bool rightEdge = false;
    };
    static Span VisibleSpan(const TL_TimelineMapper& mapper, int startFrame, int frames, int firstVisibleCell,
                            int visibleCellCount);

    void DrawBackgroundTrack(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, bool selected,
                             const TL_CellsSelection& cells, int firstVisibleCell, int visibleCellCount,
                             const TL_TimelineMapper& mapper) const;
    void DrawTrackSelectedCells(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, const TL_CellsSelection& cells,
                                const TL_TimelineMapper& mapper) const;
    void DrawTrackSymbols(TL_GraphicToolbox& toolbox, TL_VisualControl& tracksControl, int x, int y, int cellWidth,
                          bool selected, const TL_CellsSelection& cells, int firstVisibleCell, int visibleCellCount,
                          const TL_TimelineMapper& mapper) const;
    void DrawTrackGhost(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, const TL_TimelineMapper& mapper) const;
    void DrawMiniBar(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, int firstVisibleCell,
                     int visibleCellCount, const TL_TimelineMapper& mapper, int startFrame, int frameCount) const;
    // The mini bar over the frames of the row and its descendants.
    void DrawChildrenMiniBar(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, int firstVisibleCell,
                             int visibleCellCount, const TL_TimelineMapper& mapper, const TL_LayerList* list) const;
    // A cell-by-cell fill of [p, q) in a track, one pixel in at each side.
    static void FillCells(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, int p, int q, unsigned long colour);
    // White lines between the cells first .. last.
    static void DrawCellSeparators(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, int first, int last);
    void StartGhost(int start, int length, unsigned long colour);
    void ClearGhost();
    // The picture, made from the window's predefined images the first time a window can make it.
    const TL_Bitmap& PredefinedImage(TL_Bitmap& bitmap, TL_BitmapImplementation::Predefined picture) const;

private:
    const TL_Bitmap& AnnotationImage() const;
    unsigned long HeaderFill(const TL_GraphicToolbox& toolbox) const;
    unsigned long HeaderTextColour(const TL_GraphicToolbox& toolbox) const;
    void DrawVisibilityColumn(TL_GraphicToolbox& toolbox, int y, unsigned long fill);
    void PlaceToggles();

    UT_String m_name;
    int m_depth;
    bool m_locked;
    TL_Track m_track;
    TL_RadioButton m_visibilityButton;
    TL_CollapseExpandControl m_collapseControl;
    bool m_selected = false;
    LineMode m_lineMode = kLineNone;
    bool m_current = false;
    bool m_childSelected = false;
    int m_ghostStart = 0;
    int m_ghostLength = 0;
    unsigned long m_ghostColor = kGhostColour;
    int m_lastXOrigin = 0;
    UT_String m_annotation;
    bool m_special;
    bool m_excluded;
    // Measuring text opens a painter: the layers pane asks for every row at every layout.
    mutable int m_minimalWidth = -1;
};
