/*
 * Changes cells over time: sets exposure lengths, adds or removes exposure at the current cell,
 * fills a column from a media list and repeats a selection. Each edit acts at once and hands its
 * caller a command that undoes it, or a refusal or null when the request is turned down. Lengths
 * and frame totals are checked against the drop limit before cells change, so a rejected request
 * leaves the column as it was. The free functions narrow the iterator to the frames concerned and
 * pass much of the work on to the timing, cell and peg commands.
 */
#include "document/commands/DC_TimingCommand.h"

#include "document/commands/DC_CellCommand.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/GUT_CommandContext.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <algorithm>
#include <memory>

namespace {

using Kind = AS_DopeSheetUpdateData;

// Serves for lengths and for counts. Zero and the drop limit itself are both accepted; a negative
// value is not.
bool IsBoundedLength(int length)
{
    return length >= 0 && length <= DD_DragUtil::kMaxDropFrames;
}

// The frames [first, first + count) of the iterator's current column, current at the first.
AS_CellIterator ColumnFrames(const AS_CellIterator& iterator, int first, int count)
{
    AS_CellIterator narrowed(iterator);
    const AS_COVisIdx column = iterator.GetCurrentPos().GetLevel();
    // Selections include their last frame, hence the minus one: first 10 and count 3 select frames
    // 10 to 12.
    narrowed.SetSelection(first, column, first + count - 1, column);
    narrowed.SetCurrentPos(first, column);
    return narrowed;
}

// A result that changed nothing counts as no inverse.
UT_Command* InverseOrNull(UT_Command* result)
{
    // Takes ownership of the result. A refusal is deleted here, so the caller has one test to
    // make, for null.
    if (UT_Command::IsRefusal(result)) {
        delete result;
        return nullptr;
    }
    return result;
}

// A position (media m, drawing k) of the columnate walk over the media list.
struct Position
{
    // Both are indices from zero: the first into the media list, the second into that medium's
    // m_items.
    unsigned media;
    unsigned drawing;
    friend bool operator==(const Position&, const Position&) = default;
};

// The media index is tested first, so the list is not read past its end. A medium without drawings
// has no valid position.
bool IsValid(const std::vector<AS_MediaName>& media, Position at)
{
    return at.media < media.size() && at.drawing < media[at.media].m_items.size();
}

// The next position in the direction, skipping media without drawings; false past either end of the list.
bool Advance(const std::vector<AS_MediaName>& media, Position& at, bool forward)
{
    // Needs a valid position to start from, and leaves it unchanged when it returns false. With
    // media of 3, 0 and 2 drawings, forward from (0, 2) gives (2, 0), and backward from (2, 0)
    // gives (0, 2).
    if (forward) {
        if (at.drawing + 1 < media[at.media].m_items.size()) {
            ++at.drawing;
            return true;
        }
        for (unsigned m = at.media + 1; m < media.size(); ++m) {
            if (!media[m].m_items.empty()) {
                at = {m, 0};
                return true;
            }
        }
        return false;
    }
    if (at.drawing > 0) {
        --at.drawing;
        return true;
    }
    // The test comes before the decrement, so the search starts at the medium before the current
    // one and the unsigned index is not used after passing zero.
    for (unsigned m = at.media; m-- > 0;) {
        if (!media[m].m_items.empty()) {
            at = {m, unsigned(media[m].m_items.size() - 1)};
            return true;
        }
    }
    return false;
}

} // namespace

// --- DC_RestoreTimingCommand -------------------------------------------------------------------------------------

