// Scenes written as animated SVG: the tracks of the exposure as exact text, a document that validators and other
// renderers take, and a file that is either complete or absent.
#include "document/flash/support/FlashExportTestSupport.h"
#include "document/scene/CompositionTestSupport.h"
#include "document/scene/SceneTestSupport.h"

#include "document/import/IM_QdsToPlazmic.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/database/FaultyFileSystem.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_Progress.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <functional>
#include <string>
#include <vector>

namespace IM_QdsToPlazmicTestParts {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr std::int64_t kRed = 81;
constexpr std::int64_t kBlue = 82;
constexpr std::int64_t kSeeThrough = 83;

// A peg placed by one matrix per frame (the last one beyond).
class SteppingPeg : public FixedPeg
{
public:
    SteppingPeg(DopeSheetLevelId id, std::vector<VS_Matrix> steps)
        : FixedPeg(id, VS_Matrix()), m_steps(std::move(steps))
    {
    }
    void GetMatrix(VS_Matrix& matrix, double frame) override
    {
        auto const index = std::min(static_cast<std::size_t>(frame < 0 ? 0 : frame), m_steps.size() - 1);
        matrix = m_steps[index];
    }

private:
    std::vector<VS_Matrix> m_steps;
};

// Counts the steps and cancels after a number of them.
class CancellingProgress : public UT_Progress
{
public:
    explicit CancellingProgress(unsigned int cancelAfter) : m_cancelAfter(cancelAfter) {}
    void SetRange(unsigned int, unsigned int max, unsigned int) override { m_max = max; }
    void NextStep() override { ++m_steps; }
    bool Cancelled() const override { return m_steps >= m_cancelAfter; }
    void SetPos(unsigned int) override {}
    void PeekAndPump() override {}
    void SetMsg(UT_String const&) override {}

