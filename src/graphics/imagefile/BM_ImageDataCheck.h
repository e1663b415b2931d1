#pragma once

#include <QByteArray>

#include <cstdint>

// Tells whether the bytes of a JPEG, BMP or GIF file reach as far as their own
// structure says. The image library decodes such files even when they are cut
// short, filling in what is missing, so a truncated file would otherwise load as
// a damaged picture without any error.
class BM_ImageDataCheck
{
public:
    BM_ImageDataCheck() = delete;

    // False when the bytes are recognised as one of the three formats and end
    // before their structure does; true for anything else (other formats are
    // left to their readers).
    static bool IsComplete(const QByteArray& bytes);

    // True when a decoder of our own may allocate this many bytes for one
    // picture: the image library's readers refuse pictures above its allocation
    // limit, and ours do the same before they allocate.
    static bool IsWithinAllocationLimit(uint64_t bytes);

private:
    static bool IsCompleteJpeg(const unsigned char* data, size_t size);
    static bool IsCompleteBmp(const unsigned char* data, size_t size);
    static bool IsCompleteGif(const unsigned char* data, size_t size);
};
