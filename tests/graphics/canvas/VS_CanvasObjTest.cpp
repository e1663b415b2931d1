/*
 * Checks that drawing calls recorded into a VS_CanvasObj play back as the same calls would draw at
 * once. LoggingCanvas serves on both sides: between Begin and End it is the builder that records,
 * otherwise it is a canvas that writes what it is asked to draw as lines of text. A recording
 * keeps commands, vertices, colours and indices in pools shared by its primitives, so many tests
 * put a square in front to make offsets differ from zero. Further tests cover what playback may
 * change or leave out: colour transforms, masks, culling, matrices and references to cached
 * recordings.
 */
#include "graphics/canvas/VS_CanvasObj.h"

#include "LoggingCanvas.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/canvas/VS_CanvasTextureObj.h"
#include "graphics/canvas/VS_ColorRef.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const VS_RGBA kRed(200, 0, 0, 255);
const VS_RGBA kGreen(0, 200, 0, 255);
const VS_RGBA kBlue(0, 0, 200, 255);

// A square of side 10 with its lower left corner at (x, 0).
void AddSquareFan(VS_CanvasObjBuilder& builder, float x, const VS_RGBA* color)
{
    builder.BeginTriangleFan();
    // With a null colour the fan gets no AddColor call and falls back on the builder's current
    // colour.
    if (color)
        builder.AddColor(*color);
    builder.AddVertice(VS_Vector(x, 0, 0));
    builder.AddVertice(VS_Vector(x, 10, 0));
    builder.AddVertice(VS_Vector(x + 10, 10, 0));
    builder.AddVertice(VS_Vector(x + 10, 0, 0));
    builder.EndObject();
}

// Runs draw between Begin and End on the given canvas and takes ownership of the object that End
// returns. The canvas can be reused for the next recording, but its current colour may still come
// from an earlier one. With perVertex the object stores a colour per vertex instead of one per
// primitive.
std::unique_ptr<VS_CanvasObj> Record(LoggingCanvas& canvas, bool perVertex,
                                     const std::function<void(VS_CanvasObjBuilder&)>& draw)
{
    canvas.Begin(perVertex);
    draw(canvas);
    return std::unique_ptr<VS_CanvasObj>(canvas.End());
}

// Plays into a fresh canvas, so no matrix or colour is carried over from an earlier playback. The
// box is of use only with cull set, and the default mask has the low eight bits set, so it lets
// through the flat objects recorded here.
Lines Play(VS_CanvasObj& object, VS_ColorTransform* transform = nullptr, unsigned char mask = 0xFF, bool cull = false,
           VS_Vector min = VS_Vector(), VS_Vector max = VS_Vector())
{
    LoggingCanvas canvas;
    object.Draw(&canvas, transform, cull, min, max, mask);
    return canvas.m_log;
}

// What the same calls draw at once, without a recording.
Lines Immediate(const std::function<void(VS_CanvasObjBuilder&)>& draw)
{
    // Begin is not called, so the same builder calls reach the canvas directly.
    LoggingCanvas canvas;
    draw(canvas);
    return canvas.m_log;
}

TEST(VS_CanvasObjTest, ARecordingPlaysWhatImmediateDrawingDraws)
{
    const auto draw = [](VS_CanvasObjBuilder& b) {
        b.SetLineWidth(3);
        b.SetTransparency(false);
        AddSquareFan(b, 0, &kRed);
        b.BeginLineList();
        b.AddColor(kGreen);
        b.AddVertice(VS_Vector(1, 2, 0));
        b.AddVertice(VS_Vector(3, 4, 0));
        b.EndObject();
        b.BeginIndexedTriangleSet();
        b.AddColor(kBlue);
        for (float x : {5.0f, 6.0f, 7.0f})
            b.AddVertice(VS_Vector(x, 0, 0));
        for (int i : {2, 1, 0})
            b.AddIndex(i);
        b.EndObject();
        b.SetFillColor(kGreen);
        b.AddEllipse(VS_Vector(4, 4, 0), VS_Vector(8, 8, 0));
        b.FillPath();
    };
    LoggingCanvas recorder;
    const auto object = Record(recorder, false, draw);
    EXPECT_TRUE(recorder.m_log.empty()) << "nothing reaches the canvas while recording";

    const Lines expected = {"line width 3",
                            "transparency off",
                            "render 29 n4 at 0,0 (200,0,0,255)",
                            "render 31 n2 at 1,2 (0,200,0,255)",
                            "indexed 23 n3 [2 1 0] (0,0,200,255)",
                            "fill colour (0,200,0,255)",
                            "ellipse at 4",
                            "fill path"};
    EXPECT_EQ(Immediate(draw), expected);
    // Playback addresses the shared pools: the second primitive starts at vertex 4, the indices at vertex 6.
    const Lines played = Play(*object);
    // Just the index line differs from immediate drawing. The fan has 4 vertices and the line list
    // 2, so the triangle set starts at vertex 6 and its indices 2 1 0 become 8 7 6.
    const Lines shifted = {"line width 3",
                           "transparency off",
                           "render 29 n4 at 0,0 (200,0,0,255)",
                           "render 31 n2 at 1,2 (0,200,0,255)",
                           "indexed 23 n3 [8 7 6] (0,0,200,255)",
                           "fill colour (0,200,0,255)",
                           "ellipse at 4",
                           "fill path"};
    EXPECT_EQ(played, shifted);
    EXPECT_EQ(Play(*object), shifted) << "a recording plays any number of times";
}

