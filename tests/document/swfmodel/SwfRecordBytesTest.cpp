// The records of the SWF object model byte for byte: each row writes values, compares the bytes with those the
// format prescribes, and reads them back where the record has a reader.
#include "SwfTestSupport.h"

#include "document/swfmodel/flaAction.h"
#include "document/swfmodel/flaActionGotoFrame.h"
#include "document/swfmodel/flaActionPlay.h"
#include "document/swfmodel/flaActionSetTarget.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaQDData.h"
#include "document/swfmodel/flaRead.h"
#include "document/swfmodel/flaSoundInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using Bytes = SwfTest::Bytes;
using SwfTest::Field;
using SwfTest::FromBits;
using SwfTest::Join;
using SwfTest::U32;

namespace {

constexpr float kBytesUnitScale = 1.0f / (550 * 20);

struct ByteCase
{
    char const* name;
    std::function<void(flaDump&)> write;
    Bytes bytes;
    std::function<void(flaRead&)> readBack; // none for records that are only written
};

Bytes Zeros(std::size_t count)
{
    return Bytes(count, 0);
}

Bytes Utf16Bytes(char const* text)
{
    Bytes bytes;
    for (; *text; ++text)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(*text), 0});
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

void WriteRaw(flaDump& writer, Bytes const& bytes)
{
    writer.ChunkDump(bytes.data(), bytes.size());
}

flaSoundInfo::EnvelopePoint EnvelopeAt(std::uint32_t index)
{
    return {1000 * index, static_cast<std::uint16_t>(index), static_cast<std::uint16_t>(32768 - index)};
}

flaSoundInfo WithEnvelope(std::size_t points)
{
    std::vector<flaSoundInfo::EnvelopePoint> envelope;
    for (std::uint32_t index = 0; index < points; ++index)
        envelope.push_back(EnvelopeAt(index));
    flaSoundInfo info;
    info.SetSoundId(1);
    info.SetEnvelope(envelope.data(), envelope.data() + envelope.size());
    return info;
}

Bytes EnvelopeBytes(std::size_t points)
{
    Bytes bytes{static_cast<std::uint8_t>(points)};
    for (std::uint32_t index = 0; index < points; ++index) {
        flaSoundInfo::EnvelopePoint const point = EnvelopeAt(index);
        bytes = Join({bytes,
                      U32(point.position),
                      {static_cast<std::uint8_t>(point.leftLevel), static_cast<std::uint8_t>(point.leftLevel >> 8),
                       static_cast<std::uint8_t>(point.rightLevel), static_cast<std::uint8_t>(point.rightLevel >> 8)}});
    }
    return bytes;
}

flaSoundInfo ReadSoundStart(flaRead& reader)
{
    EXPECT_EQ(reader.GetTag(), 15);
    flaSoundInfo info;
    info.Read(reader);
    EXPECT_EQ(reader.GetBytesLeftInTag(), 0u);
    return info;
}

void ExpectEnvelope(flaSoundInfo const& info, std::size_t points)
{
    ASSERT_TRUE(info.HasEnvelope());
    ASSERT_EQ(info.GetEnvelopePointCount(), points);
    for (std::uint32_t index = 0; index < points; ++index) {
        EXPECT_EQ(info.GetEnvelopePoint(index).position, EnvelopeAt(index).position);
        EXPECT_EQ(info.GetEnvelopePoint(index).rightLevel, EnvelopeAt(index).rightLevel);
    }
}

flaMatrix ReadMatrix(flaRead& reader)
{
    flaMatrix matrix;
    matrix.a = 7; // every term is set by the read
    matrix.ReadFromFile(reader);
    return matrix;
}

template <class Record> void DumpRecord(flaDump& writer, std::function<void(Record&)> const& set)
{
    Record record;
    set(record);
    record.DumpActionRecordInFile(writer);
}

std::unique_ptr<flaQDData> ReadPrivateTag(flaRead& reader)
{
    auto data = std::make_unique<flaQDData>();
    EXPECT_EQ(reader.GetTag(), flaQDData::kTagCode);
    data->Read(reader);
    return data;
}

