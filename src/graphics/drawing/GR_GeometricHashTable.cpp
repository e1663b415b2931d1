/*
 * Finds the strokes near a shape by sorting them into the cells of a uniform grid. A stroke's path
 * becomes runs, each a range of path segments in one cell, which are stored per stroke and chained
 * into a list per cell. A query turns its shape into runs with the same producers and reads the
 * lists of those cells. The results are candidates by cell, so exact geometry is still for the
 * caller to test. Growing the grid renumbers the cells and indexes everything again, so cell
 * numbers kept from before are then stale.
 */
#include "graphics/drawing/GR_GeometricHashTable.h"

#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Segment2d.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

// The most cells a straight segment is walked through before the walk gives up.
constexpr int kMaxWalkSteps = 100000;
// Cell coordinates are clamped this far out before they become integers, so that every finite value converts
// safely; such a cell lies outside every grid.
constexpr double kFarCell = 1073741824.0;
// The largest side of a grid whose n * n cells still number in 32 bits.
constexpr int kMaxCellsPerSide = 46340;

int ToCell(double v)
{
    // NaN is caught first because clamp would pass it through, and converting it to an integer is
    // undefined.
    if (std::isnan(v))
        return -static_cast<int>(kFarCell);
    return static_cast<int>(std::clamp(v, -kFarCell, kFarCell));
}

// Rounds towards zero, so a value just below the grid's minimum still counts as cell 0: -0.4 gives
// 0, where FlooredCell gives -1. Point and box lookups use this one.
int TruncatedCell(double v)
{
    return ToCell(std::trunc(v));
}

// Rounds downwards, so that cells left of or below the grid keep numbers of their own. WalkSegment
// needs this, as it steps cell by cell from a start that may lie outside the grid.
int FlooredCell(double v)
{
    return ToCell(std::floor(v));
}

bool IsFinite(const GR_Point2d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool IsFinite(const GR_Box2d& box)
{
    return IsFinite(box.GetMin()) && IsFinite(box.GetMax());
}

double Perimeter(const GR_Box2d& box)
{
    if (box.IsEmpty())
        return 0.0;
    return 2.0 * ((box.GetMax().x - box.GetMin().x) + (box.GetMax().y - box.GetMin().y));
}

// Far from the origin the margin is lost to the magnitude of the centre: the grid would have no size, and no growth
// could make it any larger.
bool KeepsMargin(const GR_Point2d& centre, double margin)
{
    // With a margin of 4096 and a centre at 1e20, both sums round back to 1e20 and their
    // difference is 0, so the test fails. Near the origin the difference is 8192 and it passes.
    return (centre.x + margin) - (centre.x - margin) >= margin && (centre.y + margin) - (centre.y - margin) >= margin;
}

// Works on its own copy of the box. A distance that is zero, negative or NaN changes nothing, and
// an empty box stays empty.
GR_Box2d Grown(GR_Box2d box, double distance)
{
    if (distance > 0.0 && !box.IsEmpty())
        box.Inflate(distance);
    return box;
}

// Boxes skip coordinates that are not numbers, so curves are checked point by point.
bool IsFinite(const GR_Bezier2d& bezier)
{
    for (unsigned i = 0; i <= bezier.GetDegree(); ++i) {
        if (!IsFinite(bezier.GetPoint(i)))
            return false;
    }
    return true;
}

// A Bezier curve lies within the hull of its control points, so this box encloses the curve,
// though it may be larger than the curve needs.
GR_Box2d ControlBox(const GR_Bezier2d& bezier)
{
    GR_Box2d box;
    for (unsigned i = 0; i <= bezier.GetDegree(); ++i)
        box.AddClosed(bezier.GetPoint(i));
    return box;
}

// The grid area with closed minimum and open maximum sides: a point on the far edge lies in no cell.
GR_Box2d HalfOpenBox(const GR_Point2d& min, const GR_Point2d& max)
{
    GR_Box2d box;
    box.AddClosed(min);
    box.AddOpen(max);
    return box;
}

// Runs of one query or one stroke being indexed, computed and used at once. Per thread, so that concurrent readers
// of one table never share it; nothing that fills it calls back into a query.
GR_GeometricHashTable::RunVector& ScratchRuns()
{
    // The next call on the same thread empties this same vector. A caller must be done with its
    // runs before it reaches another call, including the one inside ComputeStrokeRuns.
    thread_local GR_GeometricHashTable::RunVector runs;
    runs.clear();
    return runs;
}

void AddStroke(GR_StrokeSet& strokes, GR_VectorStroke* stroke)
{
    strokes.insert(stroke);
}

// A vector keeps repeats: a stroke with runs in three of the cells asked about is listed three
// times, where the set overload holds it once.
void AddStroke(std::vector<GR_VectorStroke*>& strokes, GR_VectorStroke* stroke)
{
    strokes.push_back(stroke);
}

} // namespace

