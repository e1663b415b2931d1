// The import driver and its command: names, scales, the report, the message collector, the undo of an import with
// its palettes and colours, and what happens when the scene refuses levels or building fails.
#include "document/flash/support/ImportCommandFixture.h"
#include "document/flash/support/ImportMovieSupport.h"
#include "document/media/SoundTestFiles.h"
#include "document/scene/SceneTestSupport.h"
#include "document/swfmodel/SwfShapeSupport.h"
#include "document/swfmodel/SwfTestSupport.h"

#include "document/commands/DC_CreateLevelCommand.h"
#include "document/commands/FL_UndoImport.h"
#include "document/flash/FL_FlashImport.h"
#include "document/flash/FL_SwfImportService.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaSprite.h"
#include "document/swfmodel/flaTextGeometry.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/vector/VS_Matrix.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <set>
#include <string>

namespace {

using ImportMovieSupport::Moved;

// Looks a key up in the FL_Strings table, so the expectations below compare with the very texts
// the import shows and stay true when a wording changes.
UT_String FlashImportTest_Text(char const* key)
{
    return UT_LoadString(UT_String(key), "FL_Strings");
}

TEST(FlashImportDriver, AFinalSwfExtensionInAnyCaseLeavesTheName)
{
    // The scene and the null third argument are only there to construct the import; the loop asks
    // for nothing but the name derived from the file name.
    CDopeSheetObj scene;
    struct Case
    {
        char const* given;
        char const* kept;
    };
    // Only one extension at the very end is dropped, so "a.b.swf" keeps its inner dot and becomes
    // "a.b", while "clip.swf.old" does not end in it and stays whole. A name that is nothing but
    // the extension also stays, as it would otherwise be empty.
    for (Case const& c : {Case{"Walk.swf", "Walk"}, Case{"walk.SwF", "walk"}, Case{"walk", "walk"},
                          Case{".swf", ".swf"}, Case{"clip.swf.old", "clip.swf.old"}, Case{"a.b.swf", "a.b"}})
        EXPECT_EQ(FL_FlashImport(UT_String(c.given), scene, nullptr).GetName(), UT_String(c.kept)) << c.given;
}

TEST(FlashImportDriver, TheMovieFitsA5000By3750FieldWithYUp)
{
    struct Case
    {
        int width;
        int height;
        float scale;
    };
    // The expected scale is the width the movie gets in the field, the smaller of 5000 and 3750 *
    // width / height. For 1000x500 the width decides and gives 5000, with a height of 2500; for
    // 300x600 the height decides, and 3750 * 300 / 600 gives 1875.
    for (Case const& c : {Case{800, 600, 5000}, Case{1000, 500, 5000}, Case{400, 400, 3750}, Case{300, 600, 1875}}) {
        flaMovie movie;
        movie.SetFrameSize(c.width, c.height);
        VS_Matrix drawing;
        VS_Matrix peg;
        // The matrix starts with a translation, so that the zero expected below proves the old
        // content is replaced and not carried into the result.
        drawing.Translate(5, 5, 5);
        GetTransformMatrix(drawing, peg, movie);
        EXPECT_NEAR(drawing.GetScaling().x, c.scale, 1e-2) << c.width << "x" << c.height;
        // The y scale has the same size with the opposite sign, because y grows downwards in a
        // Flash movie and upwards in the scene.
        EXPECT_NEAR(drawing.GetScaling().y, -c.scale, 1e-2);
        EXPECT_EQ(drawing.GetTranslation().x, 0.0f);
        // The peg must be scaled like the drawing; if the two differed, motion taken over by a peg
        // would not match the size of the drawing it moves.
        EXPECT_EQ(peg.GetScaling().x, drawing.GetScaling().x);
    }
}

TEST(FlashImportDriver, TheFilterOffersMoviesThenAllFiles)
{
    UT_String filter;
    FL_FlashUtil::GetFlashFilter(filter);
    EXPECT_EQ(filter, UT_String("Flash (*.swf);;") + UT_LoadString(UT_String("IDS_IM_ALL_FILES"), "IM_Strings") +
                          UT_String(" (*)"));
}

TEST(FlashImportMessages, EachTextIsKeptOnceQuestionsAreAnsweredNoAndAllShowAsOneWarning)
{
    UT_RecordingMessageHandler screen;
    // The recording handler is the outer one and stands for the user's screen. The collector takes
    // its place inside the block, and what the screen has recorded is looked at only after the
    // block has ended.
    UT_MsgHandlerSetter const shown(&screen);
    {
        FLImport_MessageHandler collector;
        // The setter is declared after the collector and therefore ends before it. In the other
        // order the collector would be destroyed while the setter still pointed at it.
        UT_MsgHandlerSetter const collecting(&collector);
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String("caption"), UT_String("first"));
        UT_MessageBox(UT_MessageHandler::kError, UT_String(), UT_String("second"));
        // This message differs from the first one in its caption but not in its text, and it is
        // still dropped: repeats are recognised by the text alone.
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), UT_String("first"));
        // A question cannot wait for the user during an import, so the collector answers it at
        // once with 0, which is No. The question itself does not enter the collected text, as the
        // comparison below shows.
        EXPECT_EQ(UT_MessageBox(UT_MessageHandler::kInformation, UT_String(), UT_String("sure?"), UT_String("Yes"),
                                UT_String("No")),
                  0);
        UT_String text;
        EXPECT_TRUE(collector.GetMessages(text));
        EXPECT_EQ(text, UT_String("first\nsecond\n"));
    }
    // Two warnings, an error and a question went in, and one warning comes out. The error loses
    // its own type when it is gathered with the others.
    ASSERT_EQ(screen.GetMessages().size(), 1u);
    EXPECT_EQ(screen.GetMessages().front().type, UT_MessageHandler::kWarning);
    EXPECT_EQ(screen.GetMessages().front().text, UT_String("first\nsecond\n"));
}

