/*
 * Exercises the tracing of bitmaps into vector drawings, from files, from scanned pages and from
 * pixel maps handed over directly. The fixture saves generated pictures to a temporary folder,
 * runs the vectoriser on an empty drawing level and finds the results by frame. Likeness is
 * measured by rendering a drawing back at the picture's size and comparing it with a thresholded
 * copy of the source. The other tests check undo steps, the import palette, progress, cancelling
 * and the warnings caught by a recording message handler. The scanner tests repeat the undo checks
 * through the service's scan listener.
 */
#include "document/import/IM_BmpVectorize.h"
#include "document/commands/CellTestSupport.h"
#include "document/dragdrop/DD_ImportServices.h"
#include "document/import/IM_VectorizeService.h"
#include "document/import/support/ImportPictures.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/bitmap/BM_PixelRgba64.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/scan/ScanTestDevice.h"
#include "graphics/vector/VS_Matrix.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

#include <sys/stat.h>

namespace IM_BmpVectorizeTest {

// Counts the steps; cancels once it has seen `cancelAfter` of them (never when negative).
class VectorizeSteps : public UT_Progress
{
public:
    // With 3 the run is cancelled once three steps are counted, with 0 before it has begun, and
    // with the default -1 not at all.
    explicit VectorizeSteps(int cancelAfter = -1) : m_cancelAfter(cancelAfter) {}
    void SetRange(unsigned int min, unsigned int max, unsigned int step) override
    {
        m_min = min, m_max = max, m_step = step;
    }
    // Position and step count are kept apart, so a test can tell how often the vectoriser stepped
    // from how far the bar went. SetPos moves the position without counting a step.
    void NextStep() override { m_position += m_step, ++m_steps; }
    bool Cancelled() const override { return m_cancelAfter >= 0 && m_steps >= m_cancelAfter; }
    void SetPos(unsigned int position) override { m_position = position; }
    void PeekAndPump() override {}
    void SetMsg(UT_String const&) override {}

    int m_cancelAfter;
    unsigned m_min = 0, m_max = 0, m_step = 0, m_position = 0;
    int m_steps = 0;
};

// Line art: strokes of several widths, a filled disc, a ring and thin diagonals, antialiased, in ink on paper
// (the ring's hole is paper too, transparent paper included).
QImage VectorizeLineArt(int width, int height, QImage::Format format = QImage::Format_Grayscale8,
                        const QColor& ink = Qt::black, const QColor& paper = Qt::white)
{
    QImage picture(width, height, format);
    picture.fill(paper);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a field of 400 by 300 and stretched to the picture. At 320 by 400
    // the factors are 0.8 and 1.33, so the disc becomes an ellipse.
    painter.scale(width / 400.0, height / 300.0);
    painter.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath curve;
    curve.moveTo(30, 250);
    curve.cubicTo(90, 20, 200, 320, 370, 60);
    painter.drawPath(curve);
    painter.setPen(QPen(ink, 3));
    painter.drawEllipse(QPointF(120, 110), 70, 45);
    painter.drawLine(QPointF(20, 20), QPointF(380, 280));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QPointF(300, 200), 35, 35);
    // Source mode replaces pixels instead of blending. With transparent paper the usual mode would
    // paint nothing, and the disc would keep its ink where the hole should be.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setBrush(paper);
    painter.drawEllipse(QPointF(300, 200), 15, 15);
    return picture;
}

