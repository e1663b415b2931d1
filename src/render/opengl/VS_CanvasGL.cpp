/*
 * Keeps a canvas's drawing state and passes it to fixed-function OpenGL. Most setters store their
 * value and send it only while a frame is open; BeginDraw makes the context current and sends the
 * stored state, so settings made between frames take effect then. Vertex arrays are set first and
 * drawn by the render methods. Masks use one stencil bit per nesting level and run through
 * BeginStencil, EndStencil and ClearStencil in that order. Textures are built between BeginTexture
 * and EndTexture, and bitmap tiles become two textured triangles each.
 */
#include "render/opengl/VS_CanvasGL.h"

#include "foundation/preferences/PR_Preferences.h"
#include "graphics/canvas/VS_CanvasCode.h"
#include "graphics/canvas/VS_Shader.h"
#include "render/opengl/VS_BitmapRenderGL.h"
#include "render/opengl/VS_CanvasGLQt.h"
#include "render/opengl/VS_CanvasTextureObjGL.h"

#include <QSurfaceFormat>

#include <GL/gl.h>

#include <cfloat>
#include <cstdlib>

namespace {

// Indexed by the depth mode's value, so the order here must follow the DepthMode enumeration.
constexpr GLenum kDepthFunctions[] = {GL_LESS, GL_LEQUAL, GL_EQUAL, GL_GREATER, GL_ALWAYS, GL_NEVER};

// Blend factors together with the channels that may be written: colour stands for red, green and
// blue at once.
struct BlendSetting
{
    GLenum source;
    GLenum destination;
    GLboolean colour;
    GLboolean alpha;
};

// Indexed by the blend mode's value. The first entry blends colour and leaves alpha alone, the
// second writes only alpha, the third blends colour by the alpha already in the buffer, and the
// fourth multiplies that alpha by the new one: 0.5 over 0.5 leaves 0.25.
constexpr BlendSetting kBlendSettings[] = {
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_TRUE, GL_FALSE},
    {GL_ONE, GL_ZERO, GL_FALSE, GL_TRUE},
    {GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_TRUE, GL_FALSE},
    {GL_DST_ALPHA, GL_ZERO, GL_FALSE, GL_TRUE},
};

constexpr GLenum kLogicOps[] = {
    GL_CLEAR, GL_COPY, GL_NOOP, GL_SET, GL_COPY_INVERTED, GL_INVERT, GL_AND_REVERSE,  GL_OR_REVERSE,
    GL_AND,   GL_OR,   GL_NAND, GL_NOR, GL_XOR,           GL_EQUIV,  GL_AND_INVERTED, GL_OR_INVERTED,
};

// The framebuffer binding of OpenGL 3.0 and of the framebuffer-object extension share one enumerant.
constexpr GLenum kFramebufferBinding = 0x8CA6;

// False leaves mode untouched and makes the caller draw nothing; indexed kinds are refused here
// and accepted by IndexedMode.
bool ArrayMode(unsigned kind, GLenum& mode)
{
    switch (kind) {
    case VS_CanvasCode::TriangleList:
        mode = GL_TRIANGLES;
        return true;
    case VS_CanvasCode::TriangleFan:
        mode = GL_TRIANGLE_FAN;
        return true;
    case VS_CanvasCode::TriangleStrip:
        mode = GL_TRIANGLE_STRIP;
        return true;
    case VS_CanvasCode::LineList:
        mode = GL_LINES;
        return true;
    case VS_CanvasCode::Polyline:
        mode = GL_LINE_STRIP;
        return true;
    default:
        return false;
    }
}

bool IndexedMode(unsigned kind, GLenum& mode)
{
    switch (kind) {
    case VS_CanvasCode::IndexedTriangleSet:
        mode = GL_TRIANGLES;
        return true;
    case VS_CanvasCode::IndexedTriangleFan:
        mode = GL_TRIANGLE_FAN;
        return true;
    case VS_CanvasCode::IndexedTriangleStrip:
        mode = GL_TRIANGLE_STRIP;
        return true;
    case VS_CanvasCode::IndexedLineSet:
        mode = GL_LINES;
        return true;
    case VS_CanvasCode::IndexedLineStrip:
        mode = GL_LINE_STRIP;
        return true;
    default:
        return false;
    }
}

