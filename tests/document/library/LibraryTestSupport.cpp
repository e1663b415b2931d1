/*
 * Builds template and data files as byte vectors, moves them to and from disk, and runs catalog
 * saves and loads through the database manager. The hand-built files share one header start, which
 * is also what the version functions split at its zero bytes. Saving and loading both set the
 * root's template folder, so a root that was read back can be saved again beside its catalog.
 */
#include "LibraryTestSupport.h"

#include "../dragdrop/PayloadSamples.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_QuenDalaTemplateWriter.h"
#include "document/library/TB_Version.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"

#include <QDir>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace LibraryTest {

Bytes CurrentTemplate(const UT_String& copyright, const UT_String& artist, const UT_Id& versionId)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    const auto descriptors = PayloadSamples::MakeLevelDescriptors(1);
    const auto levels = PayloadSamples::MakeLevels();
    TB_QuenDalaTemplateWriter(store, TB_Version::kSignature(), copyright, artist, TB_Version::kVersionCurrent(),
                              versionId, descriptors.get(), levels.get());
    return BytesOf(stream);
}

// No lengths are stored; the zeros alone end the texts. Signature "AB" and version "51" give 41 42
// 00 35 31 00.
Bytes HeaderStart(const std::string& signature, const std::string& version)
{
    Bytes bytes(signature.begin(), signature.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), version.begin(), version.end());
    bytes.push_back(0);
    return bytes;
}

// The file is rebuilt rather than patched in place, so the new version text may differ in length
// from the old one. Bytes without two zero-ended texts come back unchanged.
Bytes DataFileAtVersion(const Bytes& written, const std::string& version)
{
    const auto signatureEnd = std::find(written.begin(), written.end(), 0);
    // The search for the second zero starts one past the first, which is only valid when a first
    // one was found.
    const auto versionEnd =
        signatureEnd == written.end() ? written.end() : std::find(signatureEnd + 1, written.end(), 0);
    if (versionEnd == written.end())
        return written;
    Bytes bytes = HeaderStart(std::string(written.begin(), signatureEnd), version);
    bytes.insert(bytes.end(), versionEnd + 1, written.end());
    return bytes;
}

// Without a first zero the result is empty; without a second one the text runs to the end of the
// bytes.
std::string VersionTextOf(const Bytes& bytes)
{
    const auto signatureEnd = std::find(bytes.begin(), bytes.end(), 0);
    if (signatureEnd == bytes.end())
        return std::string();
    return std::string(signatureEnd + 1, std::find(signatureEnd + 1, bytes.end(), 0));
}

