/*
 * Cuts closed outlines into pixel rows and turns a row into sub-pixel coverage, 16 by 16 to a
 * pixel. Prepare makes the scan lines and traces the edges into them, as crossings of a row's top
 * line and as edge pieces inside the row. When a row is shaded, the crossings fill it first, the
 * pieces then correct that state, masks clip it, and the result is either united with a mask line
 * or coloured by the shader. Outlines must be complete before Prepare, and shading finds no rows
 * before it or after UnPrepare. Scan lines come from a per-thread pool, so a container must be
 * destroyed on the thread that made it.
 */
#include "graphics/renderer/SR_Polygon.h"

#include "graphics/renderer/SR_Sampling.h"
#include "graphics/renderer/SR_Shader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSubPixels = 16.0f;
// Edge pieces narrower than this within a row change no sub-pixel worth tracing.
constexpr float kShortestPiece = 0.01f;

// A pixel or row number of a coordinate known to lie below `limit`, without converting huge values.
int TruncatedBelow(float value, int limit)
{
    return value >= float(limit) ? limit : int(value);
}

} // namespace

int32_t SR_RowOf(float y)
{
    // Floor rather than truncation: y = -0.25 belongs to row -1, while a plain cast would put it
    // in row 0, inside the picture.
    const float row = std::floor(y);
    // Far-off points keep a row beyond the picture without overflowing; NaN reaches none.
    if (!(row > -1e9f))
        return row < 0.0f ? -1000000000 : 1000000000;
    return row < 1e9f ? int32_t(row) : 1000000000;
}

void SR_Point::Rotate(float angle, const SR_Point& centre)
{
    // With y down, a positive angle turns clockwise on the screen.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float dx = x - centre.x;
    const float dy = y - centre.y;
    x = c * dx - s * dy + centre.x;
    y = s * dx + c * dy + centre.y;
}

float SR_Vector::Length() const
{
    return std::sqrt(x * x + y * y);
}

void SR_Vector::Normalize()
{
    const float length = Length();
    if (length > 0.0f) {
        x /= length;
        y /= length;
    }
}

float SR_Segment::Length2() const
{
    const float dx = second->x - first->x;
    const float dy = second->y - first->y;
    return dx * dx + dy * dy;
}

float SR_Segment::Length() const
{
    return std::sqrt(Length2());
}

float SR_Segment::M() const
{
    // Infinite or NaN for a vertical segment, which is why TraceEdge deals with those before it
    // asks for a slope.
    return (second->y - first->y) / (second->x - first->x);
}

float SR_Segment::B(float m) const
{
    // Picking the end by its y rather than by its order gives an edge the same b in whichever
    // direction it is walked.
    const SR_Point& lower = first->y > second->y ? *first : *second;
    return lower.y - m * lower.x;
}

float SR_Segment::Distance(const SR_Point& p) const
{
    const float dx = second->x - first->x;
    const float dy = second->y - first->y;
    const float length = Length();
    if (length == 0.0f)
        return std::hypot(p.x - first->x, p.y - first->y);
    // The cross product is the area of the parallelogram on the segment and the point; divided by
    // the base it leaves the height.
    return std::fabs(dx * (p.y - first->y) - dy * (p.x - first->x)) / length;
}

