// Element property commands of the timeline's layer list: a bar's start, length and loops asked in the window's
// number dialog, the track's background colour, collapsing, effect parameters, showing and hiding, sound waveforms,
// and extending exposures and pegs up to the current frame.
#include "app/timeline/TL_WebQuenLayerList.h"

#include "app/dopesheet/DS_CellDialogs.h"
#include "app/dopesheet/DS_SoundEditing.h"
#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_Track.h"
#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "document/commands/DC_ExecutedEdits.h"
#include "document/commands/DC_TimingCommand.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundData.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CollectSound.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_Color.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"
#include "uikit/widgets/UI_ColorPickerService.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace TL_WebQuenLayerListProperties {

// Only the TL_Strings table is searched here; texts from DS_Strings and GUT_Strings are loaded
// directly where they are needed.
UT_String Text(const char* key)
{
    return UT_LoadString(UT_String(key), "TL_Strings");
}

// One selected layer of one of the kinds, with frames.
template <class... Kinds> bool OneLayerOf(const TL_Selection& selection, const TL_WebQuenLayerList& list)
{
    // Exactly one layer must be selected: both an empty and a multiple selection fail, so callers
    // that pass this test may read layer index 0.
    if (selection.GetNumberOfLayers() != 1)
        return false;
    const TL_Layer* layer = list.GetInternalLayer(selection.GetLayerIndex(0));
    // The null test comes first because the casts and GetTrack need a real layer. The fold tries
    // the kinds in turn and stops at the first match. Demanding at least one frame keeps the
    // callers' arithmetic on a bar that exists.
    return layer && (dynamic_cast<const Kinds*>(layer) || ...) && layer->GetTrack().GetNumberOfFrames() > 0;
}

// A loop of a peg shares its boundary key with the next; an effect's loops follow each other. A duration that
// makes no loop at all (a peg below 2 frames, an effect of none) gives 0: the bar is not a whole number of loops.
int LoopLength(bool peg, int duration)
{
    // A peg of 13 frames repeats every 12, because its last key is also the first key of the next
    // loop; an effect of 13 frames repeats every 13.
    if (peg)
        return duration >= 2 ? duration - 1 : 0;
    return duration > 0 ? duration : 0;
}

// Runs the command and hands back its inverse; nothing when it was refused.
std::unique_ptr<UT_Command> Run(UT_Command& command)
{
    // Execute hands over ownership of what it returns, so the result goes straight into a smart
    // pointer and is freed on either path.
    std::unique_ptr<UT_Command> inverse(command.Execute());
    // A refusal comes back as a command object, not as null. Dropping it here lets callers treat a
    // null result as "nothing was changed", so no refusal is ever adopted as an undo step.
    if (UT_Command::IsRefusal(inverse.get()))
        inverse.reset();
    return inverse;
}

} // namespace TL_WebQuenLayerListProperties

// --- tests ---

bool TL_WebQuenLayerList::IsEditSelectionPossible() const
{
    return DS_SoundEditing::CanEditSoundLevel() &&
           TL_WebQuenLayerListProperties::OneLayerOf<TL_SoundLayer>(m_selection, *this);
}

// The widest of the property tests, since moving a bar needs no cycle length. Duration drops the
// element, sound and media kinds, and loops drop the camera as well.
bool TL_WebQuenLayerList::IsChangeBarStartFramePossible() const
{
    return TL_WebQuenLayerListProperties::OneLayerOf<TL_PegLayer, TL_ElementLayer, TL_CameraLayer, TL_EffectLayer,
                                                     TL_SoundLayer, TL_MediaLayer>(m_selection, *this);
}

bool TL_WebQuenLayerList::IsChangeDurationPossible() const
{
    return TL_WebQuenLayerListProperties::OneLayerOf<TL_PegLayer, TL_CameraLayer, TL_EffectLayer>(m_selection, *this);
}

