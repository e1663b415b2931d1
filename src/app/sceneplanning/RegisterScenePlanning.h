#pragma once

// Registers the scene-planning tools with their manager and installs the scene-planning rendering in the scene
// renderer. Called once at start-up, before the first project is opened.
void RegisterScenePlanning();
