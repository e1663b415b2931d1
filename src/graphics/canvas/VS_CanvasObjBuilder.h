#pragma once

#include "foundation/shared/SmPtr.h"
#include "graphics/canvas/VS_ArrayType.h"
#include "graphics/canvas/VS_CanvasObjId.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/canvas/VS_TextureCoord.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class BM_Bitmap;
class GR_Point2d;
class VS_CanvasObj;
class VS_CanvasTextureObj;
class VS_ColorTransform;
struct VS_ColorRef;

// The half of the canvas interface through which drawing code emits state and geometry. Between Begin and End every
// public operation is recorded into a VS_CanvasObj (vertex, colour, index and texture pools plus a stream of
// commands) that can be played onto any canvas later; outside a recording the same operation reaches the matching
// implementation slot of the back end at once.
//
// The slots (the virtual operations) are what back ends fill in; the base does nothing in most of them.
class VS_CanvasObjBuilder
{
public:
    enum DepthMode : int32_t
    {
        DepthLess = 0,
        DepthLessOrEqual = 1,
        DepthEqual = 2,
        DepthGreater = 3,
        DepthAlways = 4,
        DepthNever = 5,
    };

    enum BlendMode : int32_t
    {
        // colour = source * source alpha + destination * (1 - source alpha); destination alpha kept
        BlendOver = 0,
        // destination alpha = source alpha; colour kept
        BlendReplaceAlpha = 1,
        // colour = source * destination alpha + destination * (1 - destination alpha); alpha kept
        BlendUnder = 2,
        // destination alpha = source alpha * destination alpha; colour kept
        BlendMultiplyAlpha = 3,
    };

    // What PushMatrix (matrices only) and SaveGraphicState (everything) keep while nothing is recorded.
    struct GraphicState
    {
        GraphicState(VS_CanvasObjBuilder& builder, bool matricesOnly);
        void Restore(VS_CanvasObjBuilder& builder) const;

        int32_t m_depthTest = DepthNever;
        bool m_matricesOnly = true;
        bool m_depthModeEnabled = false;
        bool m_depthClippingEnabled = false;
        bool m_transparency = true;
        bool m_smoothing = false;
        VS_Matrix m_model;
        VS_Matrix m_projection;
    };

    VS_CanvasObjBuilder();
    VS_CanvasObjBuilder(const VS_CanvasObjBuilder&) = delete;
    VS_CanvasObjBuilder& operator=(const VS_CanvasObjBuilder&) = delete;
    // An unfinished recording is deleted.
    virtual ~VS_CanvasObjBuilder();

    // Recording. A nested Begin abandons the unfinished object (with a message on standard output) and starts
    // afresh. End hands the object to the caller.
    bool Begin(bool perVertexColors);
    VS_CanvasObj* End();

    // Where the pools of a recording stand between two top-level objects (no primitive or flat object open).
    struct Mark
    {
        uint32_t m_commands = 0;
        uint32_t m_vertices = 0;
        uint32_t m_colors = 0;
    };
    Mark GetMark() const;
    // Begins a recording that starts with what an earlier one recorded up to its mark: commands, vertices and
    // colours taken as they are, so that only what follows the mark is recorded again. Only for recordings without
    // indices, texture coordinates or textures, whose starts the mark does not hold. False, with nothing begun, for
    // a mark beyond the pools.
    bool BeginFrom(bool perVertexColors, const std::vector<uint8_t>& commands, const std::vector<VS_Vector>& vertices,
                   const std::vector<VS_RGBA>& colors, const Mark& mark);
    bool IsRecording() const { return m_target != nullptr; }
    // How much a recording holds, in elements of each pool (bytes of the command stream).
    struct Sizes
    {
        std::size_t m_commands = 0;
        std::size_t m_vertices = 0;
        std::size_t m_colors = 0;
        std::size_t m_indices = 0;
    };
    static Sizes SizesOf(const VS_CanvasObj& object);
    // Right after Begin: the recording about to be made will hold about this much (say, what the last recording of
    // the same layer held). The pools are given that room up front, so that they neither grow step by step nor need
    // copying into the finished object, which takes them over. Ignored once something is recorded.
    void ExpectRecording(const Sizes& expected);
    // Recolours the flat objects of a recording in place, in this builder's colour byte order.
    bool ChangeColors(VS_CanvasObj* object, VS_ArrayType<VS_ColorRef>& refs);