// The picture laid over white and thresholded as the import does: white where the grey (the luminance, with the
// weights of Rec. 601) is at least the threshold, else black.
QImage VectorizeThresholded(const QImage& picture, int threshold)
{
    QImage onWhite(picture.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    // The temporary painter ends with the statement, so the drawing is finished before the pixels
    // are read.
    QPainter(&onWhite).drawImage(0, 0, picture);
    QImage out(onWhite.size(), QImage::Format_RGB32);
    for (int y = 0; y < onWhite.height(); ++y)
        for (int x = 0; x < onWhite.width(); ++x) {
            const QRgb colour = onWhite.pixel(x, y);
            // The weights add up to 1000, so white stays 255, and the added 500 rounds to the
            // nearest level. Pure red gives (76245 + 500) / 1000 = 76, which is ink at a threshold
            // of 178.
            const int grey = (299 * qRed(colour) + 587 * qGreen(colour) + 114 * qBlue(colour) + 500) / 1000;
            out.setPixel(x, y, grey >= threshold ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    return out;
}

// The share of pixels on which the two pictures agree about ink (darker than mid grey).
double VectorizeInkAgreement(const QImage& reference, const QImage& picture)
{
    // Pictures of different size have no common pixels to compare and count as no agreement, which
    // also keeps the loop inside both.
    if (reference.size() != picture.size())
        return 0.0;
    // Matching paper counts as much as matching ink. A lost thin line therefore costs little here,
    // and the test of the coloured lines measures rows instead.
    long agreeing = 0;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x)
            agreeing += (qGray(reference.pixel(x, y)) < 128) == (qGray(picture.pixel(x, y)) < 128);
    return double(agreeing) / double(reference.width() * reference.height());
}

// The other tracer's picture of the thresholded bits, drawn at the picture's size; null without the tools.
QImage VectorizeOtherTracerPicture(const QImage& thresholded, const QTemporaryDir& folder)
{
    // Both programs are needed, one to trace the bits to SVG and one to draw the SVG as PNG. A
    // null picture tells the caller to leave out the comparison, so the test also runs on machines
    // without them.
    if (QStandardPaths::findExecutable("potrace").isEmpty() || QStandardPaths::findExecutable("rsvg-convert").isEmpty())
        return QImage();
    const QString bits = folder.filePath("bits.pbm"), svg = folder.filePath("bits.svg"),
                  png = folder.filePath("bits.png");
    if (!thresholded.convertToFormat(QImage::Format_Mono).save(bits, "PBM"))
        return QImage();
    // QProcess::execute waits for the program and returns its exit code, or a negative number if
    // it cannot start or crashes. Anything but 0 gives the null picture.
    if (QProcess::execute("potrace", {"-s", "-o", svg, bits}) != 0)
        return QImage();
    if (QProcess::execute("rsvg-convert", {"-w", QString::number(thresholded.width()), "-h",
                                           QString::number(thresholded.height()), "-o", png, svg}) != 0)
        return QImage();
    QImage drawn(png);
    // The drawn picture may be transparent where there is no ink; on white, those pixels count as
    // paper.
    QImage onWhite(thresholded.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, drawn);
    return onWhite;
}

// Gives each test a project with a default palette, an empty level named "Trace", a folder for its
// pictures and a handler that records messages.
class BmpVectorize : public CellCommandTest
{
protected:
    void SetUp() override
    {
        CellCommandTest::SetUp();
        m_project->CreateDefaultPalette();
        m_trace = AddDrawingLevel(*m_scene, "Trace", {});
        // Counted after the default palette is made, so the difference later on is what the import
        // added.
        m_palettesBefore = Palettes().GetPaletteCount();
    }

    // Qt picks the file format from the name's ending, so "art.pgm" and "art.png" take the
    // vectoriser through different readers.
    PL_FileSpec Save(const QString& name, const QImage& picture)
    {
        const QString path = m_files.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return PL_FileSpec(UT_String(path.toStdU16String()));
    }
    // Writes raw bytes under a name of choice, such as text under a .png name. The file is closed
    // when the function returns, so the bytes are on disk before the vectoriser opens it.
    PL_FileSpec Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return PL_FileSpec(UT_String(path.toStdU16String()));
    }
    // Starts at the first frame of the level in m_trace. VectorizeBmp is expected to return 1 even
    // when a run places nothing, so success is told by the inserted count. The default threshold
    // 178 is what 70 percent becomes.
    int Run(const std::vector<PL_FileSpec>& files, UT_Progress& progress, unsigned filter = 1,
            unsigned char threshold = 178)
    {
        IM_BmpVectorize vectorizer(Select(*m_trace, 0, 0), m_project.get(), files, threshold, filter, false);
        EXPECT_EQ(vectorizer.VectorizeBmp(progress), 1);
        return vectorizer.GetInsertedCount();
    }
    int Run(const std::vector<PL_FileSpec>& files, unsigned filter = 1)
    {
        VectorizeSteps progress;
        return Run(files, progress, filter);
    }
    // Null for an empty cell and also for a drawing that is not a vector drawing, so a comparison
    // with null covers both.
    GR_VectorDrawingObj* DrawingAt(unsigned frame) const
    {
        AS_DopeSheetDrawingObj* const cell = m_trace->GetDrawing(frame);
        return cell ? dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawingObj()) : nullptr;
    }
    CM_PaletteList& Palettes() const { return *m_project->GetCurrentPaletteList(); }
    // Finds the palette by the same string resource that names it, so the lookup does not depend
    // on the language. Null when no import palette is in the list.
    CM_Palette* ImportPalette() const
    {
        return Palettes().GetPaletteByName(UT_LoadString(UT_String("IDS_IM_BMP_IMPORT"), "IM_Strings"));
    }
    // The drawing drawn by the software renderer at the picture's size: the picture spans x -2500..2500 and rests
    // on y = -1875.
    QImage DrawnBack(unsigned frame, const QSize& size) const
    {
        // Height in drawing units, where the width is 5000. A picture of 400 by 300 gives 3750,
        // one of 320 by 400 gives 6250.
        const double height = 5000.0 * size.height() / size.width();
        // Moves the picture's middle to y = 0. From -1875 up, a height of 3750 is already centred
        // and the shift is 0; a height of 6250 has its middle at 1250 and is moved by -1250. The
        // shift is in drawing units, so it has to take effect before the scaling to the range -1
        // to 1.
        VS_Matrix view = VS_Matrix::CreateTranslate(VS_Vector(0.0f, float(1875.0 - height / 2), 0.0f));
        view = view * VS_Matrix::CreateScale(VS_Vector(float(1.0 / 2500), float(2.0 / height), 1.0f));
        // The drawing is used without a null check; tests first assert that the run placed one.
        return ImportPictures::Render(*DrawingAt(frame), &Palettes(), size, view);
    }

    QTemporaryDir m_files;
    AS_DrawingLevelObj* m_trace = nullptr;
    std::size_t m_palettesBefore = 0;
    UT_RecordingMessageHandler m_messages;
    // Declared after the handler it installs, so it is destroyed first and the handler outlives
    // its use.
    UT_MsgHandlerSetter m_setter{&m_messages};
};

} // namespace IM_BmpVectorizeTest

