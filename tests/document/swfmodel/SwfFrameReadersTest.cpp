// Shapes and frame sequences of our writer as two independent SWF readers see them: swf-parser (Node.js) and
// yaswfp's swfparser agree on the edge records, deltas, style indexes, placements, depths and actions.
#include "SwfShapeSupport.h"
#include "SwfTestCharacters.h"
#include "SwfTestSupport.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Bytes = SwfTest::Bytes;
using SwfTest::TagNames;

namespace {

// A unit is 1000 twips at this frame width, so that the shape's points are whole twips.
constexpr std::int32_t kReadersFrameWidth = SwfShape::kFrameWidth;

// Coordinates are given in twips and scaled to the model's units, so the expected edge deltas can
// be read straight off the inputs: 100 twips become 0.1 units.
flaPoint Twips(int x, int y)
{
    return flaPoint(static_cast<float>(x) / SwfShape::kTwipsPerUnit, static_cast<float>(y) / SwfShape::kTwipsPerUnit);
}

// Two solid fills and a line; a straight stroke filled red on side 0, a curved one filled blue on side 1 and lined;
// with `secondPart`, a second part with a green fill.
std::unique_ptr<flaGeometry> TestShape(bool secondPart)
{
    // The argument is the character id, which the readers report back as 1.
    auto shape = std::make_unique<flaGeometry>(1);
    flaSubGeometry* const part = shape->AddChildGeometry();
    // The order of creation sets the indexes the readers report: red is fill 1 and blue is fill 2.
    // Lines are counted in a list of their own, so the line is index 1 there.
    flaColor* const red = part->CreateSolidColour(flaRGBA(255, 0, 0, 255), 0);
    flaColor* const blue = part->CreateSolidColour(flaRGBA(0, 0, 255, 255), 0);
    // At 1000 twips per unit, a width of 0.02 units comes out as 20 twips.
    flaColor* const line = part->CreateLineColour(0.02f, flaRGBA(0, 0, 0, 255), 0);
    // The first style argument marks the stroke as straight, so three points make two edges: (0,
    // 37) and then (37, 0).
    part->AddStroke(
        std::make_unique<flaStroke>(std::initializer_list<flaPoint>{Twips(100, 100), Twips(100, 137), Twips(137, 137)}),
        std::make_unique<flaStyle>(true, red, nullptr, nullptr));
    // Not straight, so the middle point is the control point of a single curve. The stroke starts
    // at (137, 137), where the first one ended; a different start would need a move in its style
    // change record.
    part->AddStroke(
        std::make_unique<flaStroke>(std::initializer_list<flaPoint>{Twips(137, 137), Twips(200, 137), Twips(200, 200)}),
        std::make_unique<flaStyle>(false, nullptr, blue, line));
    if (!secondPart)
        return shape;
    // Another part brings style arrays of its own, so green is fill 1 again, not fill 3.
    flaSubGeometry* const second = shape->AddChildGeometry();
    flaColor* const green = second->CreateSolidColour(flaRGBA(0, 255, 0, 255), 0);
    second->AddStroke(std::make_unique<flaStroke>(std::initializer_list<flaPoint>{Twips(0, 0), Twips(-50, 0)}),
                      std::make_unique<flaStyle>(true, green, nullptr, nullptr));
    return shape;
}

// Keeps the characters together with the frames that place them. Placements are built from plain
// pointers to the shape and the sprite, so both have to live until the frames are written;
// declared before the frames, they are also destroyed after them.
struct FrameMovie
{
    std::unique_ptr<flaGeometry> shape = TestShape(false);
    SwfTest::FramesSprite sprite{2, 12};
    flaFrame frames[3];
};

// Frame 0: the shape at depths 1 and 2, the sprite at depth 12 on its frame 4. Frame 1: depth 1 moved, depth 2
// tinted (replaced), the sprite jumps to frame 9. Frame 2: depth 2 gone, the sprite plays on to frame 10.
SwfTest::Bytes WriteFrameMovie(FrameMovie& movie)
{
    flaFrame* const frames = movie.frames;
    frames[0].PlaceNewCharacterInFrame(flaCharacterInfo(movie.shape.get(), 1));
    // A translation of 0.5 units reads back as 500 twips. The last argument is the frame a sprite
    // is told to show; the shapes pass -1.
    frames[0].PlaceNewCharacterInFrame(flaCharacterInfo(movie.shape.get(), 2, flaMatrix(1, 0, 0, 1, 0.5f, 0), -1));
    frames[0].PlaceNewCharacterInFrame(flaCharacterInfo(&movie.sprite, 12, flaMatrix(), 4));
    frames[1].PlaceNewCharacterInFrame(flaCharacterInfo(movie.shape.get(), 1, flaMatrix(2, 0, 0, 2, 0.25f, 0), -1));
    // Same character and matrix as in frame 0, so the color transform alone makes the writer
    // replace this placement.
    flaCharacterInfo tinted(movie.shape.get(), 2, flaMatrix(1, 0, 0, 1, 0.5f, 0), -1);
    tinted.SetColorTransform(flaColorXForm(128, 256, 256, 256, 0, 0, 0, 0));
    frames[1].PlaceNewCharacterInFrame(tinted);
    frames[1].PlaceNewCharacterInFrame(flaCharacterInfo(&movie.sprite, 12, flaMatrix(), 9));
    frames[2].PlaceNewCharacterInFrame(flaCharacterInfo(movie.shape.get(), 1, flaMatrix(2, 0, 0, 2, 0.25f, 0), -1));
    // Frame 10 directly follows 9, so the sprite gets there by playing and no action is expected
    // in this frame.
    frames[2].PlaceNewCharacterInFrame(flaCharacterInfo(&movie.sprite, 12, flaMatrix(), 10));
    // All three frames have the same background, so only the first one writes a SetBackgroundColor
    // tag.
    for (flaFrame& frame : movie.frames)
        frame.SetBackGroundColor(255, 255, 255, 255);
    // All frames go through one writer, each compared with the one before it. Frame 0 has no
    // predecessor and is written in full; the later ones carry only changes, and the shape and the
    // sprite are defined once.
    Bytes const tags = SwfTest::Written(
        [&](flaDump& writer) {
            for (int index = 0; index < 3; ++index)
                frames[index].DumpFrameInFile(writer, index > 0 ? &frames[index - 1] : nullptr, true);
        },
        kReadersFrameWidth);
    return SwfTest::Movie(tags, 3, kReadersFrameWidth * 20, kReadersFrameWidth * 16);
}

// The readers' vectors are compared as whole JSON objects, so an additional or missing key fails
// as well as a wrong number.
QJsonObject Vector(int x, int y)
{
    return QJsonObject{{"x", x}, {"y", y}};
}

} // namespace