    // Primitives: open one, add its vertices, colours, indices, texture coordinates and texture, close it with
    // EndObject. A primitive given no colour takes the current colour.
    void BeginTriangleList();
    void BeginTriangleFan();
    void BeginTriangleStrip();
    void BeginLineList();
    void BeginPolyline();
    void BeginPointList();
    void BeginIndexedTriangleSet();
    void BeginIndexedTriangleFan();
    void BeginIndexedTriangleStrip();
    void BeginIndexedLineSet();
    void BeginPoints2Colors();
    void BeginPath();
    void BeginSubPath();
    void AddVertice(const VS_Vector& vertex);
    // Points of the plane, at z = 0.
    void AddVertices(const GR_Point2d* points, int count);
    void ReserveVerticeSpace(int count);
    void AddColor(const VS_RGBA& color);
    // The index counts from the primitive's first vertex (or from the group's first vertex inside a group).
    void AddIndex(int index);
    void AddTextureCoord(const VS_TextureCoord& coord);
    // The recording owns the texture from now on and deletes it with its last reference; adding it again within
    // the recording shares that ownership.
    void AddTexture(const VS_CanvasTextureObj* texture);
    void EndObject();
    // Indexed primitives between these share one run of vertices.
    void BeginGroupOfIndexedPrimitives();
    void EndGroupOfIndexedPrimitives();
    // A rectangle min..max filled in one colour.
    void ClearRegion(const VS_Vector& min, const VS_Vector& max, VS_RGBA color);
    // Aliased segments one pixel wide in the current colour, ends 2i and 2i + 1 given in device pixels of the
    // canvas's window: x rightward and y downward from its top left corner, where CGraphicOps maps world points when
    // its window is the canvas's. For drawing redrawn at every step while an edit follows the pointer, where taking
    // each end to the world and back costs more than the segment. Drawn only outside a recording and on a back end
    // that draws them: ask TakesDeviceLines first.
    bool TakesDeviceLines() const { return m_target == nullptr && DrawsDeviceLines(); }
    void DeviceLines(const VS_Vector* ends, unsigned count);

    // Transforms and state.
    void PushMatrix();
    void PopMatrix();
    void SaveGraphicState();
    void RestoreGraphicState();
    // model = matrix * model: the matrix acts first, in the current model space.
    void AddModelMatrix(const VS_Matrix& matrix);
    void SetModelMatrix(const VS_Matrix& matrix);
    // projection = projection * matrix.
    void AddPostProjectionMatrix(const VS_Matrix& matrix);
    void SetProjectionMatrix(const VS_Matrix& matrix);
    void SetLineWidth(float width);
    void SetPointSize(float size);
    void SetDepthTest(DepthMode mode);
    void SetBlendMode(BlendMode mode);
    void SetSmoothing(bool smoothing);
    void SetDepth(bool depth);
    void SetTransparency(bool transparency);
    // model * projection, kept until the matrices change.
    const VS_Matrix* GetWorld2NormalizedDeviceMatrix();

    // Masks and paths.
    void BeginClippingMask(bool inverted);
    void EndClippingMask();
    void ClearClippingMask(const VS_Vector& min, const VS_Vector& max);
    void FillPath();
    void StrokePath();
    void FillAndStrokePath();
    void SetClippingPath();
    void ClearClippingPath();
    void SetFillColor(const VS_RGBA& color);
    void SetStrokeColor(const VS_RGBA& color);
    void AddEllipse(const VS_Vector& min, const VS_Vector& max);

    // A flat object is a sub-drawing in the plane z = 0 with its box, a value (the reference of colour transforms
    // and of recolouring) and flags that playback masks. Outside a recording, the answer tells whether the box can
    // be on screen.
    bool BeginFlatObject(const VS_Vector& min, const VS_Vector& max, unsigned value, unsigned char flags);
    void EndFlatObject();
    // While recording only: the shapes in between are filled by the cached shader of id, placed by matrix.
    void BeginColorRef(const VS_Vector& min, const VS_Vector& max, const VS_CanvasObjId& id, VS_RGBA color,
                       const VS_Matrix& matrix);
    void EndColorRef();

