/*
 * Keeps 8-bit grey rows as alternating zero and literal runs, with an index of row offsets so that
 * a row can be decoded without its predecessors. Compression goes from Convert through
 * Sg_RleEncode to the length encoder; the way back starts at an index entry and goes through
 * DecodeRow. BuildIndex sends bytes from outside through that same DecodeRow without writing, so
 * indexing also checks them. It reads the dimensions, the row byte size and the buffer, which must
 * therefore be set first.
 */
#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"

#include "graphics/bitmap/BM_CheckedSize.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

constexpr unsigned kFirstMarkerByte = 0xF0; // bytes from here on scale and continue a number

// Computed in 64 bits so the decoder can add it to a running value without wrapping. For k = 3 the
// linear scale gives 720 and the exponential one 1920; for k = 0 they give 0 and 240.
uint64_t MarkerContribution(unsigned k, BM_RLECompressedGray8Bitmap::Method method)
{
    return method == BM_RLECompressedGray8Bitmap::Method::Linear ? uint64_t(k) * 240 : uint64_t(240) << k;
}

// Decodes one row of n bytes, writing it to output when Write is set and only
// checking it otherwise (indexing needs no line, however wide the rows claim
// to be).
template <bool Write>
const unsigned char* DecodeRow(uint32_t n, unsigned char* output, const unsigned char* input, const unsigned char* end)
{
    uint32_t total = 0;
    bool zeroRun = true;
    while (total < n) {
        const uint32_t length = Sg_DecodeLength(input, end, BM_RLECompressedGray8Bitmap::Method::Linear);
        // Since total never exceeds n, the subtraction cannot wrap, whereas total + length could
        // for a huge length.
        if (length > n - total)
            throw std::runtime_error("compressed grey run overruns its row");
        if (zeroRun) {
            if constexpr (Write)
                std::memset(output + total, 0, length);
        } else {
            if (length > static_cast<size_t>(end - input))
                throw std::runtime_error("compressed grey run overruns its buffer");
            if constexpr (Write)
                std::memcpy(output + total, input, length);
            input += length;
        }
        total += length;
        // An empty run still flips the kind and has used up at least one input byte, so the loop
        // ends even on a stream of zero lengths.
        zeroRun = !zeroRun;
    }
    return input;
}

void WriteRun(bool zeroRun, const unsigned char* start, uint32_t length, std::vector<unsigned char>& output)
{
    // The length goes out even when it is 0, because the decoder tells the kinds apart only by
    // their alternation.
    Sg_EncodeLength(length, output, BM_RLECompressedGray8Bitmap::Method::Linear);
    if (!zeroRun)
        output.insert(output.end(), start, start + length);
}

} // namespace

void Sg_EncodeLength(unsigned int value, std::vector<unsigned char>& output, BM_RLECompressedGray8Bitmap::Method method)
{
    while (value >= 240) {
        // The largest marker that fits is taken first. A linear 4000 becomes 0xFF (3600), 0xF1
        // (240) and the closing byte 160. The inner loop stops before k drops below 0, as 240 fits
        // at k = 1 (linear) or k = 0 (exponential).
        unsigned k = 15;
        while (MarkerContribution(k, method) > value)
            --k;
        output.push_back(static_cast<unsigned char>(kFirstMarkerByte + k));
        value -= static_cast<unsigned int>(MarkerContribution(k, method));
    }
    output.push_back(static_cast<unsigned char>(value));
}

unsigned int Sg_DecodeLength(const unsigned char*& position, const unsigned char* end,
                             BM_RLECompressedGray8Bitmap::Method method)
{
    uint64_t value = 0;
    for (;;) {
        if (position == end)
            throw std::runtime_error("compressed grey length is cut off");
        const unsigned byte = *position++;
        if (byte < kFirstMarkerByte) {
            value += byte;
            break;
        }
        value += MarkerContribution(byte - kFirstMarkerByte, method);
        // Tested after each marker, so a long chain of markers cannot wrap the 64-bit sum; the
        // test after the loop catches a closing byte that tips the value over.
        if (value > std::numeric_limits<unsigned int>::max())
            throw std::runtime_error("compressed grey length is too large");
    }
    if (value > std::numeric_limits<unsigned int>::max())
        throw std::runtime_error("compressed grey length is too large");
    return static_cast<unsigned int>(value);
}

