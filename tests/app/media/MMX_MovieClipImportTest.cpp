// Movies made by ffmpeg imported into a scene: drawings per distinct picture at the project's frame rate, alpha,
// sound, cancel, refusal and undo.
#include "MovieTestFiles.h"

#include "app/media/MMX_MovieClipImportCommand.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/messages/UT_CollectingMessageHandler.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgb24.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace MMX_MovieClipImportTestParts {

// Counts steps and cancels after a given number of them.
class Progress : public UT_Progress
{
public:
    void SetRange(unsigned, unsigned max, unsigned) override { m_max = max; }
    void NextStep() override { ++m_steps; }
    bool Cancelled() const override { return m_cancelAt >= 0 && m_steps >= m_cancelAt; }
    void SetPos(unsigned) override {}
    void PeekAndPump() override {}
    void SetMsg(UT_String const&) override {}

    int m_steps = 0;
    int m_cancelAt = -1;
    unsigned m_max = 0;
};

QString Video(const char* name, const QStringList& source, const QStringList& codec)
{
    return MovieTestFile(QString::fromLatin1(name), QStringList(source) << codec);
}

QStringList Mjpeg()
{
    return {QStringLiteral("-c:v"), QStringLiteral("mjpeg")};
}

} // namespace MMX_MovieClipImportTestParts

namespace importparts = MMX_MovieClipImportTestParts;

class MMX_MovieClipImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = m_project.get();
        m_scene = m_project->GetDopeSheetAt(0);
        m_project->SetCurrentDopeSheet(m_scene, CAnimationSetObj::kProjectScene);
    }
    void TearDown() override
    {
        CAnimationSetObj::s_pAS = nullptr;
        m_project.reset();
    }

    std::unique_ptr<UT_Command> Import(const QString& path, float alpha = 0.0f, int frameRate = 24)
    {
        EXPECT_FALSE(path.isEmpty());
        MMX_MovieClipImportCommand command(PL_FileSpec(UT_String(path)), UT_String("Clip"), frameRate, alpha, *m_scene,
                                           *m_project, m_progress);
        return std::unique_ptr<UT_Command>(command.Execute());
    }
    // The live levels of the import, by kind.
    AS_BitmapLevelObj* Images() const
    {
        return dynamic_cast<AS_BitmapLevelObj*>(m_scene->FindLevelWithName(UT_String("Clip")));
    }
    AS_SoundLevel* Sound() const
    {
        for (std::size_t i = 0; i < m_scene->GetNumberOfLevel(); ++i) {
            const CDopeSheetObj::LevelListElem& entry = m_scene->GetLevelListElem(i);
            if (!entry.IsDeleted())
                if (auto* sound = dynamic_cast<AS_SoundLevel*>(entry.GetLevel()))
                    return sound;
        }
        return nullptr;
    }
    // How many frames each drawing is held, in exposure order.
    static std::vector<int> Holds(const AS_BitmapLevelObj& level)
    {
        std::vector<int> holds;
        DopeSheetDrawingId last = -1;
        for (unsigned frame = 0; frame < level.GetCellCount(); ++frame) {
            const DopeSheetDrawingId id = level.GetCellDrawingId(frame);
            if (id != last || holds.empty())
                holds.push_back(0);
            ++holds.back();
            last = id;
        }
        return holds;
    }
    static const BM_Bitmap* BitmapAt(const AS_BitmapLevelObj& level, unsigned frame)
    {
        const auto* content = dynamic_cast<const GR_BitmapDrawingObj*>(level.GetDrawing(frame)->GetDrawingObj());
        return content && content->GetBitmap() ? content->GetBitmap()->GetBitmap() : nullptr;
    }

    std::unique_ptr<CAnimationSetObj> m_project;
    CDopeSheetObj* m_scene = nullptr;
    importparts::Progress m_progress;
};

// Two seconds at 10 images a second, at 24 frames a second: 48 frames, 20 drawings held 2 or 3 frames each, RGB.
TEST_F(MMX_MovieClipImportTest, EachPictureIsADrawingHeldUpToTheNext)
{
    const std::unique_ptr<UT_Command> undo =
        Import(importparts::Video("ten.avi", MovieTestPattern(32, 24, 10, 2), importparts::Mjpeg()));
    ASSERT_NE(undo, nullptr);
    AS_BitmapLevelObj* level = Images();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Sound(), nullptr);
    EXPECT_EQ(level->GetCellCount(), 48u);
    const std::vector<int> holds = Holds(*level);
    ASSERT_EQ(holds.size(), 20u);
    for (int hold : holds)
        EXPECT_TRUE(hold == 2 || hold == 3) << hold;
    std::set<DopeSheetDrawingId> drawings;
    for (unsigned frame = 0; frame < 48; ++frame)
        drawings.insert(level->GetCellDrawingId(frame));
    EXPECT_EQ(drawings.size(), 20u);
    const BM_Bitmap* first = BitmapAt(*level, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<const BM_PixelMap<BM_PixelRgb24>*>(first), nullptr);
    EXPECT_EQ(first->GetWidth(), 32u);
    EXPECT_EQ(m_progress.m_max, 48u);
}

