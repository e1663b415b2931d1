#pragma once

// Lets forms name the colour editor's widgets (the swatch list).
void RegisterColorEditorWidgets();
