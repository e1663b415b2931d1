/*
 * Checks the Illustrator importer from file text to finished drawing. Most tests write a small .ai
 * file into a temporary folder, run the importer on a frame of the inherited cell, then look at
 * the drawings, the palette, the undo history and the recorded messages. Others drive the importer
 * object directly, or run the body parser over a memory stream, to see finished paths before they
 * are placed. Two tests take their reference from Ghostscript or pstoedit and are skipped when
 * that tool gives none. Messages gather in one recorder across imports, so a test that imports
 * more than once resets it before it judges the next run.
 */
#include "document/import/IM_IllustratorAi.h"
#include "document/commands/CellTestSupport.h"
#include "document/import/IM_DrawingFactoryImpl.h"
#include "document/import/IM_FrameworkImpl.h"
#include "document/import/IM_MessageHandlerImpl.h"
#include "document/import/IM_PaletteManagerImpl.h"
#include "document/import/support/IM_AiFixtureWriter.h"
#include "document/import/support/ImportPictures.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/VS_Matrix.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <random>
#include <sys/stat.h>

namespace IM_IllustratorAiTest {

// Message texts are UTF-16; as UTF-8 they can be joined with plain literals and printed by a
// failing check.
std::string Utf8(const UT_String& text)
{
    return QString::fromStdU16String(text).toStdString();
}

// A body that uses a gradient: a square filled with it.
std::string GradientSquare(const char* name)
{
    // Black is set before the gradient, so the path has a plain fill to fall back on if the
    // gradient is unknown, and each import that uses this body also makes a black palette colour.
    // The name goes in as given, so callers pass its parentheses too, as in "(Ten)".
    return std::string("0 0 0 1 k\n100 100 m\n200 100 l\n200 200 l\n100 200 l\n100 100 l\nBb\n2 ") + name +
           " 100 150 0 100 1 0 0 1 0 0 Bg\nf\n";
}

// Makes stop lines whose fourth and last numbers rise together without reaching the end of their
// range. For a count of 3 the fourth numbers are 0, 0.333333 and 0.666667, and the last ones 0, 33
// and 66. A count of 0 gives an empty list, as the divisions stand inside the loop.
std::vector<std::string> Stops(int count)
{
    std::vector<std::string> stops;
    for (int i = 0; i < count; ++i)
        stops.push_back("0 0 0 " + std::to_string(i / double(count)) + " 1 50 " + std::to_string(i * 100 / count) +
                        " %_Bs");
    return stops;
}

// Gives the tests a project with a default palette, a folder for their files and an importer
// framework whose messages are recorded. The project, the cell, its selection and the undo history
// come from the base class.
class IllustratorImport : public CellCommandTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the project used on the next line comes from it.
        CellCommandTest::SetUp();
        m_project->CreateDefaultPalette();
    }
    // Writes the bytes as they are and returns the path. A second call with the same name replaces
    // the earlier file, which the loops over many variants rely on.
    PL_FileSpec Write(const QString& name, const std::string& text)
    {
        QString const path = m_files.filePath(name);
        // The file is a local, so it is flushed and closed on return, before an importer opens the
        // path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The length is passed along because the damaged texts can hold zero bytes, where a plain
        // C string would end early.
        file.write(text.data(), qint64(text.size()));
        return PL_FileSpec(UT_String(path.toStdU16String()));
    }
    // Runs one whole import on a single selected frame and returns how many files came in. The
    // recorder is not cleared here, so messages of earlier calls stay in it.
    int Import(const std::vector<PL_FileSpec>& files, int frame = 0)
    {
        // Declared before the importer, so it is destroyed after it and the recorder stays in
        // place for the importer's whole life.
        UT_MsgHandlerSetter const setter(&m_recorder);
        IM_IllustratorAi importer(Select(*m_ink, frame, frame), files, m_project.get(), &m_framework);
        // A check that lets the function go on, because the fatal kind needs a function returning
        // void.
        EXPECT_TRUE(importer.IsValid());
        return importer.Import(true, nullptr);
    }
    // Null means either that the frame has no cell or that its drawing is not a vector drawing;
    // the tests use null as the sign of an empty frame.
    GR_VectorDrawingObj* DrawingAt(unsigned frame) const
    {
        AS_DopeSheetDrawingObj* const cell = m_ink->GetDrawing(frame);
        return cell ? dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawingObj()) : nullptr;
    }
    std::size_t PaletteCount() const { return m_project->GetCurrentPaletteList()->GetPaletteCount(); }
    // Finds the palette by its translated name. Two imports can leave two such palettes, so tests
    // that need the newer one take the last in the list instead.
    CM_Palette* ImportPalette() const
    {
        return m_project->GetCurrentPaletteList()->GetPaletteByName(UT_LoadString("IDS_IM_ILLUSTRATOR\0IM_Strings"));
    }
    // Ends each text with a bar, so that no message at all gives an empty string and two messages
    // cannot pass for one.
    std::string Messages() const
    {
        std::string all;
        for (const auto& message : m_recorder.GetMessages())
            all += Utf8(message.text) + "|";
        return all;
    }
    // Adds the same closing bar as Messages(), so equality between the two means exactly this one
    // message. The key must stay a pointer to its literal: the table name lies behind an embedded
    // null, and a std::string built from the pointer would lose it.
    static std::string Expected(const char* key, const char* file)
    {
        return Utf8(UT_FormatMessage(UT_LoadString(key), UT_String(QString(file).toStdU16String()))) + "|";
    }

    // The folder and the files in it are removed when the fixture is destroyed.
    QTemporaryDir m_files;
    // The palette manager and the message handler stand before the framework, which is given their
    // addresses: members are built in this order and destroyed in reverse.
    IM_PaletteManagerImpl m_palettes;
    IM_MessageHandlerImpl m_messages;
    IM_FrameworkImpl m_framework{&m_palettes, &m_messages};
    UT_RecordingMessageHandler m_recorder;
};

} // namespace IM_IllustratorAiTest

using namespace IM_IllustratorAiTest;

