/*
 * Turns drawing calls either into a recording or into immediate calls on the back end's slots,
 * depending on whether m_target is set. Geometry goes through shared pools: opening a primitive
 * notes where each pool ends, the Add calls append, and EndObject works out the counts by
 * subtraction, then either appends one command record or draws and empties the pools. State calls
 * follow the same fork, as a record or a slot call. Begin must come before any recorded call, and
 * End moves or copies the pools into the object, which the caller then owns. Matrices and states
 * saved outside a recording share one stack, so pushes and pops must nest.
 */
#include "graphics/canvas/VS_CanvasObjBuilder.h"

#include "graphics/canvas/VS_CanvasCode.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/canvas/VS_CanvasRecord.h"
#include "graphics/canvas/VS_CanvasTextureObj.h"
#include "graphics/vector/GR_Point2d.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Outcode bits of a corner in normalised device space.
enum : unsigned
{
    kLeft = 1,
    kRight = 2,
    kAbove = 4,
    kBelow = 8,
};

// Sets one bit for each side of the -1..1 square that the point lies beyond, so codes can be
// combined with a bitwise and. A point at (1.5, -2) gives kRight | kBelow = 10. A point exactly on
// an edge counts as inside and z is not looked at.
unsigned Outcode(const VS_Vector& p)
{
    unsigned code = 0;
    if (p.x < -1.0f)
        code |= kLeft;
    if (p.x > 1.0f)
        code |= kRight;
    if (p.y > 1.0f)
        code |= kAbove;
    if (p.y < -1.0f)
        code |= kBelow;
    return code;
}

template <class T> void CopyExactly(const std::vector<T>& from, std::vector<T>& to)
{
    // Reserving first lets the copy be made in one allocation. The source keeps both its elements
    // and its storage.
    to.reserve(from.size());
    to.assign(from.begin(), from.end());
}

// A pool with little spare room becomes the object's as it is: copying a recording of many megabytes into a block of
// its exact size read and wrote it all once more. One with much spare room (a smaller recording after a larger one)
// is copied at its exact size and keeps its room for the next recording.
template <class T> void CanvasPoolHandOver(std::vector<T>& pool, std::vector<T>& to)
{
    // With 800 elements the limit is 100 spare places: a capacity of 900 is handed over, one of
    // 901 is copied. An empty pool that still has room fails the test, so it keeps that room and
    // the object gets nothing.
    if (pool.capacity() - pool.size() <= pool.size() / 8) {
        to = std::move(pool);
        // A moved-from vector has no specified contents, so the pool is put back to a known empty
        // state before it is used again.
        pool = std::vector<T>();
        return;
    }
    CopyExactly(pool, to);
}

// Room for about `expected` elements in an empty pool, a little more so that a recording grown by an edit still fits
// and little enough that the finished object takes the pool over (CanvasPoolHandOver). A pool far larger than that
// is given up: the object would copy from it rather than take it.
template <class T> void CanvasPoolExpect(std::vector<T>& pool, std::size_t expected)
{
    // An expected 1600 gives a wanted 1700, and a pool whose capacity lies between 1700 and 1806
    // is kept. If 1600 elements are then recorded into a fresh pool of 1700, the 100 spare places
    // are within the 200 that hand-over allows.
    const std::size_t wanted = expected + expected / 16;
    if (pool.capacity() >= wanted && pool.capacity() - wanted <= wanted / 16)
        return;
    std::vector<T> room;
    room.reserve(wanted);
    // The swap replaces contents as well as storage, so this may only be used on a pool that holds
    // nothing. The old block is freed when room goes out of scope. An expected size of 0 gives a
    // pool's storage up altogether.
    pool.swap(room);
}

// Worked out from the size table at compile time, at present 100 bytes, so the buffer in
// AppendRecord follows when a larger record is added to the table.
constexpr std::size_t kLargestCanvasRecord =
    *std::max_element(std::begin(VS_CanvasObj::s_primitiveSizeTable), std::end(VS_CanvasObj::s_primitiveSizeTable));

} // namespace

// Reads the live state through the back end's getters. With matricesOnly the other fields stay at
// their defaults, which is harmless because Restore then leaves them alone.
VS_CanvasObjBuilder::GraphicState::GraphicState(VS_CanvasObjBuilder& builder, bool matricesOnly)
    : m_matricesOnly(matricesOnly)
{
    builder.GetModelMatrix(m_model);
    builder.GetProjectionMatrix(m_projection);
    if (matricesOnly)
        return;
    m_depthModeEnabled = builder.IsDepthModeEnabled();
    m_depthClippingEnabled = builder.IsDepthClippingEnabled();
    m_transparency = builder.GetTransparency();
    m_depthTest = builder.GetDepthTest();
    m_smoothing = builder.GetSmoothing();
}