using namespace IM_BmpVectorizeTest;

TEST_F(BmpVectorize, DrawingsLookLikeTheThresholdedPicturesAsWellAsTheOtherTracersDo)
{
    struct Case
    {
        const char* name;
        QSize size;
    };
    // A landscape and a portrait picture, so a mistake in the vertical placing or in the aspect
    // ratio shows in at least one of them.
    for (const Case& c : {Case{"art.png", {400, 300}}, Case{"art.pgm", {320, 400}}}) {
        SCOPED_TRACE(c.name);
        const QImage picture = VectorizeLineArt(c.size.width(), c.size.height());
        ASSERT_EQ(Run({Save(c.name, picture)}), 1);
        // Uses the same threshold as Run's default; with another one the reference would have
        // thicker or thinner lines than the traced drawing.
        const QImage reference = VectorizeThresholded(picture, 178);
        const QImage ours = DrawnBack(0, c.size);
        const double agreement = VectorizeInkAgreement(reference, ours);
        EXPECT_GE(agreement, 0.98);
        QTemporaryDir folder;
        const QImage theirs = VectorizeOtherTracerPicture(reference, folder);
        if (!theirs.isNull()) {
            // The traced drawing may fall short of the other tracer's by one hundredth of the
            // pixels, on top of the fixed floor of 0.98.
            EXPECT_GE(agreement, VectorizeInkAgreement(reference, theirs) - 0.01);
        }
        // On failure both pictures are left in the system's temporary folder, where they outlive
        // the fixture's own folder and can be looked at.
        if (agreement < 0.98) {
            ours.save(QDir::temp().filePath(QString("vectorize-ours-%1.png").arg(c.name)));
            reference.save(QDir::temp().filePath(QString("vectorize-reference-%1.png").arg(c.name)));
        }
    }
}

