#include "graphics/bitmap/BM_PixelConversion.h"

#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"
#include "graphics/bitmap/BitmapTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// ---------------------------------------------------------------------------
// The HSV routines
// ---------------------------------------------------------------------------

struct HsvCase
{
    uint8_t red, green, blue;
    uint8_t hue, saturation, value;
};

TEST(BM_FastHsv, RgbToHsvMatchesTheHueScale)
{
    const HsvCase cases[] = {
        {255, 0, 0, 0, 255, 255},    {0, 255, 0, 85, 255, 255},    {0, 0, 255, 170, 255, 255},
        {255, 255, 0, 42, 255, 255}, {255, 0, 255, 214, 255, 255}, {128, 128, 128, 0, 0, 128},
        {0, 0, 0, 0, 0, 0},          {200, 100, 50, 14, 191, 200}, // 128*50/450 = 14, 150*255/200 = 191
    };
    for (const HsvCase& c : cases) {
        BM_PixelHsva32 hsv{1, 2, 3, 99};
        Sg_FastRgbToHsv(hsv, BM_PixelRgb24{c.red, c.green, c.blue});
        EXPECT_EQ(hsv.m_hue, c.hue) << int(c.red) << "," << int(c.green) << "," << int(c.blue);
        EXPECT_EQ(hsv.m_saturation, c.saturation);
        EXPECT_EQ(hsv.m_value, c.value);
        EXPECT_EQ(hsv.m_alpha, 99) << "alpha of the output is left alone";
    }
}

TEST(BM_FastHsv, HsvToRgbMatchesTheHueScale)
{
    const HsvCase cases[] = {
        {253, 255, 0, 43, 255, 255}, {1, 255, 0, 85, 255, 255}, {0, 3, 255, 170, 255, 255},
        {100, 100, 100, 0, 0, 100},  {255, 0, 0, 0, 255, 255},  {254, 0, 255, 213, 255, 255},
        {0, 0, 0, 120, 255, 0},
    };
    for (const HsvCase& c : cases) {
        BM_PixelBgra32 colour{7, 7, 7, 42};
        Sg_FastHsvToRgb(colour, BM_PixelHsv24{c.hue, c.saturation, c.value});
        EXPECT_EQ(colour.m_red, c.red) << int(c.hue) << "," << int(c.saturation) << "," << int(c.value);
        EXPECT_EQ(colour.m_green, c.green);
        EXPECT_EQ(colour.m_blue, c.blue);
        EXPECT_EQ(colour.m_alpha, 42) << "alpha of the output is left alone";
    }
}

// ---------------------------------------------------------------------------
// Every pair of types, from what each source pixel means
// ---------------------------------------------------------------------------

// What a source pixel reads as, written out by hand for each source case.
struct Reading
{
    enum Kind
    {
        Colour,
        Grey,
        Hsv,
        Plane
    } kind;
    uint8_t c0, c1, c2, alpha; // R, G, B for a colour; H, S, V for HSV; the level or byte in c0 otherwise
};

constexpr Reading Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return {Reading::Colour, r, g, b, a};
}
constexpr Reading Grey(uint8_t g)
{
    return {Reading::Grey, g, 0, 0, 255};
}
constexpr Reading Hsva(uint8_t h, uint8_t s, uint8_t v, uint8_t a)
{
    return {Reading::Hsv, h, s, v, a};
}
constexpr Reading PlaneByte(uint8_t value)
{
    return {Reading::Plane, value, 0, 0, 255};
}

struct SourceCase
{
    uint16_t format;
    Bytes pixel; // the pixel's bytes; for sub-byte types its level
    Reading reading;
};

