// Colours of imported movies to palettes: the default palette's name and numbering, equal colours gathered, colours
// the private palette tag names going back to their palettes, the layout matrices of gradients and textures.
#include "document/flash/FL_FlashImportPalette.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaGradientSteps.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaSubGeometry.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_PaletteType.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/GR_Color.h"
#include "graphics/vector/VS_Matrix.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The three differ from each other and from the filler value in AddSolid, so two colours in these
// tests are equal only where one constant is used twice.
flaRGBA const kImportRed(255, 0, 0, 255);
flaRGBA const kImportGreen(0, 255, 0, 255);
flaRGBA const kImportInk(0, 0, 80, 255);

// Names come back in palette order, so comparing the whole list checks the count, the order and
// the numbering at once.
std::vector<UT_String> ImportColourNames(CM_Palette const& palette)
{
    std::vector<UT_String> names;
    for (std::size_t index = 0; index < palette.GetColorCount(); ++index)
        names.push_back(palette.GetColor(index)->GetName());
    return names;
}

// Builds a new object on each call: two gradients made from it are equal by value, not by sharing
// one set of steps.
flaGradientSteps ImportSteps()
{
    flaGradientSteps steps;
    steps.AddStep(0, flaRGBA(0, 0, 0, 255));
    steps.AddStep(255, flaRGBA(255, 255, 255, 255));
    return steps;
}

// One import's colour importer over a 640-pixel movie and a palette list that already holds a palette "Hero" with
// two colours of known ids.
class FlashImportPaletteTest : public ::testing::Test
{
protected:
    // Fixed ids let a test name a colour that is already in "Hero" when it calls Inform.
    static constexpr long long kHeroRed = 5001;
    static constexpr long long kHeroInk = 5002;

    FlashImportPaletteTest() : m_palettes(false)
    {
        m_hero = m_palettes.CreateNewPalette(UT_String("Hero"), UT_String("Main"));
        AddSolid(*m_hero, "Red", kHeroRed);
        AddSolid(*m_hero, "Ink", kHeroInk);
    }

    // The id is set by the caller, so the colour can be found again by it.
    static void AddSolid(CM_Palette& palette, char const* name, long long id)
    {
        auto colour = std::make_unique<CM_Color>(UT_String(name), CM_Color::kSolid, id, true);
        // The same filler value goes into each colour. "Red" in the palette is really (1, 2, 3),
        // so a test that expects an imported (255, 0, 0) to be taken for it proves a match by id,
        // not by value.
        colour->AddColorMarker(CM_GradientData(0.0, CM_Rgba(1, 2, 3, 255)));
        palette.AddColor(std::move(colour));
    }

    flaGeometry& NewShape()
    {
        auto shape = std::make_unique<flaGeometry>(m_movie.GetNewCharacterId());
        // The plain pointer has to be taken before the move; afterwards the unique_ptr is empty
        // and the movie has the shape.
        flaGeometry* const made = shape.get();
        m_movie.AddNewCharacter(std::move(shape));
        return *made;
    }

    // Each call replaces the importer, which ends the life of the one before, so a reference kept
    // from an earlier call must not be used again. Call it before Finalize, which goes through
    // m_importer.
    FL_FlashImportPalette& Importer(char const* name = "Hero")
    {
        m_importer = std::make_unique<FL_FlashImportPalette>(m_movie, m_palettes, UT_String(name));
        return *m_importer;
    }

    void Finalize()
    {
        // Both lists are emptied first, so a test that imports several times sees the results of
        // its last round alone.
        m_newPalettes.clear();
        m_addedColours.clear();
        m_importer->FinalizeImport(m_newPalettes, m_addedColours);
    }

    // Palette information for the colour, as our export writes it.
    void Inform(flaColor const* colour, long long id, char const* name, char const* palette)
    {
        m_movie.SetPaletteData(true);
        // The entry is filed under the key of the colour itself, so the colour must already have
        // been created in its shape. Name, id and palette are free: they may contradict what
        // m_palettes holds, which is what several tests rely on.
        m_movie.GetPaletteInformation()->AddColourIndex(colour->GetKey(), id, UT_String(name), UT_String(palette));
    }

