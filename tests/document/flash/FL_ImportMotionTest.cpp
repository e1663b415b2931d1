// The motion and colour of an imported movie's objects: depths compacted, placements to element positions or pegs,
// colour transforms to effect levels, and the drawing levels with their clones and cells.
#include "document/flash/support/ImportMovieSupport.h"
#include "document/scene/SceneTestSupport.h"

#include "document/flash/FL_FlashImport.h"
#include "document/flash/FL_ImportColourTrans.h"
#include "document/flash/FL_ImportPeg.h"
#include "document/flash/FL_ValueCompactor.h"
#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetRenderData.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_ColorTransform.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaSprite.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/VS_Matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace {

using ImportMovieSupport::Moved;

// The compactor is handed addresses, not copies, so Compact replaces each number in place by its
// rank divided by 256. In the first case 300, 1 and 5 sort to 1, 5, 300, so 300 turns into 2/256,
// 1 into 0 and 5 into 1/256, while their positions in the vector stay as they were. The results
// compare exactly because such small multiples of 1/256 have an exact binary form.
TEST(FlashImportValueCompactor, RewritesValuesInTheirOrderAsStepsOfOne256th)
{
    struct Case
    {
        std::vector<double> values;
        std::vector<double> expected;
    };
    // Each case is taken by value because the elements of a braced list are const and Compact
    // overwrites the numbers. The empty case hands over an empty range and expects Compact to cope
    // with no entries at all.
    for (Case c : {Case{{300, 1, 5}, {2.0 / 256, 0, 1.0 / 256}}, Case{{42}, {0}}, Case{{}, {}},
                   Case{{-7, 3.5, -100}, {1.0 / 256, 2.0 / 256, 0}}}) {
        FL_ValueCompactor compactor;
        // The range is half-open, first address to one past the last. The vector must not grow or
        // move between this call and Compact, since the compactor writes back through these
        // addresses.
        compactor.AddValues(c.values.data(), c.values.data() + c.values.size());
        compactor.Compact();
        EXPECT_EQ(c.values, c.expected);
    }
}

TEST(FlashImportValueCompactor, EqualValuesGetDistinctStepsAndThereIsNoCap)
{
    std::vector<double> equal{9, 9};
    FL_ValueCompactor pair;
    pair.AddValue(&equal[0]);
    pair.AddValue(&equal[1]);
    pair.Compact();
    // Which of the two equal values takes step 0 is left open, so the test looks at the smaller
    // and the larger result and not at positions.
    EXPECT_EQ(std::min(equal[0], equal[1]), 0.0);
    EXPECT_EQ(std::max(equal[0], equal[1]), 1.0 / 256);

    // The values fall from 1000 to 701, so the first has the highest rank and the last the lowest.
    // Rank 299 gives 299/256, which is above 1: the steps neither wrap nor stop at 256 entries.
    std::vector<double> many(300);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = 1000.0 - static_cast<double>(i);
    FL_ValueCompactor big;
    big.AddValues(many.data(), many.data() + many.size());
    big.Compact();
    EXPECT_EQ(many.front(), 299.0 / 256);
    EXPECT_EQ(many.back(), 0.0);
}

TEST(FlashImportValueCompactor, AnAddressRegisteredTwiceTakesTheLaterStep)
{
    double value = 5;
    double other = 1;
    FL_ValueCompactor compactor;
    compactor.AddValue(&value);
    compactor.AddValue(&other);
    // The second registration counts as an entry of its own. The sorted entries are 1, 5, 5 with
    // steps 0, 1 and 2, and both entries of 5 write to the same variable, so the last write leaves
    // 2/256 and step 1 stays with nobody.
    compactor.AddValue(&value);
    compactor.Compact();
    EXPECT_EQ(other, 0.0);
    EXPECT_EQ(value, 2.0 / 256);
}