void SR_PartialSegment::Draw(SR_WideMaskLine& edgeLine) const
{
    const int width = edgeLine.GetWidth();
    const float x0c = std::max(x0, 0.0f);
    const float x1c = std::min(x1, float(width));
    // Written so that NaN fails the test too. Past it, the pixel indices below stay within the
    // line.
    if (!(x0c < float(width) && x1c >= 0.0f))
        return;
    int last = int(x1c);
    int first = int(x0c);
    // An end exactly on the right border truncates to one pixel past the last.
    if (last == width) {
        last = width - 1;
        first = std::min(first, last);
    }
    edgeLine.Touch(first, last);
    const int8_t step = info->direction >= 0.0f ? 1 : -1;
    // Depth of the edge below the row's top in sub-rows, at the clipped left end.
    float h = (info->m * x0c + info->b - float(edgeLine.GetRow())) * kSubPixels;
    const int end = int(x1c * kSubPixels);
    // The sub-rows below the crossing are counted for the sub-columns of one pixel, then added to its counters
    // sub-row by sub-row.
    for (int u = int(x0c * kSubPixels); u < end;) {
        const int pixel = u >> 4;
        const int pixelEnd = std::min(end, (pixel + 1) * 16);
        int8_t heights[16] = {};
        bool counted = false;
        // Over one sub-column, 1/16 pixel, the line drops m/16 pixel, which is m sub-rows.
        for (; u < pixelEnd; ++u, h += info->m) {
            if (!(h < 17.0f))
                continue;
            // A crossing at depth 4 counts 12 sub-rows. One between 16 and 17 is taken as 15 and
            // still counts a single sub-row.
            const float depth = h >= 16.0f ? 15.0f : h;
            const float below = kSubPixels - depth;
            // More than 16 sub-rows below: the crossing lies above the row.
            if (below >= 17.0f)
                continue;
            heights[u & 15] = int8_t(int(below));
            counted = true;
        }
        if (counted)
            edgeLine[pixel].AddColumns(heights, step);
    }
}

void SR_ScanLine::AddTopIntersection(float x)
{
    // Kept sorted because DrawTopLine pairs neighbours as the start and end of an inside span.
    m_top.insert(size_t(std::lower_bound(m_top.begin(), m_top.end(), x) - m_top.begin()), x);
}

void SR_ScanLine::AddPartialSegment(float x0, float x1, const SR_PartialSegmentInfo& info)
{
    // Stores the address of info, so the record must stay in place as long as the row is used.
    m_segments.push_back(SR_PartialSegment{x0, x1, &info});
}

void SR_ScanLine::DrawTopLine(SR_MaskLine& line, const SR_Sampling* sampling) const
{
    if (m_top.size() % 2 != 0)
        return;
    const int width = line.GetWidth();
    // Pixels the sampling already holds as full can be skipped, since nothing more will show
    // there.
    auto open = [sampling](int x) { return !sampling || !sampling->GetPixel(x).coverage.IsFull(); };
    for (size_t k = 0; k + 1 < m_top.size(); k += 2) {
        float b = m_top[k];
        float a = m_top[k + 1];
        if (a <= 0.0f || b >= float(width))
            continue;
        b = std::max(b, 0.0f);
        int e = TruncatedBelow(a, width);
        // A span running past the right border is cut to end at the last pixel's far side: with
        // width 10 and a = 12.3, e becomes 9 and a 10, which makes 16 sub-columns.
        if (e >= width) {
            e = width - 1;
            a = float(width);
        }
        const int i = int(b);
        if (e < i)
            continue;
        line.Touch(i, e);
        // Both ends in one pixel: crossings at 3.25 and 3.75 give sub-columns 4 and 12. Adding has
        // to come before clearing, which trims what was added.
        if (i == e) {
            if (open(i)) {
                line[i].AddLastColumnRight(int((b - float(i)) * kSubPixels));
                line[i].ClearLastColumnRight(int((a - float(e)) * kSubPixels));
            }
            continue;
        }
        if (open(i))
            line[i].AddLastColumnRight(int((b - float(i)) * kSubPixels));
        for (int x = i + 1; x < e; ++x) {
            if (open(x))
                line[x].state = SR_SamplingMask::Full;
        }
        if (open(e))
            line[e].SetLastColumn(int((a - float(e)) * kSubPixels));
    }
}

void SR_ScanLine::DrawSegments(SR_MaskLine& line, SR_Sampling& sampling) const
{
    // Without edge pieces the state at the top line holds for the whole row.
    if (m_segments.empty())
        return;
    SR_WideMaskLine& edges = sampling.GetEdgeLine();
    edges.Reset(line.GetRow());
    for (const SR_PartialSegment& segment : m_segments)
        segment.Draw(edges);
    if (!edges.IsTouched())
        return;
    line.Touch(edges.GetMin(), edges.GetMax());
    for (int x = edges.GetMin(); x <= edges.GetMax(); ++x)
        edges[x].CombineWithMask(line[x]);
}

