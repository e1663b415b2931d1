#include "app/scenepanels/RegisterScenePanels.h"

#include "app/scenepanels/CPegTabDlg.h"

#include <array>

namespace {

constexpr std::array<const char*, 1> kScenePanelClasses{"CPegTabDlg"};

} // namespace

void RegisterScenePanelWidgets()
{
    CPegTabDlg::RegisterWidget();
}

std::span<const char* const> ScenePanelClassNames()
{
    return kScenePanelClasses;
}