TEST(VS_CanvasObjTest, MatricesPlayThroughTheStackOfTheCanvas)
{
    LoggingCanvas recorder;
    const auto object = Record(recorder, false, [](VS_CanvasObjBuilder& b) {
        b.PushMatrix();
        b.AddModelMatrix(VS_Matrix::CreateTranslate(VS_Vector(5, 0, 0)));
        AddSquareFan(b, 0, &kRed);
        b.PopMatrix();
    });
    VS_Matrix seen;
    struct Spy : LoggingCanvas
    {
        VS_Matrix* m_seen = nullptr;
        // Replaces the logging and reads the model matrix at the moment the square is drawn; after
        // Draw returns, PopMatrix has already undone it.
        void RenderVertices(unsigned, unsigned, unsigned, const VS_TextureCoord*, const VS_CanvasTextureObj*) override
        {
            GetModelMatrix(*m_seen);
        }
    } spy;
    spy.m_seen = &seen;
    // A model matrix other than identity shows the order of the two. The point (1, 1) is first
    // moved by 5 to (6, 1) and then doubled to (12, 2); the other way round it would end at (7,
    // 2).
    spy.SetModelMatrix(VS_Matrix::CreateScale(VS_Vector(2, 2, 1)));
    object->Draw(&spy, nullptr, false, VS_Vector(), VS_Vector(), 0xFF);
    // The added matrix acts first, in the current model space; popping restores the model.
    EXPECT_EQ(seen.TransformVector(VS_Vector(1, 1, 0)), VS_Vector(12, 2, 0));
    EXPECT_EQ(spy.m_model, VS_Matrix::CreateScale(VS_Vector(2, 2, 1)));
}

TEST(VS_CanvasObjTest, PrimitivesWithoutColoursTakeTheCurrentColour)
{
    LoggingCanvas recorder;
    const auto flat = Record(recorder, false, [](VS_CanvasObjBuilder& b) {
        b.AddColor(kGreen); // outside a primitive it only becomes current
        AddSquareFan(b, 0, nullptr);
    });
    // One entry for four vertices: without perVertex a primitive stores a single colour, and the
    // AddColor outside the primitive stores none itself.
    EXPECT_EQ(flat->GetColors(), std::vector<VS_RGBA>{kGreen});

    const auto perVertex = Record(recorder, true, [](VS_CanvasObjBuilder& b) {
        b.BeginTriangleList();
        b.AddColor(kRed);
        b.AddVertice(VS_Vector(0, 0, 0));
        b.AddVertice(VS_Vector(1, 0, 0));
        b.AddVertice(VS_Vector(0, 1, 0));
        b.EndObject();
    });
    // AddColor was called once, yet each of the three vertices has its entry, since the colour
    // stays in force until the next AddColor.
    EXPECT_EQ(perVertex->GetColors(), (std::vector<VS_RGBA>{kRed, kRed, kRed}));
}