// Bit n of the stencil belongs to mask level n; levels beyond the bits of an int own none.
GLuint StencilBit(int32_t level)
{
    // Level 2 gives 4. The range test comes first because C++ leaves a shift by a negative count,
    // or by 32 and more, undefined.
    return level >= 0 && level < 32 ? GLuint(1) << level : 0;
}

// The bits of levels 0 .. count - 1.
GLuint StencilBits(int32_t count)
{
    if (count <= 0)
        return 0;
    // Three levels give 8 - 1 = 7; 32 levels are answered apart, since that shift would be
    // undefined.
    return count >= 32 ? ~GLuint(0) : (GLuint(1) << count) - 1;
}

bool FramebufferObjectBound()
{
    // Binding 0 is the window's own framebuffer, which has front and back buffers; a framebuffer
    // object has attachments instead.
    GLint binding = 0;
    glGetIntegerv(kFramebufferBinding, &binding);
    return binding != 0;
}

bool SmoothTextures()
{
    return PR_Preferences::GetInstance()->m_smoothTextures;
}

} // namespace

VS_CanvasGL* VS_CanvasGL::m_pCurrentCanvas = nullptr;
bool VS_CanvasGL::s_alternateDisableBackBuffer = false;

// DBL_MAX marks the projected depth as not computed yet.
VS_CanvasGL::VS_CanvasGL() : m_zProjected(DBL_MAX) {}

VS_CanvasGL::~VS_CanvasGL()
{
    std::free(m_overlayPixels);
    // The shared pointer must not outlive the canvas it points to.
    if (m_pCurrentCanvas == this)
        m_pCurrentCanvas = nullptr;
}

QSurfaceFormat VS_CanvasGL::SurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // The drawing relies on glBegin, matrix stacks and client arrays, which a core profile lacks.
    // Eight stencil bits give eight nested mask levels, and the alpha bits are read by the blend
    // modes that use destination alpha.
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setAlphaBufferSize(8);
    return format;
}

VS_Canvas* VS_CanvasGL::CreateCanvas()
{
    return new VS_CanvasGLQt;
}

void VS_CanvasGL::SetDepthMode(bool depthMode, bool depthClipping)
{
    // In a frame only what changes is sent; outside one, BeginDraw sends both settings. Without
    // depth clipping every fragment passes, while the stored depth function is kept for when
    // clipping comes back.
    if (m_drawing) {
        if (depthMode != m_depthMode) {
            SetGLBooleanFlag(GL_DEPTH_TEST, depthMode);
            glDepthMask(depthMode ? GL_TRUE : GL_FALSE);
        }
        if (depthClipping != m_depthClipping) {
            if (depthClipping)
                SendDepthFunction(GetStoredDepthTest());
            else
                glDepthFunc(GL_ALWAYS);
        }
    }
    m_depthMode = depthMode;
    m_depthClipping = depthClipping;
}

void VS_CanvasGL::AddBitmapImpl(const BM_Bitmap& bitmap, int /*setting*/)
{
    VS_DrawBitmapGL(*this, bitmap);
}

void VS_CanvasGL::SetArrays(VS_Vector* vertices, VS_RGBA* colors)
{
    // A null record means that the array is disabled in OpenGL, so both pointers passed in must be
    // non-null. OpenGL reads client arrays when it draws, not here: they must stay alive until
    // then, and an unchanged address need not be sent again even if its contents changed.
    if (!m_currentVertices)
        glEnableClientState(GL_VERTEX_ARRAY);
    if (!m_currentColors)
        glEnableClientState(GL_COLOR_ARRAY);
    if (vertices != m_currentVertices)
        glVertexPointer(3, GL_FLOAT, 0, vertices);
    if (colors != m_currentColors)
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    m_currentVertices = vertices;
    m_currentColors = colors;
}