DC_RestoreTimingCommand::DC_RestoreTimingCommand(CAnimationSetObj* animationSet, bool notify, bool currentFrameOnly,
                                                 int length, std::vector<int>& savedLengths, int count,
                                                 const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_currentFrameOnly(currentFrameOnly), m_length(length),
      m_savedLengths(savedLengths), m_count(count), m_iterator(iterator)
{
}

// A negative m_length replays m_savedLengths, one exposure each; otherwise m_count exposures of
// m_length frames are made. Only the values of the mode in use are checked against the limit.
UT_Command* DC_RestoreTimingCommand::Execute()
{
    AS_DrawingLevelObj* level = m_iterator.GetCurrentDrawingLevelPtr();
    const bool bounded = m_length < 0 ? std::all_of(m_savedLengths.begin(), m_savedLengths.end(), IsBoundedLength)
                                      : IsBoundedLength(m_length) && IsBoundedLength(m_count);
    if (!level || !bounded)
        return UT_Command::Refused();
    const int top = m_iterator.GetTopFrame();
    std::vector<int> saved;
    // Must be read before SetTiming changes the exposures: these lengths are what the inverse puts
    // back.
    level->GetRangeTiming(top, m_currentFrameOnly ? top : m_iterator.GetBottomFrame(), saved);

    int start = -1;
    int end = -1;
    if (m_length < 0) {
        // Each exposure starts where the one before it ends. From frame 5 with saved lengths 3, 2
        // and 4, the calls go to frames 5, 8 and 10. Start is kept from the first call and end
        // from the last.
        int frame = top;
        for (std::size_t i = 0; i < m_savedLengths.size(); ++i) {
            int s = -1;
            level->SetTiming(unsigned(std::max(frame, 0)), 1, m_savedLengths[i], s, end);
            if (i == 0)
                start = s;
            frame += m_savedLengths[i];
        }
    } else {
        level->SetTiming(unsigned(std::max(top, 0)), m_count, m_length, start, end);
    }
    m_count = end - start;
    // End is one past the last frame touched, so the selection stops at end - 1. The iterator must
    // cover the new frames, because the inverse gets it and reads its own lengths to save from
    // that range. Both values stay -1 when the saved list is empty.
    if (start != -1 && end != -1 && end != 0) {
        const AS_COVisIdx left = m_iterator.GetLeftIdx();
        m_iterator.SetSelection(start, left, end - 1, m_iterator.GetRightIdx());
        m_iterator.SetCurrentPos(m_iterator.GetCurrentFrame(), left);
        if (IsNotify()) {
            AS_GlobalCellIteratorObservable.CopySelection(m_iterator);
            GetNotifProxy()->NotifyTiming(nullptr, Kind::kTimingChanged, m_iterator);
        }
    }
    // Length -1 puts the inverse in replay mode, and false for the current frame only makes it
    // save the lengths of the whole range in its turn.
    return new DC_RestoreTimingCommand(GetAnimationSet(), IsNotify(), false, -1, saved, m_count, m_iterator,
                                       GetSceneId());
}

void DC_RestoreTimingCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

// --- DC_AddRemoveExposure ----------------------------------------------------------------------------------------

UT_Command* DC_AddRemoveExposure(CAnimationSetObj* animationSet, bool notify, int delta,
                                 const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
{
    // The lower limit is tested before delta is negated below, so the negation cannot overflow.
    if (delta == 0 || delta < -DD_DragUtil::kMaxDropFrames || delta > DD_DragUtil::kMaxDropFrames)
        return nullptr;
    const int frame = iterator.GetCurrentFrame();
    const int size = delta < 0 ? -delta : delta;
    const AS_CellIterator narrowed = ColumnFrames(iterator, frame, size);
    AS_DrawingLevelObj* drawings = iterator.GetCurrentDrawingLevelPtr();
    // Only lengthening a drawing is a change of timing. Shortening one, or working at an empty
    // cell, goes on to the cell commands below.
    if (delta > 0 && drawings && frame >= 0 && !drawings->GetCellName(unsigned(frame)).empty()) {
        std::vector<int> lengths;
        drawings->GetRangeTiming(frame, frame, lengths);
        // A negative sum would put the timing command in its replay mode instead of setting a
        // length.
        if (lengths.empty() || lengths.front() + delta < 0)
            return nullptr;
        std::vector<int> saved{lengths.front()};
        // A drawing exposed for 3 frames with delta 2 becomes one exposure of 5. The command can
        // live on the stack, because the inverse it returns is an object of its own.
        DC_RestoreTimingCommand longer(animationSet, true, false, lengths.front() + delta, saved, 1, narrowed, scene);
        return InverseOrNull(longer.Execute());
    }
    AS_DopeSheetLevelObj* level = iterator.GetCurrentLevelPtr();
    // Also catches a column without a level, since casting null gives null.
    if (!dynamic_cast<AS_CellLevelInterface*>(level))
        return nullptr;
    // A peg's frames carry its functions' keys, which must move with the frames rather than be cut through.
    if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level)) {
        DC_UpdatePegCommand::stPegData_t data;
        data.frame = frame;
        data.firstNumber = delta;
        DC_UpdatePegCommand change(animationSet, peg->GetLevelId(), DC_UpdatePegCommand::eAddRemoveExposure, data,
                                   scene);
        return InverseOrNull(change.Execute());
    }
    DD_DropMode mode(DD_DropMode::eInsert);
    mode.m_removeMode = DD_DropMode::eRemoveAndShift;
    mode.m_drawingMode = 2;
    if (delta > 0) {
        DC_CreateCellsCommand create(animationSet, notify, 1, false, narrowed, mode, scene);
        return InverseOrNull(create.Execute());
    }
    DC_RemoveCellsCommand remove(animationSet, notify, narrowed, mode, scene, -1);
    return InverseOrNull(remove.Execute());
}

