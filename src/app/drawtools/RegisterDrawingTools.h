#pragma once

// Registers every drawing tool class under its number, in each kind of context that has it, so that a drawing tool
// manager built afterwards builds them (DT_DrawingToolManager::RegisterTool). Called once from RegisterAppTypes.
void RegisterDrawingTools();
