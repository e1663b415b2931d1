/*
 * Keeps a recorded drawing as a stream of command records beside arrays of vertices, colours,
 * indices, texture coordinates and textures, and plays it back on a canvas. Draw settles the
 * colours, offers the canvas a key so that it may answer from its notes, and otherwise lets
 * PlayRecord move through the stream one record at a time. The colour walks step through the same
 * stream by the same size table, so a record's size must agree with its code everywhere. A serial
 * marks each state of the contents; whatever changes them must renew it, because the content key
 * is cached against it.
 */
#include "graphics/canvas/VS_CanvasObj.h"

#include "foundation/shared/UT_MixBits.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/canvas/VS_CanvasRecord.h"
#include "graphics/canvas/VS_CanvasTextureObj.h"
#include "graphics/canvas/VS_ColorRef.h"
#include "graphics/canvas/VS_ColorTransform.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

using namespace VS_CanvasRecord;

namespace {

// Referenced objects always play their colour-independent flat objects and fills only.
constexpr unsigned char kReferencedObjectMask = 9;

// Its own inverse: a second call restores the colour, which lets TransformedColors use it both
// before and after a transform.
VS_RGBA SwapRedBlue(VS_RGBA c)
{
    std::swap(c.r, c.b);
    return c;
}

// Zero tells the walks to stop; adding it to the offset instead would make them loop on the same
// record for ever.
uint32_t RecordSize(uint32_t code)
{
    // An unknown code cannot be stepped over; it ends the walk.
    return code < VS_CanvasCode::Count ? VS_CanvasObj::s_primitiveSizeTable[code] : 0;
}

std::uint64_t NextRecordingSerial()
{
    // Atomic, so recordings made on different threads still get different serials. The first one
    // handed out is 1.
    static std::atomic<std::uint64_t> s_last{0};
    return ++s_last;
}

// The key of a play differs whenever any value it took differs.
std::uint64_t MixInto(std::uint64_t key, std::uint64_t value)
{
    return UT_MixInto(key, value);
}

// Works on the bit patterns, so 0.0 and -0.0 give different keys although they compare equal. That
// costs at most a needless replay, not a wrong match.
std::uint64_t MixInto(std::uint64_t key, const VS_Vector& vector)
{
    std::uint32_t bits[3] = {};
    std::memcpy(&bits[0], &vector.x, sizeof(float));
    std::memcpy(&bits[1], &vector.y, sizeof(float));
    std::memcpy(&bits[2], &vector.z, sizeof(float));
    // y is widened to 64 bits before the shift, since shifting a 32-bit value by 32 is undefined.
    // x fills the low half and y the high half of one word; z is mixed in as a second one.
    return MixInto(MixInto(key, bits[0] | std::uint64_t{bits[1]} << 32), bits[2]);
}

// Red lands in the lowest byte and alpha in the fourth: (1, 2, 3, 255) gives 0xFF030201.
std::uint64_t ColorBits(const VS_RGBA& color)
{
    return std::uint64_t{color.r} | std::uint64_t{color.g} << 8 | std::uint64_t{color.b} << 16 |
           std::uint64_t{color.a} << 24;
}

} // namespace

// The flag decides how colours reach the canvas: as an array with one entry for each vertex, or as
// a single current colour set before each primitive.
VS_CanvasObj::VS_CanvasObj(bool perVertexColors) : m_perVertexColors(perVertexColors), m_serial(NextRecordingSerial())
{
}

// Call this after any change to the contents. Without it ContentKey would keep returning the key
// of the old contents, and a canvas could replay notes that no longer match.
void VS_CanvasObj::RenewSerial()
{
    m_serial = NextRecordingSerial();
}

