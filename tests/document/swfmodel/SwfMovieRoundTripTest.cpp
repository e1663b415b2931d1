// Whole movies built here, written plain and compressed, and read back from the file and from its bytes; and the
// same files as independent readers and decoders see them.
#include "SwfTestSupport.h"
#include "document/media/SoundTestFiles.h"

#include "document/swfmodel/flaBitsJpeg2.h"
#include "document/swfmodel/flaBitsJpeg3.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaRead.h"
#include "document/swfmodel/flaSprite.h"
#include "foundation/files/PL_FileSpec.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include <set>

using Bytes = SwfTest::Bytes;
using SwfTest::TagNames;

namespace {

// This matches the number of ADPCM packets in the fixture: 0.5 s at 22050 Hz is 11025 samples,
// which fills three packets of 4096. Each frame takes one packet as its stream block, so the two
// have to change together.
constexpr int kRoundTripFrames = 3;
// Used when the palette is filled and again when it is looked up after reading.
constexpr int kPaletteKey = 77;

// A file that cannot be opened gives the same empty result as an empty file. Callers that need the
// content check the size first.
Bytes FileBytes(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray const bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

Bytes Jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red grows across and green grows down, so the picture has real content to encode. The
    // division by the size keeps the values in range: in a picture 32 wide the last column gets 31
    // * 255 / 32 = 247.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return Bytes(bytes.begin(), bytes.end());
}

// JPEG3's body: the JPEG length, the JPEG, the deflated alpha.
Bytes Jpeg3Body(Bytes const& jpeg, int pixels)
{
    // One alpha byte for each pixel, in a pattern that wraps at 256: index 36 gives 252 and index
    // 37 gives 3. The result depends on the arguments alone, which matters because the expected
    // body is built by a second call and compared byte for byte.
    Bytes alpha(static_cast<std::size_t>(pixels));
    for (std::size_t index = 0; index < alpha.size(); ++index)
        alpha[index] = static_cast<std::uint8_t>(index * 7);
    uLongf length = compressBound(static_cast<uLong>(alpha.size()));
    Bytes deflated(length);
    compress(deflated.data(), &length, alpha.data(), static_cast<uLong>(alpha.size()));
    deflated.resize(length);
    auto const size = static_cast<std::uint32_t>(jpeg.size());
    return SwfTest::Join({{static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                           static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)},
                          jpeg,
                          deflated});
}

// A colour-mapped 4 × 4 bitmap of two colours: the colour table and the rows (padded to 4 bytes), deflated.
Bytes LosslessBody()
{
    // Two colours of three bytes, red and blue, then four rows of four indices. A row of 4 is
    // already a multiple of 4 and needs no padding, so 6 + 16 = 22 bytes are deflated.
    Bytes raw{255, 0, 0, 0, 0, 255};
    for (int row = 0; row < 4; ++row)
        raw.insert(raw.end(), {0, 1, static_cast<std::uint8_t>(row % 2), 1});
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    Bytes deflated(length);
    compress(deflated.data(), &length, raw.data(), static_cast<uLong>(raw.size()));
    deflated.resize(length);
    return deflated;
}

// ADPCM packets of 4096 samples a channel from ffmpeg's SWF ADPCM encoder, through a WAV file.
std::vector<Bytes> AdpcmPackets(QString const& folder, int channels, double seconds)
{
    // The channel count is part of the name, so the mono and the stereo file do not overwrite each
    // other.
    QString const path = folder + QString("/adpcm%1.wav").arg(channels);
    if (RunTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                           QString("sine=frequency=330:sample_rate=22050:duration=%1").arg(seconds), "-ac",
                           QString::number(channels), "-c:a", "adpcm_swf", path})
            .isEmpty())
        return {};
    Bytes const wav = FileBytes(path);
    std::size_t blockAlign = 0;
    // Walks the chunks of the WAV file. They start after the 12 bytes of the RIFF header, and each
    // has a 4 byte name and a 4 byte size before its body. The packet size is in the format chunk,
    // so the data chunk is used only once that has been seen.
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        std::uint32_t const size = wav[at + 4] | wav[at + 5] << 8 | wav[at + 6] << 16 | wav[at + 7] << 24;
        // The block size stands 12 bytes into the chunk's body, which is 20 bytes from its start.
        // It is the length of one ADPCM packet.
        if (std::equal(wav.begin() + at, wav.begin() + at + 4, "fmt "))
            blockAlign = wav[at + 20] | wav[at + 21] << 8;
        if (std::equal(wav.begin() + at, wav.begin() + at + 4, "data") && blockAlign > 0) {
            std::vector<Bytes> packets;
            // Only whole packets are taken; a rest shorter than one block is left out.
            for (std::size_t start = at + 8; start + blockAlign <= at + 8 + size; start += blockAlign)
                packets.emplace_back(wav.begin() + start, wav.begin() + start + blockAlign);
            return packets;
        }
        // RIFF pads chunks to an even length without counting the padding: a chunk of 17 bytes is
        // followed by the next one 26 bytes on.
        at += 8 + size + (size & 1);
    }
    return {};
}