TEST(FlashImportListValue, MotionIsADifferenceInSinglePrecision)
{
    EXPECT_FALSE(FL_ImportPeg::ListValue{1.0}.ContainsMotion());
    EXPECT_FALSE(FL_ImportPeg::ListValue{}.ContainsMotion());
    // Floats near 1 lie about 1e-7 apart, so a difference of 1e-12 vanishes when the values are
    // narrowed and counts as standing still. The extra parentheses keep the commas in the braces
    // from splitting the macro's argument.
    EXPECT_FALSE((FL_ImportPeg::ListValue{1.0, 1.0 + 1e-12, 1.0}.ContainsMotion()));
    // The first two values agree and the third differs, so comparing only the first pair would
    // miss this motion.
    EXPECT_TRUE((FL_ImportPeg::ListValue{1.0, 1.0, 1.5}.ContainsMotion()));
}

// An 800 × 600 movie imported into the first scene of a new project.
class FlashImportMotion : public OpenProject
{
protected:
    void SetUp() override
    {
        // The base class goes first because the next line reads the project that it opens.
        OpenProject::SetUp();
        m_scene = m_project->GetDopeSheetAt(0);
    }

    // Serialises the movie and reads it back through the importer, so the tests cover the reader
    // as well as the level building. A failed ASSERT leaves only this function: the calling test
    // runs on with whatever the lists hold at that point.
    void Import(ImportMovieSupport::Movie& movie, char const* name = "Clip")
    {
        std::vector<char> const bytes = movie.Bytes();
        FL_FlashImport driver(UT_String(name), *m_scene, nullptr);
        std::unique_ptr<flaMovie> read(driver.ReadMovie(PL_FileSpec(), bytes.data(), unsigned(bytes.size())));
        ASSERT_TRUE(read);
        // The lists start empty on each import, while the scene keeps the levels of an earlier
        // one. A test that imports twice therefore sees just the second movie's levels through
        // LevelsOfKind.
        m_levels.clear();
        m_palettes.clear();
        m_colours.clear();
        m_report.clear();
        ASSERT_TRUE(driver.BuildLevels(*read, m_levels, m_palettes, m_colours, m_report));
    }

    // Keeps the order of the created list, which the tests lean on when they take the front
    // element or compare depths by index. A level of another kind fails the cast and is left out.
    template <class T> std::vector<T*> LevelsOfKind() const
    {
        std::vector<T*> found;
        for (DopeSheetLevelId id : m_levels)
            if (auto* level = dynamic_cast<T*>(m_scene->GetLevelPtr(id)))
                found.push_back(level);
        return found;
    }

    // Gives null for a level that hangs under nothing, which marks the top of a chain of parents.
    AS_DopeSheetLevelObj* ParentOf(AS_DopeSheetLevelObj const* level) const
    {
        return m_scene->GetSPCompositionOrder()->GetParent(level);
    }

    // The scene's placement of the level at the frame, as the views and the export compose it.
    VS_Matrix Placement(AS_DopeSheetLevelObj const* level, int frame) const
    {
        // The level is found by its address in the composed list. The function returns a value and
        // so cannot use ASSERT; a level that is missing is recorded as a failure and a default
        // matrix lets the test finish.
        AS_DopeSheetRenderData data;
        AS_DopeSheetCompositor compositor;
        compositor.Compose(&data, m_scene->GetSPCompositionOrder(), frame, kNoLevelId, nullptr, false, false, false,
                           true, VL_View::CameraView);
        for (AS_DopeSheetRenderData::LevelInfo const& entry : data.GetRenderingList())
            if (entry.m_level == level)
                return entry.m_matrix;
        ADD_FAILURE() << "the level is not composed at frame " << frame;
        return VS_Matrix();
    }

    CDopeSheetObj* m_scene = nullptr;
    // Ids of the levels made by the latest import, in creation order; they are turned into
    // pointers through the scene when needed.
    std::vector<DopeSheetLevelId> m_levels;
    std::vector<CM_ColorId_t> m_palettes;
    std::vector<CM_ColorId_t> m_colours;
    UT_String m_report;
};

