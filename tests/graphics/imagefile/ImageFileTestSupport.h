#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ImageFileTest {

using Rgba32Map = BM_PixelMap<BM_PixelRgba32>;

// A smooth picture (so lossy formats keep it close) with every pixel
// different; alpha varies when withAlpha is set, else it is 255.
inline Rgba32Map Picture(uint32_t width, uint32_t height, bool withAlpha)
{
    Rgba32Map map(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            *map.GetPixelAt(x, y) = {uint8_t(40 + x * 160 / width), uint8_t(30 + y * 180 / height),
                                     uint8_t(200 - (x + y) * 100 / (width + height)),
                                     uint8_t(withAlpha ? 255 - (x * 7 + y * 11) % 200 : 255)};
    return map;
}

// The largest difference of any channel at any pixel; alpha only when asked.
template <class P> int LargestDifference(const Rgba32Map& expected, const BM_PixelMap<P>& actual, bool compareAlpha)
{
    int largest = 0;
    for (uint32_t y = 0; y < expected.GetHeight(); ++y)
        for (uint32_t x = 0; x < expected.GetWidth(); ++x) {
            const BM_PixelRgba32& e = *expected.GetPixelAt(x, y);
            const P& a = *actual.GetPixelAt(x, y);
            largest = std::max(
                {largest, std::abs(e.m_red - a.m_red), std::abs(e.m_green - a.m_green), std::abs(e.m_blue - a.m_blue)});
            if constexpr (requires { a.m_alpha; }) {
                if (compareAlpha)
                    largest = std::max(largest, std::abs(e.m_alpha - a.m_alpha));
            }
        }
    return largest;
}

inline QByteArray RgbaBytes(const Rgba32Map& map)
{
    QByteArray bytes;
    for (uint32_t y = 0; y < map.GetHeight(); ++y)
        bytes.append(reinterpret_cast<const char*>(map.GetPixelAt(0, y)), qsizetype(map.GetWidth()) * 4);
    return bytes;
}

inline PL_FileSpec SpecIn(const QTemporaryDir& folder, const QString& name)
{
    return PL_FileSpec(UT_String(folder.filePath(name)));
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// ImageMagick, the independent reader and writer the tests check against.
// Called by path so that nothing else on the search path stands in for it.
inline const QString kConvert = QStringLiteral("/usr/bin/convert");
inline const QString kIdentify = QStringLiteral("/usr/bin/identify");

inline bool HaveImageMagick()
{
    return QFileInfo(kConvert).isExecutable() && QFileInfo(kIdentify).isExecutable();
}

// Runs an ImageMagick program; returns its standard output, or fails the test.
inline QByteArray RunImageMagick(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace ImageFileTest

#define QD_REQUIRE_IMAGEMAGICK()                                                                                       \
    do {                                                                                                               \
        if (!ImageFileTest::HaveImageMagick())                                                                         \
            GTEST_SKIP() << "ImageMagick (/usr/bin/convert, /usr/bin/identify) is not installed";                      \
    } while (false)
