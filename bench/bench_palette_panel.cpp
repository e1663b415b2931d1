// The colour panel switching to a palette of 1000 colours: the palette chosen in the panel's palette list, the
// swatch list reloaded from it and painted once on screen (names shown, as a new panel shows them). Between runs
// the panel goes back, untimed, to a palette of three colours.
//
// The yardstick is a plain QListWidget of the same size filled with 1000 text items and painted once: what any
// list of that length costs in Qt, without swatches, palettes or notices.
#include "RatioReporter.h"

#include "app/color/CUI_ColorDlg.h"
#include "app/color/CUI_ColorListBox.h"
#include "document/RegisterDocumentTypes.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace bench_palette_panel {

constexpr int kColours = 1000;
constexpr int kWidth = 260;
constexpr int kHeight = 320;

void AddColours(CM_Palette& palette, int count)
{
    for (int i = 0; i < count; ++i) {
        auto colour =
            std::make_unique<CM_Color>(UT_String(("colour " + std::to_string(i)).c_str()), CM_Color::kSolid, 0, false);
        colour->AddColorMarker(
            CM_GradientData(0.0, CM_Rgba(static_cast<unsigned char>(37 * i), static_cast<unsigned char>(91 * i + 40),
                                         static_cast<unsigned char>(13 * i + 200), 255)));
        palette.AddColor(std::move(colour));
    }
}

// A project of two palettes (3 and 1000 colours) and a panel with the children its form gives it, bound to it.
struct PanelOnProject
{
    PanelOnProject()
    {
        project.InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = &project;
        project.SetCurrentDopeSheet(project.GetDopeSheetAt(0), CAnimationSetObj::kProjectScene);
        CM_PaletteList* list = project.GetCurrentPaletteList();
        AddColours(*list->CreateNewPalette(UT_String("Small"), UT_String("Day")), 3);
        AddColours(*list->CreateNewPalette(UT_String("Large"), UT_String("Day")), kColours);
        auto* layout = new QVBoxLayout(&panel);
        for (char const* name : {"paletteNameList", "paletteStyleList"}) {
            auto* combo = new QComboBox(&panel);
            combo->setObjectName(QString::fromLatin1(name));
            layout->addWidget(combo);
        }
        swatches = new CUI_ColorListBox(&panel, "colorListBox");
        layout->addWidget(swatches);
        panel.FinishCreate();
        panel.resize(kWidth, kHeight);
        panel.show();
        panel.SetWorkingDoc(&project);
    }
    ~PanelOnProject()
    {
        panel.SetWorkingDoc(nullptr);
        CAnimationSetObj::s_pAS = nullptr;
    }

    CAnimationSetObj project;
    CUI_ColorDlg panel{nullptr, "CUI_ColorDlgForm"};
    CUI_ColorListBox* swatches = nullptr;
};

void BM_PanelSwitchesToALargePalette(benchmark::State& state)
{
    PanelOnProject setting;
    for (auto _ : state) {
        state.PauseTiming();
        setting.panel.OnSelchangePaletteName(0);
        setting.swatches->repaint();
        state.ResumeTiming();
        setting.panel.OnSelchangePaletteName(1);
        setting.swatches->repaint();
    }
    if (setting.swatches->count() != kColours)
        state.SkipWithError("the swatch list does not show the large palette");
}
BENCHMARK(BM_PanelSwitchesToALargePalette)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainListOfAsManyItems(benchmark::State& state)
{
    QListWidget list;
    list.resize(kWidth, kHeight);
    list.show();
    for (auto _ : state) {
        state.PauseTiming();
        list.clear();
        list.addItem(QStringLiteral("one"));
        list.repaint();
        state.ResumeTiming();
        list.clear();
        for (int i = 0; i < kColours; ++i)
            list.addItem(QStringLiteral("colour %1").arg(i));
        list.repaint();
    }
}
BENCHMARK(BM_PlainListOfAsManyItems)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios(RatioReporter const& times)
{
    constexpr double kBudgetMs = 50.0;
    double const ours = times.TimeOf("BM_PanelSwitchesToALargePalette/real_time");
    PrintRatio("switch to a 1000-colour palette", ours, "QListWidget of 1000 plain items",
               times.TimeOf("BM_PlainListOfAsManyItems/real_time"));
    if (ours > 0)
        std::printf("switched in %.2f ms (%s the budget of %.0f ms)\n", ours, ours <= kBudgetMs ? "within" : "over",
                    kBudgetMs);
}

} // namespace bench_palette_panel

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, bench_palette_panel::PrintRatios);
}
