// Movies as Flash authoring tools write them, imported through the command and rendered: the frame after import
// against the picture a player draws of what the import takes (JPEGs with empty shared tables, masks, gradients with
// equal or unordered stops, the movie's background), and the report of what newer movies hold that is left out.
#include "document/flash/support/FlashExportTestSupport.h"
#include "document/flash/support/ImportCommandFixture.h"
#include "document/flash/support/ImportMovieSupport.h"
#include "document/scene/SceneTestSupport.h"
#include "document/swfmodel/SwfTestSupport.h"

#include "document/flash/FL_FlashImport.h"
#include "document/flash/FL_SwfImportService.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaGradientSteps.h"
#include "document/swfmodel/flaSprite.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "document/swfmodel/flaSubGeometry.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_LoadString.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 120;
// Movie units per picture pixel: the frame is one unit wide.
constexpr float kPixel = 1.0f / kPictureWidth;
constexpr float kFrameHeight = 0.75f;

UT_String PictureText(char const* key)
{
    return UT_LoadString(UT_String(key), "FL_Strings");
}

QImage Blank(QColor const& colour = Qt::white)
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void FillRect(QImage& image, float x, float y, float w, float h, QColor const& colour)
{
    QPainter painter(&image);
    painter.fillRect(QRectF(x / kPixel, y / kPixel, w / kPixel, h / kPixel), colour);
}

// A filled rectangle of the fill, in movie units from the frame's top-left corner.
flaGeometry* AddRect(flaMovie& movie, float x, float y, float w, float h,
                     std::function<flaColor*(flaSubGeometry&)> const& fillOf)
{
    auto shape = std::make_unique<flaGeometry>(movie.GetNewCharacterId());
    flaSubGeometry* const part = shape->AddChildGeometry();
    flaColor* const fill = fillOf(*part);
    auto run = std::make_unique<flaStroke>(flaStroke{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}});
    part->AddStroke(std::move(run), std::make_unique<flaStyle>(true, fill, nullptr, nullptr));
    flaGeometry* const made = shape.get();
    movie.AddNewCharacter(std::move(shape));
    return made;
}

flaGeometry* AddSolidRect(flaMovie& movie, float x, float y, float w, float h, flaRGBA const& colour)
{
    return AddRect(movie, x, y, w, h, [&](flaSubGeometry& part) { return part.CreateSolidColour(colour, 0); });
}

// A full-frame rectangle with a gradient: a linear one running across the frame from left to right, a radial one
// from the frame's centre out to half the frame's width.
flaGeometry* AddGradientFrame(flaMovie& movie, flaColor::ColorType type, flaGradientSteps const& steps)
{
    // The gradient square is 2 × 819.2 pixels of an 800-pixel frame wide; scaled to the frame's width.
    float const scale = 800.0f / 1638.4f;
    flaMatrix const across(scale, 0, 0, scale, 0.5f, 0.5f * kFrameHeight);
    return AddRect(movie, 0, 0, 1, kFrameHeight,
                   [&](flaSubGeometry& part) { return part.CreateGradientColour(type, across, steps, 0); });
}

flaGradientSteps Steps(std::initializer_list<std::pair<int, flaRGBA>> stops)
{
    flaGradientSteps steps;
    for (auto const& [ratio, colour] : stops)
        steps.AddStep(static_cast<std::uint8_t>(ratio), colour);
    return steps;
}

std::vector<char> Chars(SwfTest::Bytes const& bytes)
{
    return std::vector<char>(bytes.begin(), bytes.end());
}

QColor const kPhotoLeft(200, 70, 40);
QColor const kPhotoRight(40, 100, 190);

class FlashImportPictureTest : public ImportCommandFixture
{
protected:
    QImage Render(int frame = 0)
    {
        return FlashExportTestSupport::RenderThroughCamera(*m_scene, frame, kPictureWidth, kPictureHeight);
    }

    int LevelCount() const { return m_scene->GetSPCompositionOrder()->GetSize(); }