// The box that the matrix makes of the corners of a box: x from, y from, x to, y to.
struct Extent
{
    double left;
    double bottom;
    double right;
    double top;
};

// All four corners go through the matrix because a turn or a mirror can make any of them the
// leftmost or the topmost. A box without size yields the image of a single point, which is how the
// paper's centre is looked up.
Extent Through(VS_Matrix const& matrix, double left, double bottom, double right, double top)
{
    // The extent starts inside out, so the first corner replaces all four limits.
    Extent extent{1e30, 1e30, -1e30, -1e30};
    for (double x : {left, right})
        for (double y : {bottom, top}) {
            VS_Vector const image = matrix.TransformVector(VS_Vector(float(x), float(y), 0.0f));
            extent = {std::min(extent.left, double(image.x)), std::min(extent.bottom, double(image.y)),
                      std::max(extent.right, double(image.x)), std::max(extent.top, double(image.y))};
        }
    return extent;
}

// Where a square of the side at a character's origin shows in the scene when the movie (800 × 600) places it with
// the matrix: 5000 units per movie unit, y up, the frame's centre at the origin.
Extent InScene(flaMatrix const& matrix, float side)
{
    // The width of 800 is one movie unit, so the height is 0.75 and the centre lies at (0.5,
    // 0.375). A corner placed at (0.6, 0.4) lands at x = 0.1 × 5000 = 500 and y = -0.025 × 5000 =
    // -125.
    Extent extent{1e30, 1e30, -1e30, -1e30};
    for (float x : {0.0f, side})
        for (float y : {0.0f, side}) {
            flaPoint const placed = matrix.Transform(flaPoint(x, y));
            double const sceneX = (double(placed.x) - 0.5) * 5000;
            double const sceneY = -(double(placed.y) - 0.375) * 5000;
            extent = {std::min(extent.left, sceneX), std::min(extent.bottom, sceneY), std::max(extent.right, sceneX),
                      std::max(extent.top, sceneY)};
        }
    return extent;
}

// These checks do not stop the test, so a wrong placement reports each edge that is off, labelled
// with its case and frame.
void ExpectNear(Extent const& seen, Extent const& wanted, double tolerance, std::string const& what)
{
    EXPECT_NEAR(seen.left, wanted.left, tolerance) << what;
    EXPECT_NEAR(seen.bottom, wanted.bottom, tolerance) << what;
    EXPECT_NEAR(seen.right, wanted.right, tolerance) << what;
    EXPECT_NEAR(seen.top, wanted.top, tolerance) << what;
}

// Works on its own copy and changes only the x translation, so turn, scale and mirror stay equal
// between the two frames.
flaMatrix MovedOn(flaMatrix matrix, float dx)
{
    matrix.tx += dx;
    return matrix;
}

