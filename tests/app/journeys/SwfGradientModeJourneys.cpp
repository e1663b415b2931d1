// A movie as Flash tools write its gradients, the spread and interpolation modes set above the stop count, imported
// through File > Import Vector Movie: the frame-wide gradient from red to blue shows in the drawing view, and the
// report says the modes were drawn as a plain gradient.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "document/flash/support/ImportMovieSupport.h"

#include "document/swfmodel/flaGradientSteps.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "document/swfmodel/flaSubGeometry.h"

#include <QFile>
#include <QTableView>

#include <algorithm>

namespace swf_gradient_mode_journey {

// A rectangle over the whole frame, its linear gradient running from red at the left edge to blue at the right, its
// stop count byte carrying reflect spread and linear-light interpolation.
bool MakeMovie(std::string const& path)
{
    ImportMovieSupport::Movie movie(1);
    flaMovie& model = movie.Get();
    flaRGBA const red(230, 20, 20, 255);
    flaGradientSteps steps;
    steps.AddStep(0, red);
    steps.AddStep(255, flaRGBA(20, 20, 230, 255));
    auto shape = std::make_unique<flaGeometry>(model.GetNewCharacterId());
    flaSubGeometry* const part = shape->AddChildGeometry();
    // The gradient square is 2 × 819.2 pixels; scaled to the 800-pixel frame's width.
    float const scale = 800.0f / 1638.4f;
    flaColor* const fill =
        part->CreateGradientColour(flaColor::kLinearGradient, flaMatrix(scale, 0, 0, scale, 0.5f, 0.375f), steps, 0);
    part->AddStroke(std::make_unique<flaStroke>(flaStroke{{0, 0}, {1, 0}, {1, 0.75f}, {0, 0.75f}, {0, 0}}),
                    std::make_unique<flaStyle>(true, fill, nullptr, nullptr));
    movie.Place(0, shape.get(), 1);
    model.AddNewCharacter(std::move(shape));
    std::vector<char> bytes = movie.Bytes();
    // The stop count and the first stop, as the writer put them.
    std::vector<char> const stops = {2, 0, char(red.r), char(red.g), char(red.b), char(red.a)};
    auto const count = std::search(bytes.begin(), bytes.end(), stops.begin(), stops.end());
    if (count == bytes.end())
        return false;
    *count = 0x52;
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

} // namespace swf_gradient_mode_journey

TEST_F(Journey, AnSwfGradientWithSpreadAndInterpolationModesShowsAndTheReportSaysHowItIsDrawn)
{
    ASSERT_TRUE(swf_gradient_mode_journey::MakeMovie(app.HomeFile("gradient.swf").GetUTF8Path()));
    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const before = exposure_sheet_support::Columns(grid);
    app.AnswerFileDialog(app.HomeFile("gradient.swf"));
    app.AnswerMessage(QStringLiteral("OK"));
    app.ChooseMenu(app.MenuPathOf("importVectorMovie"));
    ASSERT_TRUE(JourneyApp::Settle([&] {
        return app.AllAnswersUsed() && exposure_sheet_support::Columns(grid) > before;
    })) << "columns: "
        << exposure_sheet_support::Columns(grid) << " before " << before;
    ASSERT_FALSE(app.Messages().isEmpty());
    EXPECT_NE(app.Messages().back().indexOf(QStringLiteral("drawn as plain gradients")), -1)
        << app.Messages().back().toStdString();
    // Halfway across, the gradient is half red and half blue.
    EXPECT_GE(exposure_sheet_support::ColumnShowing(app, grid, QColor(125, 20, 125)), 0)
        << "no column shows the gradient's middle";
}