Bytes Mp3(QString const& folder)
{
    // Tags and the Xing header are switched off, so the file is nothing but MP3 frames and its
    // bytes can serve directly as a sound's data. Half a second at 22050 Hz gives the 11025
    // samples stated when the sound is added.
    QString const path = folder + "/event.mp3";
    RunTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=550:sample_rate=22050:duration=0.5",
                       "-ac", "1", "-c:a", "libmp3lame", "-id3v2_version", "0", "-write_xing", "0", path});
    return FileBytes(path);
}

// The sample size is set to 16 bits for all formats. The result is an owning pointer, which the
// callers release into AddSound, as that takes a plain one.
std::unique_ptr<flaSound> EventSound(flaSound::CompressFormat_e format, unsigned rate, std::uint16_t channels,
                                     unsigned samples, Bytes data)
{
    auto sound = std::make_unique<flaSound>();
    sound->SetCompressFormat(format);
    sound->SetSampleRate(rate);
    sound->SetSampleSize(16);
    sound->SetChannels(channels);
    sound->SetSampleCount(samples);
    sound->SetSamples(std::move(data));
    return sound;
}

// Material shared by the tests here. The temporary folder holds both the sounds ffmpeg makes and
// the movies the tests write, and it is deleted with the fixture when the program ends.
struct RoundTripFixture
{
    QTemporaryDir folder;
    Bytes jpeg = Jpeg(32, 24);
    Bytes pcm;
    std::vector<Bytes> adpcmStereo;
    Bytes adpcmMono;
    Bytes mp3;
};

RoundTripFixture& TheFixture()
{
    // A static local is built on the first call only, so ffmpeg runs once however many tests ask
    // for the fixture.
    static RoundTripFixture fixture = [] {
        RoundTripFixture f;
        for (int sample = 0; sample < 2205; ++sample) {
            // A square wave that changes sign every 25 samples, starting at -8000. One period is
            // 50 samples, so at 11025 Hz it sounds at 220.5 Hz, and 2205 samples last 0.2 s. The
            // two bytes of each sample are stored low byte first.
            auto const value = static_cast<std::int16_t>(8000 * ((sample / 25) % 2 ? 1 : -1));
            f.pcm.push_back(static_cast<std::uint8_t>(value));
            f.pcm.push_back(static_cast<std::uint8_t>(value >> 8));
        }
        f.adpcmStereo = AdpcmPackets(f.folder.path(), 2, 0.5);
        std::vector<Bytes> const mono = AdpcmPackets(f.folder.path(), 1, 0.1);
        // Without ffmpeg the list is empty and has no front. The sound then stays empty, and the
        // test reports the missing tool through its check on the stereo packets.
        if (!mono.empty())
            f.adpcmMono = mono.front();
        f.mp3 = Mp3(f.folder.path());
        return f;
    }();
    return fixture;
}