// Compares two separate routes to the same picture: the imported drawing's box through the
// composed level placement, and the movie's own matrix worked out by hand in InScene. An error in
// the drawing's position on its paper shows up here even when the peg values look right.
TEST_F(FlashImportMotion, EveryPictureShowsWhereTheMovieShowsItAndTheFirstPlacementPutsThePaperOnTheFrame)
{
    struct Case
    {
        char const* name;
        float side;
        flaMatrix first;
        // When set, the second frame lies 0.02 units further right, which is 100 scene units and
        // must produce one peg. When not set, the placement is constant and no peg may appear.
        bool moves;
        // Inside a sprite, the square's placement in the sprite; the case's matrices then place the sprite.
        std::optional<flaMatrix> inSprite;
    };
    for (Case const& c : {
             Case{"drawn from the stage's corner", 0.3f, flaMatrix(), true, std::nullopt},
             Case{"drawn from the stage's corner, still", 0.3f, flaMatrix(), false, std::nullopt},
             Case{"around the centre", 0.1f, Moved(0.45f, 0.325f), true, std::nullopt},
             Case{"turned", 0.1f, flaMatrix(0, 1, -1, 0, 0.5f, 0.375f), true, std::nullopt},
             Case{"scaled", 0.1f, flaMatrix(2, 0, 0, 0.5f, 0.1f, 0.2f), true, std::nullopt},
             Case{"mirrored", 0.1f, flaMatrix(-1, 0, 0, 1, 0.6f, 0.4f), true, std::nullopt},
             Case{"in a sprite", 0.1f, Moved(0.2f, 0.1f), true, Moved(0.1f, 0.05f)},
         }) {
        ImportMovieSupport::Movie movie(2);
        flaGeometry* const square = movie.AddSquare(255, 0, 0, c.side);
        // The cast brings both branches to the common base pointer, since a sprite and a geometry
        // have no pointer type in common otherwise.
        flaCharacter* const placed =
            c.inSprite ? static_cast<flaCharacter*>(movie.AddSprite(square, *c.inSprite)) : square;
        flaMatrix const second = c.moves ? MovedOn(c.first, 0.02f) : c.first;
        movie.Place(0, placed, 1, c.first);
        movie.Place(1, placed, 1, second);
        Import(movie);
        std::vector<AS_DrawingLevelObj*> const drawings = LevelsOfKind<AS_DrawingLevelObj>();
        ASSERT_EQ(drawings.size(), 1u) << c.name;
        EXPECT_EQ(LevelsOfKind<AS_PegLevelObj>().size(), c.moves ? 1u : 0u) << c.name;
        AS_DrawingLevelObj* const level = drawings.front();
        for (int frame : {0, 1}) {
            flaMatrix movieMatrix = frame == 0 ? c.first : second;
            // The square's placement in the sprite applies first, then the sprite's own. In this
            // case frame 0 puts the corner at 0.2 + 0.1 = 0.3 and 0.1 + 0.05 = 0.15, which is
            // (-1000, 1125) in the scene. The copy keeps the operand apart from the matrix that
            // receives the product.
            if (c.inSprite)
                movieMatrix.Multiply(*c.inSprite, flaMatrix(movieMatrix));
            auto const* drawing =
                dynamic_cast<GR_VectorDrawingObj const*>(level->GetDrawing(unsigned(frame))->GetDrawingObj());
            ASSERT_NE(drawing, nullptr) << c.name;
            GR_Box2d const box = drawing->GetBox();
            ExpectNear(Through(Placement(level, frame), box.GetMin().x, box.GetMin().y, box.GetMax().x, box.GetMax().y),
                       InScene(movieMatrix, c.side), 1.0, std::string(c.name) + ", frame " + std::to_string(frame));
        }
        // The paper's centre is the frame's centre; a paper neither turned nor scaled covers the frame exactly.
        VS_Matrix const paper = Placement(level, 0);
        ExpectNear(Through(paper, 0, 0, 0, 0), Extent{0, 0, 0, 0}, 1.0, std::string(c.name) + ", paper centre");
        // The paper is 5000 wide and 0.75 × 5000 = 3750 high, hence the limits of 2500 and 1875. A
        // turned, scaled or mirrored first placement changes the paper too, so only plain
        // translations are held to the full frame.
        if (c.first.a == 1 && c.first.b == 0 && c.first.c == 0 && c.first.d == 1)
            ExpectNear(Through(paper, -2500, -1875, 2500, 1875), Extent{-2500, -1875, 2500, 1875}, 1.0,
                       std::string(c.name) + ", paper");
    }
}