// Sorting by stroke, then query run, then first segment puts the candidates that can be joined
// next to each other, and serials keep the order independent of memory addresses. m_end is left
// out, so a range can be widened in place without disturbing the order.
bool GR_GeometricHashTable::StrokeIntersection::operator<(const StrokeIntersection& other) const
{
    const uint64_t serial = m_stroke ? m_stroke->GetSerial() : 0;
    const uint64_t otherSerial = other.m_stroke ? other.m_stroke->GetSerial() : 0;
    if (serial != otherSerial)
        return serial < otherSerial;
    if (m_queryRun != other.m_queryRun)
        return m_queryRun < other.m_queryRun;
    return m_first < other.m_first;
}

// Builds a square grid of n by n cells around the centre of the box. With n = 128 and size = 64
// the margin is 4096, so the grid is 8192 wide and its cells are 64 wide.
GR_GeometricHashTable::GR_GeometricHashTable(const GR_Box2d& box, int n, double size)
{
    if (n < 2 || n > kMaxCellsPerSide)
        throw std::invalid_argument("GR_GeometricHashTable: the grid needs 2 to 46340 cells per side");
    if (!std::isfinite(size) || !(size > 0.0))
        throw std::invalid_argument("GR_GeometricHashTable: the cell size must be a positive finite number");
    // The division is between integers, so an odd n gives cells smaller than size: n = 5 has a
    // margin of 2 sizes, and 4 sizes shared by 5 cells make each 0.8 of a size.
    const double margin = (n / 2) * size;
    if (!std::isfinite(margin))
        throw std::invalid_argument("GR_GeometricHashTable: the grid would have no finite extent");
    m_rows = n;
    m_columns = n;
    GR_Point2d centre = box.GetCenter();
    // Without a usable centre the grid starts at the origin, and Enlarge then grows it towards the
    // box if it can.
    if (!IsFinite(centre) || !KeepsMargin(centre, margin))
        centre = GR_Point2d();
    m_gridBox =
        HalfOpenBox(GR_Point2d(centre.x - margin, centre.y - margin), GR_Point2d(centre.x + margin, centre.y + margin));
    Init();
    // A box that does not fit is reached by growing. A centred square box 10000 wide against a
    // grid 8192 wide gives a grid of 24576, whose 128 cells per side are then 192 wide instead of
    // 64.
    Enlarge(box);
}

// The delegated constructor first makes a working grid of 128 cells per side. Each early return
// below leaves that grid in place, so the object is complete whether or not a fitted grid can be
// made.
GR_GeometricHashTable::GR_GeometricHashTable(const GR_Box2d& box, double size, double maxCells)
    : GR_GeometricHashTable(box, 128, size)
{
    const double width = box.GetMax().x - box.GetMin().x;
    const double height = box.GetMax().y - box.GetMin().y;
    if (box.IsEmpty() || !IsFinite(box) || !std::isfinite(width) || !std::isfinite(height) || !(maxCells >= 4.0))
        return;
    // The cells grow until about maxCells of them cover the box. For a box of 65536 by 65536 with
    // maxCells 262144 the root is 128, so cells of 64 become 128. The extra columns and rows below
    // then make 514 by 514 cells, slightly more than maxCells.
    double side = std::max(size, std::sqrt(width * height / maxCells));
    // Neither side may pass the cells a side holds: a thinner box takes wider cells.
    side = std::max({side, width / (kMaxCellsPerSide - 2), height / (kMaxCellsPerSide - 2)});
    // Adding 2 after the floor makes the grid more than one cell wider than the box, so the
    // centred box keeps clear of the open far edge. The minimum guards the limit against rounding
    // in the division.
    const int columns = static_cast<int>(std::min<double>(kMaxCellsPerSide, std::floor(width / side) + 2));
    const int rows = static_cast<int>(std::min<double>(kMaxCellsPerSide, std::floor(height / side) + 2));
    const GR_Point2d centre = box.GetCenter();
    const double halfWidth = 0.5 * columns * side;
    const double halfHeight = 0.5 * rows * side;
    if (!KeepsMargin(centre, std::min(halfWidth, halfHeight)))
        return;
    const GR_Box2d fitted = HalfOpenBox(GR_Point2d(centre.x - halfWidth, centre.y - halfHeight),
                                        GR_Point2d(centre.x + halfWidth, centre.y + halfHeight));
    // Rounding of the corners could still leave part of the box outside, and then the first grid
    // is kept.
    if (!fitted.IsContaining(box))
        return;
    m_columns = columns;
    m_rows = rows;
    m_gridBox = fitted;
    // Nothing is indexed during construction, so the cells can be replaced without indexing
    // strokes again as Enlarge must.
    m_cells.clear();
    Init();
}

GR_GeometricHashTable::~GR_GeometricHashTable() = default;