    flaMovie m_movie;
    CM_PaletteList m_palettes;
    CM_Palette* m_hero = nullptr;
    // Declared after the movie and the palette list it was built on, so it is destroyed before
    // them.
    std::unique_ptr<FL_FlashImportPalette> m_importer;
    // Ids of the palettes the import created. Colours inside these palettes are not listed in
    // m_addedColours.
    std::vector<CM_ColorId_t> m_newPalettes;
    // Ids of colours added to palettes that existed before the import; the same type as above, but
    // colour ids, not palette ids.
    std::vector<CM_ColorId_t> m_addedColours;
};

} // namespace

TEST_F(FlashImportPaletteTest, WithoutInformationColoursAreNumberedIntoANewPaletteLinesFirst)
{
    flaGeometry& first = NewShape();
    flaSubGeometry* const part = first.AddChildGeometry();
    part->CreateSolidColour(kImportRed, 0);
    part->CreateSolidColour(kImportGreen, 0);
    // Created last but expected as number 0, since lines are numbered before fills.
    part->CreateLineColour(0.01f, kImportInk, 0);
    flaGeometry& second = NewShape();
    second.AddChildGeometry()->CreateSolidColour(kImportRed, 0); // the same red again: no new colour
    FL_FlashImportPalette& importer = Importer("Hero");
    importer.ImportShape(first);
    importer.ImportShape(second);
    Finalize();

    // "Hero" is taken by the fixture, so the default palette gets the next free name.
    CM_Palette const* const made = m_palettes.GetPaletteByName(UT_String("Hero 2"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetStyle(0).m_name, UT_LoadString("IDS_FL_NORMAL_STYLE", "FL_Strings"));
    EXPECT_EQ(made->GetStyle(0).m_name, UT_String("Normal"));
    // Four colours were created, but the two equal reds share one entry: ink, red and green make
    // three names.
    EXPECT_EQ(ImportColourNames(*made), (std::vector<UT_String>{UT_String("0"), UT_String("1"), UT_String("2")}));
    auto const* ink = dynamic_cast<CM_Color const*>(made->GetColor(0));
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ(ink->GetColor(), CM_Rgba(0, 0, 80, 255));
    EXPECT_EQ(m_newPalettes, std::vector<CM_ColorId_t>{made->GetPaletteID()});
    // The three colours arrived with a new palette, so they are not reported one by one.
    EXPECT_TRUE(m_addedColours.empty());
    EXPECT_EQ(m_hero->GetColorCount(), 2u);
}

TEST_F(FlashImportPaletteTest, OneGradientWithTwoLayoutsIsOneColourWithTwoReferences)
{
    flaGeometry& first = NewShape();
    flaColor const* const a =
        first.AddChildGeometry()->CreateGradientColour(flaColor::kLinearGradient, flaMatrix(), ImportSteps(), 0);
    flaGeometry& second = NewShape();
    // Same type and equal steps as the first gradient; the matrix alone differs, scaled by 2 and
    // shifted by 0.1.
    flaColor const* const b = second.AddChildGeometry()->CreateGradientColour(
        flaColor::kLinearGradient, flaMatrix(2, 0, 0, 2, 0.1f, 0), ImportSteps(), 0);
    FL_FlashImportPalette& importer = Importer();
    VS_Matrix scene;
    // 5000 scene units to one movie unit, with y turned over.
    scene.Scale(5000, -5000, 0);
    importer.ImportShape(first);
    UT_SharedPtr<GR_Color> const first_reference = importer.ConvertColor(a, scene);
    EXPECT_EQ(importer.ConvertColor(a, scene), first_reference); // one reference per colour and shape
    // Ends the sharing of references within the first shape. first_reference stays valid because
    // the test holds it by shared pointer.
    importer.ClearTemporaryMap();
    importer.ImportShape(second);
    UT_SharedPtr<GR_Color> const second_reference = importer.ConvertColor(b, scene);
    Finalize();

    ASSERT_EQ(m_newPalettes.size(), 1u);
    CM_Palette const* const made = m_palettes.GetPalette(m_newPalettes[0]);
    ASSERT_EQ(made->GetColorCount(), 1u);
    auto const* gradient = dynamic_cast<CM_Color const*>(made->GetColor(0));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->GetColorType(), CM_Color::kLinearGradient);
    EXPECT_EQ(gradient->GetColor(1.0), CM_Rgba(255, 255, 255, 255));
    EXPECT_EQ(first_reference->GetColorID(), gradient->GetColorID());
    EXPECT_EQ(second_reference->GetColorID(), gradient->GetColorID());
    // The pointers are dereferenced so that the layouts are compared, not their addresses.
    EXPECT_NE(*first_reference->GetMatrix(), *second_reference->GetMatrix());
    // The gradient's start (0, 0) lies at the SWF square's top-left corner, 819.2 pixels left of and above the
    // fill's origin; the scene's y grows upwards.
    GR_Point2d const start = first_reference->GetMatrix()->Transform(GR_Point2d(0, 0));
    // -819.2 / 640 is -1.28 movie units, times 5000 gives -6400. In y the same -1.28 is multiplied
    // by -5000 and gives +6400.
    EXPECT_NEAR(start.x, -819.2 / 640 * 5000, 1e-3);
    EXPECT_NEAR(start.y, 819.2 / 640 * 5000, 1e-3);
}

