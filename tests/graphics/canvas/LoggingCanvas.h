/*
 * Turns canvas calls into text that tests can compare line by line, so two ways of drawing are
 * equal when their logs are. State calls such as SetArrays and SetColor are mostly silent and
 * change what the next primitive reports; draw calls read that state and append a line.
 * VertexCanvas adds copies of the vertices behind each RenderVertices call. MarkingTransform makes
 * the reference under which a colour was transformed visible in the colour itself, and thus in the
 * log.
 */
#pragma once

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_ColorTransform.h"

#include <cstdio>
#include <string>
#include <vector>

// A canvas that writes every slot it is called through as one line of text, so that tests compare what a recording
// plays with what immediate drawing does. It keeps its matrices and the arrays it was given, and resolves the colour
// of each drawn primitive the way a back end would.
class LoggingCanvas : public VS_Canvas
{
public:
    LoggingCanvas(unsigned width = 100, unsigned height = 100) : m_width(width), m_height(height) {}

    static std::string Text(VS_RGBA c)
    {
        char text[32];
        // The longest result, "(255,255,255,255)", takes 18 characters with its terminator.
        std::snprintf(text, sizeof text, "(%d,%d,%d,%d)", c.r, c.g, c.b, c.a);
        return text;
    }

    // Public, so a test can put its own marker lines between the drawn ones.
    void Log(const std::string& line) { m_log.push_back(line); }

    void GetWindowPos(int& x, int& y, unsigned& width, unsigned& height) const override
    {
        x = 0;
        y = 0;
        width = m_width;
        height = m_height;
    }
    double GetZProjected() override { return 0.0; }

    void SetArrays(VS_Vector* vertices, VS_RGBA* colors) override
    {
        // Only the pointers are kept: the arrays belong to the caller and must stay alive until
        // the primitives using them are drawn.
        m_vertices = vertices;
        m_colors = colors;
    }
    void SetArray(VS_Vector* vertices, uint32_t /*count*/, VS_RGBA color) override
    {
        m_vertices = vertices;
        // Without a colour array the draw calls fall back to m_color, so the single colour holds
        // for the whole primitive.
        m_colors = nullptr;
        m_color = color;
    }
    // Does not drop a colour array set earlier; while there is one, its entries win over this
    // colour.
    void SetColor(VS_RGBA color) override { m_color = color; }
    void ClearArrays() override
    {
        m_vertices = nullptr;
        m_colors = nullptr;
    }
    // The line names the kind, the count, the first vertex's x and y and the colour of the first vertex.
    void RenderVertices(unsigned kind, unsigned count, unsigned first, const VS_TextureCoord* coords,
                        const VS_CanvasTextureObj* texture) override
    {
        char text[96];
        // Without an array a default vector is logged instead of reading through a null pointer.
        const VS_Vector v = m_vertices ? m_vertices[first] : VS_Vector();
        std::snprintf(text, sizeof text, "render %u n%u at %g,%g", kind, count, v.x, v.y);
        // A finished line reads like "render 4 n3 at 1,2 (255,0,0,255) textured".
        Log(text + std::string(" ") + Text(m_colors ? m_colors[first] : m_color) + (texture ? " textured" : "") +
            (coords ? " coords" : ""));
    }
    void RenderIndexVertices(unsigned kind, unsigned count, const uint32_t* indices) override
    {
        std::string line = "indexed " + std::to_string(kind) + " n" + std::to_string(count) + " [";
        for (unsigned i = 0; i < count; ++i)
            line += (i ? " " : "") + std::to_string(indices[i]);
        // The colour is that of the vertex the first index names, not of entry 0: indices 5 6 7
        // log the colour of vertex 5.
        Log(line + "] " + Text(m_colors ? m_colors[indices[0]] : m_color));
    }
    void Points(unsigned count, unsigned colorCount, const VS_Vector* points, const VS_RGBA* colors) override
    {
        std::string line = "points n" + std::to_string(count);
        for (unsigned i = 0; i < count; ++i) {
            // No colours means the flat colour. Points beyond the colour array take its first
            // entry: three points with two colours use 0, 1, 0.
            const VS_RGBA c = colorCount == 0 ? GetFlatColor() : colors[i < colorCount ? i : 0];
            // The cast truncates, so x = 1.9 is logged as 1.
            line += " " + std::to_string(static_cast<int>(points[i].x)) + Text(c);
        }
        Log(line);
    }
    void SetProjectionMatrixImpl(const VS_Matrix& matrix) override
    {
        // Values derived from the old matrix must not be reused once it changes. Nothing is
        // logged; tests look at the stored matrix instead.
        InvalidateWorld2NormalizedDevice();
        m_projection = matrix;
    }
    void SetModelMatrixImpl(const VS_Matrix& matrix) override
    {
        InvalidateWorld2NormalizedDevice();
        m_model = matrix;
    }
    void GetProjectionMatrix(VS_Matrix& matrix) const override { matrix = m_projection; }
    void GetModelMatrix(VS_Matrix& matrix) const override { matrix = m_model; }
    void SetLineWidthImpl(float width) override { Log("line width " + std::to_string(static_cast<int>(width))); }
    void SetPointSizeImpl(float size) override
    {
        StorePointSize(size);
        Log("point size " + std::to_string(static_cast<int>(size)));
    }
    void SetTransparencyImpl(bool transparency) override
    {
        StoreTransparency(transparency);
        Log(transparency ? "transparency on" : "transparency off");
    }
    void BeginStencil(bool inverted, VS_Shader* region, const VS_Vector&, const VS_Vector&) override
    {
        // Logs whether there is a region, but neither the region itself nor the two corner points.
        Log(std::string("stencil ") + (inverted ? "inverted" : "plain") + (region ? " region" : ""));
    }
    void EndStencil() override { Log("end stencil"); }
    void ClearStencil() override { Log("clear stencil"); }
    void AddEllipseImpl(const VS_Vector& min, const VS_Vector&) override
    {
        // Only the left edge is logged, truncated to a whole number.
        Log("ellipse at " + std::to_string(static_cast<int>(min.x)));
    }
    void SetFillColorImpl(const VS_RGBA& color) override { Log("fill colour " + Text(color)); }
    void FillPathImpl() override { Log("fill path"); }

