/*
 * Stands in for the scene-bound layer list so that the timeline panes can be tested without a
 * document. It owns real layer objects of the various kinds, which the panes read through
 * GetLayer, while most commands leave the rows as they are and only append a text line to m_calls.
 * Questions are answered from public fields that a test sets beforehand. Selection, solo mode and
 * current scene are really stored, so a pane reads back what it has set, and the frame ranges are
 * computed from the rows.
 */
#pragma once

#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_LayerList.h"
#include "app/timeline/toolkit/TL_DragObject.h"
#include "app/timeline/toolkit/TL_Menu.h"
#include "app/timeline/toolkit/TL_SimpleMenuItem.h"
#include "document/dragdrop/DD_DropMode.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

// A layer list with fixed rows that writes down every call the panes make of it, one line each, and answers with
// what the test sets. Rows are display rows: nothing collapses unless the test says so.
class FakeLayerList : public TL_LayerList
{
public:
    FakeLayerList() = default;

    // One row of every kind, in this order: peg (depth 1, with children), element, sound under the peg (depth 2),
    // camera, effect, effect parameters, media. Each track starts at frame 2 and runs 10 frames.
    static std::unique_ptr<FakeLayerList> EveryKind()
    {
        // Rows that take a list pointer get the address of the heap object. It stays the same when
        // the unique_ptr is returned, so the pointers remain right in the caller's hands.
        auto list = std::make_unique<FakeLayerList>();
        list->AddPeg("peg", 1, 2, 10, 10);
        // The element has depth 2 as well, so both it and the sound sit under the peg. A start of
        // 2 and a length of 10 cover frames 2 to 11.
        list->AddElement("drawing", 2, 2, 10);
        list->AddSound("voice", 2, 2, 10);
        list->Add(std::make_unique<TL_CameraLayer>(nullptr, UT_String("camera"), 1, true, false, false, true, 2, 10,
                                                   kBar, false, 0, UT_String(), false, false, list.get()));
        list->Add(std::make_unique<TL_EffectLayer>(nullptr, UT_String("blur"), 1, true, true, false, true, 2, 10, kBar,
                                                   false, 0, UT_String(), false, list.get(), 10, true));
        list->Add(std::make_unique<TL_EffectPrmLayer>(nullptr, UT_String("radius"), 2, true, false, false, true, 2, 10,
                                                      kBar, false, 0, UT_String(), false, false, list.get()));
        list->Add(std::make_unique<TL_MediaLayer>(nullptr, UT_String("movie"), 1, true, false, false, true, 2, 10, kBar,
                                                  false, 0, UT_String(), false, false));
        return list;
    }

    // n element rows, each exposed over frames 0 .. frames − 1.
    static std::unique_ptr<FakeLayerList> Elements(int n, int frames)
    {
        auto list = std::make_unique<FakeLayerList>();
        for (int i = 0; i < n; ++i)
            list->AddElement("e" + std::to_string(i), 1, 0, frames);
        return list;
    }

    // The static_cast is sound because Add returns the very object built here. Unlike the peg and
    // the sound, the element is given no pointer to this list.
    TL_ElementLayer& AddElement(const std::string& name, int depth, int start, int frames)
    {
        return static_cast<TL_ElementLayer&>(Add(
            std::make_unique<TL_ElementLayer>(nullptr, nullptr, UT_String(name.c_str()), depth, true, false, false,
                                              true, start, frames, kBar, false, 0, false, false, false, UT_String())));
    }
    TL_PegLayer& AddPeg(const std::string& name, int depth, int start, int frames, int duration)
    {
        return static_cast<TL_PegLayer&>(
            Add(std::make_unique<TL_PegLayer>(nullptr, UT_String(name.c_str()), depth, true, true, false, true, start,
                                              frames, kBar, false, 0, UT_String(), false, false, duration, this)));
    }
    TL_SoundLayer& AddSound(const std::string& name, int depth, int start, int frames)
    {
        return static_cast<TL_SoundLayer&>(
            Add(std::make_unique<TL_SoundLayer>(nullptr, UT_String(name.c_str()), depth, true, false, false, true,
                                                start, frames, kBar, false, 0, UT_String(), false, nullptr, this)));
    }
    // Takes ownership and appends, so the row's index is the count before the call. The returned
    // reference stays valid when more rows are added: the vector may move its unique_ptrs, but the
    // layers stay where they are.
    TL_Layer& Add(std::unique_ptr<TL_Layer> layer)
    {
        m_rows.push_back(std::move(layer));
        return *m_rows.back();
    }