// Goes through the public setters, which would add records if a recording were open; PopMatrix and
// RestoreGraphicState therefore call it only when there is no target. The matrix setters also drop
// the cached world to device matrix.
void VS_CanvasObjBuilder::GraphicState::Restore(VS_CanvasObjBuilder& builder) const
{
    builder.SetModelMatrix(m_model);
    builder.SetProjectionMatrix(m_projection);
    if (m_matricesOnly)
        return;
    builder.SetDepthMode(m_depthModeEnabled, m_depthClippingEnabled);
    builder.SetTransparency(m_transparency);
    builder.SetDepthTest(static_cast<DepthMode>(m_depthTest));
    builder.SetSmoothing(m_smoothing);
}

VS_CanvasObjBuilder::VS_CanvasObjBuilder()
{
    // The pools are not usable when merely empty: the texture pool needs its placeholder at index
    // 0 before the first primitive, recorded or not.
    ClearPools();
}

VS_CanvasObjBuilder::~VS_CanvasObjBuilder()
{
    // The builder owns the object from Begin until End hands it over; after that m_target is null
    // and nothing is deleted here.
    delete m_target;
}

bool VS_CanvasObjBuilder::Begin(bool perVertexColors)
{
    if (m_target) {
        std::puts("Error... nested canvas obj...");
        delete m_target;
    }
    m_target = new VS_CanvasObj(perVertexColors);
    // Offsets left from an abandoned recording would point into a stream that no longer exists,
    // and EndFlatObject would write through them. The current colour is not reset and carries over
    // into the new recording.
    m_openFlatObjects.clear();
    ClearPools();
    return true;
}

// Returns null when no recording is open. The object receives its contents only here; until then
// they are in the builder's pools.
VS_CanvasObj* VS_CanvasObjBuilder::End()
{
    VS_CanvasObj* const object = m_target;
    if (!object)
        return nullptr;
    CanvasPoolHandOver(m_commands, object->m_commands);
    CanvasPoolHandOver(m_vertices, object->m_vertices);
    CanvasPoolHandOver(m_colors, object->m_colors);
    CanvasPoolHandOver(m_indices, object->m_indices);
    CanvasPoolHandOver(m_textureCoords, object->m_textureCoords);
    CanvasPoolHandOver(m_textures, object->m_textures);
    // Renewed once the contents are in place, so that the new serial stands for what was just
    // recorded.
    object->RenewSerial();
    // Needed even for pools that were moved out: it puts the texture placeholder back and resets
    // the start positions, which still refer to the finished recording.
    ClearPools();
    m_openFlatObjects.clear();
    m_target = nullptr;
    return object;
}

void VS_CanvasObjBuilder::ExpectRecording(const Sizes& expected)
{
    // CanvasPoolExpect would throw away anything already recorded, so one element in any of these
    // pools makes the call do nothing. The texture pool cannot be part of the test, since its
    // placeholder means it is never empty here.
    if (!m_target || !m_commands.empty() || !m_vertices.empty() || !m_colors.empty() || !m_indices.empty())
        return;
    CanvasPoolExpect(m_commands, expected.m_commands);
    CanvasPoolExpect(m_vertices, expected.m_vertices);
    CanvasPoolExpect(m_colors, expected.m_colors);
    CanvasPoolExpect(m_indices, expected.m_indices);
}

VS_CanvasObjBuilder::Sizes VS_CanvasObjBuilder::SizesOf(const VS_CanvasObj& object)
{
    return Sizes{object.m_commands.size(), object.m_vertices.size(), object.m_colors.size(), object.m_indices.size()};
}

VS_CanvasObjBuilder::Mark VS_CanvasObjBuilder::GetMark() const
{
    return Mark{static_cast<uint32_t>(m_commands.size()), static_cast<uint32_t>(m_vertices.size()),
                static_cast<uint32_t>(m_colors.size())};
}

bool VS_CanvasObjBuilder::BeginFrom(bool perVertexColors, const std::vector<uint8_t>& commands,
                                    const std::vector<VS_Vector>& vertices, const std::vector<VS_RGBA>& colors,
                                    const Mark& mark)
{
    // Checked before Begin, because Begin would delete an unfinished recording; a refused mark
    // leaves the builder as it was.
    if (mark.m_commands > commands.size() || mark.m_vertices > vertices.size() || mark.m_colors > colors.size())
        return false;
    Begin(perVertexColors);
    // Copied after Begin, which empties the pools. Records name vertices and colours by their
    // position in the pool, and the copied parts start at position 0 again, so the old records
    // stay right without being rewritten.
    m_commands.assign(commands.begin(), commands.begin() + mark.m_commands);
    m_vertices.assign(vertices.begin(), vertices.begin() + mark.m_vertices);
    m_colors.assign(colors.begin(), colors.begin() + mark.m_colors);
    return true;
}