    std::vector<std::string> m_log;
    VS_Matrix m_projection;
    VS_Matrix m_model;

private:
    unsigned m_width;
    unsigned m_height;
    VS_Vector* m_vertices = nullptr;
    VS_RGBA* m_colors = nullptr;
    VS_RGBA m_color;
};

// A logging canvas that also keeps the vertices of every immediate primitive: m_points holds the last one.
class VertexCanvas : public LoggingCanvas
{
public:
    void SetArrays(VS_Vector* vertices, VS_RGBA* colors) override
    {
        LoggingCanvas::SetArrays(vertices, colors);
        // The base class keeps its pointer private, so a second copy is held here for
        // RenderVertices.
        m_array = vertices;
    }
    void SetArray(VS_Vector* vertices, uint32_t count, VS_RGBA color) override
    {
        LoggingCanvas::SetArray(vertices, count, color);
        m_array = vertices;
    }
    void RenderVertices(unsigned kind, unsigned count, unsigned first, const VS_TextureCoord* coords,
                        const VS_CanvasTextureObj* texture) override
    {
        LoggingCanvas::RenderVertices(kind, count, first, coords, texture);
        // Copies vertices first to first + count - 1, as the caller may reuse its array for the
        // next primitive. An array must have been set before, because the pointer is used
        // unchecked.
        m_points.assign(m_array + first, m_array + first + count);
        m_primitives.push_back({kind, m_points});
    }
    VS_Vector* m_array = nullptr;
    std::vector<VS_Vector> m_points;
    struct Primitive
    {
        unsigned kind;
        std::vector<VS_Vector> points;
    };
    std::vector<Primitive> m_primitives;
};

// A transform that inverts red and, when it needs references, writes the current reference into green, so that
// tests see which reference each colour was transformed under. It counts the references it is given.
class MarkingTransform : public VS_ColorTransform
{
public:
    explicit MarkingTransform(bool needReference) : m_needReference(needReference) {}

    bool ShadeTexture() const override { return true; }
    void ApplyColorTransform(const VS_RGBA* in, const VS_RGBA* end, VS_RGBA* out) override
    {
        // Handles the half-open range [in, end). Each colour is read before its result is written,
        // so out may equal in.
        for (; in != end; ++in, ++out)
            *out = ApplyColorTransform(*in);
    }
    VS_RGBA ApplyColorTransform(const VS_RGBA& c) override
    {
        // With reference 5, (10,20,30,255) becomes (245,5,30,255). The cast keeps the low byte, so
        // reference 258 shows as green 2.
        return VS_RGBA(static_cast<uint8_t>(255 - c.r), m_needReference ? static_cast<uint8_t>(m_reference) : c.g, c.b,
                       c.a);
    }
    bool NeedReference() override { return m_needReference; }
    void SetReference(unsigned reference) override
    {
        m_reference = reference;
        // Kept in order with repeats, so a test can also see references that coloured nothing.
        m_references.push_back(reference);
    }
    VS_CanvasObjId GetColorId() override { return 0; }

    std::vector<unsigned> m_references;

private:
    bool m_needReference;
    unsigned m_reference = 0;
};