    // The import's frame against the expected picture, kept for a look when they differ.
    void ExpectPicture(QImage const& expected, char const* name, int frame = 0)
    {
        QImage const rendered = Render(frame);
        double const share = FlashExportTestSupport::ShareAlike(rendered, expected, 16);
        EXPECT_GE(share, 0.97) << name;
        if (share < 0.97) {
            rendered.save(QString("/tmp/%1-rendered.png").arg(name));
            expected.save(QString("/tmp/%1-expected.png").arg(name));
        }
    }
};

} // namespace

// Newer tools write an empty JPEGTables tag and a whole JPEG stream in each DefineBits.
TEST_F(FlashImportPictureTest, APhotoOfDefineBitsWithEmptySharedTablesShowsItsColoursAndUndoRemovesIt)
{
    int const before = LevelCount();
    std::unique_ptr<UT_Command> undo = Run(ImportMovieSupport::EmptyTablesPhotoMovie(kPhotoLeft, kPhotoRight));
    ASSERT_TRUE(undo);
    EXPECT_TRUE(Warnings().empty());
    QImage expected = Blank(kPhotoLeft);
    FillRect(expected, 0.5f, 0, 0.5f, kFrameHeight, kPhotoRight);
    ExpectPicture(expected, "jpeg-empty-tables");
    std::unique_ptr<UT_Command> redo(undo->Execute());
    EXPECT_EQ(LevelCount(), before);
    ExpectPicture(Blank(), "jpeg-undone");
}

// Three bars under a mask of two stripes: the masks are not imported, and their own shapes are not painted.
TEST_F(FlashImportPictureTest, AMasksOwnShapeIsNotPaintedOverWhatItMasks)
{
    ImportMovieSupport::Movie movie(1);
    flaMovie& model = movie.Get();
    flaGeometry* const stripes = AddSolidRect(model, 0, 0.2f, 1, 0.1f, flaRGBA(0, 0, 0, 255));
    movie.Place(0, stripes, 1);
    model.GetFrame(0)->GetPlacements().at(1).SetClipDepth(4);
    flaRGBA const red(220, 30, 30, 255);
    for (int bar = 0; bar < 3; ++bar)
        movie.Place(0, AddSolidRect(model, 0.1f + 0.3f * float(bar), 0.1f, 0.2f, 0.5f, red), 2 + bar);
    std::unique_ptr<UT_Command> undo = Run(movie.Bytes());
    ASSERT_TRUE(undo);
    UT_String const report = PictureText("IDS_FL_IMPORT_UNSUPPORTED") + UT_String("\n") +
                             PictureText("IDS_FL_MASK_UNSUP") + UT_String(" (1)\n");
    EXPECT_EQ(Warnings(), std::vector<UT_String>{report + UT_String("\n")});
    QImage expected = Blank();
    for (int bar = 0; bar < 3; ++bar)
        FillRect(expected, 0.1f + 0.3f * float(bar), 0.1f, 0.2f, 0.5f, QColor(220, 30, 30));
    ExpectPicture(expected, "mask");
}

