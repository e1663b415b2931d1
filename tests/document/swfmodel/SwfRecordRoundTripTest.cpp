// Records written and read back, over seeded random values: what comes back is what was written, up to the
// truncation of fixed-point terms and of twips.
#include "SwfTestSupport.h"

#include "document/swfmodel/flaAction.h"
#include "document/swfmodel/flaActionGotoFrame.h"
#include "document/swfmodel/flaActionPlay.h"
#include "document/swfmodel/flaActionSetTarget.h"
#include "document/swfmodel/flaActionStopSounds.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaQDData.h"
#include "document/swfmodel/flaRead.h"
#include "document/swfmodel/flaSoundInfo.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using Bytes = SwfTest::Bytes;

namespace {

// Rows drawn per test; Palettes runs a quarter of them, 50. Every test seeds its own generator
// with a fixed number, so a failing row, named by SCOPED_TRACE, comes up again when that test runs
// alone.
constexpr int kRows = 200;
constexpr std::int32_t kRecordFrameWidth = 640;
// One twip, a twentieth of a pixel, in units where the frame is 1 wide: 1 / 12800 here. The writer
// must be given the same frame width, or translations come back rescaled.
constexpr float kRecordUnitScale = 1.0f / (kRecordFrameWidth * 20);

// Seeded source of the random rows. The engine's sequence is fixed by the standard but the
// distributions are not, so another standard library may draw other values from the same seed.
class RecordRandom
{
public:
    explicit RecordRandom(unsigned seed) : m_engine(seed) {}
    // Both ends are included, unlike Float, whose upper end is nominally excluded.
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    float Float(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_engine); }
    // Int(1, 100) makes the percentage exact: 30 accepts 1 to 30, 0 never succeeds and 100 always
    // does.
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    // The length may be 0. The letters are printable ASCII without the space, so no zero byte can
    // end a written string early and each letter is one byte of UTF-8.
    std::string Text(int maxLength)
    {
        std::string text(static_cast<std::size_t>(Int(0, maxLength)), ' ');
        for (char& letter : text)
            letter = static_cast<char>(Int('!', '~'));
        return text;
    }

private:
    std::mt19937 m_engine;
};

// The reader is given a raw pointer and a length, so callers keep the bytes in a named local that
// outlives it.
flaRead ReaderOver(Bytes const& bytes)
{
    return flaRead(static_cast<int>(bytes.size()), bytes.data());
}

} // namespace

TEST(SwfRecordRoundTrip, Matrices)
{
    RecordRandom random(11);
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        // Exact 1 and 0 are mixed in so that optional fields are both present and absent: both
        // scales are 1 in about 4 rows of 100, both skew terms 0 in about 25. The compiler chooses
        // the order in which the arguments draw, so the rows may differ between compilers.
        flaMatrix matrix(random.Chance(20) ? 1 : random.Float(-40, 40), random.Chance(50) ? 0 : random.Float(-4, 4),
                         random.Chance(50) ? 0 : random.Float(-4, 4), random.Chance(20) ? 1 : random.Float(-40, 40),
                         random.Float(-3, 3), random.Float(-3, 3));
        Bytes const bytes = SwfTest::Written([&](flaDump& w) { matrix.DumpInFile(w); }, kRecordFrameWidth);
        flaRead reader(static_cast<int>(bytes.size()), bytes.data());
        // Has to be set before the read, which turns twips back into frame widths.
        reader.SetUnitScale(kRecordUnitScale);
        flaMatrix read;
        read.ReadFromFile(reader);
        EXPECT_FALSE(reader.Failed());
        // The matrix is all the buffer holds, so the reader has to stop at its end, padding bits
        // included.
        EXPECT_EQ(reader.GetPosition(), bytes.size());
        // 16.16 terms and twips are truncated toward zero.
        float const fixed = 1.0f / 65536 + 40 * 1e-6f;
        // The bound is about 5.5e-5: one 16.16 step, 1.5e-5, plus 4e-5 for float rounding, which
        // is ample near 40, where neighbouring floats lie 3.8e-6 apart.
        EXPECT_NEAR(read.a, matrix.a, fixed);
        EXPECT_NEAR(read.b, matrix.b, fixed);
        EXPECT_NEAR(read.c, matrix.c, fixed);
        EXPECT_NEAR(read.d, matrix.d, fixed);
        // Truncation loses less than one twip; the extra hundredth absorbs float rounding.
        EXPECT_NEAR(read.tx, matrix.tx, kRecordUnitScale * 1.01f);
        EXPECT_NEAR(read.ty, matrix.ty, kRecordUnitScale * 1.01f);
    }
}

