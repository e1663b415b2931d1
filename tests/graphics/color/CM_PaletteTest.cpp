/*
 * Exercises the colour map and the palette through their public calls, from single map entries to
 * whole palettes written to bytes and read back. The map holds plain pointers to colours that
 * others own, so the tests declare it ahead of the palettes that register in it. A palette owns
 * the colours handed to it, enters them in its map when it has one, and keeps one value per style
 * in each colour, with the colour's version index following the current style. The loading tests
 * feed stored or hand-built bytes and expect DB_Exception when those do not form a whole palette.
 */
#include "graphics/color/CM_Palette.h"

#include "ColorTestSupport.h"
#include "PaletteDocumentDouble.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/color/CM_ColorMap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CM_Rgba const kPaletteRed(255, 0, 0, 255);
CM_Rgba const kPaletteGreen(0, 255, 0, 255);
CM_Rgba const kPaletteBlue(0, 0, 255, 255);

// Joins the colour names in index order. With one-letter names the result spells out the order, so
// a whole arrangement can be checked with one string such as "BCAD".
std::string Names(CM_Palette const& palette)
{
    std::string names;
    for (std::size_t i = 0; i < palette.GetColorCount(); ++i)
        names += palette.GetColor(i)->GetName().utf8();
    return names;
}

// A palette of solid colours named by single letters, with ids 101, 102, ...
std::unique_ptr<CM_Palette> LetterPalette(char const* letters, CM_ColorMap* map = nullptr)
{
    // The palette keeps the raw map pointer and still uses it when it is destroyed, so a map
    // passed in here must outlive the returned palette.
    auto palette = std::make_unique<CM_Palette>(UT_String("letters"), UT_String("style"), map);
    long long id = 101;
    for (char const* c = letters; *c; ++c) {
        // The zero after the letter makes a C string of one character, which is what MakeSolid
        // takes as a name.
        char const name[2] = {*c, 0};
        palette->AddColor(MakeSolid(name, kPaletteRed, id++));
    }
    return palette;
}

TEST(CM_ColorMap, SecondObjectOfAnIdLeavesTheFirstAnswering)
{
    CM_ColorMap map;
    auto first = MakeSolid("first", kPaletteRed, 5);
    auto second = MakeSolid("second", kPaletteBlue, 5);
    EXPECT_TRUE(map.AddColor(first.get()));
    // False means that the id was already taken, not that the object was ignored: the map still
    // remembers the second object, as the next test shows. Adding the same object again also gives
    // false, and size() counts the id once.
    EXPECT_FALSE(map.AddColor(second.get()));
    EXPECT_FALSE(map.AddColor(first.get()));
    EXPECT_EQ(map.Find(5), first.get());
    EXPECT_EQ(map.size(), 1u);
}

TEST(CM_ColorMap, RemovingOneObjectOfAnIdKeepsTheOtherMapped)
{
    CM_ColorMap map;
    auto first = MakeSolid("first", kPaletteRed, 5);
    auto second = MakeSolid("second", kPaletteBlue, 5);
    map.AddColor(first.get());
    map.AddColor(second.get());

    // Removal goes by object and not by id alone, and returns how many entries went. Erasing
    // whatever sits under id 5 would lose the first colour here.
    EXPECT_EQ(map.RemoveColor(second.get()), 1u);
    EXPECT_EQ(map.Find(5), first.get());

    map.AddColor(second.get());
    // The first object was the one answering, so its removal must let the second, which shares the
    // id, take over. Removing the first again then finds nothing and returns 0.
    EXPECT_EQ(map.RemoveColor(first.get()), 1u);
    EXPECT_EQ(map.Find(5), second.get());
    EXPECT_EQ(map.RemoveColor(first.get()), 0u);
    EXPECT_EQ(map.RemoveColor(second.get()), 1u);
    EXPECT_TRUE(map.empty());
}

TEST(CM_ColorMap, ColourWhoseIdChangedStillLeavesTheMap)
{
    CM_ColorMap map;
    auto color = MakeSolid("renumbered", kPaletteRed, 5);
    map.AddColor(color.get());
    // The entry was made under id 5, but the colour now reports 6. A removal that looked only
    // under the colour's present id would miss it and leave a pointer in the map after the colour
    // is destroyed.
    color->SetColorID(6);
    EXPECT_EQ(map.RemoveColor(color.get()), 1u);
    EXPECT_TRUE(map.empty());
}