SR_MaskLine& SR_ScanLine::Cover(SR_Sampling& sampling) const
{
    // The line belongs to the sampling and is reused, so the result must be consumed before the
    // next shape is covered. Clipping comes last, once the edges have corrected the coverage.
    SR_MaskLine& line = sampling.GetShapeLine();
    line.Reset(sampling.GetRow());
    DrawTopLine(line, &sampling);
    DrawSegments(line, sampling);
    if (sampling.HasMasks() && line.IsTouched()) {
        for (int x = line.GetMin(); x <= line.GetMax(); ++x)
            sampling.ClipWithClippingPlane(x, line[x]);
    }
    return line;
}

void SR_ScanLine::Shade(SR_MaskLine& target, SR_Sampling* sampling) const
{
    if (sampling)
        target.Add(Cover(*sampling));
}

void SR_ScanLine::Shade(SR_Sampling& sampling, SR_Shader& shader) const
{
    SR_MaskLine& line = Cover(sampling);
    if (!line.IsTouched())
        return;
    if (!sampling.IsAntialiasEdges())
        line.Threshold(0.5f);
    SR_Colour colour;
    shader.Lock();
    // One colour serves the whole row, so the shader is asked once and unlocked before the pixels
    // are added. Opacity is judged by that colour's alpha here, but by IsTransparent in the loop
    // for varying shaders.
    if (shader.IsConstant()) {
        shader.Shade(GR_Point2d(0.0, 0.0), colour);
        shader.Unlock();
        for (int x = line.GetMin(); x <= line.GetMax(); ++x) {
            if (line[x].IsEmpty())
                continue;
            if (colour.alpha >= 1.0f)
                sampling.AddNoAlpha(x, line[x], colour);
            else
                sampling.AddWithAlpha(x, line[x], colour);
        }
        return;
    }
    const double row = double(sampling.GetRow());
    for (int x = line.GetMin(); x <= line.GetMax(); ++x) {
        // A pixel already covered takes nothing more: its shader call would be wasted.
        if (line[x].IsEmpty() || sampling.GetPixel(x).coverage.IsFull())
            continue;
        shader.Shade(GR_Point2d(double(x), row), colour);
        if (shader.IsTransparent())
            sampling.AddWithAlpha(x, line[x], colour);
        else
            sampling.AddNoAlpha(x, line[x], colour);
    }
    shader.Unlock();
}

namespace {

// The pool of this thread's scan lines and how many containers draw on it. When the last container goes (the end
// of a picture), the pool gives its memory back, so that a large export frame does not keep it for good.
struct ScanLinePool
{
    // Unsynchronised, which works because the pool is thread-local.
    std::pmr::unsynchronized_pool_resource resource;
    int32_t users = 0;
};

ScanLinePool& ThreadScanLinePool()
{
    thread_local ScanLinePool s_pool;
    return s_pool;
}

std::pmr::memory_resource* UseScanLinePool()
{
    ScanLinePool& pool = ThreadScanLinePool();
    // Counted here and taken back in the container's destructor, so the two must stay paired.
    ++pool.users;
    return &pool.resource;
}

} // namespace

SR_ScanLineContainer::SR_ScanLineContainer(int count, int first)
    : m_first(first), m_count(count > 0 ? count : 0), m_lines(size_t(m_count), UseScanLinePool())
{
}

SR_ScanLineContainer::~SR_ScanLineContainer()
{
    // Frees the rows while the pool still owns their blocks. Left to the member's own destructor,
    // this would happen after release() had already given the memory back.
    m_lines = std::pmr::vector<SR_ScanLine>(m_lines.get_allocator());
    ScanLinePool& pool = ThreadScanLinePool();
    if (--pool.users == 0)
        pool.resource.release();
}

SR_DrawingObject::~SR_DrawingObject() = default;

void SR_DrawingObject::SetVerticalLimits(float y)
{
    // Widens the range by one row, whereas the overload with two values replaces it outright.
    const int32_t row = SR_RowOf(y);
    m_ymin = std::min(m_ymin, row);
    m_ymax = std::max(m_ymax, row);
}