// A movie of our own export, back in its project: every colour exists under its id, nothing is added, and the
// default palette, left empty, goes.
TEST_F(FlashImportPaletteTest, ColoursThatTheProjectHoldsAreNotAddedAgain)
{
    flaGeometry& shape = NewShape();
    flaSubGeometry* const part = shape.AddChildGeometry();
    Inform(part->CreateSolidColour(kImportRed, 0), kHeroRed, "Red", "Hero");
    Inform(part->CreateLineColour(0, kImportInk, 0), kHeroInk, "Ink", "Hero");
    // Counted before the importer exists, so a default palette left behind would show up as one
    // more.
    std::size_t const palettes = m_palettes.GetPaletteCount();
    Importer("Intro").ImportShape(shape);
    Finalize();
    EXPECT_EQ(m_palettes.GetPaletteCount(), palettes);
    EXPECT_FALSE(m_palettes.DoesNameExist(UT_String("Intro")));
    EXPECT_TRUE(m_newPalettes.empty());
    EXPECT_TRUE(m_addedColours.empty());
    EXPECT_EQ(m_hero->GetColorCount(), 2u);
}

TEST_F(FlashImportPaletteTest, InformedColoursGoBackToTheirPaletteWithTheirNameAndId)
{
    flaGeometry& shape = NewShape();
    flaSubGeometry* const part = shape.AddChildGeometry();
    Inform(part->CreateSolidColour(kImportGreen, 0), 7001, "Grass", "Hero");    // palette there, colour missing
    Inform(part->CreateSolidColour(kImportInk, 0), 7002, "Night", "Backdrops"); // neither there
    Importer().ImportShape(shape);
    Finalize();

    // The missing colour is appended, and the two that were there keep their places.
    EXPECT_EQ(ImportColourNames(*m_hero),
              (std::vector<UT_String>{UT_String("Red"), UT_String("Ink"), UT_String("Grass")}));
    EXPECT_EQ(m_hero->GetColor(2)->GetColorID().Value(), 7001);
    // 7002 is absent although it is new too: it came in with "Backdrops", which is reported as a
    // palette.
    EXPECT_EQ(m_addedColours, std::vector<CM_ColorId_t>{CM_ColorId_t::FromValue(7001)});
    CM_Palette const* const backdrops = m_palettes.GetPaletteByName(UT_String("Backdrops"));
    ASSERT_NE(backdrops, nullptr);
    EXPECT_EQ(ImportColourNames(*backdrops), std::vector<UT_String>{UT_String("Night")});
    EXPECT_EQ(m_newPalettes, std::vector<CM_ColorId_t>{backdrops->GetPaletteID()});
    EXPECT_FALSE(m_palettes.DoesNameExist(UT_String("Hero 2"))); // the default palette stayed empty
}