TEST(SwfFrameReaders, ShapesAndFrameSequencesReadTheSameInBothReaders)
{
    // The folder is deleted with this object, so both readers have to run before the test body
    // ends.
    QTemporaryDir folder;
    QString const file = folder.filePath("frames.swf");
    FrameMovie movie;
    ASSERT_TRUE(SwfTest::WriteFile(file, WriteFrameMovie(movie)));

    QJsonObject const parsed = SwfTest::ReadWithSwfParser(file);
    QJsonArray const tags = parsed["tags"].toArray();
    // The three frames end at the ShowFrame tags, with 8, 5 and 2 tags. A definition comes just
    // before the first placement of its character, which is why DefineSprite stands between two
    // placements.
    EXPECT_EQ(TagNames(tags, "typeName"),
              (QStringList{"DefineShape", "PlaceObject", "PlaceObject", "DefineSprite", "PlaceObject",
                           "SetBackgroundColor", "DoAction", "ShowFrame", "PlaceObject", "RemoveObject", "PlaceObject",
                           "DoAction", "ShowFrame", "RemoveObject", "ShowFrame"}));
    // The checks below address tags by position, so a wrong count ends the test here, after the
    // comparison above has printed the names.
    ASSERT_EQ(tags.size(), 15);

    QJsonObject const shape = tags[0].toObject();
    EXPECT_EQ(shape["id"].toInt(), 1);
    QJsonObject const styles = shape["shape"].toObject()["initialStyles"].toObject();
    EXPECT_EQ(styles["fill"].toArray().size(), 2);
    EXPECT_EQ(styles["line"].toArray().size(), 1);
    EXPECT_EQ(styles["line"].toArray()[0].toObject()["width"].toInt(), 20);
    QJsonArray const records = shape["shape"].toObject()["records"].toArray();
    ASSERT_EQ(records.size(), 5);
    QJsonObject const firstChange = records[0].toObject();
    EXPECT_EQ(firstChange["moveTo"].toObject(), Vector(100, 100));
    EXPECT_EQ(firstChange["leftFill"].toInt(), 1);
    // Edges are relative to the point reached so far: from (100, 100) to (100, 137) is (0, 37).
    EXPECT_EQ(records[1].toObject()["delta"].toObject(), Vector(0, 37));
    EXPECT_EQ(records[2].toObject()["delta"].toObject(), Vector(37, 0));
    QJsonObject const secondChange = records[3].toObject();
    EXPECT_FALSE(secondChange.contains("moveTo"));
    // Style choices stay in force from one record to the next, so red on the left side has to be
    // switched off explicitly with index 0 before blue is used on the right.
    EXPECT_EQ(secondChange["leftFill"].toInt(), 0);
    EXPECT_EQ(secondChange["rightFill"].toInt(), 2);
    EXPECT_EQ(secondChange["lineStyle"].toInt(), 1);
    // swf-parser gives both vectors from the start of the curve: from (137, 137) the control point
    // (200, 137) is (63, 0) away and the end (200, 200) is (63, 63) away.
    EXPECT_EQ(records[4].toObject()["controlDelta"].toObject(), Vector(63, 0));
    EXPECT_EQ(records[4].toObject()["delta"].toObject(), Vector(63, 63));

    QJsonObject const first = tags[1].toObject();
    EXPECT_FALSE(first["isUpdate"].toBool());
    EXPECT_EQ(first["depth"].toInt(), 1);
    EXPECT_EQ(first["characterId"].toInt(), 1);
    EXPECT_EQ(tags[2].toObject()["matrix"].toObject()["translateX"].toInt(), 500);
    // The sprite's instance name is its depth in decimal. The action in frame 1 finds the sprite
    // by this name, so the two must agree.
    EXPECT_EQ(tags[4].toObject()["name"].toString(), "12");
    EXPECT_EQ(tags[4].toObject()["depth"].toInt(), 12);
    QJsonObject const moved = tags[8].toObject();
    // A move changes what already stands at the depth, so it names no character. A replacement
    // instead takes two tags, the removal at index 9 and the new placement at index 10.
    EXPECT_TRUE(moved["isUpdate"].toBool());
    EXPECT_FALSE(moved.contains("characterId"));
    EXPECT_EQ(tags[9].toObject()["depth"].toInt(), 2);
    EXPECT_TRUE(tags[10].toObject().contains("colorTransform"));
    // SetTarget with 3 bytes, "12" and its terminator; GotoFrame with 2 bytes, frame 9 with the
    // low byte first; Play; and the 0 that ends the action list.
    EXPECT_EQ(tags[11].toObject()["actions"].toArray(),
              (QJsonArray{0x8B, 3, 0, '1', '2', 0, 0x81, 2, 0, 9, 0, 0x06, 0x00}));
    EXPECT_EQ(tags[13].toObject()["depth"].toInt(), 2);

    QJsonObject const yaswfp = SwfTest::ReadWithYaswfp(file);
    QJsonArray const yaswfpTags = yaswfp["tags"].toArray();
    // swf-parser reports one name for all versions of a tag. yaswfp keeps the version, so this
    // list also pins down which DefineShape, PlaceObject and RemoveObject the writer uses.
    EXPECT_EQ(TagNames(yaswfpTags, "kind"),
              (QStringList{"DefineShape3", "PlaceObject2", "PlaceObject2", "DefineSprite", "PlaceObject2",
                           "SetBackgroundColor", "DoAction", "ShowFrame", "PlaceObject2", "RemoveObject2",
                           "PlaceObject2", "DoAction", "ShowFrame", "RemoveObject2", "ShowFrame"}));
    ASSERT_EQ(yaswfpTags.size(), 15);
    QJsonArray const yaswfpRecords = yaswfpTags[0].toObject()["Shapes"].toObject()["ShapeRecords"].toArray();
    ASSERT_EQ(yaswfpRecords.size(), 5);
    EXPECT_EQ(yaswfpRecords[0].toObject()["MoveDeltaX"].toInt(), 100);
    // FillStyle0 is what swf-parser calls leftFill, and FillStyle1 is its rightFill.
    EXPECT_EQ(yaswfpRecords[0].toObject()["FillStyle0"].toInt(), 1);
    EXPECT_EQ(yaswfpRecords[1].toObject()["DeltaY"].toInt(), 37);
    EXPECT_EQ(yaswfpRecords[2].toObject()["DeltaX"].toInt(), 37);
    EXPECT_EQ(yaswfpRecords[3].toObject()["FillStyle1"].toInt(), 2);
    EXPECT_EQ(yaswfpRecords[3].toObject()["LineStyle"].toInt(), 1);
    EXPECT_EQ(yaswfpRecords[4].toObject()["kind"].toString(), "CurvedEdgeRecord");
    EXPECT_EQ(yaswfpRecords[4].toObject()["ControlDeltaX"].toInt(), 63);
    // yaswfp measures the end from the control point, not from the start: 200 - 137 = 63 in y,
    // while x does not change on that leg.
    EXPECT_EQ(yaswfpRecords[4].toObject()["AnchorDeltaY"].toInt(), 63);
    EXPECT_EQ(yaswfpTags[4].toObject()["Name"].toString(), "12");
    EXPECT_EQ(yaswfpTags[8].toObject()["PlaceFlagMove"].toInt(), 1);
    EXPECT_EQ(yaswfpTags[8].toObject()["PlaceFlagHasCharacter"].toInt(), 0);
    EXPECT_EQ(yaswfpTags[9].toObject()["Depth"].toInt(), 2);
    QJsonArray const actions = yaswfpTags[11].toObject()["Actions"].toArray();
    // The closing 0 byte of the list is not reported as an action, so three names stand for the 13
    // bytes checked above.
    EXPECT_EQ(TagNames(actions, "name"), (QStringList{"ActionSetTarget", "ActionGotoFrame", "ActionPlay"}));
}

