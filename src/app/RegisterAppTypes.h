#pragma once

// Installs what the application layer provides to the layers below it (tool hosts, view and panel creators).
// Called once from start-up and from the layer's test main.
void RegisterAppTypes();
