/*
 * Keeps the registry of importer plug-ins and answers which importer reads a file and what the
 * file dialog offers. The process's instance scans the plug-in folder once; each module that
 * passes the ownership and permission checks is loaded, its interface version compared, and its
 * entry called with the framework, through which it registers its importers. Later lookups ask the
 * registered importers for their extensions and names each time, and an exception from them counts
 * as no answer. The current project, set by the import driver, is the source of the undo manager
 * and palette list.
 */
#include "document/import/IM_FrameworkImpl.h"

#include "document/import/IM_MessageHandlerImpl.h"
#include "document/import/IM_PaletteManagerImpl.h"
#include "document/scene/CAnimationSetObj.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

#include <sys/stat.h>
#include <unistd.h>

namespace IM_FrameworkImpl_Local {

// A static inside the function is built at first use, so the folder can be set whatever the order
// in which other globals are initialised.
PL_FileSpec& PluginFolderOverride()
{
    static PL_FileSpec folder;
    return folder;
}

QString ToQString(const UT_String& text)
{
    return QString::fromStdU16String(text);
}

UT_String FromQString(const QString& text)
{
    return UT_String(text.toStdU16String());
}

// Owner root or this user, and no write bit for group or others.
bool IsTrustedItem(const QString& path, UT_String& why)
{
    // The reason is written only on a refusal and names the first check that failed. A path that
    // cannot be examined is refused as well.
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        why = FromQString(QStringLiteral("%1 cannot be examined").arg(path));
        return false;
    }
    if (status.st_uid != 0 && status.st_uid != ::geteuid()) {
        why = FromQString(QStringLiteral("%1 belongs to another user").arg(path));
        return false;
    }
    if (status.st_mode & (S_IWGRP | S_IWOTH)) {
        why = FromQString(QStringLiteral("%1 is writable by group or others").arg(path));
        return false;
    }
    return true;
}

} // namespace IM_FrameworkImpl_Local

using namespace IM_FrameworkImpl_Local;

IM_FrameworkImpl::IM_FrameworkImpl(IM_PaletteManagerImpl* paletteManager, IM_MessageHandlerImpl* messageHandler)
    : m_paletteManager(paletteManager), m_messageHandler(messageHandler)
{
    // The palette manager gets a pointer back to this framework, so the two must be used together.
    // Either manager may be null, and their getters then return null.
    if (m_paletteManager)
        m_paletteManager->SetFramework(this);
}

// The modules are left loaded: importers registered by them may still be reached until the process ends.
IM_FrameworkImpl::~IM_FrameworkImpl() = default;

IM_FrameworkImpl& IM_FrameworkImpl::GetInstance()
{
    // The managers are built before the framework that points to them, and statics are destroyed
    // in reverse order, so they outlive it. The scan runs after the framework's construction is
    // complete: a plug-in entry that asks for the instance would otherwise re-enter an unfinished
    // static initialisation.
    static IM_PaletteManagerImpl paletteManager;
    static IM_MessageHandlerImpl messageHandler;
    static IM_FrameworkImpl framework(&paletteManager, &messageHandler);
    framework.ScanPlugins();
    return framework;
}

void IM_FrameworkImpl::SetPluginFolder(const PL_FileSpec& folder)
{
    // Takes effect only when called before the first GetInstance, because the folder is scanned
    // just once.
    PluginFolderOverride() = folder;
}

PL_FileSpec IM_FrameworkImpl::GetPluginFolder()
{
    if (PluginFolderOverride().IsValid())
        return PluginFolderOverride();
    // The link leads to the running program, so the result does not depend on the working
    // directory: a program at /opt/app/bin/tool gives /opt/app/PlugIns.
    QFileInfo const executable(QStringLiteral("/proc/self/exe"));
    QDir folder = QFileInfo(executable.canonicalFilePath()).dir();
    folder.cdUp();
    return PL_FileSpec(FromQString(folder.absoluteFilePath(QStringLiteral("PlugIns"))));
}