TEST(VS_CanvasObjTest, IndexedPrimitivesInAGroupShareTheGroupsVertices)
{
    LoggingCanvas recorder;
    const auto object = Record(recorder, false, [](VS_CanvasObjBuilder& b) {
        AddSquareFan(b, 0, &kRed); // four vertices before the group
        b.BeginGroupOfIndexedPrimitives();
        // These vertices belong to the group and not to a primitive. Both index sets below count
        // from the first of them.
        for (float x : {20.0f, 21.0f, 22.0f})
            b.AddVertice(VS_Vector(x, 0, 0));
        b.BeginIndexedTriangleSet();
        for (int i : {0, 1, 2})
            b.AddIndex(i);
        b.EndObject();
        b.BeginIndexedLineSet();
        for (int i : {2, 0})
            b.AddIndex(i);
        b.EndObject();
        b.EndGroupOfIndexedPrimitives();
    });
    // The group starts at vertex 4, after the square, so 0 1 2 play as 4 5 6 and 2 0 as 6 4.
    // Neither set names a colour, which leaves them the red of the square.
    const Lines played = Play(*object);
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[1], "indexed 23 n3 [4 5 6] (200,0,0,255)");
    EXPECT_EQ(played[2], "indexed 26 n2 [6 4] (200,0,0,255)");
}

TEST(VS_CanvasObjTest, CullingSkipsArrayPrimitivesAndEllipsesOutsideTheBoxButNeverIndexedOnes)
{
    LoggingCanvas recorder;
    const auto object = Record(recorder, false, [](VS_CanvasObjBuilder& b) {
        AddSquareFan(b, 0, &kRed);
        AddSquareFan(b, 100, &kGreen);
        b.BeginIndexedTriangleSet();
        for (float x : {100.0f, 101.0f, 102.0f})
            b.AddVertice(VS_Vector(x, 0, 0));
        for (int i : {0, 1, 2})
            b.AddIndex(i);
        b.EndObject();
        b.AddEllipse(VS_Vector(100, 100, 0), VS_Vector(110, 110, 0));
        b.AddEllipse(VS_Vector(10, 10, 0), VS_Vector(12, 12, 0)); // touches the box corner
    });
    // The square at 100 and the ellipse at 100 lie outside the box and are dropped. The ellipse
    // starting at (10, 10) meets the box in that one corner and is kept, so the limits are
    // inclusive. The indexed set lies outside as well but is drawn; its first vertex is 8, after
    // two squares of 4.
    const Lines culled = Play(*object, nullptr, 0xFF, true, VS_Vector(-5, -5, 0), VS_Vector(10, 10, 0));
    // The indexed primitive took the current colour, the green of the square before it.
    const Lines expected = {"render 29 n4 at 0,0 (200,0,0,255)", "indexed 23 n3 [8 9 10] (0,200,0,255)",
                            "ellipse at 10"};
    EXPECT_EQ(culled, expected);
    EXPECT_EQ(Play(*object).size(), 5u) << "without cull everything draws";
}

// Two flat objects, one nested in the other, and one beside them, each with its own colour.
std::unique_ptr<VS_CanvasObj> RecordFlatObjects(LoggingCanvas& recorder)
{
    return Record(recorder, false, [](VS_CanvasObjBuilder& b) {
        EXPECT_TRUE(b.BeginFlatObject(VS_Vector(0, 0, 0), VS_Vector(10, 10, 0), 7, 0x01));
        AddSquareFan(b, 0, &kRed);
        // Carries another mask bit than the object around it, so a mask can match the inner object
        // and still miss the outer one.
        b.BeginFlatObject(VS_Vector(0, 0, 0), VS_Vector(10, 10, 0), 8, 0x02);
        AddSquareFan(b, 1, &kGreen);
        b.EndFlatObject();
        b.EndFlatObject();
        b.BeginFlatObject(VS_Vector(0, 0, 0), VS_Vector(10, 10, 0), 9, 0x02);
        AddSquareFan(b, 2, &kBlue);
        b.EndFlatObject();
    });
}

