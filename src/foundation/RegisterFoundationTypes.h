#pragma once

// Registers every persistent class of the foundation library with the type
// registry. Called once from start-up and from each test main: static
// initialisers would be dropped from a static library.
void RegisterFoundationTypes();