    unsigned int m_cancelAfter;
    unsigned int m_steps = 0;
    unsigned int m_max = 0;
};

PL_FileSpec SpecOf(QString const& path)
{
    return PL_FileSpec(path.toUtf8().constData());
}

std::string ReadText(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// The animation part of every track (its animateTransform and animate elements), in file order.
std::vector<std::string> TracksOf(std::string const& text)
{
    std::vector<std::string> tracks;
    for (std::size_t at = text.find("<animateTransform"); at != std::string::npos;
         at = text.find("<animateTransform", at + 1)) {
        std::size_t const end = text.find("</g>\n", at);
        tracks.push_back(text.substr(at, end - at));
    }
    return tracks;
}

std::string Repeat(std::string const& item, int times, char separator)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += (i > 0 ? std::string(1, separator) : std::string()) + item;
    return out;
}

std::string Track(int begin, int dur, std::string const& keyTimes, std::string const& values, int drawing,
                  std::string const& visibilityTimes, std::string const& visibility)
{
    return "<animateTransform attributeName=\"transform\" begin=\"" + std::to_string(begin) + "ms\" dur=\"" +
           std::to_string(dur) + "ms\" calcMode=\"discrete\" keyTimes=\"" + keyTimes + "\" values=\"" + values +
           "\" fill=\"freeze\" />\n<animate xlink:href=\"#drawing" + std::to_string(drawing) +
           "\" attributeName=\"visibility\" begin=\"" + std::to_string(begin) + "ms\" dur=\"" + std::to_string(dur) +
           "ms\" keyTimes=\"" + visibilityTimes + "\" fill=\"freeze\" values=\"" + visibility + "\"/>\n";
}

class SvgSceneExport : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        m_scene = m_project->GetDopeSheetAt(0);
        FlashExportTestSupport::AddSolidPalette(*m_scene->GetPalList(), "Inks",
                                                {{kRed, 200, 20, 20}, {kBlue, 20, 20, 200}});
        CM_Palette* const palette = m_scene->GetPalList()->CreateNewPalette(UT_String("Glass"), UT_String("Normal"));
        auto glass = std::make_unique<CM_Color>(UT_String("Glass"), CM_Color::kSolid, kSeeThrough, true);
        glass->AddColorMarker(CM_GradientData(0.0, CM_Rgba(20, 200, 20, 128)));
        palette->AddColor(std::move(glass));
        ASSERT_TRUE(m_folder.isValid());
    }

    // A vector level of the drawings (each a list of strokes) whose cells show the drawing of that index, -1 none.
    AS_VectorGraphicLevelObj* AddLevel(char const* name, std::vector<std::vector<GR_StrokeData>> const& drawings,
                                       std::vector<int> const& cells)
    {
        AS_VectorGraphicLevelObj* const level =
            AS_VectorGraphicLevelObj::BuildLevel(UT_String(name), m_scene->GetNextLevelId());
        m_scene->AddLevel(level);
        level->SetPalList(m_scene->GetPalList());
        std::vector<DopeSheetDrawingId> ids;
        for (std::size_t index = 0; index < drawings.size(); ++index) {
            DopeSheetDrawingId const id = level->CreateDrawing(UT_String(std::to_string(index + 1).c_str()));
            auto* content = new GR_VectorDrawingObj();
            GR_Layer* const layer = DrawingTestSupport::AddLayerOnTop(*content);
            for (GR_StrokeData const& stroke : drawings[index])
                DrawingTestSupport::AddStroke(*layer, stroke);
            level->GetDrawing(id)->SetDrawingObj(content);
            ids.push_back(id);
        }
        for (unsigned frame = 0; frame < cells.size(); ++frame)
            if (cells[frame] >= 0)
                level->SetCellDrawingId(ids[static_cast<std::size_t>(cells[frame])], frame);
        return level;
    }

    static std::vector<GR_StrokeData> Box(double x0, double y0, double x1, double y1, std::int64_t ink)
    {
        namespace support = DrawingTestSupport;
        return {support::MakeStrokeData(support::MakeRectanglePath(x0, y0, x1, y1), support::MakeColor(ink))};
    }

    static std::vector<GR_StrokeData> Line(std::initializer_list<GR_Point2d> points, std::int64_t ink,
                                           float thickness = 40.0f)
    {
        namespace support = DrawingTestSupport;
        return {
            support::MakeStrokeData(support::MakePolylinePath(points), {}, {}, support::MakeThickLine(ink, thickness))};
    }

    AS_PegLevelObj* AddPeg(std::vector<VS_Matrix> steps, AS_DopeSheetLevelObj* child)
    {
        auto* peg = new SteppingPeg(m_scene->GetNextLevelId(), std::move(steps));
        m_scene->AddLevel(peg);
        AS_SPCompositionOrder& order = *m_scene->GetSPCompositionOrder();
        EXPECT_TRUE(order.ChangeParent(order.GetIdxFromLevelId(child->GetLevelId()),
                                       order.GetIdxFromLevelId(peg->GetLevelId())));
        return peg;
    }

    // The scene written with the four steps; the text, empty when no file was written.
    std::string Export(QString const& name = "scene.svg", int fps = 24, UT_Progress* progress = nullptr,
                       int width = kWidth, int height = kHeight)
    {
        m_exporter = std::make_unique<IM_QdsToPlazmic>(progress, width, height);
        m_exporter->PrepareScene(*m_scene, false, nullptr);
        m_path = m_folder.filePath(name);
        if (m_exporter->BeginExport(*m_scene, SpecOf(m_path), fps)) {
            m_exporter->ExportScene(*m_scene, false, nullptr);
            m_exporter->EndExport();
        }
        return ReadText(m_path);
    }

    QStringList FolderEntries() const
    {
        return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    CDopeSheetObj* m_scene = nullptr;
    QTemporaryDir m_folder;
    QString m_path;
    std::unique_ptr<IM_QdsToPlazmic> m_exporter;
};

TEST_F(SvgSceneExport, FrameDurationFromTheFrameRate)
{
    for (auto const& [fps, duration] :
         std::vector<std::pair<int, int>>{{24, 41}, {25, 40}, {30, 33}, {12, 83}, {0, 1000}}) {
        SCOPED_TRACE(fps);
        IM_QdsToPlazmic exporter(nullptr, kWidth, kHeight);
        EXPECT_EQ(exporter.GetFrameDuration(), 125);
        ASSERT_TRUE(exporter.BeginExport(*m_scene, SpecOf(m_folder.filePath("t.svg")), fps));
        EXPECT_EQ(exporter.GetFrameDuration(), duration);
    }
    // Never ended: nothing is left behind.
    EXPECT_TRUE(FolderEntries().isEmpty());
}