TEST(CM_Palette, ColoursEnterAndLeaveTheMapWithThePalette)
{
    // Declared outside the inner block so that it can be inspected after the palette is gone.
    // Colour 102 is still in the palette at that point, so the final check covers the palette's
    // destructor.
    CM_ColorMap map;
    {
        auto palette = LetterPalette("AB", &map);
        EXPECT_EQ(map.size(), 2u);
        EXPECT_EQ(map.Find(101), palette->GetColor(0));
        palette->RemoveColor(CM_ColorId_t::FromValue(101));
        EXPECT_EQ(map.Find(101), nullptr);
        // The id left with the first removal, so asking again is an error and not a silent no-op.
        EXPECT_THROW(palette->RemoveColor(CM_ColorId_t::FromValue(101)), std::invalid_argument);
    }
    EXPECT_TRUE(map.empty());
}

// One drag within the palette "ABCD". Both numbers are slots counted before the move, and the
// target may equal the colour count, which means after the last colour.
struct DropCase
{
    std::size_t from;
    std::size_t to;
    char const* expected;
};

class CM_PaletteDrop : public ::testing::TestWithParam<DropCase>
{
};

TEST_P(CM_PaletteDrop, MovesTheColourBeforeTheSlotItWasDroppedOn)
{
    auto palette = LetterPalette("ABCD");
    palette->Dropped(GetParam().from, GetParam().to);
    EXPECT_EQ(Names(*palette), GetParam().expected);
}

// The target slot is read before the colour is taken out. From 0 to 3, A lands before D and gives
// BCAD; from 0 to 4 it goes to the end and gives BCDA. From 2 to 3, C is dropped before D, where
// it already stands, so nothing moves.
INSTANTIATE_TEST_SUITE_P(Cases, CM_PaletteDrop,
                         ::testing::Values(DropCase{0, 3, "BCAD"}, DropCase{3, 0, "DABC"}, DropCase{0, 4, "BCDA"},
                                           DropCase{2, 2, "ABCD"}, DropCase{2, 3, "ABCD"}, DropCase{1, 0, "BACD"}));

TEST(CM_Palette, DropOutsideTheColoursIsRefused)
{
    auto palette = LetterPalette("AB");
    // With two colours the source must be 0 or 1, while the target may go up to 2. So 2 is too far
    // as a source and 3 as a target, and a refused drop leaves the order as it was.
    EXPECT_THROW(palette->Dropped(2, 0), std::out_of_range);
    EXPECT_THROW(palette->Dropped(0, 3), std::out_of_range);
    EXPECT_EQ(Names(*palette), "AB");
}

TEST(CM_Palette, CloneCopiesTheCurrentStyleAndMakesItCurrent)
{
    CM_Palette palette(UT_String("skin"), UT_String("day"), nullptr);
    // The palette takes ownership and returns the stored object as its base type. The pointer
    // stays usable as long as the colour is in the palette.
    auto* color = static_cast<CM_Color*>(palette.AddColor(MakeSolid("face", kPaletteRed, 7)));
    palette.Clone(UT_String("night"));
    ASSERT_EQ(palette.GetStyleCount(), 2u);
    EXPECT_EQ(palette.GetStyle(1), CM_PaletteType(1, UT_String("night")));
    EXPECT_EQ(palette.GetCurrentType(), 1u);
    EXPECT_EQ(color->Size(), 2u);
    EXPECT_EQ(color->GetVersionIndex(), 1u);

    // This is a copy of the marker, so changing it has no effect on the colour until
    // ModifyColorMarker writes it back. The write reaches only the current version, which is why
    // style 0 still shows red afterwards.
    auto marker = color->GetCurrentVersion()[0];
    marker.m_color = kPaletteBlue;
    color->ModifyColorMarker(marker, false);
    palette.SetCurrentType(0);
    EXPECT_EQ(color->GetColor(), kPaletteRed);
    palette.SetCurrentType(1);
    EXPECT_EQ(color->GetColor(), kPaletteBlue);
    EXPECT_TRUE(palette.DoesStyleExist(UT_String("night")));
    // Style names are compared with regard to case.
    EXPECT_FALSE(palette.DoesStyleExist(UT_String("Night")));
    EXPECT_THROW(palette.SetCurrentType(2), std::invalid_argument);
}