    // A bitmap covering its own extent in model space; setting is a display preference handed to the back end.
    void AddBitmap(const BM_Bitmap& bitmap, int setting = 0);

    // Colours enter the pools as alpha, red, green, blue when set.
    void SetAlphaFirst(bool alphaFirst) { m_alphaFirst = alphaFirst; }
    bool IsAlphaFirst() const { return m_alphaFirst != 0; }
    VS_RGBA GetCurrentColor() const { return m_currentColor; }
    BlendMode GetBlendMode() const { return static_cast<BlendMode>(m_blendMode); }

    // Slots. Back ends implement them; the public operations above reach slots 5 to 22 and 30 to 42 only when
    // nothing is being recorded.
    virtual bool SupportHighLevelContour() const { return false; }
    virtual void SetDepthMode(bool depth, bool depthClipping) = 0;
    virtual void CanvasObjRef(const VS_CanvasObjId& id, const VS_Vector& min, const VS_Vector& max) = 0;
    virtual void AddBitmapImpl(const BM_Bitmap& /*bitmap*/, int /*setting*/) {}
    virtual void SetArrays(VS_Vector* /*vertices*/, VS_RGBA* /*colors*/) {}
    virtual void SetArray(VS_Vector* /*vertices*/, uint32_t /*count*/, VS_RGBA /*color*/) {}
    virtual void SetColor(VS_RGBA /*color*/) {}
    virtual void ClearArrays() {}
    // count vertices of the current arrays from first, as primitive kind (a VS_CanvasCode); coordinate i belongs
    // to vertex i.
    virtual void RenderVertices(unsigned /*kind*/, unsigned /*count*/, unsigned /*first*/,
                                const VS_TextureCoord* /*coords*/, const VS_CanvasTextureObj* /*texture*/)
    {
    }
    virtual void RenderIndexVertices(unsigned /*kind*/, unsigned /*count*/, const uint32_t* /*indices*/) {}
    // Each point a square in two colours, outer then inner.
    virtual void Points2Colors(unsigned count, const VS_Vector* points, const VS_RGBA* colors) = 0;
    // Point i takes colour i while i < colorCount, else colour 0; with no colour, the current flat colour.
    virtual void Points(unsigned /*count*/, unsigned /*colorCount*/, const VS_Vector* /*points*/,
                        const VS_RGBA* /*colors*/)
    {
    }
    virtual void SetProjectionMatrixImpl(const VS_Matrix& matrix) = 0;
    virtual void SetModelMatrixImpl(const VS_Matrix& matrix) = 0;
    virtual void SetDepthTestImpl(DepthMode /*mode*/) {}
    virtual void SetBlendModeImpl(BlendMode /*mode*/) {}
    virtual void SetSmoothingImpl(bool /*smoothing*/) {}
    virtual void SetTransparencyImpl(bool /*transparency*/) {}
    virtual void SetDepthImpl(bool /*depth*/) {}
    virtual void SetLineWidthImpl(float /*width*/) {}
    virtual void SetPointSizeImpl(float /*size*/) {}
    virtual void GetProjectionMatrix(VS_Matrix& /*matrix*/) const {}
    virtual void GetModelMatrix(VS_Matrix& /*matrix*/) const {}
    virtual bool IsDepthModeEnabled() const { return false; }
    virtual bool IsDepthClippingEnabled() const { return false; }
    virtual bool GetSmoothing() const { return false; }
    virtual bool GetTransparency() const { return true; }
    virtual DepthMode GetDepthTest() { return DepthNever; }
    virtual void BeginClippingMaskImpl(bool /*inverted*/) {}
    virtual void EndClippingMaskImpl() {}
    virtual void ClearClippingMaskImpl() {}
    virtual void BeginColorRefImpl(VS_ColorTransform* /*transform*/, unsigned /*mask*/, const VS_CanvasObjId& /*id*/,
                                   const VS_RGBA* /*color*/, const VS_Vector& /*min*/, const VS_Vector& /*max*/,
                                   const VS_Matrix& /*matrix*/)
    {
    }
    virtual void EndColorRefImpl(VS_ColorTransform* /*transform*/, unsigned /*mask*/) {}
    virtual void FillPathImpl() {}
    virtual void StrokePathImpl() {}
    virtual void SetClippingPathImpl() {}
    virtual void ClearClippingPathImpl() {}
    virtual void FillAndStrokePathImpl() {}
    virtual void SetFillColorImpl(const VS_RGBA& /*color*/) {}
    virtual void SetStrokeColorImpl(const VS_RGBA& /*color*/) {}
    virtual void AddEllipseImpl(const VS_Vector& /*min*/, const VS_Vector& /*max*/) {}
    // Only outside a recording: see DeviceLines.
    virtual bool DrawsDeviceLines() const { return false; }
    virtual void DeviceLinesImpl(const VS_Vector* /*ends*/, unsigned /*count*/, VS_RGBA /*color*/) {}

protected:
    // Back ends call this from SetProjectionMatrixImpl and SetModelMatrixImpl.
    void InvalidateWorld2NormalizedDevice() { m_world2NdcValid = 0; }
    // Back ends that apply depth tests and blend modes store the applied mode here.
    void StoreDepthTest(DepthMode mode) { m_depthTest = mode; }
    void StoreBlendMode(BlendMode mode) { m_blendMode = mode; }
    DepthMode GetStoredDepthTest() const { return static_cast<DepthMode>(m_depthTest); }
    // How many states SaveGraphicState and PushMatrix keep.
    std::size_t GetSavedStateCount() const { return m_stateStack.size(); }
    // Appends a record to the open recording.
    void AppendRecord(uint32_t code, const void* operands, uint32_t operandBytes);

private:
    void StartShapePrimitive(uint32_t kind);
    void ClearPools();
    void RecordCode(uint32_t code) { AppendRecord(code, nullptr, 0); }
    void RecordWord(uint32_t code, uint32_t word) { AppendRecord(code, &word, sizeof word); }
    void RecordFloat(uint32_t code, float value) { AppendRecord(code, &value, sizeof value); }
    void RecordMatrix(uint32_t code, const VS_Matrix& matrix);
    void RecordColor(uint32_t code, const VS_RGBA& color);
    void RecordPrimitive(uint32_t vertexCount, uint32_t colorCount, uint32_t indexCount);
    void RenderPrimitive(uint32_t vertexCount, uint32_t colorCount, uint32_t indexCount);
    VS_RGBA PoolOrder(const VS_RGBA& color) const;
    VS_Matrix CurrentModel() const;
    VS_Matrix CurrentProjection() const;

