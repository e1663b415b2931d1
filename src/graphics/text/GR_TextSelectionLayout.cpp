/*
 * Connects the selection with the laid-out text by running the cursor's frameMaker in two modes.
 * One builds the outlines and boxes of the selected range; the other collects hit points, from
 * which a mouse position is turned into a character position that places the caret or extends the
 * range.
 */
#include "graphics/text/GR_TextSelection.h"

#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_Point2d.h"

bool GR_TextSelection::buildSelectionLayer(GR_Layer* layer, const GR_Matrix2x3* matrix, std::vector<GR_Box2d>* boxes,
                                           const GR_TextFrameSettings& settings) const
{
    // Nothing selected counts as success, and the layer and boxes are left untouched.
    if (m_count == 0)
        return true;
    GR_TextFrameOutputs outputs;
    outputs.m_layer = layer;
    outputs.m_boxes = boxes;
    return m_cursor.frameMaker(GR_TextCursor::foBuildSelection, matrix, getSelectionStart(), getSelectionEnd(),
                               settings, outputs);
}

int GR_TextSelection::setCursorUnderMouse(unsigned& found, const GR_Matrix2x3* matrix,
                                          const GR_TextFrameSettings& settings, const GR_Point2d& point, bool click)
{
    GR_Point2d mouse = point;
    // The point is taken back into the text's own space, so the hit points below are asked for
    // without a matrix. A matrix that has no inverse makes the call fail.
    if (matrix) {
        GR_Matrix2x3 inverse;
        if (!inverse.MatrixInverse(*matrix))
            return 0;
        mouse = inverse.Transform(point);
    }
    std::vector<GR_Point2d> hits;
    GR_TextFrameOutputs outputs;
    outputs.m_points = &hits;
    if (!m_cursor.frameMaker(GR_TextCursor::foHitPoints, nullptr, 0, 0, settings, outputs))
        return 0;

    // A line's band reaches from its baseline up to the baseline above; along the line, the character whose middle
    // lies left of the point is the one found.
    long long hit = -1;
    GR_Point2d previous;
    std::size_t n = 0;
    for (; n < hits.size(); ++n) {
        const GR_Point2d& candidate = hits[n];
        // Passes over the lines whose baseline is above the point. A point below the last baseline
        // finds nothing and gives 0.
        if (candidate.y > mouse.y)
            continue;
        if (hit < 0) {
            hit = static_cast<long long>(n);
            previous = candidate;
            continue;
        }
        if (previous.x < candidate.x && candidate.x <= mouse.x) {
            hit = static_cast<long long>(n);
            previous = candidate;
            continue;
        }
        // With points at x 5, 15 and 25 and the mouse at 17, the hit moves to 1 and then to 2
        // here, so the caret goes before the third character.
        if (previous.x <= mouse.x && mouse.x <= candidate.x)
            hit = static_cast<long long>(n);
        break;
    }
    if (hit < 0)
        return 0;
    // Beyond the last point of the line the caret goes after that character: at x 30 in the same
    // example the hit 2 becomes 3.
    if (hit == static_cast<long long>(n) - 1 && previous.x < mouse.x)
        hit = static_cast<long long>(n);
    found = static_cast<unsigned>(hit);

    const int position = static_cast<int>(hit);
    if (click) {
        m_origin = position;
        setCursor(position, true);
    } else if (position != m_origin) {
        // The origin from the click stays the anchor: a click at 4 and a drag to 1 give count -3,
        // characters 1 to 3. Dragging back onto the anchor clears the selection.
        m_count = position - m_origin;
    } else {
        setCursor(position, true);
    }
    return 1;
}
