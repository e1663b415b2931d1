// An exported movie as programs of others read it: two independent SWF readers read the whole file, FFmpeg decodes
// the plain JPEG bitmaps, libjpeg's djpeg decodes the JPEG part of every bitmap with alpha, and the alpha inflates
// to one byte per pixel of the picture.
#include "document/flash/support/FlashExportTestSupport.h"
#include "document/scene/SceneTestSupport.h"
#include "document/swfmodel/SwfTestSupport.h"

#include "document/flash/FL_FlashExport.h"
#include "document/swfmodel/flaBitsJpeg2.h"
#include "document/swfmodel/flaBitsJpeg3.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/files/PL_FileSpec.h"
#include "graphics/color/CM_PaletteList.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

// The program's standard output, or an empty array and a failure naming why.
QByteArray IndependentDecoders_Run(QString const& program, QStringList const& arguments)
{
    // The process object is local, so a program that is still running after the time limit is
    // killed when the function returns.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(60000)) {
        ADD_FAILURE() << "cannot run " << program.toStdString() << " (scripts/setup installs it)";
        return {};
    }
    // A crash and a non-zero exit code are told apart by Qt, so both are checked before the output
    // counts as a result.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " refused " << arguments.join(' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    // Standard output and standard error are kept apart by default, so messages cannot mix with
    // the picture bytes returned here.
    return process.readAllStandardOutput();
}

// A size of zero by zero stands for an unreadable picture, which then fails the callers'
// comparisons with the expected size.
struct IndependentDecoders_Size
{
    int width = 0;
    int height = 0;
};

// The picture size of a binary PPM ("P6 width height 255" then the pixels), whose pixels must all be there.
IndependentDecoders_Size IndependentDecoders_PpmSize(QByteArray const& ppm)
{
    // Collapsing white space lets the header be split whether it uses spaces or line breaks. Pixel
    // bytes within the first 64 may add further fields, so the count has a lower limit only.
    QList<QByteArray> const fields = ppm.left(64).simplified().split(' ');
    if (fields.size() < 4 || fields[0] != "P6")
        return {};
    IndependentDecoders_Size const size{fields[1].toInt(), fields[2].toInt()};
    if (ppm.size() < size.width * size.height * 3)
        return {};
    return size;
}

