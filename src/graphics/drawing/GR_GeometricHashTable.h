#pragma once

#include "graphics/drawing/GR_StrokeJournal.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/vector/GR_Box2d.h"

#include <cstdint>
#include <set>
#include <vector>

class GR_Bezier2d;
class GR_BezierPath2d;
class GR_Layer;
class GR_Point2d;
class GR_Segment2d;
class GR_VectorStroke;

// The spatial index of the strokes of one drawing: a uniform grid of a fixed number of rows and columns over the
// plane. Each cell holds a linked list of run records, one per run of consecutive path segments (curves) of one
// stroke that pass through the cell. Queries name candidate strokes (and, for intersection finding, which segments
// of them to test): a stroke is reported when it shares a cell with the query shape, and exact tests are the
// caller's.
//
// The grid grows (tripling per step, keeping its centre and its cell count) when a stroke reaches beyond it, and
// re-indexes every stroke then. Shapes outside the grid meet no cells.
//
// The strokes are not owned; a stroke is erased from the index before it is destroyed.
class GR_GeometricHashTable
{
public:
    // A run of segments [m_first, m_end) of one stroke in one cell (column + row * columns). Runs computed for a query
    // have no stroke and no links.
    struct IndexStrokeSegment
    {
        GR_VectorStroke* m_stroke = nullptr;
        int32_t m_first = 0;
        int32_t m_end = 0;
        int32_t m_cell = 0;
        IndexStrokeSegment* m_next = nullptr;
        IndexStrokeSegment* m_previous = nullptr;
    };
    using RunVector = std::vector<IndexStrokeSegment>;

    // A candidate pair for intersection finding: segments [m_first, m_end) of an indexed stroke against the query
    // output run m_queryRun. Ordered by stroke creation serial, then query run, then first segment; the end is not
    // part of the order, so merging runs may widen it in place.
    struct StrokeIntersection
    {
        GR_VectorStroke* m_stroke = nullptr;
        int32_t m_first = 0;
        mutable int32_t m_end = 0;
        int32_t m_queryRun = 0;

        bool operator<(const StrokeIntersection& other) const;
    };
    using CandidateSet = std::set<StrokeIntersection>;

    // The grid is n x n cells covering (n / 2) * size on every side of the box's centre; then it grows to hold the
    // box. The editing interface passes n = 128 and size = 64. Throws std::invalid_argument when the grid would
    // have no extent or no finite extent: n below 2 or above 46340 (n * n cells must fit 32 bits), a size that is
    // not a positive finite number.
    GR_GeometricHashTable(const GR_Box2d& box, int n, double size);
    // A grid fitted to the box: cells of the given size, or larger as far as needed to keep their number near
    // maxCells, with as many columns and rows as the box's sides need (and half a cell or more of margin on every
    // side). A long thin drawing then gets many columns and few rows, instead of the cells a square grid as wide would
    // make, each holding a whole slice of it. A box that is empty or not finite gets the square grid of n = 128. Throws
    // as the square form does for a size that is not a positive finite number.
    GR_GeometricHashTable(const GR_Box2d& box, double size, double maxCells);
    GR_GeometricHashTable(const GR_GeometricHashTable&) = delete;
    GR_GeometricHashTable& operator=(const GR_GeometricHashTable&) = delete;
    ~GR_GeometricHashTable();

    // Recomputes the cell size and the curve threshold from the grid box and sizes the cell table to rows x columns,
    // keeping the heads it has.
    void Init();

    // Indexes a stroke by the cells its path passes through, growing the grid first when the stroke reaches beyond
    // it. A stroke already indexed is left as it is.
    void Insert(GR_VectorStroke* stroke);
    // The same with runs the caller computed for this grid. Throws std::invalid_argument for a run whose cell is not
    // a cell of the grid, before anything is linked.
    void Insert(GR_VectorStroke* stroke, const RunVector& runs);
    // As Insert(stroke), for a stroke whose path's runs the caller has just had from RangeQuery(path, runs) on the grid
    // as it is: those serve, instead of a second walk of the path through the cells, unless the stroke's path is
    // shared with an indexed stroke or the grid must grow for it.
    void InsertQueried(GR_VectorStroke* stroke, const RunVector& queried);
    // Gives every run the stroke and links it at the front of its cell's list. The runs must stay where they are
    // while linked.
    void InsertShare(GR_VectorStroke* stroke, RunVector& runs);
    // Unlinks every run of the stroke and forgets it; a stroke that is not indexed is ignored.
    void Erase(GR_VectorStroke* stroke);
    // The same by serial, for a stroke deleted since it was indexed: the stroke is not read.
    void EraseSerial(uint64_t serial);
    // Grows the grid until it holds the box and re-indexes every stroke. An empty box, a box the grid already holds,
    // and a box with a coordinate that is not finite (or so large that the grid could not hold it) change nothing.
    void Enlarge(const GR_Box2d& box);