// Changes one thing at a time in a file that would otherwise import, and checks both the count and
// the exact warning, so a file refused for the wrong reason fails too.
TEST_F(IllustratorImport, HeadersAndMarkers)
{
    std::string const square = IM_AiFixtureWriter().Square(100, 100, 50, 0, 1, 1, 0).Text();
    auto const withCreator = [&](const char* creator) {
        return IM_AiFixtureWriter(creator).Square(100, 100, 50, 0, 1, 1, 0).Text();
    };
    // Replaces the first match. The text must hold it, since a failed search would make replace
    // throw.
    auto const replaced = [&](const char* from, const char* to) {
        std::string text = square;
        text.replace(text.find(from), std::string(from).size(), to);
        return text;
    };
    struct Case
    {
        std::string text;
        int imported;
        // Null stands for an import without any message. It is a plain pointer because the
        // literals carry a second string behind their first null.
        const char* warning;
    };
    // The accepted creators cover versions 5, 6 and 8, with and without the trademark sign; 4.9
    // and 9.0 lie just outside. The misplaced bracket in "(TM 8.0)" gives the bad version warning
    // instead of the unsupported one. The PDF case expects a warning because no PDF importer is
    // registered with the framework here.
    const Case cases[] = {
        {withCreator("Illustrator(TM) 8.0"), 1, nullptr},
        {withCreator("Illustrator(TM) 5.0"), 1, nullptr},
        {withCreator("Illustrator 6"), 1, nullptr},
        {withCreator("Illustrator(TM) 9.0"), 0, "IDS_IM_ILLUSTRATOR_VERSION\0IM_Strings"},
        {withCreator("Illustrator 4.9"), 0, "IDS_IM_ILLUSTRATOR_VERSION\0IM_Strings"},
        {withCreator("Illustrator(TM 8.0)"), 0, "IDS_IM_BAD_ILLUSTRATOR_VERSION\0IM_Strings"},
        {withCreator("Some Editor 3.0"), 0, "IDS_IM_NOT_ILLUSTRATOR_OR_FREEHAND\0IM_Strings"},
        {IM_AiFixtureWriter("FreeHand 10.0", IM_AiFixtureWriter::kFreeHand).Square(100, 100, 50, 0, 1, 1, 0).Text(), 1,
         nullptr},
        {replaced("%!PS-Adobe-3.0", "%!PS-Other"), 0, "IDS_IM_NOT_ILLUSTRATOR_FILE\0IM_Strings"},
        {replaced("%%Creator:", "%%Maker:"), 0, "IDS_IM_NOT_ILLUSTRATOR_FILE\0IM_Strings"},
        {replaced("%%EndSetup", "%%NoSetup"), 0, "IDS_IM_ERROR_TOKEN_ENDSETUP\0IM_Strings"},
        {replaced("%AI5_BeginLayer", "%AI5_NoLayer"), 0, "IDS_IM_ERROR_TOKEN_AI5\0IM_Strings"},
        {IM_AiFixtureWriter().Square(100, 100, 50, 0, 1, 1, 0).Text(false), 0,
         "IDS_IM_ILLUSTRATOR_FULL_ERROR\0IM_Strings"},
        {"%PDF-1.4\n%binary\n", 0, "IDS_IM_NO_PDF_IMPORTER\0IM_Strings"},
        {"", 0, "IDS_IM_NOT_ILLUSTRATOR_FILE\0IM_Strings"},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case; otherwise the warning of the case before would be
        // compared as well.
        m_recorder = UT_RecordingMessageHandler();
        EXPECT_EQ(Import({Write("case.ai", c.text)}), c.imported) << c.text.substr(0, 80);
        EXPECT_EQ(Messages(), c.warning ? Expected(c.warning, "case.ai") : "") << c.text.substr(0, 80);
    }
}

// Covers a path that is not a regular file and one that no longer exists.
TEST_F(IllustratorImport, FilesThatCannotBeOpenedAreReported)
{
    QString const fifo = m_files.filePath("pipe.ai");
    // Opening a named pipe for reading normally blocks until someone opens the other end. Nobody
    // does here, so an importer that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The second file exists at this point but is empty; it is written so that its path can be
    // removed and tried again below. Only the count is checked for this run.
    EXPECT_EQ(Import({PL_FileSpec(UT_String(fifo.toStdU16String())), Write("gone.ai", "")}), 0);
    QFile::remove(m_files.filePath("gone.ai"));
    // Drops the messages of the first run, so that the comparison sees the missing file's alone.
    m_recorder = UT_RecordingMessageHandler();
    EXPECT_EQ(Import({PL_FileSpec(UT_String(m_files.filePath("gone.ai").toStdU16String()))}), 0);
    EXPECT_EQ(Messages(), Expected("IDS_IM_CANNOT_IMPORT_FILE_2\0IM_Strings", "gone.ai"));
}

// The middle file is refused, which shows that a refused file takes no frame: the first and third
// land on 5 and 6, and 7 stays empty.
TEST_F(IllustratorImport, ImportsIntoConsecutiveFramesAsOneUndoStep)
{
    // Counted beforehand, because the project already has its default palette; the checks compare
    // differences.
    std::size_t const palettes = PaletteCount();
    std::size_t const steps = History().GetUndoCount();
    IM_AiFixtureWriter first, third;
    first.Square(100, 100, 50, 0, 1, 1, 0);
    third.Square(300, 300, 80, 1, 0, 0, 0);
    int const imported = Import(
        {Write("one.ai", first.Text()), Write("two.ai", "%!PS-Adobe-3.0\nnothing\n"), Write("three.ai", third.Text())},
        5);
    EXPECT_EQ(imported, 2);
    // Two drawings and a new palette together add a single undo step.
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    ASSERT_NE(DrawingAt(5), nullptr);
    ASSERT_NE(DrawingAt(6), nullptr);
    EXPECT_EQ(DrawingAt(7), nullptr);
    EXPECT_EQ(DrawingAt(5)->GetLayerCount(), 1);
    EXPECT_EQ(DrawingAt(5)->GetLayerAt(0)->GetLayerType(), GR_Layer::IllustratorLayer);
    ASSERT_EQ(PaletteCount(), palettes + 1);
    ASSERT_NE(ImportPalette(), nullptr);
    // One colour for each imported square, both in the one palette shared by the run.
    EXPECT_EQ(ImportPalette()->GetColorCount(), 2u);

    // One undo must take back the drawings and the palette together, and one redo must restore
    // both. Undoing only the drawings would leave a palette nobody uses.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingAt(5), nullptr);
    EXPECT_EQ(PaletteCount(), palettes);
    ASSERT_TRUE(History().Redo());
    EXPECT_NE(DrawingAt(6), nullptr);
    EXPECT_EQ(PaletteCount(), palettes + 1);
}

TEST_F(IllustratorImport, ARunImportingNothingLeavesNoTrace)
{
    std::size_t const palettes = PaletteCount();
    std::size_t const steps = History().GetUndoCount();
    // The colour is read before the syntax error: its palette goes all the same.
    EXPECT_EQ(Import({Write("broken.ai", IM_AiFixtureWriter().Square(1, 1, 5, 0, 1, 1, 0).Text(false))}), 0);
    // Both counts must be as before: a leftover palette would show in the list, and an empty undo
    // step would make the user's next undo do nothing visible.
    EXPECT_EQ(PaletteCount(), palettes);
    EXPECT_EQ(History().GetUndoCount(), steps);
}