// Makes a closed rectangle 0.3 wide and 0.2 high, in units of the frame width. The caller's
// function chooses the fill, so the solid and the bitmap version share everything else; the solid
// one ignores the bitmap id.
std::unique_ptr<flaGeometry> Square(int id, flaColor* (*style)(flaSubGeometry&, int), int bitmapId)
{
    auto shape = std::make_unique<flaGeometry>(id);
    flaSubGeometry* const part = shape->AddChildGeometry();
    // Both colours are created on the part before the stroke, because the style refers to them by
    // pointer.
    flaColor* const fill = style(*part, bitmapId);
    flaColor* const line = part->CreateLineColour(0.01f, flaRGBA(0, 0, 0, 255), 42);
    part->AddStroke(std::make_unique<flaStroke>(std::initializer_list<flaPoint>{
                        {0.1f, 0.1f}, {0.4f, 0.1f}, {0.4f, 0.3f}, {0.1f, 0.3f}, {0.1f, 0.1f}}),
                    std::make_unique<flaStyle>(true, nullptr, fill, line));
    return shape;
}

// Frame 0: a solid square (depth 1), a bitmap-filled one (depth 2), a sprite of two frames (depth 3), the PCM and
// ADPCM sounds. Frame 1: the solid square moved, the sprite on its second frame, the MP3 sound. Frame 2: the solid
// square gone, another background. A stream block on every frame; the palette tag.
std::unique_ptr<flaMovie> BuildMovie()
{
    RoundTripFixture& f = TheFixture();
    auto movie = std::make_unique<flaMovie>();
    movie->SetFrameSize(400, 300);
    movie->SetFrameRate(12);
    movie->SetPaletteData(true);
    movie->GetPaletteInformation()->AddColourIndex(kPaletteKey, 0x0102030405060708, u"Ink", u"Main");
    // The frames have to exist before sounds are started on them or characters placed, as both
    // address a frame by its index.
    movie->CreateFrames(kRoundTripFrames);

    auto jpeg2 = std::make_unique<flaBitsJpeg2>(f.jpeg);
    // The movie takes the bitmap over in the next statement. This pointer stays usable afterwards,
    // and the shape's fill reads the bitmap's id through it once the bitmap is part of the movie.
    flaBitsJpegBase* const jpeg2Held = jpeg2.get();
    movie->AddJPEG(std::move(jpeg2));
    movie->AddJPEG(std::make_unique<flaBitsJpeg3>(Jpeg3Body(f.jpeg, 32 * 24)));
    auto lossless = std::make_unique<flaBitsLossless>();
    lossless->Set(3, 4, 4, 2, LosslessBody());
    movie->AddBitsLossless(std::move(lossless));

    auto solid = Square(
        movie->GetNewCharacterId(),
        [](flaSubGeometry& part, int) { return part.CreateSolidColour(flaRGBA(200, 30, 30, 255), 9); }, 0);
    auto bitmap = Square(
        movie->GetNewCharacterId(),
        [](flaSubGeometry& part, int id) {
            return part.CreateBitmapColour(true, id, flaMatrix(20, 0, 0, 20, 0, 0), 0);
        },
        jpeg2Held->GetId());
    // Placements refer to characters by pointer while the movie owns them, so the plain pointers
    // are kept before ownership is moved away.
    flaGeometry* const solidShape = solid.get();
    flaGeometry* const bitmapShape = bitmap.get();
    movie->AddNewCharacter(std::move(solid));
    movie->AddNewCharacter(std::move(bitmap));

    auto sprite = std::make_unique<flaSprite>(movie->GetNewCharacterId(), movie.get());
    sprite->CreateFrames(2);
    sprite->GetFrame(0)->PlaceNewCharacterInFrame(flaCharacterInfo(solidShape, 1));
    sprite->GetFrame(1)->PlaceNewCharacterInFrame(flaCharacterInfo(solidShape, 1, flaMatrix(1, 0, 0, 1, 0.1f, 0), -1));
    flaSprite* const spriteHeld = sprite.get();
    movie->AddNewCharacter(std::move(sprite));

    // Each sound's sample count fits its data: 2205 samples of PCM, one ADPCM packet of 4096, and
    // half a second of MP3. The id AddSound returns is what a start on a frame refers to.
    int const pcm = movie->AddSound(EventSound(flaSound::kUncompressed, 11025, 1, 2205, f.pcm).release());
    int const adpcm = movie->AddSound(EventSound(flaSound::kADPCM, 22050, 1, 4096, f.adpcmMono).release());
    int const mp3 = movie->AddSound(EventSound(flaSound::kMP3, 22050, 1, 11025, f.mp3).release());
    auto start = [&](int id, int frame) {
        flaSoundInfo info;
        info.SetSoundId(id);
        movie->PlaceSoundInFrame(info, frame);
    };
    start(pcm, 0);
    start(adpcm, 0);
    start(mp3, 1);
    // The stream is announced with 4096 samples for each frame, which is the content of one
    // packet.
    movie->ActivateStreamedSoundExport(4096);

    for (int index = 0; index < kRoundTripFrames; ++index) {
        flaFrame& frame = *movie->GetFrame(index);
        frame.SetBackGroundColor(255, 255, 255, 255);
        // The solid square is on frames 0 and 1 only, shifted by 0 and 0.05. Its matrix changes,
        // so reading the movie back must leave its geometry alone.
        if (index < 2)
            frame.PlaceNewCharacterInFrame(
                flaCharacterInfo(solidShape, 1, flaMatrix(1, 0, 0, 1, 0.05f * static_cast<float>(index), 0), -1));
        // The same matrix on all frames makes this the still character, whose matrix the reader
        // moves into the geometry.
        frame.PlaceNewCharacterInFrame(flaCharacterInfo(bitmapShape, 2, flaMatrix(1, 0, 0, 1, 0.2f, 0.1f), -1));
        // The last argument picks the sprite's own frame: 0, 1 and 0 again on the three frames.
        frame.PlaceNewCharacterInFrame(flaCharacterInfo(spriteHeld, 3, flaMatrix(), index % 2));
        // With fewer packets than frames, the remaining frames simply get no stream block.
        if (static_cast<std::size_t>(index) < f.adpcmStereo.size()) {
            auto block = std::make_unique<flaBuffer>();
            block->SetData(f.adpcmStereo[static_cast<std::size_t>(index)]);
            frame.PlaceStreamedSoundInFrame(std::move(block));
        }
    }
    // Replaces the white set in the loop, so the last frame alone has another colour.
    movie->GetFrame(2)->SetBackGroundColor(0, 0, 80, 255);
    return movie;
}