// A fingerprint of everything the recording holds, worked out once for each of its contents: a recording made
// again of the same primitives (a layer recorded anew after an undo brought it back) plays as the first one did.
std::uint64_t VS_CanvasObj::ContentKey() const
{
    if (m_contentKeySerial == m_serial)
        return m_contentKey;
    // Hashes the raw bytes of an array. sizeof does not evaluate items[0], so an empty array is
    // fine and simply hashes zero bytes.
    const auto bytesKey = [](const auto& items) {
        const std::string_view bytes(reinterpret_cast<const char*>(items.data()), items.size() * sizeof items[0]);
        return static_cast<std::uint64_t>(std::hash<std::string_view>{}(bytes));
    };
    std::uint64_t key = MixInto(m_perVertexColors ? 1 : 0, bytesKey(m_commands));
    key = MixInto(MixInto(key, bytesKey(m_vertices)), m_vertices.size());
    key = MixInto(MixInto(key, bytesKey(m_colors)), m_colors.size());
    key = MixInto(MixInto(key, bytesKey(m_indices)), m_indices.size());
    key = MixInto(MixInto(key, bytesKey(m_textureCoords)), m_textureCoords.size());
    // Textures count by address, not by their pixels, so the key has meaning only within the
    // running process, and equal images held by two objects give different keys.
    for (const SmPtr<VS_CanvasTextureObj const>& texture : m_textures)
        key = MixInto(key, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(texture.Get())));
    m_contentKey = key;
    m_contentKeySerial = m_serial;
    return key;
}

// What decides the primitives of one play besides the canvas's state: the recording's content, the colours it plays
// with (after a colour transform), the culling and the mask.
std::uint64_t VS_CanvasObj::PlayKey(const VS_RGBA* colors, bool cull, VS_Vector const& min, VS_Vector const& max,
                                    unsigned char mask) const
{
    // The box enters the key only when culling is on, because PlayRecord does not look at it
    // otherwise. Plays without culling therefore share a key whatever box they were given.
    std::uint64_t key = MixInto(MixInto(ContentKey(), mask), cull ? 1 : 0);
    if (cull)
        key = MixInto(MixInto(key, min), max);
    // A recording without colours gets a fixed marker in place of the colour values. When colors
    // is not null it must hold as many entries as m_colors.
    if (!colors)
        return MixInto(key, ~0ull);
    for (std::size_t i = 0; i < m_colors.size(); ++i)
        key = MixInto(key, ColorBits(colors[i]));
    return key;
}

VS_CanvasObj::~VS_CanvasObj() = default;

int VS_CanvasObj::UsedMemory() const
{
    // Zero means not worked out yet. The constant 4 in the sum keeps a real result above zero:
    // three vertices and one colour give 4 + 4 * (1 + 9) = 44.
    if (m_usedMemory == 0) {
        const std::size_t bytes =
            4 + 2 * m_indices.size() + 4 * (m_colors.size() + 2 * m_textureCoords.size() + 3 * m_vertices.size());
        // Clamped before the cast, so that a huge recording reports the largest int32_t and not a
        // negative number.
        m_usedMemory = static_cast<int32_t>(std::min<std::size_t>(bytes, INT32_MAX));
    }
    return m_usedMemory;
}

// The contents are dropped for either value of the argument; only the base class looks at it.
void VS_CanvasObj::SetDirty(bool dirty)
{
    VS_Shader::SetDirty(dirty);
    // Swapping with an empty temporary gives the memory back, whereas clear() may keep the
    // capacity.
    std::vector<VS_Vector>().swap(m_vertices);
    std::vector<VS_RGBA>().swap(m_colors);
    std::vector<uint32_t>().swap(m_indices);
    std::vector<VS_TextureCoord>().swap(m_textureCoords);
    std::vector<SmPtr<VS_CanvasTextureObj const>>().swap(m_textures);
    std::vector<uint8_t>().swap(m_commands);
    m_usedMemory = 0;
    RenewSerial();
}

// Compares the bounding box of a run of vertices with the given box in x and y; z plays no part.
// Touching edges count as overlap: a run reaching x = 10 overlaps a box starting at 10. An empty
// run, an inverted box or a run outside the vertex array answers false, so a culling caller leaves
// the primitive out.
bool VS_CanvasObj::BoxOverlapShape(int first, int count, VS_Vector const& min, VS_Vector const& max) const
{
    // The test for a negative first comes before the cast, which would turn it into a huge
    // unsigned number.
    if (count <= 0 || min.x > max.x || min.y > max.y || first < 0 ||
        static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > m_vertices.size())
        return false;
    float lowX = m_vertices[first].x;
    float highX = lowX;
    float lowY = m_vertices[first].y;
    float highY = lowY;
    for (int i = first + 1; i < first + count; ++i) {
        lowX = std::min(lowX, m_vertices[i].x);
        highX = std::max(highX, m_vertices[i].x);
        lowY = std::min(lowY, m_vertices[i].y);
        highY = std::max(highY, m_vertices[i].y);
    }
    return lowX <= max.x && highX >= min.x && lowY <= max.y && highY >= min.y;
}