// Stops at one ratio give a hard edge; stops out of order are taken in the order of their ratios.
TEST_F(FlashImportPictureTest, GradientsWithEqualOrUnorderedStopsAreDrawn)
{
    flaRGBA const red(230, 20, 20, 255);
    flaRGBA const blue(20, 20, 230, 255);
    QColor const qRed(230, 20, 20);
    QColor const qBlue(20, 20, 230);
    auto hardEdge = [&](float at) {
        QImage image = Blank(qRed);
        FillRect(image, at, 0, 1, kFrameHeight, qBlue);
        return image;
    };
    auto ramp = [&](float from, float to) {
        QImage image = Blank();
        QPainter painter(&image);
        QLinearGradient gradient(from * kPictureWidth, 0, to * kPictureWidth, 0);
        gradient.setColorAt(0, qRed);
        gradient.setColorAt(1, qBlue);
        painter.fillRect(image.rect(), gradient);
        return image;
    };
    QImage disc = Blank(qBlue);
    {
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qRed);
        double const radius = 0.5 * kPictureWidth * 128.0 / 255.0;
        painter.drawEllipse(QPointF(kPictureWidth / 2.0, kPictureHeight / 2.0), radius, radius);
    }
    struct Case
    {
        char const* name;
        flaColor::ColorType type;
        flaGradientSteps steps;
        QImage expected;
    };
    for (Case const& c : {
             Case{"equal-inner-ratios", flaColor::kLinearGradient,
                  Steps({{0, red}, {128, red}, {128, blue}, {255, blue}}), hardEdge(128.0f / 255.0f)},
             Case{"two-stops-at-one-ratio", flaColor::kLinearGradient, Steps({{128, red}, {128, blue}}),
                  hardEdge(128.0f / 255.0f)},
             Case{"radial-equal-ratios", flaColor::kRadialGradient,
                  Steps({{0, red}, {128, red}, {128, blue}, {255, blue}}), disc},
             Case{"out-of-order", flaColor::kLinearGradient, Steps({{255, blue}, {0, red}}), ramp(0, 1)},
             Case{"out-of-order-inner", flaColor::kLinearGradient, Steps({{204, blue}, {51, red}}), ramp(0.2f, 0.8f)},
         }) {
        SCOPED_TRACE(c.name);
        ImportMovieSupport::Movie movie(1);
        movie.Place(0, AddGradientFrame(movie.Get(), c.type, c.steps), 1);
        std::unique_ptr<UT_Command> undo = Run(movie.Bytes());
        ASSERT_TRUE(undo);
        EXPECT_TRUE(Warnings().empty());
        ExpectPicture(c.expected, c.name);
        std::unique_ptr<UT_Command> redo(undo->Execute());
    }
}

// Movies of Flash tools write gradients whose stop count byte carries the spread mode (bits 6-7) and the
// interpolation mode (bits 4-5) above the count: each comes in drawn as the same gradient with the bits clear, and
// the report says the modes were drawn as plain gradients.
TEST_F(FlashImportPictureTest, GradientsWithSpreadAndInterpolationModesLookAsWithoutThem)
{
    flaRGBA const red(230, 20, 20, 255);
    flaRGBA const blue(20, 20, 230, 255);
    flaGradientSteps const steps = Steps({{0, red}, {255, blue}});
    // The count byte and the first stop as our writer puts them: found once in the shape.
    SwfTest::Bytes const stops = {2, 0, red.r, red.g, red.b, red.a};
    for (auto const& [type, modes] : {std::pair{flaColor::kLinearGradient, std::uint8_t{0x12}},
                                      std::pair{flaColor::kLinearGradient, std::uint8_t{0x52}},
                                      std::pair{flaColor::kRadialGradient, std::uint8_t{0x92}}}) {
        SCOPED_TRACE(int(modes));
        ImportMovieSupport::Movie movie(1);
        movie.Place(0, AddGradientFrame(movie.Get(), type, steps), 1);
        std::vector<char> const plain = movie.Bytes();
        SwfTest::Bytes moded(plain.begin(), plain.end());
        auto const at = std::search(moded.begin(), moded.end(), stops.begin(), stops.end());
        ASSERT_NE(at, moded.end());
        ASSERT_EQ(std::search(at + 1, moded.end(), stops.begin(), stops.end()), moded.end());
        *at = modes;

        std::unique_ptr<UT_Command> undo = Run(plain);
        ASSERT_TRUE(undo);
        QImage const expected = Render();
        ASSERT_LT(FlashExportTestSupport::ShareAlike(expected, Blank(), 16), 0.5) << "the plain gradient is drawn";
        std::unique_ptr<UT_Command> redo(undo->Execute());
        m_screen.Clear();
        undo = Run(Chars(moded));
        ASSERT_TRUE(undo);
        ExpectPicture(expected, "gradient-modes");
        UT_String const report = PictureText("IDS_FL_IMPORT_UNSUPPORTED") + UT_String("\n") +
                                 PictureText("IDS_FL_GRADIENT_MODE_UNSUP") + UT_String(" (1)\n");
        EXPECT_EQ(Warnings(), std::vector<UT_String>{report + UT_String("\n")});
        redo.reset(undo->Execute());
    }
}

