// A scene seen through a moving camera, with vector, bitmap, text and sound levels, exported as a movie with its
// palettes and imported again into a new scene of the same project: every frame looks as it did, the sound comes back
// on a sound level, the palettes that were there gain no colour, the import's undo leaves the live levels and the
// palettes as they were, byte for byte, and redo shows the import again.
#include "document/flash/support/FlashExportTestSupport.h"
#include "document/scene/SceneTestSupport.h"
#include "document/scene/SoundLevelTestSupport.h"

#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_FlashImport.h"
#include "document/flash/FL_SwfImportService.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CInterpolation.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_ColorTransform.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Rgba.h"
#include "graphics/color/CM_Texture.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kSwfRoundTripWidth = 400;
constexpr int kSwfRoundTripHeight = 300;
constexpr int kSwfRoundTripFrames = 3;
constexpr unsigned kSwfRoundTripTextSize = 240;

class SwfRoundTripTest : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        m_source = m_project->GetDopeSheetAt(0);
        FlashExportTestSupport::AddSolidPalette(*m_source->GetPalList(), "Inks", {{51, 200, 20, 20}, {52, 30, 30, 30}});
        FlashExportTestSupport::AddSolidPalette(*m_source->GetPalList(), "Paints",
                                                {{61, 20, 20, 200}, {62, 230, 200, 40}});
        using FlashExportTestSupport::AddBoxLevel;
        AddBoxLevel(*m_source, "Walker",
                    {{-2000, -1000, -1000, 0, 51}, {-1000, -1000, 0, 0, 51}, {0, -1000, 1000, 0, 51}});
        AddBoxLevel(*m_source, "Post", {{1500, -1500, 1800, 800, 52}, {1500, -1500, 1800, 800, 52}});
        Under(Tint(),
              AddBoxLevel(*m_source, "Sky",
                          {{-2200, 500, 2200, 1200, 61}, {-2200, 500, 2200, 1200, 61}, {-2200, 400, 2200, 1100, 61}}));
        m_source->AddLevel(FlashExportTestSupport::MakeBitmapLevel("Photo", m_source->GetNextLevelId(), {"a", "a", "b"},
                                                                   false, 160, 120));
        AS_PegLevelObj* const peg = AS_PegLevelObj::BuildPeg(UT_String("Shift"), m_source->GetNextLevelId(), 3);
        peg->SetOffsetEW(-600);
        m_source->AddLevel(peg);
        Under(peg, AddBoxLevel(*m_source, "Sun",
                               {{-400, -400, 400, 400, 62}, {-400, -400, 400, 400, 62}, {-400, -400, 400, 400, 62}}));
        FlashExportTestSupport::AddTextLevel(*m_source, "Title", u"Hop", 52, kSwfRoundTripTextSize,
                                             kSwfRoundTripFrames);
        AddVoice();
        AddMovingCamera();
    }

    // An event sound from the first frame on.
    void AddVoice()
    {
        AS_SoundLevel* const level = AS_SoundLevel::BuildLevel(UT_String("Voice"), m_source->GetNextLevelId());
        m_source->AddLevel(level);
        std::vector<unsigned char> const wav = WavBytes(5512, 3000);
        UT_SharedPtr<MMX_SoundData> const sound =
            m_project->GetSoundFileManager()->CreateWithPtr(UT_String("voice.wav"), wav.data(), wav.size());
        ASSERT_GT(level->Import(sound, 0), 0);
    }

    // The scene's camera on a peg that carries it up and to the side, frame by frame.
    void AddMovingCamera()
    {
        AS_PegLevelObj* const dolly = AS_PegLevelObj::BuildPeg(UT_String("Dolly"), m_source->GetNextLevelId(), 3);
        m_source->AddLevel(dolly);
        dolly->GetPegCommon()->GetAttributes().motionPath.Set(
            std::make_unique<C3DInterpolation>(0, C3DPoint(0, 0, 0), 2, C3DPoint(500, 300, 0), false));
        dolly->GetPegCommon()->GetAttributes().motionPath.Get()->DiscretizeCurve(true);
        AS_CameraLevelObj* const camera = AS_CameraLevelObj::BuildCamera(UT_String("Pan"), m_source->GetNextLevelId(),
                                                                         3, kSwfRoundTripWidth, kSwfRoundTripHeight);
        m_source->AddLevel(camera);
        Under(dolly, camera);
        m_source->SetCurrentCamera(camera);
    }

    void TearDown() override
    {
        m_setter.reset();
        OpenProject::TearDown();
    }

    // A colour transform that halves green and blue and adds to red.
    AS_EffectLevel* Tint()
    {
        auto* effect = new FX_ColorTransform();
        effect->UpdateGreenMultiplicative(new CInterpolation(0, 0.5f, 19, 0.5f));
        effect->UpdateBlueMultiplicative(new CInterpolation(0, 0.5f, 19, 0.5f));
        effect->UpdateRedAdditive(new CInterpolation(0, 60.0f, 19, 60.0f));
        AS_EffectLevel* const level = AS_EffectLevel::BuildLevel(UT_String("Tint"), m_source->GetNextLevelId(), effect);
        m_source->AddLevel(level);
        return level;
    }

    void Under(AS_DopeSheetLevelObj* parent, AS_DopeSheetLevelObj* child)
    {
        AS_SPCompositionOrder& order = *m_source->GetSPCompositionOrder();
        ASSERT_TRUE(order.ChangeParent(order.GetIdxFromLevelId(child->GetLevelId()),
                                       order.GetIdxFromLevelId(parent->GetLevelId())));
    }

    bool Export(QString const& path)
    {
        FL_FlashExport engine(true, 12, kSwfRoundTripWidth, kSwfRoundTripHeight, false, true, 90, false,
                              m_source->GetPalList(), nullptr, nullptr);
        return FlashExportTestSupport::ExportProject(engine, *m_project, PL_FileSpec(path.toUtf8().constData()));
    }

    std::unique_ptr<UT_Command> Import(CDopeSheetObj& scene, QString const& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        m_bytes = file.readAll();
        m_setter = std::make_unique<UT_MsgHandlerSetter>(&m_screen);
        std::unique_ptr<UT_Progress> const progress = FL_MakeSilentProgress();
        FL_FlashImportCommand command(m_bytes.data(), static_cast<int>(m_bytes.size()), UT_String("Round.swf"), scene,
                                      *m_project, *progress);
        return std::unique_ptr<UT_Command>(command.Execute());
    }

    // The live levels in their order, the order itself and the palettes; the scene keeps levels an undo took away
    // for the redo, so its own store differs.
    static std::vector<unsigned char> Stored(CDopeSheetObj& scene)
    {
        DB_MemFile file;
        {
            CPersistentStore store(file, true);
            AS_SPCompositionOrder const& order = *scene.GetSPCompositionOrder();
            order.Store(store);
            for (int index = 0; index < order.GetSize(); ++index)
                scene.GetLevelPtr(order.GetLevelId(index))->Store(store);
            scene.GetPalList()->Store(store);
        }
        return BytesOf(file);
    }

    static std::vector<DopeSheetLevelId> LiveLevels(CDopeSheetObj& scene)
    {
        std::vector<DopeSheetLevelId> ids;
        AS_SPCompositionOrder const& order = *scene.GetSPCompositionOrder();
        for (int index = 0; index < order.GetSize(); ++index)
            ids.push_back(order.GetLevelId(index));
        return ids;
    }

    // Each peg's duration with the frames and values of its skewing and velocity keys: the two functions the import
    // does not write itself.
    struct PegKeys
    {
        int duration = 0;
        std::vector<std::pair<double, double>> skewing;
        std::vector<std::pair<double, double>> velocity;
        bool operator==(PegKeys const&) const = default;
    };

    static std::vector<std::pair<double, double>> KeysOf(CFunctionBase const* function)
    {
        std::vector<std::pair<double, double>> keys;
        if (function)
            for (auto const& key : function->GetConstPointList())
                keys.emplace_back(key->GetEW(), key->GetNS());
        return keys;
    }

    static std::vector<PegKeys> PegsOf(CDopeSheetObj& scene)
    {
        std::vector<PegKeys> pegs;
        for (DopeSheetLevelId const id : LiveLevels(scene))
            if (auto* peg = dynamic_cast<AS_PegLevelObj*>(scene.GetLevelPtr(id))) {
                AS_CommonPegLevel::Attributes const& motion = peg->GetPegCommon()->GetAttributes();
                PegKeys const& keys = pegs.emplace_back(
                    PegKeys{peg->GetPegDuration(), KeysOf(motion.skewingAngle.Get()), KeysOf(motion.velocity.Get())});
                double const last = keys.duration - 1;
                EXPECT_EQ(keys.skewing.empty() ? -1 : keys.skewing.back().first, last) << "skewing ends with the peg";
                EXPECT_EQ(keys.velocity.empty() ? -1 : keys.velocity.back().first, last) << "velocity ends with it";
            }
        return pegs;
    }

    static std::vector<std::size_t> ColourCounts(CM_PaletteList const& palettes)
    {
        std::vector<std::size_t> counts;
        for (std::size_t index = 0; index < palettes.GetPaletteCount(); ++index)
            counts.push_back(palettes.GetPalette(index)->GetColorCount());
        return counts;
    }

    // The palettes that were there gained no colour: every colour of the shapes and of the text went back to its
    // own. The one new palette holds the bitmap level's pictures, as textures, and nothing else.
    static void ExpectColoursCameBack(CM_PaletteList const& palettes, std::vector<std::size_t> const& before)
    {
        std::vector<std::size_t> const after = ColourCounts(palettes);
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(std::vector<std::size_t>(after.begin(), after.end() - 1), before);
        CM_Palette const& added = *palettes.GetPalette(palettes.GetPaletteCount() - 1);
        std::vector<CM_Rgba> solids;
        std::size_t textures = 0;
        for (std::size_t index = 0; index < added.GetColorCount(); ++index) {
            if (dynamic_cast<CM_Texture const*>(added.GetColor(index)))
                ++textures;
            else if (auto const* solid = dynamic_cast<CM_Color const*>(added.GetColor(index)))
                solids.push_back(solid->GetColor());
        }
        EXPECT_EQ(textures, 2u) << "the two pictures of the bitmap level";
        for (CM_Rgba const& solid : solids)
            ADD_FAILURE() << "a new solid colour " << int{solid.r} << ", " << int{solid.g} << ", " << int{solid.b}
                          << ", " << int{solid.a};
        EXPECT_EQ(added.GetColorCount(), 2u);
    }

    // The source through its own moving camera; the copy, whose placements carry the camera's motion, through a
    // still one.
    QImage Render(CDopeSheetObj& scene, int frame)
    {
        return FlashExportTestSupport::RenderThroughCamera(scene, frame, kSwfRoundTripWidth, kSwfRoundTripHeight,
                                                           &scene == m_source);
    }

    // The sound levels of the scene, with the frames where their cells start.
    static std::vector<std::vector<std::uint32_t>> SoundStarts(CDopeSheetObj& scene)
    {
        std::vector<std::vector<std::uint32_t>> levels;
        for (DopeSheetLevelId const id : LiveLevels(scene))
            if (auto const* sound = dynamic_cast<AS_SoundLevel const*>(scene.GetLevelPtr(id))) {
                std::vector<std::uint32_t>& starts = levels.emplace_back();
                for (AS_DopeSheetSoundCell const& cell : sound->GetCells())
                    starts.push_back(cell.GetStartFrame());
            }
        return levels;
    }

    // Each frame of the copy against the source's; the pictures are kept for a look when they differ.
    void ExpectFramesAlike(CDopeSheetObj& copy, char const* when)
    {
        for (int frame = 0; frame < kSwfRoundTripFrames; ++frame) {
            QImage const original = Render(*m_source, frame);
            QImage const imported = Render(copy, frame);
            EXPECT_GE(FlashExportTestSupport::ShareAlike(original, imported), 0.98) << when << ", frame " << frame;
            if (::testing::Test::HasFailure()) {
                original.save(m_folder.filePath(QString("original%1.png").arg(frame)));
                imported.save(m_folder.filePath(QString("imported%1.png").arg(frame)));
                m_folder.setAutoRemove(false);
            }
        }
    }

    CDopeSheetObj* m_source = nullptr;
    QTemporaryDir m_folder;
    QByteArray m_bytes;
    UT_RecordingMessageHandler m_screen;
    std::unique_ptr<UT_MsgHandlerSetter> m_setter;
};

} // namespace