TEST_F(BmpVectorize, PicturesWithAlphaAreVectorisedAsLaidOverWhitePaper)
{
    struct Case
    {
        const char* name;
        QColor ink;
    };
    // The colours stay ink once laid over white: black at alpha 150 becomes a grey of about 105,
    // and the dark blue about 13, both below 178.
    const Case cases[] = {
        {"black lines on transparent paper", Qt::black},
        {"dark blue lines on transparent paper", QColor(0, 0, 110)},
        {"half-transparent black lines on transparent paper", QColor(0, 0, 0, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case, so frame 0 starts empty and a drawing found there comes from
        // this run.
        m_trace = AddDrawingLevel(*m_scene, c.name, {});
        // Transparent paper is black with alpha 0. If alpha were ignored, the whole picture would
        // be read as ink and the agreement would collapse.
        const QImage picture = VectorizeLineArt(400, 300, QImage::Format_ARGB32, c.ink, Qt::transparent);
        ASSERT_EQ(Run({Save("alpha.png", picture)}), 1);
        const QImage reference = VectorizeThresholded(picture, 178);
        EXPECT_GE(VectorizeInkAgreement(reference, DrawnBack(0, picture.size())), 0.98);
    }
}

TEST_F(BmpVectorize, PercentagesBecomeThresholds)
{
    // The share of 255 is cut down, not rounded: 70 percent is 178.5 and gives 178, 50 percent is
    // 127.5 and gives 127. Values outside 0 to 100 are held at the ends.
    const std::pair<int, int> cases[] = {{70, 178}, {100, 255}, {0, 0}, {50, 127}, {-5, 0}, {140, 255}};
    for (const auto& [percentage, threshold] : cases)
        EXPECT_EQ(IM_BmpVectorize::ThresholdOfPercentage(percentage), threshold) << percentage;
}

TEST_F(BmpVectorize, OneRunIsOneStepWithOneBlackColourInANewPaletteAndOneVectorisedLayer)
{
    ASSERT_EQ(Run({Save("a.png", VectorizeLineArt(200, 150)), Save("b.png", VectorizeLineArt(160, 120))}), 2);
    ASSERT_NE(DrawingAt(0), nullptr);
    ASSERT_NE(DrawingAt(1), nullptr);
    // Two files, two drawings, one undo step: a run is undone as a whole.
    EXPECT_EQ(History().GetUndoCount(), 1u);
    CM_Palette* const palette = ImportPalette();
    ASSERT_NE(palette, nullptr);
    // Both drawings share one black; a colour for each file would make the count 2.
    EXPECT_EQ(palette->GetColorCount(), 1u);
    EXPECT_EQ(Palettes().GetPaletteCount(), m_palettesBefore + 1);
    ASSERT_EQ(DrawingAt(0)->GetLayerCount(), 1);
    EXPECT_EQ(DrawingAt(0)->GetLayerAt(0u)->GetLayerType(), GR_Layer::VectorizedLayer);
    EXPECT_GT(DrawingAt(0)->GetLayerAt(0u)->GetStrokeCount(), 0);
    EXPECT_TRUE(m_messages.GetMessages().empty());

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingAt(0), nullptr);
    // The palette belongs to the same step as the drawings, so undo takes it away and redo brings
    // it back.
    EXPECT_EQ(ImportPalette(), nullptr);
    ASSERT_TRUE(History().Redo());
    EXPECT_NE(DrawingAt(1), nullptr);
    EXPECT_NE(ImportPalette(), nullptr);
}

TEST_F(BmpVectorize, PicturesSpanTheFrameWidthFromTheBottomEdge)
{
    // Fully inked pictures: the outline is the picture's edge.
    struct Case
    {
        QSize size;
        double scale;
        UT_Rect box;
    };
    // The scale is 5000 divided by the width, and the height grows up from -1875. For 500 by 100
    // the scale is 10 and the picture is 1000 units high, so it ends at -875. The square picture
    // is 5000 high and reaches 3125.
    const Case cases[] = {
        {{1000, 750}, 5.0, UT_Rect(-2500, -1875, 2500, 1875)},
        {{1000, 1000}, 5.0, UT_Rect(-2500, -1875, 2500, 3125)},
        {{500, 100}, 10.0, UT_Rect(-2500, -1875, 2500, -875)},
    };
    for (const Case& c : cases) {
        QImage black(c.size, QImage::Format_Grayscale8);
        black.fill(Qt::black);
        BM_PixelMap<BM_PixelGray8> grey(unsigned(c.size.width()), unsigned(c.size.height()));
        // Built without files, so the test itself goes through the stages: Start, then the pixel
        // map, then Vectorize, and End last.
        IM_BmpVectorize vectorizer(Select(*m_trace, 0, 0), m_project.get(), 178, 1, false);
        vectorizer.Start();
        ASSERT_TRUE(vectorizer.IM_ProcessBwImage({IM_FilterContainer::kNone}, grey)); // all 0: all ink
        vectorizer.Vectorize();
        EXPECT_DOUBLE_EQ(vectorizer.GetScale(), c.scale);
        UT_Rect box;
        IM_BmpVectorize::CalculateBoundingBox(vectorizer.GetProcessedStrokes(), box);
        // Control points of the refitted corners may stand out by up to three pixels.
        const double slack = 3 * c.scale;
        // The slack is in drawing units: 15 at a scale of 5 and 30 at a scale of 10.
        EXPECT_NEAR(box.Left(), c.box.Left(), slack);
        EXPECT_NEAR(box.Top(), c.box.Top(), slack);
        EXPECT_NEAR(box.Right(), c.box.Right(), slack);
        EXPECT_NEAR(box.Bottom(), c.box.Bottom(), slack);
        // Called after the checks, because they read the scale and the strokes of the run that is
        // still open.
        vectorizer.End();
    }
}

TEST_F(BmpVectorize, TinyAndEmptyPicturesBecomeDrawingsWithoutReadingOutsideThem)
{
    // All white: an empty drawing. 1 x 1 and 2 x 2 ink: too small for a kernel, traced unfiltered; the smoothing
    // pass shrinks the outline of a single pixel to a point, which the drawing drops as it drops dust.
    struct Case
    {
        const char* name;
        QSize size;
        Qt::GlobalColor colour;
        unsigned filter;
        bool strokes;
    };
    // The filter numbers are large on purpose beside the pictures, so a kernel applied regardless
    // would reach past the edge of the small ones.
    const Case cases[] = {
        {"white.png", {64, 48}, Qt::white, 4, false},
        {"one.png", {1, 1}, Qt::black, 128, false},
        {"two.png", {2, 2}, Qt::black, 32, true},
    };
    unsigned frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(c.size, QImage::Format_Grayscale8);
        picture.fill(c.colour);
        VectorizeSteps progress;
        std::vector<PL_FileSpec> files{Save(c.name, picture)};
        // Built here rather than through Run, which starts at frame 0: each case gets its own
        // frame and leaves the earlier drawings alone.
        IM_BmpVectorize run(Select(*m_trace, int(frame), int(frame)), m_project.get(), files, 178, c.filter, false);
        run.VectorizeBmp(progress);
        // Counts as inserted even when nothing was traced, so a blank page still takes its frame.
        ASSERT_EQ(run.GetInsertedCount(), 1);
        ASSERT_NE(DrawingAt(frame), nullptr);
        const GR_Layer* layer = DrawingAt(frame)->GetLayerAt(0u);
        // A missing layer is accepted as a drawing without strokes; what matters is whether
        // anything can be seen.
        EXPECT_EQ(layer && layer->GetStrokeCount() > 0, c.strokes);
        ++frame;
    }
    EXPECT_TRUE(m_messages.GetMessages().empty());
}

