// Imports that bring in nothing, as a user meets them: a movie made by FFmpeg that holds only video and a movie cut
// short say why nothing came in and leave nothing to undo; the import dialogs say what they import. Pictures the
// image import refuses say why in a message that is on top while the import runs, answered with Return while the
// progress window stays out of its way. A text of a gradient style shows in the movie Quick Export makes in the
// colour the views draw it with.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "document/flash/support/FlashExportTestSupport.h"

#include "app/media/MMX_QuickTimeWnd.h"
#include "app/shell/QDSDocument.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <zlib.h>

#include <algorithm>
#include <string>

namespace import_message_journey {

using exposure_sheet_support::Columns;
using exposure_sheet_support::ShowSheet;

bool CopyFixture(char const* name, PL_FileSpec const& to)
{
    return QFile::copy(QStringLiteral(QD_TEST_DATA_DIR "/swf/") + QString::fromUtf8(name),
                       QString::fromStdString(to.GetUTF8Path()));
}

// The last message shown, as one text.
std::string LastMessage(JourneyApp const& app)
{
    return app.Messages().isEmpty() ? std::string() : app.Messages().back().toStdString();
}

// The title of the next file dialog, which is then cancelled.
std::function<void(QWidget*)> ReadTitle(QString& title)
{
    return [&title](QWidget* dialog) {
        title = dialog->windowTitle();
        static_cast<QDialog*>(dialog)->reject();
    };
}

// The answer to a message the image import raises: its text is kept, with whether any progress window showed over
// the import while it was up; then the user presses Return, which the box must take.
std::function<void(QWidget*)> ReturnOnMessage(QStringList& texts, bool& progressShowing)
{
    return [&texts, &progressShowing](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box) {
            ADD_FAILURE() << "a " << dialog->metaObject()->className() << " where a message was expected";
            static_cast<QDialog*>(dialog)->reject();
            return;
        }
        texts << box->text();
        for (QWidget* window : QApplication::topLevelWidgets())
            progressShowing = progressShowing || (qobject_cast<QProgressDialog*>(window) && window->isVisible());
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
    };
}

// A PNG file of the size, one bit a pixel, all black: small on disk whatever its size.
bool WriteBlackPng(QString const& path, quint32 width, quint32 height)
{
    auto big = [](quint32 value) {
        char const bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
        return QByteArray(bytes, 4);
    };
    auto chunk = [&](char const* type, QByteArray const& data) {
        QByteArray const typed = QByteArray(type, 4) + data;
        return big(quint32(data.size())) + typed +
               big(quint32(crc32(0, reinterpret_cast<Bytef const*>(typed.data()), uInt(typed.size()))));
    };
    QByteArray const header = big(width) + big(height) + QByteArray("\x01\x00\x00\x00\x00", 5);
    QByteArray rows(qsizetype((width + 7) / 8 + 1) * height, 0);
    uLongf packed = compressBound(uLong(rows.size()));
    QByteArray deflated(qsizetype(packed), 0);
    if (compress(reinterpret_cast<Bytef*>(deflated.data()), &packed, reinterpret_cast<Bytef const*>(rows.data()),
                 uLong(rows.size())) != Z_OK)
        return false;
    deflated.resize(qsizetype(packed));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
                                                         chunk("IDAT", deflated) + chunk("IEND", {})) > 0;
}

QToolBar* ButtonBar()
{
    QWidget* sheet = JourneyApp::Find(QStringLiteral("DopeSheetView"));
    return sheet ? sheet->findChild<QToolBar*>() : nullptr;
}

// Clicks the sheet's button for New Image Element and answers the column it added, which is the current one.
int AddImageColumn(JourneyApp& app, QTableView* grid)
{
    QToolBar* bar = ButtonBar();
    QWidget* button = bar ? bar->widgetForAction(app.Action("addImageElement")) : nullptr;
    if (!button)
        return -1;
    int const before = grid->model()->columnCount();
    app.Click(button, button->rect().center());
    if (!JourneyApp::Settle([&] { return grid->model()->columnCount() == before + 1; }))
        return -1;
    return grid->currentIndex().isValid() ? grid->currentIndex().column() : -1;
}