TEST_F(FlashImportMotion, APlacementMatrixGivesPositionScalesAndRotation)
{
    // Scales and angle must be split out of one matrix, and a mirror has to land in one of them.
    // For (0, -1, -1, 0) the determinant is 0 × 0 - (-1 × -1) = -1, so the picture is mirrored:
    // the sign goes to the x scale and the rotation stays at 90 degrees.
    struct Case
    {
        flaMatrix matrix;
        double scaleX;
        double scaleY;
        double rotation;
    };
    // 800 × 600: 5000 scene units per movie unit, y up. Frame 1 moves the shape on, so that the placement stays a
    // placement and frame 0 shows it. The drawing lies on its paper so that the first placement puts the paper on
    // the frame: the peg starts at the frame's centre and follows the movement from there.
    for (Case const& c :
         {Case{flaMatrix(1, 0, 0, 1, 0.5f, 0.375f), 1, 1, 0}, Case{flaMatrix(-1, 0, 0, 1, 0.6f, 0.4f), -1, 1, 0},
          Case{flaMatrix(0, 1, -1, 0, 0.5f, 0.375f), 1, 1, 90}, Case{flaMatrix(0, -1, -1, 0, 0.5f, 0.375f), -1, 1, 90},
          Case{flaMatrix(2, 0, 0, 0.5f, 0.1f, 0.2f), 2, 0.5, 0}}) {
        ImportMovieSupport::Movie movie(2);
        flaGeometry* const square = movie.AddSquare(255, 0, 0);
        movie.Place(0, square, 1, c.matrix);
        flaMatrix later = c.matrix;
        // The shift of 0.1 units is 500 scene units, and without it the placement would sit on the
        // level and there would be no peg to ask.
        later.tx += 0.1f;
        movie.Place(1, square, 1, later);
        Import(movie);
        std::vector<AS_PegLevelObj*> const pegs = LevelsOfKind<AS_PegLevelObj>();
        ASSERT_EQ(pegs.size(), 1u);
        AS_PegLevelObj& peg = *pegs.front();
        C3DPoint const at = peg.GetPegMotionPathValueAt(0);
        // The peg begins at zero whatever translation the matrix holds, because the drawing's
        // position on its paper has already taken that up.
        EXPECT_NEAR(at.GetX(), 0, 0.5);
        EXPECT_NEAR(at.GetY(), 0, 0.5);
        C3DPoint const on = peg.GetPegMotionPathValueAt(1);
        EXPECT_NEAR(on.GetX(), 0.1 * 5000, 0.5);
        EXPECT_NEAR(on.GetY(), 0, 0.5);
        EXPECT_NEAR(peg.GetPegScaleEWValueAt(0), c.scaleX, 1e-4);
        EXPECT_NEAR(peg.GetPegScaleNSValueAt(0), c.scaleY, 1e-4);
        EXPECT_NEAR(peg.GetPegRotationAngleValueAt(0), c.rotation, 1e-3);
    }
}

TEST_F(FlashImportMotion, AShapeThatNeverMovesIsPlacedOnItsLevelAndSparseDepthsAreCompacted)
{
    ImportMovieSupport::Movie movie(3);
    flaGeometry* const a = movie.AddSquare(255, 0, 0);
    flaGeometry* const b = movie.AddSquare(0, 255, 0);
    flaGeometry* const c = movie.AddSquare(0, 0, 255);
    // The depths 300, 1 and 5 rank as steps 2, 0 and 1, so the offsets read 0, 1/256 and 2/256
    // along the created list. The squares are added out of depth order on purpose of the check:
    // creation order alone would not give the ranks by depth.
    movie.PlaceInFrames(0, 2, a, 300, Moved(0.2f, 0.1f));
    movie.PlaceInFrames(0, 2, b, 1, Moved(0.3f, 0.1f));
    movie.PlaceInFrames(0, 2, c, 5, Moved(0.4f, 0.1f));
    Import(movie);
    EXPECT_TRUE(LevelsOfKind<AS_PegLevelObj>().empty()) << "a placement that never changes needs no peg";
    std::vector<AS_DrawingLevelObj*> const drawings = LevelsOfKind<AS_DrawingLevelObj>();
    ASSERT_EQ(drawings.size(), 3u);
    for (std::size_t level = 0; level < 3; ++level) {
        EXPECT_DOUBLE_EQ(drawings[level]->GetOffset().GetZ(), static_cast<double>(level) / 256) << level;
        EXPECT_EQ(drawings[level]->GetScaleEW(), 1.0);
        EXPECT_EQ(drawings[level]->GetScaleNS(), 1.0);
    }
}