const std::vector<SourceCase>& SourceCases()
{
    static const std::vector<SourceCase> cases = {
        {0x2120, {10, 20, 30, 40}, Rgba(30, 20, 10, 40)},
        {0x2120, {0, 128, 255, 15}, Rgba(255, 128, 0, 15)},
        {0x2120, {0, 128, 255, 16}, Rgba(255, 128, 0, 16)},
        {0x2320, {30, 20, 10, 40}, Rgba(30, 20, 10, 40)},
        {0x2320, {255, 255, 0, 200}, Rgba(255, 255, 0, 200)},
        {0x2020, {40, 30, 20, 10}, Rgba(30, 20, 10, 40)},
        {0x2020, {0, 255, 0, 255}, Rgba(255, 0, 255, 0)},
        {0x2520, {20, 10, 40, 30}, Rgba(30, 20, 10, 40)},
        {0x2520, {0, 200, 255, 7}, Rgba(7, 0, 200, 255)},
        {0x2420, {43, 255, 255, 77}, Hsva(43, 255, 255, 77)},
        {0x2420, {0, 0, 100, 255}, Hsva(0, 0, 100, 255)},
        {0x1918, {10, 20, 30}, Rgba(30, 20, 10, 255)},
        {0x1918, {255, 255, 255}, Rgba(255, 255, 255, 255)},
        {0x1818, {128, 64, 32}, Rgba(128, 64, 32, 255)},
        {0x1818, {10, 200, 30}, Rgba(10, 200, 30, 255)},
        {0x2018, {0, 255, 77}, Hsva(0, 255, 77, 255)},
        {0x2018, {170, 255, 255}, Hsva(170, 255, 255, 255)},
        {0x1210, HostWord(0xFFFF), Rgba(248, 248, 248, 255)},
        {0x1210, HostWord(0x0001), Rgba(0, 0, 0, 255)},
        {0x1210, HostWord(0xF800), Rgba(248, 0, 0, 0)},
        {0x1210, HostWord(0x07C0), Rgba(0, 248, 0, 0)},
        {0x1310, HostWord(0xFFFF), Rgba(248, 248, 248, 255)},
        {0x1310, HostWord(0x7FFF), Rgba(248, 248, 248, 0)},
        {0x1310, HostWord(0x801F), Rgba(0, 0, 248, 255)},
        {0x0808, {0x2A}, PlaneByte(0x2A)},
        {0x0808, {0x5A}, PlaneByte(0x5A)},
        {0x0008, {200}, Grey(200)},
        {0x0008, {0x5A}, Grey(0x5A)},
        {0x0008, {0}, Grey(0)},
        {0x0404, {0xA}, Grey(160)},
        {0x0404, {0x5}, Grey(80)},
        {0x0404, {0x3}, Grey(48)},
        {0x0202, {3}, Grey(192)},
        {0x0202, {2}, Grey(128)},
        {0x0202, {1}, Grey(64)},
        {0x0202, {0}, Grey(0)},
        {0x0101, {1}, Grey(255)},
        {0x0101, {0}, Grey(0)},
        {0x0101, {0}, Grey(0)},
    };
    return cases;
}

// A BM_Pixel8 byte read as 3-3-2 colour.
Reading Unpack332(uint8_t value)
{
    return Rgba(uint8_t((value & 3) << 6), uint8_t(((value >> 2) & 7) << 5), uint8_t((value >> 5) << 5), 255);
}

// The colour a reading stands for, for destinations that store colour.
Reading AsColour(const Reading& r)
{
    switch (r.kind) {
    case Reading::Colour:
        return r;
    case Reading::Grey:
        return Rgba(r.c0, r.c0, r.c0, 255);
    case Reading::Plane:
        return Unpack332(r.c0);
    case Reading::Hsv: {
        Reading colour = Rgba(0, 0, 0, r.alpha);
        BM_FastHsvToRgb(r.c0, r.c1, r.c2, colour.c0, colour.c1, colour.c2);
        return colour;
    }
    }
    return r;
}

Bytes Word(uint16_t word)
{
    return HostWord(word);
}