// Returns a transformed copy with one entry for each stored colour and leaves the recording as it
// is, so the next play can use another transform.
VS_ArrayType<VS_RGBA> VS_CanvasObj::TransformedColors(VS_Canvas* canvas, VS_ColorTransform* transform) const
{
    VS_ArrayType<VS_RGBA> out(m_colors.size());
    if (m_colors.empty())
        return out;
    const bool byReference = transform->NeedReference();
    // Reference 0 stands for being outside any flat object.
    if (byReference)
        transform->SetReference(0);
    // Every entry is written first, so that colours no primitive run covers (the colour of a colour reference,
    // two-colour points) are transformed too rather than left undefined.
    if (canvas->IsAlphaFirst()) {
        // For such a canvas the transform sees red and blue exchanged: a stored (10, 20, 30)
        // reaches it as (30, 20, 10), and its result is exchanged back before it is used.
        std::transform(m_colors.begin(), m_colors.end(), out.begin(), SwapRedBlue);
        transform->ApplyColorTransform(out.data(), out.data() + out.size(), out.data());
        std::transform(out.begin(), out.end(), out.begin(), SwapRedBlue);
    } else {
        transform->ApplyColorTransform(m_colors.data(), m_colors.data() + m_colors.size(), out.data());
    }
    if (!byReference)
        return out;
    // A transform that depends on the enclosing flat object: each primitive run takes the transformed value of its
    // first colour under its own reference.
    const uint8_t* const stream = m_commands.data();
    // Reads from m_colors and not from out, so a run is not transformed a second time on top of
    // the first pass.
    for (uint32_t offset = 0; offset < m_commands.size();) {
        const uint8_t* record = stream + offset;
        const uint32_t code = Word(record, 0);
        if (code == VS_CanvasCode::BeginFlatObject)
            transform->SetReference(Word(record, kFlatValue));
        else if (code == VS_CanvasCode::EndFlatObject)
            transform->SetReference(0);
        else if (VS_CanvasCode::IsIndexed(code) || VS_CanvasCode::IsArray(code)) {
            const uint32_t start = Word(record, VS_CanvasCode::IsIndexed(code) ? kIndexedColorStart : kArrayColorStart);
            const uint32_t count = Word(record, VS_CanvasCode::IsIndexed(code) ? kIndexedColorCount : kArrayColorCount);
            if (count > 0 && start + count <= m_colors.size())
                ApplyColorTransform(transform, m_colors.data() + start, out.data() + start, static_cast<int>(count));
        }
        const uint32_t size = RecordSize(code);
        if (size == 0)
            break;
        offset += size;
    }
    // The transform belongs to the caller and outlives this walk, so it must not keep the
    // reference of the last flat object seen.
    transform->SetReference(0);
    return out;
}

// Hands this recording's vertices and colours to the canvas. Draw calls it once at the start, and
// PlayRecord again after commands that may have put other arrays in their place.
void VS_CanvasObj::SetArraysOn(VS_Canvas* canvas, VS_RGBA* colors)
{
    VS_Vector* vertices = m_vertices.empty() ? nullptr : m_vertices.data();
    if (m_perVertexColors)
        canvas->SetArrays(vertices, colors);
    else
        // An object without colours draws nothing; opaque black stands in for its missing first colour.
        canvas->SetArray(vertices, static_cast<uint32_t>(m_vertices.size()),
                         colors ? colors[0] : VS_RGBA(0, 0, 0, 255));
}

void VS_CanvasObj::Draw(VS_Canvas* canvas, VS_ColorTransform* transform, bool cull, VS_Vector const& min,
                        VS_Vector const& max, unsigned char mask)
{
    // Owns the transformed colours for the whole play: colors points into it, so it must stay
    // alive until the last record is played.
    VS_ArrayType<VS_RGBA> transformed;
    VS_RGBA* colors = m_colors.empty() ? nullptr : m_colors.data();
    if (transform) {
        transformed = TransformedColors(canvas, transform);
        colors = transformed.empty() ? nullptr : transformed.data();
    }
    canvas->SetSmoothShading(false);
    const bool noted = canvas->NotesRecordings();
    // The key is built only for a canvas that keeps notes, as hashing the contents and mixing in
    // each colour takes time. It uses the colours after the transform, so one recording played in
    // two colourings gives two keys.
    if (noted && canvas->ReplaysRecording(PlayKey(colors, cull, min, max, mask))) {
        // Leaves the canvas without arrays, as a full play does.
        canvas->ClearArrays();
        return;
    }
    SetArraysOn(canvas, colors);
    // The loop has no step of its own; PlayRecord moves offset on, sometimes past a whole flat
    // object.
    for (uint32_t offset = 0; offset < m_commands.size();)
        PlayRecord(canvas, transform, cull, min, max, mask, colors, offset);
    canvas->ClearArrays();
    // Uses the answer taken before the play, so that each recording not replayed from notes is
    // closed exactly when it was offered.
    if (noted)
        canvas->EndOfRecording();
}