TEST(VS_CanvasObjTest, AFlatObjectOutsideTheMaskIsSkippedWithEverythingNestedInIt)
{
    LoggingCanvas recorder;
    const auto object = RecordFlatObjects(recorder);
    MarkingTransform transform(false);
    // Mask 0x02 misses object 7 (0x01), and object 8 goes with it although its own mask matches; 9
    // is drawn. The transform hears of reference 7 before the mask is tested, of 9 next, and of 0
    // when 9 ends. The red of 255 in the line below is the transform's work on blue, 255 - 0.
    const Lines played = Play(*object, &transform, 0x02);
    EXPECT_EQ(played, (Lines{"render 29 n4 at 2,0 (255,0,200,255)"}));
    // The skipped object's end record is not played, so its reference is not reset before the next object.
    EXPECT_EQ(transform.m_references, (std::vector<unsigned>{7, 9, 0}));
    EXPECT_EQ(Play(*object, nullptr, 0x03).size(), 3u);
}

TEST(VS_CanvasObjTest, AFlatObjectWhollyOffScreenIsSkipped)
{
    LoggingCanvas recorder;
    const auto object = Record(recorder, false, [](VS_CanvasObjBuilder& b) {
        b.BeginFlatObject(VS_Vector(2, 2, 0), VS_Vector(3, 3, 0), 1, 0x01); // right of the unit square
        AddSquareFan(b, 2, &kRed);
        b.EndFlatObject();
        b.BeginFlatObject(VS_Vector(-2, -2, 0), VS_Vector(2, 2, 0), 2, 0x01); // around the screen
        AddSquareFan(b, 0, &kGreen);
        b.EndFlatObject();
    });
    EXPECT_EQ(Play(*object), (Lines{"render 29 n4 at 0,0 (0,200,0,255)"}));

    // Not recording, this canvas tests the box against the screen at once and returns the answer.
    LoggingCanvas canvas;
    // Around the screen: no corner inside, but no side excludes all four.
    EXPECT_TRUE(canvas.BeginFlatObject(VS_Vector(-3, -3, 0), VS_Vector(3, 3, 0), 0, 1));
    EXPECT_FALSE(canvas.BeginFlatObject(VS_Vector(-3, 2, 0), VS_Vector(3, 3, 0), 0, 1));
    EXPECT_FALSE(canvas.BeginFlatObject(VS_Vector(-3, -3, 0), VS_Vector(-2, 3, 0), 0, 1));
    // Moving the view brings it on screen.
    canvas.SetProjectionMatrix(VS_Matrix::CreateTranslate(VS_Vector(2.5f, 0, 0)));
    // The shift by 2.5 takes the x range from -3..-2 to -0.5..0.5, so the box refused just above
    // is now in view.
    EXPECT_TRUE(canvas.BeginFlatObject(VS_Vector(-3, -3, 0), VS_Vector(-2, 3, 0), 0, 1));
}

TEST(VS_CanvasObjTest, ChangeColorsRecoloursMatchingFlatObjectsAndWhatIsNestedInThem)
{
    LoggingCanvas recorder;
    const auto object = RecordFlatObjects(recorder);
    const VS_RGBA white(255, 255, 255, 255);
    const VS_RGBA grey(90, 90, 90, 255);
    // There is no entry for object 8, so the square in it takes the white of object 7 around it.
    // The entries need not be sorted by reference: 9 stands before 7.
    VS_ArrayType<VS_ColorRef> refs = {VS_ColorRef{9, grey, 0}, VS_ColorRef{7, white, 0}};
    EXPECT_TRUE(recorder.ChangeColors(object.get(), refs));
    EXPECT_EQ(Play(*object), (Lines{"render 29 n4 at 0,0 (255,255,255,255)", "render 29 n4 at 1,0 (255,255,255,255)",
                                    "render 29 n4 at 2,0 (90,90,90,255)"}));

    // Refs that match only the inner object leave the outer one alone.
    VS_ArrayType<VS_ColorRef> inner = {VS_ColorRef{8, grey, 0}};
    // Recolouring changes the stored colours of an object for good, so this part needs a new
    // recording.
    const auto fresh = RecordFlatObjects(recorder);
    fresh->ChangeColors(inner, false);
    EXPECT_EQ(Play(*fresh)[0], "render 29 n4 at 0,0 (200,0,0,255)");
    EXPECT_EQ(Play(*fresh)[1], "render 29 n4 at 1,0 (90,90,90,255)");
}

