/*
 * Checks the stored form of a text layer byte by byte, and how loading copes with bytes that are
 * cut short, damaged or out of range. Stored turns a layer into bytes and Loaded turns bytes back
 * into a layer, so a test can change the bytes in between. DefaultLayerWith spells the layout out
 * by hand, which lets a test plant a chosen record stream. Damage inside that stream still loads
 * and costs only text, while a bad byte count, a missing tail or an impossible width throws
 * DB_Exception.
 */
#include "foundation/streams/DB_Exception.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include "../support/TextTestSupport.h"
#include "../vector/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>

using namespace TextTestSupport;

namespace {

Bytes Stored(const GR_TextLayer& layer)
{
    // Change this 53 together with the one in Loaded and in the direct ReadBytes calls, so that
    // writer and reader stay in step.
    return WrittenBytes(53, [&](CPersistentStore& store) { layer.Store(store); });
}

Bytes StoredBool(bool value)
{
    return Bytes{static_cast<std::uint8_t>(value ? 1 : 0)};
}

Bytes StoredDouble(double value)
{
    // The bit pattern is kept rather than the value converted, so the NaN and infinities of the
    // width test reach the reader unchanged.
    return Int64(std::bit_cast<std::int64_t>(value));
}

// The stored form of a layer with the given stream and all else at its defaults.
Bytes DefaultLayerWith(const Stream& stream, bool valid)
{
    // The count is in bytes, not characters, and is four bytes long itself, so the stream starts
    // at offset 4 in tests that patch stored bytes.
    Bytes bytes = Int32(static_cast<std::int32_t>(stream.size()));
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    // Order and size of these parts must match what Store writes, or the test of the empty layer
    // fails. The cursor's place comes right after the stream, where a later test patches it by
    // offset; the last six doubles are an identity matrix.
    for (const Bytes& part : {Int32(0),          Int32(0),          Int32(0),
                              Int32(0),          StoredBool(valid), StoredBool(false),
                              StoredBool(false), StoredBool(true),  StoredBool(false),
                              StoredBool(false), Int32(0),          Int64(2),
                              Int32(0),          Int32(36),         Int32(0),
                              Int32(0),          StoredBool(false), StoredDouble(100.0),
                              Int32(0),          Int32(0),          Int32(0),
                              Int32(0),          Int32(0),          StoredDouble(1),
                              StoredDouble(0),   StoredDouble(0),   StoredDouble(1),
                              StoredDouble(0),   StoredDouble(0)})
        Append(bytes, part);
    return bytes;
}

std::unique_ptr<GR_TextLayer> Loaded(const Bytes& bytes)
{
    auto layer = std::make_unique<GR_TextLayer>();
    // When the bytes are refused the exception passes through and no layer is returned, so use
    // this only for bytes that should load.
    ReadBytes(53, bytes, [&](CPersistentStore& store) { layer->Load(store); });
    return layer;
}

} // namespace

TEST(TextLayerStore, TheEmptyLayerIsItsDefaults)
{
    const GR_TextLayer empty;
    EXPECT_EQ(Stored(empty), DefaultLayerWith({}, false));
    EXPECT_EQ(Stored(*Loaded(Stored(empty))), Stored(empty));
}

TEST(TextLayerStore, TypedTextIsOneDataRecord)
{
    GR_TextLayer layer;
    Type(layer, u"ab");
    // The tag 0x00, the character count 2 in four bytes with the lowest first, then two bytes per
    // UTF-16 unit. A data record thus takes 5 + 2n bytes, 9 for two characters, and offsets in
    // later tests build on that.
    EXPECT_EQ(layer.getRecords(), (Stream{0x00, 0x02, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00}));
}

TEST(TextLayerStore, StoreLoadStoreIsByteIdentical)
{
    struct Case
    {
        const char* what;
        std::function<void(GR_TextLayer&)> make;
    };
    const std::vector<Case> cases{
        {"empty", [](GR_TextLayer&) {}},
        {"plain text", [](GR_TextLayer& l) { Type(l, u"Hello, world"); }},
        {"formats",
         [](GR_TextLayer& l) {
             Type(l, u"ab");
             l.setBold(true);
             l.setSize(48);
             l.setFillColor(0x1122334455667788LL);
             Type(l, u"cd\u00e9\u4e2d");
             l.setFont(3);
             l.setKerning(-7);
             Type(l, u"\r\tz");
         }},
        {"a selection and settings",
         [](GR_TextLayer& l) {
             Type(l, u"select me");
             l.setSelection(7, -4);
             l.setFixedWidth(true);
             l.setTextWidth(321.5);
             l.setAlignment(bfsJustify);
             l.setIndent(5);
             l.setLineSpacing(-3);
             l.setLeftMargin(1);
             l.setRightMargin(2);
         }},
        {"a placement",
         [](GR_TextLayer& l) {
             Type(l, u"x");
             l.applyTransform(GR_Matrix2x3::CreateRotate(0.3));
             l.translate(GR_Vector2d(-12.25, 40.5));
         }},
    };
    for (const Case& c : cases) {
        GR_TextLayer layer;
        c.make(layer);
        const Bytes first = Stored(layer);
        EXPECT_EQ(Stored(*Loaded(first)), first) << c.what;
        GR_TextLayer copy;
        // The loaded layer is destroyed at the end of this statement, so the copy must hold
        // everything the next Store reads.
        copy = *Loaded(first);
        EXPECT_EQ(Stored(copy), first) << c.what << " copied";
    }
}

