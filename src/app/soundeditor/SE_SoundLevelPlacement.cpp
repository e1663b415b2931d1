// Where the clips of the edited sound level sit on its frames: clamps, moves, erasing and importing clips.
#include "app/soundeditor/SE_SoundLevelDlgData.h"

#include "document/media/AS_SoundColElem.h"
#include "document/media/MMX_Util.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "document/scene/AS_SoundFileManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/dialogs/GUT_FileDialog.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <algorithm>
#include <numeric>

// Returns a reference to the hook itself, so a chooser set through it also serves later imports.
UT_Hook<SE_SoundLevelDlgData::SoundFileChooser>& SE_SoundLevelDlgData::SoundFileChooserHook()
{
    // Built on the first call and kept for the rest of the run. The default chooser opens the
    // ordinary file dialog and ignores nothing but the choice of title, which it passes as an
    // empty string.
    static UT_Hook<SoundFileChooser> s_hook([](PL_FileSpec const& folder, UT_String const& filter, QWidget* parent) {
        return GUT_FileDialog::GetOpenFileName(false, folder, filter, parent, "SoundImport", UT_String());
    });
    return s_hook;
}

// Clamps a wanted start so that the clip neither enters the one before it nor loses its last
// frame. With the previous clip stopping at 10 and this one at 20, a request for 5 gives 10 and a
// request for 25 gives 19.
long SE_SoundLevelDlgData::ClipStartFrame(int clip, long frame) const
{
    frame = std::max(frame, 0L);
    if (clip > 0)
        frame = std::max(frame, GetStopFrame(clip - 1));
    // The stop frame is exclusive, so stop - 1 is the latest start that leaves one frame. This
    // test comes last and therefore wins over the lower bounds.
    long const stop = GetStopFrame(clip);
    return frame >= stop ? stop - 1 : frame;
}

// The counterpart for the stop edge. With a start at 10 and the next clip at 30, a request for 40
// gives 30 and a request for 8 gives 11. The last clip has no upper bound.
long SE_SoundLevelDlgData::ClipStopFrame(int clip, long frame) const
{
    long const start = GetStartFrame(clip);
    // Adding one to the clip, instead of taking one from the unsigned count, avoids wrapping when
    // the count is zero.
    if (static_cast<unsigned long>(clip) + 1 < GetNbOfBuffer())
        frame = std::min(frame, GetStartFrame(clip + 1));
    return frame <= start ? start + 1 : frame;
}

// Range ends are one-based and clip edges zero-based, hence the shift by one. A range end of 21
// sits at edge 20: an edge going from 20 to 15 takes it to 16, and one going from 18 to 25 passes
// it and takes it to 26. Otherwise it stays.
void SE_SoundLevelDlgData::FollowEdge(float& rangeEnd, long from, long to)
{
    float const at = rangeEnd - 1.0f;
    auto const p = static_cast<float>(from);
    auto const q = static_cast<float>(to);
    if (p == at || (p < at && at < q) || (p > at && at > q))
        rangeEnd = q + 1.0f;
}

void SE_SoundLevelDlgData::SetStartFrame(int clip, long frame)
{
    MoveClipEdge(clip, ClipStartFrame(clip, frame), &MMX_SoundBufferDesc::m_startFrame);
}

void SE_SoundLevelDlgData::SetStopFrame(int clip, long frame)
{
    MoveClipEdge(clip, ClipStopFrame(clip, frame), &MMX_SoundBufferDesc::m_stopFrame);
}

// The member pointer lets one body serve both edges. The frame must already be clamped, as
// SetStartFrame and SetStopFrame do, since nothing is checked here.
void SE_SoundLevelDlgData::MoveClipEdge(int clip, long frame, std::uint32_t MMX_SoundBufferDesc::*edge)
{
    MMX_SoundBufferDesc desc = Desc(clip);
    long const old = static_cast<long>(desc.*edge);
    if (frame == old)
        return;
    // The playback range's ends that sat on the edge, or that the edge passes, go with it.
    float start = m_rangeStart;
    float stop = m_rangeStop;
    FollowEdge(start, old, frame);
    FollowEdge(stop, old, frame);
    // Observers are told of the clip's new frames before the range that was worked out from them
    // is set.
    desc.*edge = static_cast<std::uint32_t>(frame);
    WriteDesc(clip, desc);
    Notify(SE_UpdateData::eClipFrames);
    SetRange(start, stop);
}

