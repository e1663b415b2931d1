// Window > Layouts > Drawing Layout gives the drawing view more height than the default layout's table does, on
// every screen: the template browser it shows below the view takes no more than its own row.
#include "JourneyApp.h"
#include "WindowManagerSupport.h"

#include <map>
#include <string>
#include <vector>

namespace drawing_layout_journey {

using namespace window_manager_support;

// The layout chosen from its menu, once the window manager has placed every window it shows; the drawing view's
// canvas height then.
int CanvasHeightIn(JourneyApp& app, char const* layout)
{
    app.ChooseMenu(app.MenuPathOf(layout));
    std::map<QString, QWidget*> const windows = ShownWindows();
    std::vector<std::string> faults;
    JourneyApp::Settle([&] { return (faults = PlaceFaults(windows)).empty(); });
    for (std::string const& fault : faults)
        ADD_FAILURE() << layout << ": " << fault;
    QWidget* canvas = app.Canvas();
    EXPECT_NE(canvas, nullptr) << layout << " shows no drawing view";
    return canvas ? canvas->height() : 0;
}

} // namespace drawing_layout_journey

TEST_F(Journey, TheDrawingLayoutGivesTheDrawingViewAtLeastTheDefaultHeightOnEveryScreen)
{
    using namespace drawing_layout_journey;
    WindowManager const manager;
    ASSERT_TRUE(manager.Running()) << "no window manager (openbox, installed by scripts/setup) runs on the display: "
                                   << manager.WhyNotRunning();
    app.Start();
    int const byDefault = CanvasHeightIn(app, "restoreDefaultLayout");
    int const forDrawing = CanvasHeightIn(app, "restoreDrawingLayout");
    EXPECT_GE(forDrawing, byDefault) << "the drawing layout's drawing view is " << forDrawing
                                     << " pixels high, the default layout's " << byDefault;
    ASSERT_NE(JourneyApp::Find(QStringLiteral("Library")), nullptr);
    EXPECT_TRUE(JourneyApp::Find(QStringLiteral("Library"))->isVisible()) << "the drawing layout shows no library";
}