// Four squares, the middle two between *u and *U, must give two layers. The check fixes the number
// of layers, not which squares share one.
TEST_F(IllustratorImport, CompoundPathsShareALayer)
{
    IM_AiFixtureWriter writer;
    writer.Square(100, 100, 50, 0, 1, 1, 0).Body("*u").Square(200, 100, 50, 1, 0, 0, 0);
    writer.Square(300, 100, 50, 0, 0, 1, 0).Body("*U").Square(400, 100, 50, 0, 0, 0, 1);
    ASSERT_EQ(Import({Write("groups.ai", writer.Text())}), 1);
    ASSERT_NE(DrawingAt(0), nullptr);
    EXPECT_EQ(DrawingAt(0)->GetLayerCount(), 2);
}

// Path operators inside the raster blocks must not be read as paths, while the squares after each
// block must still come in.
TEST_F(IllustratorImport, RasterBlocksSkipOnlyThemselvesAndFeaturesAreReportedPerFile)
{
    IM_AiFixtureWriter writer;
    writer.Body("%AI5_BeginRaster\n1 2 m\n%AI5_EndRaster").Square(100, 100, 50, 0, 1, 1, 0);
    // This block opens a data section that has no end mark of its own, so the raster end mark
    // alone must bring the reader back to the square that follows.
    writer.Body("%AI5_BeginRaster\n%%BeginData\n3 4 m\n%AI5_EndRaster").Square(200, 100, 50, 1, 0, 0, 0);
    // Several text operators and one pattern fill: features that are reported, not imported.
    writer.Body("0 To\n(Hello) Tx\n0 Tr\nTO\n(Pat) 0 0 0 1 1 0 0 0 0 0 [1 0 0 1 0 0] p");
    IM_AiFixtureWriter plain;
    plain.Square(100, 100, 50, 0, 1, 1, 0);
    ASSERT_EQ(Import({Write("raster.ai", writer.Text()), Write("plain.ai", plain.Text())}), 2);
    ASSERT_NE(DrawingAt(0), nullptr);
    EXPECT_EQ(DrawingAt(0)->GetLayerCount(), 2);
    // Two raster blocks and several text operators still make one message, with one line for each
    // kind of feature. The second file uses none of them and adds no message.
    ASSERT_EQ(m_recorder.GetMessages().size(), 1u);
    EXPECT_EQ(
        Utf8(m_recorder.GetMessages()[0].text),
        Utf8(UT_FormatMessage(UT_LoadString("IDS_IM_ILLUSTRATOR_ERROR_HEADER\0IM_Strings"), UT_String(u"raster.ai"))) +
            "- Raster Objects\n- Text\n- Swatch\n");
}

// Shows that stops past the eighth are dropped, that two uses of a gradient make two colours, and
// that an unfinished definition costs the gradient but not the file.
TEST_F(IllustratorImport, GradientsKeepEightStopsAndACutDefinitionIsRefused)
{
    IM_AiFixtureWriter writer;
    writer.Gradient("(Ten)", 0, Stops(10)).Body(GradientSquare("(Ten)")).Body(GradientSquare("(Ten)"));
    ASSERT_EQ(Import({Write("gradient.ai", writer.Text())}), 1);
    // The black is asked for twice and stored once, while the gradient is stored at each use: 1 +
    // 2 = 3 colours.
    CM_Palette* const palette = ImportPalette();
    ASSERT_NE(palette, nullptr);
    // The black of the squares, then one gradient colour per use, all named by one counter.
    ASSERT_EQ(palette->GetColorCount(), 3u);
    std::vector<UT_String> names;
    for (std::size_t i = 0; i < 3; ++i)
        names.push_back(palette->GetColor(i)->GetName());
    EXPECT_EQ(names, (std::vector<UT_String>{u"1", u"2", u"3"}));
    auto const* gradient = dynamic_cast<CM_Color*>(palette->GetColor(1));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->GetColorType(), CM_Color::kLinearGradient);
    // Ten stops were written, so two are gone.
    EXPECT_EQ(gradient->GetCurrentVersion().size(), 8u);

    // A definition that the file ends inside: refused, named, and the path keeps the fill in force before it.
    std::string const cut = IM_AiFixtureWriter().Body(GradientSquare("(Cut)")).Text() +
                            "%AI5_BeginGradient: (Cut)\n%_(Cut) 1 3 Bd\n%_[\n%_0 0 0 0 1 50 0 %_Bs\n";
    // The unfinished definition comes after a complete file text, so the body itself is whole and
    // the import still counts 1.
    m_recorder = UT_RecordingMessageHandler();
    ASSERT_EQ(Import({Write("cut.ai", cut)}), 1);
    // Looks for the gradient's name alone, so the wording around it may change.
    EXPECT_NE(Messages().find("(Cut)"), std::string::npos) << Messages();
    // The first import left its palette in the list, so the second one's is taken from the end. It
    // holds the black fill and nothing for the refused gradient.
    CM_PaletteList* const list = m_project->GetCurrentPaletteList();
    EXPECT_EQ(list->GetPalette(list->GetPaletteCount() - 1)->GetColorCount(), 1u);
}