TEST(SwfRecordRoundTrip, ColourTransforms)
{
    RecordRandom random(12);
    // Draws four terms, each with a 30 percent chance of being the one that changes nothing: 256
    // when multiplying, 0 when adding. The limit 16383 needs 14 bits and a sign, the 15 bits that
    // the format's 4-bit width count can express.
    auto terms = [&](int identity) {
        flaColorXForm::Terms values{};
        for (std::int16_t& term : values)
            term = static_cast<std::int16_t>(random.Chance(30) ? identity : random.Int(-16383, 16383));
        return values;
    };
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        flaColorXForm transform;
        // Each group is set or left alone independently, so about 9 rows in 100 write a transform
        // with neither.
        if (random.Chance(70))
            transform.SetMultiply(terms(256));
        if (random.Chance(70))
            transform.SetAdd(terms(0));
        Bytes const bytes = SwfTest::Written([&](flaDump& w) { transform.DumpInFile(w); });
        flaRead reader = ReaderOver(bytes);
        flaColorXForm read;
        read.ReadFromFile(reader, true);
        EXPECT_FALSE(reader.Failed());
        // Equal goes by effect: a group that was never set matches one whose terms all happen to
        // be the identity.
        EXPECT_TRUE(read.Equal(transform));
    }
}

TEST(SwfRecordRoundTrip, SoundStarts)
{
    RecordRandom random(13);
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        flaSoundInfo info;
        info.SetSoundId(random.Int(1, 65535));
        // Covers every combination of the two low flag bits.
        info.SetSyncFlags(static_cast<std::uint8_t>(random.Int(0, 3)));
        // Each optional field is set in about half the rows, so the checks below cover both its
        // value and whether it is present at all.
        if (random.Chance(50))
            info.SetInPoint(static_cast<std::uint32_t>(random.Int(0, 1 << 30)));
        if (random.Chance(50))
            info.SetOutPoint(static_cast<std::uint32_t>(random.Int(0, 1 << 30)));
        if (random.Chance(50))
            info.SetLoopCount(static_cast<std::uint16_t>(random.Int(0, 65535)));
        // Eight is the most points a flaSoundInfo keeps, so nothing drawn here is cut off.
        std::vector<flaSoundInfo::EnvelopePoint> envelope(static_cast<std::size_t>(random.Int(0, 8)));
        for (auto& point : envelope)
            point = {static_cast<std::uint32_t>(random.Int(0, 1 << 30)),
                     static_cast<std::uint16_t>(random.Int(0, 32768)),
                     static_cast<std::uint16_t>(random.Int(0, 32768))};
        // The range may be empty, in about one row of 18; presence and point count must still
        // agree after reading.
        if (random.Chance(50))
            info.SetEnvelope(envelope.data(), envelope.data() + envelope.size());

        Bytes const bytes = SwfTest::Written([&](flaDump& w) { info.DumpSoundStartInFile(w); });
        flaRead reader = ReaderOver(bytes);
        // GetTag consumes the tag header and sets the tag end that GetBytesLeftInTag measures
        // against, so it has to come before Read. 15 is StartSound.
        ASSERT_EQ(reader.GetTag(), 15);
        flaSoundInfo read;
        read.Read(reader);
        EXPECT_FALSE(reader.Failed());
        EXPECT_EQ(reader.GetBytesLeftInTag(), 0u);
        EXPECT_EQ(read.GetSoundId(), info.GetSoundId());
        EXPECT_EQ(read.GetSyncFlags(), info.GetSyncFlags());
        EXPECT_EQ(read.HasInPoint(), info.HasInPoint());
        EXPECT_EQ(read.GetInPoint(), info.GetInPoint());
        EXPECT_EQ(read.HasOutPoint(), info.HasOutPoint());
        EXPECT_EQ(read.GetOutPoint(), info.GetOutPoint());
        EXPECT_EQ(read.HasLoops(), info.HasLoops());
        EXPECT_EQ(read.GetLoopCount(), info.GetLoopCount());
        EXPECT_EQ(read.HasEnvelope(), info.HasEnvelope());
        // An assertion that stops the test, because the loop uses the count that was read to index
        // both envelopes.
        ASSERT_EQ(read.GetEnvelopePointCount(), info.GetEnvelopePointCount());
        for (std::size_t index = 0; index < read.GetEnvelopePointCount(); ++index) {
            EXPECT_EQ(read.GetEnvelopePoint(index).position, info.GetEnvelopePoint(index).position);
            EXPECT_EQ(read.GetEnvelopePoint(index).leftLevel, info.GetEnvelopePoint(index).leftLevel);
            EXPECT_EQ(read.GetEnvelopePoint(index).rightLevel, info.GetEnvelopePoint(index).rightLevel);
        }
    }
}