// ChangeNumberOfLoops relies on this list: it takes a layer that is not a peg to be an effect and
// uses the cast pointer without a further test. Another kind added here needs its own branch
// there.
bool TL_WebQuenLayerList::IsChangeNumberOfLoopsPossible() const
{
    return TL_WebQuenLayerListProperties::OneLayerOf<TL_PegLayer, TL_EffectLayer>(m_selection, *this);
}

// Unlike the bar commands, this one accepts an effect whose track has no frames, since only its
// rows are concerned.
bool TL_WebQuenLayerList::IsShowEffectParametersPossible() const
{
    return m_selection.GetNumberOfLayers() == 1 &&
           dynamic_cast<const TL_EffectLayer*>(GetInternalLayer(m_selection.GetLayerIndex(0)));
}

bool TL_WebQuenLayerList::IsOneCellSelected() const
{
    // Cells are summed over all selected layers, so one cell on each of two layers counts as two.
    // A selection without cells gives 0 and passes as well.
    int cells = 0;
    for (int i = 0; i < m_selection.GetNumberOfLayers(); ++i)
        cells += m_selection.GetCellsAt(i).GetNumberOfCells();
    return cells <= 1;
}

bool TL_WebQuenLayerList::IsSelectionComplete() const
{
    // Holds the row of the nearest effect above the current one, or −1 before the first. Parameter
    // rows are matched to their effect by this order alone.
    int effect = -1;
    for (int internal = 0; internal < GetNumberOfInternalLayers(); ++internal) {
        const TL_Layer* layer = GetInternalLayer(internal);
        // A selected parameter row needs its effect selected too. With an effect in row 3 and its
        // parameters in rows 4 and 5, selecting 3 and 5 is complete, but selecting 5 alone is not.
        // A selected parameter row with no effect above it also fails.
        if (dynamic_cast<const TL_EffectLayer*>(layer))
            effect = internal;
        else if (dynamic_cast<const TL_EffectPrmLayer*>(layer) && m_selection.IsLayerIncluded(internal) &&
                 (effect < 0 || !m_selection.IsLayerIncluded(effect)))
            return false;
    }
    return true;
}

// --- the bar's start, length and loops ---

void TL_WebQuenLayerList::ChangeBarStartFrame(TL_BasicWindow& window)
{
    namespace parts = TL_WebQuenLayerListProperties;
    if (!IsChangeBarStartFramePossible())
        return;
    const int internal = m_selection.GetLayerIndex(0);
    TL_Track& track = GetInternalLayer(internal)->GetTrack();
    // Tracks count frames from 0 and the dialog from 1, so the value is raised by one here and
    // lowered again when stored. In a scene of 60 frames, a bar of 20 may start at 41 at the
    // latest, which is index 40 and covers indexes 40 to 59.
    int value = track.GetStartFrame() + 1;
    // The bar never reaches past the last frame.
    const int last = GetMaxNumberOfFrames() - track.GetNumberOfFrames() + 1;
    if (!window.ShowIntegerInputDialog(parts::Text("IDS_TL_CHANGE_START_FRAME"), parts::Text("IDS_TL_SET_START_FRAME"),
                                       1, last, value))
        return;
    track.SetStartFrame(value - 1);
    // The update gets only the row index, so the new start must already be in the track when it is
    // called.
    UpdateInternalBarFirstFrame(internal, nullptr);
}

