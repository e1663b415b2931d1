/*
 * Drops library nodes (images, sounds, templates and movies) on a scene and checks the resulting
 * levels, cells, pixels, messages and undo. The fixture builds real files with command-line tools,
 * wraps their bytes in fake nodes and registers these with the media manager, because a payload
 * names its node by id and the drop looks the bytes up there. Most tests go through the fixture's
 * Drop, which applies the change at once and returns the undo command or null. Others call the
 * placement helper or the import services directly. Tests that run several cases on one scene must
 * restore it between them.
 */
#include "document/commands/DD_FileDragAdapter.h"

#include "DragDropTestSupport.h"
#include "document/commands/DC_CreateLevelCommand.h"
#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/commands/DD_DragUtil.h"
#include "document/commands/DD_DropTemplateNodeUtil.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_ImportServices.h"
#include "document/media/SoundTestFiles.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_MediaSequence.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgb24.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DragDropTest;
using Bytes = std::vector<unsigned char>;

// The index counts over the group of all levels. Tests also pass -1 and one past the last column
// on purpose, so no range is checked here.
AS_COVisIdx FileDropColumn(int index)
{
    return AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, index);
}

// A file that cannot be opened gives an empty vector, the same as a node that has no bytes.
Bytes FileDropBytesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return Bytes(all.begin(), all.end());
}

// The payload a library drag of the node makes: its id and name, described by its kind.
DD_DragObject FileDropPayload(const FakeTemplate& node)
{
    // The bytes are not part of the payload. A node that was not put into the media manager
    // therefore cannot be dropped, even if the node itself holds a good file.
    return DD_DragObject(new DD_DragFile(node.GetId(), node.GetName()), node.CreateDragFileDescriptor(), 0);
}

// A SWF importer that makes one peg level of the movie's name, and answers the command that takes it out again.
class FileDropFakeSwf : public DD_ImportServices::Swf
{
public:
    bool IsInstalled() const override { return true; }
    bool Import(const unsigned char*, unsigned int length, const UT_String& name, CDopeSheetObj& scene) override
    {
        // The bytes are ignored and just their count is noted, so a test can tell that the node's
        // whole content reached the importer without needing a real movie.
        m_lengths.push_back(length);
        scene.AddLevel(AS_PegLevelObj::BuildLevel(name, scene.GetNextLevelId()));
        return true;
    }
    UT_Command* ImportWithUndo(const unsigned char* bytes, unsigned int length, const UT_String& name,
                               CDopeSheetObj& scene, CAnimationSetObj& animationSet) override;

    // One entry for each call of Import. ImportWithUndo goes through Import, so its calls are
    // counted here as well.
    std::vector<unsigned int> m_lengths;
};

