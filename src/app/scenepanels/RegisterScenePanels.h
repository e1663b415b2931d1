#pragma once

#include <span>

// Registers the property bar's scene-planning tabs with the form loader; each then binds to the open project with
// SP_ScenePanelDlg::Bind under its class name.
void RegisterScenePanelWidgets();

// The class names of the registered tabs.
std::span<const char* const> ScenePanelClassNames();