// White text on a black movie stays readable: the background comes in as a full-frame shape behind the rest.
TEST_F(FlashImportPictureTest, TheMoviesBackgroundColourComesInBehindItsShapes)
{
    ImportMovieSupport::Movie movie(2);
    flaMovie& model = movie.Get();
    for (int frame = 0; frame < 2; ++frame)
        model.GetFrame(frame)->SetBackGroundColor(0, 0, 0, 255);
    // White bars standing for the letters.
    flaGeometry* const letters = AddSolidRect(model, 0.25f, 0.3f, 0.5f, 0.15f, flaRGBA(255, 255, 255, 255));
    movie.PlaceInFrames(0, 1, letters, 1);
    int const before = LevelCount();
    std::unique_ptr<UT_Command> undo = Run(movie.Bytes());
    ASSERT_TRUE(undo);
    EXPECT_TRUE(Warnings().empty());
    QImage expected = Blank(Qt::black);
    FillRect(expected, 0.25f, 0.3f, 0.5f, 0.15f, Qt::white);
    ExpectPicture(expected, "background-0", 0);
    ExpectPicture(expected, "background-1", 1);
    std::unique_ptr<UT_Command> redo(undo->Execute());
    EXPECT_EQ(LevelCount(), before);
}

// What newer movies hold and the import leaves out is named with its count; a movie of nothing else brings in
// nothing and leaves no undo step; it is not called damaged.
TEST_F(FlashImportPictureTest, NewerTagsAreNamedWithTheirCountsAndNotCalledDamaged)
{
    using SwfTest::Bytes;
    using SwfTest::Join;
    // DefineShape4 of id 1: bounds, edge bounds, flags, no styles, an end record; what follows the id is not read.
    Bytes const shape4 = Join({SwfTest::TagHeader(83, 8), Bytes{1, 0, 0, 0, 0, 0, 0, 0}});
    Bytes const otherShape4 = Join({SwfTest::TagHeader(83, 8), Bytes{2, 0, 0, 0, 0, 0, 0, 0}});
    Bytes const morph2 = Join({SwfTest::TagHeader(84, 2), Bytes{3, 0}});
    Bytes const font3 = Join({SwfTest::TagHeader(75, 2), Bytes{4, 0}});
    // PlaceObject2 of shape 1 at depth 1; PlaceObject3 (flags, flags 2, depth, id) of shape 2 at depth 2.
    Bytes const place1 = Join({SwfTest::TagHeader(26, 5), Bytes{0x02, 1, 0, 1, 0}});
    Bytes const place3 = Join({SwfTest::TagHeader(70, 6), Bytes{0x02, 0x02, 2, 0, 2, 0}});
    Bytes const showFrame = SwfTest::TagHeader(1, 0);
    std::vector<DopeSheetLevelId> levels;
    int const before = LevelCount();
    struct Case
    {
        char const* name;
        Bytes tags;
        std::vector<std::pair<char const*, int>> lines;
    };
    for (Case const& c :
         {Case{"DefineShape4 only", Join({shape4, otherShape4, place1, showFrame}), {{"IDS_FL_SHAPE4_UNSUP", 2}}},
          Case{"morph shapes 2 and fonts 3",
               Join({morph2, font3, shape4, place1, showFrame}),
               {{"IDS_FL_SHAPE_UNSUP", 1}, {"IDS_FL_FONT3_UNSUP", 1}, {"IDS_FL_SHAPE4_UNSUP", 1}}},
          Case{"a PlaceObject3 placement",
               Join({shape4, otherShape4, place3, place3, showFrame}),
               {{"IDS_FL_SHAPE4_UNSUP", 2}, {"IDS_FL_PLACEMENT3_UNSUP", 2}}}}) {
        SCOPED_TRACE(c.name);
        m_screen.Clear();
        EXPECT_EQ(Run(Chars(SwfTest::Movie(c.tags))), nullptr) << "no undo step";
        EXPECT_EQ(LevelCount(), before);
        UT_String expected =
            PictureText("IDS_FL_NOTHING_IMPORTED") + UT_String("\n") + PictureText("IDS_FL_ONLY_UNSUPPORTED");
        for (auto const& [key, count] : c.lines)
            expected += UT_String("\n") + PictureText(key) + UT_String(" (") +
                        UT_String(std::to_string(count).c_str()) + UT_String(")");
        EXPECT_EQ(Warnings(), std::vector<UT_String>{expected + UT_String("\n")});
    }
}

