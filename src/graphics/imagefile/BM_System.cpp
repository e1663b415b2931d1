#include "graphics/imagefile/BM_System.h"

#include "foundation/files/PL_FileSpec.h"
#include "graphics/bitmap/BM_PixelConversion.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/imagecodec/QT_Init.h"
#include "graphics/imagefile/BM_ImageDataCheck.h"
#include "graphics/imagefile/BM_ImporterTable.h"
#include "graphics/imagefile/BM_StoredBitmap.h"
#include "graphics/imagefile/BM_TgaFile.h"
#include "graphics/imagefile/BM_TiffFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>

#include <cstdio>
#include <map>
#include <sys/stat.h>

namespace {

constexpr uint32_t kRequiredVersion = 0x04100000;
// The exporter-table entry of the TGA writer of our own.
const QByteArray kOwnTgaWriter = "tga";

std::string LowerCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// A reader's view of one extension: its MIME type and the library's format name.
struct ReadableFormat
{
    std::string m_mimeType;
    QByteArray m_format;
};

// Everything the readers offer, gathered once: the import table and, for each
// extension, the reader to try first.
struct ReaderTables
{
    BM_ImporterTable m_importers;
    std::map<std::string, ReadableFormat> m_byExtension;

    ReaderTables()
    {
        const QMimeDatabase database;
        std::set<std::string> covered;
        for (const QByteArray& mimeName : QImageReader::supportedMimeTypes()) {
            const QList<QByteArray> formats = QImageReader::imageFormatsForMimeType(mimeName);
            const QMimeType mime = database.mimeTypeForName(QString::fromLatin1(mimeName));
            if (formats.isEmpty() || !mime.isValid() || mime.suffixes().isEmpty())
                continue;
            std::string list;
            for (const QString& suffix : mime.suffixes()) {
                const std::string extension = LowerCase(suffix.toStdString());
                list += (list.empty() ? "" : ",") + extension;
                covered.insert(extension);
                m_byExtension.try_emplace(extension, ReadableFormat{mimeName.toStdString(), formats.front()});
            }
            m_importers.Add(mime.comment().toStdString(), list);
        }
        // Formats the MIME database does not describe are listed under their own names.
        for (const QByteArray& format : QImageReader::supportedImageFormats()) {
            const std::string extension = LowerCase(format.toStdString());
            m_byExtension.try_emplace(extension, ReadableFormat{std::string(), format});
            if (covered.insert(extension).second)
                m_importers.Add(QString::fromLatin1(format).toUpper().toStdString(), extension);
        }
    }
};

const ReaderTables& Readers()
{
    static const ReaderTables s_tables;
    return s_tables;
}

// Extension to writer format; our own TGA writer first, so it keeps "tga".
const std::map<std::string, QByteArray>& Writers()
{
    static const std::map<std::string, QByteArray> s_writers = [] {
        std::map<std::string, QByteArray> writers{{"tga", kOwnTgaWriter}};
        for (const QByteArray& format : QImageWriter::supportedImageFormats())
            writers.try_emplace(LowerCase(format.toStdString()), format);
        return writers;
    }();
    return s_writers;
}

template <class P> std::unique_ptr<BM_Bitmap> CopiedFrom(const BM_PixelMap<BM_PixelRgba32>& pixels)
{
    auto map = std::make_unique<BM_PixelMap<P>>();
    BM_Util::Convert(*map, pixels);
    return map;
}

// A new map from a decoded picture: the picture's pixels are looked at as an
// RGBA32 map in place, then converted into the depth asked for.
std::unique_ptr<BM_Bitmap> MapFromImage(const QImage& picture, bool rgb24)
{
    QImage image = picture.convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull())
        return nullptr;
    const BM_PixelMap<BM_PixelRgba32> pixels(image.bits(), static_cast<unsigned>(image.width()),
                                             static_cast<unsigned>(image.height()),
                                             static_cast<unsigned>(image.bytesPerLine()), false);
    if (rgb24)
        return CopiedFrom<BM_PixelRgb24>(pixels);
    return CopiedFrom<BM_PixelRgba32>(pixels);
}