bool VS_CanvasObjBuilder::ChangeColors(VS_CanvasObj* object, VS_ArrayType<VS_ColorRef>& refs)
{
    // Pool colours are stored already reordered, so the flag must be the same as when the object
    // was recorded, or old and new entries would differ in byte order. The object must not be
    // null.
    return object->ChangeColors(refs, IsAlphaFirst());
}

// Clearing keeps the vectors' storage for the next use. The current colour, the open primitive
// kind and the group state are not touched.
void VS_CanvasObjBuilder::ClearPools()
{
    m_commands.clear();
    m_vertices.clear();
    m_colors.clear();
    m_textureCoords.clear();
    m_indices.clear();
    m_textures.clear();
    // Texture index 0 means "no texture".
    m_textures.emplace_back();
    // Starts after the placeholder, so a texture pool of size 1 reads as no texture added.
    m_textureStart = 1;
    m_baseVertex = 0;
    m_colorStart = 0;
    m_textureCoordStart = 0;
    m_indexStart = 0;
}

// The record is the code word, then the operands, then zeros up to the size the table gives. The
// operands plus 4 bytes must not exceed that size: only size bytes are appended, and the copy into
// the buffer is not checked. The code must be a valid index of the table.
void VS_CanvasObjBuilder::AppendRecord(uint32_t code, const void* operands, uint32_t operandBytes)
{
    const std::size_t size = VS_CanvasObj::s_primitiveSizeTable[code];
    // Put together where it is cheap to write and appended once, rather than appended as zeros and written over: a
    // large recording's stream does not stay in the cache, so each pass over it is paid from memory. The record's
    // unused bytes are zero.
    uint8_t record[kLargestCanvasRecord] = {};
    VS_CanvasRecord::SetWord(record, 0, code);
    // Records without operands pass a null pointer, which memcpy may not be given even for zero
    // bytes.
    if (operandBytes > 0)
        std::memcpy(record + 4, operands, operandBytes);
    m_commands.insert(m_commands.end(), record, record + size);
}

void VS_CanvasObjBuilder::RecordMatrix(uint32_t code, const VS_Matrix& matrix)
{
    // Elements are stored as 32-bit floats, so a matrix record takes 4 + 64 = 68 bytes.
    float elements[16];
    for (int i = 0; i < 16; ++i)
        elements[i] = matrix[i];
    AppendRecord(code, elements, sizeof elements);
}

void VS_CanvasObjBuilder::RecordColor(uint32_t code, const VS_RGBA& color)
{
    const VS_RGBA stored = PoolOrder(color);
    AppendRecord(code, &stored, sizeof stored);
}

// With the flag set, red 10, green 20, blue 30, alpha 255 is stored as 255, 10, 20, 30. Changing
// the flag does not reorder colours that are already stored.
VS_RGBA VS_CanvasObjBuilder::PoolOrder(const VS_RGBA& color) const
{
    return m_alphaFirst ? VS_CanvasRecord::AlphaFirst(color) : color;
}

// Notes where each pool ends now; what is added from here to EndObject belongs to this primitive.
// Primitives therefore cannot nest, since a second start would overwrite these positions.
void VS_CanvasObjBuilder::StartShapePrimitive(uint32_t kind)
{
    m_colorStart = static_cast<uint32_t>(m_colors.size());
    m_textureCoordStart = static_cast<uint32_t>(m_textureCoords.size());
    m_textureStart = static_cast<uint32_t>(m_textures.size());
    m_indexStart = static_cast<uint32_t>(m_indices.size());
    m_currentKind = kind;
    const bool indexed = VS_CanvasCode::IsIndexed(kind);
    // AddIndex adds both bases, so only one of them may hold the offset. In a group that began at
    // vertex 100 this one is 0 and index 3 becomes 0 + 100 + 3 = 103; for a primitive outside a
    // group that starts at vertex 100 it is 100 and the group base is 0, again giving 103.
    m_baseVertex = indexed && m_groupBaseVertex != 0 ? 0 : static_cast<uint32_t>(m_vertices.size());
}

