#pragma once

// Lets forms name the colour editor's widgets (the swatch list and the colour-transform panel).
void RegisterColorEditorWidgets();
