#pragma once

#include "document/commands/DC_Command.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_MediaName.h"

#include <vector>

class GUT_CommandContext;

// How long drawings stay exposed. An exposure is a run of cells of a drawing level showing one drawing; an empty
// cell is an exposure of one frame.

// Makes count exposures from the top frame length frames long, or (with a negative length) gives the exposures from
// the top frame the saved lengths again. Its inverse restores the lengths it found.
class DC_RestoreTimingCommand : public DC_Command
{
public:
    DC_RestoreTimingCommand(CAnimationSetObj* animationSet, bool notify, bool currentFrameOnly, int length,
                            std::vector<int>& savedLengths, int count, const AS_CellIterator& iterator,
                            const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    void RestoreContext() override;

private:
    bool m_currentFrameOnly;
    int m_length;
    std::vector<int> m_savedLengths;
    int m_count;
    AS_CellIterator m_iterator;
};

// Repeats the selected cells cycles - 1 times below themselves.
class DC_CycleCommand : public DC_Command
{
public:
    DC_CycleCommand(CAnimationSetObj* animationSet, const AS_CellIterator& iterator, const AS_DopeSheetId& scene,
                    int cycles);
    UT_Command* Execute() override;

private:
    int m_extraCopies;
    AS_CellIterator m_iterator;
};

// Lengthens (delta > 0) or shortens the exposure at the current cell; on a column that is not a drawing level, or
// at an empty cell, inserts one empty cell or removes |delta| cells. Returns the inverse, null when nothing applied.
UT_Command* DC_AddRemoveExposure(CAnimationSetObj* animationSet, bool notify, int delta,
                                 const AS_CellIterator& iterator, const AS_DopeSheetId& scene);

// Fills frames from the current one with the drawings from (fromMedia, fromDrawing) to (toMedia, toDrawing) of the
// media list, each exposed exposeEach frames and the last one exposeLast, looping (or going back and forth with
// pingPong) until the frames are filled. Inserts the frames or overwrites the cells. Returns the inverse, null when
// the column is not a drawing level or the positions are not in the list.
UT_Command* DC_AdvancedColumnate(CAnimationSetObj* animationSet, const AS_CellIterator& iterator,
                                 const std::vector<AS_MediaName>& media, unsigned int fromMedia,
                                 unsigned int fromDrawing, unsigned int toMedia, unsigned int toDrawing,
                                 unsigned int exposeEach, unsigned int exposeLast, unsigned int frames,
                                 unsigned int pingPong, bool insert, const GUT_CommandContext& context);