void TL_WebQuenLayerList::ChangeDuration(TL_BasicWindow& window)
{
    namespace parts = TL_WebQuenLayerListProperties;
    if (!IsChangeDurationPossible())
        return;
    const int internal = m_selection.GetLayerIndex(0);
    TL_Layer* layer = GetInternalLayer(internal);
    TL_Track& track = layer->GetTrack();
    int value = track.GetNumberOfFrames();
    // The upper limit is the room from the bar's start to the end of the scene: with 60 frames and
    // a start index of 10, at most 50.
    if (!window.ShowIntegerInputDialog(parts::Text("IDS_TL_CHANGE_DURATION"), parts::Text("IDS_TL_SET_DURATION"), 2,
                                       GetMaxNumberOfFrames() - track.GetStartFrame(), value))
        return;
    // A cycle that fills the bar follows its length; a shorter one keeps its length unless the bar gets shorter.
    const auto cycle = [&track, value](int duration) {
        // The new length is captured by value, while the track is read through a reference and
        // still holds the old length when this runs. With a bar of 24 set to 30, a cycle of 24
        // becomes 30 and one of 12 stays 12; with the bar set to 8, both become 8.
        return duration == track.GetNumberOfFrames() ? value : std::min(value, duration);
    };
    // The cycle has to be set before the track gets its new length, or the comparison with the old
    // bar length would be lost. A camera has no cycle, so only its bar changes.
    if (auto* peg = dynamic_cast<TL_PegLayer*>(layer))
        peg->SetPegDuration(cycle(peg->GetPegDuration()));
    else if (auto* effect = dynamic_cast<TL_EffectLayer*>(layer))
        effect->SetEffectDuration(cycle(effect->GetEffectDuration()));
    track.SetNumberOfFrames(value);
    UpdateInternalBarDuration(internal, false, false);
}

void TL_WebQuenLayerList::ChangeNumberOfLoops(TL_BasicWindow& window)
{
    namespace parts = TL_WebQuenLayerListProperties;
    if (!IsChangeNumberOfLoopsPossible())
        return;
    const int internal = m_selection.GetLayerIndex(0);
    TL_Layer* layer = GetInternalLayer(internal);
    TL_Track& track = layer->GetTrack();
    const auto* peg = dynamic_cast<const TL_PegLayer*>(layer);
    const auto* effect = dynamic_cast<const TL_EffectLayer*>(layer);
    // A layer that is not a peg is an effect here, as the test at the top admits only those two
    // kinds.
    const int loop = parts::LoopLength(peg != nullptr, peg ? peg->GetPegDuration() : effect->GetEffectDuration());
    // A peg's loops share their boundary frame, hence the frame added to its bar and taken from the room left.
    const int shared = peg ? 1 : 0;
    // The division drops a partial loop. A peg with a duration of 13 has a loop of 12, so a bar of
    // 25 frames shows (25 − 1) / 12 = 2 loops, and so does one of 30.
    int value = loop > 0 ? (track.GetNumberOfFrames() - shared) / loop : 1;
    // The most loops that fit between the bar's start and the end of the scene. For the same peg
    // starting at index 0 of 60 frames this is (60 − 0 − 1) / 12 = 4.
    const int most = loop > 0 ? (GetMaxNumberOfFrames() - track.GetStartFrame() - shared) / loop : 1;
    if (!window.ShowIntegerInputDialog(parts::Text("IDS_TL_CHANGE_LOOPS"), parts::Text("IDS_TL_SET_LOOPS"), 0, most,
                                       value))
        return;
    // Without a whole loop to count in, the bar stays as it is.
    if (loop == 0)
        return;
    // The dialog accepts 0, which is taken as one loop, so the bar never shrinks to nothing.
    const int loops = value > 0 ? std::min(value, most) : 1;
    // Turns loops back into frames, the reverse of the division above: 3 loops of 12 make 37
    // frames for a peg and 36 for an effect.
    track.SetNumberOfFrames(loop * loops + shared);
    UpdateInternalBarDuration(internal, false, false);
}

// --- colours ---

void TL_WebQuenLayerList::ChangeBackgroundColor(TL_BasicWindow&)
{
    // With several layers selected, the first one supplies the colour the picker opens with; with
    // none, the index is −1 and the null test below ends the command.
    const TL_Layer* layer = GetInternalLayer(m_selection.GetNumberOfLayers() > 0 ? m_selection.GetLayerIndex(0) : -1);
    if (!layer)
        return;
    // Target 1 stands for the track's background, target 0 for its bar.
    OpenColorPicker(layer->GetTrack().GetBackgroundColor(), 1);
}