void AppendU32(Bytes& bytes, std::uint32_t value)
{
    // Lowest byte first, whatever the host's byte order: 0x01020304 is appended as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void AppendText(Bytes& bytes, const std::string& text, bool wide)
{
    // The count is in characters, not bytes, for wide text too: "Ann" wide is 03 00 00 00 and then
    // the six bytes 41 00 6E 00 6E 00. Widening only adds a zero high byte, so wide text should be
    // ASCII.
    AppendU32(bytes, static_cast<std::uint32_t>(text.size()));
    for (char c : text) {
        bytes.push_back(static_cast<unsigned char>(c));
        if (wide)
            bytes.push_back(0);
    }
}

Bytes OlderTemplate(const std::string& version, const std::string& copyright, const std::string& artist, bool withBody)
{
    Bytes bytes = HeaderStart(TB_Version::kSignature(), version);
    // The string width follows the store version that the version text maps to, so header and
    // strings cannot disagree.
    const bool wide = TB_Version::StoreVersionOf(version) >= TB_Version::kStoreVersion2_0;
    AppendText(bytes, copyright, wide);
    AppendText(bytes, artist, wide);
    if (withBody) {
        // The body is stored in a stream of its own and appended raw, descriptors before levels,
        // because the header is made by hand.
        DB_MemFile stream;
        CPersistentStore store(stream, true);
        store.StoreObject(PayloadSamples::MakeLevelDescriptors(1).get());
        store.StoreObject(PayloadSamples::MakeLevels().get());
        const Bytes body = BytesOf(stream);
        bytes.insert(bytes.end(), body.begin(), body.end());
    }
    return bytes;
}

std::unique_ptr<DD_DragDataStore> StoreOf(const Bytes& bytes)
{
    // The store gets a heap copy, so the caller's bytes need not outlive it. Empty input still
    // allocates one byte but is passed on with size 0, and memcpy is skipped because an empty
    // vector's data may be null.
    auto* copy = new unsigned char[bytes.empty() ? 1 : bytes.size()];
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    return std::make_unique<DD_DragDataStore>(copy, static_cast<unsigned long>(bytes.size()));
}

std::unique_ptr<DD_DragObject> LevelDrag()
{
    // Levels come first here, the reverse of the order in a template body. release() gives up the
    // samples' ownership as their raw pointers go in.
    return std::make_unique<DD_DragObject>(PayloadSamples::MakeLevels().release(),
                                           PayloadSamples::MakeLevelDescriptors(1).release(), 53);
}

Bytes ReadFile(const PL_FileSpec& file)
{
    // A file that cannot be opened reads as empty, the same as a file with no bytes.
    std::ifstream input(file.GetUTF8Path(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

void WriteFile(const PL_FileSpec& file, const Bytes& bytes)
{
    std::ofstream output(file.GetUTF8Path(), std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

PL_FileSpec FileIn(const PL_FileSpec& folder, const char* name)
{
    return PL_FileSpec(folder.GetFilePath() + u"/" + UT_String(name));
}

PL_FileSpec FolderOf(const QTemporaryDir& dir, const char* name)
{
    QString path = dir.path();
    if (name) {
        path = dir.filePath(QString::fromUtf8(name));
        // A named folder is created with its missing parents, and one that exists is kept; without
        // a name the temporary folder itself is used.
        QDir().mkpath(path);
    }
    return PL_FileSpec(path.toUtf8().constData());
}

bool SaveCatalog(TB_CatalogRootNode& root, const PL_FileSpec& folder)
{
    root.SetTemplateFolder(folder);
    // A save path the root already has is kept; it is taken relative to the folder.
    if (root.GetSavePath().empty())
        root.SetSavePath(UT_String("Library.qdc"));
    bool committed = false;
    {
        // The inner scope lets go of both logs before the root is marked as saved.
        const SmPtr<DB_ErrorLog> errorLog = CDatabaseManager::GetErrorLog();
        const SmPtr<DB_SaveLog> saveLog = CDatabaseManager::GetSaveLog();
        const PL_FileSpec catalog(folder.GetFilePath() + u"/" + root.GetSavePath());
        try {
            CDatabaseManager::StoreTemplateRoot(saveLog->AddNewFileEntry(catalog), &root);
        } catch (const DB_Exception&) {
            // An exception only marks the log as aborted. Execute still runs below, and the second
            // check then keeps the result false.
            saveLog->SetAborted();
        }
        committed = saveLog->Execute() && !saveLog->IsAborted();
        // Keeps errors from an expected failure from being shown when the log is destroyed.
        errorLog->SetShownOnDestruction(false);
        errorLog->Clear();
    }
    if (committed)
        root.SaveWasSuccessfull();
    return committed;
}

std::unique_ptr<TB_CatalogRootNode> LoadCatalog(const PL_FileSpec& catalog)
{
    std::unique_ptr<CPersistentObjBase> loaded(CDatabaseManager::LoadTemplateRoot(catalog));
    auto* root = dynamic_cast<TB_CatalogRootNode*>(loaded.get());
    if (!root)
        return nullptr;
    // Ownership moves only once the cast has succeeded; an object of another type is deleted by
    // loaded on the early return.
    loaded.release();
    PL_FileSpec folder = catalog;
    folder.Up();
    root->SetTemplateFolder(folder);
    return std::unique_ptr<TB_CatalogRootNode>(root);
}

std::vector<std::string> FilesIn(const PL_FileSpec& folder)
{
    std::vector<std::string> names;
    // Subfolders and hidden files are left out, and a folder that does not exist gives an empty
    // list.
    for (const QString& name : QDir(folder.GetFilePath().ToQString()).entryList(QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

} // namespace LibraryTest