// A drawing shown unchanged on every frame of ten is one track, visible to the end.
TEST_F(SvgSceneExport, AStillDrawingIsOneTrack)
{
    AddLevel("Still", {Box(-500, -500, 500, 500, kRed)}, std::vector<int>(10, 0));
    std::string const text = Export();
    EXPECT_NE(
        text.find("\n<g id=\"drawing0\" visibility=\"hidden\" >\n"
                  "  <path stroke=\"rgb(200,20,20)\" fill=\"rgb(200,20,20)\" d=\"M 40 40 L -40 40 L -40 -40 L 40 -40 "
                  "z\" />\n</g>\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(TracksOf(text), std::vector<std::string>{Track(
                                  0, 410, "0.0000;0.1000;0.2000;0.3000;0.4000;0.5000;0.6000;0.7000;0.8000;0.9000;1",
                                  Repeat("200,150", 11, ';'), 0, "0.0000;1.0000", "visible;visible")});
}

// The same drawing on frames 0 to 2 and 5 to 6 of a ten-frame scene: one track of two runs, hidden after the last.
TEST_F(SvgSceneExport, AGapSplitsTheTrackIntoRuns)
{
    AddLevel("Tail", {Box(1000, 1000, 1500, 1500, kBlue)}, std::vector<int>(10, 0));
    AddLevel("Blink", {Box(-500, -500, 500, 500, kRed)}, {0, 0, 0, -1, -1, 0, 0});
    std::vector<std::string> const tracks = TracksOf(Export());
    std::string const blink = Track(0, 287, "0.0000;0.1429;0.2857;0.7143;0.8571;1", Repeat("200,150", 6, ';'), 1,
                                    "0.0000;0.4286;0.7143;1.0000", "visible;hidden;visible;hidden");
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), blink), 1) << ::testing::PrintToString(tracks);
}

// A level moved between two frames keeps its symbol: one track with both positions.
TEST_F(SvgSceneExport, AMovedLevelIsOneTrackWithBothPositions)
{
    AS_DopeSheetLevelObj* const level = AddLevel("Walker", {Box(-500, -500, 500, 500, kRed)}, {0, 0});
    AddPeg({VS_Matrix(), VS_Matrix::CreateTranslate(VS_Vector(500.0f, 250.0f, 0.0f))}, level);
    EXPECT_EQ(TracksOf(Export()), std::vector<std::string>{Track(0, 82, "0.0000;0.5000;1", "200,150;240,129;240,129", 0,
                                                                 "0.0000;1.0000", "visible;visible")});
}

// A level scaled between two frames shows two symbols: two tracks of one frame each, each its own drawing group.
TEST_F(SvgSceneExport, AScaledLevelIsTwoSymbols)
{
    AS_DopeSheetLevelObj* const level = AddLevel("Grower", {Box(-500, -500, 500, 500, kRed)}, {0, 0});
    AddPeg({VS_Matrix(), VS_Matrix::CreateScale(VS_Vector(2.0f, 2.0f, 1.0f))}, level);
    std::string const text = Export();
    EXPECT_EQ(TracksOf(text),
              (std::vector<std::string>{
                  Track(0, 41, "0.0000;1", "200,150;200,150", 0, "0.0000;1.0000", "visible;hidden"),
                  Track(41, 41, "0.0000;1", "200,150;200,150", 1, "0.0000;1.0000", "visible;visible")}));
    EXPECT_NE(text.find("d=\"M 80 80 L -80 80 L -80 -80 L 80 -80 z\""), std::string::npos) << text;
}

// Thick lines are written as polylines in their colour; colours that are not opaque keep their alpha.
TEST_F(SvgSceneExport, LinesAndSeeThroughColours)
{
    AddLevel("Lines", {[] {
                 std::vector<GR_StrokeData> strokes = Line({{-1000, 0}, {0, 500}, {1000, 0}}, kBlue);
                 std::vector<GR_StrokeData> glass = Box(-500, -1500, 500, -1000, kSeeThrough);
                 strokes.insert(strokes.end(), glass.begin(), glass.end());
                 return strokes;
             }()},
             {0});
    std::string const text = Export();
    EXPECT_NE(text.find("  <polyline fill=\"none\" stroke=\"rgb(20,20,200)\" points=\"-80 0 0 -40 80 0 \" />"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<path stroke=\"rgb(20,200,20)\" fill=\"rgb(20,200,20)\" stroke-opacity=\"0.5020\" "
                        "fill-opacity=\"0.5020\" d=\""),
              std::string::npos)
        << text;
}