// The project has three frames. The cells a, a, b give two opaque bitmaps, and x, -, x gives one
// bitmap with alpha around an empty cell, which is where the tag counts in the test come from.
class IndependentDecoders : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
        // The next id is asked for separately at each call, after the level before it has been
        // added, so the two levels do not share one.
        scene->AddLevel(
            FlashExportTestSupport::MakeBitmapLevel("Sky", scene->GetNextLevelId(), {"a", "a", "b"}, false, 64, 48));
        scene->AddLevel(
            FlashExportTestSupport::MakeBitmapLevel("Bird", scene->GetNextLevelId(), {"x", "-", "x"}, true, 30, 20));
    }

    QString Export()
    {
        FL_FlashExport engine(true, 24, 320, 240, false, false, 80, false, m_project->GetMainPaletteList(), nullptr,
                              nullptr);
        QString const path = m_folder.filePath("birds.swf");
        EXPECT_TRUE(FlashExportTestSupport::ExportProject(engine, *m_project, PL_FileSpec(path.toUtf8().constData())))
            << engine.GetWriteError().utf8();
        return path;
    }

    // The file object closes on return, which flushes the bytes before another program opens the
    // path. Saving under a name already used replaces the earlier contents.
    QString Save(char const* name, std::uint8_t const* bytes, std::size_t size)
    {
        QString const path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<char const*>(bytes), static_cast<qint64>(size));
        return path;
    }

    // The folder is deleted along with the fixture, so the paths returned by Export and Save hold
    // only during the test.
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(IndependentDecoders, ReadTheExportedMovieAndDecodeItsBitmaps)
{
    QString const path = Export();

    QJsonObject const parsed = SwfTest::ReadWithSwfParser(path);
    EXPECT_EQ(parsed["header"].toObject()["frameCount"].toInt(), 3);
    QJsonObject const yaswfp = SwfTest::ReadWithYaswfp(path);
    EXPECT_EQ(yaswfp["header"].toObject()["FrameCount"].toInt(), 3);
    // yaswfp names the JPEG3 tag without parsing it (an UnknownObject); nothing may fail to read.
    QStringList const names = SwfTest::TagNames(yaswfp["tags"].toArray(), "name");
    // Repeated cells do not repeat the bitmap: a is used twice and x twice, yet there are just two
    // plain tags and one with alpha.
    EXPECT_EQ(names.count("DefineBitsJPEG2"), 2) << names.join(' ').toStdString();
    EXPECT_EQ(names.count("DefineBitsJPEG3"), 1) << names.join(' ').toStdString();
    EXPECT_EQ(names.count("ShowFrame"), 3);
    EXPECT_EQ(SwfTest::TagNames(yaswfp["tags"].toArray(), "kind").count("FailingObject"), 0);

    // The movie is also read back with the project's own reader, to get at the bytes of each
    // bitmap for the outside decoders.
    flaMovie movie;
    ASSERT_TRUE(movie.ReadMovieFromFile(PL_FileSpec(path.toUtf8().constData()), nullptr));
    int plain = 0;
    int withAlpha = 0;
    for (std::size_t index = 0; index < movie.GetJPEGs().size(); ++index) {
        flaBitsJpegBase const* jpeg = movie.GetJPEGs()[index];
        std::vector<std::uint8_t> const& body = jpeg->GetData();
        if (dynamic_cast<flaBitsJpeg2 const*>(jpeg)) {
            ++plain;
            QString const file = Save("plain.jpg", body.data(), body.size());
            // The final dash sends the decoded picture to standard output, where Run collects it.
            QByteArray const ppm = IndependentDecoders_Run(
                "ffmpeg", {"-v", "error", "-i", file, "-f", "image2pipe", "-vcodec", "ppm", "-"});
            IndependentDecoders_Size const size = IndependentDecoders_PpmSize(ppm);
            EXPECT_EQ(size.width, 64);
            EXPECT_EQ(size.height, 48);
            continue;
        }
        ASSERT_TRUE(dynamic_cast<flaBitsJpeg3 const*>(jpeg));
        ++withAlpha;
        ASSERT_GE(body.size(), 4u);
        // The body starts with the length of the JPEG part, lowest byte first: 0x34, 0x12, 0, 0
        // means 4660. The top byte is widened before the shift, since a value of 128 or more would
        // reach the sign bit of an int.
        std::uint32_t const length = body[0] | body[1] << 8 | body[2] << 16 | std::uint32_t{body[3]} << 24;
        // The sum is formed in size_t and checked before the pointer and length are used, because
        // everything after the JPEG part is taken as alpha.
        ASSERT_LE(4 + std::size_t{length}, body.size());
        QString const file = Save("alpha.jpg", body.data() + 4, length);
        IndependentDecoders_Size const size = IndependentDecoders_PpmSize(IndependentDecoders_Run("djpeg", {file}));
        // 30 pixels padded to a multiple of 4.
        EXPECT_EQ(size.width, 32);
        EXPECT_EQ(size.height, 20);
        // The picture needs 32 × 20 = 640 bytes. The spare one lets a stream that is a byte too
        // long show up as 641 in the count below.
        std::vector<std::uint8_t> alpha(static_cast<std::size_t>(32 * 20) + 1);
        // Holds the room available on entry and the number of bytes written on return.
        uLongf inflated = static_cast<uLongf>(alpha.size());
        EXPECT_EQ(
            uncompress(alpha.data(), &inflated, body.data() + 4 + length, static_cast<uLong>(body.size() - 4 - length)),
            Z_OK);
        EXPECT_EQ(inflated, 32u * 20u);
    }
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(withAlpha, 1);
}
