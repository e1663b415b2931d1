/*
 * Builds shared canvas behaviour from drawing, matrix and stencil calls. A shader-filled colour
 * reference spans two calls: begin stores the reference and opens a stencil, the geometry drawn in
 * between forms the mask, and end draws the shader through it. Clipping masks follow the same
 * begin, end and clear order, with the graphic state saved at begin and restored at clear, so
 * these calls must stay paired. Points are expanded to squares in device coordinates, and object
 * references are packed into records while recording.
 */
#include "graphics/canvas/VS_Canvas.h"

#include "graphics/canvas/VS_CanvasCode.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/canvas/VS_Shader.h"

#include <cstring>

namespace {

// Colour references fill with shaders only when the playback mask asks for them.
constexpr unsigned kShaderFillMask = 0x10;

} // namespace

VS_Canvas::~VS_Canvas() = default;

// The size stays 0 by 0 if GetWindowPos fills nothing in, so a caller dividing by it must check
// first.
std::pair<unsigned, unsigned> VS_Canvas::GetDimension() const
{
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    GetWindowPos(x, y, width, height);
    return {width, height};
}

void VS_Canvas::CanvasObjRef(const VS_CanvasObjId& id, const VS_Vector& min, const VS_Vector& max)
{
    if (!IsRecording())
        return;
    // The id takes bytes 0 to 3, min starts at byte 4 and max at byte 16, all in the machine's own
    // byte order.
    uint8_t operands[28];
    const uint32_t word = id;
    const float box[] = {min.x, min.y, min.z, max.x, max.y, max.z};
    std::memcpy(operands, &word, sizeof word);
    std::memcpy(operands + 4, box, sizeof box);
    AppendRecord(VS_CanvasCode::CanvasObjRef, operands, sizeof operands);
}

// Draws an outer and an inner square per point, so colors must hold 2 * count entries: 2i for the
// outer and 2i + 1 for the inner square of point i.
void VS_Canvas::Points2Colors(unsigned count, const VS_Vector* points, const VS_RGBA* colors)
{
    VS_Matrix model;
    VS_Matrix projection;
    GetModelMatrix(model);
    GetProjectionMatrix(projection);
    const VS_Matrix toDevice = model * projection;
    // Corners are given in normalised device coordinates from here on.
    const VS_Matrix identity;
    InvalidateWorld2NormalizedDevice();
    SetModelMatrixImpl(identity);
    SetProjectionMatrixImpl(identity);

    const auto [width, height] = GetDimension();
    const float size = m_pointSize;
    const float w = width > 0 ? static_cast<float>(width) : 1.0f;
    const float h = height > 0 ? static_cast<float>(height) : 1.0f;
    // Normalised device space is 2 units wide, so size / w is half the point's size. Size 10 in a
    // width of 200 gives 0.05, or 5 pixels each way; the inner square's 0.04 is 4 pixels, which
    // leaves a 1-pixel border.
    const float outerX = size / w;
    const float outerY = size / h;
    const float innerX = size > 2.0f ? (size - 2.0f) / w : 0.0f;
    const float innerY = size > 2.0f ? (size - 2.0f) / h : 0.0f;
    for (unsigned i = 0; i < count; ++i) {
        if (toDevice.TransformVectorWouldFail(points[i]))
            continue;
        const VS_Vector p = toDevice.TransformVector(points[i]);
        if (p.z <= -1.0f || p.z >= 1.0f)
            continue;
        VS_Vector corners[8] = {
            VS_Vector(p.x - outerX, p.y - outerY, p.z), VS_Vector(p.x - outerX, p.y + outerY, p.z),
            VS_Vector(p.x + outerX, p.y + outerY, p.z), VS_Vector(p.x + outerX, p.y - outerY, p.z),
            VS_Vector(p.x - innerX, p.y - innerY, p.z), VS_Vector(p.x - innerX, p.y + innerY, p.z),
            VS_Vector(p.x + innerX, p.y + innerY, p.z), VS_Vector(p.x + innerX, p.y - innerY, p.z),
        };
        VS_RGBA cornerColors[8];
        for (int k = 0; k < 8; ++k)
            cornerColors[k] = colors[2 * i + (k < 4 ? 0 : 1)];
        SetArrays(corners, cornerColors);
        RenderVertices(VS_CanvasCode::TriangleFan, 4, 0, nullptr, nullptr);
        RenderVertices(VS_CanvasCode::TriangleFan, 4, 4, nullptr, nullptr);
        ClearArrays();
    }
    InvalidateWorld2NormalizedDevice();
    SetModelMatrixImpl(model);
    SetProjectionMatrixImpl(projection);
}