// Plays the record at offset and leaves offset at the next one to play. colors is the set chosen
// by Draw, transformed or not, and not necessarily m_colors.
void VS_CanvasObj::PlayRecord(VS_Canvas* canvas, VS_ColorTransform* transform, bool cull, VS_Vector const& min,
                              VS_Vector const& max, unsigned char mask, VS_RGBA* colors, uint32_t& offset)
{
    const uint8_t* record = m_commands.data() + offset;
    const uint32_t code = Word(record, 0);
    const uint32_t size = RecordSize(code);
    // An unknown code or a record cut off by the end of the stream finishes the play, by moving
    // offset to the end.
    if (size == 0 || offset + size > m_commands.size()) {
        offset = static_cast<uint32_t>(m_commands.size());
        return;
    }
    // Moved on before the record is played, so the flat object case below can simply overwrite it
    // to jump further.
    offset += size;
    using namespace VS_CanvasCode;
    switch (code) {
    case BeginFlatObject: {
        const uint32_t value = Word(record, kFlatValue);
        const unsigned char flags = record[kFlatFlags];
        // These hide the parameters of the same name: a flat object is judged by its own recorded
        // box, not by the culling box.
        const VS_Vector min = Vector(record, kFlatMin);
        const VS_Vector max = Vector(record, kFlatMax);
        // The mask comes first, and the canvas is not asked when no bit is shared: mask 9 lets
        // flags 1 through and stops flags 6.
        const bool visible = (mask & flags) != 0 && canvas->BeginFlatObject(min, max, value, flags);
        // The stream offset of the matching end record. offset - size is where this begin record
        // starts, so for one at 100 an end of 300 counts as closed and an end of 0 as open.
        const uint32_t end = Word(record, kFlatEnd);
        // A flat object left open runs to the recording's end: only a closed one can be left out.
        const bool closed = end > offset - size;
        if (visible && closed && !canvas->PlaysFlatObject(min, max)) {
            // As its end would have left it.
            if (transform)
                transform->SetReference(0);
            // Goes past the end record too, so EndOfFlatObject is not called for a flat object the
            // canvas declined to have played.
            offset = end + s_primitiveSizeTable[EndFlatObject];
            return;
        }
        if (transform)
            transform->SetReference(value);
        // Everything nested inside is left out in the same jump.
        if (!visible && closed)
            offset = end + s_primitiveSizeTable[EndFlatObject];
        return;
    }
    case EndFlatObject:
        if (transform)
            transform->SetReference(0);
        canvas->EndOfFlatObject();
        return;
    case PushMatrix:
        return canvas->PushMatrix();
    case PopMatrix:
        return canvas->PopMatrix();
    case AddModelMatrix:
        return canvas->AddModelMatrix(Matrix(record, kOperand));
    case SetModelMatrix:
        return canvas->SetModelMatrix(Matrix(record, kOperand));
    case AddPostProjectionMatrix:
        return canvas->AddPostProjectionMatrix(Matrix(record, kOperand));
    case SetProjectionMatrix:
        return canvas->SetProjectionMatrix(Matrix(record, kOperand));
    case SaveGraphicState:
        return canvas->SaveGraphicState();
    case RestoreGraphicState:
        return canvas->RestoreGraphicState();
    case SetDepthTest:
        return canvas->SetDepthTest(static_cast<VS_CanvasObjBuilder::DepthMode>(Word(record, kOperand)));
    case SetTransparency:
        return canvas->SetTransparency(Word(record, kOperand) != 0);
    case SetDepth:
        return canvas->SetDepth(Word(record, kOperand) != 0);
    case SetLineWidth:
        return canvas->SetLineWidth(Float(record, kOperand));
    case SetPointSize:
        return canvas->SetPointSize(Float(record, kOperand));
    case SetSmoothing:
        // The qualified name calls the builder's own function directly and bypasses any override
        // of the virtual SetSmoothing in the canvas.
        return canvas->VS_CanvasObjBuilder::SetSmoothing(Word(record, kOperand) != 0);
    case SetBlendMode:
        return canvas->SetBlendMode(static_cast<VS_CanvasObjBuilder::BlendMode>(Word(record, kOperand)));
    case BeginClippingMask:
        return canvas->BeginClippingMaskImpl(Word(record, kOperand) != 0);
    case ClearClippingMask:
        return canvas->ClearClippingMaskImpl();
    case EndClippingMask:
        return canvas->EndClippingMaskImpl();
    case CanvasObjRef: {
        // The smart pointer holds the referenced object for as long as it draws.
        const SmPtr<VS_Shader> referenced =
            VS_CanvasObjManager::Instance()->GetCanvasObj(Word(record, kRefId), 0.0f, 2.0f);
        if (!referenced.IsValid())
            return;
        // Culling is on whatever this play was asked for, and the box is the one stored with the
        // reference. The transform is passed on, so the referenced object is recoloured as well.
        referenced->Draw(canvas, transform, true, Vector(record, kRefMin), Vector(record, kRefMax),
                         kReferencedObjectMask);
        // A referenced recording sets its own arrays and clears them when it ends, so the ones
        // this recording needs for its next primitives must be set again.
        return SetArraysOn(canvas, colors);
    }
    case Points2Colors:
        canvas->Points2Colors(Word(record, kPointsCount), m_vertices.data() + Word(record, kPointsBase),
                              colors + Word(record, kPointsColorStart));
        return SetArraysOn(canvas, colors);
    case BeginColorRef:
        // The colour is taken from the colours of this play, so it has already been through the
        // transform.
        canvas->BeginColorRefImpl(transform, mask, Word(record, kColorRefId), colors + Word(record, kColorRefColor),
                                  Vector(record, kColorRefMin), Vector(record, kColorRefMax),
                                  Matrix(record, kColorRefMatrix));
        return SetArraysOn(canvas, colors);
    case EndColorRef:
        return canvas->EndColorRefImpl(transform, mask);
    case Ellipse:
        // The lambda runs only when culling is on. Here min and max are the culling box, and
        // touching edges count as overlap, as in BoxOverlapShape.
        if (!cull || [&] {
                const VS_Vector low = Vector(record, kEllipseMin);
                const VS_Vector high = Vector(record, kEllipseMax);
                return low.x <= max.x && high.x >= min.x && low.y <= max.y && high.y >= min.y;
            }())
            canvas->AddEllipseImpl(Vector(record, kEllipseMin), Vector(record, kEllipseMax));
        return;
    case FillPath:
        return canvas->FillPathImpl();
    case StrokePath:
        return canvas->StrokePathImpl();
    case FillAndStrokePath:
        return canvas->FillAndStrokePathImpl();
    case SetClippingPath:
        return canvas->SetClippingPathImpl();
    case ClearClippingPath:
        return canvas->ClearClippingPathImpl();
    case SetFillColor:
    // These colours are stored in the record itself and not in the colour array, so
    // TransformedColors has not touched them and the transform is applied here.
    case SetStrokeColor: {
        const VS_RGBA stored = Color(record, kOperand);
        const VS_RGBA color = transform ? transform->ApplyColorTransform(stored) : stored;
        return code == SetFillColor ? canvas->SetFillColorImpl(color) : canvas->SetStrokeColorImpl(color);
    }
    default:
        break;
    }
    if (IsIndexed(code)) {
        // Without vertex colours the canvas holds just one current colour, so the first entry of
        // the primitive's run is set before each draw.
        if (!m_perVertexColors)
            canvas->SetColor(colors[Word(record, kIndexedColorStart)]);
        // Indexed primitives are drawn without the box test that the array primitives below go
        // through.
        canvas->RenderIndexVertices(code, Word(record, kIndexedCount), m_indices.data() + Word(record, kIndexedStart));
        return;
    }
    if (IsArray(code) || IsPath(code)) {
        const uint32_t count = Word(record, kArrayCount);
        const uint32_t base = Word(record, kArrayBase);
        if (cull && !BoxOverlapShape(static_cast<int>(base), static_cast<int>(count), min, max))
            return;
        // Paths leave here, before the colour and texture fields are read; they take their colours
        // from the fill and stroke commands.
        if (IsPath(code))
            return canvas->RenderVertices(code, count, base, nullptr, nullptr);
        const uint32_t colorStart = Word(record, kArrayColorStart);
        if (code == PointList) {
            // Recorded point lists draw as immediate ones do: with their own run of colours.
            return canvas->Points(count, Word(record, kArrayColorCount), m_vertices.data() + base, colors + colorStart);
        }
        const uint32_t textureIndex = Word(record, kArrayTexture);
        // Index 0 means no texture, and an index beyond the list is treated the same way: with
        // three entries only 1 and 2 select one.
        const bool textured = textureIndex != 0 && textureIndex < m_textures.size();
        if (!m_perVertexColors)
            canvas->SetColor(colors[colorStart]);
        canvas->RenderVertices(code, count, base,
                               textured && !m_textureCoords.empty() ? m_textureCoords.data() : nullptr,
                               textured ? m_textures[textureIndex].Get() : nullptr);
    }
}