void VS_CanvasObjBuilder::BeginTriangleList()
{
    StartShapePrimitive(VS_CanvasCode::TriangleList);
}

void VS_CanvasObjBuilder::BeginTriangleFan()
{
    StartShapePrimitive(VS_CanvasCode::TriangleFan);
}

void VS_CanvasObjBuilder::BeginTriangleStrip()
{
    StartShapePrimitive(VS_CanvasCode::TriangleStrip);
}

void VS_CanvasObjBuilder::BeginLineList()
{
    StartShapePrimitive(VS_CanvasCode::LineList);
}

void VS_CanvasObjBuilder::BeginPolyline()
{
    StartShapePrimitive(VS_CanvasCode::Polyline);
}

void VS_CanvasObjBuilder::BeginPointList()
{
    StartShapePrimitive(VS_CanvasCode::PointList);
}

void VS_CanvasObjBuilder::BeginIndexedTriangleSet()
{
    StartShapePrimitive(VS_CanvasCode::IndexedTriangleSet);
}

void VS_CanvasObjBuilder::BeginIndexedTriangleFan()
{
    StartShapePrimitive(VS_CanvasCode::IndexedTriangleFan);
}

void VS_CanvasObjBuilder::BeginIndexedTriangleStrip()
{
    StartShapePrimitive(VS_CanvasCode::IndexedTriangleStrip);
}

void VS_CanvasObjBuilder::BeginIndexedLineSet()
{
    StartShapePrimitive(VS_CanvasCode::IndexedLineSet);
}

void VS_CanvasObjBuilder::BeginPoints2Colors()
{
    StartShapePrimitive(VS_CanvasCode::Points2Colors);
}

void VS_CanvasObjBuilder::BeginPath()
{
    StartShapePrimitive(VS_CanvasCode::Path);
}

void VS_CanvasObjBuilder::BeginSubPath()
{
    StartShapePrimitive(VS_CanvasCode::SubPath);
}

void VS_CanvasObjBuilder::AddVertice(const VS_Vector& vertex)
{
    m_vertices.push_back(vertex);
}

void VS_CanvasObjBuilder::AddVertices(const GR_Point2d* points, int count)
{
    for (int i = 0; i < count; ++i)
        m_vertices.emplace_back(static_cast<float>(points[i].x), static_cast<float>(points[i].y), 0.0f);
}

// Does nothing: the vertex pool grows by itself as vertices are added.
void VS_CanvasObjBuilder::ReserveVerticeSpace(int /*count*/) {}

// Between primitives this only sets the current colour; inside one it also adds a pool entry. The
// current colour is kept in pool order, so EndObject can insert it without converting it again.
void VS_CanvasObjBuilder::AddColor(const VS_RGBA& color)
{
    const VS_RGBA stored = PoolOrder(color);
    if (m_currentKind != 0)
        m_colors.push_back(stored);
    m_currentColor = stored;
}

void VS_CanvasObjBuilder::AddIndex(int index)
{
    // Stored as a position in the whole vertex pool, so a reader of the index needs no base
    // vertex, and the record for an indexed primitive carries none.
    m_indices.push_back(static_cast<uint32_t>(index) + m_baseVertex + m_groupBaseVertex);
}

void VS_CanvasObjBuilder::AddTextureCoord(const VS_TextureCoord& coord)
{
    m_textureCoords.push_back(coord);
}

void VS_CanvasObjBuilder::AddTexture(const VS_CanvasTextureObj* texture)
{
    // A texture added again shares the count it already has: two counts of one object would delete it twice.
    for (const SmPtr<VS_CanvasTextureObj const>& held : m_textures) {
        // A null texture is never matched with the null placeholder; it falls through and gets an
        // entry of its own.
        if (texture && held.Get() == texture) {
            m_textures.push_back(held);
            return;
        }
    }
    m_textures.emplace_back(texture);
}

void VS_CanvasObjBuilder::BeginGroupOfIndexedPrimitives()
{
    // Groups do not nest: an inner begin keeps the first base, and the first end closes the group.
    if (m_inGroup)
        return;
    m_inGroup = 1;
    m_groupBaseVertex = static_cast<uint32_t>(m_vertices.size());
}

void VS_CanvasObjBuilder::EndGroupOfIndexedPrimitives()
{
    if (!m_inGroup)
        return;
    m_inGroup = 0;
    m_groupBaseVertex = 0;
}