void TL_WebQuenLayerList::ChangeSelectionBarColor(TL_BasicWindow&)
{
    const TL_Layer* layer = GetInternalLayer(m_selection.GetNumberOfLayers() > 0 ? m_selection.GetLayerIndex(0) : -1);
    if (layer)
        OpenColorPicker(layer->GetTrack().GetBarColor(), 0);
}

// Colours are kept as 0x00BBGGRR; the picker gets them opaque and solid, and reports each change to the target.
void TL_WebQuenLayerList::OpenColorPicker(unsigned long packed, int target)
{
    CM_Color colour;
    // Red sits in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33. The single
    // marker at position 0.0 makes the colour solid, and alpha is fixed at 255 because the packed
    // value carries none.
    colour.AddColorMarker(CM_GradientData(0.0, CM_Rgba(static_cast<unsigned char>(packed & 0xFF),
                                                       static_cast<unsigned char>((packed >> 8) & 0xFF),
                                                       static_cast<unsigned char>((packed >> 16) & 0xFF), 255)));
    UI_ColorPickerService* picker = UI_ColorPickerService::GetInstance();
    picker->SetListener(this, colour, false);
    picker->Show();
    // The picker is one shared instance and is given only a listener and a colour, so which of the
    // two colours is being edited has to be remembered here.
    m_colorPickerTarget = target;
}

// --- collapsing, effect parameters, showing ---

void TL_WebQuenLayerList::CollapseExpand()
{
    AS_COVisIdxCol entries;
    AS_SPCompositionOrder* order = Order();
    // A true result is relied on to come with at least one entry, since front() is read right
    // after.
    if (!order || !GetSelectedLayerRange(entries, true, false, false))
        return;
    // A mixed selection becomes uniform, following the first entry.
    const bool collapse = !order->IsCollapsedVisible(entries.front());
    for (const AS_COVisIdx& entry : entries)
        order->SetCollapsedVisible(entry, collapse);
    // The rows depend on what is collapsed, so the list is marked before its listeners are told.
    // No command is built here, unlike in ShowHide.
    MarkForUpdate(true);
    NotifyListeners(0);
}

void TL_WebQuenLayerList::ShowEffectParameters()
{
    AS_SPCompositionOrder* order = Order();
    const int internal = m_selection.GetNumberOfLayers() > 0 ? m_selection.GetLayerIndex(0) : -1;
    // The row index is used directly as an index into the composition order, so it is checked
    // against the order's size first.
    if (!order || internal < 0 || internal >= order->GetSize())
        return;
    // One flag of the list sets the direction: each call flips it and applies the new value to the
    // first selected row.
    m_showEffectParameters = !m_showEffectParameters;
    order->SetIncludeChildGroups(internal, m_showEffectParameters);
    MarkForUpdate(true);
    NotifyListeners(0);
}

void TL_WebQuenLayerList::ShowAllEffectsParameters()
{
    IncludeAllEffectsParameters(true);
}

void TL_WebQuenLayerList::HideAllEffectsParameters()
{
    IncludeAllEffectsParameters(false);
}

void TL_WebQuenLayerList::IncludeAllEffectsParameters(bool include)
{
    AS_SPCompositionOrder* order = Order();
    if (!order)
        return;
    // The setting goes to every entry of the order, whatever its kind and whether it is selected
    // or not. Update and notification follow once, after the loop.
    for (int i = 0; i < order->GetSize(); ++i)
        order->SetIncludeChildGroups(i, include);
    MarkForUpdate(true);
    NotifyListeners(0);
}