void VS_CanvasGL::SetArray(VS_Vector* vertices, uint32_t /*count*/, VS_RGBA color)
{
    if (!m_currentVertices)
        glEnableClientState(GL_VERTEX_ARRAY);
    // An enabled colour array would override the single colour, so it is switched off before the
    // colour is set.
    if (m_currentColors) {
        glDisableClientState(GL_COLOR_ARRAY);
        m_currentColors = nullptr;
    }
    if (vertices != m_currentVertices)
        glVertexPointer(3, GL_FLOAT, 0, vertices);
    m_currentVertices = vertices;
    glColor4ub(color.r, color.g, color.b, color.a);
}

void VS_CanvasGL::SetColor(VS_RGBA color)
{
    if (m_currentColors) {
        glDisableClientState(GL_COLOR_ARRAY);
        m_currentColors = nullptr;
    }
    glColor4ub(color.r, color.g, color.b, color.a);
}

void VS_CanvasGL::ClearArrays()
{
    if (m_currentVertices)
        glDisableClientState(GL_VERTEX_ARRAY);
    if (m_currentColors)
        glDisableClientState(GL_COLOR_ARRAY);
    // Null records make the next SetArrays or SetArray enable the arrays again.
    m_currentVertices = nullptr;
    m_currentColors = nullptr;
}

void VS_CanvasGL::RenderVertices(unsigned kind, unsigned count, unsigned first, const VS_TextureCoord* coords,
                                 const VS_CanvasTextureObj* texture)
{
    GLenum mode = 0;
    if (!m_currentVertices || !ArrayMode(kind, mode))
        return;
    // Coordinates without a texture, or a texture without coordinates, draw untextured.
    const bool textured = coords && texture;
    if (textured) {
        texture->MakeCurrent();
        glEnable(GL_TEXTURE_2D);
        const auto* own = dynamic_cast<const VS_CanvasTextureObjGL*>(texture);
        // Bitmap tiles are made clamped; textures of any other class repeat.
        const GLint wrap = own && own->IsClamped() ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Wrapping and filtering belong to the texture object, so they are sent at each drawing
        // and follow a changed preference. The minifying filter has to be set: OpenGL's default
        // needs mipmaps, and a texture uploaded with level 0 alone would be incomplete.
        const GLint filter = SmoothTextures() ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, coords);
    }
    glDrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(count));
    // Texturing is switched off again, so that later untextured shapes do not sample this texture.
    if (textured) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
}

void VS_CanvasGL::RenderIndexVertices(unsigned kind, unsigned count, const uint32_t* indices)
{
    GLenum mode = 0;
    if (!m_currentVertices || !indices || !IndexedMode(kind, mode))
        return;
    glDrawElements(mode, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indices);
}

void VS_CanvasGL::Points(unsigned count, unsigned colorCount, const VS_Vector* points, const VS_RGBA* colors)
{
    if (!m_drawing)
        return;
    const VS_RGBA current = GetCurrentColor();
    glBegin(GL_POINTS);
    for (unsigned i = 0; i < count; ++i) {
        // Points beyond the colours take the first one: with 3 colours and 5 points, points 3 and
        // 4 use colour 0. Without colours, all points take the current colour.
        const VS_RGBA& color = colorCount == 0 ? current : colors[i < colorCount ? i : 0];
        glColor4ub(color.r, color.g, color.b, color.a);
        glVertex3f(points[i].x, points[i].y, points[i].z);
    }
    glEnd();
}

void VS_CanvasGL::SetProjectionMatrixImpl(const VS_Matrix& matrix)
{
    m_projection = matrix;
    if (m_drawing) {
        glMatrixMode(GL_PROJECTION);
        LoadMatrix(m_projection);
        // The model-view mode is put back because SetModelMatrixImpl loads its matrix without
        // choosing a mode.
        glMatrixMode(GL_MODELVIEW);
    }
    InvalidateMatrixCaches();
}

void VS_CanvasGL::SetModelMatrixImpl(const VS_Matrix& matrix)
{
    m_model = matrix;
    if (m_drawing)
        LoadMatrix(m_model);
    InvalidateMatrixCaches();
}

void VS_CanvasGL::InvalidateMatrixCaches()
{
    // Both cached values are derived from the matrices, so either matrix setter drops them.
    InvalidateWorld2NormalizedDevice();
    m_zProjected = DBL_MAX;
}

void VS_CanvasGL::SetDepthTestImpl(DepthMode mode)
{
    if (m_drawing)
        SendDepthFunction(mode);
    StoreDepthTest(mode);
}

