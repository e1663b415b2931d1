/*
 * Registers the four scene tab widgets and offers their class names as a list; both have to name
 * the same classes.
 */
#include "app/scenepanels/RegisterScenePanels.h"

#include "app/scenepanels/CCameraTabDlg.h"
#include "app/scenepanels/CElementTabDlg.h"
#include "app/scenepanels/CPegTabDlg.h"
#include "app/scenepanels/CSplineTabDlg.h"

#include <array>

namespace {

constexpr std::array<const char*, 4> kScenePanelClasses{"CPegTabDlg", "CCameraTabDlg", "CElementTabDlg",
                                                        "CSplineTabDlg"};

} // namespace

void RegisterScenePanelWidgets()
{
    CPegTabDlg::RegisterWidget();
    CCameraTabDlg::RegisterWidget();
    CElementTabDlg::RegisterWidget();
    CSplineTabDlg::RegisterWidget();
}

std::span<const char* const> ScenePanelClassNames()
{
    // The span stays valid for the whole run, because it views an array of static storage.
    return kScenePanelClasses;
}
