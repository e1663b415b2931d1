/*
 * Turns the raw bytes of a scanner's frames into one bitmap, row by row. BeginFrame checks a
 * frame's layout and, for the first frame of a page, allocates the picture; AddData cuts the
 * incoming pieces into scanner rows and has each converted into its place; EndFrame marks the page
 * complete after the frame flagged as last. A three-pass page goes round these steps once for each
 * colour, over the same pixels. TakePicture then hands the pixels to a bitmap and leaves the
 * assembler ready for another page.
 */
#include "graphics/scan/UT_ScanPageAssembler.h"

#include "graphics/bitmap/BM_CheckedSize.h"
#include "graphics/bitmap/BM_Pixel1.h"
#include "graphics/bitmap/BM_PixelGray8.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgb24.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// A scanner row longer than this is taken for a fault, not for a picture.
constexpr uint32_t kMaxSourceRowBytes = 64u << 20;
// Rows a page of unknown height starts with.
constexpr uint32_t kFirstRowsOfUnknownPage = 64;

uint16_t Sample16(unsigned char const* row, size_t index)
{
    // 16-bit samples come in the host's byte order.
    uint16_t sample;
    // Copied rather than read through a cast pointer, since rows converted in the caller's bytes
    // may start at an odd address.
    std::memcpy(&sample, row + 2 * index, sizeof sample);
    return sample;
}

uint8_t Sample(unsigned char const* row, size_t index, int depth)
{
    // The low byte is cut off, not rounded: 0x12FF gives 0x12.
    return depth == 16 ? static_cast<uint8_t>(Sample16(row, index) >> 8) : row[index];
}

// A map over the pixels, which it owns from then on.
template <class P>
std::unique_ptr<BM_UncompressedBitmap> AdoptPixels(std::unique_ptr<unsigned char[]> pixels, uint32_t width,
                                                   uint32_t height, uint32_t rowBytes)
{
    auto map = std::make_unique<BM_PixelMap<P>>(pixels.get(), width, height, rowBytes, true);
    // Let go only once the map exists: if allocating the map throws, the pixels are still freed
    // here.
    pixels.release();
    return map;
}

// The kind of frame as a plain number: a scanner of a later standard may send
// kinds this one's enumeration does not list, and such a value must not be
// read as the enumeration.
int FrameKind(SANE_Parameters const& parameters)
{
    static_assert(sizeof(parameters.format) == sizeof(int));
    int kind = 0;
    std::memcpy(&kind, &parameters.format, sizeof kind);
    return kind;
}

} // namespace

UT_ScanPageAssembler::UT_ScanPageAssembler(bool wants8bitGray) : m_wants8bitGray(wants8bitGray) {}

UT_ScanPageAssembler::~UT_ScanPageAssembler() = default;

bool UT_ScanPageAssembler::IsChannelFrame(int format)
{
    return format == SANE_FRAME_RED || format == SANE_FRAME_GREEN || format == SANE_FRAME_BLUE;
}

bool UT_ScanPageAssembler::BeginFrame(SANE_Parameters const& parameters)
{
    // Cleared first, so that after a refused frame AddData and EndFrame do nothing.
    m_inFrame = false;
    // A line count of -1 means an unknown height and passes; 0 and anything lower than -1 do not.
    // The row size is known to be positive before it is cast to unsigned.
    if (parameters.pixels_per_line <= 0 || parameters.bytes_per_line <= 0 || parameters.lines == 0 ||
        parameters.lines < -1 || static_cast<uint32_t>(parameters.bytes_per_line) > kMaxSourceRowBytes)
        return false;
    const bool first = m_target == Target::kNone;
    if (first ? !AcceptsFirstFrame(parameters) : !AcceptsLaterFrame(parameters))
        return false;

    // Set only after the frame is accepted, because AcceptsLaterFrame still needs the previous
    // frame's kind in m_format.
    m_format = FrameKind(parameters);
    m_lastFrame = parameters.last_frame != SANE_FALSE;
    m_sourceRowBytes = static_cast<uint32_t>(parameters.bytes_per_line);
    const uint64_t bitsPerPixel = uint64_t(m_depth) * (m_format == SANE_FRAME_RGB ? 3 : 1);
    // A scanner row may be too short for the page width. With 100 pixels of 8-bit RGB announced in
    // 250 bytes, 2000 bits / 24 gives 83 pixels to convert, and the other 17 stay 0.
    m_sourcePixels = static_cast<uint32_t>(std::min<uint64_t>(m_width, uint64_t(m_sourceRowBytes) * 8 / bitsPerPixel));
    m_rowBuffer.resize(m_sourceRowBytes);
    m_rowFill = 0;
    // Every frame starts at the top again, so the passes of a three-pass page land on the same
    // rows.
    m_frameRow = 0;
    m_inFrame = true;
    return true;
}