    // A bool goes through std::to_string as a number, so the line reads "MarkForUpdate 1" or
    // "MarkForUpdate 0". Tests have to match the digits, not true or false.
    void MarkForUpdate(bool mark) override { Record("MarkForUpdate " + std::to_string(mark)); }
    void Update(bool force) override { Record("Update " + std::to_string(force)); }
    int GetNumberOfLayers() const override { return static_cast<int>(m_rows.size()); }
    TL_Layer* GetLayer(int index) const override
    {
        // An index out of range, such as -1 for no row, gives null instead of reading outside the
        // vector. The cast to size_t comes after the check for negatives.
        return index >= 0 && index < GetNumberOfLayers() ? m_rows[static_cast<size_t>(index)].get() : nullptr;
    }
    void CenterOnSelectedLevel() override { Record("CenterOnSelectedLevel"); }
    TL_Selection GetSelection() const override { return m_selection; }
    void SetSelection(const TL_Selection& selection) override
    {
        m_selection = selection;
        // Walking the layers uses a position kept in the selection object, and the argument is
        // const, so a copy is walked. The first selected layer becomes the current one, whatever
        // the caller had marked as current.
        TL_Selection copy = selection;
        m_selection.SetCurrentSelectedLayer(copy.GetFirstLayer());
        // Counted, not written to m_calls, and counted even when the selection is the same as
        // before.
        ++m_setSelectionCount;
    }
    bool ChildIsSelected(int) const override { return false; }
    void SetSelectionWithChilds(const TL_Selection& selection) override
    {
        Record("SetSelectionWithChilds");
        // Adds no children to the selection. The call leaves its own line and also raises
        // m_setSelectionCount.
        SetSelection(selection);
    }
    void MoveSelectionOnLayer(int index, bool onto, bool after) override
    {
        // The digits follow the order of the arguments: "MoveSelectionOnLayer 3 1 0" is row 3,
        // onto it, not after it. The rows themselves do not move.
        Record("MoveSelectionOnLayer " + std::to_string(index) + " " + std::to_string(onto) + " " +
               std::to_string(after));
    }
    bool TestMoveSelectionOnLayer(int index, bool onto, bool after) override
    {
        Record("TestMoveSelectionOnLayer " + std::to_string(index) + " " + std::to_string(onto) + " " +
               std::to_string(after));
        // The answer does not depend on the row, so a test that wants one row refused has to
        // change m_moveAllowed between calls.
        return m_moveAllowed;
    }
    void NotifySelectionListeners() override
    {
        // Raised before the base class is called, so code run by that call already sees the new
        // count.
        ++m_selectionNotifications;
        TL_LayerList::NotifySelectionListeners();
    }
    void DragSelectionBars(int grab, int frame, PL_Keyboard::Flags) override
    {
        // The keyboard flags are left out of the line, here and in the other drag and drop calls.
        // A test cannot tell from m_calls which keys were held.
        Record("DragSelectionBars " + std::to_string(grab) + " " + std::to_string(frame));
    }
    void DropSelectionBars(int grab, int frame, PL_Keyboard::Flags) override
    {
        Record("DropSelectionBars " + std::to_string(grab) + " " + std::to_string(frame));
    }
    bool CanDragSelectionBars(PL_Keyboard::Flags) override { return m_canDragBars; }
    void DragStretchSelectionFromEnd(int frame, PL_Keyboard::Flags) override
    {
        Record("DragStretchSelectionFromEnd " + std::to_string(frame));
    }
    void DragStretchSelectionFromStart(int frame, PL_Keyboard::Flags) override
    {
        Record("DragStretchSelectionFromStart " + std::to_string(frame));
    }
    void DropStretchSelectionFromEnd(int frame, PL_Keyboard::Flags) override
    {
        Record("DropStretchSelectionFromEnd " + std::to_string(frame));
    }
    void DropStretchSelectionFromStart(int frame, PL_Keyboard::Flags) override
    {
        Record("DropStretchSelectionFromStart " + std::to_string(frame));
    }
    void DragHandle(int frame, PL_Keyboard::Flags) override { Record("DragHandle " + std::to_string(frame)); }
    void DropHandle(int frame, PL_Keyboard::Flags) override { Record("DropHandle " + std::to_string(frame)); }
    bool CanStretchSelectionFromStart() override { return true; }
    bool CanStretchSelectionFromEnd() override { return true; }
    void DetachSelection() override { Record("DetachSelection"); }
    void DeleteSelection() override { Record("DeleteSelection"); }
    bool IsSelectionCanBeDeleted() const override { return m_canDelete; }
    void CollapseLayer(int index) override { Record("CollapseLayer " + std::to_string(index)); }
    void ExpandLayer(int index) override { Record("ExpandLayer " + std::to_string(index)); }
    void ShowChildElements(int index, bool show) override
    {
        Record("ShowChildElements " + std::to_string(index) + " " + std::to_string(show));
    }
    void RenameSelection() override { Record("RenameSelection"); }
    void DeleteSelectionContent(bool special) override { Record("DeleteSelectionContent " + std::to_string(special)); }
    void ShowAll(bool show) override { Record("ShowAll " + std::to_string(show)); }
    bool TestHidedLayer() override { return false; }
    bool IsSelectionComplete() const override { return m_selectionComplete; }
    // Over the rows with frames that are not cameras, pegs or sounds, as the scene binding counts them.
    int GetEffectiveStartFrame() override
    {
        // INT_MAX marks that no row has counted yet, and is turned into 0 at the end so that an
        // empty list does not report a huge start.
        int start = INT_MAX;
        for (const auto& row : m_rows) {
            if (CountsForEffectiveRange(*row))
                start = std::min(start, row->GetTrack().GetStartFrame());
        }
        return start == INT_MAX ? 0 : start;
    }
    int GetEffectiveNumberOfFrames(bool withGhost) override
    {
        int end = 0;
        for (const auto& row : m_rows) {
            if (CountsForEffectiveRange(*row))
                end = std::max(end, row->GetMaximumFrame(withGhost) + 1);
        }
        // The end is one past the last frame. With a last frame of 11 and a start of 2 this gives
        // 12 - 2 = 10. If no row counts, both are 0; the max keeps the length from going negative.
        return std::max(end - GetEffectiveStartFrame(), 0);
    }
    int GetNumberOfFrames(bool withGhost) override
    {
        // Unlike the effective length, this takes in all rows, cameras, pegs and sounds too, and
        // counts from frame 0. A last frame of 11 gives 12, the empty frames before the start
        // included.
        int frames = 0;
        for (const auto& row : m_rows)
            frames = std::max(frames, row->GetMaximumFrame(withGhost) + 1);
        return frames;
    }
    int GetSelectionStartFrame() override
    {
        int start = INT_MAX;
        // The method walks a copy, so the walking position of the stored selection is not
        // disturbed. A negative row ends the walk, and an empty selection gives 0.
        TL_Selection selection = m_selection;
        for (int row = selection.GetFirstLayer(); row >= 0; row = selection.GetNextLayer()) {
            const TL_CellsSelection cells = selection.GetCells();
            // Selected cells take precedence over the track's own start. Without cells, the
            // selected row must exist in the list, as the layer is used without a null check.
            start = std::min(start, cells.IsCell() ? cells.GetStartCell() : GetLayer(row)->GetTrack().GetStartFrame());
        }
        return start == INT_MAX ? 0 : start;
    }
    int GetSelectionNumberOfFrames() override { return 0; }
    void UpdateLayerShowState(int index) override { Record("UpdateLayerShowState " + std::to_string(index)); }
    TL_DragObject* CreateSelectionDragObject(bool withLayers, bool withCells) override
    {
        Record("CreateSelectionDragObject " + std::to_string(withLayers) + " " + std::to_string(withCells));
        // The list keeps no pointer to the new object, so the caller has to take ownership.
        return new TL_DragObject();
    }
    bool TestExternalMoveOnLayer(TL_DragObject&, DD_DropMode& mode, int index, PL_Keyboard::Flags, bool onto,
                                 bool after) override
    {
        Record("TestExternalMoveOnLayer " + std::to_string(index) + " " + std::to_string(onto) + " " +
               std::to_string(after));
        // The mode is written even when the answer is false, so a pane that reads it after a
        // refusal still gets the value the test set.
        mode = m_dropMode;
        return m_externalAllowed;
    }
    bool TestExternalMoveOnTrack(TL_DragObject&, DD_DropMode& mode, int index, PL_Keyboard::Flags, int frame,
                                 bool startedHere) override
    {
        Record("TestExternalMoveOnTrack " + std::to_string(index) + " " + std::to_string(frame) + " " +
               std::to_string(startedHere));
        mode = m_dropMode;
        return m_externalAllowed;
    }
    void ExternalMoveOnLayer(TL_DragObject&, DD_DropMode&, int index, PL_Keyboard::Flags, bool onto,
                             bool after) override
    {
        Record("ExternalMoveOnLayer " + std::to_string(index) + " " + std::to_string(onto) + " " +
               std::to_string(after));
    }
    void ExternalMoveOnTrack(TL_DragObject&, DD_DropMode&, int index, PL_Keyboard::Flags, int frame, int offset,
                             bool startedHere) override
    {
        // The offset stands between the frame and the final flag, so a drop's line has one number
        // more than the line of the matching test call.
        Record("ExternalMoveOnTrack " + std::to_string(index) + " " + std::to_string(frame) + " " +
               std::to_string(offset) + " " + std::to_string(startedHere));
    }
    void ClearExternalMoveOnLayer() override { Record("ClearExternalMoveOnLayer"); }
    int GetDragObjectNumberOfLayers(TL_DragObject&) const override { return 1; }
    int GetDragObjectNumberOfFrames(TL_DragObject&) const override { return m_dragObjectFrames; }
    void FillMenuForLayerSelection(TL_Menu& menu) override
    {
        Record("FillMenuForLayerSelection");
        // The item is a member, so it lives as long as the list, even if the menu holds on to it
        // after this call.
        menu.AddItem(m_menuItem);
    }
    void FillMenuForTrackSelection(TL_Menu& menu) override
    {
        Record("FillMenuForTrackSelection");
        menu.AddItem(m_menuItem);
    }
    bool ExecuteMenuCommand(int id, TL_BasicWindow&) override
    {
        Record("ExecuteMenuCommand " + std::to_string(id));
        // Nothing is carried out. The field decides whether the pane believes the command was
        // dealt with.
        return m_menuHandled;
    }
    void FillTracksViewMenu(TL_Menu& menu) override
    {
        Record("FillTracksViewMenu");
        menu.AddItem(m_menuItem);
    }
    int GetMaxNumberOfFrames() const override { return m_maxFrames; }
    int GetMaxNumberOfLayers() const override { return 10000; }
    void SetSoloMode(bool solo) override
    {
        Record("SetSoloMode " + std::to_string(solo));
        // Stored as well as recorded, so IsInSoloMode agrees with the last call.
        m_solo = solo;
    }
    bool IsInSoloMode() const override { return m_solo; }
    void AddPegElement() override { Record("AddPegElement"); }
    void AddPegReparent() override { Record("AddPegReparent"); }
    void AddElement() override { Record("AddElement"); }
    int GetNumberOfScenes() const override { return 2; }
    // Index 0 is the first name and any other index gives the second; there is no range check.
    // This fits the fixed count of two scenes.
    UT_String GetSceneName(int index) const override { return UT_String(index == 0 ? "Scene 1" : "Scene 2"); }
    int GetCurrentScene() const override { return m_currentScene; }
    void SetCurrentScene(int index) override
    {
        Record("SetCurrentScene " + std::to_string(index));
        m_currentScene = index;
    }