// The bytes a destination pixel must hold for a reading, from the destination
// rules: colour layouts by their channel order, HSV keeps HSV and takes greys
// without a hue, 16-bit packs the top five bits with alpha opaque above 15,
// BM_Pixel8 keeps grey levels and plane bytes, grey takes the brightest channel.
Bytes Expected(uint16_t destination, const Reading& r)
{
    const Reading c = AsColour(r);
    const uint8_t red = c.c0, green = c.c1, blue = c.c2, alpha = c.alpha;
    auto hsv = [&]() {
        if (r.kind == Reading::Hsv)
            return Reading{Reading::Hsv, r.c0, r.c1, r.c2, r.alpha};
        if (r.kind == Reading::Grey)
            return Hsva(0, 0, r.c0, 255);
        Reading out = Hsva(0, 0, 0, alpha);
        BM_FastRgbToHsv(red, green, blue, out.c0, out.c1, out.c2);
        return out;
    };
    switch (destination) {
    case 0x2120:
        return {blue, green, red, alpha};
    case 0x2320:
        return {red, green, blue, alpha};
    case 0x2020:
        return {alpha, red, green, blue};
    case 0x2520:
        return {green, blue, alpha, red};
    case 0x1918:
        return {blue, green, red};
    case 0x1818:
        return {red, green, blue};
    case 0x2420: {
        const Reading h = hsv();
        return {h.c0, h.c1, h.c2, h.alpha};
    }
    case 0x2018: {
        const Reading h = hsv();
        return {h.c0, h.c1, h.c2};
    }
    case 0x1210:
        return Word(uint16_t((red >> 3) << 11 | (green >> 3) << 6 | (blue >> 3) << 1 | (alpha > 15 ? 1 : 0)));
    case 0x1310:
        return Word(uint16_t((alpha > 15 ? 0x8000 : 0) | (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3)));
    case 0x0808:
        if (r.kind == Reading::Grey || r.kind == Reading::Plane)
            return {r.c0};
        return {uint8_t((red >> 6) | (green >> 5) << 2 | (blue >> 5) << 5)};
    case 0x0008:
        if (r.kind == Reading::Grey || r.kind == Reading::Plane)
            return {r.c0};
        if (r.kind == Reading::Hsv)
            return {r.c2};
        return {std::max({red, green, blue})};
    }
    ADD_FAILURE() << "no rule for destination " << destination;
    return {};
}

// A two-row map of the source cases of type S: row 0 in table order, row 1
// reversed, so that rows are addressed through the row byte size.
template <class S> std::unique_ptr<BM_Bitmap> SourceMap(std::vector<const SourceCase*>& cases)
{
    for (const SourceCase& c : SourceCases())
        if (c.format == S::s_formatCode)
            cases.push_back(&c);
    const auto width = static_cast<uint32_t>(cases.size());
    auto map = std::make_unique<BM_PixelMap<S>>(width, 2);
    for (uint32_t x = 0; x < width; ++x) {
        S pixel;
        std::memcpy(&pixel, cases[x]->pixel.data(), sizeof(S));
        map->SetPixelAt(x, 0u, pixel);
        map->SetPixelAt(width - 1 - x, 1u, pixel);
    }
    return map;
}

// A one-row map of type S holding the given bytes.
template <class S> std::unique_ptr<BM_Bitmap> RowMap(uint32_t width, const Bytes& row)
{
    auto map = std::make_unique<BM_PixelMap<S>>(width, 1);
    std::memcpy(map->GetPixelBuffer(), row.data(), row.size());
    return map;
}

std::string Hex(uint16_t code)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", code);
    return text;
}

// The pixels of a converted map as bytes: the converters are templates of the pixel types, everything that checks
// their output is one function for every pair.
struct ConvertedMap
{
    uint32_t width = 0, height = 0;
    std::vector<Bytes> pixels; // row by row

    const Bytes& Pixel(uint32_t x, uint32_t y) const { return pixels[y * width + x]; }
    Bytes Row(uint32_t y) const
    {
        Bytes row;
        for (uint32_t x = 0; x < width; ++x)
            row.insert(row.end(), Pixel(x, y).begin(), Pixel(x, y).end());
        return row;
    }
};

template <class D> ConvertedMap Converted(const BM_PixelMap<D>& map)
{
    ConvertedMap converted{map.GetWidth(), map.GetHeight(), {}};
    for (uint32_t y = 0; y < converted.height; ++y)
        for (uint32_t x = 0; x < converted.width; ++x) {
            const auto* pixel = reinterpret_cast<const uint8_t*>(map.GetPixelAt(x, y));
            converted.pixels.emplace_back(pixel, pixel + sizeof(D));
        }
    return converted;
}

// The pair's own converter into D; the source is a map of S.
template <class D, class S> ConvertedMap ByPair(const BM_Bitmap& source)
{
    const auto& map = static_cast<const BM_PixelMap<S>&>(source);
    BM_PixelMap<D> destination;
    if constexpr (BM_SubbyteConversionSource<S>)
        Sg_ConvertFromSubbyte(destination, map);
    else
        Sg_Convert(destination, map);
    return Converted(destination);
}

// The any-bitmap converter into D; nothing when it refuses the source.
template <class D> std::optional<ConvertedMap> ByBitmap(const BM_Bitmap& source)
{
    BM_PixelMap<D> destination;
    if (!Sg_Convert(destination, source))
        return std::nullopt;
    return Converted(destination);
}