// Writes one colour over everything up to the matching end record and leaves offset just behind
// it. The count starts at 1 for the record already passed: with one nested flat object it goes 1,
// 2, 1, 0. A flat object without an end is recoloured to the end of the stream.
void VS_CanvasObj::RecolorFlatObject(uint32_t& offset, VS_RGBA color, uint32_t shaderId)
{
    // offset is just after the matching begin record; everything nested takes the outer colour.
    int depth = 1;
    uint8_t* const stream = m_commands.data();
    while (offset < m_commands.size() && depth > 0) {
        uint8_t* record = stream + offset;
        const uint32_t code = Word(record, 0);
        const uint32_t size = RecordSize(code);
        if (size == 0)
            break;
        offset += size;
        if (code == VS_CanvasCode::BeginFlatObject) {
            ++depth;
        } else if (code == VS_CanvasCode::EndFlatObject) {
            --depth;
        } else if (VS_CanvasCode::IsIndexed(code) || VS_CanvasCode::IsArray(code)) {
            const bool indexed = VS_CanvasCode::IsIndexed(code);
            const uint32_t start = Word(record, indexed ? kIndexedColorStart : kArrayColorStart);
            const uint32_t count = Word(record, indexed ? kIndexedColorCount : kArrayColorCount);
            // Written as a subtraction so that a large start and count cannot wrap around and pass
            // the test.
            if (start <= m_colors.size() && count <= m_colors.size() - start)
                std::fill_n(m_colors.begin() + start, count, color);
        } else if (code == VS_CanvasCode::BeginColorRef) {
            // The shader filling the colour reference is replaced together with its colour.
            SetWord(record, kColorRefId, shaderId);
            const uint32_t index = Word(record, kColorRefColor);
            if (index < m_colors.size())
                m_colors[index] = color;
        } else if (code == VS_CanvasCode::SetFillColor || code == VS_CanvasCode::SetStrokeColor) {
            SetColor(record, kOperand, color);
        }
    }
}

