/*
 * Records what a drawing changed in a picking image and replays it in a later pass. Open notes the
 * object count, the flat colour and the image before the drawing; Keep compares that with the
 * canvas afterwards and stores the differing pixels with the newly registered objects. Object
 * indices are stored relative to the count at Open, so Lay can register the objects at whatever
 * index comes next and recolour the pixels to match. Open and Keep share the scratch buffers,
 * which is why a serial number ties each recording to the latest Open.
 */
#include "graphics/context/GR_PickingLayers.h"

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/GR_PickingColorTransform.h"

#include <cstring>
#include <utility>

namespace {

// Tells an object's place from a background alpha in one stored value. Places fit in 24 bits and
// alphas in 8, so neither reaches the top bit.
constexpr std::uint32_t kPickingLayers_LocalFlag = 0x80000000u;
constexpr std::size_t kPickingLayers_PixelBytes = 4;

// The index a picking colour stands for: the colour's red, green and blue as the low, middle and high byte.
std::uint32_t PickingLayers_Index(std::uint8_t const* pixel)
{
    return pixel[0] | (std::uint32_t{pixel[1]} << 8) | (std::uint32_t{pixel[2]} << 16);
}

void PickingLayers_PutIndex(std::uint8_t* pixel, std::uint32_t index)
{
    VS_RGBA const color = GR_PickingColorTransform::IndexColor(index);
    pixel[0] = color.r;
    pixel[1] = color.g;
    pixel[2] = color.b;
    pixel[3] = color.a;
}

void PickingLayers_PutBackground(std::uint8_t* pixel, std::uint32_t alpha)
{
    pixel[0] = 0;
    pixel[1] = 0;
    pixel[2] = 0;
    pixel[3] = static_cast<std::uint8_t>(alpha);
}

bool PickingLayers_Size(VS_Canvas& canvas, unsigned& width, unsigned& height)
{
    auto const [w, h] = canvas.GetDimension();
    width = w;
    height = h;
    return width > 0 && height > 0 && canvas.PixelRow(0) != nullptr;
}

// What a pixel or colour of the drawing became, in the form a piece keeps: an object registered after `before`
// (at most `count` of them) as its place among them, flagged; the background (no object) as its alpha. False for
// the colour of an object the drawing did not register, or an object's colour that is not opaque.
bool PickingLayers_Value(std::uint8_t const* pixel, std::uint32_t before, std::uint32_t count, std::uint32_t& value)
{
    std::uint32_t const index = PickingLayers_Index(pixel);
    if (index == 0) {
        value = pixel[3];
        return true;
    }
    // With 10 objects before and 3 registered since, indices 11 to 13 are accepted and 12 is
    // stored as place 2. Index 9 belongs to an earlier object, whose number may differ in the next
    // pass, so it cannot be stored.
    if (index <= before || index > before + count || pixel[3] != 255)
        return false;
    value = (index - before) | kPickingLayers_LocalFlag;
    return true;
}

} // namespace

void GR_PickingLayers::BeginPass()
{
    // Pieces start the pass unmarked; Lay marks the one it replays and Keep stores new ones
    // already marked, so EndPass drops just the rest.
    for (auto& [key, piece] : m_pieces)
        piece.used = false;
}

void GR_PickingLayers::EndPass()
{
    std::erase_if(m_pieces, [](auto const& entry) { return !entry.second.used; });
}

bool GR_PickingLayers::Lay(const Key& key, VS_Canvas& canvas, GR_PickingColorTransform& transform)
{
    auto const found = m_pieces.find(key);
    unsigned width = 0;
    unsigned height = 0;
    if (found == m_pieces.end() || !PickingLayers_Size(canvas, width, height))
        return false;
    Piece& piece = found->second;
    // Offsets were computed with the piece's own width, so at another size they would point at the
    // wrong pixels.
    if (piece.width != width || piece.height != height)
        return false;
    std::uint32_t const objectsBefore = transform.GetObjectCount();
    // Registering comes before any pixel is written, so a refusal for lack of indices leaves the
    // image untouched. The list is passed as a copy, which lets the piece keep its objects for
    // further passes.
    if (!piece.objects.empty() && transform.AddObjects(piece.objects) == 0)
        return false;
    // Place 2 of a piece laid after 40 objects becomes index 42, whatever index it had when
    // recorded.
    auto put = [objectsBefore](std::uint8_t* pixel, std::uint32_t value) {
        if (value & kPickingLayers_LocalFlag)
            PickingLayers_PutIndex(pixel, objectsBefore + (value & ~kPickingLayers_LocalFlag));
        else
            PickingLayers_PutBackground(pixel, value);
    };
    // The height is no valid row, so the first offset always fetches its row. Keep stores offsets
    // top to bottom, so each row is fetched once; at width 100, offset 205 is row 2, column 5.
    unsigned row = height;
    std::uint8_t* bytes = nullptr;
    for (std::size_t i = 0; i < piece.offsets.size(); ++i) {
        unsigned const y = piece.offsets[i] / width;
        if (y != row) {
            row = y;
            bytes = canvas.PixelRow(y);
        }
        if (bytes)
            put(bytes + kPickingLayers_PixelBytes * (piece.offsets[i] % width), piece.values[i]);
    }
    if (piece.hasColorAfter) {
        std::uint8_t color[kPickingLayers_PixelBytes] = {};
        put(color, piece.colorAfter);
        canvas.AddColor(VS_RGBA(color[0], color[1], color[2], color[3]));
    }
    piece.used = true;
    ++m_laid;
    return true;
}