TEST_F(BmpVectorize, PicturesWithoutPixelsOrGreyAreNamedAndSkipped)
{
    // A scan run: pages the vectoriser cannot use are reported once at the end; with none placed nothing stays.
    IM_BmpVectorize vectorizer(Select(*m_trace, 0, 0), m_project.get(), 178, 1, false);
    vectorizer.Start();
    // No width, so there is no pixel to trace, although the height is 5.
    vectorizer.AddImage(new BM_PixelMap<BM_PixelGray8>(0, 5));
    vectorizer.AddImage(new BM_PixelMap<BM_PixelRgba64>(4, 4)); // nothing makes 64-bit maps grey
    vectorizer.End();
    EXPECT_EQ(vectorizer.GetInsertedCount(), 0);
    EXPECT_EQ(DrawingAt(0), nullptr);
    EXPECT_EQ(ImportPalette(), nullptr);
    // The run was started and ended, yet leaves no undo step, since undoing it would change
    // nothing.
    EXPECT_EQ(History().GetUndoCount(), 0u);
    // Both pages share one message, in which they are numbered from 1 in the order they were
    // added.
    ASSERT_EQ(m_messages.GetMessages().size(), 1u);
    const std::string text = m_messages.GetMessages()[0].text.utf8();
    EXPECT_NE(text.find("scanned page 1"), std::string::npos) << text;
    EXPECT_NE(text.find("scanned page 2"), std::string::npos) << text;
}

TEST_F(BmpVectorize, ANonImageAmongThreeFilesIsOneWarningAndTheOthersFillTwoFrames)
{
    const std::vector<PL_FileSpec> files{Save("first.png", VectorizeLineArt(120, 90)),
                                         Write("notes.png", "not a picture"),
                                         Save("third.pgm", VectorizeLineArt(120, 90))};
    ASSERT_EQ(Run(files), 2);
    EXPECT_NE(DrawingAt(0), nullptr);
    // The third file lands in the second frame: a file that fails leaves no gap in the level.
    EXPECT_NE(DrawingAt(1), nullptr);
    EXPECT_EQ(DrawingAt(2), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 1u);
    ASSERT_EQ(m_messages.GetMessages().size(), 1u);
    EXPECT_EQ(m_messages.GetMessages()[0].type, UT_MessageHandler::kWarning);
    // The warning gives the bare file name, without the folder.
    EXPECT_EQ(
        m_messages.GetMessages()[0].text,
        UT_FormatMessage(UT_LoadString(UT_String("IDS_IM_UNSUPPORTED_FILE"), "IM_Strings"), UT_String(u"notes.png")));
}