// Fills in missing colours, then records or draws the primitive. Without an open primitive it does
// nothing, so a second call is harmless.
void VS_CanvasObjBuilder::EndObject()
{
    if (m_currentKind == 0)
        return;
    const uint32_t vertexCount = static_cast<uint32_t>(m_vertices.size()) - m_baseVertex;
    uint32_t colorCount = static_cast<uint32_t>(m_colors.size()) - m_colorStart;
    const uint32_t indexCount = static_cast<uint32_t>(m_indices.size()) - m_indexStart;
    if (m_target && m_target->m_perVertexColors) {
        // Every vertex needs its own entry: those given none take the current colour.
        if (vertexCount > colorCount)
            m_colors.insert(m_colors.end(), vertexCount - colorCount, m_currentColor);
        // Four vertices with one colour given get three more entries of the current colour, which
        // is the one added last. Colours beyond the vertex count stay in the pool but are not
        // counted.
        colorCount = vertexCount;
    } else if (colorCount == 0) {
        // Gives every primitive at least one colour entry; RenderPrimitive relies on it when it
        // reads the front of the colour pool.
        m_colors.push_back(m_currentColor);
        colorCount = 1;
    }
    if (m_target)
        RecordPrimitive(vertexCount, colorCount, indexCount);
    else
        RenderPrimitive(vertexCount, colorCount, indexCount);
    // Reset only now because both paths above read the kind. Zero means no primitive is open,
    // which AddColor and DeviceLines also test.
    m_currentKind = 0;
}

// Each family of kinds has its own operand order, which whoever reads the stream must match. A
// kind in none of the families leaves no record.
void VS_CanvasObjBuilder::RecordPrimitive(uint32_t vertexCount, uint32_t colorCount, uint32_t indexCount)
{
    const uint32_t kind = m_currentKind;
    if (VS_CanvasCode::IsIndexed(kind)) {
        const uint32_t operands[] = {indexCount, m_indexStart, m_colorStart, colorCount};
        AppendRecord(kind, operands, sizeof operands);
    } else if (VS_CanvasCode::IsArray(kind)) {
        // Only the first texture added to the primitive is used. With just the placeholder the
        // size 1 is not above the start 1 and the index is 0; after one texture is added the size
        // is 2 and the index is 1.
        const uint32_t texture = m_textures.size() > m_textureStart ? m_textureStart : 0;
        const uint32_t operands[] = {vertexCount, m_baseVertex, m_textureCoordStart, texture, m_colorStart, colorCount};
        AppendRecord(kind, operands, sizeof operands);
    } else if (kind == VS_CanvasCode::Points2Colors) {
        const uint32_t operands[] = {vertexCount, m_baseVertex, m_colorStart};
        AppendRecord(kind, operands, sizeof operands);
    } else if (VS_CanvasCode::IsPath(kind)) {
        const uint32_t operands[] = {vertexCount, m_baseVertex};
        AppendRecord(kind, operands, sizeof operands);
    }
}

void VS_CanvasObjBuilder::RenderPrimitive(uint32_t vertexCount, uint32_t colorCount, uint32_t indexCount)
{
    const uint32_t kind = m_currentKind;
    const VS_CanvasTextureObj* texture =
        m_textures.size() > m_textureStart ? m_textures[m_textureStart].Get() : nullptr;
    VS_Vector* vertices = m_vertices.empty() ? nullptr : m_vertices.data();
    VS_RGBA* colors = m_colors.empty() ? nullptr : m_colors.data();
    const VS_TextureCoord* coords = m_textureCoords.empty() ? nullptr : m_textureCoords.data();
    // One colour is passed by value and covers all the vertices; with more, the whole pool goes
    // along as an array.
    if (colorCount <= 1)
        SetArray(vertices, static_cast<uint32_t>(m_vertices.size()), m_colors.front());
    else
        SetArrays(vertices, colors);
    if (VS_CanvasCode::IsIndexed(kind))
        RenderIndexVertices(kind, indexCount, m_indices.empty() ? nullptr : m_indices.data());
    else if (kind == VS_CanvasCode::PointList)
        Points(vertexCount, colorCount, vertices, colors);
    else if (kind == VS_CanvasCode::Points2Colors)
        Points2Colors(vertexCount, vertices, colors);
    else
        RenderVertices(kind, vertexCount, 0, coords, texture);
    // The arrays set above point into the pools, so the back end is told to drop them before the
    // pools are emptied. Emptying them after each primitive is why drawing can start at vertex 0,
    // and it also releases the builder's hold on the texture.
    ClearArrays();
    ClearPools();
}

void VS_CanvasObjBuilder::DeviceLines(const VS_Vector* ends, unsigned count)
{
    // Lines are silently dropped while a primitive is open, during a recording, or when the back
    // end does not draw them.
    if (m_currentKind == 0 && TakesDeviceLines())
        DeviceLinesImpl(ends, count, m_currentColor);
}

