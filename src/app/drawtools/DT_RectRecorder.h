#pragma once

#include "app/drawtools/DT_BezierPathRecorder.h"

// Records a rubber-band rectangle from the press point to the pointer. The rectangle is the recorded outline (see
// SetRectPath); the overlay shows it, erasing the one it showed before.
class DT_RectRecorder : public DT_BezierPathRecorder
{
public:
    DT_RectRecorder() = default;
    ~DT_RectRecorder() override;

    void Draw(const CGraphicOps& ops, Overlay& overlay) override;
    // Starts a degenerate rectangle of five equal points.
    void OnLButtonDown(const UT_Point& point) override;
    // Only the last point of the run matters.
    void OnMouseMove(const UT_Point* points, unsigned int count) override;

private:
    // The outline last shown on the overlay, so that it can be erased before the next one is shown.
    std::vector<UT_Point> m_drawnPoints;
};