class FlashImportCommandTest : public ImportCommandFixture
{
protected:
    // Writes the whole palette list into memory, so that two snapshots can be compared byte by
    // byte. This catches changes that counting palettes or colours would miss, such as a renamed
    // colour or a different order.
    std::vector<unsigned char> PaletteBytes() const
    {
        DB_MemFile file;
        {
            // The store lives in a block of its own so that it is finished before the bytes are
            // read; anything it writes on destruction is then part of the snapshot.
            CPersistentStore store(file, false);
            m_scene->GetPalList()->Store(store);
        }
        return BytesOf(file);
    }

    // The live levels of the scene, in composition order.
    std::vector<DopeSheetLevelId> LiveLevels() const
    {
        // Since the ids are gathered in composition order, comparing two of these lists checks the
        // order of the levels as well as which levels are there.
        std::vector<DopeSheetLevelId> ids;
        AS_SPCompositionOrder const& order = *m_scene->GetSPCompositionOrder();
        for (int index = 0; index < order.GetSize(); ++index)
            ids.push_back(order.GetLevelId(index));
        return ids;
    }

    // Builds a movie in which one square moves right by 0.1 per frame, at 0, 0.1, 0.2 and 0.3 for
    // the default four frames. The movement matters: because of it an import makes a peg beside
    // the drawing level, which is why tests using this movie expect two new levels.
    static std::unique_ptr<ImportMovieSupport::Movie> MovingSquare(int frames = 4)
    {
        auto movie = std::make_unique<ImportMovieSupport::Movie>(frames);
        flaGeometry* const square = movie->AddSquare(12, 200, 40);
        for (int frame = 0; frame < frames; ++frame)
            movie->Place(frame, square, 1, Moved(0.1f * float(frame), 0.1f));
        return movie;
    }
};

