#pragma once

#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/bitmap/BM_PixelGray8.h"
#include "graphics/bitmap/BM_PixelMap.h"

#include <cstdint>
#include <memory>
#include <vector>

// An 8-bit grey bitmap whose buffer holds its rows run-length compressed, for
// grey pictures that are mostly zero. Annotation records may follow the rows.
//
// A compressed row of n bytes (n = the row byte size, the width rounded up to a
// multiple of 4, padding included) alternates zero runs and literal runs,
// starting with a zero run: a zero run is its length alone, a literal run its
// length followed by its (all non-zero) bytes. Runs are maximal; only the first
// zero run may be empty. Lengths are variable-length numbers (Sg_EncodeLength).
// There is no terminator: a row ends when its runs add up to n.
//
// A row index gives the offset of every row, so any row decodes on its own.
// Rows handed in from outside are checked when the index is built: runs that
// overrun their row or the buffer are refused with std::runtime_error, so
// decoding a bitmap afterwards cannot leave its buffer or its line.
class BM_RLECompressedGray8Bitmap : public BM_Bitmap
{
public:
    // The scale of the bytes 0xF0 + k in a variable-length number: k * 240
    // (linear, what rows use) or 2^k * 240 (exponential).
    enum class Method
    {
        Exponential = 0,
        Linear = 1,
    };

    BM_RLECompressedGray8Bitmap();
    // Takes compressed rows (adopted or borrowed as owns says) and indexes them.
    BM_RLECompressedGray8Bitmap(unsigned char* buffer, unsigned int bufferSize, unsigned int width, unsigned int height,
                                bool owns);
    BM_RLECompressedGray8Bitmap(const BM_RLECompressedGray8Bitmap&) = delete;
    BM_RLECompressedGray8Bitmap& operator=(const BM_RLECompressedGray8Bitmap&) = delete;
    ~BM_RLECompressedGray8Bitmap() override;

    uint16_t GetPixelFormat() const override { return BM_PixelGray8::s_formatCode; }
    std::unique_ptr<BM_Bitmap> Duplicate() const override;

    uint32_t GetRowByteSize() const { return m_rowByteSize; }
    const std::vector<uint32_t>& GetRowIndex() const { return m_rowIndex; }

    // Records where every row starts and where the rows end (the first
    // annotation record).
    void BuildIndex();
    void Clear();

    // The line gets row byte size bytes: the decoded row, or zeros for a row
    // number outside the bitmap.
    void GetUncompressedLine(std::vector<unsigned char>& line, int row) const;

    static std::unique_ptr<BM_RLECompressedGray8Bitmap> Create(const BM_PixelMap<BM_PixelGray8>& map);
    // Compresses the grey map; its annotation records are not carried over.
    static void Convert(BM_RLECompressedGray8Bitmap& destination, const BM_PixelMap<BM_PixelGray8>& source);
    // Decompresses into the grey map, annotation records included.
    static void Convert(BM_PixelMap<BM_PixelGray8>& destination, const BM_RLECompressedGray8Bitmap& source);

private:
    static uint32_t RowByteSizeForWidth(uint32_t width);

    uint32_t m_rowByteSize = 0;
    std::vector<uint32_t> m_rowIndex;
};

// Appends the variable-length form of value: bytes 0xF0 + k add their scaled k
// and more bytes follow; a byte below 240 adds itself and ends the number.
void Sg_EncodeLength(unsigned int value, std::vector<unsigned char>& output,
                     BM_RLECompressedGray8Bitmap::Method method);
// Reads one number at position, which it advances; a number cut off by end or
// larger than 32 bits throws std::runtime_error.
unsigned int Sg_DecodeLength(const unsigned char*& position, const unsigned char* end,
                             BM_RLECompressedGray8Bitmap::Method method);
// Appends the compressed form of one row of n bytes (nothing for an empty row).
void Sg_RleEncode(unsigned int n, const unsigned char* row, std::vector<unsigned char>& output);
// Writes the n bytes of one row at output, reading compressed bytes from input
// up to end; returns the position just past the row. Runs that would pass n or
// end throw std::runtime_error; nothing is written past the n bytes.
const unsigned char* Sg_RleDecode(unsigned int n, std::vector<unsigned char>::iterator output,
                                  const unsigned char* input, const unsigned char* end);