// A scene with a bitmap column "Scan" (a at frame 0), a sound column "Voice" and a media-link column "Clip", in a
// project whose library holds a PNG image, a WAV sound, a damaged PNG, a node without sound bytes, a movie and a
// template of a level of every kind.
class DD_FileDrops : public DragDropCommandTest
{
protected:
    // The steps build on one another: the tools write the files, the nodes copy or cut their
    // bytes, the template is stored from a scene of its own, and the target scene comes last.
    void SetUp() override
    {
        DragDropCommandTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        const QString png = m_folder.filePath("sky.png");
        const QString wav = m_folder.filePath("hello.wav");
        // The image is wider than it is high, so swapped axes would show, and the PNG24 prefix
        // keeps it opaque RGB. The sound is half a second of 16-bit mono: 11025 samples at 22050
        // per second. An empty answer from either tool skips the test.
        if (RunTool("convert", {"-size", "5x3", "gradient:#204080-#f0c010", "-depth", "8", "PNG24:" + png}).isEmpty() ||
            RunTool("sox", {"-n", "-r", "22050", "-b", "16", "-c", "1", wav, "synth", "0.5", "sine", "440"}).isEmpty())
            GTEST_SKIP() << "ImageMagick's convert and sox make the library's files";
        m_png = std::make_unique<FakeTemplate>(201, "Sky.png", 0, FakeTemplate::kImage, FileDropBytesOf(png));
        m_wav = std::make_unique<FakeTemplate>(202, "Hello.wav", 0, FakeTemplate::kSound, FileDropBytesOf(wav));
        Bytes damaged = m_png->m_bytes;
        // The first half keeps the PNG signature, so the data is still recognisable as a PNG but
        // ends too early to be decoded whole.
        damaged.resize(damaged.size() / 2);
        m_damaged = std::make_unique<FakeTemplate>(203, "Bad.png", 0, FakeTemplate::kImage, damaged);
        m_silent = std::make_unique<FakeTemplate>(204, "Empty.wav", 0, FakeTemplate::kSound);
        Bytes cutSound = m_wav->m_bytes;
        // Thirty bytes end inside the WAV's format chunk, before any samples, so the sound has
        // bytes but no usable length. This differs from the node above, which has no bytes.
        cutSound.resize(30);
        m_cutSound = std::make_unique<FakeTemplate>(207, "Cut.wav", 0, FakeTemplate::kSound, cutSound);
        // A PNG signature over bytes that are no PNG.
        Bytes garbage{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        // A fixed pattern makes the test repeatable. The cast keeps the low byte: i = 0 gives 11,
        // and i = 7 gives 270, stored as 14.
        for (int i = 0; i < 200; ++i)
            garbage.push_back(static_cast<unsigned char>(i * 37 + 11));
        m_garbage = std::make_unique<FakeTemplate>(208, "Noise.png", 0, FakeTemplate::kImage, garbage);
        m_movie = std::make_unique<FakeTemplate>(205, "Intro.swf", 0, FakeTemplate::kMovie, Bytes{'F', 'W', 'S', 9});
        CDopeSheetObj* source = AddEmptyScene("Source");
        AddEveryKind(*source);
        // The template's bytes are an ordinary stored selection of the source scene's columns, the
        // same form a copy to the clipboard takes, so dropping the template reads them back as
        // levels.
        const std::unique_ptr<DB_MemFile> everything(
            DD_DragUtil::StoreSelection(*source, *source->GetSPCompositionOrder(), AllColumns(*source), 0, 5,
                                        DD_DragMode(), DD_DropMode::GetClipBoardDefault()));
        m_everyKind = std::make_unique<FakeTemplate>(206, "Rig", 0, FakeTemplate::kTemplate, BytesOf(*everything));
        Bytes cutTemplate = m_everyKind->m_bytes;
        // Two thirds of the stream remain, so reading starts normally and runs out partway through
        // the levels.
        cutTemplate.resize(cutTemplate.size() * 2 / 3);
        m_cutTemplate = std::make_unique<FakeTemplate>(209, "Torn", 0, FakeTemplate::kTemplate, cutTemplate);
        for (FakeTemplate* node : Nodes())
            AS_MediaManager::GetInstance()->InsertTemplateNode(node);

        // The order of the three levels below fixes the column numbers used throughout: 0 is the
        // bitmap column, 1 the sound column, 2 the media-link column, and 3 lies one past the
        // last.
        m_scene = AddEmptyScene("Drops");
        m_scan = dynamic_cast<AS_DrawingLevelObj*>(
            Append(*m_scene, AS_BitmapLevelObj::BuildLevel(UT_String("Scan"), m_scene->GetNextLevelId())));
        // Frame 0 is taken and the frames after it are free. The tests use frame 0 to provoke a
        // refusal in this column and frame 1 or 2 for a drop that should fit.
        DrawingLevelTestSupport::Expose(*m_scan, {"a"});
        m_scan->GetDrawing(UT_String("a"))->SetDrawingObj(DrawingLevelTestSupport::MakeBitmapContent(1));
        m_voice = dynamic_cast<AS_SoundLevel*>(
            Append(*m_scene, AS_SoundLevel::BuildLevel(UT_String("Voice"), m_scene->GetNextLevelId())));
        m_clip = dynamic_cast<AS_MediaLinkLevelObj*>(
            Append(*m_scene, AS_MediaLinkLevelObj::BuildLevel(UT_String("Clip"), m_scene->GetNextLevelId())));
        ASSERT_TRUE(m_project->SetCurrentDopeSheet(m_scene->GetId()));
        // Building the scenes was recorded too; clearing leaves a test with just what its own
        // steps cause.
        m_recorder.kinds.clear();
    }
    // GoogleTest runs this even when SetUp skipped early, and then the nodes are still null, hence
    // the check. The nodes must leave the media manager while they exist, before the fixture's
    // smart pointers free them.
    void TearDown() override
    {
        for (FakeTemplate* node : Nodes()) {
            if (node)
                AS_MediaManager::GetInstance()->RemoveTemplateNode(node->GetId());
        }
        DragDropCommandTest::TearDown();
    }
    // SetUp registers and TearDown removes exactly what is listed here, so a new node member has
    // to be added to this list too. The pointers are borrowed.
    std::vector<FakeTemplate*> Nodes() const
    {
        return {m_png.get(),       m_wav.get(),      m_damaged.get(), m_silent.get(),     m_movie.get(),
                m_everyKind.get(), m_cutSound.get(), m_garbage.get(), m_cutTemplate.get()};
    }
    AS_SPCompositionOrder& Order() const { return *m_scene->GetSPCompositionOrder(); }
    // Drops the node as the dope sheet does; allowed tells whether anything was dropped.
    UT_Command* Drop(const FakeTemplate& node, const DD_DropMode& mode, bool createLevels, AS_COVisIdx at, int frame,
                     bool& allowed, bool asChild = false)
    {
        // The column and frame counts and noCommand are needed for the call but are not passed on.
        // The caller owns the returned command: it either hands it to the history or wraps it in a
        // smart pointer.
        const DD_DragObject payload = FileDropPayload(node);
        unsigned columns = 0;
        unsigned frames = 0;
        bool noCommand = true;
        return DD_DragUtil::DropObjectToDopeSheet(payload, mode, m_project.get(), *m_scene, Order(), at, frame,
                                                  createLevels, asChild, false, true, columns, frames, allowed,
                                                  noCommand);
    }
    // What the user sees of each level, in order: its name and content, without the id counters an undo leaves
    // where they were.
    std::vector<std::string> Shown() const
    {
        // One string per level. The fresh scene gives "Scan:1 a", "Voice:" and "Clip:", where the
        // 1 counts drawings, including those that no cell shows. Sounds and media add their frame
        // ranges as start-stop. Levels of other kinds show just their name and the colon.
        std::vector<std::string> shown;
        for (int i = 0; i < Order().GetSize(); ++i) {
            const AS_DopeSheetLevelObj* level = Order().GetLevelPtr(unsigned(i));
            std::string text = level->GetLevelName().utf8() + ":";
            if (const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(level)) {
                text += std::to_string(std::distance(drawings->BeginDrawing(), drawings->EndDrawing()));
                // An empty cell at the end shows as the frames past the end do.
                std::vector<UT_String> names = DrawingLevelTestSupport::ExposedNames(*drawings);
                // Just the tail is cut: a, -, - becomes a, while a, -, b stays as it is because
                // its gap can be seen.
                while (!names.empty() && names.back() == UT_String("-"))
                    names.pop_back();
                for (const UT_String& name : names)
                    text += " " + name.utf8();
            } else if (const auto* sound = dynamic_cast<const AS_SoundLevel*>(level)) {
                for (const AS_DopeSheetSoundCell& cell : sound->GetCells())
                    text += " " + std::to_string(cell.GetStartFrame()) + "-" + std::to_string(cell.GetStopFrame());
            } else if (const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(level)) {
                for (const AS_MediaSequence& sequence : media->GetSequences())
                    text +=
                        " " + std::to_string(sequence.GetStartFrame()) + "-" + std::to_string(sequence.GetStopFrame());
            }
            shown.push_back(text);
        }
        return shown;
    }
    std::vector<std::string> LevelNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < Order().GetSize(); ++i)
            names.push_back(Order().GetLevelPtr(unsigned(i))->GetLevelName().utf8());
        return names;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<FakeTemplate> m_png, m_wav, m_damaged, m_silent, m_movie, m_everyKind, m_cutSound, m_garbage,
        m_cutTemplate;
    // Borrowed pointers that SetUp fills in; they stay null if it skips before reaching the target
    // scene.
    CDopeSheetObj* m_scene = nullptr;
    AS_DrawingLevelObj* m_scan = nullptr;
    AS_SoundLevel* m_voice = nullptr;
    AS_MediaLinkLevelObj* m_clip = nullptr;
    UT_RecordingMessageHandler m_messages;
    // Declared after the handler it is given, so it is built later and destroyed earlier, and the
    // handler exists for as long as it is in use.
    UT_MsgHandlerSetter m_setter{&m_messages};
};

