#pragma once

#include "document/scene/SceneTestSupport.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/ids/UT_Id.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_String.h"

#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DD_DragDataStore;
class DD_DragObject;
class TB_CatalogRootNode;

// Builders for the template library tests: template files of every version, byte files, and a catalog save as the
// template manager makes it.
namespace LibraryTest {

using Bytes = std::vector<unsigned char>;

// A "3.1" template of the sample levels, with the properties and version id.
Bytes CurrentTemplate(const UT_String& copyright = UT_String("(c) Test"), const UT_String& artist = UT_String("Ann"),
                      const UT_Id& versionId = UT_Id::FromValue(0x1122334455667788LL));
// A header in the layout of an older version: 8-bit strings (a 32-bit byte count and the bytes) at 30 and 31, UTF-16
// strings from 51 on; the body follows as written at 53 when withBody is set.
Bytes OlderTemplate(const std::string& version, const std::string& copyright, const std::string& artist, bool withBody);
// The signature, a zero byte and the version text with its zero byte.
Bytes HeaderStart(const std::string& signature, const std::string& version);

void AppendU32(Bytes& bytes, std::uint32_t value);
// A stored string: a 32-bit count, then 8-bit text or UTF-16 units.
void AppendText(Bytes& bytes, const std::string& text, bool wide);

std::unique_ptr<DD_DragDataStore> StoreOf(const Bytes& bytes);
// A drag of the sample levels, as the dope sheet makes it.
std::unique_ptr<DD_DragObject> LevelDrag();

Bytes ReadFile(const PL_FileSpec& file);
void WriteFile(const PL_FileSpec& file, const Bytes& bytes);
PL_FileSpec FileIn(const PL_FileSpec& folder, const char* name);
PL_FileSpec FolderOf(const QTemporaryDir& dir, const char* name = nullptr);

// Writes the catalog and its nodes' files in one save transaction, as the manager does: true when it committed.
// After a committed save the root is marked saved.
bool SaveCatalog(TB_CatalogRootNode& root, const PL_FileSpec& folder);
// The root read back from the catalog file; null when the file holds none.
std::unique_ptr<TB_CatalogRootNode> LoadCatalog(const PL_FileSpec& catalog);

// A data file written by us, with its header rebuilt at another version: the signature and the version as
// zero-ended texts, then the file type and the rest as written (catalog records did not change between 51 and 53).
Bytes DataFileAtVersion(const Bytes& written, const std::string& version);
// The second zero-ended text of a file: the version of a data file or a template.
std::string VersionTextOf(const Bytes& bytes);

// The names of the folder's files, sorted.
std::vector<std::string> FilesIn(const PL_FileSpec& folder);

} // namespace LibraryTest

// A project and a library folder "Library" in a scratch folder, with the messages recorded.
class CatalogFileTest : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_folder = LibraryTest::FolderOf(m_dir, "Library");
    }

    PL_FileSpec Catalog() const { return LibraryTest::FileIn(m_folder, "Library.qdc"); }

    QTemporaryDir m_dir;
    PL_FileSpec m_folder;
    UT_RecordingMessageHandler m_messages;
    UT_MsgHandlerSetter m_messageSetter{&m_messages};
};