void SR_DrawingObject::SetVerticalLimits(float top, float bottom)
{
    m_ymin = SR_RowOf(top);
    m_ymax = SR_RowOf(bottom);
}

// Takes ownership of the shader. It may be null for shapes that only supply coverage, such as the
// pieces of a stroke.
SR_ShadedObject::SR_ShadedObject(SR_Shader* shader) : m_shader(shader) {}

SR_ShadedObject::~SR_ShadedObject() = default;

SR_Polygon::SR_Polygon(bool reversed, SR_Shader* shader) : SR_ShadedObject(shader), m_reversed(reversed) {}

SR_Polygon::~SR_Polygon() = default;

void SR_Polygon::Add(float x, float y)
{
    if (m_outlines.empty())
        OpenOutline();
    SetVerticalLimits(y);
    m_outlines.back().push_back(SR_Point{x, y});
}

void SR_Polygon::OpenOutline()
{
    m_outlines.emplace_back();
}

void SR_Polygon::Reserve(size_t n)
{
    if (m_outlines.empty())
        OpenOutline();
    m_outlines.back().reserve(m_outlines.back().size() + n);
}

void SR_Polygon::CloseOutline()
{
    if (m_outlines.empty())
        return;
    Outline& outline = m_outlines.back();
    // Edges are traced round to the first point anyway, so a repeated one is redundant. The
    // vertical limits keep the rows of a dropped outline, which at worst leaves some rows empty.
    if (outline.size() >= 2 && outline.back() == outline.front())
        outline.pop_back();
    if (outline.size() < 3)
        m_outlines.pop_back();
}

bool SR_Polygon::Prepare(int height, int width, const SR_Options& options)
{
    // A polygon without points stops here, since its ymin still has the largest value.
    if (GetYMin() >= height)
        return false;
    int64_t end = int64_t(GetYMax()) + 1;
    if (end < 0)
        return false;
    end = std::min<int64_t>(end, height);
    // Rows -3 to 5 in a picture of height 4 give start 0 and end 4, so four scan lines are made
    // and the rest are never stored.
    const int start = std::max(GetYMin(), 0);
    if (start >= end)
        return false;
    m_scanLines = std::make_unique<SR_ScanLineContainer>(int(end) - start, start);
    m_infos.clear();
    size_t edges = 0;
    for (const Outline& outline : m_outlines)
        edges += outline.size();
    // TraceEdge adds at most one record per edge, so this room is never outgrown and the vector
    // does not move.
    m_infos.reserve(edges);
    FillScanLines(float(width), options.subPixelEdges != 0);
    return true;
}

void SR_Polygon::UnPrepare()
{
    m_scanLines.reset();
}

void SR_Polygon::FillScanLines(float width, bool subPixelEdges)
{
    for (const Outline& outline : m_outlines) {
        const size_t n = outline.size();
        for (size_t k = 0; k < n; ++k) {
            if (m_reversed)
                TraceEdge(outline[n - 1 - k], outline[(2 * n - 2 - k) % n], width, subPixelEdges);
            else
                TraceEdge(outline[k], outline[(k + 1) % n], width, subPixelEdges);
        }
    }
}