UT_Command* FileDropFakeSwf::ImportWithUndo(const unsigned char* bytes, unsigned int length, const UT_String& name,
                                            CDopeSheetObj& scene, CAnimationSetObj& animationSet)
{
    // The id has to be worked out before the import: Import gives its level the next free id,
    // which is one above the last. Read afterwards, the same expression would name a level that
    // does not exist.
    const DopeSheetLevelId id = scene.GetLastLevelId() + 1;
    Import(bytes, length, name, scene);
    return new DC_RemoveLevelCommand(&animationSet, true, scene.GetId(), {id});
}

TEST(DD_FileDragAdapterCodes, OneFileOnAMediaLinkColumnIsLinkedAndOthersMustMatch)
{
    const DD_DropMode copy(true, false, false);
    const DD_DropMode link(false, false, true);
    // Three letters for each column, so column 0 is BMP and column 1 is MML, which starts at the
    // fourth character.
    const std::string target = "BMPMML";
    struct Case
    {
        const char* name;
        DD_DropMode mode;
        const char* dragged;
        int column;
        int answer; // 0 refused, 1 the mode asked, 2 link only
    };
    // On the media-link column a single file of whatever kind passes, but the answer changes the
    // copy asked for into a link. Elsewhere the dragged code must equal the column's code and a
    // link is refused.
    const Case cases[] = {
        {"one file on the media-link column", copy, "SND", 1, 2},
        {"the image on the bitmap column", copy, "BMP", 0, 1},
        {"a sound on the bitmap column", copy, "SND", 0, 0},
        {"a link asked on the bitmap column", link, "BMP", 0, 0},
        {"past the last column", copy, "BMP", 2, 0},
        {"before the first column", copy, "BMP", -1, 0},
        {"two files on the media-link column", copy, "BMPMML", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DD_DropMode answer = DD_FileDragAdapter::CanDrop(c.mode, c.dragged, target, FileDropColumn(c.column));
        EXPECT_EQ(answer.IsDrop(), c.answer != 0);
        if (c.answer == 2) {
            // The case asked for a copy, so these checks show that the mode was replaced and not
            // merely accepted.
            EXPECT_TRUE(answer.m_link);
            EXPECT_FALSE(answer.m_copy || answer.m_move);
        }
        if (c.answer == 1) {
            EXPECT_EQ(answer, c.mode);
        }
    }
    // The target string is shorter than one whole code, so column 0 has nothing complete to
    // compare with.
    EXPECT_FALSE(DD_FileDragAdapter::CanDrop(copy, "BMP", "BM", FileDropColumn(0)).IsDrop());
}

// Each kind of node on each kind of target, copied or linked: what the scene holds after, and one undo and redo.
TEST_F(DD_FileDrops, EachNodeOnEachTarget)
{
    const DD_DropMode copy = DD_DropMode::GetClipBoardDefault();
    DD_DropMode link(false, false, true);
    struct Case
    {
        const char* name;
        FakeTemplate* node;
        DD_DropMode mode;
        bool createLevels;
        int column;
        bool dropped;
        std::vector<std::string> levels;
    };
    // Drops into existing columns change their contents but add no level, so these cases expect
    // the names unchanged.
    const std::vector<std::string> three{"Scan", "Voice", "Clip"};
    // A copied template brings in its eight levels, and those whose names are taken get a number:
    // Voice becomes Voice 2. A linked template becomes a single level named after the node.
    const Case cases[] = {
        {"an image as a new level", m_png.get(), copy, true, 3, true, {"Scan", "Voice", "Clip", "Sky.png"}},
        {"a sound as a new level", m_wav.get(), copy, true, 3, true, {"Scan", "Voice", "Clip", "Hello.wav"}},
        {"a template as new levels",
         m_everyKind.get(),
         copy,
         true,
         3,
         true,
         {"Scan", "Voice", "Clip", "Rig", "Ink", "Voice 2", "Scan 2", "Clip 2", "Cam", "Tint", "Params"}},
        {"a linked template as a new level", m_everyKind.get(), link, true, 3, true, {"Scan", "Voice", "Clip", "Rig"}},
        {"an image into the bitmap column", m_png.get(), copy, false, 0, true, three},
        {"a sound into the sound column", m_wav.get(), copy, false, 1, true, three},
        {"an image into the sound column", m_png.get(), copy, false, 1, false, three},
        {"a template on the media-link column", m_everyKind.get(), copy, false, 2, true, three},
        {"an image on the media-link column", m_png.get(), copy, false, 2, true, three},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two snapshots with different uses: the record must match byte for byte when the drop is
        // refused, while the shown form is compared after an undo, which leaves the id counters
        // advanced.
        const Bytes before = LiveSceneRecord(*m_scene);
        const std::vector<std::string> shownBefore = Shown();
        bool allowed = false;
        // Frame 1 is the first free frame of the bitmap column, so the image is not refused
        // because of the drawing at frame 0.
        UT_Command* undo = Drop(*c.node, c.mode, c.createLevels, FileDropColumn(c.column), 1, allowed);
        EXPECT_EQ(allowed, c.dropped);
        EXPECT_EQ(undo != nullptr, c.dropped);
        EXPECT_EQ(LevelNames(), c.levels);
        if (!undo) {
            EXPECT_EQ(LiveSceneRecord(*m_scene), before) << Difference(LiveSceneRecord(*m_scene), before);
            continue;
        }
        const std::vector<std::string> after = Shown();
        // Several cases expect the level names unchanged, so this is what proves that such a drop
        // put something in.
        EXPECT_NE(after, shownBefore);
        // The history takes the command over. The cycle ends on an undo because the next case
        // starts from the same scene and the same three columns.
        History().AddUndo(undo, UT_String("Drop"));
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Shown(), shownBefore);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(Shown(), after);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Shown(), shownBefore);
    }
}