struct SourceType
{
    uint16_t code;
    std::unique_ptr<BM_Bitmap> (*casesMap)(std::vector<const SourceCase*>&);
    std::unique_ptr<BM_Bitmap> (*rowMap)(uint32_t width, const Bytes& row);
};

struct DestinationType
{
    uint16_t code;
    std::optional<ConvertedMap> (*byBitmap)(const BM_Bitmap&);
};

struct Pair
{
    uint16_t destination, source;
    ConvertedMap (*byPair)(const BM_Bitmap&);
};

template <class... Ss> std::vector<SourceType> SourceTypes(TypeList<Ss...>)
{
    return {{Ss::s_formatCode, &SourceMap<Ss>, &RowMap<Ss>}...};
}

template <class... Ds> std::vector<DestinationType> DestinationTypes(TypeList<Ds...>)
{
    return {{Ds::s_formatCode, &ByBitmap<Ds>}...};
}

template <class S, class... Ds> void AddPairsFrom(std::vector<Pair>& pairs, TypeList<Ds...>)
{
    const Pair row[] = {{Ds::s_formatCode, S::s_formatCode, &ByPair<Ds, S>}...};
    pairs.insert(pairs.end(), std::begin(row), std::end(row));
}

// Every destination type from every source type, source by source.
template <class... Ss> std::vector<Pair> Pairs(TypeList<Ss...>)
{
    std::vector<Pair> pairs;
    (AddPairsFrom<Ss>(pairs, ConversionDestinations{}), ...);
    return pairs;
}

const SourceType* FindSource(uint16_t code)
{
    static const std::vector<SourceType> types = SourceTypes(ConversionSources{});
    const auto found = std::find_if(types.begin(), types.end(), [&](const SourceType& t) { return t.code == code; });
    return found == types.end() ? nullptr : &*found;
}

const DestinationType* FindDestination(uint16_t code)
{
    static const std::vector<DestinationType> types = DestinationTypes(ConversionDestinations{});
    const auto found =
        std::find_if(types.begin(), types.end(), [&](const DestinationType& t) { return t.code == code; });
    return found == types.end() ? nullptr : &*found;
}

void CheckPair(const Pair& pair)
{
    std::vector<const SourceCase*> cases;
    const std::unique_ptr<BM_Bitmap> source = FindSource(pair.source)->casesMap(cases);
    ASSERT_FALSE(cases.empty()) << "no source cases for " << pair.source;

    const ConvertedMap byPair = pair.byPair(*source);
    const std::optional<ConvertedMap> byBitmap = FindDestination(pair.destination)->byBitmap(*source);
    ASSERT_TRUE(byBitmap.has_value());

    const auto width = static_cast<uint32_t>(cases.size());
    ASSERT_EQ(byPair.width, width);
    ASSERT_EQ(byPair.height, 2u);
    ASSERT_EQ(byBitmap->width, width);
    for (uint32_t x = 0; x < width; ++x) {
        const Bytes expected = Expected(pair.destination, cases[x]->reading);
        const std::string label =
            "from " + Hex(pair.source) + " case " + std::to_string(x) + " into " + Hex(pair.destination);
        EXPECT_EQ(byPair.Pixel(x, 0), expected) << label;
        EXPECT_EQ(byPair.Pixel(width - 1 - x, 1), expected) << label << " (second row)";
        EXPECT_EQ(byBitmap->Pixel(x, 0), expected) << label << " (any-bitmap converter)";
    }
}

TEST(BM_PixelConversion, EveryPairConvertsEachSourceReadingByItsDestinationRule)
{
    for (const Pair& pair : Pairs(ConversionSources{}))
        CheckPair(pair);
}

// ---------------------------------------------------------------------------
// Known rows, byte for byte
// ---------------------------------------------------------------------------