// Stores nothing until the layout has passed, so a refused frame leaves m_target at kNone and the
// next one is again treated as the first.
bool UT_ScanPageAssembler::AcceptsFirstFrame(SANE_Parameters const& parameters)
{
    const int depth = parameters.depth;
    const int format = FrameKind(parameters);
    switch (format) {
    case SANE_FRAME_GRAY:
        if (depth != 1 && depth != 8 && depth != 16)
            return false;
        break;
    case SANE_FRAME_RGB:
    case SANE_FRAME_RED:
    case SANE_FRAME_GREEN:
    case SANE_FRAME_BLUE:
        // Colour line art has no agreed meaning of its bits.
        if (depth != 8 && depth != 16)
            return false;
        break;
    default:
        return false;
    }

    // The wish for 8-bit grey wins over the frame's own kind. Without it, grey of depth 1 gives a
    // 1-bit picture, grey of depth 8 or 16 an 8-bit one, and the colour kinds RGB.
    Target target = Target::kRgb24;
    if (m_wants8bitGray)
        target = Target::kGray8;
    else if (format == SANE_FRAME_GRAY)
        target = depth == 1 ? Target::kBit1 : Target::kGray8;

    const auto width = static_cast<uint32_t>(parameters.pixels_per_line);
    uint32_t rowBytes = 0;
    switch (target) {
    case Target::kBit1:
        rowBytes = BM_PixelMap<BM_Pixel1>::GetPackedRowByteSize(width, 4);
        break;
    case Target::kGray8:
        rowBytes = BM_PixelMap<BM_PixelGray8>::GetPackedRowByteSize(width, 4);
        break;
    default:
        rowBytes = BM_PixelMap<BM_PixelRgb24>::GetPackedRowByteSize(width, 4);
        break;
    }

    m_target = target;
    m_width = width;
    m_depth = depth;
    m_rowBytes = rowBytes;
    m_knownHeight = parameters.lines > 0;
    m_height = m_knownHeight ? static_cast<uint32_t>(parameters.lines) : 0;
    m_complete = false;
    try {
        // A page of unknown height starts with no buffer; RowForWriting makes one when the first
        // row arrives.
        MakePicture(m_knownHeight ? m_height : 0);
    } catch (...) {
        // Without this the next BeginFrame would take its frame for a later one of a page that has
        // no pixels.
        m_target = Target::kNone;
        throw;
    }
    return true;
}

bool UT_ScanPageAssembler::AcceptsLaterFrame(SANE_Parameters const& parameters) const
{
    // Only the colours of a three-pass page come in frames of their own.
    if (m_complete || !IsChannelFrame(m_format) || !IsChannelFrame(FrameKind(parameters)))
        return false;
    if (parameters.pixels_per_line != static_cast<SANE_Int>(m_width) || parameters.depth != m_depth)
        return false;
    // A page begun with an open height accepts just frames that leave it open too.
    return m_knownHeight ? parameters.lines == static_cast<SANE_Int>(m_height) : parameters.lines == -1;
}

void UT_ScanPageAssembler::MakePicture(uint32_t rows)
{
    const uint32_t size = BM_CheckedProduct(m_rowBytes, rows);
    // make_unique clears the bytes, and the conversions count on it: ConvertChannelRow compares
    // with what is already there, and pixels that never arrive stay 0.
    m_pixels = size != 0 ? std::make_unique<unsigned char[]>(size) : nullptr;
    m_capacity = rows;
}