// The written file, plain or compressed.
Bytes WriteRoundTripMovie(bool compress, QString const& path)
{
    auto movie = BuildMovie();
    // The writer is given the movie's width in pixels and has to agree with SetFrameSize above, as
    // the model's coordinates are fractions of that width.
    flaDump writer(400);
    // The flag goes to the writer as a variable it can change, so the check after the call makes
    // sure that the requested form is the one written.
    bool compressed = compress;
    EXPECT_TRUE(movie->DumpMovieToFile(PL_FileSpec(path.toUtf8().constData()), writer, compressed));
    EXPECT_EQ(compressed, compress);
    return FileBytes(path);
}

// Compares a movie that was read with what BuildMovie put in. The ASSERT macros leave only this
// function, so a caller goes on after a fatal failure here.
void ExpectTheMovie(flaMovie& read)
{
    RoundTripFixture& f = TheFixture();
    ASSERT_EQ(read.GetFrameCount(), kRoundTripFrames);
    EXPECT_EQ(read.GetFrameRate(), 12u);
    int width = 0;
    int height = 0;
    read.GetFrameSize(width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);

    // Bitmaps as they were given.
    ASSERT_EQ(read.GetJPEGs().size(), 2u);
    EXPECT_EQ(read.GetJPEGs()[0]->GetData(), f.jpeg);
    EXPECT_EQ(read.GetJPEGs()[1]->GetData(), Jpeg3Body(f.jpeg, 32 * 24));
    ASSERT_EQ(read.GetLosslessBitmaps().size(), 1u);
    EXPECT_EQ(read.GetLosslessBitmaps()[0]->GetColourCount(), 2);

    // Sounds byte for byte, with their formats.
    ASSERT_EQ(read.GetSoundCount(), 3u);
    EXPECT_EQ(read.GetSoundAt(0)->GetSamples().GetBytes(), f.pcm);
    EXPECT_EQ(read.GetSoundAt(0)->GetSampleRate(), 11025u);
    EXPECT_EQ(read.GetSoundAt(1)->GetCompressFormat(), flaSound::kADPCM);
    EXPECT_EQ(read.GetSoundAt(1)->GetSamples().GetBytes(), f.adpcmMono);
    EXPECT_EQ(read.GetSoundAt(2)->GetCompressFormat(), flaSound::kMP3);
    EXPECT_EQ(read.GetSoundAt(2)->GetSamples().GetBytes(), f.mp3);
    EXPECT_EQ(read.GetFrame(0)->GetSoundCount(), 2u);
    EXPECT_EQ(read.GetFrame(1)->GetSound(0).GetSoundId(), read.GetSoundAt(2)->GetId());
    ASSERT_NE(read.GetStreamSound(), nullptr);
    EXPECT_EQ(read.GetStreamSound()->GetCompressFormat(), flaSound::kADPCM);
    EXPECT_EQ(read.GetStreamSound()->GetChannels(), 2);
    for (int index = 0; index < kRoundTripFrames; ++index) {
        ASSERT_NE(read.GetFrame(index)->GetStreamedSound(), nullptr);
        // Here at() throws if packets are missing; the test that calls this has already made sure
        // that there are three.
        EXPECT_EQ(read.GetFrame(index)->GetStreamedSound()->GetBytes(),
                  f.adpcmStereo.at(static_cast<std::size_t>(index)));
    }

    // Placements: the moving square keeps its geometry, the still one takes its matrix into it.
    EXPECT_EQ(read.GetFrame(0)->GetCharacterCount(), 3u);
    // The solid square is gone from the last frame, which leaves the bitmap square and the sprite.
    EXPECT_EQ(read.GetFrame(2)->GetCharacterCount(), 2u);
    EXPECT_EQ(read.GetFrame(2)->GetBackGroundColor(), flaRGBA(0, 0, 80, 255));
    auto* const moving = dynamic_cast<flaGeometry*>(read.GetFrame(0)->GetCharacterByDepth(1)->GetCharacter());
    auto* const still = dynamic_cast<flaGeometry*>(read.GetFrame(0)->GetCharacterByDepth(2)->GetCharacter());
    ASSERT_NE(moving, nullptr);
    ASSERT_NE(still, nullptr);
    // Both placements carry the same centring, so the difference cancels it and leaves the 0.05
    // between the frames.
    EXPECT_NEAR(read.GetFrame(1)->GetMatrixByDepth(1).tx - read.GetFrame(0)->GetMatrixByDepth(1).tx, 0.05f, 1e-4f);
    EXPECT_EQ(read.GetFrame(1)->GetMatrixByDepth(2), flaMatrix());
    EXPECT_TRUE(still->HasTransformation());
    // The parts, fills and strokes are read between this call and DestroyBloated below.
    still->BuildBloated();
    ASSERT_EQ(still->GetPartCount(), 1u);
    EXPECT_EQ(still->GetPart(0)->GetFillStyles()[0]->GetType(), flaColor::kBitmap);
    EXPECT_EQ(still->GetPart(0)->GetFillStyles()[0]->GetBitmapId(), read.GetJPEGs()[0]->GetId());
    // The first corner is at 0.1. The placement adds 0.2 and the centring takes away 0.5, so the
    // baked geometry has it at -0.2.
    EXPECT_NEAR(still->GetPart(0)->GetStrokes()[0].GetStroke()[0].x, 0.1f + 0.2f - 0.5f, 1e-4f);
    still->DestroyBloated();
    auto* const sprite = dynamic_cast<flaSprite*>(read.GetFrame(0)->GetCharacterByDepth(3)->GetCharacter());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetFrameCount(), 2);
    // The sprite and the main timeline must refer to one and the same shape, as they did when the
    // movie was built.
    EXPECT_EQ(sprite->GetFrame(1)->GetCharacterByDepth(1)->GetCharacter(), moving);

    flaPalette const* const palette = read.GetExistingPaletteInformation();
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(palette->GetColourInformation(kPaletteKey), nullptr);
    EXPECT_EQ(palette->GetColourInformation(kPaletteKey)->colourName, u"Ink");
}

} // namespace

