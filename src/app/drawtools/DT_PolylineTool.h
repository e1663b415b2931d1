#pragma once

#include "app/drawtools/CDrawTool.h"
#include "app/drawtools/Quadruplet.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class DB_MemFile;
class GR_ComplexCanvasObj;
class GR_StrokeData;
class UT_Command;
class UT_UndoMarkGuard;

// Draws a chain of cubic segments anchor by anchor: a click places an anchor, a drag before the release pulls out its
// handles, and a segment follows the pointer from the last anchor to where the next click would place one. Every
// finished segment goes into the drawing at once, cutting the strokes its snapped ends land on, while the chain stays
// on screen so that later clicks can snap to it, continue it or remove anchors from it (Shift-click). A double-click,
// a click on the last anchor, Return, Enter or Escape finishes the polyline: the steps its segments added to the
// history become one ("Polyline"), and the chain with its anchors goes from the screen; what was written stays in
// the drawing. A tool change forgets the chain the same way.
//
// The tool keeps, as a command of its own, the revert of everything it wrote since its last reset: when the chain
// itself changes, that writing is taken back and the whole chain written again as one undo step.
class DT_PolylineTool : public CDrawTool
{
public:
    // One run of the chain: its path, its line style, and whether its start and its end are looked up for strokes
    // of the drawing to attach to and cut.
    using Segment = Quadruplet<GR_BezierPath2d, GR_LineStyle, bool, bool>;

    enum State : uint32_t
    {
        Idle = 0,
        StartPlaced = 1, // button down on the first anchor
        Waiting = 2,     // waiting for the next anchor
        EndPlaced = 3,   // button down on the end anchor
        Complete = 4,    // the segment is being built
    };

    // Path parameters at which each stroke is to be cut, in increasing order.
    using CutMap = std::map<GR_VectorStroke*, std::set<double>, GR_StrokeSerialLess>;
    // The new stroke descriptions of each layer position.
    using PieceMap = std::map<UT_NodePosition, std::vector<std::unique_ptr<GR_StrokeData>>>;

    // Anchors and lines snap within these many pixels, the drawing's strokes within s_drawingSnapPixels.
    static constexpr double s_chainSnapPixels = 6.0;
    static constexpr double s_drawingSnapPixels = 5.0;

    explicit DT_PolylineTool(DT_ToolContext& context);
    ~DT_PolylineTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void OnLButtonDblClk(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnHover(UT_Point const& point) override;
    void DeactivateTool() override;
    void ResetTool() override;
    bool OnKeyUp(PL_Keyboard::Key key) override;
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat) override;
    // Return and Enter finish a polyline being drawn, before any menu's shortcut takes them.
    bool ClaimsKey(PL_Keyboard::Key key, PL_Keyboard::Flags flags) const override;
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;
    // The drawing's key, the kept revert command, the chain, the segment being placed, the state and where the
    // chain's steps start in the history; a snapshot made in another drawing leaves the tool reset.
    bool StoreSelection(CPersistentStore& store) override;
    bool RestoreSelection(CPersistentStore& store) override;

    // Ends the polyline: the history steps its segments added since its first one become one step, whose undo also
    // forgets the chain; then the chain is forgotten.
    void Finish();
    // Forgets the chain and its anchors (Escape's old meaning); what was written stays.
    void ForgetChain();
    // Whether a polyline is being drawn: an anchor placed or a segment written.
    bool IsDrawing() const { return m_state != Idle || !m_segments.empty(); }

    // Applies a pointer position to the segment being placed; true when a point changed.
    bool OnMove(PL_Keyboard::Flags flags, UT_Point const& point);
    // Applies the pointer where it is now, so that a modifier pressed or released acts without a move.
    void OnModifier();

    // The result of the handle rule: the drag vector keeps the end's handles opposite (smooth), the incoming one
    // keeps them apart (a corner). Command breaks them; a drag that sweeps back within 5 degrees of the incoming
    // direction joins them again.
    static GR_Vector2d CheckColinearityBreak(PL_Keyboard::Flags flags, GR_Vector2d const& oldOutHandle,
                                             GR_Vector2d const& incoming, GR_Vector2d const& drag);