// A still held five seconds is one picture: one drawing on all 120 frames.
TEST_F(MMX_MovieClipImportTest, AStillIsOneDrawing)
{
    const QStringList still{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("color=c=red:size=16x16:rate=0.2:duration=5")};
    ASSERT_NE(Import(importparts::Video("still.mov", still, importparts::Mjpeg())), nullptr);
    ASSERT_NE(Images(), nullptr);
    EXPECT_EQ(Images()->GetCellCount(), 120u);
    EXPECT_EQ(Holds(*Images()), std::vector<int>{120});
}

// Alpha: a 32-bit source keeps its own, an override sets every pixel's, other sources have none.
TEST_F(MMX_MovieClipImportTest, AlphaIsKeptOnlyFrom32BitSourcesOrSetByTheOverride)
{
    const QStringList halfClear{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("color=c=0x20408080:size=16x16:rate=4:duration=0.5,format=argb")};
    const QString argb = importparts::Video(
        "alpha.mov", halfClear,
        {QStringLiteral("-c:v"), QStringLiteral("qtrle"), QStringLiteral("-pix_fmt"), QStringLiteral("argb")});
    const QString plain = importparts::Video("plain.mov", MovieTestPattern(16, 16, 4, 0.5), importparts::Mjpeg());
    const struct
    {
        const QString* path;
        float alpha;
        int expected; // -1: no alpha channel
    } cases[] = {{&argb, 0.0f, 0x80},  {&argb, 100.0f, 0x80}, {&argb, 50.0f, 128},
                 {&plain, 50.0f, 128}, {&plain, 0.0f, -1},    {&plain, 20.0f, 51}};
    for (const auto& c : cases) {
        SetUp();
        ASSERT_NE(Import(*c.path, c.alpha), nullptr);
        const BM_Bitmap* bitmap = BitmapAt(*Images(), 0);
        ASSERT_NE(bitmap, nullptr);
        const auto* rgba = dynamic_cast<const BM_PixelMap<BM_PixelRgba32>*>(bitmap);
        if (c.expected < 0) {
            EXPECT_EQ(rgba, nullptr) << c.alpha;
            continue;
        }
        ASSERT_NE(rgba, nullptr) << c.alpha;
        for (unsigned y : {0u, 7u, 15u})
            EXPECT_EQ(rgba->GetPixelAt(y, y)->m_alpha, c.expected) << c.alpha;
        if (c.path == &argb && c.alpha == 0.0f) {
            EXPECT_EQ(rgba->GetPixelAt(3, 3)->m_red, 0x20);
            EXPECT_EQ(rgba->GetPixelAt(3, 3)->m_green, 0x40);
        }
        TearDown();
    }
}

// Sound: a movie with sound gives a sound level too, in every container the import offers; sound alone gives only
// the sound level.
TEST_F(MMX_MovieClipImportTest, SoundBecomesASoundLevel)
{
    // MPEG-1 takes only the standard rates.
    const QStringList picture = MovieTestPattern(16, 16, 25, 1);
    const struct
    {
        const char* name;
        QStringList arguments;
        bool images;
    } cases[] = {
        {"sound.mov",
         QStringList(picture) << MovieTestTone(1) << importparts::Mjpeg() << QStringLiteral("-c:a")
                              << QStringLiteral("pcm_s16le"),
         true},
        {"sound.mpg",
         QStringList(picture) << MovieTestTone(1) << QStringLiteral("-c:v") << QStringLiteral("mpeg1video")
                              << QStringLiteral("-c:a") << QStringLiteral("mp2"),
         true},
        {"sound.avi",
         QStringList(picture) << MovieTestTone(1) << importparts::Mjpeg() << QStringLiteral("-c:a")
                              << QStringLiteral("pcm_s16le"),
         true},
        {"only.mov", MovieTestTone(1) << QStringLiteral("-c:a") << QStringLiteral("pcm_s16le"), false},
    };
    for (const auto& c : cases) {
        SetUp();
        const QString path = MovieTestFile(QString::fromLatin1(c.name), c.arguments);
        ASSERT_FALSE(path.isEmpty()) << c.name;
        ASSERT_NE(Import(path), nullptr) << c.name;
        EXPECT_EQ(Images() != nullptr, c.images) << c.name;
        AS_SoundLevel* sound = Sound();
        ASSERT_NE(sound, nullptr) << c.name;
        TearDown();
    }
}

