#pragma once

#include "app/shell/QDS_PanelCreators.h"

// Installs what the application layer provides to the layers below it (tool hosts, view and panel creators).
// Called once from start-up and from the layer's test main.
void RegisterAppTypes();

// The timeline panel's maker alone (RegisterAppTypes installs it too); answers the maker it replaces.
QDS_PanelCreators::Creator InstallTimelinePanelCreator();

// The makers of the workspace's panels: exposure sheet, timeline, template browser, scene manager and function editor
// (RegisterAppTypes installs them too).
void InstallPanelCreators();
