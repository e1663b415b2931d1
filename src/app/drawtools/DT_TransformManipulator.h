#pragma once

#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_Point2d.h"

class CGraphicOps;
class UT_Point;

// The frame of a gradient or texture as handles over the drawing: the colour reference's matrix maps the colour's
// unit frame to model points. A drag of one handle gives a new matrix (moved, rotated, scaled or sheared); the
// manipulator only computes, its owner commits. A move that would make the frame singular keeps the frame.
class DT_TransformManipulator
{
public:
    // 0 none; 1 move; 2 rotate; 3 end of the x axis; 4 end of the y axis; 5 corner (1, 1); 6 middle of the edge
    // y = 1; 7 middle of the edge x = 1.
    using Id = int;
    // What a handle drawn into a picking pass carries (as GR_AnchorData<Pickable>).
    struct Pickable
    {
        Id m_id = 1;
    };

    explicit DT_TransformManipulator(const GR_Matrix2x3& matrix) : m_matrix(matrix) {}
    virtual ~DT_TransformManipulator();
    DT_TransformManipulator(const DT_TransformManipulator&) = delete;
    DT_TransformManipulator& operator=(const DT_TransformManipulator&) = delete;

    virtual void Draw(CGraphicOps& ops) = 0;
    // Shift held now snaps a rotation to 15 degrees and makes a corner scale uniform.
    GR_Matrix2x3 MoveManipulator(const Pickable& pickable, const GR_Point2d& from, const GR_Point2d& to) const;
    GR_Matrix2x3 MoveManipulator(const Pickable& pickable, const GR_Point2d& from, const GR_Point2d& to,
                                 bool shift) const;
    virtual Id IsOverManipulator(const UT_Point& point, const CGraphicOps& ops) const = 0;
    // The on-screen direction of a scale handle in degrees, for the resize cursor; -0.0 for other handles.
    double GetAngleInDegreeForManipulator(Id id, const CGraphicOps& ops) const;

    GR_Matrix2x3 m_matrix;

protected:
    virtual GR_Matrix2x3 ComputeMove(Id id, const GR_Point2d& from, const GR_Point2d& to, bool shift) const = 0;
    // The frame turned about a model point by the drag's angle.
    GR_Matrix2x3 RotateAbout(const GR_Point2d& centre, const GR_Point2d& from, const GR_Point2d& to, bool shift) const;
    static void DrawControlPoint(CGraphicOps& ops, bool square, const GR_Point2d& point, Id id);
    static void DrawLines(CGraphicOps& ops, const GR_Point2d* ends, int segments);
};

class DT_LinearGradientManipulator : public DT_TransformManipulator
{
public:
    using DT_TransformManipulator::DT_TransformManipulator;
    void Draw(CGraphicOps& ops) override;
    Id IsOverManipulator(const UT_Point& point, const CGraphicOps& ops) const override;

protected:
    GR_Matrix2x3 ComputeMove(Id id, const GR_Point2d& from, const GR_Point2d& to, bool shift) const override;
};

class DT_TextureManipulator : public DT_TransformManipulator
{
public:
    using DT_TransformManipulator::DT_TransformManipulator;
    void Draw(CGraphicOps& ops) override;
    Id IsOverManipulator(const UT_Point& point, const CGraphicOps& ops) const override;

protected:
    GR_Matrix2x3 ComputeMove(Id id, const GR_Point2d& from, const GR_Point2d& to, bool shift) const override;
};

// A texture frame with its unit circle drawn round it.
class DT_RadialGradientManipulator : public DT_TextureManipulator
{
public:
    using DT_TextureManipulator::DT_TextureManipulator;
    void Draw(CGraphicOps& ops) override;
};

// Within 3 device units on both axes, bounds included.
bool Sg_CloseToPoint(const UT_Point& a, const UT_Point& b);
// The model point 15 device units beyond b on the line from a through b; a when both fall on one device point.
GR_Point2d Sg_CalculateAddedDeltaPoint(const GR_Point2d& a, const GR_Point2d& b, const CGraphicOps& ops);