struct GoldenCase
{
    const char* what;
    uint16_t source;
    uint32_t width;
    Bytes sourceRow;
    uint16_t destination;
    Bytes destinationRow;
};

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(BM_PixelConversion, KnownRowsConvertToKnownBytes)
{
    const GoldenCase cases[] = {
        {"alpha 15 is clear in 16 bits", 0x2120, 1, {0, 128, 255, 15}, 0x1210, Word(0xFC00)},
        {"alpha 16 is opaque in 16 bits", 0x2120, 1, {0, 128, 255, 16}, 0x1210, Word(0xFC01)},
        {"argb16 from bgra32", 0x2120, 1, {0, 128, 255, 200}, 0x1310, Word(0xFE00)},
        {"argb16 white", 0x1310, 1, Word(0xFFFF), 0x2320, {248, 248, 248, 255}},
        {"argb16 without alpha bit", 0x1310, 1, Word(0x7FFF), 0x2320, {248, 248, 248, 0}},
        {"alpha bit moves", 0x1210, 1, Word(0x0001), 0x1310, Word(0x8000)},
        {"red field moves", 0x1210, 1, Word(0xF800), 0x1310, Word(0x7C00)},
        {"3-3-2 from rgb", 0x1818, 1, {128, 64, 32}, 0x0808, {0x2A}},
        {"3-3-2 from 16 bits", 0x1210, 1, Word(0xFFFF), 0x0808, {0xFF}},
        {"3-3-2 to bgra", 0x0808, 1, {0x2A}, 0x2120, {32, 64, 128, 255}},
        {"grey kept in 8-bit plane", 0x0008, 1, {0x5A}, 0x0808, {0x5A}},
        {"plane read as colour", 0x0808, 1, {0x5A}, 0x1818, {128, 192, 64}},
        {"plane byte kept in grey", 0x0808, 1, {0x5A}, 0x0008, {0x5A}},
        {"grey is brightest channel", 0x1818, 1, {10, 200, 30}, 0x0008, {200}},
        {"grey is hsv value", 0x2018, 1, {0, 255, 77}, 0x0008, {77}},
        {"4-bit levels", 0x0404, 3, {0xA5, 0x3C}, 0x0008, {160, 80, 48}},
        {"2-bit levels", 0x0202, 4, {0xE4}, 0x0008, {192, 128, 64, 0}},
        {"1-bit levels", 0x0101, 3, {0x80}, 0x0008, {255, 0, 0}},
        {"1-bit row across two bytes", 0x0101, 10, {0x55, 0xC0}, 0x0008, {0, 255, 0, 255, 0, 255, 0, 255, 255, 255}},
        {"grey into hsva has no hue", 0x0008, 1, {200}, 0x2420, {0, 0, 200, 255}},
        {"hsv24 into hsva", 0x2018, 1, {10, 20, 30}, 0x2420, {10, 20, 30, 255}},
        {"hsva alpha reaches bgra", 0x2420, 1, {0, 0, 90, 33}, 0x2120, {90, 90, 90, 33}},
        {"4-bit into 16 bits", 0x0404, 2, {0xF0}, 0x1210, Concat({Word(0xF7BD), Word(0x0001)})},
        {"24-bit row of width 5",
         0x1918,
         5,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         0x1818,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13}},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceType* sourceType = FindSource(c.source);
        const DestinationType* destinationType = FindDestination(c.destination);
        EXPECT_NE(sourceType, nullptr);
        EXPECT_NE(destinationType, nullptr);
        if (sourceType == nullptr || destinationType == nullptr)
            continue;
        const std::unique_ptr<BM_Bitmap> source = sourceType->rowMap(c.width, c.sourceRow);
        const std::optional<ConvertedMap> destination = destinationType->byBitmap(*source);
        EXPECT_TRUE(destination.has_value());
        if (destination) {
            EXPECT_EQ(destination->Row(0), c.destinationRow);
        }
    }
}

// ---------------------------------------------------------------------------
// Destinations, sizes and the any-bitmap converter
// ---------------------------------------------------------------------------