// A map of the depth asked for from the straight RGBA pixels of our own readers.
std::unique_ptr<BM_Bitmap> MapAtDepth(std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> pixels, bool hasAlpha,
                                      unsigned int depth)
{
    if ((depth != 0 ? depth : hasAlpha ? 32 : 24) == 24)
        return CopiedFrom<BM_PixelRgb24>(*pixels);
    return pixels;
}

std::unique_ptr<BM_Bitmap> Decode(QByteArray bytes, const std::string& extension, unsigned int depth)
{
    const auto& byExtension = Readers().m_byExtension;
    const auto found = byExtension.find(LowerCase(extension));
    const QByteArray format = found != byExtension.end() ? found->second.m_format : QByteArray();
    // TGA has no signature at its start: only its extension tells it apart.
    // The image library's reader takes uncompressed true colour only.
    if (format == "tga") {
        auto pixels = std::make_unique<BM_PixelMap<BM_PixelRgba32>>();
        bool hasAlpha = false;
        if (!BM_TgaFile::Decode(bytes, *pixels, hasAlpha))
            return nullptr;
        return MapAtDepth(std::move(pixels), hasAlpha, depth);
    }
    // The image library would premultiply straight alpha, losing colour.
    if (format == "tiff") {
        auto pixels = std::make_unique<BM_PixelMap<BM_PixelRgba32>>();
        switch (BM_TiffFile::DecodeStraightAlpha(bytes, *pixels)) {
        case BM_TiffFile::Outcome::kDecoded:
            return MapAtDepth(std::move(pixels), true, depth);
        case BM_TiffFile::Outcome::kDamaged:
            return nullptr;
        case BM_TiffFile::Outcome::kNotStraightAlpha:
            break;
        }
    }
    if (!BM_ImageDataCheck::IsComplete(bytes))
        return nullptr;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return nullptr;
    QImageReader reader(&buffer, format);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return nullptr;
    const unsigned naturalDepth = image.hasAlphaChannel() ? 32 : 24;
    return MapFromImage(image, (depth != 0 ? depth : naturalDepth) == 24);
}

template <class P> bool IsMapOf(const BM_Bitmap& bitmap)
{
    return dynamic_cast<const BM_PixelMap<P>*>(&bitmap) != nullptr;
}

// Copies the rows of a map into a picture of the library's matching format.
template <class P> QImage ImageFromMap(const BM_PixelMap<P>& map, QImage::Format format)
{
    QImage image(static_cast<int>(map.GetWidth()), static_cast<int>(map.GetHeight()), format);
    if (image.isNull())
        return image;
    const size_t rowBytes = BM_PixelMap<P>::GetUnpackedRowByteSize(map.GetWidth());
    for (uint32_t y = 0; y < map.GetHeight(); ++y)
        std::memcpy(image.scanLine(static_cast<int>(y)), map.GetPixelAt(0, y), rowBytes);
    return image;
}

template <class P> QImage ConvertedImage(const BM_Bitmap& bitmap, QImage::Format format)
{
    BM_PixelMap<P> map;
    if (!Sg_Convert(map, bitmap) || map.GetWidth() != bitmap.GetWidth() || map.GetHeight() != bitmap.GetHeight())
        return {};
    return ImageFromMap(map, format);
}