TEST(VS_CanvasObjTest, AlphaFirstBuildersStoreAndRecolourInTheirOwnByteOrder)
{
    LoggingCanvas recorder;
    recorder.SetAlphaFirst(true);
    const auto object = RecordFlatObjects(recorder);
    // Red (200, 0, 0, 255) is stored with its last byte moved to the front. The replacement colour
    // below goes through the same change: (1, 2, 3, 4) is stored as (4, 1, 2, 3).
    EXPECT_EQ(object->GetColors()[0], VS_RGBA(255, 200, 0, 0));
    VS_ArrayType<VS_ColorRef> refs = {VS_ColorRef{7, VS_RGBA(1, 2, 3, 4), 0}};
    recorder.ChangeColors(object.get(), refs);
    EXPECT_EQ(object->GetColors()[0], VS_RGBA(4, 1, 2, 3));
}

TEST(VS_CanvasObjTest, AReferenceTransformGivesEachPrimitiveItsFirstColourUnderItsReference)
{
    LoggingCanvas recorder;
    const auto object = Record(recorder, true, [](VS_CanvasObjBuilder& b) {
        b.BeginFlatObject(VS_Vector(0, 0, 0), VS_Vector(10, 10, 0), 7, 0x01);
        b.BeginTriangleList();
        for (const VS_RGBA& c : {kRed, kGreen, kBlue}) {
            b.AddColor(c);
            b.AddVertice(VS_Vector(0, 0, 0));
        }
        b.EndObject();
        b.EndFlatObject();
    });
    struct VertexColours : LoggingCanvas
    {
        // Copies the colours that playback hands to the canvas, which the text log would not show
        // per vertex. Three are read because the recording has exactly three vertices; a null
        // array leaves the last copy in place.
        void SetArrays(VS_Vector* vertices, VS_RGBA* colors) override
        {
            LoggingCanvas::SetArrays(vertices, colors);
            if (colors)
                m_seen.assign(colors, colors + 3);
        }
        std::vector<VS_RGBA> m_seen;
    } canvas;
    MarkingTransform transform(true);
    object->Draw(&canvas, &transform, false, VS_Vector(), VS_Vector(), 0xFF);
    // Made from the first vertex's red: 255 - 200 gives 55, and the green channel holds reference
    // 7. The green and blue vertices get this colour too.
    const VS_RGBA first(55, 7, 0, 255);
    EXPECT_EQ(canvas.m_seen, (std::vector<VS_RGBA>{first, first, first}));
    EXPECT_EQ(object->GetColors()[1], kGreen) << "playback leaves the recording's colours alone";
}

TEST(VS_CanvasObjTest, AReferenceTransformAlsoWritesColoursNoPrimitiveCovers)
{
    // The colour of a colour reference belongs to no primitive run; it must still reach the canvas transformed.
    LoggingCanvas recorder;
    const auto object = Record(recorder, false, [](VS_CanvasObjBuilder& b) {
        b.BeginColorRef(VS_Vector(0, 0, 0), VS_Vector(1, 1, 0), 0, VS_RGBA(10, 20, 30, 255), VS_Matrix());
        AddSquareFan(b, 0, &kRed);
        b.EndColorRef();
    });
    LoggingCanvas canvas;
    MarkingTransform transform(true);
    object->Draw(&canvas, &transform, false, VS_Vector(), VS_Vector(), 0xFF);
    // The recorded (10, 20, 30, 255) becomes 255 - 10 = 245 in red and 0 in green, as no flat
    // object has set a reference. Blue and alpha stay.
    EXPECT_EQ(canvas.GetFlatColor(), VS_RGBA(245, 0, 30, 255));
    EXPECT_EQ(canvas.m_log, (Lines{"render 29 n4 at 0,0 (55,0,0,255)"}));
}

TEST(VS_CanvasObjTest, RecordedPointListsDrawLikeImmediateOnes)
{
    const auto draw = [](VS_CanvasObjBuilder& b) {
        AddSquareFan(b, 0, &kRed);
        b.BeginPointList();
        b.AddColor(kGreen);
        b.AddVertice(VS_Vector(1, 0, 0));
        b.AddColor(kBlue);
        b.AddVertice(VS_Vector(2, 0, 0));
        // No colour was added for this point. It takes the first colour of the list, green, and
        // not the blue of the point before it.
        b.AddVertice(VS_Vector(3, 0, 0));
        b.EndObject();
    };
    LoggingCanvas recorder;
    const auto object = Record(recorder, false, draw);
    const Lines expected = {"render 29 n4 at 0,0 (200,0,0,255)",
                            "points n3 1(0,200,0,255) 2(0,0,200,255) 3(0,200,0,255)"};
    EXPECT_EQ(Immediate(draw), expected);
    EXPECT_EQ(Play(*object), expected);
    MarkingTransform invert(false);
    EXPECT_EQ(Play(*object, &invert)[1], "points n3 1(255,200,0,255) 2(255,0,200,255) 3(255,200,0,255)");
}