TEST(CM_Palette, RemovingTheCurrentLastStyleLeavesTheOneBeforeCurrent)
{
    CM_Palette palette(UT_String("skin"), UT_String("a"), nullptr);
    auto* color = static_cast<CM_Color*>(palette.AddColor(MakeSolid("face", kPaletteRed, 7)));
    palette.Clone(UT_String("b"));
    palette.Clone(UT_String("c"));
    // Each Clone made its new style current, so style 2 is both current and last here. Its index
    // no longer exists afterwards, and the palette and its colours must both step back to 1.
    palette.RemoveClone(2);
    ASSERT_EQ(palette.GetStyleCount(), 2u);
    EXPECT_EQ(palette.GetStyle(0), CM_PaletteType(0, UT_String("a")));
    EXPECT_EQ(palette.GetStyle(1), CM_PaletteType(1, UT_String("b")));
    EXPECT_EQ(palette.GetCurrentType(), 1u);
    EXPECT_EQ(color->Size(), 2u);
    EXPECT_EQ(color->GetVersionIndex(), 1u);
}

TEST(CM_Palette, RemovingAnotherStyleKeepsColoursOnTheCurrentOne)
{
    CM_Palette palette(UT_String("skin"), UT_String("a"), nullptr);
    auto* color = static_cast<CM_Color*>(palette.AddColor(MakeSolid("face", kPaletteRed, 7)));
    palette.Clone(UT_String("b"));
    auto marker = color->GetCurrentVersion()[0];
    marker.m_color = kPaletteGreen;
    color->ModifyColorMarker(marker, false);
    // Style 1 is current when style 0 goes, so everything above moves down by one: "b" is
    // renumbered from 1 to 0, and so are the current type and the colour's version index. The
    // green value shows that the colour dropped the value of "a" and not its current one.
    palette.RemoveClone(0);
    EXPECT_EQ(palette.GetCurrentType(), 0u);
    EXPECT_EQ(palette.GetStyle(0), CM_PaletteType(0, UT_String("b")));
    EXPECT_EQ(color->GetVersionIndex(), 0u);
    EXPECT_EQ(color->GetColor(), kPaletteGreen);
}

TEST(CM_Palette, TheLastStyleCannotBeRemoved)
{
    CM_Palette palette(UT_String("skin"), UT_String("a"), nullptr);
    palette.AddColor(MakeSolid("face", kPaletteRed, 7));
    // Index 0 is valid but is the only style left, and index 1 is out of range. Both are refused
    // with the same exception.
    EXPECT_THROW(palette.RemoveClone(0), std::invalid_argument);
    EXPECT_THROW(palette.RemoveClone(1), std::invalid_argument);
    EXPECT_EQ(palette.GetStyleCount(), 1u);
}

TEST(CM_Palette, AddedColourGetsAValueForEveryStyle)
{
    CM_Palette palette(UT_String("skin"), UT_String("a"), nullptr);
    palette.Clone(UT_String("b"));
    palette.Clone(UT_String("c"));
    palette.SetCurrentType(1);
    // The colour arrives with one value while the palette has three styles with the second
    // current. AddColor and InsertColor must both fill up the values and select index 1, and the
    // added values repeat the one that came in, since style 2 also shows blue.
    auto* color = static_cast<CM_Color*>(palette.AddColor(MakeSolid("new", kPaletteBlue)));
    auto* texture = static_cast<CM_Texture*>(palette.InsertColor(MakeTexture("cloth", {1, 2, 3, 255}, 9), 0));
    EXPECT_EQ(color->Size(), 3u);
    EXPECT_EQ(color->GetVersionIndex(), 1u);
    EXPECT_EQ(texture->Size(), 3u);
    EXPECT_EQ(texture->GetVersionIndex(), 1u);
    palette.SetCurrentType(2);
    EXPECT_EQ(color->GetColor(), kPaletteBlue);
    EXPECT_EQ(palette.GetColor(0), texture);
}