// Cancelling while drawings are made leaves no level and nothing to undo.
TEST_F(MMX_MovieClipImportTest, CancelLeavesNothing)
{
    m_progress.m_cancelAt = 10;
    const QStringList source = QStringList(MovieTestPattern(16, 16, 10, 1)) << MovieTestTone(1);
    EXPECT_EQ(Import(importparts::Video("cancel.mov", source,
                                        QStringList(importparts::Mjpeg())
                                            << QStringLiteral("-c:a") << QStringLiteral("pcm_s16le"))),
              nullptr);
    EXPECT_EQ(Images(), nullptr);
    EXPECT_EQ(Sound(), nullptr);
}

// Pictures that would take more than half the memory are refused before anything is made, naming the size.
TEST_F(MMX_MovieClipImportTest, AnImportTooLargeForMemoryIsRefusedFirst)
{
    const UT_Hook<std::function<std::uint64_t()>>::ScopedOverride small(
        MMX_MovieClipImportCommand::PhysicalMemoryHook(), [] { return std::uint64_t(64) << 20; });
    const QString path = importparts::Video("big.mov", MovieTestPattern(640, 480, 25, 4), importparts::Mjpeg());
    try {
        Import(path);
        ADD_FAILURE();
    } catch (const std::runtime_error& refused) {
        // 96 frames of 640 × 480 RGB are 84.4 MB, against 64 MB.
        EXPECT_NE(std::string(refused.what()).find("85 MB"), std::string::npos) << refused.what();
        EXPECT_NE(std::string(refused.what()).find("64 MB"), std::string::npos) << refused.what();
    }
    EXPECT_EQ(Images(), nullptr);
    EXPECT_EQ(m_progress.m_steps, 0);
}

// A file that is no movie is refused with the reason and leaves nothing.
TEST_F(MMX_MovieClipImportTest, ANonMovieThrowsItsReason)
{
    EXPECT_THROW(Import(QStringLiteral(QD_TEST_DATA_DIR "/nonexistent.mov")), std::runtime_error);
    EXPECT_EQ(Images(), nullptr);
}

// Undo takes both levels away, redo brings them back with their drawings.
TEST_F(MMX_MovieClipImportTest, UndoAndRedo)
{
    const QStringList source = QStringList(MovieTestPattern(16, 16, 10, 1)) << MovieTestTone(1);
    std::unique_ptr<UT_Command> undo = Import(
        importparts::Video("undo.mov", source,
                           QStringList(importparts::Mjpeg()) << QStringLiteral("-c:a") << QStringLiteral("pcm_s16le")));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(Images(), nullptr);
    ASSERT_NE(Sound(), nullptr);
    std::unique_ptr<UT_Command> redo(undo->Execute());
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(Images(), nullptr);
    EXPECT_EQ(Sound(), nullptr);
    std::unique_ptr<UT_Command> again(redo->Execute());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(Images(), nullptr);
    EXPECT_NE(Sound(), nullptr);
    EXPECT_EQ(Holds(*Images()).size(), 10u);
    EXPECT_NE(BitmapAt(*Images(), 0), nullptr);
}