TEST(SwfMovieRoundTrip, AMovieReadsBackPlainAndCompressedFromTheFileAndFromItsBytes)
{
    // Checked first, so that a machine without ffmpeg fails with a clear message and not in the
    // comparisons further on.
    ASSERT_EQ(TheFixture().adpcmStereo.size(), 3u) << "ffmpeg makes the ADPCM sounds";
    ASSERT_FALSE(TheFixture().mp3.empty());
    for (bool const compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        // Two names, so the compressed movie does not overwrite the plain one in the shared
        // folder.
        QString const path = TheFixture().folder.filePath(compress ? "movie_c.swf" : "movie.swf");
        Bytes const file = WriteRoundTripMovie(compress, path);
        ASSERT_GT(file.size(), 8u);
        EXPECT_EQ(file[0], compress ? 'C' : 'F');
        {
            // Each way of reading gets a fresh movie in its own block, so nothing left by the
            // first can make the second pass.
            flaMovie read;
            ASSERT_EQ(read.ReadMovieFromFile(PL_FileSpec(path.toUtf8().constData()), nullptr), 1);
            ExpectTheMovie(read);
        }
        {
            flaMovie read;
            ASSERT_EQ(read.ReadMovieFromBuffer(file.data(), static_cast<int>(file.size()), nullptr), 1);
            ExpectTheMovie(read);
        }
    }
}