void VS_CanvasObjBuilder::ClearRegion(const VS_Vector& min, const VS_Vector& max, VS_RGBA color)
{
    BeginTriangleFan();
    // The corners go round the rectangle, as a fan needs: for 0, 0 to 4, 2 they are (0,0), (0,2),
    // (4,2), (4,0). Each gets its own colour entry, and the colour stays current afterwards.
    for (const VS_Vector& corner : {min, VS_Vector(min.x, max.y, 0.0f), max, VS_Vector(max.x, min.y, 0.0f)}) {
        AddColor(color);
        AddVertice(corner);
    }
    EndObject();
}

// A recorded push is only a code. Outside a recording the live matrices are read and kept on the
// stack that SaveGraphicState uses too.
void VS_CanvasObjBuilder::PushMatrix()
{
    if (m_target)
        RecordCode(VS_CanvasCode::PushMatrix);
    else
        m_stateStack.emplace_back(*this, true);
}

void VS_CanvasObjBuilder::PopMatrix()
{
    if (m_target) {
        RecordCode(VS_CanvasCode::PopMatrix);
    } else if (!m_stateStack.empty()) {
        // Copied before the pop, since a reference to the top entry would no longer be valid after
        // it. What is restored depends on how that entry was saved, not on which function pops it;
        // an empty stack is ignored.
        const GraphicState state = m_stateStack.back();
        m_stateStack.pop_back();
        state.Restore(*this);
    }
}

void VS_CanvasObjBuilder::SaveGraphicState()
{
    if (m_target)
        RecordCode(VS_CanvasCode::SaveGraphicState);
    else
        m_stateStack.emplace_back(*this, false);
}

void VS_CanvasObjBuilder::RestoreGraphicState()
{
    if (m_target) {
        RecordCode(VS_CanvasCode::RestoreGraphicState);
    } else if (!m_stateStack.empty()) {
        const GraphicState state = m_stateStack.back();
        m_stateStack.pop_back();
        state.Restore(*this);
    }
}

// The base GetModelMatrix writes nothing, so a back end that does not override it yields a
// default-constructed matrix here.
VS_Matrix VS_CanvasObjBuilder::CurrentModel() const
{
    VS_Matrix model;
    GetModelMatrix(model);
    return model;
}

VS_Matrix VS_CanvasObjBuilder::CurrentProjection() const
{
    VS_Matrix projection;
    GetProjectionMatrix(projection);
    return projection;
}

// Only the factor is recorded, because the model matrix it will be combined with is not known
// until the recording is played.
void VS_CanvasObjBuilder::AddModelMatrix(const VS_Matrix& matrix)
{
    if (m_target)
        return RecordMatrix(VS_CanvasCode::AddModelMatrix, matrix);
    InvalidateWorld2NormalizedDevice();
    SetModelMatrixImpl(matrix * CurrentModel());
}

void VS_CanvasObjBuilder::SetModelMatrix(const VS_Matrix& matrix)
{
    if (m_target)
        return RecordMatrix(VS_CanvasCode::SetModelMatrix, matrix);
    InvalidateWorld2NormalizedDevice();
    SetModelMatrixImpl(matrix);
}

void VS_CanvasObjBuilder::AddPostProjectionMatrix(const VS_Matrix& matrix)
{
    if (m_target)
        return RecordMatrix(VS_CanvasCode::AddPostProjectionMatrix, matrix);
    InvalidateWorld2NormalizedDevice();
    // Multiplied on the other side from AddModelMatrix, so the matrix acts last, on points already
    // projected.
    SetProjectionMatrixImpl(CurrentProjection() * matrix);
}

void VS_CanvasObjBuilder::SetProjectionMatrix(const VS_Matrix& matrix)
{
    if (m_target)
        return RecordMatrix(VS_CanvasCode::SetProjectionMatrix, matrix);
    InvalidateWorld2NormalizedDevice();
    SetProjectionMatrixImpl(matrix);
}

// While recording, this and the other state setters leave the back end as it is, so getters such
// as GetDepthTest and GetBlendMode tell the live state and not the recorded one.
void VS_CanvasObjBuilder::SetLineWidth(float width)
{
    if (m_target)
        RecordFloat(VS_CanvasCode::SetLineWidth, width);
    else
        SetLineWidthImpl(width);
}

void VS_CanvasObjBuilder::SetPointSize(float size)
{
    if (m_target)
        RecordFloat(VS_CanvasCode::SetPointSize, size);
    else
        SetPointSizeImpl(size);
}