void TL_WebQuenLayerList::ShowHide()
{
    AS_COVisIdxCol entries;
    AS_SPCompositionOrder* order = Order();
    if (!order || !m_animationSet || !GetSelectedLayerRange(entries, true, false, false))
        return;
    // Hidden pegs alone do not count: showing concerns the elements.
    bool show = false;
    for (const AS_COVisIdx& entry : entries) {
        // One hidden element is enough to make the whole command show; only when no element is
        // hidden does it hide. Selecting one visible and one hidden drawing therefore shows both,
        // and calling it again hides both.
        if (!order->IsVisibleSceneVisible(entry) && !dynamic_cast<AS_PegLevelObj*>(order->GetLevelVisiblePtr(entry)))
            show = true;
    }
    // The changes of all rows are gathered in this group, so the user undoes them in one step.
    UT_ComplexCommand group;
    for (const AS_COVisIdx& entry : entries) {
        const int internal = order->ToEntryIdx(entry);
        TL_Layer* layer = GetInternalLayer(internal);
        // Pegs are skipped only when showing; when hiding they are hidden along with the rest.
        if (!layer || (show && dynamic_cast<TL_PegLayer*>(layer)))
            continue;
        // The layer gets its new state first; the call after it takes just the index and the group
        // that collects the change.
        layer->SetVisibility(show);
        UpdateInternalLayerShowState(internal, &group);
    }
    ExecuteGroup(group, UT_LoadString(UT_String(show ? "IDS_TL_SHOW" : "IDS_TL_HIDE"), "TL_Strings"));
}

// --- waveforms ---

void TL_WebQuenLayerList::ShowSoundWaveform()
{
    // Waveforms are computed only when drawing is switched on. Switching it off merely notifies
    // the listeners.
    m_drawSoundWaveforms = !m_drawSoundWaveforms;
    if (m_drawSoundWaveforms)
        RecomputeWaveforms();
    NotifyListeners(0);
}

namespace TL_WebQuenLayerListWaveforms {

// The window appears as soon as the object is constructed and lasts as long as its scope, so
// construct it only once there is work to do.
struct Progress : GUT_ProgressWnd
{
    Progress() : GUT_ProgressWnd(nullptr, "waveforms", true, 0)
    {
        setWindowTitle(UT_LoadString(UT_String("IDS_GUT_DEFAULT_PROGRESS_TITLE"), "GUT_Strings").ToQString());
        Show();
    }
};

} // namespace TL_WebQuenLayerListWaveforms

void TL_WebQuenLayerList::RecomputeWaveforms()
{
    // Has to outlive the computation, which reports to it through the pointer.
    TL_WebQuenLayerListWaveforms::Progress progress;
    MMX_SoundBuffer::ComputeAllWaveForm(&progress);
}

void TL_WebQuenLayerList::ComputeNewWaveforms()
{
    // The timeline calls this after scene changes that may bring in new sounds. It does nothing
    // while waveforms are not drawn, so such changes cost no computing then.
    const AS_SPCompositionOrder* order = m_cellIterator ? m_cellIterator->GetCompositionOrder() : nullptr;
    if (!m_drawSoundWaveforms || !order)
        return;
    std::vector<MMX_SoundBuffer*> buffers;
    AS_SoundBuffersOfOrder(*order, false, buffers);
    // Leaves the buffers that still need work: null ones, those already displayable and those that
    // failed before are removed. The null test must stay first, as the other two use the buffer.
    std::erase_if(buffers, [this](MMX_SoundBuffer* buffer) {
        return !buffer || buffer->IsDisplayable() || m_waveformsFailed.count(buffer->GetSoundData().Get());
    });
    if (buffers.empty())
        return;
    TL_WebQuenLayerListWaveforms::Progress progress;
    for (MMX_SoundBuffer* buffer : buffers) {
        // A failure is remembered by its sound data, or every later scene change would try the
        // same sound again and bring up the progress window each time.
        if (!buffer->ComputeWaveForm(&progress))
            m_waveformsFailed.insert(buffer->GetSoundData().Get());
    }
    NotifyListeners(0);
}

// --- extending ---