// Calls the importer's path and colour methods itself, in the order a body would lead to, without
// running Import.
TEST_F(IllustratorImport, PathsColoursAndClosingSegments)
{
    std::vector<PL_FileSpec> const none;
    IM_IllustratorAi importer(Select(*m_ink, 0, 0), none, m_project.get(), &m_framework);
    IM_CMYK const red(0, 255, 255, 0);
    CM_Rgba const redRgba(255, 0, 0, 255);
    importer.SetColor(IM_AiBodyReader::kFill, &red, nullptr);
    // The repeated call must find the existing colour: the palette is expected to hold one after
    // all three calls.
    importer.SetColor(IM_AiBodyReader::kFill, &red, nullptr);
    // The same RGBA without CMYK finds the colour made from the CMYK.
    importer.SetColor(IM_AiBodyReader::kStroke, &redRgba);
    CM_Palette* const palette = importer.GetPaletteBuilder()->GetPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetColorCount(), 1u);
    EXPECT_EQ(importer.GetStrokeStyle().GetColorID(), palette->GetColor(0)->GetColorID());

    // An open path gets a boundary line from its last point back to its first; a closed one none.
    importer.BeginPath(308.5, 394.5);
    // With this start the path runs through (0, 0), (48, 0) and (48, 48) in model units: ten
    // points in the file are 10 * 4.8 = 48, measured from the origin at (308.5, 394.5).
    importer.InsertPointIntoPath(318.5, 394.5, true);
    importer.InsertPointIntoPath(318.5, 404.5, true);
    importer.AddCurveToList(true);
    // Set after the first path is finished, so the two paths show a group of 0 and of 1.
    importer.SetGroupFlag(1);
    importer.BeginPath(308.5, 394.5);
    importer.InsertPointIntoPath(318.5, 394.5, true);
    // Returns exactly to the start, which is why this path needs no closing line.
    importer.InsertPointIntoPath(308.5, 394.5, true);
    // Finished without a fill: its fill colour stays empty although red is still the current one.
    importer.AddCurveToList(false);
    const auto& paths = importer.GetFinishedPaths();
    ASSERT_EQ(paths.size(), 2u);
    ASSERT_TRUE(paths[0].m_closing.has_value());
    EXPECT_EQ(paths[0].m_main.m_path.GetBoundaryPoint(2), GR_Point2d(48.0, 48.0));
    EXPECT_EQ(paths[0].m_closing->m_path.GetBoundaryPoint(0), GR_Point2d(48.0, 48.0));
    EXPECT_EQ(paths[0].m_closing->m_path.GetBoundaryPoint(1), GR_Point2d(0.0, 0.0));
    EXPECT_EQ(paths[0].m_closing->m_lineStyle.GetLineType(), GR_LineStyle::BoundaryLine);
    EXPECT_TRUE(bool(paths[0].m_closing->m_color[0]));
    EXPECT_EQ(paths[0].m_group, 0);
    EXPECT_FALSE(paths[1].m_closing.has_value());
    EXPECT_FALSE(bool(paths[1].m_main.m_color[0]));
    EXPECT_EQ(paths[1].m_group, 1);
}

// The start and the loop together offer ten points more than the limit.
TEST_F(IllustratorImport, APathPastThePointLimitEndsThereWithAReport)
{
    std::vector<PL_FileSpec> const none;
    IM_IllustratorAi importer(Select(*m_ink, 0, 0), none, m_project.get(), &m_framework);
    importer.BeginPath(0, 0);
    // Every third point is on the curve and the two before it are control points, so the limit may
    // fall inside a curve.
    for (unsigned i = 1; i < IM_IllustratorAi::kMaxPathPoints + 10; ++i)
        importer.InsertPointIntoPath(i % 2, i, i % 3 == 0);
    importer.AddCurveToList(true);
    ASSERT_EQ(importer.GetFinishedPaths().size(), 1u);
    const GR_BezierPath2d& path = importer.GetFinishedPaths()[0].m_main.m_path;
    EXPECT_LE(path.GetNumPoints(), IM_IllustratorAi::kMaxPathPoints);
    // The cut must end on a point of the curve itself. Fewer points than the limit are therefore
    // allowed, as control points left without their end point would not form a curve.
    EXPECT_TRUE(path.IsBoundary(path.GetNumPoints() - 1));
}

// A filled path of 200,000 points written in whole points, as a hand writes a file: the path comes in cut at the most
// points a path holds, every point kept up to there and closed back to its start, cut in turn where that closing edge
// crosses its teeth, and the report names the cut. (Its time is bench_illustrator_import's.)
TEST_F(IllustratorImport, AFileOfAPathOfTwoHundredThousandPointsImportsItCutWithItsReport)
{
    ASSERT_EQ(Import({Write("long.ai", IM_AiFixtureWriter::LongPath(200000))}), 1);
    ASSERT_NE(DrawingAt(0), nullptr);
    std::vector<GR_Layer*> const layers = DrawingTestSupport::LayersOf(*DrawingAt(0));
    ASSERT_EQ(layers.size(), 1u);
    // Two thirds of 65,534 edges are about 43,689 crossings. Each adds a piece of the tooth and a
    // piece of the closing edge, about 87,400 in all, so the bound of 86,000 leaves a little room.
    std::vector<const GR_VectorStroke*> const strokes = DrawingTestSupport::StrokesOf(*layers[0]);
    // The closing edge crosses the right two thirds of the 65,534 edges of the teeth: both are cut at each crossing.
    EXPECT_GT(strokes.size(), 2u * 43000u);
    // The points of the drawing reach from the file's first point, (0, 460), to its 65535th, (65534, 100), in model
    // units.
    auto const model = [](double x, double y) {
        // The importer's own change from file to model units: with the origin at 308.5 and a scale
        // of 4.8, an x of 0 becomes -1480.8.
        return GR_Point2d((x - IM_IllustratorAi::kOriginX) * IM_IllustratorAi::kScale,
                          (y - IM_IllustratorAi::kOriginY) * IM_IllustratorAi::kScale);
    };
    GR_Box2d box;
    std::size_t points = 0;
    for (const GR_VectorStroke* stroke : strokes) {
        // Both corners of each stroke's box are added, so the result spans all the pieces.
        box.AddClosed(stroke->GetControlBox().GetMin());
        box.AddClosed(stroke->GetControlBox().GetMax());
        points += stroke->GetPath().GetNumPoints();
    }
    // The corners mix two points: the lower one has the x of the first point and the y of the
    // last, the upper one the reverse.
    EXPECT_LT(Length(box.GetMin() - model(0, 100)), 1e-2);
    EXPECT_LT(Length(box.GetMax() - model(65534, 460)), 1e-2);
    // Every point of the file up to the cut is in a piece: each piece adds its two ends, and a cut puts a point in two.
    EXPECT_GE(points, IM_IllustratorAi::kMaxPathPoints);
    // The import succeeds and still reports: the cut path is listed under the file's header like
    // an unsupported feature.
    ASSERT_EQ(m_recorder.GetMessages().size(), 1u);
    EXPECT_EQ(
        Utf8(m_recorder.GetMessages()[0].text),
        Utf8(UT_FormatMessage(UT_LoadString("IDS_IM_ILLUSTRATOR_ERROR_HEADER\0IM_Strings"), UT_String(u"long.ai"))) +
            "- " + Utf8(UT_LoadString("IDS_IM_PATH_TOO_LONG\0IM_Strings")) + "\n");
}