TEST(SwfRecordRoundTrip, ActionLists)
{
    // Actions are only written; the reader walks the records as the format lays them out.
    RecordRandom random(14);
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        // What the reader should meet for one action; frame and target stay 0 and empty for
        // actions that have no such operand.
        struct Expected
        {
            int code;
            int frame;
            std::string target;
        };
        std::vector<Expected> expected;
        flaAction actions;
        int const count = random.Int(1, 12);
        for (int index = 0; index < count; ++index) {
            switch (random.Int(0, 3)) {
            case 0:
                actions.AddActionRecord(std::make_unique<flaActionPlay>());
                expected.push_back({flaActionPlay::kCode, 0, {}});
                break;
            case 1:
                actions.AddActionRecord(std::make_unique<flaActionStopSounds>());
                expected.push_back({flaActionStopSounds::kCode, 0, {}});
                break;
            case 2: {
                auto goTo = std::make_unique<flaActionGotoFrame>();
                goTo->SetFrameIndex(random.Int(0, 65535));
                // Recorded before the move below, which leaves goTo null.
                expected.push_back({flaActionGotoFrame::kCode, goTo->GetFrameIndex(), {}});
                actions.AddActionRecord(std::move(goTo));
                break;
            }
            default: {
                auto target = std::make_unique<flaActionSetTarget>();
                target->SetTargetName(random.Text(20));
                expected.push_back({flaActionSetTarget::kCode, 0, target->GetTargetName()});
                actions.AddActionRecord(std::move(target));
                break;
            }
            }
        }
        Bytes const bytes = SwfTest::Written([&](flaDump& w) { actions.DumpDoActionTag(w); });
        flaRead reader = ReaderOver(bytes);
        ASSERT_EQ(reader.GetTag(), 12);
        // The length in the tag header must reach exactly to the end of the buffer.
        EXPECT_EQ(reader.GetTagEnd(), bytes.size());
        for (Expected const& action : expected) {
            ASSERT_EQ(reader.GetByte(), action.code);
            // Codes below 0x80 are a lone byte; from 0x80 on, a 16-bit length and the operands
            // follow.
            if (action.code < 0x80)
                continue;
            std::size_t const length = reader.GetWord();
            // Taken after the length word, which does not count itself: a frame index gives 2, the
            // target "abc" gives 4 with its terminator.
            std::size_t const start = reader.GetPosition();
            if (action.code == flaActionGotoFrame::kCode)
                EXPECT_EQ(reader.GetWord(), action.frame);
            else
                EXPECT_EQ(std::string(reader.GetString()), action.target);
            EXPECT_EQ(reader.GetPosition() - start, length);
        }
        // A zero byte closes the action list and must be the last byte of the tag.
        EXPECT_EQ(reader.GetByte(), 0);
        EXPECT_EQ(reader.GetBytesLeftInTag(), 0u);
        EXPECT_FALSE(reader.Failed());
    }
}

TEST(SwfRecordRoundTrip, Palettes)
{
    RecordRandom random(15);
    for (int row = 0; row < kRows / 4; ++row) {
        SCOPED_TRACE(row);
        flaQDData written;
        // Asking for the palette creates it, so even a row with no keys writes one and must read
        // one back.
        flaPalette* const palette = written.GetPaletteInformation();
        int const keys = random.Int(0, 40);
        for (int index = 0; index < keys; ++index) {
            auto const key = flaPalette::CreateFlashKey(random.Int(1, 65535), random.Int(0, 0x7FFF), random.Chance(30));
            // Ids from 1 to 5 make several keys share a colour; the others spread over the high
            // and low halves of 64 bits, so a truncated id would show.
            std::int64_t const id =
                random.Chance(30) ? random.Int(1, 5)
                                  : static_cast<std::int64_t>(random.Int(0, 1 << 30)) << 33 | random.Int(0, 1 << 30);
            palette->AddColourIndex(key, id, UT_String::FromUTF8(random.Text(12)), UT_String::FromUTF8(random.Text(6)));
        }
        Bytes const bytes = SwfTest::Written([&](flaDump& w) { written.Dump(w); });
        flaRead reader = ReaderOver(bytes);
        ASSERT_EQ(reader.GetTag(), flaQDData::kTagCode);
        flaQDData read;
        read.Read(reader);
        EXPECT_FALSE(reader.Failed());
        flaPalette const* const readPalette = read.GetExistingPaletteInformation();
        ASSERT_NE(readPalette, nullptr);
        // Compared with the palette and not with the number drawn, because a repeated key adds
        // nothing and a repeated id adds no colour.
        EXPECT_EQ(readPalette->GetKeyCount(), palette->GetKeyCount());
        EXPECT_EQ(readPalette->GetColourCount(), palette->GetColourCount());
        for (std::size_t index = 0; index < palette->GetColourCount(); ++index) {
            flaPalette::Colour const* const colour = readPalette->GetColour(index);
            ASSERT_NE(colour, nullptr);
            EXPECT_EQ(colour->colourId, palette->GetColour(index)->colourId);
            EXPECT_EQ(colour->colourName, palette->GetColour(index)->colourName);
            EXPECT_EQ(colour->GetPaletteName(), palette->GetColour(index)->GetPaletteName());
            // A colour's index is its place in the list, so the order of first use has to survive
            // the round trip.
            EXPECT_EQ(colour->index, index);
        }
    }
}
