/*
 * Implements the list operations that need no knowledge of the scene, building them on the row
 * count, row access and selection that a binding supplies. Selections are read as copies, changed
 * or walked, and put back through SetSelection. The two frame queries share one walk over a row
 * and its descendants, which relies on the display order placing descendants right after their
 * parent.
 */
#include "app/timeline/TL_LayerList.h"

#include "app/timeline/TL_Layer.h"

#include <algorithm>
#include <cstdlib>

void TL_LayerList::NotifySelectionListeners()
{
    m_selectionNotifier.NotifyListeners(kChanged);
}

void TL_LayerList::SetFramesSelection(int fromLayer, int fromFrame, int toLayer, int toFrame)
{
    // The frames may come in either order and both ends count: from 9 to 4 gives start 4 and 6
    // cells.
    const TL_CellsSelection cells(std::min(fromFrame, toFrame), std::abs(toFrame - fromFrame) + 1);
    const int step = toLayer >= fromLayer ? 1 : -1;
    TL_Selection selection;
    // Walks from the starting row towards the target, up or down, so that fromLayer is added first
    // and becomes the current row.
    for (int row = fromLayer;; row += step) {
        const TL_Layer* layer = GetLayer(row);
        if (!layer || !layer->DoCellsSelection())
            break;
        selection.AddLayer(row, cells);
        if (row == toLayer)
            break;
    }
    // Rows gathered before an early stop are still selected. The listeners are not told here; that
    // is left to the caller.
    SetSelection(selection);
}

void TL_LayerList::CancelGhostSelection()
{
    TL_Selection selection = GetSelection();
    for (int row = selection.GetFirstLayer(); row >= 0; row = selection.GetNextLayer()) {
        if (TL_Layer* layer = GetLayer(row))
            layer->CancelGhostSelection();
    }
}

int TL_LayerList::GetIndexForLayer(const TL_Layer& layer) const
{
    const int count = GetNumberOfLayers();
    for (int i = 0; i < count; ++i) {
        if (GetLayer(i) == &layer)
            return i;
    }
    return -1;
}

int TL_LayerList::GetLayerIndex(TL_Layer& layer) const
{
    const int index = GetIndexForLayer(layer);
    return index < 0 ? GetNumberOfLayers() : index;
}

namespace {

// Calls visit on the row at index and on each following row deeper than it (its descendants).
template <typename Visit> void TL_LayerList_ForRowAndDescendants(const TL_LayerList& list, int index, Visit visit)
{
    const TL_Layer* row = list.GetLayer(index);
    if (!row)
        return;
    visit(*row, true);
    for (int i = index + 1; i < list.GetNumberOfLayers(); ++i) {
        const TL_Layer* next = list.GetLayer(i);
        // Depths 1, 2, 3, 1 give three visits: the second row of depth 1 is a sibling and ends the
        // walk.
        if (!next || next->GetDepth() <= row->GetDepth())
            break;
        visit(*next, false);
    }
}

} // namespace

int TL_LayerList::GetChildsStartFrame(int index) const
{
    bool found = false;
    int start = 0;
    TL_LayerList_ForRowAndDescendants(*this, index, [&](const TL_Layer& layer, bool) {
        const TL_Track& track = layer.GetTrack();
        // A row without frames still has a start frame, which would falsely pull the minimum down.
        if (track.GetNumberOfFrames() <= 0)
            return;
        start = found ? std::min(start, track.GetStartFrame()) : track.GetStartFrame();
        found = true;
    });
    return start;
}

int TL_LayerList::GetChildsEndFrame(int index) const
{
    bool found = false;
    int end = 0;
    TL_LayerList_ForRowAndDescendants(*this, index, [&](const TL_Layer& layer, bool own) {
        const TL_Track& track = layer.GetTrack();
        if (!own && track.GetNumberOfFrames() <= 0)
            return;
        // Start 5 with 3 frames ends at 7. An empty own row at start 5 counts as 4, which a
        // descendant ending later replaces.
        const int last = track.GetStartFrame() + track.GetNumberOfFrames() - 1;
        end = found ? std::max(end, last) : last;
        found = true;
    });
    return end;
}