// --- DC_AdvancedColumnate ----------------------------------------------------------------------------------------

UT_Command* DC_AdvancedColumnate(CAnimationSetObj* animationSet, const AS_CellIterator& iterator,
                                 const std::vector<AS_MediaName>& media, unsigned int fromMedia,
                                 unsigned int fromDrawing, unsigned int toMedia, unsigned int toDrawing,
                                 unsigned int exposeEach, unsigned int exposeLast, unsigned int frames,
                                 unsigned int pingPong, bool insert, const GUT_CommandContext& context)
{
    AS_DrawingLevelObj* level = iterator.GetCurrentDrawingLevelPtr();
    const Position from{fromMedia, fromDrawing};
    const Position to{toMedia, toDrawing};
    // These checks come before the inverse is built and before cells are inserted. The limit on
    // frames also makes the cast to int below exact.
    if (!level || !IsValid(media, from) || !IsValid(media, to) || frames == 0 ||
        frames > unsigned(DD_DragUtil::kMaxDropFrames))
        return nullptr;
    const int origin = iterator.GetCurrentFrame();
    const int height = int(frames);
    const AS_CellIterator range = ColumnFrames(iterator, origin, height);
    const AS_DopeSheetId& scene = context.GetSceneId();

    // Made before the column changes: the overwrite inverse has to bring back the cells that the
    // fill is about to replace. For an insertion, removing the range and shifting is enough.
    std::unique_ptr<UT_Command> inverse;
    if (insert) {
        DD_DropMode remove(DD_DropMode::eInsert);
        remove.m_removeMode = DD_DropMode::eRemoveAndShift;
        inverse = std::make_unique<DC_RemoveCellsCommand>(animationSet, true, range, remove, scene, -1);
        level->CreateCells(origin, true, height);
    } else {
        inverse = std::make_unique<DC_AddCellsCommand>(animationSet, true, range, DD_DropMode(DD_DropMode::eOverwrite),
                                                       DD_DragMode(true), scene);
    }

    // Positions compare by media first, then by drawing: from (2, 0) to (0, 1) walks backward.
    // Equal ends count as forward, and cannot bounce because there is nowhere to turn back to.
    bool forward = from.media < to.media || (from.media == to.media && from.drawing <= to.drawing);
    const bool bounce = pingPong != 0 && !(from == to);
    // Exposures of 0 frames write nothing; when every position of the walk has one, nothing would ever be filled.
    const bool fills = exposeLast > 0 || (exposeEach > 0 && !(from == to));
    Position at = from;
    bool headingToEnd = true;
    int frame = origin;
    // With nothing to fill the loop is skipped, but frames already inserted stay in, and the
    // returned inverse still removes them.
    unsigned left = fills ? frames : 0;
    while (left > 0) {
        // Three drawings, 2 frames each and 4 for the last, over 10 frames give 2, 2, 4 and then
        // the first again for 2. With pingPong the final 2 go to the second drawing instead. The
        // last exposure is cut to the frames left.
        const unsigned exposure = std::min(at == to ? exposeLast : exposeEach, left);
        if (exposure > 0) {
            level->SetCellName(media[at.media], int(at.drawing), unsigned(frame), exposure);
            frame += int(exposure);
            left -= exposure;
            if (left == 0)
                break;
        }
        // A turn reverses the direction and then advances, so the drawing at the turn is not
        // exposed twice in a row. Without bounce the walk restarts at from, which must skip the
        // advance.
        if (headingToEnd && at == to) {
            if (!bounce) {
                at = from;
                continue;
            }
            forward = !forward;
            headingToEnd = false;
        } else if (!headingToEnd && at == from) {
            forward = !forward;
            headingToEnd = true;
        }
        if (!Advance(media, at, forward))
            break;
    }
    animationSet->GetDopeSheetNotifProxy()->NotifyTiming(nullptr, AS_DopeSheetUpdateData::kTimingChanged, range);
    return inverse.release();
}