    // Snapping, each true when the point moved onto something: the chain's anchors, the chain's lines, the drawing.
    bool Snap(GR_Point2d& point);
    bool SnapOnAnchor(GR_Point2d& point) const;
    bool SnapOnLine(GR_Point2d& point);
    bool SnapOnDrawing(GR_Point2d& point) const;
    // The segment and path parameter of the chain's closest line within the snap distance; -1 and -1.0 without.
    void FindLineToSnapOn(GR_Point2d const& point, int& segment, double& parameter) const;
    // The distance in device pixels of two model points.
    double GetScreenDelta(GR_Point2d const& a, GR_Point2d const& b) const;

    // Turns the placed segment into chain data; ok goes false when an earlier segment changed, so that the whole
    // chain has to be written again.
    void BuildLastSegment(bool& ok);
    // Removes every joint of the chain at exactly this point; true when one was removed.
    bool RemoveAnchorIfCloseEnough(GR_Point2d const& point);
    // The segment being placed with its anchors, for the overlay; null while idle.
    std::unique_ptr<GR_ComplexCanvasObj> DrawInteractivePart() const;

    // Writes the last built segment (true) or the whole chain again (false) into the drawing.
    void ModifyDrawingPermenantly(bool lastSegmentOnly);

    // The cutting steps: where snapped ends land on strokes, and the pieces those strokes become.
    void SeekAllSnappedLine(CutMap& cuts);
    void SeekSnappedLine(std::size_t segment, bool processStart, CutMap& cuts);
    bool FindClosestStrokesAndCut(GR_Point2d& point, CutMap& cuts) const;
    static void CutVectorStrokes(CutMap const& cuts, PieceMap& pieces, GR_StrokeSet& cutStrokes);
    // Where a new top layer of the drawing goes.
    UT_NodePosition GetInsertionPosition() const;

    State GetState() const { return m_state; }
    std::vector<Segment> const& GetSegments() const { return m_segments; }
    GR_Bezier2d const& GetCurrentBezier() const { return m_bezier; }
    GR_Point2d const& GetPendingOutHandle() const { return m_pendingOutHandle; }
    bool HasRevertCommand() const { return m_revert != nullptr; }
    // The end of the segment that follows the pointer from the last anchor; none until the pointer moved.
    std::optional<GR_Point2d> const& GetRubberBandEnd() const { return m_rubberBandEnd; }

private:
    bool HasOwnLineSnap() const { return (m_ownLineSnap & 1u) != 0; }
    GR_Point2d ToGridModel(UT_Point const& point) const;
    bool SnapToContour() const;
    void StartSegmentAt(GR_Point2d const& point);
    void EndSegmentAt(GR_Point2d const& point);
    void DrawInteractivePartInOverlay();
    void RedrawCanvas() const;
    void InvalidateCanvas() const;
    // Anchor removal, joint by joint.
    bool RemoveJointsOf(std::size_t segment, GR_Point2d const& point, bool& segmentRemoved);
    void EraseInnerJoint(GR_BezierPath2d& path, unsigned joint) const;
    void StepBackFromLastJoint(GR_BezierPath2d const& path, unsigned joint);

    // The drawing change.
    void DoPreModification(bool lastSegmentOnly, std::optional<UT_UndoMarkGuard>& mark);
    void CollectChainPieces(bool lastSegmentOnly, PieceMap& pieces) const;
    void DoModification(PieceMap& pieces, GR_StrokeSet const& cutStrokes, bool lastSegmentOnly,
                        std::optional<UT_UndoMarkGuard>& mark);
    std::unique_ptr<UT_Command> ChangeDrawing(PieceMap& pieces, GR_StrokeSet const& cutStrokes);
    void KeepRevertCommand(std::unique_ptr<UT_Command> command);
    void MoveSharedPoint(std::size_t segment, bool start, GR_Point2d const& from, GR_Point2d const& to);
    // Notes where in the history the chain's steps start, before its first writing.
    void NoteChainStart();
    void JoinChainSteps();

    uint32_t m_ownLineSnap = 0;
    std::unique_ptr<UT_Command> m_revert;
    std::vector<Segment> m_segments;
    GR_Bezier2d m_bezier;
    GR_Point2d m_pendingOutHandle;
    State m_state = Idle;
    std::unique_ptr<DB_MemFile> m_snapshot;
    std::optional<GR_Point2d> m_rubberBandEnd;
    // The serial of the history's newest step before the chain wrote anything.
    std::optional<uint64_t> m_chainStart;
};