// The comment line between the squares is the probe. With the wrong line ending it would run on
// and swallow the second square, leaving one layer instead of two.
TEST_F(IllustratorImport, LineEndingsBelongToEachFile)
{
    IM_AiFixtureWriter writer;
    writer.Square(100, 100, 50, 0, 1, 1, 0)
        .Body("% a comment ending in the file's line ending")
        .Square(200, 100, 50, 1, 0, 0, 0);
    std::string const lineFeeds = writer.Text();
    std::string returns = lineFeeds;
    std::replace(returns.begin(), returns.end(), '\n', '\r');
    std::string crlf;
    // Built from the line feed text, so the three files differ in their line endings alone.
    for (char c : lineFeeds)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // In this order a carriage-return file first: the next files are read with their own line feeds.
    ASSERT_EQ(Import({Write("returns.ai", returns), Write("feeds.ai", lineFeeds), Write("both.ai", crlf)}), 3);
    for (unsigned frame = 0; frame < 3; ++frame) {
        ASSERT_NE(DrawingAt(frame), nullptr);
        EXPECT_EQ(DrawingAt(frame)->GetLayerCount(), 2) << frame;
    }
    EXPECT_EQ(Messages(), "");
}

// First checks that each of many paths gets its own layer, then that a locale with a decimal comma
// changes neither the shapes' number nor their colours.
TEST_F(IllustratorImport, ManyPathsAreImportedWholeInAnyLocale)
{
    std::string const text = IM_AiFixtureWriter::ManyPaths(6000);
    ASSERT_EQ(Import({Write("many.ai", text)}), 1);
    ASSERT_NE(DrawingAt(0), nullptr);
    EXPECT_EQ(DrawingAt(0)->GetLayerCount(), 6000);
    // Copied now, while the list holds a single import palette to find by name.
    std::vector<CM_Rgba> colors;
    for (std::size_t i = 0; i < ImportPalette()->GetColorCount(); ++i)
        colors.push_back(dynamic_cast<CM_Color*>(ImportPalette()->GetColor(i))->GetColor());

    // Written before the locale changes: the writer's numbers would take its decimal comma.
    PL_FileSpec const fewer = Write("fewer.ai", IM_AiFixtureWriter::ManyPaths(300));
    // Kept as a copy, because the text setlocale returns may be overwritten by the next call.
    std::string const old = std::setlocale(LC_NUMERIC, nullptr);
    // A null result leaves the locale as it was, so the skip has nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup makes it)";
    int const imported = Import({fewer}, 1);
    // Restored before the checks: a fatal one would leave the function and pass the German locale
    // on to later tests. Under it, C number parsing stops at the point and reads "0.5" as 0.
    std::setlocale(LC_NUMERIC, old.c_str());
    ASSERT_EQ(imported, 1);
    ASSERT_NE(DrawingAt(1), nullptr);
    EXPECT_EQ(DrawingAt(1)->GetLayerCount(), 300);
    CM_Palette* const second =
        m_project->GetCurrentPaletteList()->GetPalette(m_project->GetCurrentPaletteList()->GetPaletteCount() - 1);
    // The 6000 and the 300 paths are expected to give the same colours in the same order, so the
    // first 300 paths of the writer must already use every colour.
    ASSERT_EQ(second->GetColorCount(), colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i)
        EXPECT_EQ(dynamic_cast<CM_Color*>(second->GetColor(i))->GetColor(), colors[i]);
}

// Cuts a file at many lengths, then overwrites random bytes in it. The text mixes gradients,
// groups, curves and colour operators so that the damage meets many kinds of input.
TEST_F(IllustratorImport, DamagedFilesGiveTheImportersErrorNeverACrash)
{
    IM_AiFixtureWriter writer;
    writer.Gradient("(G)", 0, Stops(3)).Square(100, 100, 50, 0, 1, 1, 0).Body(GradientSquare("(G)"));
    writer.Body("*u 0 0 m 10 10 20 20 30 30 c 40 40 v 50 50 60 60 y S *U 0.5 g 1 0 0 Xa 2 w 1 XR");
    std::string const text = writer.Text();
    // A fixed seed: this generator's sequence is set by the standard, so a failing round comes
    // back on the next run.
    std::mt19937 random(138);
    // The step is just over a fortieth of the text, which gives at most 40 lengths, beginning with
    // the empty file.
    for (std::size_t length = 0; length < text.size(); length += text.size() / 40 + 1) {
        m_recorder = UT_RecordingMessageHandler();
        int const imported = Import({Write("cut.ai", text.substr(0, length))});
        // A file cut anywhere is imported only when its body was whole; otherwise it says why.
        EXPECT_TRUE(imported == 1 || !m_recorder.GetMessages().empty()) << length;
    }
    // The result is not checked, since eight changed bytes may or may not leave a readable file. A
    // round passes by returning.
    for (int round = 0; round < 40; ++round) {
        std::string damaged = text;
        for (int flips = 0; flips < 8; ++flips)
            damaged[random() % damaged.size()] = char(random() % 256);
        m_recorder = UT_RecordingMessageHandler();
        Import({Write("damaged.ai", damaged)});
    }
}

namespace IM_IllustratorAiTest {

// Overlapping shapes of several colours: squares, a curved shape and a triangle left open for its closing line.
IM_AiFixtureWriter Shapes()
{
    // The curved shape begins at (200, 500) and ends at (250, 470), so it needs a closing line as
    // the triangle does.
    IM_AiFixtureWriter writer;
    writer.Square(150, 200, 200, 0, 1, 1, 0).Square(250, 300, 150, 1, 0, 0, 0.2);
    writer.Body("0 0.5 1 0 k\n200 500 m\n300 650 400 650 450 500 c\n350 420 l\n250 420 250 470 v\nf");
    writer.Body("0 0 0 0.5 k\n400 150 m\n550 150 l\n475 280 l\nF");
    return writer;
}

struct DumpedPath
{
    // Fractions from 0 to 1, not bytes; the comparison converts them.
    std::vector<double> cmyk;
    // A flat run of x and y, control points included: a moveto or lineto adds two numbers and a
    // curveto six.
    std::vector<double> coordinates;
};

// The paths pstoedit lists for a file, with their fill colours; none when pstoedit is missing or fails.
std::vector<DumpedPath> Pstoedit(const PL_FileSpec& file, const QTemporaryDir& folder)
{
    QString const dump = folder.filePath("dump.txt");
    QProcess pstoedit;
    pstoedit.start(QStringLiteral("pstoedit"), {"-f", "dump", QString::fromStdString(file.GetUTF8Path()), dump});
    // The wait also fails when the program cannot be started, so a missing tool and one that runs
    // over a minute both end in the empty list.
    if (!pstoedit.waitForFinished(60000) || pstoedit.exitCode() != 0)
        return {};
    QFile text(dump);
    if (!text.open(QIODevice::ReadOnly))
        return {};
    std::vector<DumpedPath> paths;
    // Kept from line to line, as a colour stays in force for the paths after it until the next one
    // is set.
    std::vector<double> cmyk;
    for (QByteArray const& line : text.readAll().split('\n')) {
        // Operands come first and the operator last: "100 200 lineto" gives the operator lineto
        // and the numbers 100 and 200. An empty line still splits into one empty word, so taking
        // the last word is valid.
        QList<QByteArray> const words = line.simplified().split(' ');
        QByteArray const op = words.back();
        std::vector<double> numbers;
        for (qsizetype i = 0; i + 1 < words.size(); ++i)
            numbers.push_back(words[i].toDouble());
        // Coordinates are added to the newest path, and those before the first newpath are
        // dropped. Other operators, such as those for closing or painting, are ignored.
        if (op == "setcmykcolor")
            cmyk = numbers;
        else if (op == "newpath")
            paths.push_back(DumpedPath{cmyk, {}});
        else if ((op == "moveto" || op == "lineto" || op == "curveto") && !paths.empty())
            paths.back().coordinates.insert(paths.back().coordinates.end(), numbers.begin(), numbers.end());
    }
    return paths;
}

} // namespace IM_IllustratorAiTest