// A palette "Skies" of one linear gradient from blue to white, with the id.
void AddSkyGradient(CM_PaletteList& palettes, long long id)
{
    CM_Palette* const palette = palettes.CreateNewPalette(UT_String("Skies"), UT_String("Normal"));
    auto sky = std::make_unique<CM_Color>(UT_String("Sky"), CM_Color::kLinearGradient, id, true);
    sky->AddColorMarker(CM_GradientData(0.0, CM_Rgba(20, 40, 230, 255)));
    sky->AddColorMarker(CM_GradientData(1.0, CM_Rgba(255, 255, 255, 255)));
    palette->AddColor(std::move(sky));
}

bool IsSkyBlue(QColor const& colour)
{
    return JourneyApp::IsNear(colour, QColor(20, 40, 230), 40);
}

bool IsBlack(QColor const& colour)
{
    return colour.red() < 50 && colour.green() < 50 && colour.blue() < 50;
}

} // namespace import_message_journey

TEST_F(Journey, AMovieOfVideoOnlyOrCutShortSaysWhyNothingCameInAndLeavesNothingToUndo)
{
    using namespace import_message_journey;
    PL_FileSpec const video = app.HomeFile("video.swf");
    if (QProcess::execute(QStringLiteral("ffmpeg"),
                          {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=4:duration=1", "-c:v",
                           "flv", QString::fromStdString(video.GetUTF8Path())}) != 0)
        GTEST_SKIP() << "FFmpeg makes the video movie";
    PL_FileSpec const cut = app.HomeFile("cut.swf");
    ASSERT_TRUE(CopyFixture("cut-inside-shape.swf", cut));
    app.Start();
    QTableView* grid = ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const columns = Columns(grid);

    QString title;
    app.AnswerDialog(ReadTitle(title));
    app.ChooseMenu(app.MenuPathOf("importVectorMovie"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_EQ(title.toStdString(), "Import Vector Movie");
    app.AnswerDialog(ReadTitle(title));
    app.ChooseMenu(app.MenuPathOf("importMovieClip"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_EQ(title.toStdString(), "Import Movie Clip");

    struct Movie
    {
        PL_FileSpec file;
        char const* reason;
    };
    for (Movie const& movie : {Movie{video, "- video streams"}, Movie{cut, "the file is cut short"}}) {
        int const shown = int(app.Messages().size());
        app.AnswerFileDialog(movie.file);
        app.AnswerMessage(QStringLiteral("OK"));
        app.ChooseMenu(app.MenuPathOf("importVectorMovie"));
        ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << movie.reason;
        ASSERT_EQ(int(app.Messages().size()), shown + 1) << movie.reason;
        std::string const message = LastMessage(app);
        EXPECT_NE(message.find("Nothing was imported"), std::string::npos) << message;
        EXPECT_NE(message.find(movie.reason), std::string::npos) << message;
        EXPECT_EQ(Columns(grid), columns);
    }
    // Nothing came in: Edit > Undo offers no import to undo.
    bool const undoOffered = app.MenuItemEnabled("undo");
    EXPECT_EQ(app.Action("undo")->text().toStdString().find("Import Vector Movie"), std::string::npos)
        << app.Action("undo")->text().toStdString();
    EXPECT_FALSE(undoOffered) << "a new project with nothing imported has nothing to undo";
}

TEST_F(Journey, PicturesTheImageImportRefusesSayWhyInAMessageAnsweredWithReturn)
{
    using namespace import_message_journey;
    QString const folder = QFileInfo(QString::fromStdString(app.HomeFile("x").GetUTF8Path())).absolutePath();
    {
        QFile text(folder + QStringLiteral("/notes.png"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("These are notes, not a picture.\n");
    }
    QImage whole(200, 150, QImage::Format_RGB32);
    whole.fill(QColor(30, 170, 60));
    ASSERT_TRUE(whole.save(folder + QStringLiteral("/whole.png")));
    {
        QFile source(folder + QStringLiteral("/whole.png"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray const bytes = source.readAll();
        QFile cut(folder + QStringLiteral("/cut.png"));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(bytes.size() / 2));
    }
    ASSERT_TRUE(WriteBlackPng(folder + QStringLiteral("/huge.png"), 20000, 20000));

    app.Start();
    QTableView* grid = ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    app.Activate(grid);
    int const column = AddImageColumn(app, grid);
    ASSERT_GE(column, 0) << "New Image Element added no column";

    QStringList texts;
    bool progressShowing = false;
    app.AnswerFileDialog(
        PL_FileSpec(UT_String((folder + QStringLiteral("/\"notes.png\" \"cut.png\" \"huge.png\"")).toStdU16String())));
    for (int message = 0; message < 3; ++message)
        app.AnswerDialog(ReturnOnMessage(texts, progressShowing));
    ASSERT_TRUE(exposure_sheet_support::ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Import Images")))
        << "no Import Images item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }))
        << texts.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_FALSE(progressShowing) << "the progress window showed while a message was up";
    // Each picture in its own message, in the order the file dialog gives them.
    auto const said = [&](QString const& name, QString const& why) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](QString const& text) { return text.contains(name) && text.contains(why); });
    };
    EXPECT_TRUE(said(QStringLiteral("notes.png"), QStringLiteral("could not"))) << texts.join('\n').toStdString();
    EXPECT_TRUE(said(QStringLiteral("cut.png"), QStringLiteral("could not"))) << texts.join('\n').toStdString();
    EXPECT_TRUE(said(QStringLiteral("huge.png"), QStringLiteral("too large"))) << texts.join('\n').toStdString();
}

TEST_F(Journey, AGradientColouredTextShowsInTheQuickExportMovieInTheColourTheViewsDrawIt)
{
    using namespace import_message_journey;
    app.Start();
    CAnimationSetObj& project = *app.Application().GetWorkingDoc()->GetAnimationSet();
    // Arranged: a palette of one gradient and a text of large letters in it (no window types text in a size by
    // number).
    constexpr long long kSky = 7301;
    AddSkyGradient(*project.GetCurrentDopeSheet()->GetPalList(), kSky);
    FlashExportTestSupport::AddTextLevel(*project.GetCurrentDopeSheet(), "Title", u"MMM", kSky, 480, 3);
    app.AnswerFileDialog(app.HomeFile("Titled"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();
    app.Start({app.HomeFile("Titled.qdpd").GetUTF8Path()});

    QWidget* canvas = app.Canvas();
    ASSERT_NE(canvas, nullptr);
    QImage view;
    EXPECT_TRUE(app.ShowsSoon(
        canvas, [](QImage const& shot) { return JourneyApp::Count(shot, shot.rect(), IsSkyBlue) > 500; }, &view))
        << "the drawing view does not show the text in the gradient's blue";
    JourneyApp::Keep(view, QStringLiteral("drawing view"));

    int blue = 0;
    int black = 0;
    app.AnswerDialog([&](QWidget* dialog) {
        auto* movie = dialog->findChild<MMX_QuickTimeWnd*>();
        EXPECT_NE(movie, nullptr) << "no movie view in the dialog " << dialog->metaObject()->className();
        if (movie)
            JourneyApp::Settle([&] {
                QImage const picture = JourneyApp::Rendered(movie);
                blue = JourneyApp::Count(picture, picture.rect(), IsSkyBlue);
                black = JourneyApp::Count(picture, picture.rect(), IsBlack);
                return blue > 500;
            });
        JourneyApp::Keep(JourneyApp::Rendered(dialog), QStringLiteral("quick export"));
        static_cast<QDialog*>(dialog)->reject();
    });
    app.ChooseMenu({"File", "Quick Export"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_GT(blue, 500) << "the movie does not show the text in the gradient's blue";
    EXPECT_LT(black, blue / 10) << "the movie shows the text black";
}