TEST_F(FlashImportCommandTest, BytesThatAreNoMovieAreRefusedWithTheReadersReasonAndChangeNothing)
{
    std::vector<DopeSheetLevelId> const levels = LiveLevels();
    std::vector<unsigned char> const palettes = PaletteBytes();
    struct Case
    {
        std::vector<char> bytes;
        char const* reason;
    };
    // The signature announces a compressed body, but what follows the header is no zlib stream.
    // The reader therefore gets past its first checks and fails only when it inflates.
    std::vector<char> const compressed = {'C', 'W', 'S', 6, 40, 0, 0, 0, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
    // Each input stops the reader at a different check: a wrong signature, no bytes at all, a good
    // signature with nothing behind it, and a body that cannot be inflated.
    for (Case const& c :
         {Case{{'n', 'o', 'p', 'e', 0, 0, 0, 0, 0}, "IDS_FL_READ_NOT_SWF"}, Case{{}, "IDS_FL_READ_CANNOT_OPEN"},
          Case{{'F', 'W', 'S'}, "IDS_FL_READ_TOO_SHORT"}, Case{compressed, "IDS_FL_READ_CANNOT_INFLATE"}}) {
        // The recorded messages are cleared for each case, as the check for exactly one message
        // would otherwise count those of the cases before.
        m_screen.Clear();
        EXPECT_EQ(Run(c.bytes), nullptr);
        ASSERT_EQ(m_screen.GetMessages().size(), 1u);
        EXPECT_EQ(m_screen.GetMessages().front().type, UT_MessageHandler::kError);
        EXPECT_EQ(m_screen.GetMessages().front().text, FlashImportTest_Text("IDS_FL_INVALID_FLASH_MOVIE") +
                                                           UT_String("\n") + FlashImportTest_Text(c.reason));
    }
    // Compared once after all the cases, against the state before the first, so a trace left by
    // any of the refused inputs shows up here.
    EXPECT_EQ(LiveLevels(), levels);
    EXPECT_EQ(PaletteBytes(), palettes);
}

TEST_F(FlashImportCommandTest, UndoTakesAwayLevelsAndNewPalettesAndRedoPutsThemBack)
{
    std::vector<DopeSheetLevelId> const levels = LiveLevels();
    std::vector<unsigned char> const palettes = PaletteBytes();
    std::size_t const paletteCount = m_scene->GetPalList()->GetPaletteCount();
    std::unique_ptr<UT_Command> undo = Run(MovingSquare()->Bytes());
    ASSERT_TRUE(undo);
    EXPECT_TRUE(m_screen.GetMessages().empty()) << "nothing to report";
    // The ids are kept because redo has to bring back these very levels under the same ids, and
    // not merely the same number of them.
    std::vector<DopeSheetLevelId> const imported = LiveLevels();
    EXPECT_EQ(imported.size(), levels.size() + 2) << "a drawing level and its peg";
    EXPECT_EQ(m_scene->GetPalList()->GetPaletteCount(), paletteCount + 1);
    EXPECT_TRUE(m_scene->GetPalList()->GetPaletteByName(UT_String("Clip")));

    // Execute performs the step and returns its inverse as a raw pointer, which the unique_ptr
    // takes over. The chain runs from undo to redo to again, and each command is made by executing
    // the one before it.
    std::unique_ptr<UT_Command> redo(undo->Execute());
    ASSERT_TRUE(redo);
    EXPECT_EQ(LiveLevels(), levels);
    // Equal bytes mean that the import's palette is gone completely and the palettes that were
    // there before are unchanged.
    EXPECT_EQ(PaletteBytes(), palettes);

    std::unique_ptr<UT_Command> again(redo->Execute());
    ASSERT_TRUE(again);
    EXPECT_EQ(LiveLevels(), imported);
    EXPECT_EQ(m_scene->GetPalList()->GetPaletteCount(), paletteCount + 1);
    // Redo has to hand back the same kind of command the import gave, so that the pair can be
    // executed in turn as often as the user likes.
    EXPECT_TRUE(dynamic_cast<FL_UndoImport*>(again.get()));
}

TEST_F(FlashImportCommandTest, UndoTakesColoursOutOfPalettesThatWereThereAndLeavesThePalettes)
{
    // This pointer is read again after undo and after redo, so the palette object must survive
    // both; only its colours may come and go.
    CM_Palette const* const existing = m_scene->GetPalList()->CreateNewPalette(UT_String("Hero"), UT_String("Normal"));
    std::size_t const colourCount = existing->GetColorCount();
    std::size_t const paletteCount = m_scene->GetPalList()->GetPaletteCount();
    // The snapshot is taken after Hero was created, so undo has to return to a palette list that
    // still contains it.
    std::vector<unsigned char> const palettes = PaletteBytes();
    std::unique_ptr<ImportMovieSupport::Movie> const movie = MovingSquare();
    // The information names a colour and the palette it belongs to. The import finds that palette
    // in the project and adds the colour there, so Hero grows by one and no new palette remains.
    movie->InformLastFill(987654321, "Meadow", existing->GetName().utf8().c_str());
    std::unique_ptr<UT_Command> undo = Run(movie->Bytes());
    ASSERT_TRUE(undo);
    EXPECT_EQ(existing->GetColorCount(), colourCount + 1);
    EXPECT_EQ(m_scene->GetPalList()->GetPaletteCount(), paletteCount) << "the new default palette stayed empty";
    std::unique_ptr<UT_Command> redo(undo->Execute());
    EXPECT_EQ(existing->GetColorCount(), colourCount);
    EXPECT_EQ(PaletteBytes(), palettes);
    std::unique_ptr<UT_Command> again(redo->Execute());
    EXPECT_EQ(existing->GetColorCount(), colourCount + 1);
}

// Movies written before texts named their colours in the palette information carry information for their shapes
// only: a colour without information of its own, of the same bytes as a project colour the information names, goes
// back to that colour, however often the movie is imported.
TEST_F(FlashImportCommandTest, AColourWithoutInformationOfItsOwnGoesBackToTheProjectColourOfItsBytes)
{
    // The same id is given to the project colour and to the movie's information about the named
    // square, and this ties the two together.
    constexpr long long kMeadow = 987654321;
    CM_Palette* const hero = m_scene->GetPalList()->CreateNewPalette(UT_String("Hero"), UT_String("Normal"));
    auto meadow = std::make_unique<CM_Color>(UT_String("Meadow"), CM_Color::kSolid, kMeadow, true);
    // The marker has the same bytes as the fill of both squares, 12, 200, 40 and opaque. Without
    // that match the square without information would have no project colour to go back to.
    meadow->AddColorMarker(CM_GradientData(0.0, CM_Rgba(12, 200, 40, 255)));
    hero->AddColor(std::move(meadow));
    ImportMovieSupport::Movie movie(2);
    flaGeometry* const named = movie.AddSquare(12, 200, 40);
    // The information goes to the fill added last, so this call must stand between the two
    // AddSquare calls. Moved below the second one it would describe the other square.
    movie.InformLastFill(kMeadow, "Meadow", "Hero");
    flaGeometry* const unnamed = movie.AddSquare(12, 200, 40, 0.2f);
    movie.Place(0, named, 1);
    movie.Place(1, unnamed, 1);
    std::vector<char> const bytes = movie.Bytes();
    std::size_t const palettes = m_scene->GetPalList()->GetPaletteCount();
    // The first import is not undone before the second, so the second meets the levels the first
    // one left. Hero must still hold its single colour and no palette may be added, which shows
    // that repeated imports do not pile up copies.
    for (int import = 0; import < 2; ++import) {
        std::unique_ptr<UT_Command> const undo = Run(bytes);
        ASSERT_TRUE(undo) << import;
        EXPECT_EQ(m_scene->GetPalList()->GetPaletteCount(), palettes) << "import " << import << " made a palette";
        EXPECT_EQ(hero->GetColorCount(), 1u) << import;
    }
}

TEST_F(FlashImportCommandTest, AnInverseWithEmptyColourListsRemovesOnlyTheLevels)
{
    std::vector<DopeSheetLevelId> const levels = LiveLevels();
    // This command is held but never executed; the levels are taken away below by a command built
    // by hand.
    std::unique_ptr<UT_Command> undo = Run(MovingSquare()->Bytes());
    std::vector<DopeSheetLevelId> const imported = LiveLevels();
    std::vector<DopeSheetLevelId> created;
    // Sorts out the levels made by the import by leaving out every id that was there before, which
    // gives the drawing level and its peg.
    for (DopeSheetLevelId id : imported)
        if (std::find(levels.begin(), levels.end(), id) == levels.end())
            created.push_back(id);
    ASSERT_EQ(created.size(), 2u);
    std::size_t const paletteCount = m_scene->GetPalList()->GetPaletteCount();
    // The two empty lists at the end tell the command that no colours or palettes are its to
    // remove. The palette made by the import therefore stays, although the levels that used it go.
    FL_UndoImport levelsOnly(m_project.get(), m_scene->GetId(), created, *m_scene->GetPalList(), {}, {});
    std::unique_ptr<UT_Command> redo(levelsOnly.Execute());
    EXPECT_EQ(LiveLevels(), levels);
    EXPECT_EQ(m_scene->GetPalList()->GetPaletteCount(), paletteCount);
}

TEST_F(FlashImportCommandTest, TheReportListsUnsupportedElementsInOrderEachEndedByALineBreak)
{
    using SwfTest::Bytes;
    struct Case
    {
        Bytes tags;
        std::vector<std::pair<char const*, int>> keys;
    };
    // The second number given to TagHeader is the length of the body that follows, here three
    // bytes. The two have to be changed together, as a reader finds the next tag by this length.
    Bytes const button = SwfTest::Join({SwfTest::TagHeader(7, 3), Bytes{1, 0, 0}});
    Bytes const action = SwfTest::Join({SwfTest::TagHeader(12, 1), Bytes{0}});
    Bytes const morph = SwfTest::Join({SwfTest::TagHeader(46, 2), Bytes{3, 0}});
    Bytes const editText = SwfTest::Join({SwfTest::TagHeader(37, 2), Bytes{4, 0}});
    // One pixel of 32 bits, its zlib stream whole.
    Bytes const lossless =
        SwfTest::Join({SwfTest::TagHeader(20, 19), Bytes{5, 0, 5, 1, 0, 1, 0, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x60, 0x00,
                                                         0x00, 0x00, 0x04, 0x00, 0x01}});
    Bytes const video = SwfTest::Join({SwfTest::TagHeader(60, 10), Bytes{6, 0, 1, 0, 64, 0, 48, 0, 0, 2}});
    // A placement that only sets a clip depth: a mask.
    Bytes const mask = SwfTest::Join({SwfTest::TagHeader(26, 5), Bytes{0x40, 1, 0, 5, 0}});
    // Something to import beside them: a triangle placed at depth 1.
    flaGeometry triangle(1);
    SwfShape::AddTwipStroke(triangle, {{0, 0}, {400, 0}, {0, 300}, {0, 0}}, true);
    // The shape is defined, then placed, then shown. Every case contains these tags, so each
    // import brings something in and yields a command, and the report is tested apart from the
    // message for an import that brings in nothing.
    Bytes const squareTags = SwfTest::Join({SwfShape::ShapeTag(triangle, 550), SwfTest::TagHeader(26, 6),
                                            Bytes{0x06, 1, 0, 1, 0, 0}, SwfTest::TagHeader(1, 0)});
    // The kinds are listed in the order in which they first appear in the movie, and repeats only
    // raise the count. In the second case action, button, action becomes action with 2 and then
    // button with 1; in the third the button comes before the action and is listed first.
    for (Case const& c : {Case{SwfTest::Join({squareTags, button}), {{"IDS_FL_BUTTON_UNSUP", 1}}},
                          Case{SwfTest::Join({action, button, action, squareTags}),
                               {{"IDS_FL_ACTION_UNSUP", 2}, {"IDS_FL_BUTTON_UNSUP", 1}}},
                          Case{SwfTest::Join({lossless, video, morph, editText, button, action, squareTags, mask}),
                               {{"IDS_FL_LOSSLESS_UNSUP", 1},
                                {"IDS_FL_VIDEO_UNSUP", 1},
                                {"IDS_FL_SHAPE_UNSUP", 1},
                                {"IDS_FL_FONT_UNSUP", 1},
                                {"IDS_FL_BUTTON_UNSUP", 1},
                                {"IDS_FL_ACTION_UNSUP", 1},
                                {"IDS_FL_MASK_UNSUP", 1}}},
                          Case{squareTags, {}}}) {
        m_screen.Clear();
        Bytes const file = SwfTest::Movie(c.tags);
        std::unique_ptr<UT_Command> undo = Run(std::vector<char>(file.begin(), file.end()));
        ASSERT_TRUE(undo);
        // With nothing unsupported no message may appear at all, not even the heading without any
        // lines under it.
        if (c.keys.empty()) {
            EXPECT_TRUE(m_screen.GetMessages().empty());
            continue;
        }
        UT_String expected = FlashImportTest_Text("IDS_FL_IMPORT_UNSUPPORTED") + UT_String("\n");
        // Each kind with how often the movie holds it.
        for (auto const& [key, count] : c.keys)
            expected += FlashImportTest_Text(key) + UT_String(" (") + UT_String(std::to_string(count).c_str()) +
                        UT_String(")\n");
        // The collector adds its own line break after the report it gathered.
        EXPECT_EQ(Warnings(), std::vector<UT_String>{expected + UT_String("\n")});
    }
}

// A sprite placing a sprite and a text that the file defines only after it, as players take it (they resolve a
// sprite's placements when the sprite is placed): both come in, and nothing is called damaged.
TEST_F(FlashImportCommandTest, ASpritePlacingCharactersDefinedAfterItImportsThemWithoutDamage)
{
    ImportMovieSupport::Movie made(1);
    flaGeometry* const square = made.AddSquare(0, 0, 255);
    // The inner sprite holds the square and is itself placed by the outer sprite, so the import
    // has to resolve a late definition through a sprite as well as for the text.
    flaSprite* const inner = made.AddSprite(square, flaMatrix());
    flaTextGeometry* const text = made.AddText(200, 10, 20);
    made.Place(0, made.AddSpriteOf({inner, text}), 1);
    // Our writer puts every definition before its first use; the outer sprite goes to the front.
    std::vector<char> const written = made.Bytes();
    // Both sprites have this tag code, and the last of them is the outer one, because the writer
    // puts it after everything it places. Moving it to the front makes both of its placements
    // refer to characters defined later.
    SwfTest::Bytes const movie = SwfTest::WithLastTagFirst(SwfTest::Bytes(written.begin(), written.end()), 39);
    // Guards the test itself: if the tag had not been moved, the import would succeed without ever
    // meeting a late definition.
    ASSERT_NE(movie, SwfTest::Bytes(written.begin(), written.end()));
    std::vector<DopeSheetLevelId> const before = LiveLevels();
    std::unique_ptr<UT_Command> undo = Run(std::vector<char>(movie.begin(), movie.end()));
    ASSERT_TRUE(undo);
    int drawings = 0;
    // Only new levels that are drawings are counted, so a peg the import may add does not disturb
    // the expected number.
    for (DopeSheetLevelId const id : LiveLevels())
        if (std::find(before.begin(), before.end(), id) == before.end())
            drawings += dynamic_cast<AS_DrawingLevelObj const*>(m_scene->GetLevelPtr(id)) != nullptr ? 1 : 0;
    EXPECT_EQ(drawings, 2) << "the square and the text, each its level";
    // Other warnings are allowed here; the one thing none of them may contain is the text about
    // damage.
    for (UT_String const& warning : Warnings())
        EXPECT_EQ(warning.find(FlashImportTest_Text("IDS_FL_IMPORT_DAMAGED")), UT_String::npos) << warning.utf8();
}

// What an import brings in nothing from, and why: each leaves the scene and its palettes as they were, no undo
// step, and one warning that says so with the reader's reason.
struct NothingImportedCase
{
    char const* name;
    std::vector<char> bytes;
    // String keys whose texts must all occur in the warning. An empty list means that nothing was
    // damaged or unsupported, and the test then looks for the text that the movie shows nothing.
    std::vector<char const*> reasons;
};

// Reads a test movie whole. The folder macro is joined to the literal by the compiler, so it has
// to be a string literal itself. If the file cannot be opened, the test is marked as failed but
// goes on with empty bytes.
std::vector<char> FlashImportTest_Fixture(char const* name)
{
    QFile file(QString::fromUtf8(QD_TEST_DATA_DIR "/swf/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    QByteArray const bytes = file.readAll();
    return std::vector<char>(bytes.begin(), bytes.end());
}

std::vector<NothingImportedCase> NothingImportedCases()
{
    using SwfTest::Bytes;
    Bytes const showFrame = SwfTest::TagHeader(1, 0);
    Bytes const button = SwfTest::Join({SwfTest::TagHeader(7, 3), Bytes{1, 0, 0}});
    Bytes const placedButton = SwfTest::Join({SwfTest::TagHeader(26, 6), Bytes{0x06, 1, 0, 1, 0, 0}});
    // Wraps loose tags into a complete movie and converts the bytes to the element type that the
    // fixture's Run takes.
    auto movie = [](Bytes const& tags) {
        Bytes const file = SwfTest::Movie(tags);
        return std::vector<char>(file.begin(), file.end());
    };
    char const* const cut = "IDS_FL_DAMAGE_CUT_SHORT";
    // A wrong length is reported by where it leads. One that reaches past the end of the file,
    // such as 0x7FFFFFFF, counts as a file cut short, while a length of 10 ends within the file
    // but before the shape is complete and counts as a cut record.
    return {
        {"a file cut inside its shape", FlashImportTest_Fixture("cut-inside-shape.swf"), {cut}},
        {"a shape whose length claims 0x7FFFFFFF", FlashImportTest_Fixture("shape-length-huge.swf"), {cut}},
        {"a shape whose length claims 10",
         FlashImportTest_Fixture("shape-length-ten.swf"),
         {"IDS_FL_DAMAGE_RECORD_CUT"}},
        {"random bytes after a valid header", FlashImportTest_Fixture("random-body.swf"), {cut}},
        {"a placement of a character never defined",
         FlashImportTest_Fixture("undefined-character.swf"),
         {"IDS_FL_DAMAGE_UNDEFINED_CHARACTER"}},
        {"a square inside 2000 nested sprites",
         FlashImportTest_Fixture("nested-sprites.swf"),
         {"IDS_FL_DEEP_SPRITE_UNSUP"}},
        {"a placed button and nothing else",
         movie(SwfTest::Join({button, placedButton, showFrame})),
         {"IDS_FL_BUTTON_UNSUP"}},
        {"frames that show nothing", movie(SwfTest::Join({showFrame, showFrame})), {}},
    };
}

TEST_F(FlashImportCommandTest, AnImportThatBringsInNothingSaysWhyAndLeavesNoUndoStep)
{
    std::vector<DopeSheetLevelId> const levels = LiveLevels();
    std::vector<unsigned char> const palettes = PaletteBytes();
    // The scene is shared by all the cases and compared each time with the state before the first,
    // so whatever one case leaves behind makes the test fail.
    for (NothingImportedCase const& c : NothingImportedCases()) {
        SCOPED_TRACE(c.name);
        m_screen.Clear();
        EXPECT_EQ(Run(c.bytes), nullptr);
        EXPECT_EQ(LiveLevels(), levels);
        EXPECT_EQ(PaletteBytes(), palettes);
        std::vector<UT_String> const warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(m_screen.GetMessages().front().type, UT_MessageHandler::kWarning);
        UT_String const& text = warnings.front();
        // The warning has to begin with the statement that nothing was imported; the reasons may
        // stand anywhere after it.
        EXPECT_EQ(text.find(FlashImportTest_Text("IDS_FL_NOTHING_IMPORTED")), 0u) << text.utf8();
        for (char const* reason : c.reasons)
            EXPECT_NE(text.find(FlashImportTest_Text(reason)), UT_String::npos) << reason << " in " << text.utf8();
        if (c.reasons.empty()) {
            EXPECT_NE(text.find(FlashImportTest_Text("IDS_FL_NOTHING_SHOWN")), UT_String::npos) << text.utf8();
        }
    }
}

// FFmpeg writes a video stream as DefineVideoStream and VideoFrame tags, which the import does not convert.
TEST_F(FlashImportCommandTest, AVideoMovieMadeByFfmpegSaysItHoldsOnlyVideoAndLeavesNoUndoStep)
{
    QTemporaryDir folder;
    QString const movie = folder.filePath("video.swf");
    // Makes one second of a test picture at four frames per second. The test needs the ffmpeg
    // program on the machine that runs it.
    RunTool("ffmpeg",
            {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=4:duration=1", "-c:v", "flv", movie});
    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const bytes = file.readAll();
    std::vector<DopeSheetLevelId> const levels = LiveLevels();
    EXPECT_EQ(Run(std::vector<char>(bytes.begin(), bytes.end()), "Video.swf"), nullptr);
    EXPECT_EQ(LiveLevels(), levels);
    // The count is 1 although the video has several frames, because the stream is counted and not
    // each of its frames. The line has no break of its own here, so the one added below is the
    // collector's.
    UT_String const expected = FlashImportTest_Text("IDS_FL_NOTHING_IMPORTED") + UT_String("\n") +
                               FlashImportTest_Text("IDS_FL_ONLY_UNSUPPORTED") + UT_String("\n") +
                               FlashImportTest_Text("IDS_FL_VIDEO_UNSUP") + UT_String(" (1)");
    EXPECT_EQ(Warnings(), std::vector<UT_String>{expected + UT_String("\n")});
}

// The header claims 65535 frames; five are there, the square moving right: the level and its peg span five.
TEST_F(FlashImportCommandTest, TheImportedLevelsSpanTheFramesTheMovieShowsNotThoseItsHeaderClaims)
{
    std::vector<DopeSheetLevelId> const before = LiveLevels();
    std::unique_ptr<UT_Command> undo = Run(FlashImportTest_Fixture("frames-claimed.swf"), "Claimed.swf");
    ASSERT_TRUE(undo);
    std::vector<DopeSheetLevelId> const after = LiveLevels();
    ASSERT_EQ(after.size(), before.size() + 2) << "a drawing level and its peg";
    // Levels that were there before are skipped, and both new ones are checked: a peg that kept
    // the claimed length would be as wrong as a drawing level that did.
    for (DopeSheetLevelId const id : after) {
        if (std::find(before.begin(), before.end(), id) != before.end())
            continue;
        AS_DopeSheetLevelObj const* const level = m_scene->GetLevelPtr(id);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->Range(), 5) << level->GetLevelName().utf8();
    }
}

// A builder that refuses (or fails on) one kind of level and builds the others as usual.
class FlashImportRefusingBuilder
{
public:
    // Replaces the level builder for as long as this object lives. For the refused kind it returns
    // null or throws std::bad_alloc, depending on the flag; other kinds go to the builder that was
    // in place before.
    FlashImportRefusingBuilder(AS_DopeSheetLevelType refused, bool throws)
        : m_previous(DC_LevelBuilderHook().Get()),
          m_override(DC_LevelBuilderHook(),
                     [this, refused, throws](CDopeSheetObj& scene, AS_DopeSheetLevelType kind, UT_String const& name,
                                             DopeSheetLevelId id, int duration) -> AS_DopeSheetLevelObj* {
                         if (kind != refused)
                             return m_previous(scene, kind, name, id, duration);
                         if (throws)
                             throw std::bad_alloc();
                         return nullptr;
                     })
    {
    }

private:
    // Must stay declared before the override. Members are initialised in this order, so the former
    // builder is fetched before the hook is replaced; the other way round the function would fetch
    // itself and call itself without end. The function also keeps the address of this object, so
    // the object must not be copied or moved.
    DC_LevelBuilder m_previous;
    UT_Hook<DC_LevelBuilder>::ScopedOverride m_override;
};

TEST_F(FlashImportCommandTest, MotionLeftWithoutAPegIsReportedEvenWithNothingUnsupported)
{
    // Pegs are refused by a null result, not by an exception. The drawing level is still built and
    // the import counts as done, with a command to undo it.
    FlashImportRefusingBuilder const noPegs(kPegLevelType, false);
    std::unique_ptr<UT_Command> undo = Run(MovingSquare()->Bytes());
    ASSERT_TRUE(undo);
    // Every element of this movie is supported, so the warning holds the text about the peg alone,
    // with no heading or list of unsupported elements.
    EXPECT_EQ(Warnings(), std::vector<UT_String>{FlashImportTest_Text("IDS_FL_MISSING_PEG_LIGHT") + UT_String("\n")});
}

TEST_F(FlashImportCommandTest, ASceneThatRefusesTheDrawingLevelGetsNothingAndTheMessageSaysWhy)
{
    // Without its drawing level the square has nothing to show, so the import must not leave a
    // lone peg or the palette prepared for the fill.
    FlashImportRefusingBuilder const noDrawings(kVectorLevelType, false);
    std::vector<DopeSheetLevelId> const levels = LiveLevels();
    std::size_t const paletteCount = m_scene->GetPalList()->GetPaletteCount();
    EXPECT_EQ(Run(MovingSquare()->Bytes()), nullptr);
    EXPECT_EQ(LiveLevels(), levels);
    EXPECT_EQ(m_scene->GetPalList()->GetPaletteCount(), paletteCount);
    EXPECT_EQ(Warnings(), std::vector<UT_String>{FlashImportTest_Text("IDS_FL_NOTHING_IMPORTED") + UT_String("\n") +
                                                 FlashImportTest_Text("IDS_FL_LEVELS_REFUSED") + UT_String("\n")});
}

TEST_F(FlashImportCommandTest, AFailureWhileBuildingTakesBackWhatWasMadeAndGoesOn)
{
    // Here the builder throws instead of returning null, so the import is broken off in the
    // middle, and whatever it had already added has to be taken back on the way out.
    FlashImportRefusingBuilder const failingPegs(kPegLevelType, true);
    std::vector<DopeSheetLevelId> const levels = LiveLevels();
    DopeSheetLevelId const lastId = m_scene->GetLastLevelId();
    std::vector<unsigned char> const palettes = PaletteBytes();
    // The exception is not swallowed: after the clean-up it passes through the import and reaches
    // the caller.
    EXPECT_THROW(Run(MovingSquare()->Bytes()), std::bad_alloc);
    EXPECT_EQ(LiveLevels(), levels);
    // The id counter has to return to its old value too, so that a failed import leaves no gap in
    // the level ids.
    EXPECT_EQ(m_scene->GetLastLevelId(), lastId);
    // The scene's own count is compared with the levels in composition order. A level removed from
    // the order but still held by the scene would show up here.
    EXPECT_EQ(m_scene->GetNumberOfLevel(), levels.size());
    EXPECT_EQ(PaletteBytes(), palettes);
}

TEST_F(FlashImportCommandTest, CutMoviesImportWhatTheyHoldOrSayWhyNotNeverCrash)
{
    std::vector<char> const whole = MovingSquare(6)->Bytes();
    // Tries the beginnings of the movie with 0, 7, 14 and so on bytes, always fewer than the
    // whole. Either there is no command and exactly one message that opens with one of two known
    // texts, or there is a command and it can be executed.
    for (std::size_t length = 0; length < whole.size(); length += 7) {
        m_screen.Clear();
        std::unique_ptr<UT_Command> undo =
            Run(std::vector<char>(whole.begin(), whole.begin() + std::ptrdiff_t(length)));
        if (!undo) {
            ASSERT_EQ(m_screen.GetMessages().size(), 1u) << length;
            UT_String const& text = m_screen.GetMessages().front().text;
            EXPECT_TRUE(text.find(FlashImportTest_Text("IDS_FL_INVALID_FLASH_MOVIE")) == 0 ||
                        text.find(FlashImportTest_Text("IDS_FL_NOTHING_IMPORTED")) == 0)
                << text.utf8();
        } else {
            std::unique_ptr<UT_Command> redo(undo->Execute());
        }
    }
    // The first eight bytes, which hold the signature, version and length, are left alone, so that
    // the damage reaches the content and is not stopped at the first check of the header.
    for (std::size_t at = 8; at < whole.size(); at += 5) {
        std::vector<char> damaged = whole;
        // Exclusive-or with a value other than zero changes the byte whatever it held, for
        // instance 0x00 to 0x5A, so no round tests an undamaged movie.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        std::unique_ptr<UT_Command> undo = Run(damaged);
        // The inverse that Execute returns is owned by a temporary and destroyed at once. No
        // result is expected in this loop; it is enough that import and undo come through.
        if (undo)
            std::unique_ptr<UT_Command>(undo->Execute());
    }
}

// FFmpeg writes MJPEG video as one shape filled with bitmap 0, and each frame frees that bitmap and defines it
// again; its header counts no frames.
TEST_F(FlashImportCommandTest, AnFfmpegMjpegMovieImportsAsOneLevelShowingEachFramesPictureAsATexture)
{
    QTemporaryDir folder;
    QString const movie = folder.filePath("clip.swf");
    RunTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=4:duration=1", "-c:v",
                       "mjpeg", "-q:v", "3", movie});
    // FFmpeg also decodes the movie it has just written into one picture per frame, and these
    // serve as the reference for the imported textures.
    RunTool("ffmpeg", {"-v", "error", "-y", "-i", movie, folder.filePath("frame%d.png")});
    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const bytes = file.readAll();
    std::vector<DopeSheetLevelId> const before = LiveLevels();
    std::unique_ptr<UT_Command> undo = Run(std::vector<char>(bytes.begin(), bytes.end()), "Clip.swf");
    ASSERT_TRUE(undo);
    EXPECT_TRUE(Warnings().empty());
    ASSERT_EQ(LiveLevels().size(), before.size() + 1) << "one drawing level; the picture does not move";
    auto const* const level = dynamic_cast<AS_DrawingLevelObj const*>(m_scene->FindLevelWithName(UT_String("Clip")));
    ASSERT_NE(level, nullptr);
    CM_Palette const* const palette = m_scene->GetPalList()->GetPaletteByName(UT_String("Clip"));
    ASSERT_NE(palette, nullptr);
    std::vector<CM_Texture const*> textures;
    // The palette may also hold colours that are not textures, so these are passed over. The
    // textures keep their palette order, and the comparison below relies on this being the order
    // of the frames.
    for (std::size_t index = 0; index < palette->GetColorCount(); ++index)
        if (auto const* texture = dynamic_cast<CM_Texture const*>(palette->GetColor(index)))
            textures.push_back(texture);
    // This has to be an ASSERT, since the loop below takes textures[0] to textures[3] without
    // checking again.
    ASSERT_EQ(textures.size(), 4u);
    std::set<DopeSheetDrawingId> drawings;
    for (unsigned frame = 0; frame < 4; ++frame) {
        drawings.insert(level->GetCellDrawingId(frame));
        // FFmpeg numbers its pictures from 1 while the frames count from 0, so frame 0 is compared
        // with frame1.png.
        QImage const decoded(folder.filePath(QString("frame%1.png").arg(frame + 1)));
        ASSERT_FALSE(decoded.isNull()) << frame;
        ASSERT_NE(textures[frame]->GetBitmap(), nullptr) << frame;
        // The pictures need only be close, at 35 decibels or more, because two JPEG decoders may
        // round the same data differently.
        EXPECT_GE(ImportMovieSupport::Psnr(*textures[frame]->GetBitmap(), decoded), 35.0) << frame;
    }
    // A set keeps each id once, so four entries prove that no two frames share a drawing.
    EXPECT_EQ(drawings.size(), 4u) << "a drawing per frame";
}

TEST_F(FlashImportCommandTest, TheDropServiceImportsMoviesHeldInMemoryWithAndWithoutUndo)
{
    std::vector<DopeSheetLevelId> const levels = LiveLevels();
    std::vector<char> const bytes = MovingSquare()->Bytes();
    // The service takes unsigned bytes. This is only another view of the vector, which must
    // outlive the calls that use it.
    auto const* data = reinterpret_cast<unsigned char const*>(bytes.data());
    FL_SwfImportService& service = FL_SwfImportService::Instance();
    EXPECT_TRUE(service.IsInstalled());
    std::unique_ptr<UT_Command> undo(
        service.ImportWithUndo(data, unsigned(bytes.size()), UT_String("Drop.swf"), *m_scene, *m_project));
    ASSERT_TRUE(undo);
    EXPECT_EQ(LiveLevels().size(), levels.size() + 2);
    // The first import is undone before the next one, so that the second count can again be
    // compared with the levels at the start.
    std::unique_ptr<UT_Command> redo(undo->Execute());
    EXPECT_EQ(LiveLevels(), levels);
    // This form reports only success or failure and gives no command, so its levels stay in the
    // scene. The name has no extension here, which is accepted as well.
    EXPECT_TRUE(service.Import(data, unsigned(bytes.size()), UT_String("Drop"), *m_scene));
    EXPECT_EQ(LiveLevels().size(), levels.size() + 2);
    // Five bytes are too few for a movie, and the service answers with false.
    EXPECT_FALSE(service.Import(data, 5, UT_String("Cut"), *m_scene));
}

} // namespace