void VS_Canvas::BeginClippingMaskImpl(bool inverted)
{
    SaveGraphicState();
    BeginStencil(inverted, nullptr, VS_Vector(), VS_Vector());
}

// The graphic state stays saved here; ClearClippingMaskImpl restores it once the masked content
// has been drawn.
void VS_Canvas::EndClippingMaskImpl()
{
    EndStencil();
}

void VS_Canvas::ClearClippingMaskImpl()
{
    ClearStencil();
    RestoreGraphicState();
}

void VS_Canvas::BeginColorRefImpl(VS_ColorTransform* /*transform*/, unsigned mask, const VS_CanvasObjId& id,
                                  const VS_RGBA* color, const VS_Vector& min, const VS_Vector& max,
                                  const VS_Matrix& matrix)
{
    if (id == 0 || (mask & kShaderFillMask) == 0) {
        if (color) {
            m_colorRefId = 0;
            m_flatColor = *color;
        }
        return;
    }
    m_colorRefId = id;
    m_flatColor = VS_RGBA(0, 0, 0, 255);
    m_colorRefMin = min;
    m_colorRefMax = max;
    m_colorRefMatrix = matrix;
    SaveGraphicState();
    PushMatrix();
    AddModelMatrix(matrix);
    const SmPtr<VS_Shader> shader = VS_CanvasObjManager::Instance()->GetCanvasObj(id, 0.0f, 2.0f);
    // A stencil is opened even without a shader, because EndColorRefImpl ends and clears one
    // whenever an id is stored.
    if (shader.IsValid())
        BeginStencil(true, shader.Get(), min, max);
    else
        BeginStencil(true, nullptr, VS_Vector(), VS_Vector());
    PopMatrix();
}

void VS_Canvas::EndColorRefImpl(VS_ColorTransform* transform, unsigned mask)
{
    if (m_colorRefId == 0)
        return;
    EndClippingMaskImpl();
    // The shader is looked up again, not held since begin. If it is no longer valid nothing is
    // filled, but the stencil and state are still unwound.
    const SmPtr<VS_Shader> shader = VS_CanvasObjManager::Instance()->GetCanvasObj(m_colorRefId, 0.0f, 2.0f);
    if (shader.IsValid()) {
        PushMatrix();
        AddModelMatrix(m_colorRefMatrix);
        shader->Draw(this, transform, true, m_colorRefMin, m_colorRefMax, static_cast<unsigned char>(mask));
        PopMatrix();
    }
    ClearClippingMaskImpl();
    // The reference is closed: a second end does nothing.
    m_colorRefId = 0;
}

void VS_Canvas::PushStencil()
{
    // m_stencilDepth counts the entries in m_savedStencilModes, so the two must change together.
    m_savedStencilModes.push_back(m_stencilMode);
    m_stencilMode = WritingMask;
    ++m_stencilDepth;
}

void VS_Canvas::PopStencil()
{
    // Ignores an unmatched pop, since back() on an empty vector is undefined.
    if (m_stencilDepth == 0)
        return;
    --m_stencilDepth;
    m_stencilMode = m_savedStencilModes.back();
    m_savedStencilModes.pop_back();
}
