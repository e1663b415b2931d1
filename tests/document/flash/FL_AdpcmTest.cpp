#include "document/flash/FL_Adpcm.h"
#include "document/flash/support/SwfAdpcmReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

std::vector<std::uint8_t> AdpcmTest_Encode(std::vector<std::int16_t> const& samples, int channels, unsigned char bits)
{
    unsigned int const frames = static_cast<unsigned int>(samples.size() / channels);
    std::vector<std::uint8_t> out(frames * channels + 6);
    FL_Adpcm encoder(channels == 2, bits);
    out.resize(encoder.Compress(samples.data(), out.data(), frames));
    return out;
}

std::vector<std::int16_t> AdpcmTest_Decode(std::vector<std::uint8_t> const& data, int channels, unsigned int frames)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * channels);
    FL_Adpcm decoder(channels == 2, 0);
    decoder.Decompress(data.data(), data.size(), out.data(), frames);
    return out;
}

// Tone plus noise, fixed seed: every code and index path gets exercised.
std::vector<std::int16_t> AdpcmTest_Signal(std::size_t frames, int channels, unsigned seed, double amplitude = 12000)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, amplitude / 6);
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; i < frames; ++i)
        for (int channel = 0; channel < channels; ++channel) {
            double const value = amplitude * std::sin(0.03 * (channel + 1) * static_cast<double>(i)) + noise(random);
            out.push_back(static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0)));
        }
    return out;
}

// libavcodec's decoding of our stream, cut to the frames coded: it counts the padding bits of the last byte as
// further codes when a code is shorter than the padding.
std::vector<std::int16_t> AdpcmTest_Reference(std::vector<std::uint8_t> const& bytes, int channels, std::size_t samples)
{
    std::vector<std::int16_t> decoded = SwfAdpcmReference::Decode(bytes, channels);
    EXPECT_GE(decoded.size(), samples);
    decoded.resize(samples);
    return decoded;
}

struct AdpcmTest_Case
{
    char const* what;
    unsigned char bits;
    int channels;
    std::vector<std::int16_t> samples;
    std::vector<std::uint8_t> bytes;
    std::vector<std::int16_t> decoded;
};

} // namespace

// Worked by hand from the step and index tables: each stream is the code-size field, the block header (sample,
// initial index) and the codes, padded to a byte.
TEST(FlashAdpcm, SmallStreamsCodeBitForBitAsWorkedByHand)
{
    std::vector<AdpcmTest_Case> const cases = {
        {"2-bit: index 3 covers a jump of 10", 2, 1, {0, 10, 20}, {0x00, 0x00, 0x03, 0x40}, {0, 15, 21}},
        {"3-bit: a negative step", 3, 1, {0, -30}, {0x40, 0x00, 0x0F, 0xA0}, {0, -22}},
        {"4-bit: up then down", 4, 1, {0, 100, 50}, {0x80, 0x00, 0x1C, 0x39}, {0, 92, 56}},
        {"5-bit: field 11, sign and three magnitude bits", 5, 1, {1000, 900}, {0xC0, 0xFA, 0x1C, 0xB8}, {1000, 902}},
    };
    for (AdpcmTest_Case const& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<std::uint8_t> const bytes = AdpcmTest_Encode(test.samples, test.channels, test.bits);
        EXPECT_EQ(bytes, test.bytes);
        auto const frames = static_cast<unsigned int>(test.samples.size() / test.channels);
        EXPECT_EQ(AdpcmTest_Decode(test.bytes, test.channels, frames), test.decoded);
    }
}

TEST(FlashAdpcm, StreamLayoutEdges)
{
    // The first two bits are the code size − 2; a stereo frame is 2 + 2 × 22 bits, six bytes.
    std::vector<std::uint8_t> const stereo = AdpcmTest_Encode({-1, 1}, 2, 5);
    ASSERT_EQ(stereo.size(), 6u);
    EXPECT_EQ(stereo[0] >> 6, 3);
    EXPECT_EQ(AdpcmTest_Decode(stereo, 2, 1), (std::vector<std::int16_t>{-1, 1}));

    // Frame 4096 opens a block of its own: its sample comes back as it was, whatever the codes before it.
    std::vector<std::int16_t> mono = AdpcmTest_Signal(4097, 1, 7);
    mono[4096] = -12345;
    std::vector<std::uint8_t> const twoBlocks = AdpcmTest_Encode(mono, 1, 4);
    EXPECT_EQ(twoBlocks.size(), (2 + 2 * 22 + 4095 * 4 + 7) / 8u);
    EXPECT_EQ(AdpcmTest_Decode(twoBlocks, 1, 4097)[4096], -12345);

    // A block at the last frame writes index 0 and reads no sample past the data (ASan watches the read).
    auto const lastFrame = std::make_unique<std::int16_t[]>(1);
    lastFrame[0] = 77;
    unsigned char out[8] = {};
    FL_Adpcm encoder(false, 5);
    EXPECT_EQ(encoder.Compress(lastFrame.get(), out, 1), 3u);
    EXPECT_EQ(encoder.GetStepIndex(0), 0);
}