TEST(SwfMovieRoundTrip, AMovieWithoutSoundsOrBitmapsIsItsFramesAndEnd)
{
    flaMovie movie;
    movie.SetFrameSize(100, 50);
    movie.CreateFrames(2);
    // The second argument is the frame width in pixels and matches the size set above. The
    // rectangle of 2000 by 1000 twips then takes 5 + 4 * 12 = 53 bits, which is the 7 bytes
    // counted below.
    Bytes const bytes = SwfTest::Written([&](flaDump& w) { movie.DumpMovieToBuffer(w); }, 100);
    // The header, two frames of a background and a ShowFrame, then a ShowFrame alone, and End.
    ASSERT_EQ(bytes.size(), 8u + 7 + 4 + 7 + 2 + 2);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{'F', 'W', 'S', 4}));
    // The whole movie is 30 bytes long, so the lowest byte of the length field is enough to
    // compare.
    EXPECT_EQ(bytes[4], bytes.size());
    // The second frame repeats the first one's background and so writes no background tag: the
    // file ends in two ShowFrame tags and the End.
    EXPECT_EQ(Bytes(bytes.end() - 6, bytes.end()), (Bytes{0x40, 0x00, 0x40, 0x00, 0x00, 0x00}));
    // The tag uses the long header with a 4 byte length, although a length of 6 would fit the
    // short form.
    Bytes const stop = SwfTest::Written([&](flaDump& w) { movie.BuildAndDumpStopSoundsActionOfMovie(w); });
    EXPECT_EQ(stop, (Bytes{0x3F, 0x03, 6, 0, 0, 0, 0x8B, 1, 0, 0, 0x09, 0x00}));
}

