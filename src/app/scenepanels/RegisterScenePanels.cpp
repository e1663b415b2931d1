#include "app/scenepanels/RegisterScenePanels.h"

#include "app/scenepanels/CCameraTabDlg.h"
#include "app/scenepanels/CElementTabDlg.h"
#include "app/scenepanels/CPegTabDlg.h"

#include <array>

namespace {

constexpr std::array<const char*, 3> kScenePanelClasses{"CPegTabDlg", "CCameraTabDlg", "CElementTabDlg"};

} // namespace

void RegisterScenePanelWidgets()
{
    CPegTabDlg::RegisterWidget();
    CCameraTabDlg::RegisterWidget();
    CElementTabDlg::RegisterWidget();
}

std::span<const char* const> ScenePanelClassNames()
{
    return kScenePanelClasses;
}
