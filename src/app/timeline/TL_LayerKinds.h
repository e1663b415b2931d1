/*
 * Declares the row kinds of the timeline. Each derives from TL_Layer, supplies its own picture and
 * answers the base's questions about parents, children, stretching and moving with values that are
 * mostly fixed per kind. Kinds whose track shows more than the base draws override DrawTrack. Peg
 * and effect rows share one duration through TL_DurationLayer, which reports it as the handle's
 * frame. Several kinds keep a pointer to the TL_LayerList, through which a row can ask about other
 * rows.
 */
#pragma once

#include "app/timeline/TL_FrameSymbol.h"
#include "app/timeline/TL_Layer.h"
#include "document/media/MMX_SoundData.h"

// Pointers to these types are all that this header needs, so forward declarations do, and
// includers are spared the definitions.
class AS_DrawingLevelObj;
class AS_SoundLevel;
class TL_LayerList;

// A drawing level, vector or bitmap. Its tool tip is the cell's name.
class TL_ElementLayer : public TL_Layer
{
public:
    // The level and the bitmap flag are settled here: the other members are const or static, so a
    // row that must show another level or turn from vector to bitmap has to be built anew.
    TL_ElementLayer(TL_VisualControl* parent, AS_DrawingLevelObj* level, const UT_String& name, int depth, bool visible,
                    bool hasChildren, bool collapsed, bool showChildren, int startFrame, int numberOfFrames,
                    unsigned long barColor, bool hasBackgroundColor, unsigned long backgroundColor, bool excluded,
                    bool bitmap, bool locked, const UT_String& annotation);

    const TL_Bitmap& GetLayerImage() const override;
    bool CanBeParent() const override { return false; }
    bool CanBeChild() const override { return true; }
    bool GetToolTip(int frame, UT_String& text) const override;
    bool IsBitmapLayer() const { return m_bitmap; }
    AS_DrawingLevelObj* GetDrawingLevel() const { return m_level; }

    // Where a drawing starts, and where it repeats the previous cell's.
    static TL_DrawingSymbol* GetDrawingSymbol();
    // Static like the symbol above: it is asked for without a row, so its look cannot depend on a
    // row's level or colour.
    static TL_DrawingSymbol* GetRepetitionDrawingSymbol();

private:
    // No destructor is declared, so the row does not delete the level; it must outlive the row's
    // use of it.
    AS_DrawingLevelObj* m_level;
    bool m_bitmap;
};

// Durations of pegs and effects: the handle marks where the function ends; exposure past it loops the function.
class TL_DurationLayer : public TL_Layer
{
public:
    using TL_Layer::TL_Layer;

    // The shortest bar a peg or effect reports is two frames; code that shortens a bar has to ask
    // for this limit rather than assume one.
    int GetMinimumNumberOfFrames() const override { return 2; }
    bool CanStretchBarFromStart() const override { return true; }
    bool CanStretchBarFromEnd() const override { return true; }
    // The duration is returned as it is, without the track's start frame: a duration of 12 gives
    // 12 even when the bar starts at frame 30.
    int GetHandleFrame() const override { return m_duration; }
    void DropHandle(int offset, PL_Keyboard::Flags flags) override;
    // Both steps of a stretch from the end are shared by pegs and effects. For the start of the
    // bar they differ: the peg overrides the drag and the drop, the effect the drop alone.
    void DragStretchBarFromEnd(int offset, PL_Keyboard::Flags flags) override;
    void DropStretchBarFromEnd(int offset, PL_Keyboard::Flags flags) override;

protected:
    // The inherited constructors take no duration, so this is 0 until a derived row stores its
    // own. It is separate from the track's number of frames, and changing one does not change the
    // other.
    int m_duration = 0;
};

