#pragma once

#include "SDK_DrawingFactory.h"
#include "SDK_DrawingImporter.h"
#include "SDK_MessageHandler.h"
#include "SDK_PaletteManager.h"

// The application as a plug-in sees it; one per process, never deleted by plug-ins. Registered importers are kept,
// never deleted, and must live until the process ends or they are unregistered.
class SDK_INTERFACE SDK_Framework
{
public:
    virtual ~SDK_Framework() {}
    // Registering the same importer twice keeps one entry.
    virtual void RegisterDrawingImporter(SDK_DrawingImporter* importer) = 0;
    virtual void UnregisterDrawingImporter(SDK_DrawingImporter* importer) = 0;
    virtual void RegisterMovieImporter(SDK_MovieImporter* importer) = 0;
    virtual void UnregisterMovieImporter(SDK_MovieImporter* importer) = 0;
    virtual SDK_MessageHandler* GetMessageHandler() = 0;
    virtual SDK_PaletteManager* GetPaletteManager() = 0;
};

// What a module exports: its interface version, and the entry the application calls once, right after loading it,
// in which the plug-in registers its importers. A module declares them with
//     SDK_EXPORT const int SDKImporterABIVersion = SDK_IMPORTER_ABI_VERSION;
//     SDK_EXPORT void SDKImporterInit(SDK_Framework* framework) { ... }
typedef void (*SDK_ImporterInitProc)(SDK_Framework* framework);
#define SDK_IMPORTER_INIT_NAME "SDKImporterInit"
#define SDK_IMPORTER_ABI_VERSION_NAME "SDKImporterABIVersion"