// --- DC_CycleCommand ---------------------------------------------------------------------------------------------

DC_CycleCommand::DC_CycleCommand(CAnimationSetObj* animationSet, const AS_CellIterator& iterator,
                                 const AS_DopeSheetId& scene, int cycles)
    : DC_Command(animationSet, true, scene), m_extraCopies(cycles - 1), m_iterator(iterator)
{
}

UT_Command* DC_CycleCommand::Execute()
{
    const int top = m_iterator.GetTopFrame();
    const int bottom = m_iterator.GetBottomFrame();
    const int height = bottom - top + 1;
    // Dividing the limit by the height avoids the overflow that multiplying copies by height could
    // cause.
    if (!m_iterator.GetDopeSheet() || m_extraCopies < 0 ||
        (m_extraCopies > 0 && height > 0 && m_extraCopies > DD_DragUtil::kMaxDropFrames / height))
        return UT_Command::Refused();
    // The selection is stored once, before any insertion, and each copy is loaded from that one
    // file.
    const std::unique_ptr<DB_MemFile> stored(DD_DragUtil::StoreSelection(m_iterator, DD_DragMode(true), DD_DropMode()));
    const AS_COVisIdx left = m_iterator.GetLeftIdx();
    const AS_COVisIdx right = m_iterator.GetRightIdx();
    AS_CellIterator working(m_iterator);
    working.SetSelection(bottom + 1, left, bottom + 1, right);
    working.SetCurrentPos(bottom + 1, left);

    const DD_DropMode insert(DD_DropMode::eInsert);
    unsigned dropped = 0;
    for (int i = 0; stored && i < m_extraCopies; ++i) {
        // Goes back to the start of the file, which the previous load has read through.
        stored->Reset();
        CPersistentStore store(*stored, true);
        unsigned columns = 0;
        unsigned frames = 0;
        // The undo of a single copy is dropped: the one removal returned at the end covers all the
        // copies.
        const std::unique_ptr<UT_Command> undo(DD_DragUtil::LoadSelection(
            false, GetAnimationSet(), working, store, insert, false, false, true, columns, frames, false));
        dropped = frames;
    }

    // Puts the shared selection on the original cells rather than on the copies.
    AS_GlobalCellIteratorObservable.SetSelection(top, left, bottom, right);
    AS_GlobalCellIteratorObservable.SetCurrentPos(top, right);
    GetNotifProxy()->NotifyTiming(nullptr, AS_DopeSheetUpdateData::kTimingChanged, working);

    // Frames 1 to 4 with 3 cycles insert 2 copies of 4 frames, so the inverse removes frames 5 to
    // 12.
    const int inserted = m_extraCopies * int(dropped);
    working.SetSelection(bottom + 1, left, bottom + inserted, right);
    working.SetCurrentPos(bottom + 1, left);
    DD_DropMode reversed;
    insert.Reverse(reversed);
    return new DC_RemoveCellsCommand(GetAnimationSet(), true, working, reversed, GetSceneId(), -1);
}