void VS_CanvasGL::SetBlendModeImpl(BlendMode mode)
{
    StoreBlendMode(mode);
    if (m_drawing)
        SendBlendMode(mode);
}

void VS_CanvasGL::SetSmoothingImpl(bool smoothing)
{
    StoreSmoothing(smoothing);
    if (m_drawing) {
        SetGLLineSmoothing(smoothing);
        SetGLPolygonSmoothing(smoothing);
    }
}

void VS_CanvasGL::SetTransparencyImpl(bool transparency)
{
    StoreTransparency(transparency);
    if (m_drawing)
        SetGLTransparency(transparency);
}

void VS_CanvasGL::SetLineWidthImpl(float width)
{
    // Sent at once, in or out of a frame, so the context must be current; BeginDraw does not send
    // it again.
    glLineWidth(width);
}

void VS_CanvasGL::SetPointSizeImpl(float size)
{
    StorePointSize(size);
    // With point smoothing on, OpenGL draws round points instead of squares.
    glEnable(GL_POINT_SMOOTH);
    glPointSize(size);
}

VS_CanvasObjBuilder::DepthMode VS_CanvasGL::GetDepthTest()
{
    // Outside a frame the stored mode answers, since the context may not be current; in a frame
    // OpenGL's own function is read and stored. Functions with no matching mode are reported as
    // DepthAlways.
    if (!m_drawing)
        return GetStoredDepthTest();
    GLint function = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    DepthMode mode = DepthAlways;
    switch (function) {
    case GL_NEVER:
        mode = DepthNever;
        break;
    case GL_LESS:
        mode = DepthLess;
        break;
    case GL_EQUAL:
        mode = DepthEqual;
        break;
    case GL_LEQUAL:
        mode = DepthLessOrEqual;
        break;
    case GL_GREATER:
        mode = DepthGreater;
        break;
    default:
        break;
    }
    StoreDepthTest(mode);
    return mode;
}

void VS_CanvasGL::SetWindowPos(int x, int y, unsigned width, unsigned height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    // A saved picture of the old size no longer fits.
    std::free(m_overlayPixels);
    m_overlayPixels = nullptr;
}

void VS_CanvasGL::GetWindowPos(int& x, int& y, unsigned& width, unsigned& height) const
{
    x = m_x;
    y = m_y;
    width = m_width;
    height = m_height;
}

bool VS_CanvasGL::BeginDraw(bool backBuffer, bool clear)
{
    // Frames do not nest: a second BeginDraw before EndDraw is refused, as is one whose context
    // cannot be made current.
    if (!Current() || m_drawing)
        return false;
    // Remembered for the whole frame, because SwitchColorWrites hides colour in another way on a
    // framebuffer object.
    m_framebufferObject = FramebufferObjectBound();
    glViewport(m_x, m_y, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height));
    CountDraw();
    SelectDrawBuffer(backBuffer);
    SetGLTransparency(GetTransparency());
    SetGLLineSmoothing(GetSmoothing());
    SetGLPolygonSmoothing(GetSmoothing());
    if (clear) {
        // Depth is cleared to 1, the farthest value. glClear obeys the write masks, so depth
        // writes are opened first; the frame's own setting follows below.
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        // The mask a blend mode left would keep the old alpha under the new picture.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Alpha is cleared to 1, so that the window is opaque wherever nothing draws.
        glClearColor(m_background.r / 255.0f, m_background.g / 255.0f, m_background.b / 255.0f, 1.0f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // Ordinary drawing leaves the alpha channel alone: blended (smoothed) edges would otherwise write their
    // coverage into it, and the window shows those pixels see-through, in colours brighter than their alpha.
    SendBlendMode(GetBlendMode());
    SetGLBooleanFlag(GL_DEPTH_TEST, m_depthMode);
    glDepthMask(m_depthMode ? GL_TRUE : GL_FALSE);
    if (m_depthClipping)
        SendDepthFunction(GetStoredDepthTest());
    else
        glDepthFunc(GL_ALWAYS);
    glMatrixMode(GL_PROJECTION);
    LoadMatrix(m_projection);
    glMatrixMode(GL_MODELVIEW);
    LoadMatrix(m_model);
    // Set once the stored state has been sent; from here on the setters pass changes straight to
    // OpenGL.
    m_drawing = true;
    return true;
}

void VS_CanvasGL::EndDraw(bool /*backBuffer*/)
{
    // Only closes the frame for the setters; no buffers are swapped here.
    m_drawing = false;
}

void VS_CanvasGL::SetSmoothShading(bool smooth)
{
    glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
}

double VS_CanvasGL::GetZProjected()
{
    if (m_zProjected != DBL_MAX)
        return m_zProjected;
    // Vectors are rows, so the model matrix comes first in the product. The z of the transformed
    // origin is kept until a matrix changes.
    const VS_Matrix toDevice = m_model * m_projection;
    m_zProjected = toDevice.TransformVector(VS_Vector(0.0f, 0.0f, 0.0f)).z;
    return m_zProjected;
}

bool VS_CanvasGL::MakeCurrentForPixels()
{
    return IsCurrent() || Current();
}

VS_RGBA VS_CanvasGL::GetPixel(unsigned x, unsigned y)
{
    if (!MakeCurrentForPixels())
        return VS_RGBA(0, 0, 0, 0);
    GLfloat components[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // OpenGL counts y from the bottom row. The conversion below cuts off fractions: 0.5 becomes
    // 127.
    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), 1, 1, GL_RGBA, GL_FLOAT, components);
    const auto byte = [](GLfloat c) { return static_cast<uint8_t>(c * 255.0f); };
    return VS_RGBA(byte(components[0]), byte(components[1]), byte(components[2]), byte(components[3]));
}