// Derives the cell sizes, the curve threshold and the cell array from m_gridBox and the two
// counts, which must be set before. m_cells must be empty on entry, because resize sets only the
// cells it adds to null and would keep old list heads.
void GR_GeometricHashTable::Init()
{
    const GR_Point2d min = m_gridBox.GetMin();
    const GR_Point2d max = m_gridBox.GetMax();
    m_cellWidth = (max.x - min.x) / m_columns;
    m_cellHeight = (max.y - min.y) / m_rows;
    // This is the perimeter of a block of 4 by 4 cells. With cells of 64 by 64 it is 1024, so a
    // curve piece in a box of 200 by 200 (800) is taken whole and one of 300 by 300 (1200) is
    // split.
    m_curveThreshold = 8.0 * (m_cellWidth + m_cellHeight);
    m_gridBox = HalfOpenBox(min, max);
    m_cells.resize(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows), nullptr);
}

// Gives null for a stroke that is null or not indexed. The pointer leads into the index, so it
// should not be kept across an insertion or an erasure.
const GR_GeometricHashTable::RunVector* GR_GeometricHashTable::GetRuns(const GR_VectorStroke* stroke) const
{
    return const_cast<GR_GeometricHashTable*>(this)->FindRuns(stroke);
}

// Null means either an empty cell or a number outside the grid, so callers can loop over the
// result without a check of their own.
const GR_GeometricHashTable::IndexStrokeSegment* GR_GeometricHashTable::GetCell(int32_t cell) const
{
    if (cell < 0 || static_cast<std::size_t>(cell) >= m_cells.size())
        return nullptr;
    return m_cells[static_cast<std::size_t>(cell)];
}

// ---------------------------------------------------------------------------------------------------------------
// Indexing

GR_GeometricHashTable::RunVector* GR_GeometricHashTable::FindRuns(const GR_VectorStroke* stroke)
{
    return stroke ? m_strokes.Find(stroke) : nullptr;
}

// A stroke that is already indexed keeps the entry it has. For a changed path to be indexed, the
// stroke must be erased first.
void GR_GeometricHashTable::Insert(GR_VectorStroke* stroke)
{
    // A copy shares its stored path with its source, so it lies within the grid already and passes through the same
    // cells: the source's runs serve, without a box of the path and a walk of it through the cells (a paint fill
    // indexes thousands of copies at once). Taken aside first: a new entry may move the others.
    RunVector& sharedRuns = ScratchRuns();
    const RunVector* shared = FindRunsOfSharedPath(stroke);
    if (shared)
        sharedRuns.assign(shared->begin(), shared->end());
    else
        Enlarge(stroke->GetControlBox());
    // The entry is made only after Enlarge. Growing indexes every entry again, so an entry made
    // earlier would be linked into the cells there and once more below.
    const auto [runs, added] = m_strokes.try_emplace(stroke);
    if (!added)
        return;
    if (shared)
        runs->assign(sharedRuns.begin(), sharedRuns.end());
    else
        ComputeStrokeRuns(stroke->GetPath(), *runs);
    InsertShare(stroke, *runs);
}

// Spares the walk of the path when a query has just produced the stroke's runs. The runs must be
// those of this stroke's own path, without a distance, in the grid as it is now.
void GR_GeometricHashTable::InsertQueried(GR_VectorStroke* stroke, const RunVector& queried)
{
    // A grid that grows indexes everything again, and a shared path's runs serve as Insert takes them.
    if (FindRunsOfSharedPath(stroke) || !m_gridBox.IsContaining(stroke->GetControlBox())) {
        Insert(stroke);
        return;
    }
    const auto [runs, added] = m_strokes.try_emplace(stroke);
    if (!added)
        return;
    // Only cells and segment ranges count in the copy, since InsertShare overwrites the stroke and
    // the links of each run.
    runs->assign(queried.begin(), queried.end());
    InsertShare(stroke, *runs);
}

const GR_GeometricHashTable::RunVector* GR_GeometricHashTable::FindRunsOfSharedPath(const GR_VectorStroke* stroke)
{
    // Every indexed stroke's runs are those of its path in the grid as it is now: growing the grid indexes them all
    // again.
    for (const GR_VectorStroke* member : stroke->GetGeometryGroup()) {
        if (member == stroke)
            continue;
        if (const RunVector* runs = FindRuns(member))
            return runs;
    }
    return nullptr;
}

// Takes runs computed elsewhere. Their cell numbers must belong to the grid as it stands after
// Enlarge, because they are stored as given.
void GR_GeometricHashTable::Insert(GR_VectorStroke* stroke, const RunVector& runs)
{
    Enlarge(stroke->GetControlBox());
    if (IsIndexed(stroke))
        return;
    // The check comes before the entry is made, so a bad run throws without leaving a stroke that
    // counts as indexed but has no links.
    for (const IndexStrokeSegment& run : runs) {
        if (run.m_cell < 0 || static_cast<std::size_t>(run.m_cell) >= m_cells.size())
            throw std::invalid_argument("GR_GeometricHashTable: a run names a cell outside the grid");
    }
    RunVector& stored = m_strokes[stroke];
    stored = runs;
    InsertShare(stroke, stored);
}