void SR_Polygon::TraceEdge(const SR_Point& p, const SR_Point& q, float width, bool subPixelEdges)
{
    SR_ScanLineContainer& lines = *m_scanLines;
    const int end = lines.GetFirst() + lines.GetCount();
    const float yTop = std::min(p.y, q.y);
    const float yBot = std::max(p.y, q.y);
    const float xl = std::min(p.x, q.x);
    const float xr = std::max(p.x, q.x);
    // A point that is not finite (a layer squeezed to nothing by its matrix) gives no edge.
    if (yTop >= float(end) || yBot < 0.0f || p == q || !std::isfinite(p.x + p.y + q.x + q.y))
        return;
    const int last = TruncatedBelow(yBot, end - 1);
    const int first = yTop < 0.0f ? 0 : int(yTop);
    // A vertical edge spans no sub-columns, so it leaves crossings but no pieces. It crosses the
    // rows with yTop < r <= yBot; with the top end left out, edges that meet on a row line do not
    // both count that point when one continues the other.
    if (p.x == q.x) {
        for (int r = yTop < 0.0f ? 0 : first + 1; r <= last; ++r)
            lines[r].AddTopIntersection(p.x);
        return;
    }
    const float direction = p.x < q.x ? 1.0f : -1.0f;
    // A level edge crosses no top line by the same rule and matters just as a piece of its single
    // row.
    if (p.y == q.y) {
        if (subPixelEdges && width >= xl && xr >= 0.0f && xr - xl > kShortestPiece) {
            m_infos.push_back(SR_PartialSegmentInfo{direction, 0.0f, p.y});
            lines[first].AddPartialSegment(xl, xr, m_infos.back());
        }
        return;
    }
    const SR_Segment segment{&p, &q};
    const float m = segment.M();
    const float b = segment.B(m);
    // Stored before the rows are walked because the pieces point at it, and removed again below if
    // none does.
    m_infos.push_back(SR_PartialSegmentInfo{direction, m, b});
    const SR_PartialSegmentInfo& info = m_infos.back();
    bool used = false;
    for (int r = first; r <= last; ++r) {
        // Here o is where the line meets the top of row r, and t, one row lower, lies 1 / m
        // further. For (0, 0.5) -> (4, 2.5), m and b are 0.5: row 0 spans -1 to 1, cut to 0 to 1,
        // row 1 spans 1 to 3 with a crossing at 1, and row 2 spans 3 to 5, cut to 3 to 4.
        float o = (float(r) - b) / m;
        // Exactly on the edge; rounding must not carry the crossing past the edge's own ends.
        if (yTop < float(r))
            lines[r].AddTopIntersection(std::clamp(o, xl, xr));
        if (!subPixelEdges)
            continue;
        float t = o + 1.0f / m;
        if (o > t)
            std::swap(o, t);
        if (width >= o && t > 0.0f && o != t) {
            o = std::max(o, xl);
            t = std::min(t, xr);
            if (t - o > kShortestPiece) {
                lines[r].AddPartialSegment(o, t, info);
                used = true;
            }
        }
    }
    if (!used)
        m_infos.pop_back();
}

const SR_ScanLine* SR_Polygon::LineOf(int row) const
{
    // Prepared rows can be fewer than the vertical limits suggest, because Prepare cuts them to
    // the picture.
    if (!m_scanLines || row < m_scanLines->GetFirst() || row >= m_scanLines->GetFirst() + m_scanLines->GetCount())
        return nullptr;
    return &(*m_scanLines)[row];
}

void SR_Polygon::Shade(SR_Sampling& sampling) const
{
    const SR_ScanLine* line = LineOf(sampling.GetRow());
    if (line && GetShader())
        line->Shade(sampling, *GetShader());
}

bool SR_Polygon::CanShadeRowsApart(bool exactTransparency) const
{
    const SR_Shader* shader = GetShader();
    // Without a shader Shade draws nothing, so the order of rows cannot matter.
    if (!shader)
        return true;
    if (shader->ReadsTexture())
        return false;
    if (exactTransparency)
        return true;
    // The colours a row adds with alpha, as SR_ScanLine::Shade chooses, are the ones thinned by screen doors.
    if (shader->IsConstant()) {
        SR_Colour colour;
        shader->Shade(GR_Point2d(0.0, 0.0), colour);
        return colour.alpha >= 1.0f;
    }
    return !shader->IsTransparent();
}

void SR_Polygon::Shade(SR_MaskLine& line, SR_Sampling* sampling) const
{
    if (const SR_ScanLine* scanLine = LineOf(line.GetRow()))
        scanLine->Shade(line, sampling);
}

bool SR_Interval::Add(const SR_Interval& other)
{
    // An interval still at its defaults changes nothing when added. {2, 5} with {4, 9} becomes {2,
    // 9} and answers true, while {2, 9} with {4, 5} answers false.
    const SR_Interval before = *this;
    min = std::min(min, other.min);
    max = std::max(max, other.max);
    return min != before.min || max != before.max;
}
