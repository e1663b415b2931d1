#pragma once

#include "document/import/sdk/SDK_Framework.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_String.h"

#include <memory>
#include <set>
#include <vector>

class CAnimationSetObj;
class CM_PaletteList;
class IM_MessageHandlerImpl;
class IM_PaletteManagerImpl;
class QLibrary;
class UT_UndoRedoManager;

// The application side of importer plug-ins: loads the modules of the plug-in folder once per process, keeps the
// importers they register, picks the importer for a file and builds the open-file filter of drawing imports.
//
// Modules are shared objects (".so") exporting SDKImporterInit and SDKImporterABIVersion. They stay loaded until the
// process ends, since the importers they register live in them.
class IM_FrameworkImpl : public SDK_Framework
{
public:
    // The shared objects are not owned; paletteManager may be null where no palette work is done.
    IM_FrameworkImpl(IM_PaletteManagerImpl* paletteManager, IM_MessageHandlerImpl* messageHandler);
    ~IM_FrameworkImpl() override;
    IM_FrameworkImpl(const IM_FrameworkImpl&) = delete;
    IM_FrameworkImpl& operator=(const IM_FrameworkImpl&) = delete;

    // The one framework of the process; its first use loads the plug-ins.
    static IM_FrameworkImpl& GetInstance();
    // The plug-in folder to scan instead of "PlugIns" beside the executable's folder; only before the first use.
    static void SetPluginFolder(const PL_FileSpec& folder);
    static PL_FileSpec GetPluginFolder();

    void RegisterDrawingImporter(SDK_DrawingImporter* importer) override;
    void UnregisterDrawingImporter(SDK_DrawingImporter* importer) override;
    void RegisterMovieImporter(SDK_MovieImporter* importer) override;
    void UnregisterMovieImporter(SDK_MovieImporter* importer) override;
    SDK_MessageHandler* GetMessageHandler() override;
    SDK_PaletteManager* GetPaletteManager() override;

    IM_MessageHandlerImpl* GetMessageHandlerImpl() const { return m_messageHandler; }
    IM_PaletteManagerImpl* GetPaletteManagerImpl() const { return m_paletteManager; }
    CAnimationSetObj* GetProject() const { return m_project; }
    void SetProject(CAnimationSetObj* project) { m_project = project; }
    UT_UndoRedoManager* GetUndoRedoManager() const;
    CM_PaletteList* GetPaletteList() const;

    const std::set<SDK_DrawingImporter*>& GetDrawingImporters() const { return m_drawingImporters; }
    const std::set<SDK_MovieImporter*>& GetMovieImporters() const { return m_movieImporters; }
    SDK_DrawingImporter* GetDrawingImporterFor(const PL_FileSpec& file) const;

    // Loads the plug-in folder's modules, once.
    void ScanPlugins();
    // Loads every module of the folder; a module that is refused is named in the log and skipped.
    void ScanFolder(const PL_FileSpec& folder);
    // Whether a module may be loaded: the folder and the file belong to root or to this user and neither is
    // writable by group or others. Otherwise the reason goes into `why`.
    static bool IsTrustedModule(const PL_FileSpec& folder, const PL_FileSpec& file, UT_String& why);

    static void GetAllDrawingImportersDialogFilter(UT_String& filter);
    // The same filter over this framework's importers.
    UT_String BuildDialogFilter() const;

    // An importer's extensions and format name, read across the boundary: nothing it throws or returns broken
    // (a null string, a negative count) gets through.
    static std::vector<UT_String> GetExtensions(SDK_DrawingImporter* importer);
    static UT_String GetFormatName(SDK_DrawingImporter* importer);

    static const char* GetModuleExtension() { return "so"; }

private:
    bool LoadModule(const PL_FileSpec& file);

    CAnimationSetObj* m_project = nullptr;
    std::set<SDK_DrawingImporter*> m_drawingImporters;
    std::set<SDK_MovieImporter*> m_movieImporters;
    IM_PaletteManagerImpl* m_paletteManager;
    IM_MessageHandlerImpl* m_messageHandler;
    bool m_scanned = false;
    std::vector<std::unique_ptr<QLibrary>> m_loadedModules;
};
