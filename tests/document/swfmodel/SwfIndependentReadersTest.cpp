// Files of our writer as two independent SWF readers see them: swf-parser (Node.js) and yaswfp's swfparser.
#include "SwfTestSupport.h"

#include "document/swfmodel/flaDump.h"
#include "foundation/files/PL_FileSpec.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Bytes = SwfTest::Bytes;

namespace {

// Used both for the header's frame count and for the number of ShowFrame tags, which have to
// agree.
constexpr int kIndependentFrames = 200;

// A movie of 550 × 400 pixels, version 5, at 12 frames a second: a red background and 200 frames (enough for the
// body to shrink under compression).
void WriteHandMadeMovie(flaDump& writer)
{
    writer.ChunkDump("FWS", 3);
    writer.DataU8(5);
    // The file length is not known yet; these four bytes at offset 4 are filled in at the end.
    writer.DataU32(0);
    // The frame rectangle: a field width of 15 bits, then x min, x max, y min and y max in twips,
    // 20 to a pixel. The fields are signed, so 14 bits would reach only 8191, too little for
    // 11000. The 65 bits are padded to 9 bytes.
    writer.Bits(15, 5);
    writer.Bits(0, 15);
    writer.Bits(11000, 15);
    writer.Bits(0, 15);
    writer.Bits(8000, 15);
    // The rate is 8.8 fixed point, so 12 goes into the high byte.
    writer.DataU16(12 << 8);
    writer.DataU16(kIndependentFrames);
    // A short tag header holds the code above six bits of length: code 9 with 3 bytes of color.
    writer.DataU16(9 << 6 | 3);
    writer.DataU8(255);
    writer.DataU8(0);
    writer.DataU8(0);
    for (int frame = 0; frame < kIndependentFrames; ++frame)
        writer.DataU16(1 << 6);
    // The End tag, code 0 with no body. Neither reader lists it, so the tests count one background
    // and 200 frames.
    writer.DataU16(0);
    // Taken after the last tag so that it covers the whole file: 8 + 9 + 4 + 5 + 400 + 2 = 428
    // bytes.
    auto const length = static_cast<std::uint32_t>(writer.GetCurrentPosition());
    writer.FixData(4, &length, 32, 32, false);
}

} // namespace

TEST(SwfIndependentReaders, AHandMadeMovieReadsTheSamePlainAndCompressed)
{
    QTemporaryDir folder;
    for (bool const compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        QString const file = folder.filePath(compress ? "compressed.swf" : "plain.swf");
        flaDump writer(550);
        WriteHandMadeMovie(writer);
        bool compressed = compress;
        ASSERT_TRUE(writer.WriteFileOnDisk(PL_FileSpec(file.toUtf8().constData()), compressed));
        // Stops the run if the outcome is not the requested form, so that a plain file is not
        // checked as a compressed one.
        ASSERT_EQ(compressed, compress);
        // Compressed files exist only from version 6 on, so the 5 in the header is expected to be
        // raised when compressing.
        std::uint8_t const version = compress ? 6 : 5;

        QJsonObject const parsed = SwfTest::ReadWithSwfParser(file);
        QJsonObject const header = parsed["header"].toObject();
        EXPECT_EQ(header["swfVersion"].toInt(), version);
        EXPECT_EQ(header["frameCount"].toInt(), kIndependentFrames);
        EXPECT_EQ(header["frameRate"].toObject()["value"].toDouble(), 12);
        QJsonObject const frame = header["frameSize"].toObject();
        EXPECT_EQ(frame["xMin"].toInt(), 0);
        EXPECT_EQ(frame["xMax"].toInt(), 11000);
        EXPECT_EQ(frame["yMin"].toInt(), 0);
        EXPECT_EQ(frame["yMax"].toInt(), 8000);
        QJsonArray const tags = parsed["tags"].toArray();
        ASSERT_EQ(tags.size(), 1 + kIndependentFrames);
        EXPECT_EQ(tags[0].toObject()["typeName"].toString(), "SetBackgroundColor");
        EXPECT_EQ(tags[0].toObject()["color"].toObject()["r"].toInt(), 255);
        for (int frame = 1; frame <= kIndependentFrames; ++frame)
            EXPECT_EQ(tags[frame].toObject()["typeName"].toString(), "ShowFrame");

        QJsonObject const yaswfp = SwfTest::ReadWithYaswfp(file);
        QJsonObject const yaswfpHeader = yaswfp["header"].toObject();
        EXPECT_EQ(yaswfpHeader["Signature"].toString(), compress ? "CWS" : "FWS");
        EXPECT_EQ(yaswfpHeader["Version"].toInt(), version);
        // The header gives the uncompressed length in both forms, so the writer's size is right
        // for either file.
        EXPECT_EQ(yaswfpHeader["FileLength"].toInt(), static_cast<int>(writer.GetSize()));
        EXPECT_EQ(yaswfpHeader["FrameCount"].toInt(), kIndependentFrames);
        EXPECT_EQ(yaswfpHeader["FrameSize"].toArray(), (QJsonArray{0, 11000, 0, 8000}));
        QJsonArray const yaswfpTags = yaswfp["tags"].toArray();
        ASSERT_EQ(yaswfpTags.size(), 1 + kIndependentFrames);
        EXPECT_EQ(yaswfpTags[0].toObject()["kind"].toString(), "SetBackgroundColor");
        EXPECT_EQ(yaswfpTags[0].toObject()["BackgroundColor"].toArray(), (QJsonArray{255, 0, 0}));
        // The background is at index 0, so this index is the last tag.
        EXPECT_EQ(yaswfpTags[kIndependentFrames].toObject()["kind"].toString(), "ShowFrame");
    }
}