void VS_CanvasObjBuilder::SetDepthTest(DepthMode mode)
{
    if (m_target)
        RecordWord(VS_CanvasCode::SetDepthTest, static_cast<uint32_t>(mode));
    else
        SetDepthTestImpl(mode);
}

void VS_CanvasObjBuilder::SetBlendMode(BlendMode mode)
{
    if (m_target)
        RecordWord(VS_CanvasCode::SetBlendMode, static_cast<uint32_t>(mode));
    else
        SetBlendModeImpl(mode);
}

void VS_CanvasObjBuilder::SetSmoothing(bool smoothing)
{
    if (m_target)
        RecordWord(VS_CanvasCode::SetSmoothing, smoothing ? 1u : 0u);
    else
        SetSmoothingImpl(smoothing);
}

void VS_CanvasObjBuilder::SetDepth(bool depth)
{
    if (m_target)
        RecordWord(VS_CanvasCode::SetDepth, depth ? 1u : 0u);
    else
        SetDepthImpl(depth);
}

void VS_CanvasObjBuilder::SetTransparency(bool transparency)
{
    if (m_target)
        RecordWord(VS_CanvasCode::SetTransparency, transparency ? 1u : 0u);
    else
        SetTransparencyImpl(transparency);
}

// The product is worked out only when asked for after a change. The pointer refers to a member: it
// stays valid as long as the builder, but the matrix behind it changes with a later recalculation.
// Matrix calls that are merely recorded do not affect it.
const VS_Matrix* VS_CanvasObjBuilder::GetWorld2NormalizedDeviceMatrix()
{
    if (!m_world2NdcValid) {
        m_world2Ndc = CurrentModel() * CurrentProjection();
        m_world2NdcValid = 1;
    }
    return &m_world2Ndc;
}

void VS_CanvasObjBuilder::BeginClippingMask(bool inverted)
{
    if (m_target)
        RecordWord(VS_CanvasCode::BeginClippingMask, inverted ? 1u : 0u);
    else
        BeginClippingMaskImpl(inverted);
}

void VS_CanvasObjBuilder::EndClippingMask()
{
    if (m_target)
        RecordCode(VS_CanvasCode::EndClippingMask);
    else
        EndClippingMaskImpl();
}

// The box is not used: neither the record nor the slot carries it.
void VS_CanvasObjBuilder::ClearClippingMask(const VS_Vector& /*min*/, const VS_Vector& /*max*/)
{
    if (m_target)
        RecordCode(VS_CanvasCode::ClearClippingMask);
    else
        ClearClippingMaskImpl();
}

void VS_CanvasObjBuilder::FillPath()
{
    if (m_target)
        RecordCode(VS_CanvasCode::FillPath);
    else
        FillPathImpl();
}

void VS_CanvasObjBuilder::StrokePath()
{
    if (m_target)
        RecordCode(VS_CanvasCode::StrokePath);
    else
        StrokePathImpl();
}

void VS_CanvasObjBuilder::FillAndStrokePath()
{
    if (m_target)
        RecordCode(VS_CanvasCode::FillAndStrokePath);
    else
        FillAndStrokePathImpl();
}

void VS_CanvasObjBuilder::SetClippingPath()
{
    if (m_target)
        RecordCode(VS_CanvasCode::SetClippingPath);
    else
        SetClippingPathImpl();
}

void VS_CanvasObjBuilder::ClearClippingPath()
{
    if (m_target)
        RecordCode(VS_CanvasCode::ClearClippingPath);
    else
        ClearClippingPathImpl();
}

// The slot gets the colour as the caller gave it, while the record holds it in pool order.
void VS_CanvasObjBuilder::SetFillColor(const VS_RGBA& color)
{
    if (m_target)
        RecordColor(VS_CanvasCode::SetFillColor, color);
    else
        SetFillColorImpl(color);
}

void VS_CanvasObjBuilder::SetStrokeColor(const VS_RGBA& color)
{
    if (m_target)
        RecordColor(VS_CanvasCode::SetStrokeColor, color);
    else
        SetStrokeColorImpl(color);
}

void VS_CanvasObjBuilder::AddEllipse(const VS_Vector& min, const VS_Vector& max)
{
    if (!m_target)
        return AddEllipseImpl(min, max);
    const float operands[] = {min.x, min.y, min.z, max.x, max.y, max.z};
    AppendRecord(VS_CanvasCode::Ellipse, operands, sizeof operands);
}

