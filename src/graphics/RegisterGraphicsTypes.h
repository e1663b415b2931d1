#pragma once

// Registers every persistent class of the graphics library with the type
// registry. Called once from start-up and from each test main.
void RegisterGraphicsTypes();