// The picture handed to a writer: one-bit maps as one-bit pictures (1 white),
// grey maps as grey, 8- and 24-bit colour as RGB, 16- and 32-bit maps with
// their alpha. Null for anything the converters cannot read.
QImage ImageForWriter(const BM_Bitmap& bitmap)
{
    if (const auto* oneBit = dynamic_cast<const BM_PixelMap<BM_Pixel1>*>(&bitmap)) {
        QImage image = ImageFromMap(*oneBit, QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        return image;
    }
    if (IsMapOf<BM_PixelGray8>(bitmap) || IsMapOf<BM_Pixel4>(bitmap) || IsMapOf<BM_Pixel2>(bitmap))
        return ConvertedImage<BM_PixelGray8>(bitmap, QImage::Format_Grayscale8);
    switch (bitmap.GetPixelFormat() & 0xFF) {
    case 8:
    case 24:
        return ConvertedImage<BM_PixelRgb24>(bitmap, QImage::Format_RGB888);
    case 16:
    case 32:
        return ConvertedImage<BM_PixelRgba32>(bitmap, QImage::Format_RGBA8888);
    default:
        return {};
    }
}

bool Encode(const BM_Bitmap& bitmap, const QByteArray& format, unsigned int quality, QByteArray& bytes)
{
    if (format == kOwnTgaWriter)
        return BM_TgaFile::Encode(bitmap, bytes);
    const QImage image = ImageForWriter(bitmap);
    if (image.isNull())
        return false;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&buffer, format);
    writer.setQuality(static_cast<int>(std::min(quality, 100u)));
    return writer.write(image);
}

bool WriteFile(const PL_FileSpec& file, const char* data, size_t size)
{
    std::FILE* stream = file.get_fs("wb");
    if (stream == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, stream) == size;
    const bool closed = std::fclose(stream) == 0;
    return written && closed;
}

// The largest image file read. The image library decodes no picture of more than 256 MiB (its allocation limit), and
// an image file is never much larger than its picture, so no readable picture is refused; anything larger is taken
// for what it is not, and not read into memory.
constexpr qsizetype kMaxImageFileBytes = qsizetype(256) * 1024 * 1024;