TEST_F(FlashImportMotion, AMovingShapeHangsUnderAHiddenCollapsedPegThatReplaysItsPath)
{
    ImportMovieSupport::Movie movie(10);
    flaGeometry* const square = movie.AddSquare(0, 0, 255);
    for (int frame = 0; frame < 10; ++frame)
        movie.Place(frame, square, 1, Moved(0.1f + 0.05f * float(frame), 0.2f));
    Import(movie);
    std::vector<AS_PegLevelObj*> const pegs = LevelsOfKind<AS_PegLevelObj>();
    ASSERT_EQ(pegs.size(), 1u);
    AS_DrawingLevelObj* const drawing = LevelsOfKind<AS_DrawingLevelObj>().front();
    EXPECT_EQ(ParentOf(drawing), pegs.front());
    // The suffix comes from the same string table as the importer's text, so the expectation
    // follows a change of wording.
    EXPECT_EQ(pegs.front()->GetLevelName(), UT_String("Clip") + UT_LoadString(UT_String("IDS_FL_PEG"), "FL_Strings"));
    AS_SPCompositionOrder const& order = *m_scene->GetSPCompositionOrder();
    // Visibility and collapse are asked by position in the composition order, so the id has to be
    // turned into an index after the import has settled that order.
    int const pegIndex = order.GetIdxFromLevelId(pegs.front()->GetLevelId());
    EXPECT_FALSE(order.IsSceneVisible(pegIndex));
    EXPECT_TRUE(order.IsCollapsed(pegIndex));
    // Drawing levels, then pegs, in the created list.
    EXPECT_EQ(m_levels.back(), pegs.front()->GetLevelId());
    // The path starts at the frame's centre, where the first placement puts the paper.
    for (int frame : {0, 4, 9}) {
        C3DPoint const at = pegs.front()->GetPegMotionPathValueAt(frame);
        // Each frame adds 0.05 units, or 250 scene units: frame 4 stands at 1000 and frame 9 at
        // 2250. The y value of the movie is constant, so the path stays on the centre line.
        EXPECT_NEAR(at.GetX(), 0.05 * frame * 5000, 1.0) << frame;
        EXPECT_NEAR(at.GetY(), 0, 1.0) << frame;
    }
}

TEST_F(FlashImportMotion, AOneFrameMovieNeverMakesPegsAndALevelKeepsItsLastValuesWhileAbsent)
{
    ImportMovieSupport::Movie single(1);
    single.Place(0, single.AddSquare(1, 2, 3), 1, Moved(0.3f, 0.3f));
    Import(single);
    EXPECT_TRUE(LevelsOfKind<AS_PegLevelObj>().empty());

    ImportMovieSupport::Movie gap(6);
    flaGeometry* const square = gap.AddSquare(9, 9, 9);
    // The square is absent in frames 2 to 4. The peg must hold the 500 of frame 1 there; a
    // straight run to the 1000 of frame 5 would give 625, 750 and 875.
    gap.Place(0, square, 1, Moved(0.1f, 0.1f));
    gap.Place(1, square, 1, Moved(0.2f, 0.1f));
    gap.Place(5, square, 1, Moved(0.3f, 0.1f));
    Import(gap);
    std::vector<AS_PegLevelObj*> const pegs = LevelsOfKind<AS_PegLevelObj>();
    ASSERT_EQ(pegs.size(), 1u);
    for (int frame : {2, 3, 4})
        EXPECT_NEAR(pegs.front()->GetPegMotionPathValueAt(frame).GetX(), (0.2 - 0.1) * 5000, 1.0) << frame;
}

