// Frames of a scene exported by the engine, each alone, played by an independent player against the same frames
// rendered through the camera by our software renderer: at least 98% of the pixels within 24 levels.
//
// QD_SWF_PLAYER_FOLDER: the first test writes each movie and its reference frame there, the player's screenshots are
// taken, and the second test compares them. Without the folder both are skipped.
#include "document/flash/support/FlashExportTestSupport.h"
#include "document/scene/SceneTestSupport.h"

#include "document/flash/FL_FlashExport.h"
#include "document/motion/CInterpolation.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_ColorTransform.h"
#include "foundation/files/PL_FileSpec.h"
#include "graphics/color/CM_PaletteList.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

constexpr int kEnginePlayerWidth = 400;
constexpr int kEnginePlayerHeight = 300;
constexpr int kEnginePlayerFrames[] = {0, 1, 4};

QString EnginePlayerFolder()
{
    return qEnvironmentVariable("QD_SWF_PLAYER_FOLDER");
}

QString EnginePlayerName(int frame)
{
    return QStringLiteral("engine_frame%1").arg(frame);
}

// Five frames: a walker stepping across, a sky band under a colour transform, a sun on a peg moved aside, and 24-
// and 32-bit bitmap levels.
class FlashEnginePlayer : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        m_scene = m_project->GetDopeSheetAt(0);
        using FlashExportTestSupport::AddBoxLevel;
        FlashExportTestSupport::AddSolidPalette(*m_scene->GetPalList(), "Inks", {{81, 200, 20, 20}});
        FlashExportTestSupport::AddSolidPalette(*m_scene->GetPalList(), "Paints",
                                                {{82, 20, 20, 200}, {83, 230, 200, 40}});
        m_scene->AddLevel(FlashExportTestSupport::MakeBitmapLevel("Photo", m_scene->GetNextLevelId(),
                                                                  {"a", "a", "b", "b", "a"}, false, 160, 120));
        std::vector<FlashExportTestSupport::Box> steps;
        for (int frame = 0; frame < 5; ++frame)
            steps.push_back({-2200 + 800 * frame, -1200, -1400 + 800 * frame, -200, 81});
        AddBoxLevel(*m_scene, "Walker", steps);
        auto* tint = new FX_ColorTransform();
        tint->UpdateGreenMultiplicative(new CInterpolation(0, 0.5f, 19, 0.5f));
        tint->UpdateRedAdditive(new CInterpolation(0, 60.0f, 19, 60.0f));
        AS_EffectLevel* const effect = AS_EffectLevel::BuildLevel(UT_String("Tint"), m_scene->GetNextLevelId(), tint);
        m_scene->AddLevel(effect);
        FlashExportTestSupport::Box const sky{-2200, 500, 2200, 1200, 82};
        Under(effect, AddBoxLevel(*m_scene, "Sky", {sky, sky, sky, sky, sky}));
        AS_PegLevelObj* const peg = AS_PegLevelObj::BuildPeg(UT_String("Aside"), m_scene->GetNextLevelId(), 5);
        peg->SetOffsetEW(900);
        m_scene->AddLevel(peg);
        FlashExportTestSupport::Box const sun{-300, -300, 300, 300, 83};
        Under(peg, AddBoxLevel(*m_scene, "Sun", {sun, sun, sun, sun, sun}));
        // The player's canvas renderer takes the colours of a JPEG with alpha, which the format holds multiplied
        // by their alpha, for unmultiplied ones and so multiplies them by alpha twice. Colours up to 80 keep that
        // within the tolerance (80 × a × (1 − a) ≤ 20) while the picture's alpha still shows.
        m_scene->AddLevel(FlashExportTestSupport::MakeBitmapLevel("Bird", m_scene->GetNextLevelId(),
                                                                  {"x", "x", "-", "-", "x"}, true, 64, 48, 80));
    }

    void Under(AS_DopeSheetLevelObj* parent, AS_DopeSheetLevelObj* child)
    {
        AS_SPCompositionOrder& order = *m_scene->GetSPCompositionOrder();
        ASSERT_TRUE(order.ChangeParent(order.GetIdxFromLevelId(child->GetLevelId()),
                                       order.GetIdxFromLevelId(parent->GetLevelId())));
    }

    // The frame alone, as the export's one-frame range writes it.
    bool ExportFrame(int frame, QString const& path)
    {
        AS_SceneExportIterator range;
        range.InitIterator(m_project.get(), false, frame + 1, frame + 1);
        FL_FlashExport engine(true, 12, kEnginePlayerWidth, kEnginePlayerHeight, false, false, 90, false,
                              m_scene->GetPalList(), nullptr, nullptr);
        return FlashExportTestSupport::ExportScenes(engine, range, PL_FileSpec(path.toUtf8().constData()));
    }

    CDopeSheetObj* m_scene = nullptr;
};

} // namespace

TEST_F(FlashEnginePlayer, WritesTheMovies)
{
    if (EnginePlayerFolder().isEmpty())
        GTEST_SKIP() << "scripts/check-slow runs it";
    QDir const folder(EnginePlayerFolder());
    QFile list(folder.filePath("movies.txt"));
    ASSERT_TRUE(list.open(QIODevice::Append | QIODevice::Text));
    QTextStream lines(&list);
    for (int const frame : kEnginePlayerFrames) {
        SCOPED_TRACE(frame);
        QString const name = EnginePlayerName(frame);
        ASSERT_TRUE(ExportFrame(frame, folder.filePath(name + ".swf")));
        QImage const reference =
            FlashExportTestSupport::RenderThroughCamera(*m_scene, frame, kEnginePlayerWidth, kEnginePlayerHeight);
        ASSERT_TRUE(reference.convertToFormat(QImage::Format_RGB32).save(folder.filePath(name + ".png")));
        lines << name << ' ' << kEnginePlayerWidth << ' ' << kEnginePlayerHeight << '\n';
    }
}

TEST(FlashEnginePlayerScreens, ScreenshotsMatchTheSoftwareRenderer)
{
    if (EnginePlayerFolder().isEmpty())
        GTEST_SKIP() << "scripts/check-slow runs it";
    QDir const folder(EnginePlayerFolder());
    for (int const frame : kEnginePlayerFrames) {
        SCOPED_TRACE(frame);
        QString const name = EnginePlayerName(frame);
        QImage const reference(folder.filePath(name + ".png"));
        QImage const shot(folder.filePath(name + ".shot.png"));
        ASSERT_FALSE(shot.isNull()) << "no screenshot";
        double const share = FlashExportTestSupport::ShareAlike(reference, shot);
        EXPECT_GE(share, 0.98);
        std::printf("%s: %.2f%% of the pixels within 24 levels\n", name.toUtf8().constData(), 100 * share);
    }
}