    int32_t m_depthTest = DepthLessOrEqual;
    int32_t m_blendMode = BlendOver;
    VS_CanvasObj* m_target = nullptr;
    // End hands a pool with little spare room over to the object and copies any other at its exact size; a pool
    // that was copied keeps its room for the next recording.
    std::vector<uint8_t> m_commands;
    std::vector<VS_Vector> m_vertices;
    std::vector<VS_RGBA> m_colors;
    std::vector<VS_TextureCoord> m_textureCoords;
    std::vector<uint32_t> m_indices;
    std::vector<SmPtr<VS_CanvasTextureObj const>> m_textures;
    uint32_t m_baseVertex = 0;
    uint32_t m_colorStart = 0;
    uint32_t m_textureCoordStart = 0;
    uint32_t m_indexStart = 0;
    uint32_t m_textureStart = 1;
    int32_t m_inGroup = 0;
    uint32_t m_groupBaseVertex = 0;
    VS_RGBA m_currentColor{0, 0, 0, 255};
    int32_t m_alphaFirst = 0;
    uint32_t m_currentKind = 0;
    std::vector<GraphicState> m_stateStack;
    std::vector<uint32_t> m_openFlatObjects;
    int32_t m_world2NdcValid = 0;
    VS_Matrix m_world2Ndc;
};