TEST_F(FlashImportMotion, TheFullestFrameSetsTheNumberOfClonesThatShareOneDrawingPerCharacter)
{
    ImportMovieSupport::Movie movie(10);
    flaGeometry* const a = movie.AddSquare(255, 0, 0);
    flaGeometry* const b = movie.AddSquare(0, 255, 0);
    flaGeometry* const c = movie.AddSquare(0, 0, 255);
    // The frame ranges include both ends. Frame 3 shows two characters and frame 4 shows three, so
    // one single frame is enough to call for three levels over the whole movie.
    movie.PlaceInFrames(0, 9, a, 1);
    movie.PlaceInFrames(3, 4, b, 2);
    movie.PlaceInFrames(4, 4, c, 3);
    Import(movie, "Walk.swf");
    std::vector<AS_DrawingLevelObj*> const drawings = LevelsOfKind<AS_DrawingLevelObj>();
    ASSERT_EQ(drawings.size(), 3u);
    // The level takes the movie's name without its file extension.
    EXPECT_EQ(drawings.front()->GetLevelName(), UT_String("Walk"));
    // Clones share the main level's drawings: three characters, three drawings in all.
    EXPECT_EQ(std::distance(drawings.front()->BeginDrawing(), drawings.front()->EndDrawing()), 3);
    // The first character stays on the main level throughout, so its ten cells must refer to one
    // drawing and not to a copy per frame.
    DopeSheetDrawingId const first = drawings.front()->GetCellDrawingId(0);
    for (unsigned frame = 0; frame < 10; ++frame)
        EXPECT_EQ(drawings.front()->GetCellDrawingId(frame), first) << frame;

    // A movie with frames but no placements still imports successfully, as Import itself asserts,
    // and yields no levels or palettes.
    ImportMovieSupport::Movie empty(3);
    Import(empty);
    EXPECT_TRUE(m_levels.empty());
    EXPECT_TRUE(m_palettes.empty());
}

TEST_F(FlashImportMotion, AColourTransformInOneFrameGivesAnEffectLevelWithTheIdentityElsewhere)
{
    ImportMovieSupport::Movie movie(8);
    flaGeometry* const square = movie.AddSquare(200, 100, 50);
    // Only frame 5 carries a transform. Multipliers are in 1/256 units, so 128 becomes 0.5 and 64
    // becomes 0.25, while the offsets 10 and -20 pass through unscaled. The frames without one
    // must read multiplier 1 and offset 0, or the change would spill over to its neighbours.
    for (int frame = 0; frame < 8; ++frame)
        movie.Place(frame, square, 1, flaMatrix(),
                    frame == 5 ? std::optional(flaColorXForm(128, 256, 256, 64, 10, 0, -20, 0)) : std::nullopt);
    Import(movie);
    std::vector<AS_EffectLevel*> const effects = LevelsOfKind<AS_EffectLevel>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(ParentOf(LevelsOfKind<AS_DrawingLevelObj>().front()), effects.front());
    auto const* const transform = dynamic_cast<FX_ColorTransform*>(effects.front()->GetEffect());
    ASSERT_TRUE(transform);
    for (int frame = 0; frame < 8; ++frame) {
        float mult[4];
        float add[4];
        transform->GetColorTransform(mult, add, frame);
        bool const set = frame == 5;
        EXPECT_FLOAT_EQ(mult[0], set ? 0.5f : 1.0f) << frame;
        EXPECT_FLOAT_EQ(mult[3], set ? 0.25f : 1.0f) << frame;
        EXPECT_FLOAT_EQ(add[0], set ? 10.0f : 0.0f) << frame;
        EXPECT_FLOAT_EQ(add[2], set ? -20.0f : 0.0f) << frame;
    }
}

