// Window > Show Template Browser, from the first layout, opens the browser where it covers no other window: the
// timeline it shares the bottom row with gives way, and neither covers the main window, on every screen.
#include "JourneyApp.h"
#include "WindowManagerSupport.h"

#include "app/library/TB_LeftTreeCtrl.h"

#include <map>
#include <string>
#include <vector>

TEST_F(Journey, TheTemplateBrowserOpensApartFromEveryOtherWindowOnEveryScreen)
{
    using namespace window_manager_support;
    WindowManager const manager;
    ASSERT_TRUE(manager.Running()) << "no window manager (openbox, installed by scripts/setup) runs on the display: "
                                   << manager.WhyNotRunning();
    app.Start();
    auto* tree = dynamic_cast<TB_LeftTreeCtrl*>(JourneyApp::Find(QString::fromLatin1(TB_LeftTreeCtrl::s_objectName)));
    ASSERT_TRUE(tree == nullptr || !tree->isVisible()) << "the first layout shows the browser already";
    QStringList const command = app.MenuPathOf("showTemplates");
    ASSERT_FALSE(command.isEmpty());
    app.ChooseMenu({command.front(), QStringLiteral("Show Template Browser")});
    tree = dynamic_cast<TB_LeftTreeCtrl*>(JourneyApp::Find(QString::fromLatin1(TB_LeftTreeCtrl::s_objectName)));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return tree->isVisible(); })) << "the browser did not show";

    std::map<QString, QWidget*> const windows = ShownWindows();
    for (char const* name : {"Main Window", "TimeLine", "Library"})
        ASSERT_TRUE(windows.count(QString::fromLatin1(name))) << name << " does not show";
    std::vector<std::string> faults;
    JourneyApp::Settle([&] { return (faults = PlaceFaults(windows)).empty(); });
    for (std::string const& fault : faults)
        ADD_FAILURE() << fault;
}