TEST(CM_Palette, CopyGivesNewIdsAndTheSameValues)
{
    CM_ColorMap map;
    CM_Palette source(UT_String("skin"), UT_String("a"), &map);
    source.AddColor(MakeSolid("face", kPaletteRed, 7));
    source.AddColor(MakeTexture("cloth", {1, 2, 3, 255}, 8));
    source.Clone(UT_String("b"));

    // Copy also takes over the source's map, so the copied colours register beside the originals.
    // They need ids of their own for that: with equal ids, Find would go on answering with the
    // source's colours.
    CM_Palette copy;
    copy.Copy(source);
    EXPECT_EQ(copy.GetMap(), &map);
    EXPECT_EQ(copy.GetStyleCount(), 2u);
    EXPECT_EQ(copy.GetCurrentType(), 1u);
    ASSERT_EQ(copy.GetColorCount(), 2u);
    EXPECT_NE(copy.GetPaletteID(), source.GetPaletteID());
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(copy.GetColor(i)->GetName(), source.GetColor(i)->GetName());
        EXPECT_NE(copy.GetColor(i)->GetColorID(), source.GetColor(i)->GetColorID());
        EXPECT_EQ(map.Find(copy.GetColor(i)->GetColorID()), copy.GetColor(i));
    }
    auto const& copiedColor = dynamic_cast<CM_Color const&>(*copy.GetColor(0));
    EXPECT_EQ(copiedColor.Size(), 2u);
    EXPECT_EQ(copiedColor.GetVersionIndex(), 1u);
    EXPECT_EQ(copiedColor.GetColor(), kPaletteRed);
    auto const& copiedTexture = dynamic_cast<CM_Texture const&>(*copy.GetColor(1));
    auto const& sourceTexture = dynamic_cast<CM_Texture const&>(*source.GetColor(1));
    EXPECT_EQ(copiedTexture.Size(), 2u);
    // Both textures point to the same shared data object, so copying a palette does not duplicate
    // the pixels.
    EXPECT_EQ(copiedTexture.GetCurrentVersion().GetSharedData().Get(),
              sourceTexture.GetCurrentVersion().GetSharedData().Get());
}

std::unique_ptr<CM_Palette> StyledPalette()
{
    auto palette = std::make_unique<CM_Palette>(UT_String("skin"), UT_String("day"), nullptr);
    palette->AddColor(MakeSolid("face", kPaletteRed, 7));
    auto gradient = std::make_unique<CM_Color>(UT_String("sky"), CM_Color::kRadialGradient, 8, true);
    gradient->AddColorMarker(CM_GradientData(0.0, kPaletteBlue));
    gradient->AddColorMarker(CM_GradientData(1.0, kPaletteGreen));
    palette->AddColor(std::move(gradient));
    palette->AddColor(MakeTexture("cloth", {9, 8, 7, 255}, 9));
    // Cloning after the colours are in gives each of them a second value. Clone leaves "night"
    // current, so the next line goes back to the first style.
    palette->Clone(UT_String("night"));
    palette->SetCurrentType(0);
    return palette;
}

TEST(CM_Palette, StoredPaletteReadsBackTheSame)
{
    auto const palette = StyledPalette();
    Bytes const stored = StoredBody(*palette);

    CM_ColorMap map;
    CM_Palette loaded;
    // The map is set before loading so that the colours register as they are read, which the map
    // size of 3 confirms.
    loaded.SetMap(&map);
    EXPECT_EQ(LoadBody(loaded, stored), 0u);
    EXPECT_EQ(loaded.GetName(), palette->GetName());
    EXPECT_EQ(loaded.GetPaletteID(), palette->GetPaletteID());
    EXPECT_EQ(loaded.GetStyleCount(), 2u);
    EXPECT_EQ(loaded.GetStyle(1), CM_PaletteType(1, UT_String("night")));
    EXPECT_EQ(loaded.GetCurrentType(), 0u);
    ASSERT_EQ(loaded.GetColorCount(), 3u);
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(SolidOf(loaded.GetColor(0)), kPaletteRed);
    EXPECT_EQ(dynamic_cast<CM_Color const&>(*loaded.GetColor(1)).GetColorType(), CM_Color::kRadialGradient);
    EXPECT_NE(dynamic_cast<CM_Texture const*>(loaded.GetColor(2)), nullptr);
    // Storing the loaded palette again must give the same bytes, which also covers stored values
    // that have no check of their own above.
    EXPECT_EQ(StoredBody(loaded), stored);
}