void Sg_RleEncode(unsigned int n, const unsigned char* row, std::vector<unsigned char>& output)
{
    if (n == 0 || row == nullptr)
        return;
    // Starting with a zero run makes a row that opens with a literal emit an empty run first: 5,
    // 0, 0, 0 becomes 0, 1, 5, 3.
    bool zeroRun = true;
    uint32_t runStart = 0;
    uint32_t runLength = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const bool zero = row[i] == 0;
        if (zero == zeroRun) {
            ++runLength;
            continue;
        }
        WriteRun(zeroRun, row + runStart, runLength, output);
        zeroRun = zero;
        runStart = i;
        runLength = 1;
    }
    WriteRun(zeroRun, row + runStart, runLength, output);
}

const unsigned char* Sg_RleDecode(unsigned int n, std::vector<unsigned char>::iterator output,
                                  const unsigned char* input, const unsigned char* end)
{
    // Leaves before output is dereferenced, which an empty vector's iterator does not allow.
    if (n == 0)
        return input;
    return DecodeRow<true>(n, &*output, input, end);
}

BM_RLECompressedGray8Bitmap::BM_RLECompressedGray8Bitmap() = default;

BM_RLECompressedGray8Bitmap::BM_RLECompressedGray8Bitmap(unsigned char* buffer, unsigned int bufferSize,
                                                         unsigned int width, unsigned int height, bool owns)
    : BM_Bitmap(buffer, bufferSize, width, height, owns), m_rowByteSize(RowByteSizeForWidth(width))
{
    BuildIndex();
}

BM_RLECompressedGray8Bitmap::~BM_RLECompressedGray8Bitmap() = default;

uint32_t BM_RLECompressedGray8Bitmap::RowByteSizeForWidth(uint32_t width)
{
    // Rounds 5 up to 8 and leaves 8 as it is; the 64-bit sum keeps a width near the 32-bit limit
    // from wrapping to a small size.
    return BM_CheckedSize((uint64_t(width) + 3) & ~uint64_t(3));
}

std::unique_ptr<BM_Bitmap> BM_RLECompressedGray8Bitmap::Duplicate() const
{
    auto duplicate = std::make_unique<BM_RLECompressedGray8Bitmap>();
    if (GetBufferSize() != 0) {
        // Copies the whole buffer, not just the rows, so that annotation records behind them come
        // along.
        auto copy = std::make_unique_for_overwrite<unsigned char[]>(GetBufferSize());
        std::memcpy(copy.get(), GetPixelBuffer(), GetBufferSize());
        duplicate->TakeBuffer(copy.release(), GetBufferSize(), true);
    }
    duplicate->SetDimensions(GetWidth(), GetHeight());
    duplicate->m_rowByteSize = RowByteSizeForWidth(GetWidth());
    duplicate->BuildIndex();
    return duplicate;
}

void BM_RLECompressedGray8Bitmap::BuildIndex()
{
    m_rowIndex.clear();
    const uint32_t height = GetHeight();
    // Every row of a non-empty width costs at least one byte, so a height past
    // the buffer size cannot be real; refuse it before sizing the index by it.
    if (m_rowByteSize != 0 && height > GetBufferSize())
        throw std::runtime_error("compressed grey bitmap has more rows than bytes");
    m_rowIndex.resize(height);
    const unsigned char* start = GetPixelBuffer();
    const unsigned char* end = start + GetBufferSize();
    const unsigned char* position = start;
    for (uint32_t row = 0; row < height; ++row) {
        m_rowIndex[row] = static_cast<uint32_t>(position - start);
        // A width of 0 takes no bytes, so its rows all share offset 0.
        if (m_rowByteSize != 0)
            position = DecodeRow<false>(m_rowByteSize, nullptr, position, end);
    }
    // The end of the last row becomes the limit for later decoding and separates the rows from
    // annotation records.
    SetPixelDataSize(static_cast<uint32_t>(position - start));
}

void BM_RLECompressedGray8Bitmap::Clear()
{
    ReleaseBuffer();
    SetDimensions(0, 0);
    m_rowByteSize = 0;
    m_rowIndex.clear();
}