TEST(FlashAdpcm, DecodingGivesTheEncodersPredictionsAcrossBlocksAndCalls)
{
    for (int channels : {1, 2})
        for (unsigned char bits = 2; bits <= 5; ++bits) {
            SCOPED_TRACE(testing::Message() << channels << " channels, " << int(bits) << " bits");
            std::vector<std::int16_t> const samples = AdpcmTest_Signal(9000, channels, 11u * bits + channels);
            std::vector<std::uint8_t> const bytes = AdpcmTest_Encode(samples, channels, bits);
            std::vector<std::int16_t> const whole = AdpcmTest_Decode(bytes, channels, 9000);
            EXPECT_EQ(AdpcmTest_Reference(bytes, channels, whole.size()), whole);
            EXPECT_EQ(whole[0], samples[0]);
            EXPECT_EQ(whole[4096 * channels], samples[4096 * channels]);

            // A second call keeps the block rhythm: after 4096 frames the next data starts with a block header.
            FL_Adpcm split(channels == 2, 0);
            std::vector<std::int16_t> first(4096 * channels);
            split.Decompress(bytes.data(), bytes.size(), first.data(), 4096);
            EXPECT_EQ(first, std::vector<std::int16_t>(whole.begin(), whole.begin() + 4096 * channels));
            std::uint8_t const header[] = {0x12, 0x34, 0x00, 0x48, 0xD0, 0x00};
            std::vector<std::int16_t> next(channels);
            split.Decompress(header, sizeof header, next.data(), 1);
            EXPECT_EQ(next[0], 0x1234);
        }
}

TEST(FlashAdpcm, PredictionsAndIndexesClampAtTheirLimits)
{
    // Full-scale square waves drive the step index to 88 and the prediction past both ends of 16 bits.
    std::vector<std::int16_t> square;
    for (int i = 0; i < 600; ++i)
        square.push_back(static_cast<std::int16_t>((i / 40) % 2 ? 32767 : -32768));
    for (unsigned char bits = 2; bits <= 5; ++bits) {
        std::vector<std::uint8_t> const bytes = AdpcmTest_Encode(square, 1, bits);
        std::vector<std::int16_t> const ours = AdpcmTest_Decode(bytes, 1, 600);
        EXPECT_EQ(AdpcmTest_Reference(bytes, 1, ours.size()), ours) << int(bits);
        EXPECT_EQ(*std::max_element(ours.begin(), ours.end()), 32767) << int(bits);
        EXPECT_EQ(*std::min_element(ours.begin(), ours.end()), -32768) << int(bits);
    }
    // Silence after the square walks the index back down to 0.
    std::vector<std::int16_t> quiet(square);
    quiet.resize(1200, 0);
    FL_Adpcm encoder(false, 5);
    std::vector<std::uint8_t> out(1200 + 6);
    encoder.Compress(quiet.data(), out.data(), 1200);
    EXPECT_EQ(encoder.GetStepIndex(0), 0);
}

TEST(FlashAdpcm, PacketsOfTheReferenceEncoderDecodeAlikeInBoth)
{
    for (int channels : {1, 2}) {
        int frameSize = 0;
        std::vector<std::int16_t> const samples = AdpcmTest_Signal(20000, channels, 99u + channels);
        auto const packets = SwfAdpcmReference::Encode(samples, channels, 22050, &frameSize);
        ASSERT_FALSE(packets.empty());
        for (auto const& packet : packets) {
            std::vector<std::int16_t> const reference = SwfAdpcmReference::Decode(packet, channels);
            ASSERT_EQ(reference.size(), static_cast<std::size_t>(frameSize) * channels);
            EXPECT_EQ(AdpcmTest_Decode(packet, channels, static_cast<unsigned int>(frameSize)), reference);
        }
    }
}

TEST(FlashAdpcm, TruncatedAndDamagedDataDecodeWithoutReadingPastIt)
{
    std::vector<std::int16_t> const samples = AdpcmTest_Signal(5000, 2, 3);
    std::vector<std::uint8_t> const bytes = AdpcmTest_Encode(samples, 2, 5);
    std::mt19937 random(5);
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{5}, bytes.size() / 2, bytes.size() - 1}) {
        // Heap copies of exactly the bytes left, so ASan sees any read past them.
        auto const data = std::make_unique<std::uint8_t[]>(cut + 1);
        std::copy_n(bytes.begin(), cut, data.get());
        for (std::size_t i = 0; i < cut; i += 7)
            data[i] = static_cast<std::uint8_t>(random());
        std::vector<std::int16_t> out(5000 * 2);
        FL_Adpcm decoder(true, 0);
        decoder.Decompress(cut ? data.get() : nullptr, cut, out.data(), 5000);
        EXPECT_GE(decoder.GetCodeSize(), 2);
        EXPECT_LE(decoder.GetCodeSize(), 5);
    }
}
