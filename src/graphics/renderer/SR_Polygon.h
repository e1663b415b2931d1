#pragma once

#include "graphics/renderer/SR_Colour.h"
#include "graphics/renderer/SR_SamplingMask.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <memory_resource>
#include <vector>

class SR_Sampling;
class SR_Shader;

// The pixel row of y: floor(y), held within +-1e9 so that far-off points cannot overflow a row number.
int32_t SR_RowOf(float y);

struct SR_Point
{
    float x = 0.0f;
    float y = 0.0f;

    // Turns the point about the centre by angle radians.
    void Rotate(float angle, const SR_Point& centre);
    friend bool operator==(const SR_Point& a, const SR_Point& b) { return a.x == b.x && a.y == b.y; }
};

struct SR_Vector
{
    float x = 0.0f;
    float y = 0.0f;

    float Length() const;
    // Leaves a zero vector alone.
    void Normalize();
};

struct SR_Segment
{
    const SR_Point* first = nullptr;
    const SR_Point* second = nullptr;

    float Length2() const;
    float Length() const;
    float M() const;
    // y - m x at the end with the greater y.
    float B(float m) const;
    // From the point to the infinite line through the segment.
    float Distance(const SR_Point& p) const;
};

// The line of one traced edge: y = m x + b, direction +1 when the edge runs toward greater x.
struct SR_PartialSegmentInfo
{
    float direction = 1.0f;
    float m = 0.0f;
    float b = 0.0f;
};

// The part of an edge that lies within one pixel row, x0 < x1.
struct SR_PartialSegment
{
    // No default values: rows keep unused room for these, which is never read and need not be cleared.
    float x0;
    float x1;
    const SR_PartialSegmentInfo* info;

    // Counts the edge into the sub-rows below its crossing, in every sub-column it spans: +1 for an edge running
    // right (the inside lies below it), -1 for one running left.
    void Draw(SR_WideMaskLine& edgeLine) const;
};

// A short list kept inside its owner until it outgrows N entries: most rows of a polygon meet two or four edges,
// and a picture has many thousands of rows of polygons, which should not each cost heap blocks.
template <class T, size_t N> class SR_ShortList
{
public:
    // Leaves the inline room uninitialised: a picture makes one list pair for every pixel row of every small polygon,
    // and clearing room that is never read would cost more than filling it.
    SR_ShortList() {}
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T* begin() const { return Data(); }
    const T* end() const { return Data() + m_size; }
    const T& operator[](size_t i) const { return Data()[i]; }

    void push_back(const T& value)
    {
        if (m_heap.empty() && m_size < N) {
            m_inline[m_size++] = value;
            return;
        }
        if (m_heap.empty())
            m_heap.assign(m_inline, m_inline + m_size);
        m_heap.push_back(value);
        ++m_size;
    }
    void insert(size_t at, const T& value)
    {
        push_back(value);
        T* data = m_heap.empty() ? m_inline : m_heap.data();
        for (size_t i = m_size - 1; i > at; --i)
            data[i] = data[i - 1];
        data[at] = value;
    }

private:
    const T* Data() const { return m_heap.empty() ? m_inline : m_heap.data(); }

    // Only the first m_size entries are ever read.
    T m_inline[N];
    std::vector<T> m_heap;
    uint32_t m_size = 0;
};

// One pixel row of a prepared polygon: where outlines cross the row's top line, and the edges passing through it.
class SR_ScanLine
{
public:
    // Provided, so that making the rows of a polygon does not clear their lists' unused room first.
    SR_ScanLine() {}

    void AddTopIntersection(float x);
    void AddPartialSegment(float x0, float x1, const SR_PartialSegmentInfo& info);

    // Sub-columns between pairs of top-line crossings become inside; an odd count leaves the line alone.
    void DrawTopLine(SR_MaskLine& line, const SR_Sampling* sampling) const;
    // Corrects the top-line state by the edges crossing the row.
    void DrawSegments(SR_MaskLine& line, SR_Sampling& sampling) const;

    // Unites the row's coverage into the target line.
    void Shade(SR_MaskLine& target, SR_Sampling* sampling) const;
    // Adds the row's coverage with the shader's colours.
    void Shade(SR_Sampling& sampling, SR_Shader& shader) const;

    std::vector<float> GetTopIntersections() const { return std::vector<float>(m_top.begin(), m_top.end()); }
    const SR_ShortList<SR_PartialSegment, 4>& GetPartialSegments() const { return m_segments; }

private:
    // The row's own coverage in the sampling's shape line, clipped by open stencils.
    SR_MaskLine& Cover(SR_Sampling& sampling) const;