TEST(SwfMovieRoundTrip, ADefineSoundUsedOnlyInsideASpriteComesBeforeIt)
{
    flaMovie movie;
    movie.CreateFrames(2);
    auto sound = EventSound(flaSound::kUncompressed, 5500, 1, 2, {1, 2, 3, 4});
    int const id = movie.AddSound(sound.release());
    auto sprite = std::make_unique<flaSprite>(movie.GetNewCharacterId(), &movie);
    sprite->CreateFrames(1);
    flaSoundInfo start;
    // The same start is used inside the sprite and, one frame later, on the main timeline. The
    // definition has to be written once and ahead of both.
    start.SetSoundId(id);
    sprite->GetFrame(0)->PlaceSoundInFrame(start);
    flaSprite* const held = sprite.get();
    movie.AddNewCharacter(std::move(sprite));
    movie.GetFrame(0)->PlaceNewCharacterInFrame(flaCharacterInfo(held, 1));
    movie.PlaceSoundInFrame(start, 1);
    Bytes const bytes = SwfTest::Written([&](flaDump& w) { movie.DumpMovieToBuffer(w); });
    flaRead reader(static_cast<int>(bytes.size()), bytes.data());
    // To reach the first tag, skip the 8 fixed bytes, then the rectangle, whose size varies with
    // its values, then 4 bytes of rate and frame count.
    reader.SkipBytes(8);
    SRECT frame;
    reader.GetRect(&frame);
    reader.SkipBytes(4);
    std::vector<int> codes;
    // Collects the tag codes alone. Setting the position to each tag's end skips the body without
    // parsing it, and code 0 is the End that stops the loop. The order of the codes shows that the
    // sound is defined before the sprite that starts it.
    for (int code = reader.GetTag(); code != 0; code = reader.GetTag()) {
        codes.push_back(code);
        reader.SetPosition(reader.GetTagEnd());
    }
    // The sound, the sprite that starts it, the sprite's placement and actions; then the sound started again and
    // the sprite gone.
    EXPECT_EQ(codes, (std::vector<int>{14, 39, 26, 9, 12, 1, 15, 28, 1}));
}

