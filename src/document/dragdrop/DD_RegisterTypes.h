#pragma once

// Registers the 26 persistent classes of drag payloads (type ids 50 to 75) with the type registry. Called from
// RegisterDocumentTypes().
void DD_RegisterTypes();