TEST(TextLayerStore, ADamagedStreamKeepsTheTextBeforeTheDamage)
{
    struct Case
    {
        const char* what;
        Stream stream;
        std::u16string kept;
    };
    const std::vector<Case> cases{
        {"an unknown tag",
         [] {
             Stream s = Records({Rec::Data(u"ab")});
             // The intact record added after this tag is lost too, since an unknown tag gives no
             // length to step over.
             s.push_back(200);
             const Stream more = Records({Rec::Data(u"cd")});
             s.insert(s.end(), more.begin(), more.end());
             return s;
         }(),
         u"ab"},
        {"a tag above 14",
         [] {
             Stream s = Records({Rec::Data(u"ab"), Rec::Data(u"cd")});
             s.push_back(15);
             s.push_back(0);
             return s;
         }(),
         u"abcd"},
        {"a data record cut short",
         [] {
             Stream s = Records({Rec::Data(u"ab"), Rec::Data(u"cdef")});
             // The second record is 13 bytes long and keeps 5 of its 8 text bytes. It is dropped
             // whole: the complete characters c and d are not rescued.
             s.resize(s.size() - 3);
             return s;
         }(),
         u"ab"},
        {"a marker cut short",
         [] {
             Stream s = Records({Rec::Data(u"ab"), Rec::Value(GR_TextRecords::ctFillColor, 7)});
             s.resize(s.size() - 2);
             return s;
         }(),
         u"ab"},
        {"a count past the end",
         [] {
             Stream s = Records({Rec::Data(u"ab"), Rec::Data(u"c")});
             // The first record fills bytes 0 to 8 and the second has its tag at 9, so byte 10 is
             // the low byte of its count. It now claims 255 characters where two bytes follow.
             s[10] = 0xFF;
             return s;
         }(),
         u"ab"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GR_TextLayer> layer = Loaded(DefaultLayerWith(c.stream, true));
        EXPECT_EQ(Text(layer->getRecords()), c.kept) << c.what;
        // A result equal to the stream's size means no damage was found, so loading must have cut
        // the bad tail off and not merely ignored it.
        EXPECT_EQ(GR_TextRecords::FirstDamage(layer->getRecords()), layer->getRecords().size()) << c.what;
        // The cursor is found again by its place, and the text stays after cleaning and editing.
        layer->cleanUp();
        layer->goToLastChar();
        layer->insertCharacter(static_cast<unsigned short>('!'));
        EXPECT_EQ(Text(layer->getRecords()), c.kept + u"!") << c.what;
    }
}

TEST(TextLayerStore, AByteCountThatCannotBeRightIsRefused)
{
    // Two counts are negative, and 1000 is more than the 20 bytes that follow.
    for (std::int32_t count : {-1, -100000, 1000}) {
        Bytes bytes = Int32(count);
        Append(bytes, Bytes(20, 0));
        GR_TextLayer layer;
        EXPECT_THROW(ReadBytes(53, bytes, [&](CPersistentStore& store) { layer.Load(store); }), DB_Exception) << count;
    }
}

TEST(TextLayerStore, EveryTruncationThrowsOrLoads)
{
    GR_TextLayer layer;
    Type(layer, u"abc");
    layer.setBold(true);
    Type(layer, u"d");
    const Bytes whole = Stored(layer);
    // The loop stops before the full length, so each prefix lacks at least one byte. Length 0
    // lacks even the byte count.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        GR_TextLayer read;
        EXPECT_THROW(ReadBytes(53, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)),
                               [&](CPersistentStore& store) { read.Load(store); }),
                     DB_Exception)
            << length;
    }
}

TEST(TextLayerStore, AStoredPlaceThatDoesNotFitTheStreamIsFoundAgain)
{
    Bytes bytes = DefaultLayerWith(Records({Rec::Data(u"abcd")}), true);
    // Cursor offset 3 (inside the data record's header), position 2.
    const std::size_t placeAt = 4 + 13;
    bytes[placeAt] = 3;
    bytes[placeAt + 4] = 4;
    bytes[placeAt + 8] = 2;
    std::unique_ptr<GR_TextLayer> layer = Loaded(bytes);
    layer->insertCharacter(static_cast<unsigned short>('X'));
    // The position wins over the offset: X goes in after two characters.
    EXPECT_EQ(Text(layer->getRecords()), u"abXcd");
}