Bytes PrivateTagHead(std::uint32_t tagLength, char const* block, std::uint32_t blockLength)
{
    return Join({{0xFF, 0xB6},
                 U32(tagLength),
                 Bytes(kIdentification, kIdentification + 12),
                 Bytes(block, block + 4),
                 U32(blockLength)});
}

constexpr std::int64_t kTopHeavyId = static_cast<std::int64_t>(0xF122334455667788ull);

std::vector<ByteCase> const& Cases()
{
    static std::vector<ByteCase> const cases = {
        // The writer and the reader.
        {"five bits then a whole 16-bit value",
         [](flaDump& w) {
             w.Bits(0b10110, 5);
             w.DataU16(0x1234);
         },
         {0xB0, 0x34, 0x12},
         [](flaRead& r) {
             EXPECT_EQ(r.GetBits(5), 0b10110u);
             EXPECT_EQ(r.GetWord(), 0x1234);
         }},
        {"minus one in 3 bits then 2 in 5 bits",
         [](flaDump& w) {
             w.Bits(-1, 3);
             w.Bits(2, 5);
         },
         {0b11100010},
         [](flaRead& r) {
             EXPECT_EQ(r.GetSBits(3), -1);
             EXPECT_EQ(r.GetBits(5), 2u);
         }},
        {"signed fields at the ends of 5 bits",
         [](flaDump& w) {
             w.Bits(-16, 5);
             w.Bits(15, 5);
         },
         FromBits("10000 01111"),
         [](flaRead& r) {
             EXPECT_EQ(r.GetBits(0), 0u);
             EXPECT_EQ(r.GetSBits(0), 0);
             EXPECT_EQ(r.GetSBits(5), -16);
             EXPECT_EQ(r.GetSBits(5), 15);
         }},
        {"an empty string is one zero byte", [](flaDump& w) { w.StringPrint(""); }, {0x00},
         [](flaRead& r) {
             EXPECT_STREQ(r.GetString(), "");
             EXPECT_EQ(r.GetPosition(), 1u);
         }},
        {"a null chunk writes nothing", [](flaDump& w) { w.ChunkDump(nullptr, 5); }, {}, nullptr},
        {"a tag of 62 bytes has the short header",
         [](flaDump& w) {
             w.DataU16(9 << 6 | 62);
             WriteRaw(w, Zeros(62));
         },
         Join({{0x7E, 0x02}, Zeros(62)}),
         [](flaRead& r) {
             EXPECT_EQ(r.GetTag(), 9);
             EXPECT_EQ(r.GetTagLength(), 62u);
             EXPECT_EQ(r.GetPosition(), 2u);
             EXPECT_EQ(r.GetTagEnd(), 64u);
         }},
        {"a tag of 63 bytes has the long header",
         [](flaDump& w) {
             std::int32_t const length = w.BeginLongTag(9);
             WriteRaw(w, Zeros(63));
             w.FixLength32(length);
         },
         Join({{0x7F, 0x02, 63, 0, 0, 0}, Zeros(63)}),
         [](flaRead& r) {
             EXPECT_EQ(r.GetTag(), 9);
             EXPECT_EQ(r.GetTagLength(), 63u);
             EXPECT_EQ(r.GetPosition(), 6u);
         }},

        // Matrices.
        {"the identity matrix", [](flaDump& w) { flaMatrix().DumpInFile(w); }, {0x04, 0x00},
         [](flaRead& r) {
             MATRIX record;
             record.scaleX = 3;
             r.GetMatrix(&record);
             EXPECT_EQ(record.scaleX, 0x10000);
             EXPECT_EQ(record.scaleY, 0x10000);
             EXPECT_EQ(record.rotateSkew0, 0);
             EXPECT_EQ(record.rotateSkew1, 0);
         }},
        {"a matrix without scale and rotation reads as the identity", [](flaDump& w) { flaMatrix().DumpInFile(w); },
         {0x04, 0x00}, [](flaRead& r) { EXPECT_EQ(ReadMatrix(r), flaMatrix()); }},
        {"scale 2 by 1 takes 19 bits",
         [](flaDump& w) { flaMatrix(2, 0, 0, 1, 0, 0).DumpInFile(w); },
         FromBits("1" + Field(19, 5) + Field(131072, 19) + Field(65536, 19) + "0" + Field(2, 5) + "00" + "00"),
         [](flaRead& r) { EXPECT_EQ(ReadMatrix(r), flaMatrix(2, 0, 0, 1, 0, 0)); }},
        {"a negative scale in two's complement",
         [](flaDump& w) { flaMatrix(-1, 0, 0, 1, 0, 0).DumpInFile(w); },
         FromBits("1" + Field(18, 5) + Field(-65536, 18) + Field(65536, 18) + "0" + Field(2, 5) + "00" + "00"),
         [](flaRead& r) { EXPECT_EQ(ReadMatrix(r), flaMatrix(-1, 0, 0, 1, 0, 0)); }},
        {"translation 0.5 at 550 pixels is 5500 twips",
         [](flaDump& w) { flaMatrix(1, 0, 0, 1, 0.5f, 0).DumpInFile(w); },
         FromBits("0" "0" + Field(14, 5) + Field(5500, 14) + Field(0, 14)),
         [](flaRead& r) { EXPECT_FLOAT_EQ(ReadMatrix(r).tx, 0.5f); }},
        {"rotation skews in 16.16",
         [](flaDump& w) { flaMatrix(1, 0.5f, -0.25f, 1, 0, 0).DumpInFile(w); },
         FromBits("0" "1" + Field(17, 5) + Field(32768, 17) + Field(-16384, 17) + Field(2, 5) + "00" + "00"),
         [](flaRead& r) { EXPECT_EQ(ReadMatrix(r), flaMatrix(1, 0.5f, -0.25f, 1, 0, 0)); }},

        // Colour transforms.
        {"a colour transform without terms takes 6 bits", [](flaDump& w) { flaColorXForm().DumpInFile(w); },
         FromBits("00 0010"),
         [](flaRead& r) {
             flaColorXForm transform(1, 2, 3, 4, 5, 6, 7, 8);
             transform.ReadFromFile(r, true);
             EXPECT_TRUE(transform.Equal(flaColorXForm()));
         }},
        {"add terms -255, 0, 0, 0 take 9 bits each",
         [](flaDump& w) { flaColorXForm(256, 256, 256, 256, -255, 0, 0, 0).DumpInFile(w); },
         FromBits("1 0" + Field(9, 4) + Field(-255, 9) + Field(0, 9) + Field(0, 9) + Field(0, 9)),
         [](flaRead& r) {
             flaColorXForm transform;
             transform.ReadFromFile(r, true);
             EXPECT_TRUE(transform.Equal(flaColorXForm(256, 256, 256, 256, -255, 0, 0, 0)));
         }},
        {"a CXFORM without alpha leaves alpha alone",
         [](flaDump& w) {
             w.Bits(1, 1);
             w.Bits(1, 1);
             w.Bits(10, 4);
             for (int term : {128, 128, 128, 10, 20, 30})
                 w.Bits(term, 10);
         },
         FromBits("1 1" + Field(10, 4) + Field(128, 10) + Field(128, 10) + Field(128, 10) + Field(10, 10) +
                  Field(20, 10) + Field(30, 10)),
         [](flaRead& r) {
             CXFORM record;
             record.alphaMultiply = 5;
             record.alphaAdd = 5;
             bool hasMultiply = false;
             bool hasAdd = false;
             r.GetCxform(&record, false, hasMultiply, hasAdd);
             EXPECT_TRUE(hasMultiply && hasAdd);
             EXPECT_EQ(record.blueMultiply, 128);
             EXPECT_EQ(record.blueAdd, 30);
             EXPECT_EQ(record.alphaMultiply, 256);
             EXPECT_EQ(record.alphaAdd, 0);
         }},
        {"terms beyond 16383 are clamped to fit the 4-bit size",
         [](flaDump& w) { flaColorXForm(30000, 256, 256, -30000, 0, 0, 0, 0).DumpInFile(w); },
         FromBits("0 1" + Field(15, 4) + Field(16383, 15) + Field(256, 15) + Field(256, 15) + Field(-16383, 15)),
         [](flaRead& r) {
             flaColorXForm transform;
             transform.ReadFromFile(r, true);
             EXPECT_EQ(transform.GetMultiply()[flaColorXForm::kRed], 16383);
             EXPECT_EQ(transform.GetMultiply()[flaColorXForm::kAlpha], -16383);
         }},

        // Actions.
        {"Play alone",
         [](flaDump& w) {
             flaAction actions;
             actions.AddActionRecord(std::make_unique<flaActionPlay>());
             actions.DumpDoActionTag(w);
         },
         {0x3F, 0x03, 0x02, 0x00, 0x00, 0x00, 0x06, 0x00}, nullptr},
        {"GotoFrame 5",
         [](flaDump& w) { DumpRecord<flaActionGotoFrame>(w, [](flaActionGotoFrame& a) { a.SetFrameIndex(5); }); },
         {0x81, 0x02, 0x00, 0x05, 0x00}, nullptr},
        {"SetTarget 12",
         [](flaDump& w) { DumpRecord<flaActionSetTarget>(w, [](flaActionSetTarget& a) { a.SetTargetName("12"); }); },
         {0x8B, 0x03, 0x00, '1', '2', 0x00}, nullptr},
        {"an empty action list writes no tag", [](flaDump& w) { flaAction().DumpDoActionTag(w); }, {}, nullptr},

        // Sound starts.
        {"a sound start without options",
         [](flaDump& w) {
             flaSoundInfo info;
             info.SetSoundId(7);
             info.DumpSoundStartInFile(w);
         },
         {0xC3, 0x03, 0x07, 0x00, 0x00},
         [](flaRead& r) {
             flaSoundInfo const info = ReadSoundStart(r);
             EXPECT_EQ(info.GetSoundId(), 7);
             EXPECT_FALSE(info.HasInPoint() || info.HasOutPoint() || info.HasLoops() || info.HasEnvelope());
         }},
        {"in point, out point and 2 loops make 13 bytes",
         [](flaDump& w) {
             flaSoundInfo info;
             info.SetSoundId(2);
             info.SetInPoint(100);
             info.SetOutPoint(0x01020304);
             info.SetLoopCount(2);
             info.DumpSoundStartInFile(w);
         },
         Join({{0xCD, 0x03, 0x02, 0x00, 0x07}, U32(100), U32(0x01020304), {0x02, 0x00}}),
         [](flaRead& r) {
             flaSoundInfo const info = ReadSoundStart(r);
             EXPECT_EQ(info.GetInPoint(), 100u);
             EXPECT_EQ(info.GetOutPoint(), 0x01020304u);
             EXPECT_EQ(info.GetLoopCount(), 2);
         }},
        {"7 envelope points make 60 bytes, still the short header",
         [](flaDump& w) { WithEnvelope(7).DumpSoundStartInFile(w); },
         Join({{0xFC, 0x03, 0x01, 0x00, 0x08}, EnvelopeBytes(7)}), [](flaRead& r) { ExpectEnvelope(ReadSoundStart(r), 7); }},
        {"7 envelope points and an in point make 64 bytes, the long header",
         [](flaDump& w) {
             flaSoundInfo info = WithEnvelope(7);
             info.SetInPoint(9);
             info.DumpSoundStartInFile(w);
         },
         Join({{0xFF, 0x03, 64, 0, 0, 0, 0x01, 0x00, 0x09}, U32(9), EnvelopeBytes(7)}),
         [](flaRead& r) {
             flaSoundInfo const info = ReadSoundStart(r);
             EXPECT_EQ(info.GetInPoint(), 9u);
             ExpectEnvelope(info, 7);
         }},
        {"a loop count of 1 is written when set",
         [](flaDump& w) {
             flaSoundInfo info;
             info.SetSoundId(3);
             info.SetLoopCount(1);
             info.DumpSoundStartInFile(w);
         },
         {0xC5, 0x03, 0x03, 0x00, 0x04, 0x01, 0x00},
         [](flaRead& r) {
             flaSoundInfo const info = ReadSoundStart(r);
             EXPECT_TRUE(info.HasLoops());
             EXPECT_EQ(info.GetLoopCount(), 1);
         }},
        {"a sound start that stops its sound",
         [](flaDump& w) {
             flaSoundInfo info;
             info.SetSoundId(4);
             info.SetSyncFlags(flaSoundInfo::kSyncStop);
             info.DumpSoundStartInFile(w);
         },
         {0xC3, 0x03, 0x04, 0x00, 0x20},
         [](flaRead& r) {
             flaSoundInfo const info = ReadSoundStart(r);
             EXPECT_EQ(info.GetSyncFlags(), 2);
             EXPECT_FALSE(info.HasInPoint() || info.HasOutPoint() || info.HasLoops() || info.HasEnvelope());
         }},

        // The private palette tag.
        {"a palette without colours",
         [](flaDump& w) {
             flaQDData data;
             data.GetPaletteInformation();
             data.Dump(w);
         },
         Join({PrivateTagHead(28, "PAL1", 8), U32(0), U32(0)}),
         [](flaRead& r) {
             auto const data = ReadPrivateTag(r);
             ASSERT_NE(data->GetExistingPaletteInformation(), nullptr);
             EXPECT_EQ(data->GetExistingPaletteInformation()->GetColourCount(), 0u);
             EXPECT_FALSE(data->GetExistingPaletteInformation()->IsTextFormat());
         }},
        {"two keys of one colour id share its record",
         [](flaDump& w) {
             flaQDData data;
             flaPalette* const palette = data.GetPaletteInformation();
             palette->AddColourIndex(9, kTopHeavyId, u"Red", u"P");
             palette->AddColourIndex(5, kTopHeavyId, u"Other name", u"Q");
             data.Dump(w);
         },
         Join({PrivateTagHead(68, "PAL1", 48), U32(2), U32(1), U32(5), U32(0), U32(9), U32(0), U32(0),
               U32(0x55667788), U32(0xF1223344), Utf16Bytes("Red"), Utf16Bytes("P")}),
         [](flaRead& r) {
             auto const data = ReadPrivateTag(r);
             flaPalette const* const palette = data->GetExistingPaletteInformation();
             ASSERT_NE(palette, nullptr);
             ASSERT_EQ(palette->GetColourCount(), 1u);
             for (std::uint32_t key : {5u, 9u}) {
                 flaPalette::Colour const* const colour = palette->GetColourInformation(key);
                 ASSERT_NE(colour, nullptr);
                 EXPECT_EQ(colour->colourId, kTopHeavyId);
                 EXPECT_EQ(colour->colourName, u"Red");
                 EXPECT_EQ(colour->GetPaletteName(), u"P");
             }
         }},
        {"a text-format block converts its keys and its id text",
         [](flaDump& w) {
             WriteRaw(w, Join({PrivateTagHead(51, "PALT", 31), U32(1), U32(1), U32(3 << 16 | 5), U32(0), U32(0)}));
             w.StringPrint("Pal");
             w.StringPrint("Col");
             w.StringPrint("ab");
         },
         Join({PrivateTagHead(51, "PALT", 31), U32(1), U32(1), U32(3 << 16 | 5), U32(0), U32(0),
               {'P', 'a', 'l', 0, 'C', 'o', 'l', 0, 'a', 'b', 0}}),
         [](flaRead& r) {
             auto const data = ReadPrivateTag(r);
             flaPalette const* const palette = data->GetExistingPaletteInformation();
             ASSERT_NE(palette, nullptr);
             EXPECT_TRUE(palette->IsTextFormat());
             std::uint32_t const key = flaPalette::CreateFlashKey(5, 2, false);
             EXPECT_EQ(key, 5u | 2u << 17);
             flaPalette::Colour const* const colour = palette->GetColourInformation(key);
             ASSERT_NE(colour, nullptr);
             EXPECT_EQ(colour->colourName, u"Col");
             EXPECT_EQ(colour->GetPaletteName(), u"Pal");
             EXPECT_EQ(colour->colourId, std::int64_t{'a'} << 56 | std::int64_t{'b'} << 48);
         }},
    };
    return cases;
}

} // namespace

TEST(SwfRecordBytes, EachRecordIsWrittenAsTheFormatPrescribesAndReadsBack)
{
    for (ByteCase const& row : Cases()) {
        SCOPED_TRACE(row.name);
        Bytes const bytes = SwfTest::Written(row.write);
        EXPECT_EQ(bytes, row.bytes);
        if (!row.readBack)
            continue;
        flaRead reader(static_cast<int>(row.bytes.size()), row.bytes.data());
        reader.SetUnitScale(kBytesUnitScale);
        row.readBack(reader);
        EXPECT_FALSE(reader.Failed());
    }
}