TEST_F(FlashImportMotion, IdentityTransformsMakeNoEffectAndEffectLevelsGetNamesOfTheirOwn)
{
    // Here a transform is present in every frame but changes nothing, so the importer has to judge
    // by the values and not by presence.
    ImportMovieSupport::Movie neutral(3);
    flaGeometry* const square = neutral.AddSquare(1, 1, 1);
    for (int frame = 0; frame < 3; ++frame)
        neutral.Place(frame, square, 1, flaMatrix(), flaColorXForm(256, 256, 256, 256, 0, 0, 0, 0));
    Import(neutral);
    EXPECT_TRUE(LevelsOfKind<AS_EffectLevel>().empty());

    ImportMovieSupport::Movie two(2);
    flaGeometry* const a = two.AddSquare(1, 0, 0);
    flaGeometry* const b = two.AddSquare(0, 1, 0);
    // Both transforms are constant over the two frames and still need an effect, because they
    // differ from the identity. Two levels with an effect each would collide if the names were not
    // made distinct.
    for (int frame = 0; frame < 2; ++frame) {
        two.Place(frame, a, 1, flaMatrix(), flaColorXForm(128, 256, 256, 256, 0, 0, 0, 0));
        two.Place(frame, b, 2, flaMatrix(), flaColorXForm(256, 128, 256, 256, 0, 0, 0, 0));
    }
    Import(two);
    std::vector<AS_EffectLevel*> const effects = LevelsOfKind<AS_EffectLevel>();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_NE(effects[0]->GetLevelName(), effects[1]->GetLevelName());
}

TEST_F(FlashImportMotion, AMovingTransformedLevelEndsUnderItsEffectUnderItsPeg)
{
    ImportMovieSupport::Movie movie(4);
    flaGeometry* const square = movie.AddSquare(10, 20, 30);
    // The fourth multiplier falls through 256, 206, 156 and 106 while the square moves, so the
    // level needs both an effect and a peg.
    for (int frame = 0; frame < 4; ++frame)
        movie.Place(frame, square, 1, Moved(0.1f * float(frame), 0.0f),
                    flaColorXForm(256, 256, 256, static_cast<std::int16_t>(256 - 50 * frame), 0, 0, 0, 0));
    Import(movie);
    AS_DrawingLevelObj* const drawing = LevelsOfKind<AS_DrawingLevelObj>().front();
    AS_DopeSheetLevelObj* const effect = ParentOf(drawing);
    // The chain is walked upwards from the drawing: effect, then peg, then nothing. This check is
    // fatal because the next ones ask for the effect's parent.
    ASSERT_TRUE(dynamic_cast<AS_EffectLevel*>(effect));
    EXPECT_TRUE(dynamic_cast<AS_PegLevelObj*>(ParentOf(effect)));
    EXPECT_EQ(ParentOf(ParentOf(effect)), nullptr);
}

TEST_F(FlashImportMotion, AOneFrameTransformBecomesAConstant)
{
    ImportMovieSupport::Movie movie(1);
    movie.Place(0, movie.AddSquare(5, 5, 5), 1, flaMatrix(), flaColorXForm(256, 256, 256, 128, 0, 0, 0, 0));
    Import(movie);
    std::vector<AS_EffectLevel*> const effects = LevelsOfKind<AS_EffectLevel>();
    ASSERT_EQ(effects.size(), 1u);
    auto const* const transform = dynamic_cast<FX_ColorTransform*>(effects.front()->GetEffect());
    // Frames 1 and 5 lie beyond the end of the movie, and the value must still be 128/256 = 0.5
    // there.
    for (int frame : {0, 1, 5}) {
        float mult[4];
        float add[4];
        transform->GetColorTransform(mult, add, frame);
        EXPECT_FLOAT_EQ(mult[3], 0.5f) << frame;
    }
}

} // namespace