void IM_FrameworkImpl::RegisterDrawingImporter(SDK_DrawingImporter* importer)
{
    // Only the pointer is kept; the importer must stay alive until it is unregistered or no longer
    // looked up.
    if (importer)
        m_drawingImporters.insert(importer);
}

void IM_FrameworkImpl::UnregisterDrawingImporter(SDK_DrawingImporter* importer)
{
    m_drawingImporters.erase(importer);
}

void IM_FrameworkImpl::RegisterMovieImporter(SDK_MovieImporter* importer)
{
    if (importer)
        m_movieImporters.insert(importer);
}

void IM_FrameworkImpl::UnregisterMovieImporter(SDK_MovieImporter* importer)
{
    m_movieImporters.erase(importer);
}

SDK_MessageHandler* IM_FrameworkImpl::GetMessageHandler()
{
    return m_messageHandler;
}

SDK_PaletteManager* IM_FrameworkImpl::GetPaletteManager()
{
    return m_paletteManager;
}

UT_UndoRedoManager* IM_FrameworkImpl::GetUndoRedoManager() const
{
    // Null until a project is set; the import driver sets it before it runs each plug-in importer.
    return m_project ? m_project->GetUndoRedoManager() : nullptr;
}

CM_PaletteList* IM_FrameworkImpl::GetPaletteList() const
{
    return m_project ? m_project->GetCurrentPaletteList() : nullptr;
}

std::vector<UT_String> IM_FrameworkImpl::GetExtensions(SDK_DrawingImporter* importer)
{
    std::vector<UT_String> extensions;
    try {
        int const count = importer->GetExtensionCount();
        for (int i = 0; i < count; ++i)
            if (const char* extension = importer->GetExtension(i))
                extensions.push_back(UT_String::FromUTF8(extension));
    } catch (...) {
        // A list that broke off half way is dropped whole, so an importer that throws here is
        // matched to no file. Single null entries are merely skipped.
        extensions.clear();
    }
    return extensions;
}

UT_String IM_FrameworkImpl::GetFormatName(SDK_DrawingImporter* importer)
{
    try {
        if (const char* name = importer->GetFormatName())
            return UT_String::FromUTF8(name);
    } catch (...) {
    }
    return UT_String();
}

SDK_DrawingImporter* IM_FrameworkImpl::GetDrawingImporterFor(const PL_FileSpec& file) const
{
    // The suffix is what follows the last dot, without the dot, so importers must report "xyz" and
    // not ".xyz". The first importer that matches wins.
    QString const extension = QFileInfo(ToQString(file.GetFilePath())).suffix();
    // Without this test an importer reporting an empty extension would be given the files that
    // have none.
    if (extension.isEmpty())
        return nullptr;
    for (SDK_DrawingImporter* importer : m_drawingImporters)
        for (UT_String const& candidate : GetExtensions(importer))
            if (ToQString(candidate).compare(extension, Qt::CaseInsensitive) == 0)
                return importer;
    return nullptr;
}

UT_String IM_FrameworkImpl::BuildDialogFilter() const
{
    // With no importer registered the result is "All Supported Types (*.ai);;Illustrator Files
    // (*.ai);;All Files (*)". The double semicolon is Qt's separator between filters. An
    // importer's own "ai" is left out of the first group because that pattern is appended once for
    // the built-in reader.
    UT_String patterns;
    for (SDK_DrawingImporter* importer : m_drawingImporters)
        for (UT_String const& extension : GetExtensions(importer))
            if (extension != u"ai")
                patterns += u"*." + extension + u" ";
    patterns += u"*.ai";
    UT_String filter = u"All Supported Types (" + patterns + u");;";
    filter += u"Illustrator Files (*.ai);;";
    for (SDK_DrawingImporter* importer : m_drawingImporters) {
        filter += GetFormatName(importer) + u"(";
        UT_String separator;
        for (UT_String const& extension : GetExtensions(importer)) {
            filter += separator + u"*." + extension;
            separator = u" ";
        }
        filter += u");;";
    }
    filter += u"All Files (*)";
    return filter;
}