TEST_F(BmpVectorize, AFifoOrAFolderAmongTheFilesIsRefusedWithoutWaiting)
{
    const QString fifo = m_files.filePath("pipe.png");
    // Opening a pipe for reading normally waits until somebody opens it for writing. Nobody does
    // so here, so a plain open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The folder's name ends like a picture's, so the name alone does not give it away.
    ASSERT_TRUE(QDir(m_files.path()).mkdir("folder.png"));
    const std::vector<PL_FileSpec> files{PL_FileSpec(UT_String(fifo.toStdU16String())),
                                         PL_FileSpec(UT_String(m_files.filePath("folder.png").toStdU16String())),
                                         Save("art.png", VectorizeLineArt(80, 60))};
    ASSERT_EQ(Run(files), 1);
    EXPECT_NE(DrawingAt(0), nullptr);
    // Both refused names are in one message, and the picture behind them in the list is still
    // placed.
    ASSERT_EQ(m_messages.GetMessages().size(), 1u);
    const std::string text = m_messages.GetMessages()[0].text.utf8();
    EXPECT_NE(text.find("pipe.png"), std::string::npos) << text;
    EXPECT_NE(text.find("folder.png"), std::string::npos) << text;
}

TEST_F(BmpVectorize, ProgressCountsTwoStepsAFileHoweverManyFiles)
{
    const PL_FileSpec picture = Save("small.png", VectorizeLineArt(40, 30));
    // The same file may be given more than once; each mention makes its own drawing, 60 in all.
    const std::vector<PL_FileSpec> files(60, picture);
    VectorizeSteps progress;
    ASSERT_EQ(Run(files, progress), 60);
    // Two steps for each of 60 files make 120. Position and count both end there, so no step is
    // left out and the bar is neither short nor over.
    EXPECT_EQ(progress.m_max, 120u);
    EXPECT_EQ(progress.m_step, 1u);
    EXPECT_EQ(progress.m_steps, 120);
    EXPECT_EQ(progress.m_position, 120u);
    EXPECT_NE(DrawingAt(59), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

TEST_F(BmpVectorize, CancellingKeepsWhatWasPlacedAsOneStepOrLeavesNothing)
{
    const PL_FileSpec picture = Save("small.png", VectorizeLineArt(40, 30));
    const std::vector<PL_FileSpec> files(4, picture);
    {
        // The second file is under way when the run stops; its drawing is not placed, while the
        // finished one stays and can be undone.
        VectorizeSteps progress(3); // the first file's two steps and the second's first
        ASSERT_EQ(Run(files, progress), 1);
        EXPECT_NE(DrawingAt(0), nullptr);
        EXPECT_EQ(DrawingAt(1), nullptr);
        EXPECT_EQ(History().GetUndoCount(), 1u);
        ASSERT_TRUE(History().Undo());
    }
    // Empties the history, so the undo count below speaks for the second run alone.
    History().ClearAll();
    const std::size_t palettes = Palettes().GetPaletteCount();
    // Cancelled from the start: no drawing, no undo step, and the palette list is as long as
    // before.
    VectorizeSteps cancelled(0);
    ASSERT_EQ(Run(files, cancelled), 0);
    EXPECT_EQ(DrawingAt(0), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 0u);
    EXPECT_EQ(Palettes().GetPaletteCount(), palettes);
    EXPECT_EQ(ImportPalette(), nullptr);
}

TEST_F(BmpVectorize, EveryFilterWritesAPixelsResultOnePixelUpAndLeft)
{
    // A fixed seed gives the same pixels on each run, and mt19937 yields the same numbers on each
    // platform, so a failure can be repeated.
    std::mt19937 random(7);
    BM_PixelMap<BM_PixelGray8> source(20, 20);
    for (unsigned y = 0; y < 20; ++y)
        for (unsigned x = 0; x < 20; ++x)
            source.GetPixelAt(x, y)->m_level = static_cast<unsigned char>(random() % 256);
    IM_Filter filters;
    for (auto kind : {IM_FilterContainer::kFivePointAverage, IM_FilterContainer::kBoxAverage,
                      IM_FilterContainer::kSharpen, IM_FilterContainer::kStrongSharpen}) {
        SCOPED_TRACE(int(kind));
        const IM_FilterContainer* kernel = filters.GetFilter(kind);
        ASSERT_NE(kernel, nullptr);
        // The window covers rows and columns 9 to 11. Its middle is (10, 10), but the result is
        // looked for at (9, 9), the window's upper left corner.
        float centred = 0.0f; // the kernel centred on the pixel at row 10, column 10
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                centred += kernel->Weight(r, c) * float(source.GetPixelAt(unsigned(9 + c), unsigned(9 + r))->m_level);
        // Sharpening can leave the range of a byte, so the sum is held within 0 to 255 and then
        // cut to a whole number, as the vectoriser must do it.
        const int expected = centred < 0 ? 0 : centred > 255 ? 255 : int(centred);
        // Starts as a copy of the source, so pixels the filter does not write can be compared with
        // it.
        BM_PixelMap<BM_PixelGray8> destination(source);
        IM_BmpVectorize::Convolution(kernel, source, destination);
        EXPECT_EQ(destination.GetPixelAt(9, 9)->m_level, expected);
        // The last two rows and columns keep the source's pixels.
        EXPECT_EQ(destination.GetPixelAt(19, 5)->m_level, source.GetPixelAt(19, 5)->m_level);
        // A window of three starting at 18 or 19 would leave the 20 pixels. Column 19 is checked
        // above, row 18 here.
        EXPECT_EQ(destination.GetPixelAt(5, 18)->m_level, source.GetPixelAt(5, 18)->m_level);
    }
    // No filter means no kernel, so callers have to allow for null.
    EXPECT_EQ(filters.GetFilter(IM_FilterContainer::kNone), nullptr);
}

TEST_F(BmpVectorize, TheServiceHandsTheRunBackAsOneCommand)
{
    DD_ImportServices::Vectorize* service = DD_ImportServices::VectorizeHook().Get();
    ASSERT_TRUE(service->IsInstalled());
    // Threshold 178 and filter 1, the values that Run uses by default, are set on the service
    // before it gets the files.
    service->SetTracing(178, 1);
    std::unique_ptr<UT_Command> inverse(
        service->VectorizeFiles({Save("a.png", VectorizeLineArt(80, 60))}, *m_project, Select(*m_trace, 0, 0)));
    ASSERT_NE(inverse, nullptr);
    EXPECT_NE(DrawingAt(0), nullptr);
    // The service does not touch the history itself. It returns the command that takes the run
    // back, and the caller files it, which lets an import gather several runs in one step.
    EXPECT_EQ(History().GetUndoCount(), 0u);
    History().AddUndo(std::move(inverse), UT_String("Import"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingAt(0), nullptr);
    EXPECT_EQ(ImportPalette(), nullptr);
    // Nothing placed: no command.
    EXPECT_EQ(service->VectorizeFiles({Write("x.png", "no")}, *m_project, Select(*m_trace, 0, 0)), nullptr);
    EXPECT_EQ(ImportPalette(), nullptr);
    // In a step the caller gathers, a run that placed nothing adds nothing to it.
    History().OpenUndoMark();
    EXPECT_EQ(service->VectorizeFiles({Write("y.png", "no")}, *m_project, Select(*m_trace, 0, 0)), nullptr);
    // Null because nothing was gathered since the mark was opened: the failed run left no empty
    // command behind.
    EXPECT_EQ(History().TakeUndoMark(), nullptr);
    EXPECT_EQ(ImportPalette(), nullptr);
}

// Pages of the scanner service's test device, traced into drawings.
class BmpVectorizeScan : public BmpVectorize
{
protected:
    void SetUp() override
    {
        BmpVectorize::SetUp();
        // Skipping here leaves SetUp and keeps the test body from running, but TearDown is still
        // called.
        if (!ScanTestDevice::IsAvailable())
            GTEST_SKIP() << "the scanner service's test device is not installed";
        ScanTestDevice::Configure({});
        UT_ScanUserInterface::Hook().Install(&m_ui);
    }
    void TearDown() override
    {
        // The hook holds a pointer to a member of this fixture and must let go of it before the
        // fixture is destroyed. This also does no harm after a skipped SetUp.
        UT_ScanUserInterface::Hook().Install(nullptr);
        BmpVectorize::TearDown();
    }
    // Takes the test device through one session with the given number of scans. The asserts leave
    // this function and not the calling test, which therefore checks the drawings itself.
    void Scan(int scans)
    {
        m_ui.m_scans = scans;
        // Declared before the scanner object, so it is destroyed after it and stays valid as long
        // as the scanner may call it.
        std::unique_ptr<UT_TWAINListener> listener(
            DD_ImportServices::VectorizeHook().Get()->CreateScanListener(*m_project, Select(*m_trace, 0, 0)));
        ASSERT_TRUE(listener);
        EXPECT_TRUE(listener->Wants8bitGrayScale());
        std::unique_ptr<UT_TWAIN> twain(UT_TWAIN::CreateInstance());
        ASSERT_TRUE(twain);
        // The source has to be open before it is enabled with a listener; 0 stands for success in
        // both calls.
        ASSERT_EQ(twain->openDS(), 0);
        EXPECT_EQ(twain->enableDS(listener.get()), 0);
    }

    ScriptedUserInterface m_ui;
};

TEST_F(BmpVectorizeScan, AScanIsOneUndoStepAndNoPageLeavesNothing)
{
    Scan(1);
    ASSERT_NE(DrawingAt(0), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_NE(ImportPalette(), nullptr);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingAt(0), nullptr);
    EXPECT_EQ(ImportPalette(), nullptr);
    // Drops the first scan's history, so the count after the empty scan is that scan's own.
    History().ClearAll();

    // The listener is created and the session runs, but no page arrives; neither a palette nor an
    // undo step may stay behind.
    Scan(0);
    EXPECT_EQ(DrawingAt(0), nullptr);
    EXPECT_EQ(ImportPalette(), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

namespace IM_BmpVectorizeTest {

// Coloured lines on white: pure red 12 pixels wide, pure blue 6, dark green 3, and a black ring 10 wide around a
// hole of white paper.
QImage VectorizeColouredLines(int width, int height)
{
    // Drawn without antialiasing, so each line has hard edges and its rows can be given exactly.
    // Red, blue and dark green have greys of about 76, 29 and 59, so all three count as ink at
    // 178.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // Flat caps end the line at its end points, without the half pen width that round or square
    // caps would add.
    painter.setPen(QPen(QColor(255, 0, 0), 12, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(40, 60), QPointF(360, 60));
    painter.setPen(QPen(QColor(0, 0, 255), 6, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(40, 120), QPointF(360, 120));
    painter.setPen(QPen(QColor(0, 100, 0), 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(40, 170), QPointF(360, 170));
    painter.setPen(QPen(Qt::black, 10));
    painter.setBrush(Qt::NoBrush);
    // The pen lies half inside and half outside the radius of 40, so the ring reaches from 35 to
    // 45 pixels around its centre.
    painter.drawEllipse(QPointF(200, 240), 40, 40);
    return picture;
}

// The ink's rows in the picture's column, as runs of consecutive rows.
std::vector<std::pair<int, int>> InkRuns(const QImage& picture, int column)
{
    // Pairs of first and last row, both included. Rows 54 to 65 of ink become the single pair (54,
    // 65).
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < picture.height(); ++y) {
        if (qGray(picture.pixel(column, y)) >= 128)
            continue;
        // A row that follows straight on lengthens the last run; after a gap of at least one paper
        // row a new run begins.
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    return runs;
}

} // namespace IM_BmpVectorizeTest

TEST_F(BmpVectorize, ColouredLinesKeepTheirPlacesAndWidthsAndARingKeepsItsHole)
{
    const QImage picture = VectorizeColouredLines(400, 300);
    ASSERT_EQ(Run({Save("lines.png", picture)}), 1);
    const QImage drawn = DrawnBack(0, picture.size());
    drawn.save(QDir::temp().filePath("vectorize-coloured-lines.png"));
    // Down the middle column: the red line, the blue, the green, then the ring's top, its hole, its bottom.
    const std::vector<std::pair<int, int>> expected = {{54, 65}, {117, 122}, {169, 171}, {195, 204}, {276, 285}};
    // Column 200 crosses the three lines and goes through the ring's centre, so the hole shows at
    // its full height.
    const std::vector<std::pair<int, int>> found = InkRuns(drawn, 200);
    // A filled hole would join the ring's two runs and give four instead of five. Stopping here
    // also keeps the loop below within both lists.
    ASSERT_EQ(found.size(), expected.size()) << "a line vanished, or the ring's hole is filled";
    for (std::size_t index = 0; index < found.size(); ++index) {
        // Tracing may move each edge by one row. The ends are checked apart, so a line that keeps
        // its width but sits elsewhere fails as well.
        EXPECT_NEAR(found[index].first, expected[index].first, 1) << index;
        EXPECT_NEAR(found[index].second, expected[index].second, 1) << index;
    }
}