// Recolours the recording for good, unlike a transform, which affects a single play. The caller's
// refs are left sorted by reference, and the answer is true even when no flat object matched.
bool VS_CanvasObj::ChangeColors(VS_ArrayType<VS_ColorRef>& refs, bool alphaFirst)
{
    RenewSerial();
    const auto byReference = [](const VS_ColorRef& a, const VS_ColorRef& b) { return a.m_reference < b.m_reference; };
    // The binary search below needs this order. A stable sort keeps entries with equal references
    // as they were given, and lower_bound finds the first of them: of two entries for reference 7,
    // the earlier one wins.
    if (!refs.empty())
        std::stable_sort(refs.begin(), refs.end(), byReference);
    for (uint32_t offset = 0; offset < m_commands.size();) {
        const uint8_t* record = m_commands.data() + offset;
        const uint32_t code = Word(record, 0);
        const uint32_t size = RecordSize(code);
        if (size == 0)
            break;
        offset += size;
        if (code != VS_CanvasCode::BeginFlatObject)
            continue;
        VS_ColorRef wanted;
        wanted.m_reference = Word(record, kFlatValue);
        const auto found = std::lower_bound(refs.begin(), refs.end(), wanted, byReference);
        if (found == refs.end() || found->m_reference != wanted.m_reference)
            continue; // nested flat objects are examined on their own
        // offset is passed by reference and comes back behind the flat object's end, so those
        // nested in a matched one are not looked up themselves and keep the outer colour.
        RecolorFlatObject(offset, alphaFirst ? AlphaFirst(found->m_color) : found->m_color, found->m_shaderId);
    }
    return true;
}