// Chains each run into the list of its cell. The lists hold addresses of the elements of runs, so
// the vector must be complete by now and must not be resized or refilled while they are linked.
void GR_GeometricHashTable::InsertShare(GR_VectorStroke* stroke, RunVector& runs)
{
    // A full pass of checks comes before the first link, so a throw cannot leave a stroke linked
    // into only some of its cells.
    for (const IndexStrokeSegment& run : runs) {
        if (run.m_cell < 0 || static_cast<std::size_t>(run.m_cell) >= m_cells.size())
            throw std::invalid_argument("GR_GeometricHashTable: a run names a cell outside the grid");
    }
    for (IndexStrokeSegment& run : runs) {
        IndexStrokeSegment*& head = m_cells[static_cast<std::size_t>(run.m_cell)];
        run.m_stroke = stroke;
        // Each run becomes the new head of its cell, which takes constant time however long the
        // list is. If A is the head and B comes, B points on to A, A points back to B, and the
        // cell now starts with B.
        run.m_previous = nullptr;
        run.m_next = head;
        if (head)
            head->m_previous = &run;
        head = &run;
    }
}

// A record without a predecessor is the head of its cell, so the cell itself must be moved on to
// the next record. The other links are joined around the record, and no list has to be searched.
void GR_GeometricHashTable::Unlink(IndexStrokeSegment& record)
{
    if (record.m_previous)
        record.m_previous->m_next = record.m_next;
    else
        m_cells[static_cast<std::size_t>(record.m_cell)] = record.m_next;
    if (record.m_next)
        record.m_next->m_previous = record.m_previous;
    record.m_next = nullptr;
    record.m_previous = nullptr;
}

void GR_GeometricHashTable::Erase(GR_VectorStroke* stroke)
{
    if (stroke)
        EraseSerial(stroke->GetSerial());
}

// Needs the serial alone and does not touch the stroke, so it also serves for a stroke that has
// been destroyed. An unknown serial is ignored.
void GR_GeometricHashTable::EraseSerial(uint64_t serial)
{
    RunVector* runs = m_strokes.FindSerial(serial);
    if (!runs)
        return;
    // Unlinking must come before the runs are freed, or the cells would still point into released
    // memory.
    for (IndexStrokeSegment& record : *runs)
        Unlink(record);
    // A gone entry waits for the next compaction: its runs go now.
    RunVector().swap(*runs);
    m_strokes.EraseSerial(serial);
    // Comes last because compaction may move entries, after which the pointer in runs can no
    // longer be relied on.
    m_strokes.DropGoneWhenMostlyGone();
}