TEST(BM_PixelConversion, DestinationOfSameSizeIsWrittenInPlaceKeepingRowPadding)
{
    constexpr uint32_t width = 10, height = 3, rowByteSize = 64;
    std::vector<uint8_t> memory(rowByteSize * height, 0xEE);
    BM_PixelMap<BM_PixelBgra32> destination(memory.data(), width, height, rowByteSize, false);
    BM_PixelMap<BM_PixelGray8> source(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            source.SetPixelAt(x, y, BM_PixelGray8{uint8_t(10 * y + x)});

    Sg_Convert(destination, source);

    EXPECT_EQ(destination.GetPixelBuffer(), memory.data());
    EXPECT_FALSE(destination.OwnsBuffer());
    EXPECT_EQ(destination.GetRowByteSize(), rowByteSize);
    for (uint32_t y = 0; y < height; ++y) {
        EXPECT_EQ(memory[y * rowByteSize + 4 * 7], 10 * y + 7);
        EXPECT_EQ(memory[y * rowByteSize + 4 * 7 + 3], 255);
        for (uint32_t padding = 40; padding < rowByteSize; ++padding)
            EXPECT_EQ(memory[y * rowByteSize + padding], 0xEE) << "row " << y << " byte " << padding;
    }
}

TEST(BM_PixelConversion, DestinationOfOtherSizeIsRebuiltToTheSource)
{
    std::vector<uint8_t> memory(16, 0xEE);
    BM_PixelMap<BM_PixelRgb24> destination(memory.data(), 1, 1, 16, false);
    BM_PixelMap<BM_PixelGray8> source(5, 2);

    Sg_Convert(destination, source);

    EXPECT_EQ(destination.GetWidth(), 5u);
    EXPECT_EQ(destination.GetHeight(), 2u);
    EXPECT_EQ(destination.GetRowByteSize(), 16u);
    EXPECT_TRUE(destination.OwnsBuffer());
    EXPECT_EQ(memory, std::vector<uint8_t>(16, 0xEE)) << "borrowed memory is let go, not written";
}

TEST(BM_PixelConversion, EmptySourceLeavesAnEmptyDestinationOfItsSize)
{
    BM_PixelMap<BM_PixelGray8> source(0, 5);
    BM_PixelMap<BM_PixelBgra32> destination(3, 3);

    Sg_Convert(destination, source);

    EXPECT_EQ(destination.GetWidth(), 0u);
    EXPECT_EQ(destination.GetHeight(), 5u);
    EXPECT_EQ(destination.GetPixelBuffer(), nullptr);
    EXPECT_EQ(destination.GetBufferSize(), 0u);
}

TEST(BM_PixelConversion, AnyBitmapConverterRefusesClassesItCannotReadAndLeavesDestination)
{
    BM_PixelMap<BM_PixelBgr24> destination(2, 2);
    destination.SetPixelAt(1u, 1u, BM_PixelBgr24{1, 2, 3});
    const unsigned char* buffer = destination.GetPixelBuffer();

    const BM_PixelMap<BM_PixelRgba64> wide(4, 4);
    BM_PixelMap<BM_PixelGray8> grey(4, 4);
    const auto compressed = BM_RLECompressedGray8Bitmap::Create(grey);

    EXPECT_FALSE(Sg_Convert(destination, static_cast<const BM_Bitmap&>(wide)));
    EXPECT_FALSE(Sg_Convert(destination, static_cast<const BM_Bitmap&>(*compressed)));
    EXPECT_EQ(destination.GetPixelBuffer(), buffer);
    EXPECT_EQ(destination.GetWidth(), 2u);
    EXPECT_EQ(destination.GetPixelAt(1, 1)->m_red, 3);
}

TEST(BM_PixelConversion, AnyBitmapConverterCopiesAMapOfItsOwnType)
{
    std::vector<uint8_t> memory(64 * 2, 0);
    memory[64 + 3] = 99;
    const BM_PixelMap<BM_PixelBgr24> source(memory.data(), 10, 2, 64, false);
    BM_PixelMap<BM_PixelBgr24> destination;

    EXPECT_TRUE(Sg_Convert(destination, static_cast<const BM_Bitmap&>(source)));

    EXPECT_TRUE(destination.OwnsBuffer());
    EXPECT_NE(destination.GetPixelBuffer(), memory.data());
    EXPECT_EQ(destination.GetRowByteSize(), 64u);
    EXPECT_EQ(destination.GetPixelAt(1, 1)->m_blue, 99);
}

// A class derived from a map converts as the map it derives from.
class DerivedGreyMap : public BM_PixelMap<BM_PixelGray8>
{
public:
    using BM_PixelMap<BM_PixelGray8>::BM_PixelMap;
};

TEST(BM_PixelConversion, AnyBitmapConverterReadsClassesDerivedFromAMap)
{
    DerivedGreyMap source(2, 1);
    source.SetPixelAt(1u, 0u, BM_PixelGray8{77});
    BM_PixelMap<BM_PixelRgb24> destination;

    EXPECT_TRUE(Sg_Convert(destination, static_cast<const BM_Bitmap&>(source)));

    EXPECT_EQ(RowBytes(destination, 0), (Bytes{0, 0, 0, 77, 77, 77}));
}

} // namespace