// Gives the place of a row in the picture, or null for a row past a known height. The pointer
// holds only until the next call, which may move the pixels to a larger buffer.
unsigned char* UT_ScanPageAssembler::RowForWriting(uint32_t row)
{
    if (m_knownHeight)
        return row < m_height ? m_pixels.get() + size_t(row) * m_rowBytes : nullptr;

    // When rows come in order, row 0 makes room for 64 rows, row 64 for 128 and row 128 for 256.
    if (row >= m_capacity) {
        // Doubling keeps the copies few; near the 4 GB limit only what is
        // needed is asked for.
        uint64_t rows = std::max<uint64_t>({uint64_t(row) + 1, uint64_t(m_capacity) * 2, kFirstRowsOfUnknownPage});
        if (uint64_t(m_rowBytes) * rows > std::numeric_limits<uint32_t>::max())
            rows = uint64_t(row) + 1;
        const uint32_t size = BM_CheckedSize(uint64_t(m_rowBytes) * rows);
        // Allocated before any member changes, so a failure leaves the rows received so far as
        // they were.
        auto grown = std::make_unique<unsigned char[]>(size);
        if (m_pixels)
            std::memcpy(grown.get(), m_pixels.get(), size_t(m_height) * m_rowBytes);
        m_pixels = std::move(grown);
        m_capacity = static_cast<uint32_t>(rows);
    }
    // Later passes revisit rows already counted: after a red pass of 500 rows, row 0 of the green
    // pass must leave the height at 500.
    m_height = std::max(m_height, row + 1);
    return m_pixels.get() + size_t(row) * m_rowBytes;
}

void UT_ScanPageAssembler::AddData(unsigned char const* data, size_t size)
{
    if (!m_inFrame)
        return;
    while (size != 0) {
        // The direct way is open only while no part row is waiting, or bytes would be taken out of
        // order. With rows of 100 bytes, a piece of 250 gives two direct rows and 50 buffered
        // bytes; the next 250 complete that row with 50 and give two more direct rows.
        if (m_rowFill == 0 && size >= m_sourceRowBytes) {
            // A whole row in the caller's bytes: converted where it lies.
            if (unsigned char* destination = RowForWriting(m_frameRow))
                ConvertRow(data, destination);
            ++m_frameRow;
            data += m_sourceRowBytes;
            size -= m_sourceRowBytes;
            continue;
        }
        const size_t take = std::min(size, m_sourceRowBytes - m_rowFill);
        std::memcpy(m_rowBuffer.data() + m_rowFill, data, take);
        m_rowFill += take;
        data += take;
        size -= take;
        if (m_rowFill == m_sourceRowBytes)
            CompleteRow();
    }
}

void UT_ScanPageAssembler::CompleteRow()
{
    if (unsigned char* destination = RowForWriting(m_frameRow))
        ConvertRow(m_rowBuffer.data(), destination);
    ++m_frameRow;
    m_rowFill = 0;
}

int UT_ScanPageAssembler::GetRowsDone() const
{
    // m_frameRow also counts the surplus rows that were dropped: with 1000 rows expected and 1003
    // received, this gives 1000.
    const uint32_t rows = m_knownHeight ? std::min(m_frameRow, m_height) : m_frameRow;
    return static_cast<int>(std::min<uint32_t>(rows, std::numeric_limits<int>::max()));
}

void UT_ScanPageAssembler::EndFrame()
{
    if (!m_inFrame)
        return;
    // A part row at the end is dropped: its pixels are not all known.
    m_inFrame = false;
    m_rowFill = 0;
    // The earlier frames of a three-pass page are not flagged as last, so the page stays open for
    // the next BeginFrame.
    if (m_lastFrame)
        m_complete = true;
}

// The accepting methods let through grey, RGB and the three single colours, so whatever is neither
// of the first two is a channel frame.
void UT_ScanPageAssembler::ConvertRow(unsigned char const* source, unsigned char* destination) const
{
    if (m_format == SANE_FRAME_GRAY)
        ConvertGrayRow(source, destination);
    else if (m_format == SANE_FRAME_RGB)
        ConvertColourRow(source, destination);
    else
        ConvertChannelRow(source, destination);
}

