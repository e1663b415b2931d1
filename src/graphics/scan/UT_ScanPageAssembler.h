#pragma once

#include <sane/sane.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class BM_UncompressedBitmap;

// Builds one scanned page from the frames a scanner sends: one frame for grey
// and colour pages, three (red, green and blue, in any order) from a
// three-pass scanner. Rows are converted as they arrive, so the page exists
// once in memory.
//
// The picture is a map of 1-bit pixels for line art, of 8-bit grey for grey
// pages and of 24-bit RGB for colour, or always 8-bit grey when asked for:
// grey from colour is then the brightest channel, from 16-bit samples the
// high byte, from line art 0 and 255. The scanner's 1 bit is black, ours
// white, so line art is inverted on the way in.
//
// Nothing the scanner reports is trusted against memory: a row holds only the
// pixels that fit in the scanner's row size and in the picture's row, rows
// past a known page height are dropped, and a page of unknown height grows as
// rows come, within the 4 GB a picture may take.
class UT_ScanPageAssembler
{
public:
    explicit UT_ScanPageAssembler(bool wants8bitGray);
    ~UT_ScanPageAssembler();

    UT_ScanPageAssembler(UT_ScanPageAssembler const&) = delete;
    UT_ScanPageAssembler& operator=(UT_ScanPageAssembler const&) = delete;

    // Readies the page for the frame the scanner is about to send. The first
    // frame decides the page's width, sample depth and kind of picture (and
    // makes it, all pixels 0); the others of a three-pass page must agree.
    // False when the page cannot be made of this frame: a layout outside the
    // kinds above, sizes that make no sense, or a frame that does not belong
    // to the page. Throws std::bad_alloc or std::length_error when the
    // picture does not fit in memory.
    bool BeginFrame(SANE_Parameters const& parameters);
    // The next bytes of the frame, in whatever pieces they come. Throws as
    // BeginFrame when a page of unknown height cannot grow.
    void AddData(unsigned char const* data, size_t size);
    // The frame has been read to its end.
    void EndFrame();

    // The last frame of the page has ended.
    bool IsComplete() const { return m_complete; }
    // Rows of the current frame received whole, and the rows expected (-1
    // when the scanner does not know the page height).
    int GetRowsDone() const;
    int GetRowsTotal() const { return m_knownHeight ? static_cast<int>(m_height) : -1; }

    // The page; null when no frame was begun or a page of unknown height got
    // no row. The assembler is empty afterwards.
    std::unique_ptr<BM_UncompressedBitmap> TakePicture();

private:
    enum class Target
    {
        kNone,
        kBit1,
        kGray8,
        kRgb24,
    };

    static bool IsChannelFrame(int format);
    bool AcceptsFirstFrame(SANE_Parameters const& parameters);
    bool AcceptsLaterFrame(SANE_Parameters const& parameters) const;
    void MakePicture(uint32_t rows);
    unsigned char* RowForWriting(uint32_t row);
    void ConvertRow(unsigned char const* source, unsigned char* destination) const;
    void ConvertGrayRow(unsigned char const* source, unsigned char* destination) const;
    void ConvertColourRow(unsigned char const* source, unsigned char* destination) const;
    void ConvertChannelRow(unsigned char const* source, unsigned char* destination) const;
    void CompleteRow();

    bool m_wants8bitGray;
    Target m_target = Target::kNone;

    // The page.
    uint32_t m_width = 0;
    int m_depth = 0;
    bool m_knownHeight = false;
    uint32_t m_height = 0;   // rows of the picture (received so far when unknown)
    uint32_t m_rowBytes = 0; // of the picture, rows 4-byte aligned
    uint32_t m_capacity = 0; // rows the buffer holds
    std::unique_ptr<unsigned char[]> m_pixels;
    bool m_complete = false;

    // The frame being received.
    int m_format = SANE_FRAME_GRAY;
    bool m_lastFrame = false;
    bool m_inFrame = false;
    uint32_t m_sourceRowBytes = 0;
    uint32_t m_sourcePixels = 0; // pixels of a row that fit in the scanner's row and the picture's
    std::vector<unsigned char> m_rowBuffer;
    size_t m_rowFill = 0;
    uint32_t m_frameRow = 0;
};