// A peg row, which may hold other rows and sit under one. Its length and its duration are two
// numbers: with 20 exposed frames and a duration of 8, the handle is at 8 and the remaining 12
// frames loop the function.
class TL_PegLayer : public TL_DurationLayer
{
public:
    // numberOfFrames is the length of the bar and pegDuration the length of the function, so the
    // two may differ from the start.
    TL_PegLayer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible, bool hasChildren,
                bool collapsed, bool showChildren, int startFrame, int numberOfFrames, unsigned long barColor,
                bool hasBackgroundColor, unsigned long backgroundColor, const UT_String& annotation, bool excluded,
                bool locked, int pegDuration, TL_LayerList* layerList);

    const TL_Bitmap& GetLayerImage() const override;
    bool CanBeParent() const override { return true; }
    bool CanBeChild() const override { return true; }
    void DrawTrack(TL_GraphicToolbox* toolbox, TL_VisualControl& tracksControl, int x, int y, int cellWidth,
                   bool selected, TL_CellsSelection cells, bool drawGhost, int firstVisibleCell, int visibleCellCount,
                   const TL_TimelineMapper& mapper) override;
    void DragStretchBarFromStart(int offset, PL_Keyboard::Flags flags) override;
    void DropStretchBarFromStart(int offset, PL_Keyboard::Flags flags) override;

    // Stores the value as given and repaints nothing; its range and the refresh are the caller's
    // part. GetHandleFrame answers with the new value from then on.
    void SetPegDuration(int duration) { m_duration = duration; }
    int GetPegDuration() const { return m_duration; }
    // One of the 81 shared marks.
    static TL_PegSymbol* GetKeyFrameSymbol(TL_PegSymbol::FrameType motionPath, TL_PegSymbol::FrameType rotation,
                                           TL_PegSymbol::FrameType scale, TL_PegSymbol::FrameType childPeg);

private:
    // The row's way to its relatives: the list can tell the first and last frames of the rows
    // below this one, which the row itself does not hold. The row does not delete the list.
    TL_LayerList* m_layerList;
};

// Stretches at both ends like a peg row, but comes straight from TL_Layer: it has no duration,
// hence no handle or looping of its own.
class TL_CameraLayer : public TL_Layer
{
public:
    TL_CameraLayer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible, bool hasChildren,
                   bool collapsed, bool showChildren, int startFrame, int numberOfFrames, unsigned long barColor,
                   bool hasBackgroundColor, unsigned long backgroundColor, const UT_String& annotation, bool special,
                   bool excluded, TL_LayerList* layerList);

    const TL_Bitmap& GetLayerImage() const override;
    bool CanBeParent() const override { return false; }
    bool CanBeChild() const override { return true; }
    int GetMinimumNumberOfFrames() const override { return 2; }
    bool CanStretchBarFromStart() const override { return true; }
    bool CanStretchBarFromEnd() const override { return true; }
    void DrawTrack(TL_GraphicToolbox* toolbox, TL_VisualControl& tracksControl, int x, int y, int cellWidth,
                   bool selected, TL_CellsSelection cells, bool drawGhost, int firstVisibleCell, int visibleCellCount,
                   const TL_TimelineMapper& mapper) override;

private:
    TL_LayerList* m_layerList;
};

// An effect row. It shares the duration rules of the peg, may hold rows and sit under one, and
// adds two flags about child groups and parameters.
class TL_EffectLayer : public TL_DurationLayer
{
public:
    TL_EffectLayer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible, bool hasChildren,
                   bool collapsed, bool showChildren, int startFrame, int numberOfFrames, unsigned long barColor,
                   bool hasBackgroundColor, unsigned long backgroundColor, const UT_String& annotation, bool excluded,
                   TL_LayerList* layerList, int effectDuration, bool hasParameters);

    const TL_Bitmap& GetLayerImage() const override;
    bool CanBeParent() const override { return true; }
    bool CanBeChild() const override { return true; }
    void DrawTrack(TL_GraphicToolbox* toolbox, TL_VisualControl& tracksControl, int x, int y, int cellWidth,
                   bool selected, TL_CellsSelection cells, bool drawGhost, int firstVisibleCell, int visibleCellCount,
                   const TL_TimelineMapper& mapper) override;
    // The drop alone is overridden, so while the start of the bar is being dragged an effect row
    // acts as the base does.
    void DropStretchBarFromStart(int offset, PL_Keyboard::Flags flags) override;

    void SetEffectDuration(int duration) { m_duration = duration; }
    int GetEffectDuration() const { return m_duration; }
    void SetIncludeChildGroups(bool include) { m_includeChildGroups = include; }
    bool IncludeChildGroups() const { return m_includeChildGroups; }
    bool HasParameters() const { return m_hasParameters; }
    static TL_KeyFrameSymbol* GetKeyFrameSymbol();

private:
    // Concerns the cells past the duration: a bar of 25 frames with a duration of 10 has 15 of
    // them. It is const, so drawing leaves the row's state alone.
    void DrawBeyondDuration(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, bool selected,
                            const TL_CellsSelection& cells, const TL_TimelineMapper& mapper) const;

    TL_LayerList* m_layerList;
    // The constructor has no argument for this, so a row starts with true and the setter is how
    // its creator changes it.
    bool m_includeChildGroups = true;
    bool m_hasParameters;
};

