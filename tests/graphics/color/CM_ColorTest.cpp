/*
 * Pins down how a colour keeps its gradient markers, looks up a colour between them, stores itself
 * and registers with the renderer. A CM_Color holds a list of versions, one of which is current;
 * lookups, marker edits and the opacity check work on that one. The storage tests build bodies
 * byte by byte, or take them from StoredBody, and feed them to LoadBody, so they fix the stored
 * layout as well as the reading code. Damaged bodies must end in DB_Exception. The last tests
 * cover the shader that a colour registers under its canvas id for as long as it lives.
 */
#include "graphics/color/CM_Color.h"

#include "ColorTestSupport.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

namespace {

CM_Rgba const kColorRed(255, 0, 0, 255);
CM_Rgba const kColorBlue(0, 0, 255, 255);

// Marker ids are handed out in the order of this list, starting at 1, whatever the positions are;
// tests that name marker 2 or 3 rely on that. The colour id is fixed at 77 so that stored bodies
// can be predicted.
std::unique_ptr<CM_Color> MakeGradient(std::initializer_list<CM_GradientData> markers,
                                       CM_Color::enColorType type = CM_Color::kLinearGradient)
{
    auto color = std::make_unique<CM_Color>(UT_String("gradient"), type, 77, true);
    for (CM_GradientData const& marker : markers)
        color->AddColorMarker(marker);
    return color;
}

TEST(CM_Color, SolidColourHoldsItsColourAtBothEnds)
{
    CM_Color color(UT_String("brick"), CM_Color::kSolid, 5, true);
    CM_Rgba const brick(178, 24, 17, 255);
    // One call on a solid colour makes two markers, at 0.0 and 1.0, and returns the id of the
    // second. A solid can thus be looked up like a gradient whose ends are equal.
    EXPECT_EQ(color.AddColorMarker(CM_GradientData(0.0, brick)), 2);

    auto const& markers = color.GetCurrentVersion();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].m_position, 0.0);
    EXPECT_EQ(markers[0].m_color, brick);
    EXPECT_EQ(markers[0].m_markerId, 1);
    EXPECT_EQ(markers[1].m_position, 1.0);
    EXPECT_EQ(markers[1].m_color, brick);
    EXPECT_EQ(markers[1].m_markerId, 2);
    EXPECT_EQ(color.GetColor(), brick);
}

TEST(CM_Color, ConstructorKeepsOrGeneratesTheId)
{
    // The last argument decides about the id: true keeps the one passed in, false draws a new one.
    // A default-constructed colour stays at -1 until a load gives it an id.
    CM_Color const kept(UT_String("a"), CM_Color::kSolid, 1234, true);
    EXPECT_EQ(kept.GetColorID().Value(), 1234);
    CM_Color const fresh(UT_String("b"), CM_Color::kSolid, -1, false);
    CM_Color const other(UT_String("c"), CM_Color::kSolid, -1, false);
    EXPECT_NE(fresh.GetColorID().Value(), -1);
    EXPECT_NE(fresh.GetColorID(), other.GetColorID());
    EXPECT_EQ(CM_Color().GetColorID().Value(), -1);
}

struct ColorLookupCase
{
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    char const* name;
    double t;
    CM_Rgba expected;
};

class GradientLookup : public ::testing::TestWithParam<ColorLookupCase>
{
};

