// A project given on the command line, on a real (virtual) display: its drawing shows in the drawing view in the
// colour the software renderer gives it.
#include "ShellTestSupport.h"

#include "app/shell/QDS_DocumentViews.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/QDSCanvasImplementation.h"
#include "app/views/QDSEditorEnvironment.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/support/SoftwarePicture.h"

#include <QImage>
#include <QTest>

#include <cstdlib>

using namespace DrawingTestSupport;

namespace {

// Side of the reference picture in pixels. Its colour is read at the middle, pixel (10, 10), far
// from the edges.
constexpr int kReferenceSize = 20;
// Largest difference allowed in one channel, the limit included: 100 against 108 still matches,
// 100 against 109 does not.
constexpr int kTolerance = 8;

// The first opaque colour of the project's first palette that is not white.
CM_Color const* InkOf(CAnimationSetObj const& project)
{
    // The returned colour still belongs to this palette, so it is good only as long as the project
    // is.
    CM_Palette const* palette = project.GetMainPaletteList()->GetPalette(std::size_t{0});
    for (std::size_t i = 0; i < palette->GetColorCount(); ++i) {
        auto const* color = dynamic_cast<CM_Color const*>(palette->GetColor(i));
        if (!color)
            continue;
        CM_Rgba const rgba = color->GetColor();
        // One channel below 200 is enough: (255, 255, 0) is taken for its blue of 0, while a light
        // grey of (210, 210, 210) is passed over like white.
        if (rgba.a == 255 && (rgba.r < 200 || rgba.g < 200 || rgba.b < 200))
            return color;
    }
    // Null when no entry qualifies; the test stops on that before it asks for the colour's id.
    return nullptr;
}

// The colour the software renderer gives the drawing where it covers the whole picture.
QColor SoftwareRendered(GR_VectorDrawingObj& drawing, CAnimationSetObj& project)
{
    // The picture is painted with the current dope sheet's palette list, while InkOf picks from
    // the project's main list. The test expects the two to be one list, so that the id picked
    // there means the same colour here.
    return SoftwarePicture(drawing, *project.GetCurrentDopeSheet()->GetPalList(), kReferenceSize)
        .pixelColor(kReferenceSize / 2, kReferenceSize / 2);
}

bool Near(QColor const& a, QColor const& b)
{
    // Alpha is left out, and all three channels must pass.
    return std::abs(a.red() - b.red()) <= kTolerance && std::abs(a.green() - b.green()) <= kTolerance &&
           std::abs(a.blue() - b.blue()) <= kTolerance;
}

} // namespace

// Runs the application twice: the first run builds and saves a project with one square drawing,
// the second opens the saved folder from its argument. Past Stop() the test uses only values from
// the first run (the folder, the ids, the expected colour), none of its pointers.
TEST_F(ShellTest, AProjectGivenAsArgumentShowsItsDrawingInTheDrawingView)
{
    QDSDocument& document = StartWithNewProject();
    CAnimationSetObj* project = document.GetAnimationSet();
    CM_Color const* ink = InkOf(*project);
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ(project->GetCurrentDopeSheet()->GetPalList(), project->GetMainPaletteList());
    CM_ColorId_t const inkId = ink->GetColorID();
    ASSERT_NE(ink, nullptr);
    CDopeSheetObj* scene = project->GetCurrentDopeSheet();
    // Read before the level is added, then used to find that level again, both here and in the
    // reopened project.
    DopeSheetLevelId const levelId = scene->GetNextLevelId();
    scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), levelId));
    auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(scene->GetLevelPtr(levelId));
    DopeSheetDrawingId const drawingId = level->CreateDrawing();
    level->SetCellDrawingId(drawingId, 0u);
    // Not deleted by the test: SetDrawingObj below hands it to the level's drawing.
    auto* square = new GR_VectorDrawingObj();
    {
        // Through the editing interface, which builds the filled regions the editors draw.
        GR_DrawingAccess access(nullptr);
        access.SetCurrentDrawing(square);
        // The square reaches 300 units to each side of the origin, so that its inside covers the
        // middle of the view, where the colours are compared.
        std::vector<GR_StrokeData*> data{new GR_StrokeData(MakeStrokeData(MakeRectanglePath(-300, -300, 300, 300),
                                                                          UT_SharedPtr<GR_Color>(new GR_Color(inkId)),
                                                                          UT_SharedPtr<GR_Color>(), MakeHairLine(1)))};
        access.CreateLayerAbove(data, GR_Layer::PencilLayer, nullptr);
        // Only the strokes still in the vector after the call are deleted here.
        for (GR_StrokeData* left : data)
            delete left;
        access.SetCurrentDrawing(nullptr);
    }
    level->GetDrawing(drawingId)->SetDrawingObj(square);
    // Worked out before Stop(), while the square and the project's palettes still exist.
    QColor const expected = SoftwareRendered(*square, *project);
    project->SetModified(true);
    PL_FileSpec const folder = m_home.At("Sample.qdpd");
    ASSERT_TRUE(document.SaveAsFolder(folder));
    Stop();

    Start({folder.GetUTF8Path()});
    ASSERT_TRUE(Settle([this] { return m_application->GetWorkingDoc() != nullptr; }));
    CDopeSheetObj* opened = m_application->GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    // The drawing's cell becomes the current one, as a click in the exposure sheet makes it.
    AS_SPCompositionOrder* order = opened->GetSPCompositionOrder();
    // Position 0 is the cell the drawing was put in. The level is looked up by its id from before
    // saving, so the saved project has to keep level ids.
    AS_GlobalCellIteratorObservable.SetCurrentPos(
        0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, order->GetIdxFromLevelId(levelId)));
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{0, -1});
    AS_DopeSheetDrawingObj* cell = AS_GlobalCellIteratorObservable.GetDrawing();
    ASSERT_NE(cell, nullptr);
    auto* loaded = dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawingObj());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(CountStrokes(*loaded), 1);
    EXPECT_NE(opened->GetPalList(), nullptr);
    if (opened->GetPalList()) {
        EXPECT_NE(opened->GetPalList()->GetPaletteForColor(inkId), nullptr);
    }

    CScrollDrawView* window = m_application->GetEditorEnvironment(QDS_DocumentViews::kDrawing)->GetEditorWindow();
    ASSERT_NE(window, nullptr);
    QWidget* canvas = window->GetCanvasImplementation()->GetWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas));
    QImage shot;
    // The canvas may need several passes before the drawing appears, so it is grabbed again until
    // the middle pixel matches. The last grab stays in shot for the message and the corner check
    // below, whether or not it matched.
    bool const shown = Settle([&] {
        shot = canvas->grab().toImage();
        return !shot.isNull() && Near(shot.pixelColor(shot.width() / 2, shot.height() / 2), expected);
    });
    EXPECT_TRUE(shown) << "centre " << shot.pixelColor(shot.width() / 2, shot.height() / 2).name().toStdString()
                       << ", software renderer " << expected.name().toStdString();
    if (!shown && qEnvironmentVariableIsSet("QD_KEEP_SHOT"))
        shot.save(qEnvironmentVariable("QD_KEEP_SHOT"));
    // Around the square the canvas shows no ink.
    EXPECT_FALSE(Near(shot.pixelColor(2, 2), expected));
}