bool TL_WebQuenLayerList::IsExtendPossible(bool& isPeg, bool& askFrame) const
{
    // The first selected layer alone decides whether this counts as a peg, even when layers of
    // other kinds follow it.
    isPeg = m_selection.GetNumberOfLayers() > 0 &&
            dynamic_cast<const TL_PegLayer*>(GetInternalLayer(m_selection.GetLayerIndex(0)));
    // A peg runs to the current frame, so there is no frame to ask for. Whether it would really
    // grow is not tested here but in ExtendPeg.
    if (isPeg) {
        askFrame = false;
        return true;
    }
    return IsExtendExposurePossible(askFrame);
}

bool TL_WebQuenLayerList::IsExtendExposurePossible(bool& askFrame) const
{
    askFrame = false;
    if (!m_cellIterator || m_selection.GetNumberOfLayers() == 0)
        return false;
    // The selection is adjusted on a local iterator, so a const test does not move the shared one
    // that other views observe.
    AS_CellIterator cells(*m_cellIterator);
    if (cells.IsEmptySelection())
        cells.SetSelectionToCurrentPos();
    AS_DopeSheetLevelObj* level = NamedCellLevel(cells);
    const int top = cells.GetTopFrame();
    // Only a single filled cell leaves the target open, so the user has to be asked. An empty cell
    // is itself the target, and a selection of several cells never asks. The answer affects only
    // askFrame: the command stays possible either way.
    if (level && !level->IsEmpty(0, top) && !level->IsEmpty(top, top) && cells.IsOneCellSelection())
        askFrame = true;
    return true;
}

bool TL_WebQuenLayerList::IsExtendPegPossible() const
{
    if (!m_cellIterator || m_selection.GetNumberOfLayers() == 0)
        return false;
    const auto* peg = dynamic_cast<const TL_PegLayer*>(GetInternalLayer(m_selection.GetLayerIndex(0)));
    // Start plus length minus one is the peg's last frame. A peg starting at 4 with 10 frames ends
    // at 13, so it can be extended once the current frame is 14 or later.
    return peg && peg->GetTrack().GetStartFrame() + peg->GetTrack().GetNumberOfFrames() - 1 <
                      m_cellIterator->GetCurrentFrame();
}

void TL_WebQuenLayerList::ExtendLevel()
{
    AS_COVisIdxCol entries;
    AS_SPCompositionOrder* order = Order();
    if (!order || !m_animationSet || !GetSelectedLayerRange(entries, true, true, false))
        return;
    // Levels already extended stay undoable even when a later one fails; with no change there is no step.
    DC_ExecutedEdits edits(*m_animationSet->GetUndoRedoManager(),
                           UT_LoadString(UT_String("IDS_CHANGE_EXPOSURE"), "DS_Strings"));
    const int frame = m_cellIterator->GetCurrentFrame();
    // Lives outside the loop so that one answer serves all levels. Cancelling leaves it at −1, and
    // the next level that needs a frame asks again.
    int chosen = -1;
    // Each call executes its own edit and returns the inverse, or null when that level did not
    // change. The kind is tested per entry, so pegs and drawings can be extended together.
    for (const AS_COVisIdx& entry : entries) {
        if (dynamic_cast<AS_PegLevelObj*>(order->GetLevelVisiblePtr(entry)))
            edits.Adopt(ExtendPeg(entry));
        else
            edits.Adopt(ExtendExposure(entry, frame, chosen));
    }
}

std::unique_ptr<UT_Command> TL_WebQuenLayerList::ExtendPeg(AS_COVisIdx entry)
{
    AS_SPCompositionOrder* order = Order();
    auto* peg = order ? dynamic_cast<AS_PegLevelObj*>(order->GetLevelVisiblePtr(entry)) : nullptr;
    if (!peg || !m_animationSet)
        return nullptr;
    // Both ends count: a peg starting at 4 with the current frame at 19 needs 16 frames.
    const int duration = m_cellIterator->GetCurrentFrame() - peg->GetStartFrame() + 1;
    // A peg that reaches the current frame already is left alone: no edit, nothing to undo.
    if (peg->Range() >= duration)
        return nullptr;
    DC_UpdatePegCommand::stPegData_t data;
    data.firstNumber = duration;
    DC_UpdatePegCommand command(m_animationSet, peg->GetLevelId(), DC_UpdatePegCommand::eExtend, data, SceneId());
    return TL_WebQuenLayerListProperties::Run(command);
}

