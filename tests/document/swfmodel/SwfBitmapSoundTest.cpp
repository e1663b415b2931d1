// Bitmap characters and sounds: their tags written and read, the forms the decoder gets, the rate codes and the MP3
// frame headers.
#include "SwfTestSupport.h"
#include "document/media/SoundTestFiles.h"

#include "document/swfmodel/flaBitsJpeg.h"
#include "document/swfmodel/flaBitsJpeg2.h"
#include "document/swfmodel/flaBitsJpeg3.h"
#include "document/swfmodel/flaBitsLossless.h"
#include "document/swfmodel/flaBitsLossless2.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaJPEGContainer.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaRead.h"
#include "document/swfmodel/flaSound.h"
#include "document/swfmodel/flaStreamedSound.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

using Bytes = SwfTest::Bytes;
using SwfTest::Join;
using SwfTest::U32;

namespace {

// The values wrap at 256, so byte i holds (first + i) % 256. A slice that starts at the wrong
// offset therefore shows up by its first value.
Bytes Counting(std::size_t count, std::uint8_t first = 0)
{
    Bytes bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// A reader standing after the header of the one tag in the bytes.
struct TagReader
{
    explicit TagReader(Bytes bytes) : data(std::move(bytes)), reader(static_cast<int>(data.size()), data.data())
    {
        code = reader.GetTag();
    }
    // Must stay declared before reader: members are initialised in declaration order, and reader
    // is constructed from data's size and pointer.
    Bytes data;
    flaRead reader;
    int code;
};

// Writes the bitmap as a tag and reads it into a fresh object. The checks are EXPECT because an
// ASSERT cannot return from a function with a result, so after a failure the caller still gets an
// object to look at.
template <class Bitmap> std::unique_ptr<Bitmap> ReadBitmapBack(Bitmap const& written, int code)
{
    TagReader tag(SwfTest::Written([&](flaDump& w) { written.DumpInFile(w); }));
    EXPECT_EQ(tag.code, code);
    auto read = std::make_unique<Bitmap>();
    read->ReadFromFile(tag.reader);
    EXPECT_FALSE(tag.reader.Failed());
    return read;
}

} // namespace

TEST(SwfBitmaps, JpegBodiesAndTheFormsTheDecoderGets)
{
    // JPEG3: L = 1000 of 1500 bytes after the id: 1000 JPEG bytes and 496 of alpha.
    flaBitsJpeg3 jpeg3(Join({U32(1000), Counting(1496)}));
    jpeg3.SetId(4);
    Bytes const jpeg3Tag = SwfTest::Written([&](flaDump& w) { jpeg3.DumpInFile(w); });
    // The header is little-endian: 0x08FF is 35 * 64 + 63, tag code 35 with the mark for a 32-bit
    // length. That length, 0x05DE, is 1502: the id's 2 bytes and the 1500 of the body.
    EXPECT_EQ(Bytes(jpeg3Tag.begin(), jpeg3Tag.begin() + 8), (Bytes{0xFF, 0x08, 0xDE, 0x05, 0, 0, 4, 0}));
    TagReader tag(jpeg3Tag);
    EXPECT_EQ(tag.code, 35);
    flaBitsJpeg3 read;
    read.ReadFromFile(tag.reader);
    EXPECT_EQ(read.GetId(), 4);
    flaBitsJpegBase::JPEGData data;
    read.InitJpegData(data);
    EXPECT_EQ(data.jpegSize, 1000);
    EXPECT_EQ(data.alphaSize, 496);
    // The JPEG bytes lie in one piece in the body, so nothing has to be joined for the decoder;
    // compare DefineBits below, where owned is true.
    EXPECT_FALSE(data.owned);
    EXPECT_EQ(data.jpeg[0], 0);
    // Alpha starts right behind the JPEG part, at counting byte 1000, which has wrapped to 232.
    EXPECT_EQ(data.alpha[0], 1000 % 256);

    // JPEG2 behind FF D9 FF D8: the data from its fifth byte.
    flaBitsJpeg2 marked(Join({{0xFF, 0xD9, 0xFF, 0xD8}, Counting(10, 1)}));
    flaBitsJpegBase::JPEGData markedData;
    marked.InitJpegData(markedData);
    EXPECT_EQ(markedData.jpegSize, 10);
    EXPECT_EQ(markedData.jpeg[0], 1);
    flaBitsJpeg2 plain(Counting(10, 1));
    flaBitsJpegBase::JPEGData plainData;
    plain.InitJpegData(plainData);
    EXPECT_EQ(plainData.jpegSize, 10);
    // 21 * 64 + 63 is 0x057F, whose low byte is 0x7F. The long header is used although the 12
    // bytes of id and data would fit the short form, which would give 0x4C.
    EXPECT_EQ(SwfTest::Written([&](flaDump& w) { plain.DumpInFile(w); })[0], 0x7F);

    // DefineBits: the movie's tables without their end marker, then the data without its start marker.
    flaMovie movie;
    // Of these six bytes FF D8 7 8 remain, and of the bitmap's own data 20 21, which makes the six
    // bytes expected below. The movie has to outlive the bitmap's use, as the bitmap is given a
    // pointer to it.
    movie.SetJPEGTables({0xFF, 0xD8, 7, 8, 0xFF, 0xD9});
    flaBitsJpeg shared(&movie, {0xFF, 0xD8, 20, 21});
    flaBitsJpegBase::JPEGData sharedData;
    shared.InitJpegData(sharedData);
    EXPECT_TRUE(sharedData.owned);
    // ASSERT, because the next check reads six bytes through the bare pointer.
    ASSERT_EQ(sharedData.jpegSize, 6);
    EXPECT_EQ(Bytes(sharedData.jpeg, sharedData.jpeg + 6), (Bytes{0xFF, 0xD8, 7, 8, 20, 21}));
    EXPECT_EQ(SwfTest::Written([&](flaDump& w) { shared.DumpInFile(w); })[0], 0xBF);
}

TEST(SwfBitmaps, BodiesTooShortForTheirJpegGiveNone)
{
    struct Row
    {
        char const* name;
        // A factory rather than a ready bitmap, since DefineBits needs the movie, which is made
        // afresh for each row inside the loop.
        std::function<std::unique_ptr<flaBitsJpegBase>(flaMovie const&)> make;
        std::vector<std::uint8_t> tables;
    };
    for (Row const& row : {
             Row{"JPEG3 length past the body",
                 [](flaMovie const&) {
                     // One byte short of the announced length, the closest case that has to be
                     // refused.
                     return std::make_unique<flaBitsJpeg3>(Join({U32(1000), Counting(999)}));
                 },
                 {}},
             Row{"JPEG3 length of 4 GiB",
                 [](flaMovie const&) {
                     // As a signed 32-bit number this length is -1, and adding the 4 bytes of the
                     // length field in 32 bits would wrap to 3. A bounds check done either way
                     // would let it through.
                     return std::make_unique<flaBitsJpeg3>(Join({U32(0xFFFFFFFF), Counting(10)}));
                 },
                 {}},
             Row{"JPEG3 body of 3 bytes",
                 [](flaMovie const&) { return std::make_unique<flaBitsJpeg3>(Counting(3)); },
                 {}},
             Row{"DefineBits body of one byte",
                 [](flaMovie const& movie) { return std::make_unique<flaBitsJpeg>(&movie, Bytes{0xFF}); },
                 {0xFF, 0xD8, 0xFF, 0xD9}},
             Row{"JPEG tables of one byte",
                 [](flaMovie const& movie) {
                     return std::make_unique<flaBitsJpeg>(&movie, Bytes{0xFF, 0xD8, 1});
                 },
                 {0xFF}},
             Row{"JPEG2 of only the markers",
                 [](flaMovie const&) {
                     // Once the four marker bytes are passed over, nothing is left, and an empty
                     // rest counts as no JPEG.
                     return std::make_unique<flaBitsJpeg2>(Bytes{0xFF, 0xD9, 0xFF, 0xD8});
                 },
                 {}},
         }) {
        SCOPED_TRACE(row.name);
        flaMovie movie;
        movie.SetJPEGTables(row.tables);
        flaBitsJpegBase::JPEGData data;
        // The bitmap is a temporary that dies at the end of this statement, so the pointers in
        // data may be compared with null afterwards but not followed.
        row.make(movie)->InitJpegData(data);
        EXPECT_EQ(data.jpegSize, 0);
        EXPECT_EQ(data.jpeg, nullptr);
        EXPECT_EQ(data.alpha, nullptr);
    }
}

TEST(SwfBitmaps, LosslessBitmapsAreKeptAsStored)
{
    flaBitsLossless mapped;
    mapped.SetId(3);
    // 256 colours do not fit the one-byte table field. It holds the count less one, 255, and
    // reading has to add the one again.
    mapped.Set(3, 20, 10, 256, Counting(50));
    Bytes const tag = SwfTest::Written([&](flaDump& w) { mapped.DumpInFile(w); });
    // Long header, length 50 + 7 + 1, the id, format, width, height and the table byte 255.
    EXPECT_EQ(Bytes(tag.begin(), tag.begin() + 14), (Bytes{0x3F, 0x05, 58, 0, 0, 0, 3, 0, 3, 20, 0, 10, 0, 255}));
    auto const read = ReadBitmapBack(mapped, 20);
    EXPECT_EQ(read->GetColourCount(), 256);
    // The counting bytes are no zlib stream, so equality here also shows that neither writing nor
    // reading tries to inflate or repack them.
    EXPECT_EQ(read->GetData(), mapped.GetData());
    EXPECT_EQ(read->GetWidth(), 20);

    flaBitsLossless2 direct;
    direct.SetId(5);
    // Format 5 has no colour table, hence the count 0. The data are 2 * 2 pixels of 4 bytes.
    direct.Set(5, 2, 2, 0, Counting(16));
    Bytes const directTag = SwfTest::Written([&](flaDump& w) { direct.DumpInFile(w); });
    // 0x093F is 36 * 64 + 63. The length 23 is 16 bytes of data and 7 of id, format, width and
    // height; without a colour table the extra byte is absent.
    EXPECT_EQ(Bytes(directTag.begin(), directTag.begin() + 6), (Bytes{0x3F, 0x09, 23, 0, 0, 0}));
    auto const directRead = ReadBitmapBack(direct, 36);
    EXPECT_EQ(directRead->GetFormat(), 5);
    EXPECT_EQ(directRead->GetData(), direct.GetData());

    flaJPEGContainer container;
    auto bitmap = std::make_unique<flaBitsJpeg2>();
    bitmap->SetId(9);
    // The container takes over the bitmap and hands back a plain pointer, by which the lookup can
    // be checked for identity. The id has to be set beforehand, as Find goes by it.
    flaBitsJpegBase* const held = container.Add(std::move(bitmap));
    EXPECT_EQ(container.Find(9), held);
    EXPECT_EQ(container.Find(10), nullptr);
}

TEST(SwfSounds, RateCodesAndMp3Headers)
{
    struct Rate
    {
        unsigned rate;
        int flag;
    };
    // Each pair lies on either side of a step between two codes. For example 33075 is exactly
    // halfway between 22050 and 44100 and still goes to the lower code, while 33076 goes to the
    // upper one.
    for (Rate const row : {Rate{5500, 0}, Rate{8250, 0}, Rate{8251, 1}, Rate{16537, 1}, Rate{16538, 2}, Rate{33075, 2},
                           Rate{33076, 3}, Rate{44100, 3}}) {
        SCOPED_TRACE(row.rate);
        EXPECT_EQ(flaSound::SampleRateFlag(row.rate), row.flag);
    }

    struct Header
    {
        unsigned long header;
        // Kept apart from the two rates because these are decoded from their own bits even when
        // the header as a whole is refused.
        bool valid;
        unsigned rate;
        unsigned bitRate;
    };
    for (Header const row : {
             // Traced: FB is 111 11 01 1, the end of the sync, the version, the layer and the
             // protection bit. 90 is 1001 00 0 0, bit-rate index 9 and sampling index 0. The same
             // index 9 means 80 kbit/s in the MPEG-2 rows.
             Header{0xFFFB9064, true, 44100, 128000}, // MPEG-1 layer III, 128 kbit/s, 44.1 kHz
             Header{0xFFFB94C4, true, 48000, 128000}, // 48 kHz, mono
             Header{0xFFFB9800, true, 32000, 128000}, Header{0xFFF39064, true, 22050, 80000}, // MPEG-2
             Header{0xFFF39864, true, 16000, 80000}, Header{0xFFE39064, true, 11025, 80000},  // MPEG-2.5
             Header{0xFFEB9064, false, 11025, 80000},                                         // version 01 is reserved
             Header{0xFFF99064, false, 44100, 128000},                                        // layer 00 is reserved
             Header{0xFFFBF064, false, 44100, 0},                                             // bit-rate index 15
             Header{0xFFFB9C64, false, 0, 128000},                                            // sampling index 3
             Header{0xFFFB9066, false, 44100, 128000},                                        // emphasis 10
             Header{0xFF7B9064, false, 44100, 128000},                                        // no sync
         }) {
        SCOPED_TRACE(row.header);
        EXPECT_EQ(flaSound::IsValidMP3FrameHeader(row.header), row.valid);
        EXPECT_EQ(flaSound::MP3SamplingRate(row.header), row.rate);
        EXPECT_EQ(flaSound::MP3BitRate(row.header), row.bitRate);
    }

    // The scan stops at the first candidate: 0xFF bytes not followed by three set bits are passed over.
    std::istringstream leading(std::string("\xFF\x12\xFF\x00\xFF\xFB\x90\x64", 8));
    // The string is built with an explicit length, since the zero byte inside the literal would
    // otherwise end it after three bytes.
    EXPECT_TRUE(flaSound::IsMP3(leading));
    // On success the stream stands on the first byte of the header found, so a caller can read the
    // frame from there.
    EXPECT_EQ(leading.tellg(), 4);
    // FF FF already has the three set bits and so is the candidate, but its bit-rate index is 15.
    // The sound header at offset 4 is not tried any more.
    std::istringstream invalidFirst(std::string("\xFF\xFF\xFF\xFF\xFF\xFB\x90\x64", 8));
    EXPECT_FALSE(flaSound::IsMP3(invalidFirst));
    // The last FF has no byte after it, so the scan must end at the end of the stream without a
    // candidate.
    std::istringstream none(std::string("\x01\x02\xFF", 3));
    EXPECT_FALSE(flaSound::IsMP3(none));
}

TEST(SwfSounds, DefineSoundWrittenOnceAndReadBack)
{
    struct Row
    {
        char const* name;
        flaSound::CompressFormat_e format;
        unsigned rate;
        std::uint16_t size;
        std::uint16_t channels;
        // Four bits of format, two of rate code, one for 16 bits, one for stereo. 0x1B is 0001 10
        // 1 1: ADPCM, code 2 for 22050, 16-bit, stereo.
        std::uint8_t formatByte;
    };
    for (Row const& row : {
             Row{"8-bit mono", flaSound::kUncompressed, 5500, 8, 1, 0x00},
             Row{"16-bit stereo ADPCM", flaSound::kADPCM, 22050, 16, 2, 0x1B},
             Row{"MP3 at 44100", flaSound::kMP3, 44100, 16, 2, 0x2F},
         }) {
        SCOPED_TRACE(row.name);
        flaSound sound;
        sound.SetId(12);
        sound.SetCompressFormat(row.format);
        sound.SetSampleRate(row.rate);
        sound.SetSampleSize(row.size);
        sound.SetChannels(row.channels);
        sound.SetSampleCount(1234);
        sound.SetSamples(Counting(40));
        flaDump writer(550);
        sound.DumpSoundInFile(writer);
        // The second call must add nothing; the size check below has room for one tag.
        sound.DumpSoundInFile(writer);
        Bytes const bytes = writer.GetBuffer();
        std::size_t const seek = row.format == flaSound::kMP3 ? 2 : 0;
        // Long header, id, format byte, sample count, for MP3 the two seek bytes, then the data.
        // The format byte thus stands at index 8.
        ASSERT_EQ(bytes.size(), 6 + 2 + 1 + 4 + seek + 40);
        EXPECT_EQ(bytes[8], row.formatByte);

        TagReader tag(bytes);
        EXPECT_EQ(tag.code, 14);
        flaSound read;
        read.ReadSoundFromFile(tag.reader);
        EXPECT_EQ(read.GetId(), 12);
        EXPECT_EQ(read.GetCompressFormat(), row.format);
        EXPECT_EQ(read.GetSampleRate(), row.rate);
        EXPECT_EQ(read.GetSampleSize(), row.size);
        EXPECT_EQ(read.GetChannels(), row.channels);
        EXPECT_EQ(read.GetSampleCount(), 1234u);
        // For MP3 this also shows that the two seek bytes were split off and not left at the front
        // of the samples.
        EXPECT_EQ(read.GetSamples().GetBytes(), Counting(40));
        EXPECT_TRUE(read.IsSupported());
    }
}

TEST(SwfSounds, UncompressedDataIsWhatTheTagHoldsAndOtherCodecsAreUnsupported)
{
    struct Row
    {
        char const* name;
        std::uint8_t formatByte;
        std::uint32_t sampleCount;
        bool supported;
    };
    // 0x0F is 16-bit stereo, 4 bytes a sample, so the count 0xFFFFFFFF announces nearly 16 GiB.
    // The tag has 8 bytes of data, and that is what the size must follow. The upper half byte
    // holds the codec: 0, 3, 6 and 11.
    for (Row const& row : {Row{"16 GiB announced", 0x0F, 0xFFFFFFFF, true}, Row{"little-endian", 0x3F, 5, true},
                           Row{"Nellymoser", 0x6F, 100, false}, Row{"Speex", 0xBF, 100, false}}) {
        SCOPED_TRACE(row.name);
        Bytes const body = Join({{1, 0, row.formatByte}, U32(row.sampleCount), Counting(8)});
        TagReader tag(Join({SwfTest::TagHeader(14, static_cast<std::uint32_t>(body.size())), body}));
        flaSound read;
        read.ReadSoundFromFile(tag.reader);
        EXPECT_EQ(read.GetSize(), 8u);
        // The two unsupported codecs are reported as uncompressed too, so this value alone does
        // not say that the samples can be played; IsSupported and the raw code from GetFileFormat
        // do.
        EXPECT_EQ(read.GetCompressFormat(), flaSound::kUncompressed);
        EXPECT_EQ(read.IsSupported(), row.supported);
        EXPECT_EQ(read.GetFileFormat(), row.formatByte >> 4);
    }
}

TEST(SwfSounds, StreamsHeadsAndBlocks)
{
    flaStreamedSound stream;
    // Before Activate the stream has no head to write, so a movie without streamed sound gets no
    // tag.
    EXPECT_TRUE(SwfTest::Written([&](flaDump& w) { stream.DumpHeader(w); }).empty());
    stream.Activate(1837);
    // 0x0B44 is 45 * 64 + 4, a short header for 4 bytes. 0x1B stands for ADPCM, 22050, 16-bit,
    // stereo, and 0x072D is the 1837 given to Activate.
    EXPECT_EQ(SwfTest::Written([&](flaDump& w) { stream.DumpHeader(w); }), (Bytes{0x44, 0x0B, 0x00, 0x1B, 0x2D, 0x07}));
    flaBuffer empty;
    EXPECT_TRUE(SwfTest::Written([&](flaDump& w) { stream.DumpBlock(w, empty); }).empty());
    flaBuffer block;
    block.SetData(Counting(5));
    // 0x04FF is 19 * 64 + 63: a block takes the long header even for five bytes.
    EXPECT_EQ(SwfTest::Written([&](flaDump& w) { stream.DumpBlock(w, block); }),
              (Bytes{0xFF, 0x04, 5, 0, 0, 0, 0, 1, 2, 3, 4}));

    // An MP3 stream: the head, then a block with its sample count and seek samples.
    flaSound head;
    head.ConvertToStream();
    head.SetCompressFormat(flaSound::kMP3);
    head.SetSampleRate(22050);
    head.SetSampleSize(16);
    head.SetChannels(1);
    head.SetSampleCount(576);
    flaBuffer mp3Block;
    mp3Block.SetData(Counting(6));
    mp3Block.SetSampleCount(576);
    // Negative on purpose, since the field is signed and has to come back with its sign.
    mp3Block.SetSeekSamples(-3);
    Bytes const bytes = SwfTest::Written([&](flaDump& w) {
        head.DumpSoundStreamInFile(w);
        // The repeated head must leave no second tag. The reader below expects the block, code 19,
        // directly after the first head.
        head.DumpSoundStreamInFile(w);
        head.DumpSoundStreamBlockInFile(w, mp3Block);
    });
    flaRead reader(static_cast<int>(bytes.size()), bytes.data());
    ASSERT_EQ(reader.GetTag(), 45);
    flaSound read;
    read.ReadSoundStreamFromFile(true, reader);
    EXPECT_TRUE(read.IsStream());
    EXPECT_EQ(read.GetCompressFormat(), flaSound::kMP3);
    EXPECT_EQ(read.GetSampleRate(), 22050u);
    EXPECT_EQ(read.GetChannels(), 1);
    EXPECT_EQ(read.GetSampleCount(), 576u);
    // Going to the tag's end makes the next GetTag start on a header, wherever reading the head's
    // fields stopped.
    reader.SetPosition(reader.GetTagEnd());
    ASSERT_EQ(reader.GetTag(), 19);
    // A block does not name its codec, so it is read through the sound that read the head; from
    // there it is known that four bytes of count and seek come before the data.
    auto const readBlock = read.ReadSoundStreamBlockFromFile(reader);
    EXPECT_EQ(readBlock->GetSampleCount(), 576);
    EXPECT_EQ(readBlock->GetSeekSamples(), -3);
    EXPECT_EQ(readBlock->GetBytes(), Counting(6));
    EXPECT_EQ(reader.GetPosition(), bytes.size());
}

TEST(SwfSounds, Mp3FilesAreTakenAsTheyAreOnlyAtTheRatesAMovieHolds)
{
    QTemporaryDir folder;
    struct Row
    {
        int rate;
        // The rate that the file's own rate falls to by the code steps: 32000 is below 33075 and
        // so becomes 22050. Where the two differ, the sound would play at the wrong speed and is
        // not supported.
        unsigned movieRate;
        bool supported;
    };
    for (Row const& row : {Row{48000, 44100, false}, Row{44100, 44100, true}, Row{32000, 22050, false},
                           Row{22050, 22050, true}, Row{16000, 11025, false}}) {
        SCOPED_TRACE(row.rate);
        QString const path = folder.filePath(QString("tone%1.mp3").arg(row.rate));
        // The tag and the Xing frame are switched off so that the file starts with an ordinary
        // sound frame.
        ASSERT_FALSE(RunTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                        QString("sine=frequency=440:duration=0.5:sample_rate=%1").arg(row.rate), "-ac",
                                        "1", "-c:a", "libmp3lame", "-id3v2_version", "0", "-write_xing", "0", path})
                         .isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray const bytes = file.readAll();
        UT_SharedPtr<MMX_SoundData> data(new MMX_SoundData());
        ASSERT_TRUE(data->ImportFile_priv(bytes.constData(), static_cast<unsigned long>(bytes.size()), u"tone.mp3"));
        flaSound sound(data);
        EXPECT_EQ(sound.RipInfo(), 1);
        EXPECT_EQ(sound.GetCompressFormat(), flaSound::kMP3);
        EXPECT_EQ(sound.GetSampleRate(), row.movieRate);
        EXPECT_EQ(sound.IsSupported(), row.supported);
        EXPECT_EQ(sound.GetChannels(), 1);
        // The count is the same for all five files, so it does not measure them: half a second at
        // 44100 is about 22050 samples.
        EXPECT_EQ(sound.GetSampleCount(), 0x7FFFFFFFu);
        EXPECT_EQ(sound.GetSize(), static_cast<std::uint32_t>(bytes.size()));
    }

    // WAV data is converted by the exporter.
    QString const wav = folder.filePath("tone.wav");
    ASSERT_FALSE(RunTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=0.1", wav}).isEmpty());
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const bytes = file.readAll();
    UT_SharedPtr<MMX_SoundData> data(new MMX_SoundData());
    ASSERT_TRUE(data->ImportFile_priv(bytes.constData(), static_cast<unsigned long>(bytes.size()), u"tone.wav"));
    flaSound sound(data);
    // The result 0 goes with an empty sound: none of the WAV bytes are taken over.
    EXPECT_EQ(sound.RipInfo(), 0);
    EXPECT_EQ(sound.GetSize(), 0u);
}