// Id 0 names nothing and −1 is the built-in "NoColor": information naming them must not make a second "NoColor".
TEST_F(FlashImportPaletteTest, InformationNamingNoColourCountsAsAbsent)
{
    for (long long const id : {0LL, -1LL}) {
        flaGeometry& shape = NewShape();
        // "Hero" does exist, so if the entry were believed the colour would land there and the
        // count of 2 below would fail.
        Inform(shape.AddChildGeometry()->CreateSolidColour(kImportGreen, 0), id, "Crafted", "Hero");
        Importer("Clip").ImportShape(shape);
        Finalize();
        ASSERT_EQ(m_newPalettes.size(), 1u) << id;
        CM_Palette* const made = m_palettes.GetPalette(m_newPalettes[0]);
        ASSERT_EQ(made->GetColorCount(), 1u) << id;
        // The number as a name shows that "Crafted" is dropped together with the id.
        EXPECT_EQ(made->GetColor(0)->GetName(), UT_String("0")) << id;
        EXPECT_NE(made->GetColor(0)->GetColorID().Value(), -1) << id;
        EXPECT_NE(made->GetColor(0)->GetColorID().Value(), 0) << id;
        EXPECT_EQ(m_hero->GetColorCount(), 2u) << id;
        // Takes the round's palette away again, so the second id starts from the same palette list
        // as the first.
        m_palettes.RemovePalette(made->GetPaletteID());
    }
}

TEST_F(FlashImportPaletteTest, ABitmapFillWithoutADecodableBitmapBecomesRed)
{
    flaGeometry& shape = NewShape();
    // The fill refers to character 99, but the test adds no bitmap to the movie.
    shape.AddChildGeometry()->CreateBitmapColour(true, 99, flaMatrix(), 0);
    Importer().ImportShape(shape);
    Finalize();
    ASSERT_EQ(m_newPalettes.size(), 1u);
    CM_Palette const* const made = m_palettes.GetPalette(m_newPalettes[0]);
    ASSERT_EQ(made->GetColorCount(), 1u);
    auto const* red = dynamic_cast<CM_Color const*>(made->GetColor(0));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetColorType(), CM_Color::kSolid);
    EXPECT_EQ(red->GetColor(), CM_Rgba(255, 0, 0, 255));
    // The texture's attempt took number 0, the red colour the next.
    EXPECT_EQ(red->GetName(), UT_String("1"));
}

// With a movie 500 pixels wide, the linear gradient's square is 1638.4 / 500 = 3.2768 units wide
// and starts at -819.2 / 500 = -1.6384. The radial one is measured from its centre, so its axes
// are half as long and its origin is 0. The 100 by 50 texture gives 100 / 500 / 20 = 0.01 and 50 /
// 500 / 20 = 0.005, the 20 being the twips in a pixel; its origin lies at 0.005 because its y axis
// points the other way.
TEST(FlashImportColourSpace, GradientsAndTexturesMapTheirOwnSpaceToMovieUnits)
{
    struct Case
    {
        char const* name;
        std::unique_ptr<CM_BaseColorObj> colour;
        GR_Matrix2x3 expected;
    };
    // Filled by push_back, because an initializer list would have to copy the unique_ptr in each
    // case.
    std::vector<Case> cases;
    cases.push_back({"linear", std::make_unique<CM_Color>(UT_String("l"), CM_Color::kLinearGradient, -1, false),
                     GR_Matrix2x3(GR_Vector2d(3.2768, 0), GR_Vector2d(0, -3.2768), GR_Point2d(-1.6384, -1.6384))});
    cases.push_back({"radial", std::make_unique<CM_Color>(UT_String("r"), CM_Color::kRadialGradient, -1, false),
                     GR_Matrix2x3(GR_Vector2d(1.6384, 0), GR_Vector2d(0, -1.6384), GR_Point2d(0, 0))});
    cases.push_back({"texture",
                     std::make_unique<CM_Texture>(UT_String("t"), new BM_PixelMap<BM_PixelRgb24>(100, 50), true),
                     GR_Matrix2x3(GR_Vector2d(0.01, 0), GR_Vector2d(0, -0.005), GR_Point2d(0, 0.005))});
    for (Case const& c : cases) {
        GR_Matrix2x3 space;
        ASSERT_TRUE(FL_ImportColourSpace(*c.colour, 500, space)) << c.name;
        // Compared number by number, since the divisions leave rounding that an exact comparison
        // of matrices would not forgive.
        for (auto [got, want] : {std::pair{space.m00, c.expected.m00},
                                 {space.m01, c.expected.m01},
                                 {space.m10, c.expected.m10},
                                 {space.m11, c.expected.m11},
                                 {space.m20, c.expected.m20},
                                 {space.m21, c.expected.m21}})
            EXPECT_NEAR(got, want, 1e-12) << c.name;
    }
    // A solid colour has no layout, so the function answers false.
    CM_Color const solid(UT_String("s"), CM_Color::kSolid, -1, false);
    GR_Matrix2x3 none;
    EXPECT_FALSE(FL_ImportColourSpace(solid, 500, none));
}