    // The calls whose line starts with prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& call : m_calls) {
            // Searching backwards from position 0 can match only at the start.
            // "ExternalMoveOnLayer" therefore does not find "TestExternalMoveOnLayer 2 0 1", but
            // "SetSelection" does find "SetSelectionWithChilds".
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        }
        return found;
    }

    static constexpr unsigned long kBar = 0x80C0E0;

    // Lines stay in the order of the calls and nothing here empties the list. A test interested in
    // a later step has to clear it first.
    std::vector<std::string> m_calls;
    TL_Selection m_selection;
    int m_setSelectionCount = 0;
    int m_selectionNotifications = 0;
    bool m_canDragBars = true;
    bool m_selectionComplete = true;
    bool m_canDelete = true;
    bool m_moveAllowed = true;
    bool m_externalAllowed = true;
    bool m_menuHandled = true;
    bool m_solo = false;
    int m_currentScene = 0;
    int m_maxFrames = 16000;
    int m_dragObjectFrames = 1;
    DD_DropMode m_dropMode;
    TL_SimpleMenuItem m_menuItem{7};

private:
    void Record(const std::string& call) { m_calls.push_back(call); }
    // A row without frames is left out, or its start could pull the minimum down although it shows
    // nothing. The pointer form of dynamic_cast gives null for other kinds, so elements, effects,
    // effect parameters and media remain.
    static bool CountsForEffectiveRange(const TL_Layer& row)
    {
        return row.GetTrack().GetNumberOfFrames() > 0 && !dynamic_cast<const TL_CameraLayer*>(&row) &&
               !dynamic_cast<const TL_PegLayer*>(&row) && !dynamic_cast<const TL_SoundLayer*>(&row);
    }

    // Private, so rows come in only through Add. The order here is the display order that indexes
    // refer to.
    std::vector<std::unique_ptr<TL_Layer>> m_rows;
};
