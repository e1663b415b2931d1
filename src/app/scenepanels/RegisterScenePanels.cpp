#include "app/scenepanels/RegisterScenePanels.h"

#include "app/scenepanels/CCameraTabDlg.h"
#include "app/scenepanels/CPegTabDlg.h"

#include <array>

namespace {

constexpr std::array<const char*, 2> kScenePanelClasses{"CPegTabDlg", "CCameraTabDlg"};

} // namespace

void RegisterScenePanelWidgets()
{
    CPegTabDlg::RegisterWidget();
    CCameraTabDlg::RegisterWidget();
}

std::span<const char* const> ScenePanelClassNames()
{
    return kScenePanelClasses;
}