    SR_ShortList<float, 4> m_top;
    SR_ShortList<SR_PartialSegment, 4> m_segments;
};

class SR_ScanLineContainer
{
public:
    SR_ScanLineContainer(int count, int first);
    ~SR_ScanLineContainer();
    SR_ScanLineContainer(const SR_ScanLineContainer&) = delete;
    SR_ScanLineContainer& operator=(const SR_ScanLineContainer&) = delete;

    SR_ScanLine& operator[](int row) { return m_lines[size_t(row - m_first)]; }
    const SR_ScanLine& operator[](int row) const { return m_lines[size_t(row - m_first)]; }
    int GetFirst() const { return m_first; }
    int GetCount() const { return m_count; }

private:
    int32_t m_first;
    int32_t m_count;
    // Drawn from a pool of this thread: a picture prepares tens of thousands of small polygons and drops them all
    // at its end, which the general heap handles badly (fragmented bins, memory handed back and faulted in again).
    std::pmr::vector<SR_ScanLine> m_lines;
};

// The base of every shape: the pixel rows it may reach.
class SR_DrawingObject
{
public:
    SR_DrawingObject() = default;
    SR_DrawingObject(const SR_DrawingObject&) = delete;
    SR_DrawingObject& operator=(const SR_DrawingObject&) = delete;
    virtual ~SR_DrawingObject();

    virtual bool Prepare(int /*height*/, int /*width*/, const SR_Options& /*options*/) { return true; }
    virtual void UnPrepare() {}

    void SetVerticalLimits(float y);
    void SetVerticalLimits(float top, float bottom);
    int GetYMin() const { return m_ymin; }
    int GetYMax() const { return m_ymax; }
    bool Contains(int row) const { return row >= m_ymin && row <= m_ymax; }

private:
    int32_t m_ymin = std::numeric_limits<int32_t>::max();
    int32_t m_ymax = std::numeric_limits<int32_t>::min();
};

class SR_ShadedObject : public SR_DrawingObject
{
public:
    explicit SR_ShadedObject(SR_Shader* shader);
    ~SR_ShadedObject() override;

    SR_Shader* GetShader() const { return m_shader.get(); }

private:
    std::unique_ptr<SR_Shader> m_shader;
};

// A filled shape in pixel coordinates (origin top left, y down) of one or more closed outlines. Outlines run
// clockwise on the screen and holes the other way; a reversed polygon walks its outlines backwards, which is how
// mirrored layers keep that rule.
class SR_Polygon : public SR_ShadedObject
{
public:
    using Outline = std::vector<SR_Point>;

    SR_Polygon(bool reversed, SR_Shader* shader);
    ~SR_Polygon() override;

    void Add(float x, float y);
    void OpenOutline();
    // Room for n more points in the last outline.
    void Reserve(size_t n);
    // Drops a closing point that repeats the first, and the outline when fewer than three points remain.
    void CloseOutline();
    const SR_Point& GetLastPoint() const { return m_outlines.back().back(); }
    const std::vector<Outline>& GetOutlines() const { return m_outlines; }

    // Cuts the outlines into the rows of a picture of that size; false when the polygon reaches none.
    bool Prepare(int height, int width, const SR_Options& options) override;
    void UnPrepare() override;
    const SR_ScanLineContainer* GetScanLines() const { return m_scanLines.get(); }

    // Only for rows from ymin to ymax of a prepared polygon.
    void Shade(SR_Sampling& sampling) const;
    // As SR_Layer::CanShadeRowsApart asks of the polygon's shader.
    bool CanShadeRowsApart(bool exactTransparency) const;
    void Shade(SR_MaskLine& line, SR_Sampling* sampling) const;

private:
    void FillScanLines(float width, bool subPixelEdges);
    void TraceEdge(const SR_Point& p, const SR_Point& q, float width, bool subPixelEdges);
    const SR_ScanLine* LineOf(int row) const;

    std::unique_ptr<SR_ScanLineContainer> m_scanLines;
    // Reserved for every edge before tracing, so that the scan lines' pointers into it stay valid.
    std::vector<SR_PartialSegmentInfo> m_infos;
    bool m_reversed;
    std::vector<Outline> m_outlines;
};

struct SR_Interval
{
    int32_t min = std::numeric_limits<int32_t>::max();
    int32_t max = std::numeric_limits<int32_t>::min();

    bool CheckValidity(int n) const { return min >= 0 && max >= min && n >= max; }
    bool CheckIncluded(int a) const { return min <= a && a < max; }
    int Size() const { return max - min; }
    // The union; true when it grew.
    bool Add(const SR_Interval& other);
};