// Compares the rendered import pixel by pixel with an independent drawing of the same text.
TEST_F(IllustratorImport, ImportsLookAsGhostscriptDrawsTheSameFile)
{
    QTemporaryDir folder;
    std::string const text = Shapes().Text();
    QImage const reference = ImportPictures::Ghostscript(text, folder, QSize());
    if (reference.isNull())
        GTEST_SKIP() << "Ghostscript draws the reference pictures";
    // One pixel for each point of the page, on which the scale below depends. Half the width is
    // 308.5 * 4.8 = 1480.8 model units, and times 2 / (617 * 4.8) that gives 1.
    ASSERT_EQ(reference.size(), QSize(617, 789));
    ASSERT_EQ(Import({Write("shapes.ai", text)}), 1);
    ASSERT_NE(DrawingAt(0), nullptr);
    // The origin of the model is the middle of the page: 4.8 model units a point.
    QImage const picture = ImportPictures::Render(
        *DrawingAt(0), m_project->GetCurrentPaletteList(), reference.size(),
        VS_Matrix::CreateScale(VS_Vector(float(2.0 / (617 * 4.8)), float(2.0 / (789 * 4.8)), 1.0f)));
    auto const [compared, agreeing] = ImportPictures::Compare(reference, picture);
    // More than half of the 486,813 pixels must take part, so that a good share of a few pixels
    // cannot pass the test.
    ASSERT_GT(compared, 617 * 789 / 2);
    EXPECT_GE(agreeing, compared * 99 / 100) << agreeing << " of " << compared;
    // Written to the system's temporary folder, because the test's own is deleted at the end. The
    // names are fixed, so a later failure replaces the pictures.
    if (agreeing < compared * 99 / 100) { // both pictures kept for a look
        reference.save(QDir::temp().filePath("illustrator-gs.png"));
        picture.save(QDir::temp().filePath("illustrator-qd.png"));
    }
}

// Checks the parser's paths point by point against another program's reading, before any drawing
// is built from them.
TEST_F(IllustratorImport, FinishedPathsAreThePathsPstoeditLists)
{
    QTemporaryDir folder;
    std::string const text = Shapes().Text();
    PL_FileSpec const file = Write("shapes.ai", text);
    std::vector<DumpedPath> const dumped = Pstoedit(file, folder);
    if (dumped.empty())
        GTEST_SKIP() << "pstoedit lists the reference paths";

    std::vector<PL_FileSpec> const none;
    IM_IllustratorAi importer(Select(*m_ink, 0, 0), none, m_project.get(), &m_framework);
    // The parser is called directly, so the header that Import would check is cut off and the text
    // begins at the layer mark.
    std::string const body = text.substr(text.find("%AI5_BeginLayer"));
    // The stream reads the string's own memory, so the string must outlive it. Opened for reading,
    // it does not write there, which is what makes the const_cast acceptable.
    std::FILE* const stream = fmemopen(const_cast<char*>(body.data()), body.size(), "r");
    ASSERT_NE(stream, nullptr);
    // A return of 0 means the body was read without a syntax error; the last argument is the line
    // ending of this text.
    EXPECT_EQ(IM_ParseIllustratorBody(stream, importer, '\n'), 0);
    std::fclose(stream);

    const auto& paths = importer.GetFinishedPaths();
    ASSERT_EQ(paths.size(), dumped.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const GR_BezierPath2d& path = paths[i].m_main.m_path;
        // Each point has two numbers in the dump. Closing lines are kept apart from the main path,
        // so they do not upset the count.
        ASSERT_EQ(std::size_t(path.GetNumPoints()) * 2, dumped[i].coordinates.size()) << i;
        for (unsigned p = 0; p < path.GetNumPoints(); ++p) {
            // Turned back from model units into file points, so the tolerance of 1e-3 is in
            // points.
            GR_Point2d const point = path.GetPoint(p);
            EXPECT_NEAR(point.x / IM_IllustratorAi::kScale + IM_IllustratorAi::kOriginX, dumped[i].coordinates[2 * p],
                        1e-3)
                << i << ":" << p;
            EXPECT_NEAR(point.y / IM_IllustratorAi::kScale + IM_IllustratorAi::kOriginY,
                        dumped[i].coordinates[2 * p + 1], 1e-3)
                << i << ":" << p;
        }
        ASSERT_EQ(dumped[i].cmyk.size(), 4u);
        // The dump's fractions go through the importer's own conversion to bytes, so the RGBA
        // values can be compared exactly.
        IM_CMYK const cmyk(IM_AiByte(float(dumped[i].cmyk[0])), IM_AiByte(float(dumped[i].cmyk[1])),
                           IM_AiByte(float(dumped[i].cmyk[2])), IM_AiByte(float(dumped[i].cmyk[3])));
        ASSERT_TRUE(bool(paths[i].m_main.m_color[0])) << i;
        auto const* colour = dynamic_cast<const CM_Color*>(
            m_project->GetCurrentPaletteList()->FindColor(paths[i].m_main.m_color[0]->GetColorID()));
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(colour->GetColor(), cmyk.CmykToRgba()) << i;
    }
}