// Grows the grid until it holds the box, with the number of cells unchanged and each cell larger.
// If the box cannot be held the grid stays as it was, and a stroke beyond it is indexed just in
// the cells it reaches.
void GR_GeometricHashTable::Enlarge(const GR_Box2d& box)
{
    // A box that is not finite can never be held; growing towards it would never end.
    if (box.IsEmpty() || !IsFinite(box) || m_gridBox.IsContaining(box))
        return;
    GR_Point2d min = m_gridBox.GetMin();
    GR_Point2d max = m_gridBox.GetMax();
    GR_Box2d grown = m_gridBox;
    while (!grown.IsContaining(box)) {
        // The longer side is added all round, so a square grid triples and a narrow one becomes
        // squarer: 8192 by 2048 grows to 24576 by 18432.
        const double step = std::max(max.x - min.x, max.y - min.y);
        const GR_Point2d grownMin(min.x - step, min.y - step);
        const GR_Point2d grownMax(max.x + step, max.y + step);
        if (!IsFinite(grownMin) || !IsFinite(grownMax) || !std::isfinite(grownMax.x - grownMin.x) ||
            !std::isfinite(grownMax.y - grownMin.y))
            return;
        // A step lost to the magnitude of the sides would repeat for ever: such a box cannot be held either.
        if (grownMin == min && grownMax == max)
            return;
        min = grownMin;
        max = grownMax;
        grown = HalfOpenBox(min, max);
    }
    // The members change only once the loop has succeeded, so the returns above leave grid and
    // index untouched.
    m_gridBox = grown;
    m_cells.clear();
    Init();
    // The cell lists were emptied above, so the old runs are dropped without unlinking. The path
    // of each indexed stroke is read here, which is why a stroke must leave the index before it is
    // destroyed.
    m_strokes.ForEachInOrder([this](GR_StrokeJournal<RunVector>::Entry& entry) {
        entry.m_value.clear();
        ComputeStrokeRuns(entry.m_stroke->GetPath(), entry.m_value);
        InsertShare(entry.m_stroke, entry.m_value);
        return false;
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Run producers

void GR_GeometricHashTable::AppendRun(RunVector& runs, int segment, int32_t cell)
{
    // Runs are half open and segments arrive in ascending order. Segment 3 in cell 17 makes the
    // run 3 to 4, and segment 4 in the same cell extends it to 3 to 5. Segment 6 would start a new
    // run, and so does a return to cell 17 after another cell.
    if (!runs.empty() && runs.back().m_cell == cell && runs.back().m_end >= segment) {
        runs.back().m_end = segment + 1;
        return;
    }
    IndexStrokeSegment run;
    run.m_first = segment;
    run.m_end = segment + 1;
    run.m_cell = cell;
    runs.push_back(run);
}

// Sets column and row even when the point is outside, so they may be used only if the result is
// true. With a minimum of 0 and cells of 64, x = -10 still falls in column 0, while x on the
// maximum edge gives m_columns and is refused.
bool GR_GeometricHashTable::RangeQuery(const GR_Point2d& point, int& column, int& row) const
{
    column = TruncatedCell((point.x - m_gridBox.GetMin().x) / m_cellWidth);
    row = TruncatedCell((point.y - m_gridBox.GetMin().y) / m_cellHeight);
    return column >= 0 && column < m_columns && row >= 0 && row < m_rows;
}

// Appends the cells under the box row by row. With the grid's minimum at 0, cells of 64 and 128
// columns, a box from (100, 10) to (200, 70) covers columns 1 to 3 and rows 0 to 1: cells 1, 2, 3,
// 129, 130 and 131.
void GR_GeometricHashTable::BoxCells(const GR_Box2d& box, RunVector& runs, int segment) const
{
    if (box.IsEmpty() || !IsFinite(box))
        return;
    const GR_Point2d& gridMin = m_gridBox.GetMin();
    // Limiting both ends to the grid also handles a box wholly outside it: the first column or row
    // then exceeds the last and the loops do not run.
    const int firstColumn = std::max(0, TruncatedCell((box.GetMin().x - gridMin.x) / m_cellWidth));
    const int lastColumn = std::min(m_columns - 1, TruncatedCell((box.GetMax().x - gridMin.x) / m_cellWidth));
    const int firstRow = std::max(0, TruncatedCell((box.GetMin().y - gridMin.y) / m_cellHeight));
    const int lastRow = std::min(m_rows - 1, TruncatedCell((box.GetMax().y - gridMin.y) / m_cellHeight));
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column)
            AppendRun(runs, segment, column + row * m_columns);
    }
}

void GR_GeometricHashTable::RangeQuery(const GR_Box2d& box, RunVector& runs, int segment) const
{
    BoxCells(box, runs, segment);
}

// Follows the segment from cell to cell, so a long diagonal names just the cells along it instead
// of all those in its box. The walk ends in the cell of p1 or when the step limit is reached.
void GR_GeometricHashTable::WalkSegment(const GR_Point2d& p0, const GR_Point2d& p1, RunVector& runs, int segment) const
{
    if (!IsFinite(p0) || !IsFinite(p1))
        return;
    const GR_Point2d& gridMin = m_gridBox.GetMin();
    int column = FlooredCell((p0.x - gridMin.x) / m_cellWidth);
    int row = FlooredCell((p0.y - gridMin.y) / m_cellHeight);
    const int endColumn = FlooredCell((p1.x - gridMin.x) / m_cellWidth);
    const int endRow = FlooredCell((p1.y - gridMin.y) / m_cellHeight);
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    const int stepX = dx >= 0.0 ? 1 : -1;
    const int stepY = dy >= 0.0 ? 1 : -1;
    const bool sameSign = stepX == stepY;
    // These are the grid lines ahead in the direction of travel: the far side of the current cell
    // when moving up in a coordinate, its near side when moving down. They must move on together
    // with column and row below.
    double nextVertical = gridMin.x + (stepX > 0 ? column + 1 : column) * m_cellWidth;
    double nextHorizontal = gridMin.y + (stepY > 0 ? row + 1 : row) * m_cellHeight;
    for (int steps = 0; steps < kMaxWalkSteps; ++steps) {
        // Cells outside the grid are stepped through without being recorded, so a segment may
        // start outside, cross the grid and leave it again.
        if (column >= 0 && column < m_columns && row >= 0 && row < m_rows)
            AppendRun(runs, segment, column + row * m_columns);
        if (column == endColumn && row == endRow)
            return;
        // Which grid line the segment crosses first: the sign of k tells the side of the segment on which the
        // corner of the next vertical and horizontal lines lies.
        const double k = dx * (nextHorizontal - p0.y) - dy * (nextVertical - p0.x);
        // From (10, 10) to (100, 30) in cells of 64 with the minimum at 0, both lines lie at 64
        // and k = 90 * 54 - 20 * 54 = 3780. It is positive and both steps are too, so the vertical
        // line comes first and the walk goes from column 0 to column 1, where it ends.
        bool moveX = false;
        bool moveY = false;
        if (k > 0.0) {
            moveX = sameSign;
            moveY = !sameSign;
        } else if (k < 0.0) {
            moveX = !sameSign;
            moveY = sameSign;
        } else if (sameSign) {
            // The segment passes exactly through the corner and goes on into the diagonal
            // neighbour, without entering the two cells beside it.
            moveX = moveY = true;
        } else {
            // A cell owns its minimum edges, so the corner belongs to one of the side cells.
            // Moving right and down, that is the cell to the right, hence the step in x first;
            // moving left and up, it is the cell above, hence the step in y.
            moveX = stepX > 0;
            moveY = !moveX;
        }
        if (moveX) {
            column += stepX;
            nextVertical += stepX * m_cellWidth;
        }
        if (moveY) {
            row += stepY;
            nextHorizontal += stepY * m_cellHeight;
        }
    }
}

void GR_GeometricHashTable::RangeQuery(const GR_Segment2d& segment, RunVector& runs, int segmentIndex) const
{
    WalkSegment(segment.m_start, segment.m_end, runs, segmentIndex);
}

bool GR_GeometricHashTable::IsNearGrid(const GR_Box2d& box) const
{
    // Two cells of margin: truncation counts a little outside the minimum edge as the first cell, and halving
    // snaps the split point by up to half a grid step.
    const GR_Point2d& min = m_gridBox.GetMin();
    const GR_Point2d& max = m_gridBox.GetMax();
    const double mx = 2.0 * m_cellWidth;
    const double my = 2.0 * m_cellHeight;
    return !(box.GetMax().x < min.x - mx || box.GetMin().x > max.x + mx || box.GetMax().y < min.y - my ||
             box.GetMin().y > max.y + my);
}

// Splits the curve until each piece is small against the cells, then takes the cells of the
// piece's box. Straight pieces are walked instead, and pieces away from the grid are dropped
// before they are split further.
void GR_GeometricHashTable::CurveCells(const GR_Bezier2d& bezier, RunVector& runs, int segment) const
{
    if (!IsFinite(bezier))
        return;
    // Halves are processed first half first; an explicit stack keeps deep subdivisions off the call stack.
    std::vector<GR_Bezier2d> pending{bezier};
    while (!pending.empty()) {
        const GR_Bezier2d piece = pending.back();
        pending.pop_back();
        if (piece.GetDegree() == 1) {
            WalkSegment(piece.GetFirstPoint(), piece.GetLastPoint(), runs, segment);
            continue;
        }
        const GR_Box2d& box = piece.GetBox();
        if (!IsFinite(box))
            continue;
        // The whole box is taken, so a few cells the curve does not enter may be named. That adds
        // candidates but loses none.
        if (Perimeter(box) < m_curveThreshold) {
            BoxCells(box, runs, segment);
            continue;
        }
        if (!IsNearGrid(box))
            continue;
        GR_Bezier2d left(piece.GetDegree(), piece.GetStartKind(), piece.GetEndKind());
        GR_Bezier2d right(piece.GetDegree(), piece.GetStartKind(), piece.GetEndKind());
        piece.SplitInHalf(left, right);
        pending.push_back(right);
        pending.push_back(left);
    }
}

// Works as CurveCells does, but names the cells within a distance of the curve by growing the box
// of each piece. Lines are not walked here, because a walk would miss the cells beside the line.
void GR_GeometricHashTable::GrownCurveCells(const GR_Bezier2d& bezier, double distance, RunVector& runs,
                                            int segment) const
{
    if (!IsFinite(bezier))
        return;
    std::vector<GR_Bezier2d> pending{bezier};
    while (!pending.empty()) {
        const GR_Bezier2d piece = pending.back();
        pending.pop_back();
        const GR_Box2d& box = piece.GetBox();
        if (!IsFinite(box))
            continue;
        // Size is judged before growing, since a large distance would otherwise keep every piece
        // above the threshold and the splitting would not end. A line is not split and takes its
        // whole grown box.
        if (piece.GetDegree() > 1 && Perimeter(box) >= m_curveThreshold) {
            // The grown box is tested because a piece outside the grid may still reach into it
            // with the distance added.
            if (!IsNearGrid(Grown(box, distance)))
                continue;
            GR_Bezier2d left(piece.GetDegree(), piece.GetStartKind(), piece.GetEndKind());
            GR_Bezier2d right(piece.GetDegree(), piece.GetStartKind(), piece.GetEndKind());
            piece.SplitInHalf(left, right);
            pending.push_back(right);
            pending.push_back(left);
            continue;
        }
        BoxCells(Grown(box, distance), runs, segment);
    }
}

void GR_GeometricHashTable::RangeQuery(const GR_Bezier2d& bezier, RunVector& runs, int segment) const
{
    CurveCells(bezier, runs, segment);
}

void GR_GeometricHashTable::RangeQuery(const GR_Bezier2d& bezier, double distance, RunVector& runs, int segment) const
{
    GrownCurveCells(bezier, distance, runs, segment);
}

// Empties the thread's scratch runs, so runs must not be that vector itself, and a caller's own
// scratch runs are lost.
void GR_GeometricHashTable::ComputeStrokeRuns(const GR_BezierPath2d& path, RunVector& runs) const
{
    // Gathered aside and copied once: the stored runs then take one allocation of their own size.
    RunVector& gathered = ScratchRuns();
    RangeQuery(path, gathered);
    runs.assign(gathered.begin(), gathered.end());
}

// Appends to runs without clearing them. The segment number of each run is the index k of its
// curve, which ties a run back to its part of the path.
void GR_GeometricHashTable::RangeQuery(const GR_BezierPath2d& path, RunVector& runs) const
{
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    const unsigned boundaries = path.GetNumBoundaries();
    const unsigned points = path.GetNumPoints();
    // Written as k + 1 < boundaries because the counts are unsigned: boundaries - 1 would wrap
    // round for a path without points.
    for (unsigned k = 0; k + 1 < boundaries; ++k) {
        // Most curves of a drawing are lines: their two points are read where they lie, without making a curve.
        const unsigned first = path.GetBoundaryIndex(k);
        if (path.GetBoundaryIndex(k + 1) == first + 1 && first + 1 < points) {
            WalkSegment(path.GetPoint(first), path.GetPoint(first + 1), runs, static_cast<int>(k));
            continue;
        }
        path.GetBezier(k, bezier);
        const int segment = static_cast<int>(k);
        // The control box encloses the curve, so when it is small enough its cells suffice and no
        // splitting is needed.
        const GR_Box2d box = ControlBox(bezier);
        if (Perimeter(box) < m_curveThreshold)
            BoxCells(box, runs, segment);
        else
            CurveCells(bezier, runs, segment);
    }
}

// Names the cells within distance of the path. Unlike the version without a distance, a line takes
// every cell of its grown box, so a long diagonal yields many more candidates.
void GR_GeometricHashTable::RangeQuery(const GR_BezierPath2d& path, double distance, RunVector& runs) const
{
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    const unsigned boundaries = path.GetNumBoundaries();
    const unsigned points = path.GetNumPoints();
    for (unsigned k = 0; k + 1 < boundaries; ++k) {
        const int segment = static_cast<int>(k);
        // A line's box is that of its two points, read where they lie: every walk step with gaps asks about a wall.
        const unsigned first = path.GetBoundaryIndex(k);
        if (path.GetBoundaryIndex(k + 1) == first + 1 && first + 1 < points) {
            GR_Box2d box;
            box.AddClosed(path.GetPoint(first));
            box.AddClosed(path.GetPoint(first + 1));
            BoxCells(Grown(box, distance), runs, segment);
            continue;
        }
        path.GetBezier(k, bezier);
        const GR_Box2d box = ControlBox(bezier);
        if (bezier.GetDegree() != 1 && Perimeter(box) >= m_curveThreshold)
            GrownCurveCells(bezier, distance, runs, segment);
        else
            BoxCells(Grown(box, distance), runs, segment);
    }
}

// Matches the runs of a query path against the index and gathers the strokes of the given layers
// with the segment ranges that share cells. outputRuns starts afresh while candidates is added to.
// An empty set of layers yields no candidates.
void GR_GeometricHashTable::RangeQuery(const RunVector& queryRuns, RunVector& outputRuns, CandidateSet& candidates,
                                       const std::set<GR_Layer*>& layers) const
{
    outputRuns.clear();
    for (const IndexStrokeSegment& run : queryRuns) {
        const IndexStrokeSegment* head = GetCell(run.m_cell);
        if (!head)
            continue;
        // Query runs that follow one another are joined, and a run in an empty cell is skipped.
        // Runs 0 to 1, 1 to 2 and again 1 to 2 in three occupied cells give two output runs: 0 to
        // 2, then 1 to 2, which starts before the first one ends.
        if (!outputRuns.empty() && run.m_first >= outputRuns.back().m_end) {
            outputRuns.back().m_end = run.m_end;
        } else {
            IndexStrokeSegment output;
            output.m_first = run.m_first;
            output.m_end = run.m_end;
            output.m_cell = run.m_cell;
            outputRuns.push_back(output);
        }
        // Candidates refer to their output run by index, so outputRuns must keep its order for as
        // long as they are used.
        const auto queryRun = static_cast<int32_t>(outputRuns.size() - 1);
        for (const IndexStrokeSegment* record = head; record; record = record->m_next) {
            if (record->m_stroke && layers.count(record->m_stroke->GetDestinationLayer()) > 0)
                candidates.insert(StrokeIntersection{record->m_stroke, record->m_first, record->m_end, queryRun});
        }
    }
    // Neighbouring candidates of one stroke and output run whose segment ranges touch become one.
    auto current = candidates.begin();
    // Needs the order of StrokeIntersection, which brings such neighbours together. Ranges 2 to 4
    // and 4 to 6 become 2 to 6; current stays where it is after a join, so a following 5 to 8 is
    // joined as well, giving 2 to 8.
    while (current != candidates.end()) {
        const auto next = std::next(current);
        if (next == candidates.end())
            break;
        if (next->m_stroke == current->m_stroke && next->m_queryRun == current->m_queryRun &&
            current->m_end >= next->m_first) {
            current->m_end = std::max(current->m_end, next->m_end);
            candidates.erase(next);
        } else {
            current = next;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Stroke queries

template <class Strokes> void GR_GeometricHashTable::CollectStrokes(const RunVector& runs, Strokes& strokes) const
{
    // Strokes are added to what the container already holds. A stroke turns up once for each of
    // its runs in each cell visited, so a caller with a vector must expect repeats.
    for (const IndexStrokeSegment& run : runs) {
        for (const IndexStrokeSegment* record = GetCell(run.m_cell); record; record = record->m_next)
            AddStroke(strokes, record->m_stroke);
    }
}

// Looks in the one cell that holds the point, so a stroke close by but across a cell edge is not
// found. A point outside the grid adds nothing.
template <class Strokes>
void GR_GeometricHashTable::CollectStrokesInCellOf(const GR_Point2d& point, Strokes& strokes) const
{
    int column = 0;
    int row = 0;
    if (!RangeQuery(point, column, row))
        return;
    for (const IndexStrokeSegment* record = GetCell(column + row * m_columns); record; record = record->m_next)
        AddStroke(strokes, record->m_stroke);
}

template <class Shape, class Strokes>
void GR_GeometricHashTable::CollectStrokesMeeting(const Shape& shape, Strokes& strokes) const
{
    RunVector& runs = ScratchRuns();
    // The segment number is 0 throughout because only the cells of these runs are read.
    RangeQuery(shape, runs, 0);
    CollectStrokes(runs, strokes);
}

template <class Strokes>
void GR_GeometricHashTable::CollectStrokesNear(const GR_BezierPath2d& path, double distance, Strokes& strokes) const
{
    RunVector& runs = ScratchRuns();
    // A distance of zero or less takes the path as it is, so its lines are walked cell by cell
    // instead of being covered by boxes.
    if (distance > 0.0)
        RangeQuery(path, distance, runs);
    else
        RangeQuery(path, runs);
    CollectStrokes(runs, strokes);
}

void GR_GeometricHashTable::RangeQuery(const GR_Point2d& point, GR_StrokeSet& strokes) const
{
    CollectStrokesInCellOf(point, strokes);
}

void GR_GeometricHashTable::RangeQuery(const GR_Point2d& point, std::vector<GR_VectorStroke*>& strokes) const
{
    CollectStrokesInCellOf(point, strokes);
}

void GR_GeometricHashTable::RangeQuery(const GR_Box2d& box, GR_StrokeSet& strokes) const
{
    CollectStrokesMeeting(box, strokes);
}

void GR_GeometricHashTable::RangeQuery(const GR_Box2d& box, std::vector<GR_VectorStroke*>& strokes) const
{
    CollectStrokesMeeting(box, strokes);
}

void GR_GeometricHashTable::RangeQuery(const GR_Segment2d& segment, GR_StrokeSet& strokes) const
{
    CollectStrokesMeeting(segment, strokes);
}

void GR_GeometricHashTable::RangeQuery(const GR_Segment2d& segment, std::vector<GR_VectorStroke*>& strokes) const
{
    CollectStrokesMeeting(segment, strokes);
}

void GR_GeometricHashTable::RangeQuery(const GR_Bezier2d& bezier, GR_StrokeSet& strokes) const
{
    CollectStrokesMeeting(bezier, strokes);
}

void GR_GeometricHashTable::RangeQuery(const GR_Bezier2d& bezier, std::vector<GR_VectorStroke*>& strokes) const
{
    CollectStrokesMeeting(bezier, strokes);
}

void GR_GeometricHashTable::RangeQuery(const GR_BezierPath2d& path, GR_StrokeSet& strokes) const
{
    CollectStrokesNear(path, 0.0, strokes);
}

void GR_GeometricHashTable::RangeQuery(const GR_BezierPath2d& path, std::vector<GR_VectorStroke*>& strokes) const
{
    CollectStrokesNear(path, 0.0, strokes);
}

void GR_GeometricHashTable::RangeQuery(const GR_BezierPath2d& path, double distance, GR_StrokeSet& strokes) const
{
    CollectStrokesNear(path, distance, strokes);
}

void GR_GeometricHashTable::RangeQuery(const GR_BezierPath2d& path, double distance,
                                       std::vector<GR_VectorStroke*>& strokes) const
{
    CollectStrokesNear(path, distance, strokes);
}