// Unreadable bytes, a cell that shows a drawing already, no sound bytes: the message, and nothing changed.
TEST_F(DD_FileDrops, FilesThatCannotBePutInSaySoAndChangeNothing)
{
    struct Case
    {
        const char* name;
        FakeTemplate* node;
        bool createLevels;
        int column;
        int frame;
    };
    const Case cases[] = {
        {"a damaged image as a new level", m_damaged.get(), true, 3, 0},
        {"a damaged image into the bitmap column", m_damaged.get(), false, 0, 1},
        {"an image where the bitmap column shows a drawing", m_png.get(), false, 0, 0},
        {"no sound bytes as a new level", m_silent.get(), true, 3, 0},
        {"no sound bytes into the sound column", m_silent.get(), false, 1, 0},
        {"a damaged image linked on the media-link column", m_damaged.get(), false, 2, 1},
        {"bytes that are no image into the bitmap column", m_garbage.get(), false, 0, 1},
        {"a cut-short sound as a new level", m_cutSound.get(), true, 3, 0},
        {"a cut-short sound into the sound column", m_cutSound.get(), false, 1, 0},
        {"a template where the media-link column shows one already", m_everyKind.get(), false, 2, 0},
    };
    unsigned shown = 0;
    // Prepares the last case: the media-link column already shows the template from frame 0, so
    // the same template dropped there has nothing to add. The count must be above zero or that
    // case would prove nothing.
    ASSERT_TRUE(m_clip->DropMedia(*m_everyKind, 0, DD_DropMode(DD_DropMode::eOverwrite), shown));
    ASSERT_GT(shown, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = Record(*m_scene);
        // Cleared for each case, so that a message left by an earlier one cannot satisfy the check
        // below.
        m_messages.Clear();
        // Starts as true, so the false expected below must have been written by the drop.
        bool allowed = true;
        std::unique_ptr<UT_Command> undo(Drop(*c.node, DD_DropMode::GetClipBoardDefault(), c.createLevels,
                                              FileDropColumn(c.column), c.frame, allowed));
        EXPECT_EQ(undo, nullptr);
        EXPECT_FALSE(allowed);
        EXPECT_EQ(Record(*m_scene), before) << Difference(Record(*m_scene), before);
        // Last, after whatever the library said of a file it could not load.
        ASSERT_FALSE(m_messages.GetMessages().empty());
        EXPECT_EQ(m_messages.GetMessages().back().type, UT_MessageHandler::kInformation);
        EXPECT_EQ(m_messages.GetMessages().back().text, UT_String("The dropped file cannot be put into this element."));
    }
    // A template whose levels cannot be read drops nothing, as new levels or into the columns.
    for (const bool createLevels : {true, false}) {
        const Bytes before = Record(*m_scene);
        bool allowed = true;
        EXPECT_EQ(Drop(*m_cutTemplate, DD_DropMode::GetClipBoardDefault(), createLevels, FileDropColumn(0), 0, allowed),
                  nullptr);
        EXPECT_FALSE(allowed);
        EXPECT_EQ(Record(*m_scene), before);
    }
    // A node the library does not hold: nothing, and nothing said.
    FakeTemplate stranger(299, "Gone.png", 0, FakeTemplate::kImage, m_png->m_bytes);
    // The earlier cases left messages behind, and the check below expects none.
    m_messages.Clear();
    bool allowed = true;
    EXPECT_EQ(Drop(stranger, DD_DropMode::GetClipBoardDefault(), true, FileDropColumn(3), 0, allowed), nullptr);
    EXPECT_FALSE(allowed);
    EXPECT_TRUE(m_messages.GetMessages().empty());
}