namespace IM_IllustratorAiTest {

// Reads any file it is given as one drawing of one line, and keeps the paths it was given.
class PdfReader : public SDK_DrawingImporter
{
public:
    int ImportFile(const unsigned short* path, SDK_DrawingFactory* factory) override
    {
        // Copied into a string, because the pointer belongs to the caller.
        m_paths.push_back(UT_String(reinterpret_cast<const char16_t*>(path)));
        // Two knots for two points make one straight line, from (0, 0) to (100, 100).
        int knots[2] = {0, 1};
        SDK_Point points[2] = {{0, 0}, {100, 100}};
        // The calls nest: the stroke lies inside a layer and the layer inside a drawing.
        factory->BeginDrawing();
        factory->BeginLayer();
        factory->AddStroke(2, knots, points);
        factory->EndLayer();
        factory->EndDrawing();
        // The test below counts the file as imported after this 0.
        return 0;
    }
    const char* GetFormatName() override { return "PDF "; }
    int GetExtensionCount() override { return 1; }
    const char* GetExtension(int) override { return "pdf"; }

    std::vector<UT_String> m_paths;
};

} // namespace IM_IllustratorAiTest

// The file is named .ai but begins as a PDF, so the choice of reader must come from the content.
TEST_F(IllustratorImport, APdfFileGoesToThePdfImporterWhateverItsName)
{
    PdfReader reader;
    // The framework gets a plain pointer, so the reader has to live until the import is over.
    m_framework.RegisterDrawingImporter(&reader);
    IM_AiFixtureWriter writer;
    writer.Square(100, 100, 50, 0, 1, 1, 0);
    PL_FileSpec const pdf = Write("drawing.ai", "%PDF-1.4\n%binary\n");
    EXPECT_EQ(Import({pdf, Write("square.ai", writer.Text())}), 2);
    // Exactly one path: the Illustrator file must not be offered to the PDF reader.
    EXPECT_EQ(reader.m_paths, std::vector<UT_String>{pdf.GetFilePath()});
    EXPECT_EQ(Messages(), "");
    ASSERT_NE(DrawingAt(0), nullptr);
    // The layer type tells which way a drawing came in: general for the PDF reader, Illustrator
    // for the importer itself.
    EXPECT_EQ(DrawingAt(0)->GetLayerAt(0)->GetLayerType(), GR_Layer::GeneralLayer);
    ASSERT_NE(DrawingAt(1), nullptr);
    EXPECT_EQ(DrawingAt(1)->GetLayerAt(0)->GetLayerType(), GR_Layer::IllustratorLayer);
}

namespace IM_IllustratorAiTest {

// Records the positions it is given and cancels at the first one past `cancelAt` (never when 0).
class ReadSteps : public UT_Progress
{
public:
    explicit ReadSteps(unsigned cancelAt = 0) : m_cancelAt(cancelAt) {}
    void SetRange(unsigned int min, unsigned int max, unsigned int step) override
    {
        m_min = min, m_max = max, m_step = step;
    }
    // Moves on from the last recorded position, or from 0 if there is none: with a step of 100 the
    // first call records 100, and after a position of 130 the next records 230.
    void NextStep() override { SetPos(m_positions.empty() ? m_step : m_positions.back() + m_step); }
    // Judges the latest position, and the comparison is strict: reaching cancelAt exactly does not
    // cancel yet.
    bool Cancelled() const override
    {
        return m_cancelAt != 0 && !m_positions.empty() && m_positions.back() > m_cancelAt;
    }
    void SetPos(unsigned int position) override { m_positions.push_back(position); }
    void PeekAndPump() override { ++m_pumps; }
    void SetMsg(UT_String const&) override {}

    unsigned m_cancelAt;
    unsigned m_min = 0, m_max = 0, m_step = 0;
    std::vector<unsigned> m_positions;
    int m_pumps = 0;
};

PL_FileSpec PstoeditFixture()
{
    // The folder comes in as a macro that must be a string literal, since it is joined to the rest
    // of the path at compile time.
    return PL_FileSpec(UT_String(QD_TEST_DATA_DIR "/ai/pstoedit-plot-ai.ai"));
}

} // namespace IM_IllustratorAiTest

