// Previewing the animation as an SWF movie: File > Quick Export writes the scene to a temporary movie, hands it with
// its size report to the playback dialog, and leaves no file behind once the dialog has closed.
#include "JourneyApp.h"

#include "document/flash/support/FlashExportTestSupport.h"

#include "app/shell/QDSDocument.h"
#include "app/shell/QDS_MovieServices.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/commands/UT_Command.h"

#include <QFile>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

// The movie playback dialog is not part of the program yet: this stands in for it and keeps what it was shown,
// reading the movie with our own SWF reader while it is open.
class SwfJourney_Playback : public QDS_MovieServices
{
public:
    void DoPlayBack(PL_FileSpec const& movie, UT_String const* report, QWidget*) override
    {
        m_movie = movie;
        m_report = report ? std::optional<UT_String>(*report) : std::nullopt;
        flaMovie read;
        if (read.ReadMovieFromFile(movie, nullptr)) {
            m_frames = read.GetFrameCount();
            m_jpegs = read.GetJPEGs().size();
        }
    }
    bool RunMovieClipImportOptions(MovieClipOptions&) override { return false; }
    std::unique_ptr<UT_Command> CreateMovieClipImport(PL_FileSpec const&, UT_String const&, int, float, CDopeSheetObj&,
                                                      CAnimationSetObj&, UT_Progress&) override
    {
        throw std::logic_error("no movie clips in this journey");
    }

    std::optional<PL_FileSpec> m_movie;
    std::optional<UT_String> m_report;
    int m_frames = -1;
    std::size_t m_jpegs = 0;
};

} // namespace

TEST_F(Journey, PreviewAsSwfShowsTheMovieWithItsSizeReportAndLeavesNoTemporaryFile)
{
    SwfJourney_Playback playback;
    UT_Hook<QDS_MovieServices*>::ScopedOverride const installed(QDS_MovieServices::Hook(), &playback);
    app.Start();
    // Arranged: a bitmap level of 3 frames (no window imports bitmaps yet).
    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    scene->AddLevel(
        FlashExportTestSupport::MakeBitmapLevel("Backdrop", scene->GetNextLevelId(), {"a", "a", "b"}, false, 96, 64));

    app.ChooseMenu({"File", "Quick Export"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return playback.m_movie.has_value(); }));
    EXPECT_EQ(playback.m_frames, 3);
    EXPECT_EQ(playback.m_jpegs, 2u);
    ASSERT_TRUE(playback.m_report.has_value());
    std::string const report = playback.m_report->utf8();
    for (char const* expected : {"Frame 1\t", "Frame 2\t", "Frame 3\t", "Backdrop\t"})
        EXPECT_NE(report.find(expected), std::string::npos) << expected << " in\n" << report;
    EXPECT_EQ(report.find("Frame 4"), std::string::npos) << report;
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QLatin1Char('\n')).toStdString();

    // Closed, the movie goes.
    EXPECT_TRUE(
        JourneyApp::Settle([&] { return !QFile::exists(QString::fromStdString(playback.m_movie->GetUTF8Path())); }));
}