// An opaque PNG's pixels come through exactly as ImageMagick decodes them.
TEST_F(DD_FileDrops, ADroppedImageShowsTheFilesPixels)
{
    bool allowed = false;
    std::unique_ptr<UT_Command> undo(
        Drop(*m_png, DD_DropMode::GetClipBoardDefault(), false, FileDropColumn(0), 2, allowed));
    ASSERT_TRUE(allowed);
    // The unsigned argument selects by frame; the overload used in SetUp takes a drawing's name.
    const AS_DopeSheetDrawingObj* drawing = m_scan->GetDrawing(2u);
    ASSERT_NE(drawing, nullptr);
    const auto* content = dynamic_cast<const GR_BitmapDrawingObj*>(drawing->GetDrawingObj());
    ASSERT_NE(content, nullptr);
    const BM_Bitmap* bitmap = content->GetBitmap()->GetBitmap();
    // Either pixel format is flattened to red, green, blue, alpha, row by row from y = 0, the
    // layout convert writes for rgba. Pixels without alpha get 255. If the bitmap has neither
    // format the array stays empty and the comparison fails.
    QByteArray rgba;
    if (const auto* rgb = dynamic_cast<const BM_PixelMap<BM_PixelRgb24>*>(bitmap)) {
        for (unsigned y = 0; y < rgb->GetHeight(); ++y)
            for (unsigned x = 0; x < rgb->GetWidth(); ++x) {
                const BM_PixelRgb24& p = *rgb->GetPixelAt(x, y);
                rgba.append(char(p.m_red)).append(char(p.m_green)).append(char(p.m_blue)).append(char(255));
            }
    } else if (const auto* rgba32 = dynamic_cast<const BM_PixelMap<BM_PixelRgba32>*>(bitmap)) {
        for (unsigned y = 0; y < rgba32->GetHeight(); ++y)
            for (unsigned x = 0; x < rgba32->GetWidth(); ++x) {
                const BM_PixelRgba32& p = *rgba32->GetPixelAt(x, y);
                rgba.append(char(p.m_red)).append(char(p.m_green)).append(char(p.m_blue)).append(char(p.m_alpha));
            }
    }
    const QByteArray expected = RunTool("convert", {m_folder.filePath("sky.png"), "-depth", "8", "rgba:-"});
    // Five by three pixels of four bytes make 60. Checking this first also catches a convert run
    // that produced nothing.
    ASSERT_EQ(expected.size(), 5 * 3 * 4);
    EXPECT_EQ(rgba, expected);
}