// A document validators and browsers take as SVG 1.1: namespaces declared, no document type naming a local file.
TEST_F(SvgSceneExport, TheDocumentIsValidXml)
{
    AddLevel("Blink", {Box(-500, -500, 500, 500, kRed)}, {0, -1, 0});
    std::string const text = Export();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find("<!DOCTYPE"), std::string::npos);
    EXPECT_EQ(text.substr(0, text.find("<title>")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
              "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"400\" height=\"300\" "
              "viewBox=\"0 0 400 300\">\n");
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start("xmllint", {"--noout", m_path});
    ASSERT_TRUE(lint.waitForFinished(30000)) << "xmllint (libxml2-utils) is missing";
    // xmllint exits 0 on namespace errors too: only its silence means a clean document.
    EXPECT_EQ(lint.readAll().toStdString(), "");
    EXPECT_EQ(lint.exitCode(), 0);
}

// The C library's locale has no say in the numbers: a German decimal comma would break every fraction.
TEST_F(SvgSceneExport, NumbersIgnoreTheLocale)
{
    AddLevel("Blink", {Box(-500, -500, 500, 500, kSeeThrough)}, {0, 0, -1, 0, 0, 0, 0});
    std::string const plain = Export("plain.svg");
    ASSERT_NE(plain.find("0.2857"), std::string::npos);
    std::string const before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not generated (scripts/setup does it)";
    std::string const german = Export("german.svg");
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(german, plain);
}

// Bitmap and media levels cannot be written; they are named once each in one message, not dropped silently.
TEST_F(SvgSceneExport, LeftOutLevelsAreNamedInOneMessage)
{
    AddLevel("Drawn", {Box(-500, -500, 500, 500, kRed)}, {0, 0, 0});
    m_scene->AddLevel(
        FlashExportTestSupport::MakeBitmapLevel("Photo", m_scene->GetNextLevelId(), {"a", "b", "a"}, false));
    m_scene->AddLevel(
        FlashExportTestSupport::MakeBitmapLevel("Bird", m_scene->GetNextLevelId(), {"x", "-", "x"}, true));
    ASSERT_FALSE(Export().empty());
    std::string const message = m_exporter->GetLeftOutMessage().utf8();
    EXPECT_NE(message.find("Photo, Bird"), std::string::npos) << message;
    EXPECT_EQ(message.find("Photo", message.find("Photo") + 1), std::string::npos) << message;

    SetUp();
    AddLevel("Drawn", {Box(-500, -500, 500, 500, kRed)}, {0});
    ASSERT_FALSE(Export().empty());
    EXPECT_TRUE(m_exporter->GetLeftOutMessage().empty());
}

// A cancel at any step leaves the user's old file as it was, no temporary beside it, and says why.
TEST_F(SvgSceneExport, ACancelLeavesNoFile)
{
    AddLevel("Blink", {Box(-500, -500, 500, 500, kRed)}, {0, 0, -1, 0});
    CancellingProgress counting(1000000);
    ASSERT_FALSE(Export("count.svg", 24, &counting).empty());
    ASSERT_GT(counting.m_steps, 2u);
    QFile::remove(m_path);

    for (unsigned int const cancelAfter : {0u, 1u, counting.m_steps - 1}) {
        SCOPED_TRACE(cancelAfter);
        QString const target = m_folder.filePath("scene.svg");
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        CancellingProgress progress(cancelAfter);
        EXPECT_EQ(Export("scene.svg", 24, &progress), "old");
        EXPECT_EQ(FolderEntries(), QStringList{"scene.svg"});
        EXPECT_FALSE(m_exporter->GetError().empty());
    }
}

