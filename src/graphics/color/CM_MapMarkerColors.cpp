/*
 * Recolours one colour's markers from another's through a caller's function, pairing the markers
 * by index.
 */
#include "graphics/color/CM_MapMarkerColors.h"

#include "graphics/color/CM_Color.h"

#include <algorithm>
#include <vector>

void CM_MapMarkerColors(CM_BaseColorObj* source, CM_BaseColorObj* destination, bool keep,
                        const std::function<CM_Rgba(const CM_Rgba&)>& map)
{
    auto const* const from = dynamic_cast<CM_Color const*>(source);
    auto* const to = dynamic_cast<CM_Color*>(destination);
    if (!from || !to)
        return;
    // A copy: when both are one colour, the markers change under the walk.
    std::vector<CM_GradientData> const sourceMarkers = from->GetCurrentVersion();
    // The shorter list sets the limit: with 3 source and 2 destination markers, only indices 0 and
    // 1 are handled.
    std::size_t const count = std::min(sourceMarkers.size(), to->GetCurrentVersion().size());
    for (std::size_t i = 0; i < count; ++i) {
        // The marker is fetched afresh each round, and its copy keeps the destination's position
        // and id.
        CM_GradientData marker = to->GetCurrentVersion()[i];
        marker.m_color = map(sourceMarkers[i].m_color);
        to->ModifyColorMarker(marker, keep);
    }
}
