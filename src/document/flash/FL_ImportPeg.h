#pragma once

#include "document/flash/FL_LevelNamer.h"
#include "document/scene/AS_LevelIds.h"
#include "document/swfmodel/flaMatrix.h"
#include "foundation/strings/UT_String.h"

#include <vector>

class C3DFunction;
class CDopeSheetObj;
class CFunctionBase;
class CFunctionBox;
class FL_FrameDepth;
class FL_ValueCompactor;
class VS_Matrix;
class flaMovie;

// The motion of an imported movie's objects: per level and frame the position, depth, scales and rotation of its
// placement. At the end a level that never moves gets them as its element placement; one that moves hangs under a
// new peg whose path and functions replay them.
class FL_ImportPeg
{
public:
    // One value per movie frame.
    class ListValue : public std::vector<double>
    {
    public:
        using std::vector<double>::vector;
        // Two values or more, and one that differs from the first in single precision.
        bool ContainsMotion() const;
    };

    // One placed object of a frame: its combined matrix and its place in the frame's display walk.
    struct ObjectTag
    {
        flaMatrix matrix;
        int depth = 0;
    };

    FL_ImportPeg(CDopeSheetObj& scene, UT_String const& baseName, flaMovie const& movie,
                 std::vector<DopeSheetLevelId> const& levels, FL_FrameDepth const& depth);
    virtual ~FL_ImportPeg();
    FL_ImportPeg(FL_ImportPeg const&) = delete;
    FL_ImportPeg& operator=(FL_ImportPeg const&) = delete;

    // Frames in order: a level not placed in the frame keeps its values of the frame before; the frame's depths are
    // registered with the compactor, which the caller runs after the frame.
    void ImportFrame(std::vector<ObjectTag> const& tags, unsigned int frame, FL_ValueCompactor& compactor,
                     VS_Matrix const& matrix);
    void ApplyMatrix(flaMatrix const& matrix, int depth, unsigned int frame, VS_Matrix const& importMatrix);
    // False when a level that moves got no peg.
    bool UpdatePegs();
    void GetCreatedLevels(std::vector<DopeSheetLevelId>& levels) const;
    bool ContainsMotion(int level) const;
    // The new peg over the level, or kNoLevelId when none could be made.
    DopeSheetLevelId CreatePegLevels(int level);

    ListValue const& GetX(int level) const { return m_x[static_cast<std::size_t>(level)]; }
    ListValue const& GetY(int level) const { return m_y[static_cast<std::size_t>(level)]; }
    ListValue const& GetZ(int level) const { return m_z[static_cast<std::size_t>(level)]; }
    ListValue const& GetScaleX(int level) const { return m_scaleX[static_cast<std::size_t>(level)]; }
    ListValue const& GetScaleY(int level) const { return m_scaleY[static_cast<std::size_t>(level)]; }
    ListValue const& GetRotation(int level) const { return m_rotation[static_cast<std::size_t>(level)]; }

private:
    void PlaceElement(std::size_t level);

    CDopeSheetObj& m_scene;
    // Naming stays linear in the levels made.
    FL_LevelNamer m_namer;
    FL_FrameDepth const& m_depth;
    std::vector<DopeSheetLevelId> m_createdPegs;
    std::vector<DopeSheetLevelId> const& m_levels;
    UT_String m_baseName;
    unsigned int m_frameCount;
    std::vector<ListValue> m_x;
    std::vector<ListValue> m_y;
    std::vector<ListValue> m_z;
    std::vector<ListValue> m_scaleX;
    std::vector<ListValue> m_scaleY;
    std::vector<ListValue> m_rotation;
};

// A Catmull-Rom path through one point per frame (a single point is doubled), timed by the velocity.
void BuildCatmulCurve(C3DFunction* path, FL_ImportPeg::ListValue const& x, FL_ImportPeg::ListValue const& y,
                      FL_ImportPeg::ListValue const& z, CFunctionBox* velocity);
// One key per frame (a single value is doubled), then the default shape.
void BuildSpline(CFunctionBase* function, FL_ImportPeg::ListValue const& values);