// A recording accepts every flat object and returns true, since what will be visible depends on
// the canvas it is played on. Outside one nothing is stored and the box is only tested, with its
// corners taken at z = 0.
bool VS_CanvasObjBuilder::BeginFlatObject(const VS_Vector& min, const VS_Vector& max, unsigned value,
                                          unsigned char flags)
{
    if (m_target) {
        // Remembers where the begin record starts, because the position of its end record is not
        // known until EndFlatObject fills it in.
        m_openFlatObjects.push_back(static_cast<uint32_t>(m_commands.size()));
        uint8_t operands[32] = {};
        const float box[] = {min.x, min.y, min.z, max.x, max.y, max.z};
        std::memcpy(operands, box, sizeof box);
        std::memcpy(operands + 24, &value, sizeof(uint32_t));
        // The flags take one byte after the 24 bytes of box and 4 of value; the three bytes behind
        // them stay zero.
        operands[28] = flags;
        AppendRecord(VS_CanvasCode::BeginFlatObject, operands, sizeof operands);
        return true;
    }
    const VS_Matrix& toDevice = *GetWorld2NormalizedDeviceMatrix();
    unsigned common = ~0u;
    for (const VS_Vector& corner : {VS_Vector(min.x, min.y, 0.0f), VS_Vector(min.x, max.y, 0.0f),
                                    VS_Vector(max.x, min.y, 0.0f), VS_Vector(max.x, max.y, 0.0f)}) {
        const unsigned code = Outcode(toDevice.TransformVector(corner));
        if (code == 0)
            return true;
        // Keeps only the sides that every corner is beyond. Four corners right of the screen leave
        // 2 and the box is refused. Corners to the left and right give 1 & 2 = 0, so the box is
        // accepted even though no corner is inside, as it may span the screen. The test can
        // therefore accept a box that is not visible.
        common &= code;
    }
    // Wholly beyond one side of the screen.
    return common == 0;
}

void VS_CanvasObjBuilder::EndFlatObject()
{
    if (!m_target)
        return;
    // Taken before the end record is appended, so the offset points at that record and not past
    // it.
    const uint32_t endOffset = static_cast<uint32_t>(m_commands.size());
    RecordCode(VS_CanvasCode::EndFlatObject);
    if (m_openFlatObjects.empty())
        return;
    // The innermost open object is closed first. Its place is kept as an offset and not a pointer,
    // since the stream may have moved in memory as it grew. An end without a begin leaves its
    // record but has nothing to fill in.
    const uint32_t beginOffset = m_openFlatObjects.back();
    m_openFlatObjects.pop_back();
    VS_CanvasRecord::SetWord(m_commands.data() + beginOffset, VS_CanvasRecord::kFlatEnd, endOffset);
}

void VS_CanvasObjBuilder::BeginColorRef(const VS_Vector& min, const VS_Vector& max, const VS_CanvasObjId& id,
                                        VS_RGBA color, const VS_Matrix& matrix)
{
    if (!m_target)
        return;
    const uint32_t colorIndex = static_cast<uint32_t>(m_colors.size());
    // The colour goes into the same pool as the primitives' colours and the record holds its
    // index. Call this between primitives only: EndObject would count the entry as one of an open
    // primitive's own colours. The current colour is not changed.
    m_colors.push_back(PoolOrder(color));
    uint8_t operands[96];
    const float box[] = {min.x, min.y, min.z, max.x, max.y, max.z};
    std::memcpy(operands, box, sizeof box);
    // Copies the first four bytes of the id. The operands are 24 bytes of box, 4 of id, 4 of
    // colour index and 64 of matrix, 96 in all, which with the code word makes 100, the largest
    // size in the table.
    std::memcpy(operands + 24, &id, sizeof(uint32_t));
    std::memcpy(operands + 28, &colorIndex, sizeof colorIndex);
    for (int i = 0; i < 16; ++i) {
        const float element = matrix[i];
        std::memcpy(operands + 32 + 4 * i, &element, sizeof element);
    }
    AppendRecord(VS_CanvasCode::BeginColorRef, operands, sizeof operands);
}

void VS_CanvasObjBuilder::EndColorRef()
{
    if (m_target)
        RecordCode(VS_CanvasCode::EndColorRef);
}

// AddBitmapImpl runs with a recording open either way. Outside one, a temporary recording with
// per-vertex colours is opened around the call, and its object is deleted without being played.
void VS_CanvasObjBuilder::AddBitmap(const BM_Bitmap& bitmap, int setting)
{
    if (m_target)
        return AddBitmapImpl(bitmap, setting);
    Begin(true);
    AddBitmapImpl(bitmap, setting);
    delete End();
}
