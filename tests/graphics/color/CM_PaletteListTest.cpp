/*
 * Tests the list that owns the palettes and keeps one map from colour id to colour across them.
 * Three built-in colours sit in that map without belonging to a palette, which is why the expected
 * map sizes start at 3. Adding, inserting, copying, removing and loading palettes all have to keep
 * the map in step, and most tests check it through FindColor after such a change. The storage
 * tests take bytes from StoredBody, read them back whole or cut short, and check what the list
 * holds afterwards.
 */
#include "graphics/color/CM_PaletteList.h"

#include "ColorTestSupport.h"
#include "PaletteDocumentDouble.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/context/CGraphicOps.h"

#include <gtest/gtest.h>

#include <set>

namespace {

CM_Rgba const kPaletteListRed(255, 0, 0, 255);
CM_Rgba const kPaletteListBlue(0, 0, 255, 255);

TEST(CM_PaletteList, NewListHoldsOnlyTheThreeBuiltInColours)
{
    CM_PaletteList list;
    EXPECT_EQ(list.GetPaletteCount(), 0u);
    EXPECT_EQ(list.GetCurrentPalette(), 0);
    EXPECT_FALSE(list.GetAutomaticColorUpdate());
    EXPECT_TRUE(list.GetUndoRecording());
    ASSERT_EQ(list.GetColorMap().size(), 3u);

    struct BuiltIn
    {
        int id;
        char const* name;
        CM_Rgba rgba;
    };
    // The table is walked in parallel with the map, so its rows must stay in ascending order of
    // id: -1, 1, 2.
    BuiltIn const builtIns[] = {{-1, "NoColor", CM_Rgba(255, 0, 0, 255)},
                                {1, "EraserColor", CM_Rgba(255, 255, 255, 255)},
                                {2, "DefaultColor", CM_Rgba(178, 24, 17, 255)}};
    auto entry = list.GetColorMap().begin();
    for (BuiltIn const& builtIn : builtIns) {
        EXPECT_EQ(entry->first, CM_ColorId_t(builtIn.id));
        auto const& color = dynamic_cast<CM_Color const&>(*entry->second);
        EXPECT_EQ(color.GetName(), UT_String(builtIn.name));
        EXPECT_EQ(color.GetColorID(), CM_ColorId_t(builtIn.id));
        EXPECT_EQ(color.GetColorType(), CM_Color::kSolid);
        ASSERT_EQ(color.GetCurrentVersion().size(), 2u);
        EXPECT_EQ(color.GetCurrentVersion()[1].m_color, builtIn.rgba);
        EXPECT_EQ(color.GetColor(), builtIn.rgba);
        ++entry;
    }
    EXPECT_EQ(list.FindColor(3), nullptr);
    // The cast picks the overload that takes an index, which throws when out of range; the
    // overload that takes a palette id returns null for an unknown one.
    EXPECT_THROW(list.GetPalette(std::size_t(0)), std::out_of_range);
}

TEST(CM_PaletteList, DefaultPaletteHoldsTheHundredAndTwentyColours)
{
    CM_PaletteList list(false);
    CM_Palette* palette = list.CreateDefaultPalette();
    EXPECT_TRUE(list.GetUndoRecording());
    ASSERT_EQ(list.GetPaletteCount(), 1u);
    EXPECT_EQ(list.GetPalette(std::size_t(0)), palette);
    EXPECT_EQ(palette->GetName(), UT_String("Default"));
    ASSERT_EQ(palette->GetStyleCount(), 1u);
    EXPECT_EQ(palette->GetStyle(0).m_name, UT_String("Default"));
    ASSERT_EQ(palette->GetColorCount(), 120u);

    // A set drops repeats, so a final size of 120 proves that no two colours share an id.
    std::set<CM_ColorId_t> ids;
    for (std::size_t i = 0; i < 120; ++i) {
        auto const& color = dynamic_cast<CM_Color const&>(*palette->GetColor(i));
        ASSERT_EQ(color.GetCurrentVersion().size(), 2u);
        EXPECT_EQ(color.GetCurrentVersion()[0].m_position, 0.0);
        EXPECT_EQ(color.GetCurrentVersion()[1].m_position, 1.0);
        EXPECT_EQ(color.GetColorType(), CM_Color::kSolid);
        EXPECT_EQ(color.GetColor().a, 255);
        EXPECT_EQ(list.FindColor(color.GetColorID()), &color);
        ids.insert(color.GetColorID());
    }
    EXPECT_EQ(ids.size(), 120u);

    struct Sample
    {
        std::size_t number;
        CM_Rgba rgba;
    };
    // Numbers count from 1 as in the colour names, while GetColor counts from 0: number 16 is read
    // at index 15 and is called "Colour 16".
    Sample const samples[] = {{1, CM_Rgba(0, 0, 0, 255)},
                              {5, CM_Rgba(0xF3, 0xD4, 0xB5, 255)},
                              {16, CM_Rgba(0xED, 0x1C, 0x24, 255)},
                              {58, CM_Rgba(0x00, 0xA9, 0x9D, 255)},
                              {100, CM_Rgba(0xEC, 0x00, 0x8C, 255)},
                              {120, CM_Rgba(0x60, 0x39, 0x13, 255)}};
    for (Sample const& sample : samples) {
        CM_BaseColorObj const* color = palette->GetColor(sample.number - 1);
        EXPECT_EQ(SolidOf(color), sample.rgba) << sample.number;
        EXPECT_EQ(color->GetName(), UT_String("Colour ") + UT_String(std::to_string(sample.number).c_str()));
    }

    // A second call finds the existing palette and returns it, but adds the colours again: still
    // one palette, now with 120 + 120 = 240 colours. Callers who want the set once must call it
    // once.
    EXPECT_EQ(list.CreateDefaultPalette(), palette);
    EXPECT_EQ(list.GetPaletteCount(), 1u);
    EXPECT_EQ(palette->GetColorCount(), 240u);
}

struct UniqueNameCase
{
    // Names of the palettes already in the list when the new name is proposed.
    std::vector<char const*> present;
    char const* proposed;
    char const* expected;
};

class CM_PaletteListUniqueName : public ::testing::TestWithParam<UniqueNameCase>
{
};

TEST_P(CM_PaletteListUniqueName, NumbersTakenNamesOn)
{
    CM_PaletteList list;
    for (char const* name : GetParam().present)
        list.CreateNewPalette(UT_String(name), UT_String("s"));
    EXPECT_EQ(list.GetUniqueName(UT_String(GetParam().proposed)), UT_String(GetParam().expected));
}

// A free name comes back unchanged. A taken one loses its trailing number and counts on from
// there: with "Skin 3" and "Skin 4" present, "Skin 3" tries 4, then gives "Skin 5". Without a
// number the count starts at 2. A trailing 0 does not count as a number, so "Skin 0" becomes "Skin
// 0 2". The comparison is case-sensitive, so "skin" does not block "Skin".
INSTANTIATE_TEST_SUITE_P(Cases, CM_PaletteListUniqueName,
                         ::testing::Values(UniqueNameCase{{"Skin", "Skin 3"}, "Body", "Body"},
                                           UniqueNameCase{{"Skin", "Skin 3"}, "Skin", "Skin 2"},
                                           UniqueNameCase{{"Skin", "Skin 3"}, "Skin 3", "Skin 4"},
                                           UniqueNameCase{{"Skin", "Skin 3", "Skin 4"}, "Skin 3", "Skin 5"},
                                           UniqueNameCase{{"Skin 0"}, "Skin 0", "Skin 0 2"},
                                           UniqueNameCase{{"Skin", "Skin 2"}, "Skin", "Skin 3"},
                                           UniqueNameCase{{"skin"}, "Skin", "Skin"},
                                           UniqueNameCase{{"Dark Skin"}, "Dark Skin", "Dark Skin 2"}));

TEST(CM_PaletteList, LookupsFindPalettesAndColours)
{
    CM_PaletteList list;
    CM_Palette* a = list.CreateNewPalette(UT_String("A"), UT_String("s"));
    CM_Palette* b = list.CreateNewPalette(UT_String("B"), UT_String("s"));
    b->AddColor(MakeSolid("x", kPaletteListRed, 50));
    b->AddColor(MakeSolid("y", kPaletteListRed, 51));

    EXPECT_EQ(list.GetPalette(a->GetPaletteID()), a);
    EXPECT_EQ(list.GetPalette(CM_ColorId_t::FromValue(12345)), nullptr);
    EXPECT_EQ(list.GetPaletteByName(UT_String("B")), b);
    EXPECT_EQ(list.GetPaletteByName(UT_String("b")), nullptr);
    EXPECT_TRUE(list.DoesNameExist(UT_String("A")));
    EXPECT_EQ(list.GetPaletteForColor(51), b);

    // Both outputs start with wrong values, so the checks prove that WhereIsColor writes them when
    // it finds the colour and also when it does not.
    CM_Palette* palette = a;
    int index = 7;
    EXPECT_TRUE(list.WhereIsColor(51, palette, index));
    EXPECT_EQ(palette, b);
    EXPECT_EQ(index, 1);
    // Id 2 is a built-in colour: FindColor knows it, but no palette contains it, so the search
    // fails and resets the outputs to null and -1.
    EXPECT_FALSE(list.WhereIsColor(2, palette, index));
    EXPECT_EQ(palette, nullptr);
    EXPECT_EQ(index, -1);
}

TEST(CM_PaletteList, InsertRefusesAPaletteAlreadyListed)
{
    CM_PaletteList list;
    CM_Palette* listed = list.CreateNewPalette(UT_String("A"), UT_String("s"));
    auto stored = StoredBody(*listed);
    auto twin = std::make_unique<CM_Palette>();
    // Loading the stored body gives the twin the same palette id as the listed palette, and that
    // id is what makes Insert refuse it.
    LoadBody(*twin, stored);
    twin->AddColor(MakeSolid("x", kPaletteListRed, 60));

    // On refusal the caller keeps the palette, and its colour 60 must not reach the map; otherwise
    // the map would point into a palette the list does not own.
    EXPECT_FALSE(list.Insert(twin, 0));
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(list.GetPaletteCount(), 1u);
    EXPECT_EQ(list.FindColor(60), nullptr);

    auto other = std::make_unique<CM_Palette>(UT_String("B"), UT_String("s"), nullptr);
    other->AddColor(MakeSolid("y", kPaletteListRed, 61));
    // A successful Insert takes ownership and empties the caller's pointer, so the address has to
    // be noted beforehand.
    CM_Palette* raw = other.get();
    EXPECT_TRUE(list.Insert(other, 0));
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(list.GetPalette(std::size_t(0)), raw);
    EXPECT_EQ(list.FindColor(61), raw->GetColor(0));
}

TEST(CM_PaletteList, RemovingAPaletteColourWithABuiltInIdKeepsTheBuiltIn)
{
    CM_PaletteList list;
    // The address is remembered because the checks below are about identity: the id must lead to
    // the very same object before and after the palette colour comes and goes.
    CM_BaseColorObj const* builtIn = list.FindColor(CM_kDefaultColorId);
    CM_Palette* palette = list.CreateNewPalette(UT_String("A"), UT_String("s"));
    palette->AddColor(MakeSolid("impostor", kPaletteListBlue, CM_kDefaultColorId));
    EXPECT_EQ(list.FindColor(CM_kDefaultColorId), builtIn);

    // Removal must compare the colour, not just the id. Erasing the map entry by id alone would
    // drop the built-in, and the map would shrink to 2.
    palette->RemoveColor(CM_ColorId_t(CM_kDefaultColorId));
    EXPECT_EQ(list.FindColor(CM_kDefaultColorId), builtIn);
    EXPECT_EQ(list.GetColorMap().size(), 3u);
}

TEST(CM_PaletteList, SurvivingColourOfARepeatedIdStaysFound)
{
    CM_PaletteList list;
    CM_Palette* first = list.CreateNewPalette(UT_String("A"), UT_String("s"));
    CM_Palette* second = list.CreateNewPalette(UT_String("B"), UT_String("s"));
    first->AddColor(MakeSolid("one", kPaletteListRed, 70));
    CM_BaseColorObj* survivor = second->AddColor(MakeSolid("two", kPaletteListBlue, 70));

    // The id is copied out first, since the palette no longer exists after RemovePalette and
    // cannot be asked for it.
    CM_ColorId_t const firstId = first->GetPaletteID();
    list.RemovePalette(firstId);
    // Both palettes hold a colour with id 70. Once the first is gone, the map must lead to the
    // second one's colour, neither to a destroyed object nor to nothing.
    EXPECT_EQ(list.FindColor(70), survivor);
    EXPECT_THROW(list.RemovePalette(firstId), std::invalid_argument);
}

TEST(CM_PaletteList, CopyIsAppendedUnderAFreeName)
{
    CM_PaletteList list;
    CM_Palette* source = list.CreateNewPalette(UT_String("Skin"), UT_String("s"));
    source->AddColor(MakeSolid("face", kPaletteListRed, 80));
    CM_Palette* copy = list.CreateCopy(*source);
    EXPECT_EQ(list.GetPaletteCount(), 2u);
    EXPECT_EQ(copy->GetName(), UT_String("Skin 2"));
    ASSERT_EQ(copy->GetColorCount(), 1u);
    // The copied colour gets an id of its own. With the old id, 80 would stand for two colours and
    // an edit of one could reach the other through the map.
    EXPECT_EQ(list.FindColor(copy->GetColor(0)->GetColorID()), copy->GetColor(0));
    EXPECT_EQ(list.FindColor(80), source->GetColor(0));
}

TEST(CM_PaletteList, DrawingContextResolvesColourIdsThroughTheList)
{
    CM_PaletteList list;
    CM_Palette* palette = list.CreateNewPalette(UT_String("A"), UT_String("s"));
    CM_BaseColorObj* color = palette->AddColor(MakeSolid("x", kPaletteListBlue, 85));
    CGraphicOps context(nullptr);
    // The context is handed the list's address, so the list is declared first and outlives it.
    context.AttachPalettes(&list);
    ASSERT_EQ(context.GetPalettes(), &list);
    EXPECT_EQ(context.GetPalettes()->FindColor(85), color);
    EXPECT_EQ(context.GetPalettes()->FindColor(CM_kNoColorId), list.FindColor(CM_kNoColorId));
    EXPECT_EQ(context.GetPalettes()->FindColor(86), nullptr);
}

TEST(CM_PaletteList, SettingAutomaticUpdateReturnsThePreviousValue)
{
    CM_PaletteList list;
    // The setter returns the value it replaces, so a caller can switch the option for a while and
    // then put back what was there.
    EXPECT_FALSE(list.SetAutomaticColorUpdate(true));
    EXPECT_TRUE(list.SetAutomaticColorUpdate(false));
    EXPECT_FALSE(list.GetAutomaticColorUpdate());
}

std::unique_ptr<CM_PaletteList> TwoPaletteList()
{
    auto list = std::make_unique<CM_PaletteList>();
    CM_Palette* a = list->CreateNewPalette(UT_String("A"), UT_String("day"));
    a->AddColor(MakeSolid("red", kPaletteListRed, 90));
    a->AddColor(MakeTexture("cloth", {1, 2, 3, 4}, 91));
    // Clone adds a second style and makes it current; the loading test relies on that when it
    // expects style index 1 for this palette.
    a->Clone(UT_String("night"));
    CM_Palette* b = list->CreateNewPalette(UT_String("B"), UT_String("s"));
    b->AddColor(MakeSolid("blue", kPaletteListBlue, 92));
    return list;
}

TEST(CM_PaletteList, StoredListReadsBackAfterThePalettesPresent)
{
    auto const list = TwoPaletteList();
    Bytes const stored = StoredBody(*list);
    // The body opens with the number of palettes as a four-byte integer, followed by the palettes
    // themselves.
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 4), Le32(2));

    CM_PaletteList loaded;
    // A palette that is already there keeps index 0, and the loaded ones are appended at 1 and 2.
    // Since it holds no colours, the map grows to 3 built-ins + 3 loaded = 6.
    loaded.CreateNewPalette(UT_String("present"), UT_String("s"));
    EXPECT_EQ(LoadBody(loaded, stored), 0u);
    ASSERT_EQ(loaded.GetPaletteCount(), 3u);
    EXPECT_EQ(loaded.GetPalette(std::size_t(1))->GetName(), UT_String("A"));
    EXPECT_EQ(loaded.GetPalette(std::size_t(1))->GetCurrentType(), 1u);
    EXPECT_EQ(loaded.GetPalette(std::size_t(2))->GetName(), UT_String("B"));
    EXPECT_EQ(loaded.GetColorMap().size(), 6u);
    EXPECT_EQ(SolidOf(loaded.FindColor(92)), kPaletteListBlue);
    EXPECT_EQ(loaded.GetPaletteForColor(91), loaded.GetPalette(std::size_t(1)));

    // Storing again is compared on a fresh list, because the one above would also write the
    // palette it had before the load.
    CM_PaletteList again;
    LoadBody(again, stored);
    EXPECT_EQ(StoredBody(again), stored);
}

