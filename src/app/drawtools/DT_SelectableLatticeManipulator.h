#pragma once

#include "app/drawtools/DT_SelectionManipulator.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <set>
#include <utility>
#include <vector>

class CGraphicOps;
class UT_Point;

// A four-corner lattice around a drawing selection, the handles that move its corners and the bilinear map that
// carries every point from the lattice as it was built to the lattice as it is now. The selected parts' copies follow
// the map through TransformPoint; the lattice tool owns one manipulator and commits what it previews.
class DT_SelectableLatticeManipulator : public DT_SelectionManipulator
{
public:
    // 0 none; 2i + 1 corner i; 2i + 2 the middle of the edge from corner i to corner (i + 1) mod 4.
    using Manipulator = unsigned;
    // Handle squares and hit distance, device units.
    static constexpr double s_hitDistance = 7.0;
    static constexpr float s_handleSide = 6.0f;

    DT_SelectableLatticeManipulator() = default;
    ~DT_SelectableLatticeManipulator() override;

    bool StoreSelection(CPersistentStore& store, const DT_DrawingSelection& selection,
                        DT_ToolContext& context) const override;
    bool RestoreSelection(CPersistentStore& store, DT_DrawingSelection& selection, DT_ToolContext& context) override;
    GR_Point2d TransformPoint(const GR_Point2d& point) const override;

    // The lattice around the selection's box, as the view shows it (so its corners are the box's screen corners).
    void Initialize(const CGraphicOps& ops, const DT_DrawingSelection& selection);
    void Initialize(const CGraphicOps& ops, const GR_Box2d& box);
    void Reset();

    bool Select(Manipulator handle);
    void FlushSelection() { m_selectedCorners.clear(); }
    Manipulator IsOverAManipulator(const CGraphicOps& ops, const UT_Point& point) const;
    // The selected corners follow a drag whose whole displacement since the press is the vector. Mirror turns the
    // selected corners about their centre instead (an edge turns and stretches about its middle).
    bool MoveSelection(const GR_Vector2d& drag, bool mirror);

    void BackupCurrentLattice() { m_backupLattice = m_lattice; }
    void SwapBackupWithCurrentLattice() { m_lattice.swap(m_backupLattice); }
    // The lattice as it stands becomes the source of the mapping: what the drawing shows is not deformed again.
    void RestartFromCurrentLattice() { m_initialLattice = m_lattice; }

    // The lattice coordinates of a point in the lattice as built: u along corner 0 to 1, v along corner 0 to 3.
    void CalculateVAndU(const GR_Point2d& point, double& v, double& u) const;
    // The same inverse on any four corners.
    static void CalculateVAndU(const std::vector<GR_Point2d>& lattice, const GR_Point2d& point, double& v, double& u);

    void Draw(CGraphicOps& ops) const { DrawManipulators(ops); }
    void DrawManipulators(CGraphicOps& ops) const;
    static void DrawLatticeRect(CGraphicOps& ops, const std::vector<GR_Point2d>& lattice);
    static void DrawPickingPoint(const GR_Point2d& point, CGraphicOps& ops, unsigned index, bool midpoint);
    static void DrawStrokes(CGraphicOps& ops, const StrokeCopyMap& map);

    bool HasLattice() const { return !m_lattice.empty(); }
    const std::vector<GR_Point2d>& GetLattice() const { return m_lattice; }
    const std::vector<GR_Point2d>& GetInitialLattice() const { return m_initialLattice; }
    bool HasSelectedCorners() const { return !m_selectedCorners.empty(); }

private:
    struct CornerLess
    {
        bool operator()(const std::pair<unsigned, GR_Vector2d>& a, const std::pair<unsigned, GR_Vector2d>& b) const;
    };

    std::vector<GR_Point2d> m_lattice;
    std::vector<GR_Point2d> m_backupLattice;
    std::vector<GR_Point2d> m_initialLattice;
    std::set<std::pair<unsigned, GR_Vector2d>, CornerLess> m_selectedCorners;
};