    bool IsIndexed(const GR_VectorStroke* stroke) const { return GetRuns(stroke) != nullptr; }
    // The runs of an indexed stroke; null for a stroke that is not indexed. Good until the next Insert or Erase.
    const RunVector* GetRuns(const GR_VectorStroke* stroke) const;
    const GR_Box2d& GetGridBox() const { return m_gridBox; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetColumns() const { return m_columns; }
    double GetCellWidth() const { return m_cellWidth; }
    double GetCellHeight() const { return m_cellHeight; }
    double GetCurveThreshold() const { return m_curveThreshold; }
    // The head of a cell's list; null for an empty cell or a cell outside the grid.
    const IndexStrokeSegment* GetCell(int32_t cell) const;

    // --- Stroke queries: the strokes of every record in the cells the shape meets. The set form names each stroke
    // once; the vector form once per record met. Both add to what the container holds.
    void RangeQuery(const GR_Point2d& point, GR_StrokeSet& strokes) const;
    void RangeQuery(const GR_Point2d& point, std::vector<GR_VectorStroke*>& strokes) const;
    void RangeQuery(const GR_Box2d& box, GR_StrokeSet& strokes) const;
    void RangeQuery(const GR_Box2d& box, std::vector<GR_VectorStroke*>& strokes) const;
    void RangeQuery(const GR_Segment2d& segment, GR_StrokeSet& strokes) const;
    void RangeQuery(const GR_Segment2d& segment, std::vector<GR_VectorStroke*>& strokes) const;
    void RangeQuery(const GR_Bezier2d& bezier, GR_StrokeSet& strokes) const;
    void RangeQuery(const GR_Bezier2d& bezier, std::vector<GR_VectorStroke*>& strokes) const;
    void RangeQuery(const GR_BezierPath2d& path, GR_StrokeSet& strokes) const;
    void RangeQuery(const GR_BezierPath2d& path, std::vector<GR_VectorStroke*>& strokes) const;
    // The path's cells grown by the distance (plain path cells for a distance that is not positive).
    void RangeQuery(const GR_BezierPath2d& path, double distance, GR_StrokeSet& strokes) const;
    void RangeQuery(const GR_BezierPath2d& path, double distance, std::vector<GR_VectorStroke*>& strokes) const;

    // --- Run producers: the runs a shape covers, for segment index `segment` (paths number their own segments).
    // The cell of a point, each coordinate truncated toward zero; true when it lies in the grid.
    bool RangeQuery(const GR_Point2d& point, int& column, int& row) const;
    void RangeQuery(const GR_Box2d& box, RunVector& runs, int segment) const;
    // The cells a straight segment passes through, walked cell by cell.
    void RangeQuery(const GR_Segment2d& segment, RunVector& runs, int segmentIndex) const;
    // Small curves by their control box, large ones halved until they are small.
    void RangeQuery(const GR_Bezier2d& bezier, RunVector& runs, int segment) const;
    void RangeQuery(const GR_BezierPath2d& path, RunVector& runs) const;
    void RangeQuery(const GR_BezierPath2d& path, double distance, RunVector& runs) const;
    void RangeQuery(const GR_Bezier2d& bezier, double distance, RunVector& runs, int segment) const;
    // Candidate pairs for intersection finding from the runs of a new stroke's path: the output runs group the query
    // runs whose cells hold records; each record of a stroke of one of the layers (its destination layer) gives a
    // candidate, and candidates of one stroke and output run whose segments touch are merged.
    void RangeQuery(const RunVector& queryRuns, RunVector& outputRuns, CandidateSet& candidates,
                    const std::set<GR_Layer*>& layers) const;

private:
    // Appends a run for segment i in the cell, or extends the last run when it is in that cell and reaches i.
    static void AppendRun(RunVector& runs, int segment, int32_t cell);
    // The runs of a stroke's path into its own vector.
    void ComputeStrokeRuns(const GR_BezierPath2d& path, RunVector& runs) const;
    void BoxCells(const GR_Box2d& box, RunVector& runs, int segment) const;
    void WalkSegment(const GR_Point2d& p0, const GR_Point2d& p1, RunVector& runs, int segment) const;
    void CurveCells(const GR_Bezier2d& bezier, RunVector& runs, int segment) const;
    void GrownCurveCells(const GR_Bezier2d& bezier, double distance, RunVector& runs, int segment) const;
    // Whether a piece could still reach a cell: pieces farther than one cell outside the grid meet none.
    bool IsNearGrid(const GR_Box2d& box) const;
    template <class Strokes> void CollectStrokes(const RunVector& runs, Strokes& strokes) const;
    // The stroke queries, written once for both containers.
    template <class Strokes> void CollectStrokesInCellOf(const GR_Point2d& point, Strokes& strokes) const;
    // Box, segment or curve, as segment 0.
    template <class Shape, class Strokes> void CollectStrokesMeeting(const Shape& shape, Strokes& strokes) const;
    template <class Strokes>
    void CollectStrokesNear(const GR_BezierPath2d& path, double distance, Strokes& strokes) const;
    void Unlink(IndexStrokeSegment& record);

    // The runs of the stroke with the serial of this one; null when it is not indexed.
    RunVector* FindRuns(const GR_VectorStroke* stroke);
    // The runs of an indexed stroke sharing the stroke's stored path; null when there is none.
    const RunVector* FindRunsOfSharedPath(const GR_VectorStroke* stroke);

    std::vector<IndexStrokeSegment*> m_cells;
    // The strokes in creation order, each with its runs: a grown grid indexes them again in that order, which orders
    // the cells' lists. The runs' own blocks never move with the entries, so the cells' links stay valid.
    GR_StrokeJournal<RunVector> m_strokes;
    GR_Box2d m_gridBox;
    int32_t m_rows = 0;
    int32_t m_columns = 0;
    double m_cellWidth = 0.0;
    double m_cellHeight = 0.0;
    double m_curveThreshold = 0.0;
};