TEST(CM_PaletteList, TruncatedListThrowsAndKeepsThePalettesRead)
{
    auto const list = TwoPaletteList();
    Bytes const stored = StoredBody(*list);
    Bytes const firstPalette = StoredBody(*list->GetPalette(std::size_t(0)));
    for (std::size_t length = 0; length < stored.size(); ++length) {
        CM_PaletteList loaded;
        EXPECT_THROW(LoadBody(loaded, Bytes(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(length))),
                     DB_Exception)
            << "length " << length;
        // The first palette is complete once its bytes and the four-byte count are there. From
        // that length on, one palette and its two colours are kept, so the map holds 3 + 2 = 5.
        // The second palette always lacks at least its last byte, so neither it nor its colour may
        // remain.
        std::size_t const complete = length >= 4 + firstPalette.size() ? 1u : 0u;
        EXPECT_EQ(loaded.GetPaletteCount(), complete) << "length " << length;
        EXPECT_EQ(loaded.GetColorMap().size(), 3u + 2u * complete) << "length " << length;
    }
}

TEST(CM_PaletteList, CountBeyondTheStreamIsRefused)
{
    CM_PaletteList loaded;
    // Forty bytes cannot hold 1000 palettes, so the count itself is refused and no palette is
    // added.
    EXPECT_THROW(LoadBody(loaded, Concat({Le32(1000), Bytes(40, 0)})), DB_Exception);
    EXPECT_EQ(loaded.GetPaletteCount(), 0u);
}

TEST(CM_PaletteList, StoredAsATypedObjectThroughTheRegistry)
{
    auto const list = TwoPaletteList();
    DB_MemFile stream;
    {
        // The writing store is gone at the end of the block, before the stream is rewound and a
        // second store reads from it.
        CPersistentStore store(stream, true);
        store.StoreObject(list.get());
    }
    stream.Reset();
    CPersistentStore store(stream, true);
    // StoreObject records the type along with the body, so LoadDynamic can create the right class
    // unaided. The caller owns the result, and the dynamic_cast confirms which class came back.
    std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
    auto* loaded = dynamic_cast<CM_PaletteList*>(object.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPaletteCount(), 2u);
    EXPECT_TRUE(loaded->GetUndoRecording());
}

} // namespace