// yaswfp reads the index widths after a new-styles record from the bits left in the record's last byte instead of
// the byte after the style arrays, so a shape of two parts is checked with swf-parser alone.
TEST(SwfFrameReaders, ASecondPartReadsBehindItsNewStyles)
{
    QTemporaryDir folder;
    QString const file = folder.filePath("parts.swf");
    auto const shape = TestShape(true);
    flaFrame frame;
    frame.PlaceNewCharacterInFrame(flaCharacterInfo(shape.get(), 1));
    // With no previous frame, the shape's definition is the first tag, which is where the checks
    // look for it.
    Bytes const tags =
        SwfTest::Written([&](flaDump& writer) { frame.DumpFrameInFile(writer, nullptr, true); }, kReadersFrameWidth);
    ASSERT_TRUE(SwfTest::WriteFile(file, SwfTest::Movie(tags, 1, kReadersFrameWidth * 20, kReadersFrameWidth * 16)));

    QJsonArray const tagsRead = SwfTest::ReadWithSwfParser(file)["tags"].toArray();
    ASSERT_FALSE(tagsRead.isEmpty()) << "swf-parser read no tags";
    QJsonArray const records = tagsRead[0].toObject()["shape"].toObject()["records"].toArray();
    // Five records for the first part as in the other test, then three for the second: new styles
    // with a move, the choice of fill, and one edge.
    ASSERT_EQ(records.size(), 8);
    QJsonObject const newStyles = records[5].toObject();
    // The first part left the pen at (200, 200), so the second needs a move to its own start. The
    // fill is cleared in the same record.
    EXPECT_EQ(newStyles["moveTo"].toObject(), Vector(0, 0));
    EXPECT_EQ(newStyles["leftFill"].toInt(), 0);
    EXPECT_EQ(newStyles["newStyles"].toObject()["fill"].toArray().size(), 1);
    EXPECT_EQ(newStyles["newStyles"].toObject()["line"].toArray().size(), 0);
    EXPECT_FALSE(records[6].toObject().contains("moveTo"));
    // Index 1 now counts in the new array and means green. No further move is needed, as the pen
    // already stands at (0, 0).
    EXPECT_EQ(records[6].toObject()["leftFill"].toInt(), 1);
    EXPECT_EQ(records[7].toObject()["delta"].toObject(), Vector(-50, 0));
}