// A folder that cannot be written and a step of the file system that fails leave nothing, and say why.
TEST_F(SvgSceneExport, AFailedWriteLeavesNoFile)
{
    AddLevel("Still", {Box(-500, -500, 500, 500, kRed)}, {0, 0});
    IM_QdsToPlazmic exporter(nullptr, kWidth, kHeight);
    EXPECT_FALSE(exporter.BeginExport(*m_scene, SpecOf(m_folder.filePath("missing/scene.svg")), 24));
    EXPECT_FALSE(exporter.GetError().empty());
    EXPECT_FALSE(exporter.ExportScene(*m_scene, false, nullptr));
    EXPECT_FALSE(exporter.EndExport());
    EXPECT_TRUE(FolderEntries().isEmpty());

    struct Row
    {
        char const* name;
        FaultyFileSystem::Kind kind;
        int error;
    };
    for (Row const& row :
         {Row{"create", FaultyFileSystem::kCreate, EACCES}, Row{"full disk", FaultyFileSystem::kWrite, ENOSPC},
          Row{"sync", FaultyFileSystem::kSync, EIO}, Row{"rename", FaultyFileSystem::kRename, EXDEV}}) {
        SCOPED_TRACE(row.name);
        FaultyFileSystem fileSystem;
        fileSystem.FailCall(row.kind, 1, row.error);
        FileSystemGuard guard(&fileSystem);
        EXPECT_EQ(Export(), "");
        EXPECT_FALSE(m_exporter->GetError().empty());
        EXPECT_TRUE(FolderEntries().isEmpty());
    }
}

// The temporary name beside the target never empties a file of the user's that happens to bear it.
TEST_F(SvgSceneExport, AFileNamedLikeTheTemporaryIsKept)
{
    AddLevel("Still", {Box(-500, -500, 500, 500, kRed)}, {0});
    QFile user(m_folder.filePath("scene.svg.1.part"));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("keep");
    user.close();
    EXPECT_NE(Export().find("</svg>\n"), std::string::npos);
    EXPECT_EQ(ReadText(m_folder.filePath("scene.svg.1.part")), "keep");
    EXPECT_EQ(FolderEntries(), (QStringList{"scene.svg", "scene.svg.1.part"}));
}