TEST(CM_Palette, StoredFormStartsWithNameIdStyleAndStyles)
{
    CM_Palette palette(UT_String("P"), UT_String("S"), nullptr);
    // The order is name, 64-bit id, current style, style count, then index and name of each style,
    // and last the colour count. A change to this order makes palettes that are already stored
    // unreadable.
    Bytes const expected = Concat({StoredString("P"), Le64(static_cast<std::uint64_t>(palette.GetPaletteID().Value())),
                                   Le32(0), Le32(1), Le32(0), StoredString("S"), Le32(0)});
    EXPECT_EQ(StoredBody(palette), expected);
}

TEST(CM_Palette, EveryTruncationOfAStoredPaletteThrows)
{
    Bytes const stored = StoredBody(*StyledPalette());
    // Tries each length short of the full one, from no bytes at all to one byte missing, so a cut
    // inside a string, a number or a colour must be noticed.
    for (std::size_t length = 0; length < stored.size(); ++length) {
        CM_Palette loaded;
        EXPECT_THROW(LoadBody(loaded, Bytes(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(length))),
                     DB_Exception)
            << "length " << length;
    }
}

// Builds a palette body by hand, so the current style and the colour count can contradict the
// rest. Nothing is checked here: colourCount may differ from what the colours bytes really hold.
Bytes PaletteBody(std::uint32_t current, std::uint32_t styleCount, Bytes colours, std::uint32_t colourCount)
{
    Bytes body = Concat({StoredString("P"), Le64(42), Le32(current), Le32(styleCount)});
    for (std::uint32_t i = 0; i < styleCount; ++i)
        body = Concat({body, Le32(i), StoredString("S")});
    return Concat({body, Le32(colourCount), colours});
}

TEST(CM_Palette, DamagedBodiesAreRefused)
{
    CM_Palette nested(UT_String("inner"), UT_String("s"), nullptr);
    // Inside a palette each colour is preceded by a two-byte type id, which StoredBody does not
    // write, so it is put in front here.
    Bytes typedPalette = Concat({Bytes{122, 0}, StoredBody(nested)});
    Bytes typedColour = Concat({Bytes{121, 0}, StoredBody(*MakeSolid("c", kPaletteRed, 3))});

    struct Case
    {
        char const* what;
        Bytes body;
    };
    // Each body breaks one rule. With two styles only 0 and 1 can be current, so 2 is refused; a
    // count of 0x10000000 colours with no bytes behind it must fail as a read error.
    Case const cases[] = {
        {"current style past the styles", PaletteBody(2, 2, {}, 0)},
        {"colours without styles", PaletteBody(0, 0, typedColour, 1)},
        {"a palette among the colours", PaletteBody(0, 1, typedPalette, 1)},
        {"more colours than bytes", PaletteBody(0, 1, {}, 0x10000000)},
        {"unknown type id", PaletteBody(0, 1, Bytes{0xEE, 0x0E, 0, 0, 0, 0}, 1)},
    };
    for (Case const& c : cases) {
        CM_Palette loaded(UT_String("kept"), UT_String("s"), nullptr);
        EXPECT_THROW(LoadBody(loaded, c.body), DB_Exception) << c.what;
        // The bodies carry the name "P", which can be read before the damage is reached. A failed
        // load must still leave the old name in place.
        EXPECT_EQ(loaded.GetName(), UT_String("kept")) << c.what;
    }
}

TEST(CM_Palette, LoadedColourWithTooFewValuesGetsOneForEveryStyle)
{
    // One value stored in a palette of two styles, the second current.
    Bytes typedColour = Concat({Bytes{121, 0}, StoredBody(*MakeSolid("c", kPaletteRed, 3))});
    CM_Palette loaded;
    // The single stored red value has to serve both styles, so the colour grows to two values and
    // follows the palette's current index 1.
    LoadBody(loaded, PaletteBody(1, 2, typedColour, 1));
    auto const& color = dynamic_cast<CM_Color const&>(*loaded.GetColor(0));
    EXPECT_EQ(color.Size(), 2u);
    EXPECT_EQ(color.GetVersionIndex(), 1u);
    EXPECT_EQ(color.GetColor(), kPaletteRed);
}

} // namespace
