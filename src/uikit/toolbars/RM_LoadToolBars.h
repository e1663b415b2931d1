#pragma once

#include "foundation/strings/UT_String.h"

#include <memory>

class QMainWindow;
class UI_Accelerators;
class UI_CarbonFloatingToolBar;
class UI_CarbonToolBar;

// The tool bar definition files of the bundle ("toolbar-def"). Every error is a std::runtime_error with a plain
// English text; a load stops at the first one.

// Fills the window tool bar with the file's items and default set, then creates it. A null tool bar does nothing.
// Items handed over before an error stay, but the tool bar is then not created.
void RM_LoadToolBars(UT_String const& fileName, UI_Accelerators const& accelerators, UI_CarbonToolBar* toolBar);

// A floating tool bar made from the file's first tool bar, or null when the file has none. The main window is not
// used. A tool bar whose load fails is deleted before the error leaves.
std::unique_ptr<UI_CarbonFloatingToolBar>
RM_LoadFloatingToolBar(QMainWindow* mainWindow, UI_Accelerators const& accelerators, UT_String const& fileName);