// Lets both range ends follow both edges of one moved clip. When a clip at 10 to 20 goes to 30 to
// 40, a range of 11 to 21 becomes 31 to 41: the start edge first sweeps the range stop to 31, then
// the stop edge carries it to 41.
void SE_SoundLevelDlgData::CalculateNewRange(unsigned long clip, unsigned long position, long oldStart, long oldStop,
                                             long newStart, long newStop, float& rangeStart, float& rangeStop) const
{
    // A clip that changed places with another drags no range end along.
    if (clip != position)
        return;
    FollowEdge(rangeStart, oldStop, newStop);
    FollowEdge(rangeStart, oldStart, newStart);
    FollowEdge(rangeStop, oldStart, newStart);
    FollowEdge(rangeStop, oldStop, newStop);
}

// Maps clip indices to new start frames; clips left out keep theirs. The first pass only checks
// and collects the new range, so a refused move changes nothing. The second pass writes the clips
// and rebuilds the list in frame order.
void SE_SoundLevelDlgData::MoveSounds(std::map<int, long> const& moves)
{
    std::size_t const count = m_cells->size();
    // Clips move with the one the user holds: without a selected clip nothing moves.
    if (m_selection < 0 || static_cast<std::size_t>(m_selection) >= count)
        return;
    std::vector<long> keys(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto const move = moves.find(static_cast<int>(i));
        keys[i] = move != moves.end() ? move->second : GetStartFrame(static_cast<long>(i));
    }
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Sorting brings equal starts next to each other, so comparing neighbours is enough to find
    // them.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    float start = m_rangeStart;
    float stop = m_rangeStop;
    // Starting at zero also refuses a clip moved before frame 0.
    long nextFree = 0;
    bool moved = false;
    for (std::size_t position = 0; position < count; ++position) {
        std::size_t const clip = order[position];
        long const key = keys[clip];
        long const oldStart = GetStartFrame(static_cast<long>(clip));
        long const oldStop = GetStopFrame(static_cast<long>(clip));
        // Two clips on one frame, or a clip reaching into the next: the whole move is refused.
        if (key < nextFree || (position > 0 && key == keys[order[position - 1]]))
            return;
        // The length is kept: a clip at 5 to 15 moved to 20 leaves frame 30 as the next free one.
        nextFree = key + (oldStop - oldStart);
        moved = moved || key != oldStart;
        CalculateNewRange(clip, position, oldStart, oldStop, key, nextFree, start, stop);
    }
    if (!moved)
        return;

    std::vector<AS_DopeSheetSoundCell> reordered;
    reordered.reserve(count);
    int selection = -1;
    for (std::size_t position = 0; position < count; ++position) {
        std::size_t const clip = order[position];
        MMX_SoundBufferDesc desc = Desc(static_cast<long>(clip));
        // The stop must be worked out before the start is overwritten, because the sum uses the
        // old start. A clip at 10 to 25 moved to 40 stops at 25 + 40 - 10 = 55.
        desc.m_stopFrame = static_cast<std::uint32_t>(static_cast<long>(desc.m_stopFrame) + keys[clip] -
                                                      static_cast<long>(desc.m_startFrame));
        desc.m_startFrame = static_cast<std::uint32_t>(keys[clip]);
        WriteDesc(static_cast<long>(clip), desc);
        reordered.push_back((*m_cells)[clip]);
        if (static_cast<int>(clip) == m_selection)
            selection = static_cast<int>(position);
    }
    *m_cells = std::move(reordered);
    // The selection is an index, so it is set again only once the list has its new order.
    DropLevelPlayBack();
    SetSelection(selection);
    Notify(SE_UpdateData::eClipFrames);
    SetRange(start, stop);
}