// chosenLastFrame is −1 until the user has answered the dialog; from then on every level runs to that frame.
std::unique_ptr<UT_Command> TL_WebQuenLayerList::ExtendExposure(AS_COVisIdx entry, int frame, int& chosenLastFrame)
{
    namespace parts = TL_WebQuenLayerListProperties;
    if (!m_cellIterator || !m_animationSet)
        return nullptr;
    AS_CellIterator cells(*m_cellIterator);
    // Narrows the local iterator to the one cell of this entry at the current frame, so the level
    // lookup below depends on this row and not on the user's selection.
    cells.SetSelection(frame, entry, frame, entry);
    cells.SetCurrentPos(frame, entry);
    AS_DopeSheetLevelObj* level = NamedCellLevel(cells);
    if (!level)
        return nullptr;
    int filled = frame;
    // Walks back to the nearest filled cell. A level with nothing up to the current frame ends at
    // −1 and has no exposure to extend.
    while (filled >= 0 && level->IsEmpty(filled, filled))
        --filled;
    if (filled < 0)
        return nullptr;
    // An empty current cell fills the gap up to it; a filled one asks up to where.
    const bool askFrame = filled == frame;
    int last = frame;
    int start = filled;
    // Called for its effect on start, since the result is not used; start then opens the range to
    // fill. For a filled cell at 10 whose exposure begins at 8, with the current frame at 15, the
    // range is 8 to 15 and the count 8.
    ExposureAt(*level, start);
    if (askFrame && chosenLastFrame < 0) {
        DS_ExtendExposureDlg dialog(start, DialogParent());
        // The dialog counts frames from 1, so one is added here and taken off again when the
        // answer is read.
        dialog.SetFrame(last + 1);
        if (dialog.Exec() != 1)
            return nullptr;
        chosenLastFrame = dialog.GetFrame() - 1;
    }
    if (askFrame)
        last = chosenLastFrame;
    const int count = last - start + 1;
    // The chosen frame may come from another level and lie before this one's exposure: a start of
    // 12 with a chosen frame of 9 gives −2, and the level is left alone.
    if (count <= 0)
        return nullptr;
    cells.SetSelection(start, entry, last, entry);
    cells.SetCurrentPos(start, entry);
    // Only the timing at start is read; the command gets it together with the count of frames to
    // cover.
    std::vector<int> timing = TimingOf(*level, start, start);
    DC_RestoreTimingCommand command(m_animationSet, true, true, count, timing, 1, cells, SceneId());
    return parts::Run(command);
}

void TL_WebQuenLayerList::EditSelection()
{
    AS_CellIterator cells;
    // The order of the tests matters: GetSelectedIterator fills cells, and only then can its scene
    // be tested.
    if (!IsEditSelectionPossible() || !m_animationSet || !GetSelectedIterator(cells) || !cells.GetDopeSheet())
        return;
    const TL_Layer* layer = GetInternalLayer(m_selection.GetLayerIndex(0));
    std::unique_ptr<UT_Command> edit(DS_SoundEditing::EditSoundLevelHook().Get()(
        m_animationSet, cells, cells.GetDopeSheet()->GetId(), layer->GetTrack().GetBarColor(), DialogParent()));
    // The hook returns a command that has not been executed yet, or null when there is nothing to
    // do. The undo manager executes it here, unlike the extending commands, which are run first
    // and adopted afterwards.
    if (edit)
        m_animationSet->GetUndoRedoManager()->ExecuteCommand(edit.get(),
                                                             UT_LoadString(UT_String("IDS_EDIT_SOUND"), "DS_Strings"));
}