// Markers: red at 0.0, green at 0.25, half-transparent blue at 0.75 (inserted out of order).
TEST_P(GradientLookup, ColourAtPosition)
{
    // The marker at 0.75 is added before the one at 0.25, so the expected colours come out only if
    // adding keeps the list sorted by position.
    auto const color = MakeGradient({CM_GradientData(0.0, kColorRed), CM_GradientData(0.75, CM_Rgba(0, 0, 255, 128)),
                                     CM_GradientData(0.25, CM_Rgba(0, 255, 0, 255))});
    EXPECT_EQ(color->GetColor(GetParam().t), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(CM_Color, GradientLookup,
                         ::testing::Values(ColorLookupCase{"BelowStart", -1.0, kColorRed},
                                           ColorLookupCase{"AtFirstMarker", 0.0, kColorRed},
                                           // 0.125 is half way from red to green: each channel truncated toward zero.
                                           ColorLookupCase{"HalfWayToSecond", 0.125, CM_Rgba(127, 127, 0, 255)},
                                           ColorLookupCase{"AtSecondMarker", 0.25, CM_Rgba(0, 255, 0, 255)},
                                           // Alpha is interpolated too: 255 + (128 - 255) * 0.5.
                                           ColorLookupCase{"HalfWayToThird", 0.5, CM_Rgba(0, 127, 127, 191)},
                                           ColorLookupCase{"AtLastMarker", 0.75, CM_Rgba(0, 0, 255, 128)},
                                           ColorLookupCase{"PastLastMarker", 0.9, CM_Rgba(0, 0, 255, 128)},
                                           ColorLookupCase{"AtEnd", 1.0, CM_Rgba(0, 0, 255, 128)},
                                           ColorLookupCase{"BeyondEnd", 7.0, CM_Rgba(0, 0, 255, 128)}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(CM_Color, TwoMarkerGradientLookups)
{
    auto const color = MakeGradient({CM_GradientData(0.0, kColorRed), CM_GradientData(1.0, kColorBlue)});
    // 255 * 0.5 is 127.5 in both red and blue; truncation gives 127 where rounding would give 128.
    EXPECT_EQ(color->GetColor(0.5), CM_Rgba(127, 0, 127, 255));
    EXPECT_EQ(color->GetColor(0.0), kColorRed);
    EXPECT_EQ(color->GetColor(1.0), kColorBlue);
    EXPECT_EQ(color->GetColor(7.0), kColorBlue);
    EXPECT_EQ(color->GetColor(-1.0), kColorRed);
}

TEST(CM_Color, GradientStartingLateHoldsFirstColourUpToIt)
{
    auto const color = MakeGradient({CM_GradientData(0.5, kColorRed), CM_GradientData(0.8, kColorBlue)});
    // No marker sits at 0.0, so there is nothing to the left to blend from; the first colour is
    // held up to 0.5 and the last one from 0.8 onwards.
    EXPECT_EQ(color->GetColor(0.0), kColorRed);
    EXPECT_EQ(color->GetColor(0.3), kColorRed);
    EXPECT_EQ(color->GetColor(0.9), kColorBlue);
}

TEST(CM_Color, EqualPositionsShowTheLaterMarker)
{
    CM_Rgba const first(10, 10, 10, 255);
    CM_Rgba const second(200, 200, 200, 255);
    // Two markers at one position make a hard edge. Sorting must keep equal positions in the order
    // they were added, and the lookup must not divide by the zero gap between them.
    auto const color = MakeGradient({CM_GradientData(0.0, kColorRed), CM_GradientData(0.4, first),
                                     CM_GradientData(0.4, second), CM_GradientData(1.0, kColorBlue)});
    EXPECT_EQ(color->GetColor(0.4), second);
    auto const& markers = color->GetCurrentVersion();
    ASSERT_EQ(markers.size(), 4u);
    EXPECT_EQ(markers[1].m_color, first);
    EXPECT_EQ(markers[2].m_color, second);
}

TEST(CM_Color, ColourWithoutMarkersShowsOpaqueBlack)
{
    // An empty marker list is a valid state, so the lookups and the opacity check have to cope
    // without a first marker.
    CM_Color const color(UT_String("empty"), CM_Color::kLinearGradient, 3, true);
    EXPECT_EQ(color.GetColor(), CM_Rgba(0, 0, 0, 255));
    EXPECT_EQ(color.GetColor(0.5), CM_Rgba(0, 0, 0, 255));
    EXPECT_TRUE(color.IsOpaque());
}

TEST(CM_Color, ModifyColorMarkerSortsOnlyWhenMoved)
{
    auto const color = MakeGradient({CM_GradientData(0.0, kColorRed), CM_GradientData(0.5, kColorBlue),
                                     CM_GradientData(1.0, CM_Rgba(0, 255, 0, 255))});
    // GetColorMarker takes a marker id, not an index, and the caller edits a copy; nothing changes
    // in the colour until ModifyColorMarker finds the marker with the same id.
    CM_GradientData recoloured = color->GetColorMarker(2);
    recoloured.m_color = CM_Rgba(1, 2, 3, 255);
    color->ModifyColorMarker(recoloured, false);
    EXPECT_EQ(color->GetCurrentVersion()[1].m_markerId, 2);
    EXPECT_EQ(color->GetCurrentVersion()[1].m_color, CM_Rgba(1, 2, 3, 255));

    CM_GradientData last = color->GetColorMarker(3);
    // Marker 3 moves from 1.0 to 0.2 and so lands between 0.0 and 0.5. The order by id becomes 1,
    // 3, 2: ids stay with their markers while indexes shift.
    last.m_position = 0.2;
    color->ModifyColorMarker(last, false);
    auto const& markers = color->GetCurrentVersion();
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0].m_markerId, 1);
    EXPECT_EQ(markers[1].m_markerId, 3);
    EXPECT_EQ(markers[2].m_markerId, 2);
}

TEST(CM_Color, RemoveColorMarkerReturnsTheFollowingMarker)
{
    auto const color = MakeGradient({CM_GradientData(0.0, kColorRed), CM_GradientData(0.5, kColorBlue),
                                     CM_GradientData(1.0, CM_Rgba(0, 255, 0, 255))});
    auto const next = color->RemoveColorMarker(2);
    // The iterator is compared with end() before it is read, because removing the last marker
    // leaves none to follow.
    ASSERT_NE(next, color->GetCurrentWritableVersion().end());
    EXPECT_EQ(next->m_markerId, 3);
    EXPECT_EQ(color->GetCurrentVersion().size(), 2u);
    // A removed id is not found again, and asking for it throws instead of returning some default
    // marker.
    EXPECT_THROW(color->GetColorMarker(2), std::invalid_argument);
}

TEST(CM_Color, OpacityLooksAtTheCurrentVersionOnly)
{
    auto const color = MakeGradient({CM_GradientData(0.0, kColorRed), CM_GradientData(1.0, kColorBlue)});
    EXPECT_TRUE(color->IsOpaque());
    // AddCurrent appends a copy of the current version. The marker with alpha 254, the smallest
    // step below opaque, then goes into version 1 alone, so version 0 still counts as opaque.
    color->AddCurrent();
    color->ChangeCurrentVersion(1);
    color->AddColorMarker(CM_GradientData(0.5, CM_Rgba(0, 0, 0, 254)));
    EXPECT_FALSE(color->IsOpaque());
    color->ChangeCurrentVersion(0);
    EXPECT_TRUE(color->IsOpaque());
}

// One value per palette style: switching the current version switches what the colour shows.
TEST(CM_Color, EachStyleKeepsItsOwnMarkers)
{
    CM_Color color(UT_String("skin"), CM_Color::kSolid, 9, true);
    color.AddColorMarker(CM_GradientData(0.0, kColorRed));
    color.AddCurrent();
    color.AddCurrent();
    ASSERT_EQ(color.Size(), 3u);
    color.SetCurrent(1);
    // Only the first of the solid's two markers is repainted, yet GetColor() without a position is
    // expected to be blue: it goes by the start of the list.
    color.GetCurrentWritableVersion()[0].m_color = kColorBlue;
    color.ChangeCurrentVersion(2);
    // The whole marker list of version 2 is replaced by a single marker; the other versions must
    // not notice.
    color.ModifyCurrentVersion({CM_GradientData(0.0, CM_Rgba(0, 255, 0, 255))});

    CM_Rgba const expected[] = {kColorRed, kColorBlue, CM_Rgba(0, 255, 0, 255)};
    for (std::uint32_t style = 0; style < 3; ++style) {
        color.ChangeCurrentVersion(style);
        EXPECT_EQ(color.GetColor(), expected[style]) << "style " << style;
    }

    color.ChangeCurrentVersion(2);
    // Version 2 is the last one, so after its removal the index would point past the end; it steps
    // back to 1 and the blue version shows.
    color.RemoveCurrentVersion();
    EXPECT_EQ(color.Size(), 2u);
    EXPECT_EQ(color.GetVersionIndex(), 1u);
    EXPECT_EQ(color.GetColor(), kColorBlue);

    // The surviving version moves to the front, so the index has to drop from 1 to 0 along with
    // it.
    color.RemoveValuesExceptCurrent();
    EXPECT_EQ(color.Size(), 1u);
    EXPECT_EQ(color.GetVersionIndex(), 0u);
    EXPECT_EQ(color.GetColor(), kColorBlue);
}

TEST(CM_Color, CopyValuesTakesEveryVersionAndRaisesTheMarkerCounter)
{
    auto const source = MakeGradient({CM_GradientData(0.0, kColorRed), CM_GradientData(1.0, kColorBlue)});
    source->AddCurrent();
    CM_Color copy(UT_String("copy"), CM_Color::kRadialGradient, -1, false);
    // CopyValues takes the versions but leaves the type alone, so the copy stays radial although
    // the source is linear. ModifyColor, tested below, takes the type too.
    copy.CopyValues(*source);
    EXPECT_EQ(copy.Size(), 2u);
    EXPECT_EQ(copy.GetColorType(), CM_Color::kRadialGradient);
    EXPECT_EQ(copy.GetColor(1.0), kColorBlue);
    // The source handed out ids 1 and 2; the copy's next marker must not reuse them.
    EXPECT_GT(copy.AddColorMarker(CM_GradientData(0.5, kColorRed)), 2);

    CM_Color modified(UT_String("m"), CM_Color::kSolid, -1, false);
    // The target has two versions of its own before the call and two after it, which shows that
    // the source's versions replace them and are not appended.
    modified.AddCurrent();
    modified.ModifyColor(*source);
    EXPECT_EQ(modified.GetColorType(), CM_Color::kLinearGradient);
    EXPECT_EQ(modified.Size(), 2u);
    EXPECT_EQ(modified.GetColor(0.0), kColorRed);
}

// The body of a linear gradient named "g" with id 77 and one version of one red marker (id 1).
Bytes OneMarkerGradientBody()
{
    // The order of the fields is the format. The name and the id follow the version lists, whose
    // length varies, so a reader can reach them only by reading each marker before them.
    return Concat({Le32(1), // colour type: linear
                   Le32(0), // current version
                   Le32(1), // one version
                   Le32(1), // one marker
                   LeDouble(0.0),
                   {255, 0, 0, 255},
                   Le32(1), // position, colour, marker id
                   StoredString("g"),
                   Le64(77)});
}

TEST(CM_Color, StoredFormIsTypeVersionsNameAndId)
{
    CM_Color color(UT_String("g"), CM_Color::kLinearGradient, 77, true);
    color.AddColorMarker(CM_GradientData(0.0, kColorRed));
    // Comparing bytes, not just values, catches a change that writer and reader share: a round
    // trip would still pass, while data stored earlier could no longer be read.
    EXPECT_EQ(StoredBody(color), OneMarkerGradientBody());
}

TEST(CM_Color, RoundTripKeepsTypeVersionsNameAndId)
{
    auto const source = MakeGradient(
        {CM_GradientData(0.0, kColorRed), CM_GradientData(0.6, CM_Rgba(1, 2, 3, 4)), CM_GradientData(1.0, kColorBlue)},
        CM_Color::kRadialGradient);
    source->AddCurrent();
    // Removing a marker from version 1 alone leaves three markers in version 0 and two in version
    // 1, so swapped or merged versions would show up after loading.
    source->ChangeCurrentVersion(1);
    source->RemoveColorMarker(2);

    CM_Color loaded;
    EXPECT_EQ(LoadBody(loaded, StoredBody(*source)), 0u);
    EXPECT_EQ(loaded.GetColorType(), CM_Color::kRadialGradient);
    EXPECT_EQ(loaded.GetName(), UT_String("gradient"));
    EXPECT_EQ(loaded.GetColorID().Value(), 77);
    ASSERT_EQ(loaded.Size(), 2u);
    EXPECT_EQ(loaded.GetVersionIndex(), 1u);
    EXPECT_EQ(loaded.GetCurrentVersion().size(), 2u);
    loaded.ChangeCurrentVersion(0);
    ASSERT_EQ(loaded.GetCurrentVersion().size(), 3u);
    EXPECT_EQ(loaded.GetCurrentVersion()[1].m_color, CM_Rgba(1, 2, 3, 4));
    EXPECT_EQ(loaded.GetCurrentVersion()[1].m_position, 0.6);
    EXPECT_EQ(StoredBody(loaded).size(), StoredBody(*source).size());
}

// Colour bodies have no version branches of their own; in data older than version 41 the name is 8-bit text, UTF-8
// in version 31 and Mac Roman before.
TEST(CM_Color, OlderDataCarriesTheNameAsEightBitText)
{
    // Both cases spell the same name. The accented letter takes two bytes in UTF-8 (C3 A9) but one
    // in Mac Roman (8E), and the prefix counts bytes, hence 5 and 4.
    struct OldCase
    {
        int version;
        Bytes name;
    };
    OldCase const cases[] = {{31, Concat({Le32(5), {'C', 'a', 'f', 0xC3, 0xA9}})},
                             {30, Concat({Le32(4), {'C', 'a', 'f', 0x8E}})}};
    for (OldCase const& c : cases) {
        Bytes const body =
            Concat({Le32(0), Le32(0), Le32(1), Le32(1), LeDouble(0.0), {10, 20, 30, 255}, Le32(1), c.name, Le64(42)});
        CM_Color color;
        EXPECT_EQ(LoadBody(color, body, c.version), 0u) << "version " << c.version;
        EXPECT_EQ(color.GetName(), UT_String(u"Caf\u00e9")) << "version " << c.version;
        EXPECT_EQ(color.GetColorID().Value(), 42);
        EXPECT_EQ(color.GetColor(), CM_Rgba(10, 20, 30, 255));
    }
}

TEST(CM_Color, LoadingRaisesTheMarkerCounterPastEveryLoadedId)
{
    Bytes const body = Concat({Le32(1),
                               Le32(0),
                               Le32(1),
                               Le32(2),
                               LeDouble(0.0),
                               {0, 0, 0, 255},
                               Le32(1),
                               LeDouble(1.0),
                               {0, 0, 0, 255},
                               Le32(5),
                               StoredString(""),
                               Le64(3)});
    CM_Color color;
    LoadBody(color, body);
    // The highest loaded id is 5, so the counter becomes 5 + 1 = 6. Adding raises it before use
    // and returns 7; id 6 is skipped, which does no harm because ids need to be unique, not
    // consecutive.
    EXPECT_EQ(color.GetMarkerCounter(), 6);
    EXPECT_EQ(color.AddColorMarker(CM_GradientData(0.5, kColorRed)), 7);
}

TEST(CM_Color, MarkerIdAtTheTopOfTheRangeDoesNotOverflow)
{
    Bytes const body = Concat({Le32(1),
                               Le32(0),
                               Le32(1),
                               Le32(1),
                               LeDouble(0.0),
                               {0, 0, 0, 255},
                               Le32(std::uint32_t(INT_MAX)),
                               StoredString(""),
                               Le64(3)});
    CM_Color color;
    LoadBody(color, body);
    // Going one past the loaded id would overflow a signed int, which is undefined behaviour in
    // C++. The test leaves the new id open and asks only that it differs from the one in use.
    int const added = color.AddColorMarker(CM_GradientData(0.5, kColorRed));
    EXPECT_NE(added, INT_MAX);
}

TEST(CM_Color, NegativeCountsReadAsEmptyLists)
{
    // 0xFFFFFFFF is -1 as a signed 32-bit count. It stands for an empty list, so the reader goes
    // straight on to the name and the id behind it and reports no error.
    Bytes const body = Concat({Le32(0), Le32(0), Le32(1), Le32(0xFFFFFFFF), StoredString("n"), Le64(3)});
    CM_Color color;
    EXPECT_EQ(LoadBody(color, body), 0u);
    EXPECT_EQ(color.Size(), 1u);
    EXPECT_TRUE(color.GetCurrentVersion().empty());
}

struct DamageCase
{
    char const* name;
    Bytes body;
};

class DamagedColor : public ::testing::TestWithParam<DamageCase>
{
};

// A damaged body is refused with the store's error and leaves the colour it was read into usable.
TEST_P(DamagedColor, LoadThrowsAndKeepsTheColour)
{
    // The target already holds markers, so the test fails if a load overwrites them before it has
    // found the damage.
    auto const color = MakeGradient({CM_GradientData(0.0, kColorRed), CM_GradientData(1.0, kColorBlue)});
    EXPECT_THROW(LoadBody(*color, GetParam().body), DB_Exception);
    EXPECT_EQ(color->GetColor(0.0), kColorRed);
    EXPECT_EQ(color->GetColor(1.0), kColorBlue);
}

Bytes Marker(double position)
{
    // One marker takes 16 bytes: 8 for the position, 4 for the colour and 4 for the id, which is 1
    // here.
    return Concat({LeDouble(position), {0, 0, 0, 255}, Le32(1)});
}

// Each body breaks one rule. With one version the only valid index is 0, so 1 is refused, and with
// no versions there is nothing to be current. NaN compares false with every number, so it would
// upset the sorting and the lookup. The two large counts promise more than the bytes that follow
// can hold and must be refused for that; 0x7FFFFFFF is also far too many entries to allocate on
// trust.
INSTANTIATE_TEST_SUITE_P(
    CM_Color, DamagedColor,
    ::testing::Values(
        DamageCase{"IndexPastVersions",
                   Concat({Le32(1), Le32(1), Le32(1), Le32(1), Marker(0.0), StoredString(""), Le64(1)})},
        DamageCase{"NoVersions", Concat({Le32(1), Le32(0), Le32(0), StoredString(""), Le64(1)})},
        DamageCase{"UnknownType", Concat({Le32(3), Le32(0), Le32(1), Le32(1), Marker(0.0), StoredString(""), Le64(1)})},
        DamageCase{"NegativeType", Concat({Le32(0xFFFFFFFF), Le32(0), Le32(1), Le32(0), StoredString(""), Le64(1)})},
        DamageCase{"PositionNotANumber",
                   Concat({Le32(1), Le32(0), Le32(1), Le32(1), Marker(std::numeric_limits<double>::quiet_NaN()),
                           StoredString(""), Le64(1)})},
        DamageCase{"MarkerCountPastStream", Concat({Le32(1), Le32(0), Le32(1), Le32(1000), Marker(0.0)})},
        DamageCase{"VersionCountPastStream", Concat({Le32(1), Le32(0), Le32(0x7FFFFFFF), Le32(0)})}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(CM_Color, EveryTruncationOfABodyThrows)
{
    auto const color = MakeGradient({CM_GradientData(0.0, kColorRed), CM_GradientData(1.0, kColorBlue)});
    color->AddCurrent();
    Bytes const body = StoredBody(*color);
    // The loop stops one byte short of the full body, which is valid. With two versions stored,
    // the cuts fall inside each kind of field, including the second version's markers and the
    // trailing name and id.
    for (std::size_t length = 0; length < body.size(); ++length) {
        CM_Color loaded;
        EXPECT_THROW(LoadBody(loaded, Bytes(body.begin(), body.begin() + length)), DB_Exception)
            << "cut to " << length << " bytes";
    }
}

TEST(CM_Color, RegistersAGradientShaderForItsWholeLife)
{
    // The framework has to exist before the colour, which gets its shader while it is being
    // constructed.
    RecordingFramework framework;
    // Kept outside the block so that the cache can still be asked for the entry once the colour is
    // gone.
    VS_CanvasObjId id = 0;
    {
        CM_Color color(UT_String("c"), CM_Color::kSolid, 1, true);
        id = color.GetCanvasObjId();
        RecordingShader const* shader = RecordingFramework::CachedShader(id);
        ASSERT_NE(shader, nullptr);
        // The shader holds the colour's address, so it must not outlive the colour; the checks
        // after the block show that both the shader and its cache entry are gone by then.
        EXPECT_EQ(shader->m_target, &color);
        EXPECT_EQ(framework.m_liveShaders, 1);
    }
    EXPECT_EQ(framework.m_liveShaders, 0);
    EXPECT_FALSE(VS_CanvasObjManager::Instance()->GetCanvasObj(id, 0.0f, 2.0f).IsValid());
}

TEST(CM_Color, LoadedColourGetsACanvasIdOfItsOwn)
{
    CM_Color const source(UT_String("s"), CM_Color::kSolid, 1, true);
    CM_Color loaded;
    LoadBody(loaded, StoredBody(source));
    // A canvas id belongs to one object in memory and does not travel with the stored body. If two
    // colours shared one, they would share a cache entry and one would draw with the other's
    // shader.
    EXPECT_NE(loaded.GetCanvasObjId(), source.GetCanvasObjId());
    EXPECT_NE(loaded.GetCanvasObjId(), 0u);
}

TEST(CM_Color, WithoutARendererTheCacheHoldsAnEmptyEntry)
{
    CM_Color const color;
    EXPECT_EQ(VS_CanvasObjManager::Instance()->GetCanvasObj(color.GetCanvasObjId(), 0.0f, 2.0f).Get(), nullptr);
}

TEST(CM_Rgba, HandsTheRendererTheSameBytes)
{
    // The conversion is implicit and must keep the order red, green, blue, alpha; four different
    // values expose any swap.
    VS_RGBA const converted = CM_Rgba(1, 2, 3, 4);
    EXPECT_EQ(converted, VS_RGBA(1, 2, 3, 4));
}

} // namespace