// A parameter group of an effect: fixed under its effect, always in italics.
class TL_EffectPrmLayer : public TL_Layer
{
public:
    TL_EffectPrmLayer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible, bool hasChildren,
                      bool collapsed, bool showChildren, int startFrame, int numberOfFrames, unsigned long barColor,
                      bool hasBackgroundColor, unsigned long backgroundColor, const UT_String& annotation,
                      bool excluded, bool nextLayerFixed, TL_LayerList* layerList);

    const TL_Bitmap& GetLayerImage() const override;
    bool CanBeParent() const override { return true; }
    bool CanBeChild() const override { return true; }
    // A parameter row cannot be moved by itself; this goes with the fixed join to the row above,
    // which a move would break.
    bool IsMoveable() const override { return false; }
    bool IsPreviousLayerFixed() const override { return true; }
    // Unlike the join above, the join below differs from row to row, so the creator of the rows
    // decides it at construction.
    bool IsNextLayerFixed() const override { return m_nextLayerFixed; }
    void DrawTrack(TL_GraphicToolbox* toolbox, TL_VisualControl& tracksControl, int x, int y, int cellWidth,
                   bool selected, TL_CellsSelection cells, bool drawGhost, int firstVisibleCell, int visibleCellCount,
                   const TL_TimelineMapper& mapper) override;

private:
    TL_LayerList* m_layerList;
    bool m_nextLayerFixed;
};

// The plainest kind: it stores nothing and draws no track of its own, so the base's drawing,
// minimum length and stretch answers hold for it.
class TL_MediaLayer : public TL_Layer
{
public:
    TL_MediaLayer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible, bool hasChildren,
                  bool collapsed, bool showChildren, int startFrame, int numberOfFrames, unsigned long barColor,
                  bool hasBackgroundColor, unsigned long backgroundColor, const UT_String& annotation, bool excluded,
                  bool locked);

    const TL_Bitmap& GetLayerImage() const override;
    bool CanBeParent() const override { return false; }
    bool CanBeChild() const override { return true; }
};

// The one kind here that can be neither parent nor child, so a sound row has no place inside a
// hierarchy of rows.
class TL_SoundLayer : public TL_Layer
{
public:
    TL_SoundLayer(TL_VisualControl* parent, const UT_String& name, int depth, bool visible, bool hasChildren,
                  bool collapsed, bool showChildren, int startFrame, int numberOfFrames, unsigned long barColor,
                  bool hasBackgroundColor, unsigned long backgroundColor, const UT_String& annotation, bool excluded,
                  AS_SoundLevel* level, TL_LayerList* layerList);

    const TL_Bitmap& GetLayerImage() const override;
    bool CanBeParent() const override { return false; }
    bool CanBeChild() const override { return false; }
    void DrawTrack(TL_GraphicToolbox* toolbox, TL_VisualControl& tracksControl, int x, int y, int cellWidth,
                   bool selected, TL_CellsSelection cells, bool drawGhost, int firstVisibleCell, int visibleCellCount,
                   const TL_TimelineMapper& mapper) override;
    // The waveform's base would hide under the bottom marks.
    bool ShouldDrawBottomSelectionBar() const override { return !DrawsWaveform(); }
    AS_SoundLevel* GetSoundLevel() const { return m_level; }

protected:
    // The level's amplitude pairs over frames first .. last.
    virtual void ReadWaveForm(int first, int last, MMX_SoundData::WaveForm& pairs) const;

private:
    // ShouldDrawBottomSelectionBar returns the opposite of this. The track drawing has to follow
    // the same answer, or waveform and bottom marks would overlap or both be missing.
    bool DrawsWaveform() const;
    // Gets a count of cells, while ReadWaveForm takes an inclusive last frame: 25 cells from cell
    // 40 end at cell 64, not 65.
    void DrawWaveform(TL_GraphicToolbox& toolbox, int x, int y, int cellWidth, bool selected,
                      const TL_CellsSelection& cells, int firstVisibleCell, int visibleCellCount,
                      const TL_TimelineMapper& mapper) const;

    // Not deleted by the row, which declares no destructor.
    AS_SoundLevel* m_level;
    TL_LayerList* m_layerList;
};