TEST(VS_CanvasObjTest, AReferencedObjectPlaysFromTheCacheWithItsOwnMask)
{
    LoggingCanvas recorder;
    const VS_CanvasObjId id = VS_CanvasObjManager::Instance()->GetUniqueId();
    // The smart pointer takes the object over from the unique_ptr, hence release(): the cache
    // entry and this test then share it by reference count.
    const SmPtr<VS_Shader> inner(Record(recorder, false, [](VS_CanvasObjBuilder& b) {
                                     b.BeginFlatObject(VS_Vector(0, 0, 0), VS_Vector(1, 1, 0), 1, 0x08);
                                     AddSquareFan(b, 5, &kBlue);
                                     b.EndFlatObject();
                                     b.BeginFlatObject(VS_Vector(0, 0, 0), VS_Vector(1, 1, 0), 2, 0x02);
                                     AddSquareFan(b, 6, &kBlue);
                                     b.EndFlatObject();
                                 }).release());
    VS_CanvasObjManager::Instance()->AddCanvasObj(id, inner, 0.0f);
    const auto outer = Record(recorder, false, [id, &recorder](VS_CanvasObjBuilder& b) {
        // CanvasObjRef is called on recorder, which is the same object as b, so the references and
        // the square land in one recording in call order.
        recorder.CanvasObjRef(id, VS_Vector(0, 0, 0), VS_Vector(100, 100, 0));
        recorder.CanvasObjRef(0xFFFFFFF0u, VS_Vector(0, 0, 0), VS_Vector(100, 100, 0)); // not cached: skipped
        AddSquareFan(b, 0, &kRed);
    });
    // The caller's mask 0x02 fits the square at 6, yet the one at 5, marked 0x08, is drawn. The
    // referenced object is thus not played with the mask given to the outer one.
    EXPECT_EQ(Play(*outer, nullptr, 0x02),
              (Lines{"render 29 n4 at 5,0 (0,0,200,255)", "render 29 n4 at 0,0 (200,0,0,255)"}));
    // Takes the entry out of the shared cache, which lives on after this test.
    VS_CanvasObjManager::Instance()->RemoveCanvasObj(id);
}

TEST(VS_CanvasObjTest, DirtyObjectsAreEmptiedAndMemoryIsCountedFromThePools)
{
    LoggingCanvas recorder;
    const auto object = Record(recorder, false, [](VS_CanvasObjBuilder& b) {
        AddSquareFan(b, 0, &kRed);
        // Names no colour, so the current red is stored a second time for it. That is why two
        // colours are counted below for one AddColor.
        b.BeginIndexedLineSet();
        b.AddIndex(0);
        b.AddIndex(1);
        b.EndObject();
    });
    // 4 + 2 * 2 indices + 4 * (2 colours + 3 * 4 vertices)
    EXPECT_EQ(object->UsedMemory(), 4 + 4 + 4 * (2 + 12));
    // The call empties the object whichever flag it is given; the flag just decides what IsDirty
    // then answers. The 64 bytes counted above fall to the fixed 4.
    object->SetDirty(false);
    EXPECT_FALSE(object->IsDirty());
    EXPECT_TRUE(Play(*object).empty());
    EXPECT_EQ(object->UsedMemory(), 4);
    object->SetDirty(true);
    EXPECT_TRUE(object->IsDirty());
}