// The WAV's length in the cells a sound level counts: soxi's duration times the frame rate.
TEST_F(DD_FileDrops, ADroppedSoundSpansItsDurationInFrames)
{
    // An empty or unreadable answer converts to 0, which the next check turns into a failure
    // instead of an expected length of zero frames.
    const double seconds = RunTool("soxi", {"-D", m_folder.filePath("hello.wav")}).trimmed().toDouble();
    ASSERT_GT(seconds, 0.0);
    bool allowed = false;
    std::unique_ptr<UT_Command> undo(
        Drop(*m_wav, DD_DropMode::GetClipBoardDefault(), false, FileDropColumn(1), 3, allowed));
    ASSERT_TRUE(allowed);
    ASSERT_EQ(m_voice->GetCells().size(), 1u);
    const AS_DopeSheetSoundCell& cell = m_voice->GetCells().front();
    EXPECT_EQ(cell.GetStartFrame(), 3u);
    // A sound level gives a sound the frames it sounds in.
    EXPECT_EQ(long(cell.GetStopFrame() - cell.GetStartFrame()), long(std::ceil(seconds * m_project->GetFrameRate())));
}

// A new level lands right after the column at the drop position, under the parent of the one that followed it;
// with asChild it becomes that following column's child.
TEST_F(DD_FileDrops, ANewLevelIsPlacedAfterTheDropPosition)
{
    // Five entries side by side, and five whose last two are children of the third.
    CDopeSheetObj* flat = AddEmptyScene("Flat");
    CDopeSheetObj* nested = AddEmptyScene("Nested");
    for (CDopeSheetObj* scene : {flat, nested}) {
        // Stays unset until E2 has been appended, so in the nested scene just E3 and E4 become its
        // children. The flat scene ignores it.
        DopeSheetLevelId parent = kNoLevelId;
        for (const char* name : {"E0", "E1", "E2", "E3", "E4"}) {
            AS_DopeSheetLevelObj* level =
                Append(*scene, AS_PegLevelObj::BuildLevel(UT_String(name), scene->GetNextLevelId()),
                       scene == nested ? parent : kNoLevelId);
            if (std::string(name) == "E2")
                parent = level->GetLevelId();
        }
    }
    // Writes each entry as name/depth in composition order, with depth 1 for an entry that has no
    // parent, so position and parentage are checked together.
    const auto tree = [](const AS_SPCompositionOrder& order) {
        std::vector<std::string> entries;
        for (int i = 0; i < order.GetSize(); ++i)
            entries.push_back(order.GetLevelPtr(unsigned(i))->GetLevelName().utf8() + "/" +
                              std::to_string(order.GetLevelDepth(i)));
        return entries;
    };
    struct Case
    {
        CDopeSheetObj* scene;
        AS_COVisIdx at;
        bool asChild;
        std::vector<std::string> entries;
    };
    // At column 3 the following entry is E4. As its sibling the image lands before it at the same
    // depth, 1 when flat and 2 when nested; as its child it goes one deeper. At -1 nothing is
    // taken as parent and the image goes last at depth 1.
    const Case cases[] = {
        {flat, FileDropColumn(3), false, {"E0/1", "E1/1", "E2/1", "E3/1", "Sky.png/1", "E4/1"}},
        {flat, FileDropColumn(3), true, {"E0/1", "E1/1", "E2/1", "E3/1", "E4/1", "Sky.png/2"}},
        {flat, FileDropColumn(-1), true, {"E0/1", "E1/1", "E2/1", "E3/1", "E4/1", "Sky.png/1"}},
        {nested, FileDropColumn(3), false, {"E0/1", "E1/1", "E2/1", "E3/2", "Sky.png/2", "E4/2"}},
        {nested, FileDropColumn(3), true, {"E0/1", "E1/1", "E2/1", "E3/2", "E4/2", "Sky.png/3"}},
        {nested, FileDropColumn(-1), true, {"E0/1", "E1/1", "E2/1", "E3/2", "E4/2", "Sky.png/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene->GetName().utf8() << " " << c.at.GetIndex() << " " << c.asChild);
        AS_SPCompositionOrder& order = *c.scene->GetSPCompositionOrder();
        const std::unique_ptr<DD_DragFileDescriptor> descriptor(m_png->CreateDragFileDescriptor());
        // Read before the drop, so that the new level's id is known to be one above it.
        const DopeSheetLevelId last = c.scene->GetLastLevelId();
        ASSERT_TRUE(DD_DropTemplateNodeUtil::DropTemplateToDopeSheet(
            *m_png, *c.scene, order, *descriptor, DD_DropMode::GetClipBoardDefault(), c.at, 0, c.asChild));
        EXPECT_EQ(tree(order), c.entries);
        // This helper answers a bool and gives no command to undo, so the level is taken out by
        // its id. The three cases on a scene all expect to begin with its five entries.
        c.scene->TakeBackNewLevels({last + 1}, last);
    }
}

// A media object loads a template into its private scene after all entries, with no parent.
TEST_F(DD_FileDrops, ATemplateRebuildsItsLevelsInAPrivateScene)
{
    // A local scene that borrows the project's palette list and is not added to the project.
    CDopeSheetObj scene;
    scene.Initialize(AS_DopeSheetId(777), UT_String("Private"), m_project->GetMainPaletteList());
    const std::unique_ptr<DD_DragFileDescriptor> descriptor(m_everyKind->CreateDragFileDescriptor());
    // Position -1 together with asChild is the combination that places levels last and without a
    // parent, as the placement cases above show.
    ASSERT_TRUE(DD_DropTemplateNodeUtil::DropTemplateToDopeSheet(
        *m_everyKind, scene, *scene.GetSPCompositionOrder(), *descriptor, DD_DropMode(DD_DropMode::eOverwrite),
        AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1), 0, true));
    // Compares the kind codes of the rebuilt columns with those of the source, which covers the
    // number, kind and order of the levels but not their contents.
    EXPECT_EQ(DD_CellItrDragAdapter::CreateCompareInfo(*scene.GetSPCompositionOrder(), AllColumns(scene)), s_kinds);
}

// Without a SWF importer a movie is refused with the message; with one, its command is the drop's undo.
TEST_F(DD_FileDrops, AMovieGoesThroughTheSwfImportService)
{
    const Bytes before = Record(*m_scene);
    bool allowed = true;
    {
        // The override lasts until the end of this block, so the importer installed further down
        // does not overlap with it.
        const UT_Hook<DD_ImportServices::Swf*>::ScopedOverride none(DD_ImportServices::SwfHook(), nullptr);
        EXPECT_EQ(Drop(*m_movie, DD_DropMode::GetClipBoardDefault(), true, FileDropColumn(3), 0, allowed), nullptr);
        EXPECT_FALSE(allowed);
        EXPECT_EQ(Record(*m_scene), before);
        // Counted before the direct call below, so the single message belongs to the drop.
        ASSERT_EQ(m_messages.GetMessages().size(), 1u);
        EXPECT_EQ(m_messages.GetMessages()[0].text, UT_String("The dropped file cannot be put into this element."));
        EXPECT_FALSE(DD_DropTemplateNodeUtil::DropMovieSequence(m_movie.get(), *m_scene));
    }

    // Declared before the override that points to it, so it outlives the time it is installed.
    FileDropFakeSwf swf;
    UT_Hook<DD_ImportServices::Swf*>::ScopedOverride installed(DD_ImportServices::SwfHook(), &swf);
    UT_Command* undo = Drop(*m_movie, DD_DropMode::GetClipBoardDefault(), true, FileDropColumn(3), 0, allowed);
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(allowed);
    // One import with the node's four bytes: the drop reached the importer once and passed on the
    // full length.
    EXPECT_EQ(swf.m_lengths, std::vector<unsigned int>{4u});
    EXPECT_NE(m_scene->FindLevelWithName(UT_String("Intro.swf")), nullptr);
    History().AddUndo(undo, UT_String("Import"));
    // Runs the removal command that the fake importer returned, which shows that the drop passes
    // that command on as its own undo.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(LevelNames(), (std::vector<std::string>{"Scan", "Voice", "Clip"}));
    // Linked, a movie is a media-link level.
    const std::unique_ptr<UT_Command> linked(
        Drop(*m_movie, DD_DropMode(false, false, true), true, FileDropColumn(3), 0, allowed));
    ASSERT_NE(linked, nullptr);
    EXPECT_NE(dynamic_cast<AS_MediaLinkLevelObj*>(m_scene->FindLevelWithName(UT_String("Intro.swf"))), nullptr);
    // Takes the linked level out again; the redo that Execute returns is freed at once.
    std::unique_ptr<UT_Command>(linked->Execute());
}

TEST_F(DD_FileDrops, ImportServicesAreSafeUntilInstalled)
{
    // The document layer installs its SWF, drawing-file and vectorising importers at start-up; the defaults are what
    // stands without them.
    const UT_Hook<DD_ImportServices::Swf*>::ScopedOverride noSwf(DD_ImportServices::SwfHook(), nullptr);
    const UT_Hook<DD_ImportServices::DrawingFiles*>::ScopedOverride noDrawingFiles(
        DD_ImportServices::DrawingFilesHook(), nullptr);
    const UT_Hook<DD_ImportServices::Vectorize*>::ScopedOverride noVectorize(DD_ImportServices::VectorizeHook(),
                                                                             nullptr);
    // Overriding a hook with null does not make Get return null: it gives a default service that
    // can be called and reports that it is not installed.
    EXPECT_FALSE(DD_ImportServices::SwfHook().Get()->IsInstalled());
    EXPECT_FALSE(DD_ImportServices::DrawingFilesHook().Get()->IsInstalled());
    EXPECT_FALSE(DD_ImportServices::VectorizeHook().Get()->IsInstalled());
    const Bytes before = Record(*m_scene);
    AS_CellIterator at(m_scene, &Order());
    const unsigned char bytes[] = {1, 2, 3};
    // The two SWF calls fail in their own ways, one with false and the other with a null command,
    // and each leaves a message.
    EXPECT_FALSE(DD_ImportServices::SwfHook().Get()->Import(bytes, 3, UT_String("x.swf"), *m_scene));
    EXPECT_EQ(DD_ImportServices::SwfHook().Get()->ImportWithUndo(bytes, 3, UT_String("x.swf"), *m_scene, *m_project),
              nullptr);
    EXPECT_EQ(DD_ImportServices::DrawingFilesHook().Get()->ImportFiles({}, *m_project, at), nullptr);
    EXPECT_EQ(DD_ImportServices::VectorizeHook().Get()->VectorizeFiles({}, *m_project, at), nullptr);
    EXPECT_EQ(DD_ImportServices::VectorizeHook().Get()->CreateScanListener(*m_project, at), nullptr);
    EXPECT_EQ(Record(*m_scene), before);
    std::vector<std::string> said;
    for (const auto& message : m_messages.GetMessages()) {
        EXPECT_EQ(message.type, UT_MessageHandler::kInformation);
        said.push_back(message.text.utf8());
    }
    // Five refused calls give five messages in call order: two from the SWF service, one from the
    // drawing files and two from the vectoriser. Asking IsInstalled adds none.
    EXPECT_EQ(said, (std::vector<std::string>{
                        "The dropped file cannot be put into this element.",
                        "The dropped file cannot be put into this element.",
                        "Drawing files cannot be imported: no drawing importer is available.",
                        "Images cannot be vectorised: no vectoriser is available.",
                        "Images cannot be vectorised: no vectoriser is available.",
                    }));
}

// With write mode 3 an image makes its drawing and no cell: the drop still returns what undoes it.
TEST_F(DD_FileDrops, ADropThatWritesNoCellStillReturnsItsUndo)
{
    // Counts the drawings the level owns, whether or not a cell shows them, because that is the
    // sole trace this drop leaves.
    const std::size_t drawings = std::size_t(std::distance(m_scan->BeginDrawing(), m_scan->EndDrawing()));
    bool allowed = false;
    DD_DropMode copyNoCell(true, false, false);
    copyNoCell.m_writeMode = DD_DropMode::eNoCell;
    UT_Command* intoColumn = Drop(*m_png, copyNoCell, false, FileDropColumn(0), 2, allowed);
    ASSERT_NE(intoColumn, nullptr);
    EXPECT_TRUE(allowed);
    EXPECT_EQ(std::size_t(std::distance(m_scan->BeginDrawing(), m_scan->EndDrawing())), drawings + 1);
    // The drawing exists but frame 2 still shows nothing. An undo that depended on written cells
    // would be missing here and leave the extra drawing behind.
    EXPECT_EQ(m_scan->GetDrawing(2u), nullptr);
    History().AddUndo(intoColumn, UT_String("Drop"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(std::size_t(std::distance(m_scan->BeginDrawing(), m_scan->EndDrawing())), drawings);

    // As a new level the drop has the level itself to take back, so the undo must remove it
    // although none of its cells were written.
    UT_Command* asLevel = Drop(*m_png, copyNoCell, true, FileDropColumn(3), 0, allowed);
    ASSERT_NE(asLevel, nullptr);
    EXPECT_EQ(LevelNames().back(), "Sky.png");
    History().AddUndo(asLevel, UT_String("Drop"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(LevelNames(), (std::vector<std::string>{"Scan", "Voice", "Clip"}));
}

} // namespace