TEST_F(SwfRoundTripTest, AnExportedSceneImportsAsItLookedAndUndoRestoresTheSameBytes)
{
    QString const path = m_folder.filePath("round.swf");
    ASSERT_TRUE(Export(path));
    CDopeSheetObj* const copy = AddScene("Copy");
    ASSERT_EQ(copy->GetPalList(), m_source->GetPalList()) << "the scenes share the project's palettes";
    std::vector<std::size_t> const colours = ColourCounts(*copy->GetPalList());
    std::vector<unsigned char> const before = Stored(*copy);
    std::vector<DopeSheetLevelId> const levelsBefore = LiveLevels(*copy);

    std::unique_ptr<UT_Command> undo = Import(*copy, path);
    ASSERT_TRUE(undo);
    ExpectColoursCameBack(*copy->GetPalList(), colours);
    ExpectFramesAlike(*copy, "imported");
    EXPECT_EQ(SoundStarts(*copy), (std::vector<std::vector<std::uint32_t>>{{0}})) << "the voice, from frame 0";
    std::vector<DopeSheetLevelId> const importedLevels = LiveLevels(*copy);
    // Loading states a peg's range as a fixed length (the redo reads the imported pegs back from their stored form);
    // the imported pegs take that form first, which changes nothing they show.
    for (DopeSheetLevelId const id : importedLevels)
        if (auto* peg = dynamic_cast<AS_PegLevelObj*>(copy->GetLevelPtr(id));
            peg && std::find(levelsBefore.begin(), levelsBefore.end(), id) == levelsBefore.end())
            peg->ChangeLoopTypeToFixedLength();
    std::vector<unsigned char> const imported = Stored(*copy);
    std::vector<PegKeys> const importedPegs = PegsOf(*copy);
    ASSERT_FALSE(importedPegs.empty()) << "the moving levels hang under pegs";
    std::unique_ptr<UT_Command> redo(undo->Execute());
    ASSERT_TRUE(redo);
    EXPECT_EQ(Stored(*copy), before);
    std::unique_ptr<UT_Command> again(redo->Execute());
    ASSERT_TRUE(again);
    // Redo brings back what the import made, byte for byte: the pegs' functions too.
    EXPECT_EQ(LiveLevels(*copy), importedLevels);
    EXPECT_EQ(PegsOf(*copy), importedPegs);
    EXPECT_EQ(Stored(*copy), imported);
    ExpectColoursCameBack(*copy->GetPalList(), colours);
    ExpectFramesAlike(*copy, "redone");
}
