#pragma once

#include "foundation/units/UT_Point.h"

#include <vector>

class CGraphicOps;
class GR_BezierPath2d;

// Collects the device points of one press-drag-release gesture, shows it as rubber-band feedback on the overlay
// and hands it over as a path in model coordinates once the gesture ends. A recorder is reused from gesture to
// gesture: button down starts afresh.
//
// The tools call OnLButtonDown on press, OnMouseMove and then Draw for every move message, OnLButtonUp on release
// (tools that want an open lasso leave it out), and finally GetPath or GetFittedPath.
class DT_BezierPathRecorder
{
public:
    // Where recorders draw their feedback: the overlay window above the canvas. The overlay window lives below the
    // tools, so it cannot derive from this; a tool hands its window over through OverlayOf.
    class Overlay
    {
    public:
        virtual ~Overlay() = default;
        // Corners in device pixels, in any order.
        virtual void DrawSelectRect(const CGraphicOps& ops, int x1, int y1, int x2, int y2, bool flush) = 0;
        virtual void EraseSelectRect(const CGraphicOps& ops, int x1, int y1, int x2, int y2, bool flush) = 0;
        // Draws only the newest `count` segments of the lasso through `points`.
        virtual void DrawLassoPath(const CGraphicOps& ops, const std::vector<UT_Point>& points, int count,
                                   bool flush) = 0;
    };

    // Any window with those three operations, seen as an Overlay.
    template <class Window> class OverlayOf : public Overlay
    {
    public:
        explicit OverlayOf(Window& window) : m_window(window) {}
        void DrawSelectRect(const CGraphicOps& ops, int x1, int y1, int x2, int y2, bool flush) override
        {
            m_window.DrawSelectRect(ops, x1, y1, x2, y2, flush);
        }
        void EraseSelectRect(const CGraphicOps& ops, int x1, int y1, int x2, int y2, bool flush) override
        {
            m_window.EraseSelectRect(ops, x1, y1, x2, y2, flush);
        }
        void DrawLassoPath(const CGraphicOps& ops, const std::vector<UT_Point>& points, int count, bool flush) override
        {
            m_window.DrawLassoPath(ops, points, count, flush);
        }

    private:
        Window& m_window;
    };

    DT_BezierPathRecorder() = default;
    DT_BezierPathRecorder(const DT_BezierPathRecorder&) = default;
    DT_BezierPathRecorder& operator=(const DT_BezierPathRecorder&) = default;
    virtual ~DT_BezierPathRecorder();

    virtual void Draw(const CGraphicOps& ops, Overlay& overlay) = 0;
    virtual void OnLButtonDown(const UT_Point& point);
    virtual void OnMouseMove(const UT_Point* points, unsigned int count);
    virtual void OnLButtonUp(const UT_Point& point);

    // A point equal to the last recorded one is dropped.
    void AddPoint(const UT_Point& point);
    void AddPoints(const UT_Point* points, unsigned int count);
    // The closed outline of the rectangle with corners a and b, five points from a round to a again, even when
    // some of them coincide.
    void SetRectPath(const UT_Point& a, const UT_Point& b);
    void Clear() { m_points.clear(); }

    const UT_Point& GetStartPoint() const { return m_startPoint; }
    const std::vector<UT_Point>& GetPoints() const { return m_points; }

    // The recorded points in model coordinates, every one on-curve: a polyline with as many points as were
    // recorded. A path holds at most GR_BezierPath2d::s_maxPoints + 1 points; more throw std::length_error.
    void GetPath(const CGraphicOps& ops, GR_BezierPath2d& path) const;
    // GetPath, then cubic curves fitted within the tolerance (in device pixels at the context's zoom).
    void GetFittedPath(const CGraphicOps& ops, double tolerance, GR_BezierPath2d& path) const;

protected:
    UT_Point m_startPoint;
    std::vector<UT_Point> m_points;
};