void IM_FrameworkImpl::GetAllDrawingImportersDialogFilter(UT_String& filter)
{
    filter = GetInstance().BuildDialogFilter();
}

void IM_FrameworkImpl::ScanPlugins()
{
    if (m_scanned)
        return;
    // Set before the scan, so that a plug-in entry which reaches GetInstance during its start does
    // not begin a second scan.
    m_scanned = true;
    ScanFolder(GetPluginFolder());
}

bool IM_FrameworkImpl::IsTrustedModule(const PL_FileSpec& folder, const PL_FileSpec& file, UT_String& why)
{
    // Judge what will really be loaded: the file a link leads to, and the folder that holds it.
    QString const target = QFileInfo(ToQString(file.GetFilePath())).canonicalFilePath();
    // The canonical path is empty when nothing exists at the end of the path, as with a dangling
    // link.
    if (target.isEmpty()) {
        why = file.GetFilePath() + u" cannot be found";
        return false;
    }
    QString const targetFolder = QFileInfo(target).absolutePath();
    QString const scanned = QFileInfo(ToQString(folder.GetFilePath())).canonicalFilePath();
    // The folders are judged along with the file, since whoever may write to a folder can replace
    // a file in it whatever the file's own mode says. The first refusal ends the chain and leaves
    // its reason.
    return IsTrustedItem(scanned, why) && IsTrustedItem(targetFolder, why) && IsTrustedItem(target, why);
}

void IM_FrameworkImpl::ScanFolder(const PL_FileSpec& folder)
{
    QDir const dir(ToQString(folder.GetFilePath()));
    if (!folder.IsValid() || !dir.exists())
        return;
    // Sorting by name makes the load order the same on every run. A refused or unloadable module
    // is skipped and the others are still tried.
    QStringList const names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (QString const& name : names) {
        if (QFileInfo(name).suffix().compare(QLatin1String(GetModuleExtension()), Qt::CaseInsensitive) != 0)
            continue;
        PL_FileSpec const file(FromQString(dir.absoluteFilePath(name)));
        UT_String why;
        if (!IsTrustedModule(folder, file, why)) {
            qWarning().noquote() << "Importer plug-in refused:" << ToQString(why);
            continue;
        }
        LoadModule(file);
    }
}

bool IM_FrameworkImpl::LoadModule(const PL_FileSpec& file)
{
    // Links are resolved as in the check, so the library is opened by the path of the file itself
    // and not of the link.
    QString const path = QFileInfo(ToQString(file.GetFilePath())).canonicalFilePath();
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        qWarning().noquote() << "Importer plug-in refused:" << path << library->errorString();
        return false;
    }
    // The version is an exported int, so the symbol's address is read as a pointer to it; the
    // entry is a function. A missing symbol resolves to null, which is tested before the version
    // is read.
    auto const* version = reinterpret_cast<const int*>(library->resolve(SDK_IMPORTER_ABI_VERSION_NAME));
    auto const init = reinterpret_cast<SDK_ImporterInitProc>(library->resolve(SDK_IMPORTER_INIT_NAME));
    if (!version || *version != SDK_IMPORTER_ABI_VERSION || !init) {
        qWarning().noquote() << "Importer plug-in refused:" << path
                             << (init ? "it is built for another interface version" : "it has no importer entry");
        // Unloading is possible here because the entry has not been called, so no importer in the
        // registry points into the module.
        library->unload();
        return false;
    }
    // An entry that throws registers nothing: whatever it registered before failing is taken back.
    auto const drawingImporters = m_drawingImporters;
    auto const movieImporters = m_movieImporters;
    try {
        init(this);
    } catch (...) {
        // Both registries go back to the copies taken before the call, so importers of earlier
        // modules stay. The module itself is still kept and reported as loaded.
        m_drawingImporters = drawingImporters;
        m_movieImporters = movieImporters;
        qWarning().noquote() << "Importer plug-in failed while starting:" << path;
    }
    m_loadedModules.push_back(std::move(library));
    return true;
}