bool ReadFile(const PL_FileSpec& file, QByteArray& bytes)
{
    // Only a regular file opens: a FIFO would block, and a device such as /dev/zero would never end.
    std::FILE* stream = file.get_fs("rb");
    if (stream == nullptr)
        return false;
    struct stat status = {};
    bool fits = fstat(fileno(stream), &status) == 0 && status.st_size <= kMaxImageFileBytes;
    if (fits) {
        bytes.reserve(static_cast<qsizetype>(status.st_size));
        char chunk[65536];
        size_t count = 0;
        // A file that grows while it is read is still read no further than the limit.
        while (bytes.size() <= kMaxImageFileBytes && (count = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
            bytes.append(chunk, static_cast<qsizetype>(count));
        fits = std::ferror(stream) == 0 && bytes.size() <= kMaxImageFileBytes;
    }
    std::fclose(stream);
    return fits;
}

} // namespace

bool BM_System::Initialize()
{
    return QT_Init::GetQuickTimeVersion() >= kRequiredVersion && !Writers().empty();
}

bool BM_System::IsFormatSupported(const UT_String& extension)
{
    if (extension.empty() || !Initialize())
        return false;
    return Readers().m_importers.Contains(LowerCase(UT_W2S(extension)));
}

bool BM_System::GetExtensionAndFilterForImport(UT_String& extension, UT_String& filter)
{
    extension = UT_String(u"bmp");
    return Readers().m_importers.BuildFilter(filter);
}

std::unique_ptr<BM_Bitmap> BM_System::Load(const PL_FileSpec& file, unsigned int depth)
{
    if (!Initialize())
        return nullptr;
    try {
        QByteArray bytes;
        if (!ReadFile(file, bytes))
            return nullptr;
        return Decode(std::move(bytes), UT_W2S(file.GetExtension()), depth);
    } catch (...) {
        return nullptr;
    }
}

bool BM_System::IsPicture(const PL_FileSpec& file)
{
    if (!Initialize())
        return false;
    // Only a regular file opens: a FIFO would block.
    std::FILE* stream = file.get_fs("rb");
    if (stream == nullptr)
        return false;
    std::fclose(stream);
    const auto& byExtension = Readers().m_byExtension;
    const auto found = byExtension.find(LowerCase(UT_W2S(file.GetExtension())));
    if (found == byExtension.end())
        return false;
    if (found->second.m_format == "tga")
        return true;
    QImageReader reader(QString::fromStdString(file.GetUTF8Path()), found->second.m_format);
    return reader.canRead();
}

bool BM_System::IsTooLarge(const PL_FileSpec& file)
{
    std::FILE* stream = file.get_fs("rb");
    if (stream == nullptr)
        return false;
    struct stat status = {};
    bool const statted = fstat(fileno(stream), &status) == 0;
    unsigned char header[18] = {};
    std::size_t const headerBytes = std::fread(header, 1, sizeof header, stream);
    std::fclose(stream);
    if (!statted)
        return false;
    if (status.st_size > kMaxImageFileBytes)
        return true;
    QSize size;
    const auto& byExtension = Readers().m_byExtension;
    const auto found = byExtension.find(LowerCase(UT_W2S(file.GetExtension())));
    if (found != byExtension.end() && found->second.m_format == "tga") {
        // TGA's width and height are the little-endian words at 12 and 14.
        if (headerBytes == sizeof header)
            size = QSize(header[12] | header[13] << 8, header[14] | header[15] << 8);
    } else {
        QImageReader reader(QString::fromStdString(file.GetUTF8Path()));
        size = reader.size();
    }
    return size.isValid() &&
           !BM_ImageDataCheck::IsWithinAllocationLimit(uint64_t(size.width()) * uint64_t(size.height()) * 4);
}

std::unique_ptr<BM_Bitmap> BM_System::Load(const BM_StoredBitmap& stored, unsigned int depth)
{
    if (!Initialize())
        return nullptr;
    try {
        QByteArray bytes(stored.GetBuffer(), static_cast<qsizetype>(stored.GetBufferSize()));
        return Decode(std::move(bytes), stored.GetExtension(), depth);
    } catch (...) {
        return nullptr;
    }
}

std::unique_ptr<BM_Bitmap> BM_System::LoadForTWAIN(const QImage* picture)
{
    if (picture == nullptr || picture->isNull())
        return nullptr;
    try {
        return MapFromImage(*picture, picture->depth() > 24);
    } catch (...) {
        return nullptr;
    }
}

bool BM_System::Store(const BM_Bitmap& bitmap, unsigned int quality, BM_StoredBitmap& stored)
{
    if (!Initialize())
        return false;
    const auto& writers = Writers();
    const auto writer = writers.find(LowerCase(stored.GetExtension()));
    if (writer == writers.end())
        return false;
    try {
        QByteArray bytes;
        if (!Encode(bitmap, writer->second, quality, bytes))
            return false;
        const auto size = static_cast<unsigned int>(bytes.size());
        stored.Allocate(size);
        stored.CopyBuffer(bytes.constData(), size);
        return true;
    } catch (...) {
        return false;
    }
}

bool BM_System::Save(const PL_FileSpec& file, const BM_Bitmap& bitmap, const char* extension, unsigned long type)
{
    BM_StoredBitmap stored(extension, type);
    if (!Store(bitmap, 80, stored))
        return false;
    return WriteFile(file, stored.GetBuffer(), stored.GetBufferSize());
}

bool BM_System::SaveTGAForVantle(const PL_FileSpec& file, const BM_Bitmap& bitmap)
{
    try {
        QByteArray bytes;
        if (!BM_TgaFile::Encode(bitmap, bytes))
            return false;
        return WriteFile(file, bytes.constData(), static_cast<size_t>(bytes.size()));
    } catch (...) {
        return false;
    }
}

bool BM_System::GetMimeTypeFromExtension(const std::string& extension, std::string& mimeType)
{
    if (extension.empty())
        return false;
    const auto& byExtension = Readers().m_byExtension;
    const auto found = byExtension.find(LowerCase(extension));
    if (found == byExtension.end() || found->second.m_mimeType.empty())
        return false;
    mimeType = found->second.m_mimeType;
    return true;
}