TEST(FlashImportColourSpace, AFlatMatrixGetsASecondAxisAndKeepsItsTranslation)
{
    struct Case
    {
        GR_Matrix2x3 in;
        GR_Matrix2x3 out;
    };
    GR_Point2d const t(7, 8);
    // A zero first axis is rebuilt from the second by a quarter turn: (2, 3) gives (3, -2).
    // Parallel axes keep the first and turn it for the second: (2, 4) gives (-4, 2). With both
    // axes along x the result is the unit axes, not a turned (0, 2). The last case has determinant
    // 10, so it is not flat and must come back unchanged. The repaired matrices all have a
    // positive determinant.
    for (Case const& c : {Case{GR_Matrix2x3(GR_Vector2d(0, 0), GR_Vector2d(2, 3), t),
                               GR_Matrix2x3(GR_Vector2d(3, -2), GR_Vector2d(2, 3), t)},
                          Case{GR_Matrix2x3(GR_Vector2d(2, 4), GR_Vector2d(1, 2), t),
                               GR_Matrix2x3(GR_Vector2d(2, 4), GR_Vector2d(-4, 2), t)},
                          Case{GR_Matrix2x3(GR_Vector2d(2, 0), GR_Vector2d(3, 0), t),
                               GR_Matrix2x3(GR_Vector2d(1, 0), GR_Vector2d(0, 1), t)},
                          Case{GR_Matrix2x3(GR_Vector2d(2, 0), GR_Vector2d(0, 5), t),
                               GR_Matrix2x3(GR_Vector2d(2, 0), GR_Vector2d(0, 5), t)}}) {
        // The repair works in place, so it gets a copy and the input stays for the failure
        // message.
        GR_Matrix2x3 repaired = c.in;
        FL_RepairSingularMatrix(repaired);
        EXPECT_EQ(repaired, c.out) << c.in.m00 << " " << c.in.m01 << " " << c.in.m10 << " " << c.in.m11;
    }
}

// Stops in order keep their places; stops of one ratio follow one another by a hair, also at the gradient's end;
// stops out of order are placed by their ratios.
TEST(FlashImportGradientStops, PlacesFollowTheRatiosStrictlyIncreasing)
{
    constexpr double kHair = 1e-4;
    struct Case
    {
        std::vector<int> ratios;
        std::vector<double> places;
    };
    // A place is ratio / 255, so 51 gives 0.2 and 204 gives 0.8. A repeated 128 is moved one hair
    // past its twin. At the end there is no room above 1.0, so for 255, 255 the earlier stop is
    // pulled back to 0.9999 instead. Results keep the order in which the stops were added: 204, 51
    // gives 0.8, 0.2, and in 128, 0, 128 the third stop is a hair after the first although another
    // stands between them.
    for (Case const& c :
         {Case{{0, 51, 255}, {0.0, 0.2, 1.0}}, Case{{0, 128, 128, 255}, {0.0, 128 / 255.0, 128 / 255.0 + kHair, 1.0}},
          Case{{255, 255}, {1.0 - kHair, 1.0}}, Case{{0, 0, 0}, {0.0, kHair, 2 * kHair}}, Case{{204, 51}, {0.8, 0.2}},
          Case{{128, 0, 128}, {128 / 255.0, 0.0, 128 / 255.0 + kHair}}}) {
        flaGradientSteps steps;
        for (int ratio : c.ratios)
            steps.AddStep(static_cast<std::uint8_t>(ratio), flaRGBA(1, 2, 3, 255));
        std::vector<double> const places = FL_GradientStopPlaces(steps);
        // Must stop the test on a mismatch, as the loop below indexes both lists by the same n.
        ASSERT_EQ(places.size(), c.places.size());
        for (std::size_t n = 0; n < places.size(); ++n)
            EXPECT_NEAR(places[n], c.places[n], 1e-9) << "stop " << n << " of " << c.ratios.size();
    }
}
