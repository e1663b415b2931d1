#pragma once

#include "foundation/strings/UT_String.h"

#include <memory>
#include <string>

class BM_Bitmap;
class BM_StoredBitmap;
class PL_FileSpec;
class QImage;

// The gateway to image files: reads every format the image library's readers
// understand, writes the formats of its writers and uncompressed 32-bit TGA,
// chosen by file extension (any case), and builds the image-import filter text.
// TGA files (see BM_TgaFile) and TIFF files with straight alpha (BM_TiffFile)
// are read by decoders of our own.
//
// Requested depths of the loaders: 0 lets the file decide (RGBA32 when it has
// alpha, else RGB24), 24 asks for an RGB24 map and any other value for RGBA32.
// Loaders report any failure, a damaged or truncated file included, as null.
class BM_System
{
public:
    BM_System() = delete;

    // True when images can be read and written at all.
    static bool Initialize();
    // True when the extension (any case) names a readable format.
    static bool IsFormatSupported(const UT_String& extension);
    // The default extension "bmp" and the filter text of the import file dialog;
    // false, filter untouched, when no format can be read.
    static bool GetExtensionAndFilterForImport(UT_String& extension, UT_String& filter);

    static std::unique_ptr<BM_Bitmap> Load(const PL_FileSpec& file, unsigned int depth);
    static std::unique_ptr<BM_Bitmap> Load(const BM_StoredBitmap& stored, unsigned int depth);
    // Whether the file is a readable file whose content the reader of its extension recognises, without reading the
    // picture (TGA, which has no signature, by its extension alone). Cheap: for choosing files before a long task.
    static bool IsPicture(const PL_FileSpec& file);
    // Whether the file is a picture too large to be read: its header names more pixels than a picture may take, or
    // the file itself is larger than an image file may be. A loader's null means "too large" when this holds.
    static bool IsTooLarge(const PL_FileSpec& file);
    // A picture as the scanner layer delivers it: RGBA32 for pictures of 24 bits
    // per pixel or less, RGB24 for deeper ones. Null for no picture.
    static std::unique_ptr<BM_Bitmap> LoadForTWAIN(const QImage* picture);

    // Encodes the bitmap in the format the stored bitmap's extension names, at a
    // quality in percent (for lossy formats), into the stored bitmap's buffer.
    // False when no writer handles the extension or the bitmap cannot be encoded
    // (a run-length grey bitmap must be decompressed first).
    static bool Store(const BM_Bitmap& bitmap, unsigned int quality, BM_StoredBitmap& stored);
    // Store at quality 80, then the bytes into the file; true only when all of
    // them were written. Creates no file when encoding fails.
    static bool Save(const PL_FileSpec& file, const BM_Bitmap& bitmap, const char* extension, unsigned long type);
    // Uncompressed 32-bit TGA (see BM_TgaFile). False, and no file made, for a
    // bitmap wider or higher than 65535 pixels or one that cannot be read as
    // colour; false too when any write fails.
    static bool SaveTGAForVantle(const PL_FileSpec& file, const BM_Bitmap& bitmap);

    // The MIME type of the readable format that lists exactly this extension
    // (any case); false when none does.
    static bool GetMimeTypeFromExtension(const std::string& extension, std::string& mimeType);
};
