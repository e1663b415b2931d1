/*
 * Answers scroll queries from one public struct and writes each requested position back into it,
 * so a later query returns what the window last set. The scroll setters and event overrides also
 * append to a shared log in call order, which a test can compare afterwards. Start-up, disconnect
 * and colour calls go on to the base class once logged, while the resize and reset overrides end
 * at the log.
 */
#pragma once

#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/views/CCanvasViewEnvironment.h"
#include "app/views/QDT_BaseDrawingView.h"
#include "render/editor/CCanvas.h"

#include <QObject>

#include <string>
#include <vector>

// A drawing view with a scroll geometry the test sets, which logs what the editor window asks of it.
class TestDrawingView : public QDT_BaseDrawingView
{
    Q_OBJECT

public:
    // By default the world spans 2000 across and 1600 down, and the canvas position 0, 0 is the
    // midpoint of both ranges.
    struct Geometry
    {
        int minX = -1000, maxX = 1000, minY = -800, maxY = 800;
        int width = 300, height = 200;
        int x = 0, y = 0;
        int lineX = 10, lineY = 5;
    };

    explicit TestDrawingView(CAnimationSetObj* animationSet, char const* name = "TestDrawingView")
        : QDT_BaseDrawingView(animationSet, false, name)
    {
    }

    void GetWorldHorizontalMinMaxRange(int& minimum, int& maximum) const override
    {
        minimum = geometry.minX;
        maximum = geometry.maxX;
    }
    void GetWorldVerticalMinMaxRange(int& minimum, int& maximum) const override
    {
        minimum = geometry.minY;
        maximum = geometry.maxY;
    }
    void GetCanvasDimension(int& width, int& height) const override
    {
        width = geometry.width;
        height = geometry.height;
    }
    void GetCanvasPosition(int& horizontal, int& vertical) const override
    {
        horizontal = geometry.x;
        vertical = geometry.y;
    }
    // Both axes change under a single entry that carries no values; a test reads the new position
    // from geometry. The position is stored as given, without clamping to the world range.
    void SetCanvasPosition(int horizontal, int vertical) override
    {
        log.push_back("SetCanvasPosition");
        geometry.x = horizontal;
        geometry.y = vertical;
    }
    void SetVerticalCanvasPosition(int vertical) override
    {
        // The value is part of the entry, so a scroll to 40 logs "SetVerticalCanvasPosition 40"
        // and a test has to match the whole string.
        log.push_back("SetVerticalCanvasPosition " + std::to_string(vertical));
        geometry.y = vertical;
    }
    void SetHorizontalCanvasPosition(int horizontal) override
    {
        log.push_back("SetHorizontalCanvasPosition " + std::to_string(horizontal));
        geometry.x = horizontal;
    }
    int GetHorizontalUnitIncrement() const override { return geometry.lineX; }
    int GetVerticalUnitIncrement() const override { return geometry.lineY; }

    DT_ToolManager* GetToolManager() override;
    void OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const&) override {}
    void OnUpdateCellIterator(AS_CellIteratorObserverData const&) override {}
    void Draw(CGraphicOps& ops) override { GetCanvas()->DrawAllCanvasObj(ops, 0); }

    void OnInitialUpdate() override
    {
        // Logged before the base class runs, so entries that its work causes through the other
        // overrides come after this one.
        log.push_back("OnInitialUpdate");
        QDT_BaseDrawingView::OnInitialUpdate();
    }
    void OnDisconnect() override
    {
        log.push_back("OnDisconnect");
        QDT_BaseDrawingView::OnDisconnect();
    }
    void OnUpdateColorEditor(CM_ColorUpdateData const& data) override
    {
        log.push_back("OnUpdateColorEditor");
        QDT_BaseDrawingView::OnUpdateColorEditor(data);
    }

    // The canvas widget's events reach the view only while it is installed as the widget's filter.
    void resizeEvent(QResizeEvent*) override { log.push_back("resizeEvent"); }

    // The four resets don't reach the base class and leave geometry untouched.
    void OnResetCanvasZoom() override { log.push_back("OnResetCanvasZoom"); }
    void OnResetCanvasRotation() override { log.push_back("OnResetCanvasRotation"); }
    void OnResetCanvasCenter() override { log.push_back("OnResetCanvasCenter"); }
    void OnResetCanvasTransform() override { log.push_back("OnResetCanvasTransform"); }

public slots:
    // Only the scene views switch their view; the drawing view has no such slot.
    void OnSceneSwitchviews() { log.push_back("OnSceneSwitchviews"); }

public:
    Geometry geometry;
    std::vector<std::string> log;
};

// Defined in a header outside the class body, so inline is needed for several sources to include
// it.
inline DT_ToolManager* TestDrawingView::GetToolManager()
{
    // A view without an environment reports no manager.
    return GetEnvironment() ? GetEnvironment()->GetDrawingToolManager() : nullptr;
}