// Movies with their sound, two seconds at 12 frames a second: 24 cells of pictures and a sound level of as many
// cells from the first frame, whatever the container and sound codec (AAC, whose decoder pads its last packet,
// included), and no message.
TEST_F(MMX_MovieClipImportTest, PicturesAndSoundAreImportedFromEachContainer)
{
    const QStringList source = QStringList(MovieTestPattern(16, 16, 12, 2)) << MovieTestTone(2);
    const struct
    {
        const char* name;
        QStringList codecs;
    } cases[] = {
        {"h264-aac.mp4",
         {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-c:a"), QStringLiteral("aac"),
          QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")}},
        {"h264-aac.m4v",
         {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-c:a"), QStringLiteral("aac"),
          QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")}},
        {"mjpeg-pcm.mov", QStringList(importparts::Mjpeg()) << QStringLiteral("-c:a") << QStringLiteral("pcm_s16le")},
    };
    for (const auto& c : cases) {
        SetUp();
        UT_CollectingMessageHandler messages;
        const UT_MsgHandlerSetter collect(&messages);
        const QString path = importparts::Video(c.name, source, c.codecs);
        ASSERT_FALSE(path.isEmpty()) << c.name;
        ASSERT_NE(Import(path, 0.0f, 12), nullptr) << c.name;
        ASSERT_NE(Images(), nullptr) << c.name;
        EXPECT_EQ(Images()->GetCellCount(), 24u) << c.name;
        ASSERT_NE(Sound(), nullptr) << c.name;
        EXPECT_EQ(Sound()->FirstFrame(), 0) << c.name;
        EXPECT_EQ(Sound()->LastFrame(), 23) << c.name;
        UT_String said;
        EXPECT_FALSE(messages.GetMessages(said)) << said.utf8();
        TearDown();
    }
}

// A sound that cannot be read (a rate beyond what sounds may have) leaves the pictures imported, and says so.
TEST_F(MMX_MovieClipImportTest, AnUnreadableSoundLeavesThePicturesAndSaysSo)
{
    UT_CollectingMessageHandler messages;
    const UT_MsgHandlerSetter collect(&messages);
    const QString path =
        importparts::Video("too-fast.mov",
                           QStringList(MovieTestPattern(16, 16, 12, 1))
                               << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                               << QStringLiteral("sine=frequency=440:sample_rate=800000:duration=1"),
                           QStringList(importparts::Mjpeg()) << QStringLiteral("-c:a") << QStringLiteral("pcm_s16le"));
    ASSERT_FALSE(path.isEmpty());
    std::unique_ptr<UT_Command> undo = Import(path, 0.0f, 12);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(Images(), nullptr);
    EXPECT_EQ(Images()->GetCellCount(), 12u);
    EXPECT_EQ(Sound(), nullptr);
    UT_String said;
    ASSERT_TRUE(messages.GetMessages(said));
    EXPECT_NE(said.utf8().find("sound"), std::string::npos) << said.utf8();
    EXPECT_NE(said.utf8().find("too-fast.mov"), std::string::npos) << said.utf8();
}

// A movie cut short where its index should be says the file is damaged, not a codec error's number.
TEST_F(MMX_MovieClipImportTest, ATruncatedMp4SaysItIsDamaged)
{
    const QString whole =
        importparts::Video("whole.mp4", QStringList(MovieTestPattern(16, 16, 12, 1)) << MovieTestTone(1),
                           {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-c:a"),
                            QStringLiteral("aac"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")});
    ASSERT_FALSE(whole.isEmpty());
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    for (const qsizetype kept : {bytes.size() / 2, qsizetype(40)}) {
        const QString cut = whole + QStringLiteral(".%1.mp4").arg(kept);
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(kept));
        out.close();
        try {
            Import(cut);
            ADD_FAILURE() << kept;
        } catch (const std::runtime_error& refused) {
            const std::string reason = refused.what();
            EXPECT_NE(reason.find("damaged"), std::string::npos) << reason;
            EXPECT_EQ(reason.find("8961"), std::string::npos) << reason;
        }
        EXPECT_EQ(Images(), nullptr);
        EXPECT_EQ(Sound(), nullptr);
    }
}

// A picture the decoder refuses (its JPEG bytes wiped inside an intact file) is left out and the import says how many:
// the picture before it is held in its place.
TEST_F(MMX_MovieClipImportTest, APictureTheDecoderRefusesIsCountedInTheMessages)
{
    UT_CollectingMessageHandler messages;
    const UT_MsgHandlerSetter collect(&messages);
    const QString whole = importparts::Video("one-bad.avi", MovieTestPattern(16, 16, 12, 1), importparts::Mjpeg());
    ASSERT_FALSE(whole.isEmpty());
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // Each picture is a JPEG of its own: wipe the fifth from its start marker to just before the next one's chunk.
    const QByteArray startOfImage("\xFF\xD8\xFF", 3);
    std::vector<qsizetype> starts;
    for (qsizetype at = bytes.indexOf(startOfImage); at >= 0; at = bytes.indexOf(startOfImage, at + 1))
        starts.push_back(at);
    ASSERT_GE(starts.size(), 6u);
    const qsizetype chunkHeader = 9; // the next chunk's id and length, and a byte of padding
    std::fill(bytes.begin() + starts[4], bytes.begin() + starts[5] - chunkHeader, '\0');
    const QString damaged = whole + QStringLiteral(".wiped.avi");
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    std::unique_ptr<UT_Command> undo = Import(damaged, 0.0f, 12);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(Images(), nullptr);
    EXPECT_EQ(Images()->GetCellCount(), 12u);
    EXPECT_EQ(Holds(*Images()).size(), 11u);
    UT_String said;
    ASSERT_TRUE(messages.GetMessages(said));
    EXPECT_NE(said.utf8().find("One picture of the movie"), std::string::npos) << said.utf8();
    EXPECT_NE(said.utf8().find("one-bad.avi.wiped.avi"), std::string::npos) << said.utf8();
}
