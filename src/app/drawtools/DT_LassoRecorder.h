#pragma once

#include "app/drawtools/DT_BezierPathRecorder.h"

// Records a free lasso line. The overlay draws only what was added since the last Draw, so a long lasso costs no
// more to show than a short one. Releasing closes the lasso back to its start point.
class DT_LassoRecorder : public DT_BezierPathRecorder
{
public:
    DT_LassoRecorder() = default;
    ~DT_LassoRecorder() override;

    void Draw(const CGraphicOps& ops, Overlay& overlay) override;
    void OnLButtonDown(const UT_Point& point) override;
    void OnMouseMove(const UT_Point* points, unsigned int count) override;
    // Closes the lasso with its start point; the release point itself is not recorded.
    void OnLButtonUp(const UT_Point& point) override;

    int GetPendingCount() const { return m_pendingCount; }

private:
    // Points handed in since the lasso was last drawn, repeats included.
    int m_pendingCount = 0;
};
