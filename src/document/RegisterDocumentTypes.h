#pragma once

// Registers every persistent class of the document library (scene model, motion, commands, media, drag payloads)
// with the type registry. Called once from start-up and from each test main.
void RegisterDocumentTypes();