TEST(SwfMovieRoundTrip, IndependentReadersAndDecodersAgree)
{
    QString const path = TheFixture().folder.filePath("checked.swf");
    // The plain form is used so that the file can be walked directly from its bytes.
    Bytes const file = WriteRoundTripMovie(false, path);

    QJsonArray const parsed = SwfTest::ReadWithSwfParser(path)["tags"].toArray();
    QJsonArray const yaswfp = SwfTest::ReadWithYaswfp(path)["tags"].toArray();
    flaRead reader(static_cast<int>(file.size()), file.data());
    reader.SkipBytes(8);
    SRECT frame;
    reader.GetRect(&frame);
    reader.SkipBytes(4);
    // Counts the tags before the End. Both parsers have to find the same number, so a wrong length
    // in any tag, which would throw them out of step, is noticed.
    int ours = 0;
    for (int code = reader.GetTag(); code != 0; code = reader.GetTag(), ++ours)
        reader.SetPosition(reader.GetTagEnd());
    EXPECT_EQ(parsed.size(), ours);
    EXPECT_EQ(yaswfp.size(), ours);
    QStringList const names = TagNames(parsed, "typeName");
    EXPECT_EQ(names.count("ShowFrame"), kRoundTripFrames);
    EXPECT_EQ(names.count("DefineSound"), 3);
    EXPECT_EQ(names.count("SoundStreamBlock"), kRoundTripFrames);
    // One start for each of the PCM, ADPCM and MP3 sounds; the stream needs none.
    EXPECT_EQ(names.count("StartSound"), 3);
    EXPECT_EQ(names.count("DefineSprite"), 1);
    QStringList const yaswfpNames = TagNames(yaswfp, "name");
    EXPECT_EQ(yaswfpNames.count("ShowFrame"), kRoundTripFrames);
    EXPECT_EQ(yaswfpNames.count("DefineSound"), 3);
    EXPECT_EQ(yaswfpNames.count("DefineBitsJPEG2"), 1);
    EXPECT_EQ(yaswfpNames.count("DefineBitsJPEG3"), 1);

    // The JPEG part of the JPEG3 as swf-parser hands it out decodes with djpeg.
    int jpeg3Parts = 0;
    for (auto const& tag : parsed) {
        QJsonObject const object = tag.toObject();
        // The parser calls all bitmaps DefineBitmap and tells them apart by media type, so both
        // have to match.
        if (object["typeName"].toString() != "DefineBitmap" || object["mediaType"].toString() != "image/x-swf-jpeg3")
            continue;
        QByteArray jpeg;
        for (auto const& byte : object["data"].toArray())
            jpeg.append(static_cast<char>(byte.toInt()));
        // Each byte is made unsigned before shifting. A plain char may be signed, and a value of
        // 0x80 or more would then fill the upper bits with ones.
        std::uint32_t const length = static_cast<std::uint8_t>(jpeg[0]) | static_cast<std::uint8_t>(jpeg[1]) << 8 |
                                     static_cast<std::uint8_t>(jpeg[2]) << 16 |
                                     static_cast<std::uint8_t>(jpeg[3]) << 24;
        QString const part = TheFixture().folder.filePath("jpeg3_part.jpg");
        QFile out(part);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The JPEG starts after the 4 length bytes and ends where they say. The deflated alpha
        // behind it is left out, as djpeg could not read it.
        out.write(jpeg.mid(4, static_cast<qsizetype>(length)));
        // Closing writes out what is still buffered, so djpeg finds the whole file.
        out.close();
        QByteArray const decoded = RunTool("djpeg", {"-pnm", part});
        // A binary PPM starts with P6, then the width and height, so this also proves the size of
        // 32 by 24.
        EXPECT_TRUE(decoded.startsWith("P6\n32 24")) << decoded.left(20).toStdString();
        ++jpeg3Parts;
    }
    EXPECT_EQ(jpeg3Parts, 1);

    // FFmpeg: the ADPCM stream and each DefineSound, decoded; the JPEG2 bitmap decoded.
    QJsonDocument const probe =
        QJsonDocument::fromJson(RunTool("ffprobe", {"-v", "error", "-show_streams", "-of", "json", path}));
    QJsonArray const streams = probe.object()["streams"].toArray();
    int audio = 0;
    bool streamFound = false;
    bool jpegFound = false;
    for (auto const& stream : streams) {
        QJsonObject const object = stream.toObject();
        if (object["codec_type"].toString() == "audio") {
            ++audio;
            // The event sound is ADPCM at 22050 Hz too, but mono. The two channels are what
            // identify the stream.
            streamFound |= object["codec_name"].toString() == "adpcm_swf" &&
                           object["sample_rate"].toString() == "22050" && object["channels"].toInt() == 2;
        }
        jpegFound |= object["codec_name"].toString() == "mjpeg";
    }
    EXPECT_TRUE(streamFound);
    // Three defined sounds and the stream.
    EXPECT_EQ(audio, 4);
    EXPECT_TRUE(jpegFound);
    for (int index = 0; index < audio; ++index) {
        SCOPED_TRACE(index);
        QByteArray const wav =
            RunTool("ffmpeg", {"-v", "error", "-i", path, "-map", QString("0:a:%1").arg(index), "-f", "wav", "-"});
        // A WAV header takes only a few dozen bytes, so more than 1000 means that samples were
        // really decoded.
        EXPECT_GT(wav.size(), 1000);
    }
    QByteArray const frame0 = RunTool("ffmpeg", {"-v", "error", "-i", path, "-map", "0:v:0", "-frames:v", "1", "-f",
                                                 "rawvideo", "-pix_fmt", "rgb24", "-"});
    // One raw picture of 32 by 24 pixels with three bytes each, 2304 in all.
    EXPECT_EQ(frame0.size(), 32 * 24 * 3);
}

// A damaged movie may define one id twice: its placements find the first definition, as a walk of the list does.
TEST(SwfMovieRoundTrip, ACharacterIdDefinedTwiceFindsTheFirstDefinition)
{
    flaMovie movie;
    auto first = std::make_unique<flaSprite>(7, &movie);
    auto second = std::make_unique<flaSprite>(7, &movie);
    auto other = std::make_unique<flaSprite>(8, &movie);
    // Both sprites with id 7 are equal from the outside, so only the address can tell which of
    // them the lookup returned.
    flaCharacter* const firstHeld = first.get();
    flaCharacter* const otherHeld = other.get();
    movie.AddNewCharacter(std::move(first));
    movie.AddNewCharacter(std::move(second));
    movie.AddNewCharacter(std::move(other));
    EXPECT_EQ(movie.GetCharacter(7), firstHeld);
    EXPECT_EQ(movie.GetCharacter(8), otherHeld);
    EXPECT_EQ(movie.GetCharacter(9), nullptr);
    EXPECT_EQ(movie.GetCharacter(-1), nullptr);
    // The second definition cannot be found by its id, but it stays in the movie's list and is
    // counted.
    EXPECT_EQ(movie.GetCharacterCount(), 3u);
}