// pstoedit's plot-ai driver writes the dash operator's numbers as decimals ("[] 0.0000 d", "[6.0000 3.0000] 1.5000
// d"): the file imports whole, each path in its colour and width.
TEST_F(IllustratorImport, APstoeditFileWithDecimalDashNumbersImportsWhole)
{
    ASSERT_EQ(Import({PstoeditFixture()}), 1) << Messages();
    EXPECT_EQ(Messages(), "");
    ASSERT_NE(DrawingAt(0), nullptr);

    QFile file(QString::fromUtf8(QD_TEST_DATA_DIR "/ai/pstoedit-plot-ai.ai"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::string const text = file.readAll().toStdString();
    // Parsed a second time, directly, because the finished paths still hold the line style and
    // colour that the checks below need.
    std::string const body = text.substr(text.find("%AI5_BeginLayer"));
    std::vector<PL_FileSpec> const none;
    IM_IllustratorAi importer(Select(*m_ink, 1, 1), none, m_project.get(), &m_framework);
    std::FILE* const stream = fmemopen(const_cast<char*>(body.data()), body.size(), "r");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(IM_ParseIllustratorBody(stream, importer, '\n'), 0);
    std::fclose(stream);
    const auto& paths = importer.GetFinishedPaths();
    ASSERT_EQ(paths.size(), 3u);
    struct Expected
    {
        CM_Rgba colour;
        float width; // points
    };
    // The red triangle, the blue line 4 points wide and the green circle 2.5 points wide (dashed, drawn whole).
    Expected const expected[] = {
        {CM_Rgba(255, 0, 0, 255), 0.0f}, {CM_Rgba(0, 0, 255, 255), 4.0f}, {CM_Rgba(0, 127, 0, 255), 2.5f}};
    for (std::size_t index = 0; index < paths.size(); ++index) {
        GR_LineStyle const& style = paths[index].m_main.m_lineStyle;
        // Line widths use a factor of 4.5, unlike the 4.8 of the coordinates: 4 points become 18
        // and 2.5 become 11.25. The triangle has no line width, so 0 is expected.
        EXPECT_FLOAT_EQ(style.GetThickness(), expected[index].width * 4.5f) << index;
        auto const* colour =
            dynamic_cast<const CM_Color*>(m_project->GetCurrentPaletteList()->FindColor(style.GetColorID()));
        ASSERT_NE(colour, nullptr) << index;
        CM_Rgba const rgba = colour->GetColor();
        // A difference of 1 is allowed in each channel, as the file's decimal colours need not
        // fall on whole bytes.
        EXPECT_NEAR(rgba.r, expected[index].colour.r, 1) << index;
        EXPECT_NEAR(rgba.g, expected[index].colour.g, 1) << index;
        EXPECT_NEAR(rgba.b, expected[index].colour.b, 1) << index;
    }
}

// A dash pattern written against its phase ("[]0.0000 d", with no blank after the bracket) is a dash pattern as much
// as "[] 0.0000 d": every form imports the square alike, and the file reports nothing.
TEST_F(IllustratorImport, ADashPatternWithItsPhaseAgainstTheBracketImportsAsWithABlank)
{
    // Flattens a drawing into its stroke paths, layer by layer, so that two drawings can be
    // compared as lists.
    auto const pathsOf = [](const GR_VectorDrawingObj& drawing) {
        std::vector<GR_BezierPath2d> paths;
        for (const GR_Layer* layer : DrawingTestSupport::LayersOf(drawing))
            for (const GR_VectorStroke* stroke : DrawingTestSupport::StrokesOf(*layer))
                paths.push_back(stroke->GetPath());
        return paths;
    };
    // The dash operator stands before the square, so misreading it would damage the path that is
    // compared.
    auto const squareAfter = [](const char* dash) {
        return IM_AiFixtureWriter().Body(dash).Square(100, 100, 50, 0, 1, 1, 0).Text();
    };
    ASSERT_EQ(Import({Write("blank.ai", squareAfter("[] 0.0000 d"))}, 0), 1) << Messages();
    ASSERT_NE(DrawingAt(0), nullptr);
    const std::vector<GR_BezierPath2d> expected = pathsOf(*DrawingAt(0));
    // An empty baseline would let every empty result below pass as equal.
    ASSERT_FALSE(expected.empty());
    int frame = 1;
    // A phase against an empty and a filled pattern, a negative phase, and blanks just inside the
    // brackets.
    for (const char* dash : {"[]0.0000 d", "[3 2]0.5 d", "[]-0.0 d", "[ 6.0000 3.0000 ]1.5000 d"}) {
        m_recorder = UT_RecordingMessageHandler();
        ASSERT_EQ(Import({Write("dash.ai", squareAfter(dash))}, frame), 1) << dash << ": " << Messages();
        EXPECT_EQ(Messages(), "") << dash;
        ASSERT_NE(DrawingAt(unsigned(frame)), nullptr) << dash;
        EXPECT_EQ(pathsOf(*DrawingAt(unsigned(frame))), expected) << dash;
        // Each form goes to its own frame, so the comparison cannot read a drawing left by the one
        // before.
        ++frame;
    }
}

// A body with one number of a megabyte: read to its end (the speed is bench_illustrator_import's), refused as the
// syntax error it is, with the importer's warning.
TEST_F(IllustratorImport, AMegabyteLongNumberIsReadToItsEndAndRefused)
{
    std::string text = IM_AiFixtureWriter().Square(100, 100, 50, 0, 1, 1, 0).Text();
    // Put before the page trailer, so it is part of the body: 1,048,576 digits followed by a blank
    // and no operator.
    text.insert(text.find("%%PageTrailer"), std::string(1 << 20, '7') + " \n");
    ASSERT_EQ(Import({Write("long.ai", text)}), 0);
    EXPECT_EQ(Messages(), Expected("IDS_IM_ILLUSTRATOR_FULL_ERROR\0IM_Strings", "long.ai"));
}

// The progress moves through each file's share as the file is read, and cancelling it stops the reading: the file
// being read is left out, nothing is placed, no undo step and no warning remain.
TEST_F(IllustratorImport, ReadingAdvancesTheProgressAndCancellingItStopsTheImport)
{
    // Paths enough for many reads of the scanner.
    std::string const many = IM_AiFixtureWriter::ManyPaths(8000);
    // Two files, so the test can tell progress inside a file from progress between files, and see
    // whether a cancelled run goes on to the second.
    std::vector<PL_FileSpec> const files{Write("a.ai", many), Write("b.ai", many)};
    {
        ReadSteps steps;
        // The caller sets the range, with one share for each file; the importer moves within it.
        steps.SetRange(0, 2 * IM_IllustratorAi::kProgressPerFile, IM_IllustratorAi::kProgressPerFile);
        UT_MsgHandlerSetter const setter(&m_recorder);
        IM_IllustratorAi importer(Select(*m_ink, 0, 0), files, m_project.get(), &m_framework);
        ASSERT_EQ(importer.Import(true, &steps), 2) << Messages();
        ASSERT_GT(steps.m_positions.size(), 4u);
        // The position may pause but must not go back when the second file begins.
        EXPECT_TRUE(std::is_sorted(steps.m_positions.begin(), steps.m_positions.end()));
        EXPECT_EQ(steps.m_positions.back(), 2 * IM_IllustratorAi::kProgressPerFile);
        // Positions inside each file's share came while it was read.
        auto const inside = [&](unsigned from, unsigned to) {
            // Both ends are left out, since positions there could come from finishing a file and
            // would not show progress during the reading.
            return std::count_if(steps.m_positions.begin(), steps.m_positions.end(),
                                 [&](unsigned position) { return position > from && position < to; });
        };
        EXPECT_GT(inside(0, IM_IllustratorAi::kProgressPerFile), 0);
        EXPECT_GT(inside(IM_IllustratorAi::kProgressPerFile, 2 * IM_IllustratorAi::kProgressPerFile), 0);
    }
    UT_UndoRedoManager& history = *m_project->GetUndoRedoManager();
    std::size_t const undoSteps = history.GetUndoCount();
    std::size_t const palettes = PaletteCount();
    // The first run used the same recorder; the cancelled run must end with it empty.
    m_recorder.Clear();
    // Cancels a quarter of the way through the first file. The value must not be 0, which would
    // mean no cancelling at all.
    ReadSteps cancelling(IM_IllustratorAi::kProgressPerFile / 4);
    UT_MsgHandlerSetter const setter(&m_recorder);
    IM_IllustratorAi importer(Select(*m_ink, 5, 5), files, m_project.get(), &m_framework);
    EXPECT_EQ(importer.Import(true, &cancelling), 0);
    // A position above one share would belong to the second file, so the largest one tells whether
    // that file was begun.
    EXPECT_LE(*std::max_element(cancelling.m_positions.begin(), cancelling.m_positions.end()),
              IM_IllustratorAi::kProgressPerFile)
        << "the second file was read";
    EXPECT_EQ(DrawingAt(5), nullptr);
    // History, palettes and messages must all be as before: cancelling is the user's choice and is
    // not reported as a failed import.
    EXPECT_EQ(history.GetUndoCount(), undoSteps);
    EXPECT_EQ(PaletteCount(), palettes);
    EXPECT_EQ(Messages(), "");
}