void BM_RLECompressedGray8Bitmap::GetUncompressedLine(std::vector<unsigned char>& line, int row) const
{
    line.resize(m_rowByteSize);
    if (row < 0 || static_cast<size_t>(row) >= m_rowIndex.size()) {
        std::fill(line.begin(), line.end(), 0);
        return;
    }
    const unsigned char* start = GetPixelBuffer();
    Sg_RleDecode(m_rowByteSize, line.begin(), start + m_rowIndex[static_cast<size_t>(row)], start + GetPixelDataSize());
}

std::unique_ptr<BM_RLECompressedGray8Bitmap> BM_RLECompressedGray8Bitmap::Create(const BM_PixelMap<BM_PixelGray8>& map)
{
    auto bitmap = std::make_unique<BM_RLECompressedGray8Bitmap>();
    Convert(*bitmap, map);
    return bitmap;
}

// Rows are always compressed at the width rounded up to 4 bytes, whatever the
// source map's row size, since that is the row size a bitmap rebuilt from the
// buffer alone (a copy, a stored bitmap read back) decodes with. Bytes a
// shorter foreign row lacks are compressed as 0.
void BM_RLECompressedGray8Bitmap::Convert(BM_RLECompressedGray8Bitmap& destination,
                                          const BM_PixelMap<BM_PixelGray8>& source)
{
    destination.Clear();
    const uint32_t width = source.GetWidth();
    const uint32_t height = source.GetHeight();
    const uint32_t rowByteSize = RowByteSizeForWidth(width);
    destination.SetDimensions(width, height);
    destination.m_rowByteSize = rowByteSize;
    if (width == 0 || height == 0)
        return;

    std::vector<unsigned char> output;
    std::vector<unsigned char> paddedRow;
    destination.m_rowIndex.reserve(height);
    const uint32_t sourceRowByteSize = source.GetRowByteSize();
    for (uint32_t y = 0; y < height; ++y) {
        // Taken before the row is appended, so it is the row's start; offsets are stored in 32
        // bits, hence the size check.
        destination.m_rowIndex.push_back(BM_CheckedSize(output.size()));
        const unsigned char* row = source.GetPixelBuffer() + size_t(y) * sourceRowByteSize;
        // A width of 5 gives 8 bytes per row here. A source with rows of at least 8 bytes is read
        // directly, its padding included; one with 5-byte rows goes through the zero-filled copy.
        if (sourceRowByteSize >= rowByteSize) {
            Sg_RleEncode(rowByteSize, row, output);
        } else {
            paddedRow.assign(rowByteSize, 0);
            std::memcpy(paddedRow.data(), row, sourceRowByteSize);
            Sg_RleEncode(rowByteSize, paddedRow.data(), output);
        }
    }
    const uint32_t size = BM_CheckedSize(output.size());
    auto buffer = std::make_unique_for_overwrite<unsigned char[]>(size);
    std::memcpy(buffer.get(), output.data(), size);
    destination.TakeBuffer(buffer.release(), size, true);
}

void BM_RLECompressedGray8Bitmap::Convert(BM_PixelMap<BM_PixelGray8>& destination,
                                          const BM_RLECompressedGray8Bitmap& source)
{
    const uint32_t width = source.GetWidth();
    const uint32_t height = source.GetHeight();
    destination.Reconstruct(width, height);
    // Done before the empty-size return, so a picture without pixels still passes on its records.
    for (const auto* record = source.AnnotationBegin(); record != source.AnnotationEnd();
         record = source.AnnotationNext(record))
        destination.AppendAnnotation(record);

    if (width == 0 || height == 0)
        return;
    // The loop below copies width bytes out of each line and reads an index entry per row, so both
    // sizes must hold.
    if (source.m_rowByteSize < width || source.m_rowIndex.size() != height)
        throw std::logic_error("compressed grey bitmap is not indexed for its size");
    std::vector<unsigned char> line(source.m_rowByteSize);
    const unsigned char* start = source.GetPixelBuffer();
    const unsigned char* end = start + source.GetPixelDataSize();
    for (uint32_t y = 0; y < height; ++y) {
        Sg_RleDecode(source.m_rowByteSize, line.begin(), start + source.m_rowIndex[y], end);
        std::memcpy(destination.GetPixelAt(0, y), line.data(), width);
    }
}
