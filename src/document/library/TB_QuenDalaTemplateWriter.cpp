#include "document/library/TB_QuenDalaTemplateWriter.h"

#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/library/TB_QuenDalaTemplateReader.h"
#include "document/library/TB_Version.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

TB_QuenDalaTemplateWriter::TB_QuenDalaTemplateWriter(CPersistentStore& store, const std::string& signature,
                                                     const UT_String& copyright, const UT_String& artist,
                                                     const std::string& version, const UT_Id& versionId,
                                                     const DD_DragLevelDescriptorList* descriptors,
                                                     const DD_DragLevelList* levels)
{
    SaveHeader(store, signature, version, copyright, artist, versionId);
    SaveBody(store, descriptors, levels);
}

TB_QuenDalaTemplateWriter::TB_QuenDalaTemplateWriter(CPersistentStore& store, TB_QuenDalaTemplateReader& reader,
                                                     const UT_Id& versionId)
    : TB_QuenDalaTemplateWriter(store, TB_Version::kSignature(), reader.GetCopyright(), reader.GetArtistName(),
                                TB_Version::kVersionCurrent(), versionId, reader.GetLevelDescriptorList(false),
                                reader.GetLevelList(false))
{
}

void TB_QuenDalaTemplateWriter::SaveHeader(CPersistentStore& store, const std::string& signature,
                                           const std::string& version, const UT_String& copyright,
                                           const UT_String& artist, const UT_Id& versionId)
{
    const int storeVersion = TB_Version::StoreVersionOf(version);
    if (!TB_Version::IsReadableStoreVersion(storeVersion))
        throw DB_Exception(UT_String("a template cannot be written in version ") + version.c_str());
    store.WriteStringNull(signature.c_str());
    store.WriteStringNull(version.c_str());
    store.SetFileVersion(storeVersion);
    store << copyright << artist;
    if (storeVersion >= TB_Version::kStoreVersion3_1)
        store << static_cast<long long>(versionId.Value());
}

void TB_QuenDalaTemplateWriter::SaveBody(CPersistentStore& store, const DD_DragLevelDescriptorList* descriptors,
                                         const DD_DragLevelList* levels)
{
    if (!descriptors || !levels)
        throw DB_Exception(UT_String("a template needs its levels and their descriptors"));
    store.StoreObject(descriptors);
    store.StoreObject(levels);
}