// Each drawing group alone, placed where its track starts, drawn by an independent SVG renderer: it agrees with our
// software renderer's frame on 98% of the pixels.
TEST_F(SvgSceneExport, AnIndependentRendererDrawsEachGroupAsTheSceneShowsIt)
{
    namespace support = DrawingTestSupport;
    // A hole is a region whose colour is the no-colour id; thick lines are written as hair lines, so a thin one.
    // The merge resolves a region seen with several colours to the colour object at the highest address, so the
    // hole's colour is made after the ring's, in an order that no compiler's order of arguments changes.
    std::vector<GR_StrokeData> ring = Box(-900, -700, 900, 700, kRed);
    UT_SharedPtr<GR_Color> const outside = support::MakeColor(kRed);
    UT_SharedPtr<GR_Color> const hole = support::MakeColor(CM_kNoColorId);
    ring.push_back(support::MakeStrokeData(support::MakeRectanglePath(-400, -300, 400, 300), hole, outside));
    std::vector<GR_StrokeData> lines = Line({{-1200, -600}, {0, 900}, {1200, -600}}, kBlue, 8.0f);
    std::vector<GR_StrokeData> glass = Box(-300, -300, 700, 300, kSeeThrough);
    lines.insert(lines.end(), glass.begin(), glass.end());
    AS_DopeSheetLevelObj* const level =
        AddLevel("Shapes", {Box(-1500, -1000, 1000, 500, kBlue), ring, lines}, {0, 1, 2, 1});
    VS_Matrix turned = VS_Matrix::CreateScale(VS_Vector(1.5f, 1.5f, 1.0f));
    turned.RotateZ(0.5f);
    turned.Translate(-400.0f, 200.0f, 0.0f);
    AddPeg({VS_Matrix(), VS_Matrix::CreateTranslate(VS_Vector(700.0f, -300.0f, 0.0f)), turned,
            VS_Matrix::CreateTranslate(VS_Vector(-900.0f, 600.0f, 0.0f))},
           level);
    // The software renderer fits a wide frame into a square one; a square frame it shows as the camera does.
    constexpr int kSide = 300;
    std::unique_ptr<AS_CameraLevelObj> const camera(
        AS_CameraLevelObj::BuildCamera(UT_String(), kNoLevelId, 1, kSide, kSide));
    m_scene->SetCurrentCamera(camera.get());
    std::string const text = Export("scene.svg", 24, nullptr, kSide, kSide);
    ASSERT_FALSE(text.empty());

    QRegularExpression const track("<g>\\n(\\n<g id=\"(drawing\\d+)\" visibility=\"hidden\" >\\n.*?</g>\\n)"
                                   "<animateTransform [^>]*begin=\"(\\d+)ms\"[^>]*values=\"(-?\\d+),(-?\\d+);",
                                   QRegularExpression::DotMatchesEverythingOption);
    int groups = 0;
    for (auto match = track.globalMatch(QString::fromStdString(text)); match.hasNext(); ++groups) {
        QRegularExpressionMatch const found = match.next();
        int const frame = found.captured(3).toInt() / m_exporter->GetFrameDuration();
        SCOPED_TRACE(found.captured(2).toStdString() + " at frame " + std::to_string(frame));
        QString group = found.captured(1);
        group.replace("visibility=\"hidden\"", "visibility=\"visible\"");
        QString const alone = QString::fromStdString(text.substr(0, text.find("<g>\n"))) +
                              QString("<g transform=\"translate(%1,%2)\">").arg(found.captured(4), found.captured(5)) +
                              group + "</g>\n</svg>\n";
        QString const svgPath = m_folder.filePath(found.captured(2) + ".svg");
        QString const pngPath = m_folder.filePath(found.captured(2) + ".png");
        QFile file(svgPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(alone.toUtf8());
        file.close();
        QProcess rsvg;
        rsvg.start("rsvg-convert",
                   {"-w", QString::number(kSide), "-h", QString::number(kSide), "-b", "white", "-o", pngPath, svgPath});
        ASSERT_TRUE(rsvg.waitForFinished(30000)) << "rsvg-convert (librsvg2-bin) is missing";
        ASSERT_EQ(rsvg.exitCode(), 0) << rsvg.readAllStandardError().toStdString();
        QImage const drawn(pngPath);
        QImage const reference = FlashExportTestSupport::RenderThroughCamera(*m_scene, frame, kSide, kSide, true);
        double const share = FlashExportTestSupport::ShareAlike(reference, drawn);

        EXPECT_GE(share, 0.98);
        if (share < 0.98) {
            reference.convertToFormat(QImage::Format_RGB32)
                .save(m_folder.filePath(found.captured(2) + ".reference.png"));
            std::printf("kept in %s\n", m_folder.path().toUtf8().constData());
            m_folder.setAutoRemove(false);
        }
    }
    // Frames 1 and 3 show one drawing at two places: one track, so three groups.
    EXPECT_EQ(groups, 3);
    m_scene->SetCurrentCamera(nullptr);
}

QString BrowserFolder()
{
    return qEnvironmentVariable("QD_SVG_BROWSER_FOLDER");
}

// Where the two levels of the browser scene stand, frame by frame, in model units; none where a level shows nothing.
struct BrowserStep
{
    bool blinkShown;
    float walkerX;
    float walkerY;
};
constexpr BrowserStep kBrowserSteps[] = {{true, -1500, 0},   {true, -1000, 300}, {true, -500, 300}, {false, 0, 300},
                                         {false, 500, -600}, {true, 500, -600},  {true, 1000, 0},   {false, 1500, 0}};
constexpr int kBrowserFrames = static_cast<int>(std::size(kBrowserSteps));

// The scene, a page that samples it in the middle of every frame, and what the page must find there: each visible
// drawing group's translation, in pixels.
TEST_F(SvgSceneExport, BrowserWritesTheDocument)
{
    if (BrowserFolder().isEmpty())
        GTEST_SKIP() << "scripts/check-slow runs it";
    AddLevel("Blink", {Box(-500, -500, 500, 500, kRed)}, {0, 0, 0, -1, -1, 0, 0, -1});
    std::vector<VS_Matrix> steps;
    for (BrowserStep const& step : kBrowserSteps)
        steps.push_back(VS_Matrix::CreateTranslate(VS_Vector(step.walkerX, step.walkerY, 0.0f)));
    AddPeg(steps, AddLevel("Walker", {Box(-300, -300, 300, 300, kBlue), Box(-200, -400, 200, 400, kBlue)},
                           {0, 0, 1, 1, 0, 0, 1, 1}));
    std::string const text = Export("scene.svg", 12);
    ASSERT_FALSE(text.empty());
    QDir const folder(BrowserFolder());
    ASSERT_TRUE(QFile::copy(m_path, folder.filePath("scene.svg")));

    QString times;
    QString expected;
    for (int frame = 0; frame < kBrowserFrames; ++frame) {
        double const seconds = (frame + 0.5) * m_exporter->GetFrameDuration() / 1000.0;
        times += QString("[%1, %2],").arg(frame).arg(seconds);
        // 12.5 model units a pixel: 5000 across 400 pixels; y grows downwards.
        QStringList shown{QString("%1 %2 %3").arg(frame).arg(200).arg(150)};
        if (!kBrowserSteps[frame].blinkShown)
            shown.clear();
        BrowserStep const& step = kBrowserSteps[frame];
        shown << QString("%1 %2 %3").arg(frame).arg(200 + step.walkerX / 12.5).arg(150 - step.walkerY / 12.5);
        shown.sort();
        expected += shown.join('\n') + QStringLiteral("\n");
    }
    QFile page(folder.filePath("page.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Text));
    page.write(QString(R"html(<!DOCTYPE html>
<html><body><pre id="out">pending</pre>
<script>
const times = [%1];
const frame = document.createElement('iframe');
frame.width = 400;
frame.height = 300;
frame.addEventListener('load', async () => {
  const out = document.getElementById('out');
  try {
    const doc = frame.contentDocument;
    const svg = doc.documentElement;
    svg.pauseAnimations();
    const lines = [];
    for (const [index, t] of times) {
      svg.setCurrentTime(t);
      await new Promise(resolve => setTimeout(resolve, 0));
      for (const group of doc.querySelectorAll('g[id^="drawing"]')) {
        const placed = group.parentNode.getCTM();
        const shown = doc.defaultView.getComputedStyle(group).visibility;
        lines.push(index + ' ' + group.id + ' ' + shown + ' ' + placed.e + ' ' + placed.f);
      }
    }
    out.textContent = lines.join('\n') + '\nend';
  } catch (error) {
    out.textContent = 'failed: ' + error;
  }
});
frame.src = 'scene.svg';
document.body.appendChild(frame);
</script></body></html>
)html")
                   .arg(times)
                   .toUtf8());
    page.close();
    QFile expectation(folder.filePath("expected.txt"));
    ASSERT_TRUE(expectation.open(QIODevice::WriteOnly | QIODevice::Text));
    expectation.write(expected.toUtf8());
}

// At the middle of every frame the browser shows exactly the groups the scene shows, where it shows them.
TEST(SvgSceneBrowser, TheBrowserShowsTheScene)
{
    if (BrowserFolder().isEmpty())
        GTEST_SKIP() << "scripts/check-slow runs it";
    QDir const folder(BrowserFolder());
    QString const dom = QString::fromStdString(ReadText(folder.filePath("dom.html")));
    qsizetype const start = dom.indexOf("<pre id=\"out\">");
    qsizetype const end = dom.indexOf("\nend</pre>");
    ASSERT_TRUE(start >= 0 && end > start) << "the page did not finish:\n" << dom.toStdString();
    // Per frame, the places of the visible groups; the document's order of groups is not the scene's business.
    std::vector<std::vector<std::pair<double, double>>> shown(kBrowserFrames);
    for (QString const& line : dom.mid(start + 14, end - start - 14).split('\n')) {
        QStringList const fields = line.split(' ');
        ASSERT_EQ(fields.size(), 5) << line.toStdString();
        if (fields[2] == "visible")
            shown.at(static_cast<std::size_t>(fields[0].toInt()))
                .emplace_back(fields[3].toDouble(), fields[4].toDouble());
    }
    std::vector<std::vector<std::pair<double, double>>> expected(kBrowserFrames);
    for (QString const& line :
         QString::fromStdString(ReadText(folder.filePath("expected.txt"))).split('\n', Qt::SkipEmptyParts)) {
        QStringList const fields = line.split(' ');
        expected.at(static_cast<std::size_t>(fields[0].toInt()))
            .emplace_back(fields[1].toDouble(), fields[2].toDouble());
    }
    for (int frame = 0; frame < kBrowserFrames; ++frame) {
        SCOPED_TRACE(frame);
        auto& seen = shown[static_cast<std::size_t>(frame)];
        auto& wanted = expected[static_cast<std::size_t>(frame)];
        std::sort(seen.begin(), seen.end());
        std::sort(wanted.begin(), wanted.end());
        ASSERT_EQ(seen.size(), wanted.size());
        // Positions are written as whole pixels, cut towards zero.
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i].first, wanted[i].first, 1.0);
            EXPECT_NEAR(seen[i].second, wanted[i].second, 1.0);
        }
    }
}

} // namespace IM_QdsToPlazmicTestParts