bool GR_PickingLayers::Open(Recording& recording, VS_Canvas& canvas, GR_PickingColorTransform& transform)
{
    recording.m_open = false;
    // Advanced before anything can fail, so even an unsuccessful Open closes the earlier
    // recording, whose saved image may be overwritten from here on.
    recording.m_serial = ++m_openSerial;
    if (!PickingLayers_Size(canvas, recording.m_width, recording.m_height))
        return false;
    recording.m_canvasKeepsRows = canvas.BeginRowKeeping();
    // Copying the whole image is the fallback for a canvas that does not keep rows itself.
    if (!recording.m_canvasKeepsRows && !CopyImage(recording, canvas))
        return false;
    recording.m_objectsBefore = transform.GetObjectCount();
    recording.m_colorBefore = canvas.GetFlatColor();
    recording.m_open = true;
    return true;
}

bool GR_PickingLayers::CopyImage(const Recording& recording, VS_Canvas& canvas)
{
    std::size_t const rowBytes = kPickingLayers_PixelBytes * recording.m_width;
    m_before.resize(rowBytes * recording.m_height);
    for (unsigned y = 0; y < recording.m_height; ++y) {
        std::uint8_t const* row = canvas.PixelRow(y);
        if (!row)
            return false;
        std::memcpy(m_before.data() + rowBytes * y, row, rowBytes);
    }
    return true;
}

void GR_PickingLayers::Keep(Key key, Recording& recording, VS_Canvas& canvas, GR_PickingColorTransform& transform)
{
    // A recording that never opened, was already kept or was overtaken by a later Open has no
    // matching image to compare with.
    if (!recording.m_open || recording.m_serial != m_openSerial)
        return;
    recording.m_open = false;
    if (recording.m_canvasKeepsRows)
        canvas.EndRowKeeping();
    unsigned width = 0;
    unsigned height = 0;
    // The saved rows have the size seen at Open and cannot be compared with a canvas resized
    // since.
    if (!PickingLayers_Size(canvas, width, height) || width != recording.m_width || height != recording.m_height)
        return;
    std::uint32_t const before = recording.m_objectsBefore;
    std::uint32_t const count = transform.GetObjectCount() - before;
    Piece piece;
    piece.width = width;
    piece.height = height;
    m_offsets.clear();
    m_values.clear();
    std::size_t const rowBytes = kPickingLayers_PixelBytes * width;
    for (unsigned y = 0; y < height; ++y) {
        // A row the canvas did not keep was not drawn into.
        std::uint8_t const* was = recording.m_canvasKeepsRows ? canvas.KeptRow(y) : m_before.data() + rowBytes * y;
        if (!was)
            continue;
        std::uint8_t const* row = canvas.PixelRow(y);
        // Leaving here, or at an unstorable pixel below, stores nothing: the map is changed only
        // at the end, so no half-recorded piece can be laid.
        if (!row)
            return;
        // Comparing the row as a whole first spares the pixel loop for rows left as they were.
        if (std::memcmp(row, was, rowBytes) == 0)
            continue;
        for (unsigned x = 0; x < width; ++x) {
            std::uint8_t const* pixel = row + kPickingLayers_PixelBytes * x;
            if (std::memcmp(pixel, was + kPickingLayers_PixelBytes * x, kPickingLayers_PixelBytes) == 0)
                continue;
            std::uint32_t value = 0;
            if (!PickingLayers_Value(pixel, before, count, value))
                return;
            m_offsets.push_back(y * width + x);
            m_values.push_back(value);
        }
    }
    // The builder's colour is not part of its saved state: a drawing that ends on a colour of its own leaves it for
    // what follows, and so must the piece.
    VS_RGBA const color = canvas.GetFlatColor();
    if (!(color == recording.m_colorBefore)) {
        std::uint8_t const colorBytes[kPickingLayers_PixelBytes] = {color.r, color.g, color.b, color.a};
        if (!PickingLayers_Value(colorBytes, before, count, piece.colorAfter))
            return;
        piece.hasColorAfter = true;
    }
    piece.offsets.assign(m_offsets.begin(), m_offsets.end());
    piece.values.assign(m_values.begin(), m_values.end());
    // Shared ownership keeps these objects alive when the transform clears its own list for the
    // next pass.
    piece.objects = transform.ObjectsAfter(before);
    // Replaces a piece already held under this key.
    m_pieces.insert_or_assign(std::move(key), std::move(piece));
}
