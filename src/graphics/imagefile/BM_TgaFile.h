#pragma once

#include <QByteArray>

class BM_Bitmap;

// Uncompressed 32-bit TGA files, which the image library reads but cannot write.
//
// Written files have the 18-byte header (true-colour, 32 bits per pixel, 8 alpha
// bits, bottom-left origin), then the rows from the bottom one up, each pixel as
// blue, green, red, alpha.
class BM_TgaFile
{
public:
    BM_TgaFile() = delete;

    // The encoded file; false (bytes untouched) when the bitmap cannot be read as
    // colour or is wider or higher than the 16-bit size fields hold.
    static bool Encode(const BM_Bitmap& bitmap, QByteArray& bytes);

    // Readies TGA bytes for the image library's reader: false when the header is
    // cut short or the uncompressed pixel data it declares runs past the bytes;
    // otherwise adds the format's closing signature when it is missing, since the
    // library reads only files that carry it.
    static bool PrepareForReading(QByteArray& bytes);
};