// Bytes that are really wrong are still called damaged: a DefineShape4 too short for its id.
TEST_F(FlashImportPictureTest, ANewerTagCutShortIsDamage)
{
    using SwfTest::Bytes;
    Bytes const cut = SwfTest::Join({SwfTest::TagHeader(83, 1), Bytes{1}});
    EXPECT_EQ(Run(Chars(SwfTest::Movie(SwfTest::Join({cut, SwfTest::TagHeader(1, 0)})))), nullptr);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings().front().find(PictureText("IDS_FL_IMPORT_DAMAGED")), UT_String::npos)
        << Warnings().front().utf8();
    EXPECT_NE(Warnings().front().find(PictureText("IDS_FL_DAMAGE_RECORD_CUT")), UT_String::npos);
}

TEST_F(FlashImportPictureTest, AnLzmaMovieIsRefusedAsSuchNotAsANonMovie)
{
    std::vector<char> const zws = {'Z', 'W', 'S', 13, 40, 0, 0, 0, 9, 0, 0, 0, 0x5D, 0, 0, 0x10, 0, 0, 0, 0};
    EXPECT_EQ(Run(zws), nullptr);
    ASSERT_EQ(m_screen.GetMessages().size(), 1u);
    EXPECT_EQ(m_screen.GetMessages().front().type, UT_MessageHandler::kError);
    EXPECT_EQ(m_screen.GetMessages().front().text,
              PictureText("IDS_FL_INVALID_FLASH_MOVIE") + UT_String("\n") + PictureText("IDS_FL_READ_LZMA"));
}

// 256 instances of a sprite placed in frame 0, removed in frame 1 and placed again in frame 2.
TEST_F(FlashImportPictureTest, ManySpriteInstancesPlacedAndRemovedComeInWhereTheMovieShowsThem)
{
    // A grid of 16 × 16 squares on whole picture pixels: 4 pixels wide, 10 apart across and 7 down.
    constexpr int kSide = 16;
    ImportMovieSupport::Movie movie(3);
    flaGeometry* const square = movie.AddSquare(30, 140, 60, 4 * kPixel);
    flaSprite* const sprite = movie.AddSprite(square, flaMatrix());
    QImage expected = Blank();
    for (int n = 0; n < kSide * kSide; ++n) {
        float const x = float(10 * (n % kSide)) * kPixel;
        float const y = float(7 * (n / kSide)) * kPixel;
        movie.Place(0, sprite, 1 + n, ImportMovieSupport::Moved(x, y));
        movie.Place(2, sprite, 1 + n, ImportMovieSupport::Moved(x, y));
        FillRect(expected, x, y, 4 * kPixel, 4 * kPixel, QColor(30, 140, 60));
    }
    std::unique_ptr<UT_Command> undo = Run(movie.Bytes());
    ASSERT_TRUE(undo);
    ExpectPicture(expected, "sprites-0", 0);
    ExpectPicture(Blank(), "sprites-1", 1);
    ExpectPicture(expected, "sprites-2", 2);
}