void UT_ScanPageAssembler::ConvertGrayRow(unsigned char const* source, unsigned char* destination) const
{
    const uint32_t pixels = m_sourcePixels;
    if (m_target == Target::kBit1) {
        // The scanner's set bit is black, ours white; bits past the last
        // pixel stay clear.
        const uint32_t bytes = (pixels + 7) / 8;
        for (uint32_t i = 0; i < bytes; ++i)
            destination[i] = static_cast<unsigned char>(~source[i]);
        // Inverting turned the unused low bits of the last byte into arbitrary values. For 10
        // pixels there are 2 bytes, and the mask 0xFF << 6 keeps the top two bits of the second.
        if (pixels % 8 != 0)
            destination[bytes - 1] &= static_cast<unsigned char>(0xFF << (8 - pixels % 8));
        return;
    }
    switch (m_depth) {
    case 1:
        for (uint32_t x = 0; x < pixels; ++x) {
            // The leftmost pixel is the highest bit: pixel 10 is read from byte 1, shifted right
            // by 5.
            const bool black = (source[x >> 3] >> (7 - (x & 7))) & 1;
            destination[x] = black ? 0 : 255;
        }
        break;
    case 8:
        std::memcpy(destination, source, pixels);
        break;
    default:
        for (uint32_t x = 0; x < pixels; ++x)
            destination[x] = Sample(source, x, 16);
        break;
    }
}

void UT_ScanPageAssembler::ConvertColourRow(unsigned char const* source, unsigned char* destination) const
{
    const uint32_t pixels = m_sourcePixels;
    if (m_target == Target::kGray8) {
        for (uint32_t x = 0; x < pixels; ++x) {
            const size_t first = size_t(x) * 3;
            destination[x] = std::max({Sample(source, first, m_depth), Sample(source, first + 1, m_depth),
                                       Sample(source, first + 2, m_depth)});
        }
        return;
    }
    // The picture holds red, green and blue in the order the scanner sends them, so 8-bit rows are
    // copied as they are.
    if (m_depth == 8) {
        std::memcpy(destination, source, size_t(pixels) * 3);
        return;
    }
    // Counts samples, not pixels: three to a pixel, each reduced to its high byte.
    for (size_t i = 0; i < size_t(pixels) * 3; ++i)
        destination[i] = Sample(source, i, 16);
}

void UT_ScanPageAssembler::ConvertChannelRow(unsigned char const* source, unsigned char* destination) const
{
    const uint32_t pixels = m_sourcePixels;
    // Starts from the zeroed picture, so the order of the passes does not matter: 40, 200 and 90
    // for one pixel leave 200.
    if (m_target == Target::kGray8) {
        // The brightest channel, taken as the channels come in.
        for (uint32_t x = 0; x < pixels; ++x)
            destination[x] = std::max(destination[x], Sample(source, x, m_depth));
        return;
    }
    // Each pass writes one byte in three and leaves the others alone: pixel 5 of a green frame
    // goes to byte 5 * 3 + 1 = 16.
    const size_t channel = m_format == SANE_FRAME_RED ? 0 : m_format == SANE_FRAME_GREEN ? 1 : 2;
    for (uint32_t x = 0; x < pixels; ++x)
        destination[size_t(x) * 3 + channel] = Sample(source, x, m_depth);
}

// Does not ask whether the page is complete: a page cut short is handed over as it stands, with
// the missing rows of a known height still 0.
std::unique_ptr<BM_UncompressedBitmap> UT_ScanPageAssembler::TakePicture()
{
    const Target target = m_target;
    // Reset before the copy below can throw, so that the next BeginFrame starts a new page either
    // way.
    m_target = Target::kNone;
    m_inFrame = false;
    m_complete = false;
    if (target == Target::kNone || m_height == 0) {
        m_pixels.reset();
        return nullptr;
    }
    // The two are equal for a known height, which is therefore never copied; 500 rows received
    // into room for 512 move to a buffer of exactly 500.
    if (m_capacity != m_height) {
        // A page of unknown height gives back the rows it grew too many.
        auto exact = std::make_unique<unsigned char[]>(size_t(m_height) * m_rowBytes);
        std::memcpy(exact.get(), m_pixels.get(), size_t(m_height) * m_rowBytes);
        m_pixels = std::move(exact);
        m_capacity = m_height;
    }
    switch (target) {
    case Target::kBit1:
        return AdoptPixels<BM_Pixel1>(std::move(m_pixels), m_width, m_height, m_rowBytes);
    case Target::kGray8:
        return AdoptPixels<BM_PixelGray8>(std::move(m_pixels), m_width, m_height, m_rowBytes);
    default:
        return AdoptPixels<BM_PixelRgb24>(std::move(m_pixels), m_width, m_height, m_rowBytes);
    }
}