TEST(TextLayerStore, AnyByteOfTheStreamDamagedStillLoadsAWalkableLayer)
{
    GR_TextLayer layer;
    Type(layer, u"ab");
    layer.setBold(true);
    layer.setFillColor(77);
    Type(layer, u"cd");
    const Bytes whole = Stored(layer);
    const std::size_t streamBytes = layer.getRecords().size();
    // Starting at 4 leaves the byte count alone, because a wrong count is refused and this test
    // needs layers that load.
    for (std::size_t at = 4; at < 4 + streamBytes; ++at) {
        // Zero is the tag of a data record, 0x0F is 15, just above the highest tag, and 0xFF turns
        // a count's low byte into 255.
        for (std::uint8_t value : {std::uint8_t(0x00), std::uint8_t(0x0F), std::uint8_t(0xFF)}) {
            Bytes damaged = whole;
            damaged[at] = value;
            std::unique_ptr<GR_TextLayer> read = Loaded(damaged);
            EXPECT_EQ(GR_TextRecords::FirstDamage(read->getRecords()), read->getRecords().size()) << at;
            read->cleanUp();
            read->goToLastChar();
            EXPECT_EQ(read->insertCharacter(static_cast<unsigned short>('z')), 1) << at;
            EXPECT_EQ(Text(read->getRecords()).back(), u'z') << at;
        }
    }
}

// Layout takes a fixed width as a whole number: a stored width it cannot hold is refused with the reader's error,
// and every width it can hold loads and lays out.
TEST(TextLayerStore, AWidthLayoutCannotHoldIsRefused)
{
    constexpr double kMarker = 123.25;
    GR_TextLayer layer;
    Type(layer, u"two words");
    layer.setFixedWidth(true);
    layer.setTextWidth(kMarker);
    const Bytes whole = Stored(layer);
    const Bytes marker = StoredDouble(kMarker);
    // Finding the width by its bit pattern avoids a fixed offset, which would go wrong whenever a
    // field before it changed size.
    const auto at = std::search(whole.begin(), whole.end(), marker.begin(), marker.end());
    ASSERT_NE(at, whole.end());
    const std::ptrdiff_t offset = at - whole.begin();

    struct Case
    {
        double width;
        bool loads;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The frame keeps the width as an int. With 32 bits that ends at 2147483647, so 3.0e9 does not
    // fit, and C++ leaves converting it or a NaN undefined. The limit kMaxWidth itself must still
    // load.
    const Case cases[] = {{0.0, true},
                          {40.0, true},
                          {GR_TextLayer::kMaxWidth, true},
                          {std::numeric_limits<double>::quiet_NaN(), false},
                          {inf, false},
                          {-inf, false},
                          {-1.0, false},
                          {3.0e9, false},
                          {1.0e300, false}};
    for (const Case& c : cases) {
        Bytes damaged = whole;
        const Bytes width = StoredDouble(c.width);
        std::copy(width.begin(), width.end(), damaged.begin() + offset);
        if (!c.loads) {
            GR_TextLayer read;
            EXPECT_THROW(ReadBytes(53, damaged, [&](CPersistentStore& store) { read.Load(store); }), DB_Exception)
                << c.width;
            continue;
        }
        std::unique_ptr<GR_TextLayer> read = Loaded(damaged);
        EXPECT_EQ(read->getTextWidth(), c.width);
        EXPECT_EQ(read->getFrameSettings().m_width, static_cast<int>(c.width));
        EXPECT_GE(read->getPlainBox().GetMax().x - read->getPlainBox().GetMin().x, c.width);
    }
}

// A width set through a placement that shrinks the block below the smallest unit stays within what reads back.
TEST(TextLayerStore, AWidthSetThroughATinyScaleStillReadsBack)
{
    GR_TextLayer layer;
    Type(layer, u"abc");
    layer.setTransform(GR_Matrix2x3::CreateScale(GR_Vector2d(0.002, 0.002)));
    layer.setFixedWidth(true);
    // The width is divided by the scale, and 1.0e8 / 0.002 = 5.0e10 is more than loading accepts.
    // It has to be held at kMaxWidth when set, or the layer would store a width it cannot read
    // back.
    layer.setTextWidth(1.0e8);
    EXPECT_EQ(layer.getTextWidth(), GR_TextLayer::kMaxWidth);
    EXPECT_NO_THROW(Loaded(Stored(layer)));
}
