#pragma once

// Installs what the user interface layer provides to the layers below it
// (dialogs behind their hooks, widget creators). Called once from start-up and
// from the layer's test main.
void RegisterUikitTypes();