void VS_CanvasGL::ClearDepthBuffer()
{
    // glClear obeys the depth mask, so this clears only while depth writes are on.
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void VS_CanvasGL::BeginStencil(bool hide, VS_Shader* region, const VS_Vector& min, const VS_Vector& max)
{
    // Saves the colour and stencil state that ClearStencil pops, so each BeginStencil needs one
    // ClearStencil. The depth mask is in neither group, and EndStencil sets it again.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (GetStencilMode() == NoStencil) {
        glEnable(GL_STENCIL_TEST);
        glDepthMask(GL_FALSE);
    }
    // Read before the new mask is pushed: the outermost mask has level 0 and bit 1.
    const int32_t level = GetStencilDepth();
    PushStencil();
    if (hide)
        SwitchColorWrites(false);
    const GLuint bit = StencilBit(level);
    // Limits both drawing and clearing to this level's bit, so enclosing masks keep theirs.
    glStencilMask(bit);
    VS_Vector regionMin;
    VS_Vector regionMax;
    if (region && region->GetStencilRegion(min, max, regionMin, regionMax)) {
        // Only this level's bit is cleared, and only inside the region: outside it the bit keeps what it held.
        if (!hide)
            SwitchColorWrites(false);
        glStencilFunc(GL_ALWAYS, static_cast<GLint>(bit), bit);
        glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
        glBegin(GL_QUADS);
        glVertex2f(regionMin.x, regionMin.y);
        glVertex2f(regionMin.x, regionMax.y);
        glVertex2f(regionMax.x, regionMax.y);
        glVertex2f(regionMax.x, regionMin.y);
        glEnd();
        if (!hide)
            SwitchColorWrites(true);
    } else {
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    // Shapes pass where every enclosing level's bit is set and this one's is not yet, and set it.
    glStencilOp(GL_KEEP, GL_INCR, GL_INCR);
    // At level 2 the reference is 3 and the mask 7, so a pixel holding 3 passes. Incrementing
    // gives 4, but only bit 4 may be written, so the pixel becomes 7. A second shape there
    // compares 7 with 3, fails and leaves the bit set.
    glStencilFunc(GL_EQUAL, static_cast<GLint>(StencilBits(level)), StencilBits(level + 1));
}

void VS_CanvasGL::EndStencil()
{
    CompleteStencil();
    glStencilMask(0xFF);
    glDepthMask(m_depthMode ? GL_TRUE : GL_FALSE);
    SwitchColorWrites(true);
    // Drawing now passes only where every level's bit is set, for example 3 with two masks, and
    // leaves the stencil unchanged.
    const GLuint bits = StencilBits(GetStencilDepth());
    glStencilFunc(GL_EQUAL, static_cast<GLint>(bits), bits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void VS_CanvasGL::ClearStencil()
{
    PopStencil();
    const int32_t depth = GetStencilDepth();
    // After the pop, the mode and depth describe the enclosing mask. While that one is still being
    // written, its level is depth - 1, and the values match those BeginStencil set for it.
    switch (GetStencilMode()) {
    case NoStencil:
        glDisable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
        break;
    case WritingMask:
        glStencilOp(GL_KEEP, GL_INCR, GL_INCR);
        glStencilMask(StencilBit(depth - 1));
        glStencilFunc(GL_EQUAL, static_cast<GLint>(StencilBits(depth - 1)), StencilBits(depth));
        break;
    case ClippingToMask:
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilFunc(GL_EQUAL, static_cast<GLint>(StencilBits(depth)), StencilBits(depth));
        break;
    }
    // Pairs with the push in BeginStencil and has the last word on the colour and stencil state.
    glPopAttrib();
}

void VS_CanvasGL::CopyOverlay()
{
    if (!m_overlayPixels) {
        // Rows are rounded up to four bytes, as GetBuffer packs them: 5 pixels take 15 bytes,
        // stored as 16. The buffer is reused until SetWindowPos frees it.
        const size_t rowBytes = (size_t(m_width) * 3 + 3) & ~size_t(3);
        m_overlayPixels = static_cast<unsigned char*>(std::malloc(rowBytes * m_height));
        if (!m_overlayPixels)
            return;
    }
    GetBuffer(0, 0, m_width, m_height, false, m_overlayPixels);
}

bool VS_CanvasGL::RestoreOverlay()
{
    if (!m_overlayPixels)
        return false;
    PutBuffer(0, 0, m_width, m_height, false, m_overlayPixels);
    return true;
}

void VS_CanvasGL::SetLogicOp(LogicOp op)
{
    // Plain copying needs no logic operation, and while one is enabled OpenGL does not blend
    // colours.
    SetGLBooleanFlag(GL_COLOR_LOGIC_OP, op != LogicCopy);
    if (op >= 0 && op < 16)
        glLogicOp(kLogicOps[op]);
}

bool VS_CanvasGL::Initialize()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // GL_BACK is not a valid read buffer for a framebuffer object, so it is chosen only for the
    // window's own framebuffer.
    if (!FramebufferObjectBound())
        glReadBuffer(GL_BACK);
    return true;
}

// Replaces the matrix of the current matrix mode, which the caller must have chosen.
void VS_CanvasGL::LoadMatrix(const VS_Matrix& matrix)
{
    // Row vectors in row-major order are OpenGL's column vectors in column-major order: the elements go as they are.
    GLfloat elements[16];
    for (int i = 0; i < 16; ++i)
        elements[i] = matrix[i];
    glLoadMatrixf(elements);
}

void VS_CanvasGL::SetGLBooleanFlag(unsigned capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void VS_CanvasGL::SetGLPointSmoothing(bool on)
{
    SetGLBooleanFlag(GL_POINT_SMOOTH, on);
}

void VS_CanvasGL::SetGLLineSmoothing(bool on)
{
    SetGLBooleanFlag(GL_LINE_SMOOTH, on);
}

void VS_CanvasGL::SetGLPolygonSmoothing(bool on)
{
    SetGLBooleanFlag(GL_POLYGON_SMOOTH, on);
}

void VS_CanvasGL::SetGLTransparency(bool on)
{
    SetGLBooleanFlag(GL_BLEND, on);
}

void VS_CanvasGL::GetBuffer(int x, int y, unsigned width, unsigned height, bool withAlpha, void* bytes)
{
    if (!MakeCurrentForPixels())
        return;
    // The caller's buffer must hold height rows, each rounded up to a multiple of four bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, static_cast<GLsizei>(width), static_cast<GLsizei>(height), withAlpha ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, bytes);
}

void VS_CanvasGL::PutBuffer(int /*x*/, int /*y*/, unsigned width, unsigned height, bool withAlpha, const void* bytes)
{
    if (!MakeCurrentForPixels())
        return;
    // With both matrices at identity, the raster position (-1, -1) is the viewport's lower left
    // corner; x and y are ignored. The first push assumes model-view mode, which the other methods
    // leave active.
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    SelectDrawBuffer(true);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glRasterPos2i(-1, -1);
    glDrawPixels(static_cast<GLsizei>(width), static_cast<GLsizei>(height), withAlpha ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, bytes);
    // The projection matrix is popped while its mode is still active, then the model-view matrix
    // in its own.
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

bool VS_CanvasGL::BeginTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    // The name is kept until EndTexture wraps it; uploads in between go to the bound texture.
    m_textureUnderConstruction = name;
    glBindTexture(GL_TEXTURE_2D, name);
    return true;
}

VS_CanvasTextureObjGL* VS_CanvasGL::EndTexture(bool clamped)
{
    glBindTexture(GL_TEXTURE_2D, 0);
    auto* texture = new VS_CanvasTextureObjGL(m_textureUnderConstruction, clamped);
    m_textureUnderConstruction = 0;
    return texture;
}

void VS_CanvasGL::RenderOneTile(const VS_CanvasTextureObj* texture, float s0, float t0, float s1, float t1, float x0,
                                float y0, float x1, float y1)
{
    // Maps the picture's unit square, with y downwards, to a square centred on the origin with y
    // upwards: (0, 0) becomes (-0.5, 0.5) and (1, 1) becomes (0.5, -0.5).
    const float left = x0 - 0.5f;
    const float right = x1 - 0.5f;
    const float top = 0.5f - y0;
    const float bottom = 0.5f - y1;
    BeginTriangleList();
    // One opaque white for each of the six vertices of the two triangles.
    for (int i = 0; i < 6; ++i)
        AddColor(VS_RGBA(255, 255, 255, 255));
    AddVertice(VS_Vector(left, top, 0.0f));
    AddVertice(VS_Vector(right, top, 0.0f));
    AddVertice(VS_Vector(right, bottom, 0.0f));
    AddVertice(VS_Vector(left, top, 0.0f));
    AddVertice(VS_Vector(right, bottom, 0.0f));
    AddVertice(VS_Vector(left, bottom, 0.0f));
    // Coordinates follow the order of the vertices above; t0 goes with the top edge, because the
    // first uploaded row is the picture's top row.
    AddTextureCoord({s0, t0});
    AddTextureCoord({s1, t0});
    AddTextureCoord({s1, t1});
    AddTextureCoord({s0, t0});
    AddTextureCoord({s1, t1});
    AddTextureCoord({s0, t1});
    AddTexture(texture);
    EndObject();
}

void VS_CanvasGL::SendDepthFunction(int32_t mode) const
{
    // Values outside the table are ignored, leaving the current depth function in place.
    if (mode >= 0 && mode < 6)
        glDepthFunc(kDepthFunctions[mode]);
}

void VS_CanvasGL::SendBlendMode(int32_t mode) const
{
    if (mode < 0 || mode >= 4)
        return;
    const BlendSetting& setting = kBlendSettings[mode];
    glBlendFunc(setting.source, setting.destination);
    // The write mask is part of the blend mode, so sending a mode also undoes a mask that hid
    // colour.
    glColorMask(setting.colour, setting.colour, setting.colour, setting.alpha);
}

void VS_CanvasGL::SwitchColorWrites(bool on) const
{
    // A framebuffer object has no back buffer to switch to and from, so its colour is hidden by
    // the write mask; switching it on sends the blend mode, which restores that mode's own mask
    // and not all channels. In a window the draw buffer is switched instead, and drawing resumes
    // in the back buffer.
    if (s_alternateDisableBackBuffer || m_framebufferObject) {
        if (on)
            SendBlendMode(GetBlendMode());
        else
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    } else {
        glDrawBuffer(on ? GL_BACK : GL_NONE);
    }
}

void VS_CanvasGL::SelectDrawBuffer(bool backBuffer) const
{
    // A framebuffer object draws into its one colour attachment.
    if (!FramebufferObjectBound())
        glDrawBuffer(backBuffer ? GL_BACK : GL_FRONT);
}
