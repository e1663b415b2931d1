#pragma once

#include "foundation/ids/UT_Id.h"
#include "foundation/strings/UT_String.h"

#include <memory>
#include <string>

class CPersistentStore;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;

// Reads a template file from a store: the header (signature, version text, copyright, artist and, from "3.1" on,
// the template's version id) and the body (a level descriptor list and a level list). The bytes come from library
// files anybody may have written: a header that is not ours makes the reader not valid, and a body that does not
// read throws DB_Exception with nothing kept.
class TB_QuenDalaTemplateReader
{
public:
    enum Section
    {
        kHeader = 0,
        kBody = 1,
    };

    // Reads the header, and the body too when the header is valid and the section is kBody.
    TB_QuenDalaTemplateReader(CPersistentStore& store, Section section);
    ~TB_QuenDalaTemplateReader();
    TB_QuenDalaTemplateReader(const TB_QuenDalaTemplateReader&) = delete;
    TB_QuenDalaTemplateReader& operator=(const TB_QuenDalaTemplateReader&) = delete;

    // False for a wrong signature, no zero byte within the signature limit, or a version text that is unknown or
    // refused. Sets the store's file version to the file's once the header is valid. Errors while the copyright,
    // the artist or the version id are read pass on as DB_Exception.
    bool LoadHeader(CPersistentStore& store);
    // Only for a valid header. Both objects are read before either is kept; an object of another class is a null
    // list.
    void LoadBody(CPersistentStore& store);

    bool IsValid() const { return m_valid; }
    std::string GetFileSignature() const { return m_signature; }
    std::string GetFileVersion() const { return m_version; }
    int GetStoreVersion() const { return m_storeVersion; }
    UT_String GetCopyright() const { return m_copyright; }
    UT_String GetArtistName() const { return m_artist; }
    // 0 for files before "3.1".
    UT_Id GetVersionId() const { return m_versionId; }

    // The list read, or null. With release set the caller takes it over; otherwise it stays the reader's.
    DD_DragLevelDescriptorList* GetLevelDescriptorList(bool release);
    DD_DragLevelList* GetLevelList(bool release);

private:
    std::string m_signature;
    std::string m_version;
    int m_storeVersion = 0;
    UT_String m_copyright;
    UT_String m_artist;
    UT_Id m_versionId = 0;
    std::unique_ptr<DD_DragLevelDescriptorList> m_descriptors;
    std::unique_ptr<DD_DragLevelList> m_levels;
    bool m_valid = false;
};