bool SE_SoundLevelDlgData::InsertIsOK(long frame) const
{
    return frame >= 0 && !CoveringCell(frame);
}

// The index must be valid, as it is used unchecked. The buffer is deleted by hand before the
// erase, while the cell still gives its pointer.
void SE_SoundLevelDlgData::EraseSoundBuffer(int clip)
{
    AS_DopeSheetSoundCell& cell = Cell(clip);
    delete cell.GetSoundBuffer();
    m_cells->erase(m_cells->begin() + clip);
    // The selection stays on its clip: a clip erased before it moves it down one place.
    if (m_selection == clip)
        m_selection = -1;
    else if (m_selection > clip)
        --m_selection;
    DropLevelPlayBack();
    Notify(SE_UpdateData::eClipList | SE_UpdateData::eSelection);
}

void SE_SoundLevelDlgData::ImportSoundBuffer(long frame, QWidget* parent)
{
    // A negative or covered frame, or a failed media start, ends the import before the file dialog
    // opens.
    if (!InsertIsOK(frame) || !MMX_Util::Initialize())
        return;
    UT_String extension;
    UT_String filter;
    MMX_Util::MFCObtainDefaultExtensionAndFilterForImport(extension, filter);
    PL_FileSpec music;
    music.IFileSpec(PL_FileSpec::kUserMusicFolder);
    // The first file that returns false ends the loop; clips already added stay.
    for (PL_FileSpec const& file : SoundFileChooserHook().Get()(music, filter, parent)) {
        if (!ImportOneFile(file, frame, parent))
            return;
    }
}

// The result says whether to go on with the next file, not whether a clip was added: a file that
// fails the access test yields true and no clip.
bool SE_SoundLevelDlgData::ImportOneFile(PL_FileSpec const& file, long frame, QWidget* parent)
{
    if (file.TestAccess(false) != 0) {
        Notify(SE_UpdateData::eClipList);
        return true;
    }
    AS_SoundFileManager* const files = AS_SoundFileManager::GetInstance();
    UT_SharedPtr<MMX_SoundData> const sound = files ? files->CreateImportedFile(file) : UT_SharedPtr<MMX_SoundData>();
    if (!sound)
        return false;
    std::unique_ptr<MMX_SoundBuffer> buffer = MMX_SoundBuffer::Create(sound, static_cast<int>(m_frameRate));
    if (!buffer)
        return false;
    {
        // The inner block destroys the progress window as soon as the waveform is done, before the
        // clip list changes.
        GUT_ProgressWnd progress(parent, nullptr, true, 0);
        progress.setWindowTitle(UT_LoadString(UT_String("IDS_SE_PROGRESS"), "SE_Strings").ToQString());
        progress.Show();
        buffer->ComputeWaveForm(&progress);
    }
    MMX_SoundBufferDesc desc = buffer->GetProperties();
    // The new buffer's stop serves as its length: 48 frames placed at frame 100 run from 100 to
    // 148.
    desc.m_stopFrame += static_cast<std::uint32_t>(frame);
    desc.m_startFrame = static_cast<std::uint32_t>(frame);
    auto const next = std::find_if(m_cells->begin(), m_cells->end(), [&](AS_DopeSheetSoundCell const& cell) {
        return cell.GetStartFrame() > desc.m_startFrame;
    });
    // Trims the clip where the next one begins. That clip starts after this one, so at least one
    // frame is left.
    if (next != m_cells->end() && desc.m_stopFrame >= next->GetStartFrame())
        desc.m_stopFrame = next->GetStartFrame();
    buffer->SetProperties(desc);
    // Taken before the insertion, which makes the iterator invalid.
    auto const position = static_cast<int>(next - m_cells->begin());
    // From here the cell's plain pointer is the buffer's only holder; EraseSoundBuffer deletes it.
    m_cells->insert(next, AS_DopeSheetSoundCell(buffer.release()));
    // The selection stays on its clip when the new one comes before it.
    if (m_selection >= position)
        ++m_selection;
    DropLevelPlayBack();
    Notify(SE_UpdateData::eClipList);
    return true;
}