// One builder records drawings of several sizes in turn, told to expect the size of its last recording or not, so
// that some pools go over to the finished object and others are copied from room left by a larger recording. Every
// recording must hold what a fresh builder records, and keep it while the builder records on.
TEST(VS_CanvasObjTest, RecordingsInTurnHoldWhatAFreshBuilderRecords)
{
    const auto squares = [](int count) {
        return [count](VS_CanvasObjBuilder& b) {
            for (int i = 0; i < count; ++i) {
                AddSquareFan(b, 20.0f * static_cast<float>(i), i % 2 ? &kRed : &kGreen);
                b.BeginIndexedLineSet();
                b.AddIndex(0);
                b.AddIndex(3);
                b.EndObject();
            }
        };
    };
    struct Step
    {
        int squares;
        bool expectLast;
    };
    // Same size again with and without the room expected, smaller, larger than expected, from no room.
    const Step steps[] = {{200, false}, {200, true}, {200, true}, {3, true}, {200, false}, {500, true}, {50, false}};
    LoggingCanvas recorder;
    std::vector<std::unique_ptr<VS_CanvasObj>> made;
    // Still default-made during the first step, which does not expect a size; later steps find the
    // sizes of the recording just before.
    VS_CanvasObjBuilder::Sizes last;
    for (const Step& step : steps) {
        recorder.Begin(false);
        // Given after Begin and before the first drawing call, so the sizes are known before the
        // pools start to fill.
        if (step.expectLast)
            recorder.ExpectRecording(last);
        squares(step.squares)(recorder);
        made.emplace_back(recorder.End());
        last = VS_CanvasObjBuilder::SizesOf(*made.back());
    }
    // Compared after the last step and not within the loop above, so a finished object whose pools
    // the builder still wrote to would be caught here.
    for (std::size_t i = 0; i < made.size(); ++i) {
        LoggingCanvas fresh;
        const auto expected = Record(fresh, false, squares(steps[i].squares));
        EXPECT_EQ(made[i]->GetCommands(), expected->GetCommands()) << "step " << i;
        EXPECT_EQ(made[i]->GetVertices(), expected->GetVertices()) << "step " << i;
        EXPECT_EQ(made[i]->GetColors(), expected->GetColors()) << "step " << i;
        EXPECT_EQ(made[i]->GetIndices(), expected->GetIndices()) << "step " << i;
        EXPECT_EQ(Play(*made[i]), Play(*expected)) << "step " << i;
    }
}

TEST(VS_CanvasObjTest, ANestedBeginAbandonsTheUnfinishedObject)
{
    LoggingCanvas recorder;
    recorder.Begin(false);
    AddSquareFan(recorder, 0, &kRed);
    // Started just before the second Begin, so the captured text holds its message and nothing
    // printed earlier.
    testing::internal::CaptureStdout();
    recorder.Begin(false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error... nested canvas obj...\n");
    std::unique_ptr<VS_CanvasObj> object(recorder.End());
    EXPECT_TRUE(object->GetCommands().empty());
    EXPECT_TRUE(Play(*object).empty());
    // The End before it closed the recording, and without an open one there is no object to
    // return.
    EXPECT_EQ(recorder.End(), nullptr);
}

class CountedTexture : public VS_CanvasTextureObj
{
public:
    explicit CountedTexture(int* live) : m_live(live) { ++*m_live; }
    ~CountedTexture() override { --*m_live; }
    void MakeCurrent() const override {}

private:
    int* m_live;
};

TEST(VS_CanvasObjTest, TexturedPrimitivesPlayWithTheirTextureWhichTheRecordingOwns)
{
    int live = 0;
    LoggingCanvas recorder;
    // Owned by the recording once added, so the test must not delete it. A second deletion for the
    // second AddTexture would count live below zero.
    auto* texture = new CountedTexture(&live);
    const auto draw = [texture](VS_CanvasObjBuilder& b) {
        AddSquareFan(b, 0, &kRed);
        for (float x : {10.0f, 20.0f}) {
            b.BeginTriangleFan();
            b.AddTexture(texture);
            for (float y : {0.0f, 1.0f, 2.0f}) {
                b.AddVertice(VS_Vector(x, y, 0));
                b.AddTextureCoord(VS_TextureCoord{y, y});
            }
            b.EndObject();
        }
    };
    auto object = Record(recorder, false, draw);
    // The first square stays untextured, and both later fans carry the texture and their
    // coordinates. Playing leaves the texture alive, as the count after it shows.
    EXPECT_EQ(Play(*object),
              (Lines{"render 29 n4 at 0,0 (200,0,0,255)", "render 29 n3 at 10,0 (200,0,0,255) textured coords",
                     "render 29 n3 at 20,0 (200,0,0,255) textured coords"}));
    EXPECT_EQ(live, 1);
    // Added twice, deleted once, with the recording.
    object.reset();
    EXPECT_EQ(live, 0);
}

} // namespace
