#include "document/library/TB_QuenDalaTemplateReader.h"

#include "document/commands/DD_CellItrDragUtil.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/library/TB_Version.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

#include <array>

namespace TB_QuenDalaTemplateReaderDetail {

template <class T> std::unique_ptr<T> ReadObjectOfClass(CPersistentStore& store)
{
    std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
    if (auto* typed = dynamic_cast<T*>(object.get())) {
        object.release();
        return std::unique_ptr<T>(typed);
    }
    return nullptr;
}

} // namespace TB_QuenDalaTemplateReaderDetail

TB_QuenDalaTemplateReader::TB_QuenDalaTemplateReader(CPersistentStore& store, Section section)
{
    if (LoadHeader(store) && section == kBody)
        LoadBody(store);
}

TB_QuenDalaTemplateReader::~TB_QuenDalaTemplateReader() = default;

bool TB_QuenDalaTemplateReader::LoadHeader(CPersistentStore& store)
{
    m_valid = false;
    m_storeVersion = 0;
    try {
        std::array<char, TB_Version::kSignatureLimit + 1> buffer{};
        if (!store.ReadStringNull(buffer.data(), TB_Version::kSignatureLimit))
            return false;
        m_signature = buffer.data();
        if (m_signature != TB_Version::kSignature())
            return false;
        m_version = store.ReadStringNull();
    } catch (const DB_Exception&) {
        return false;
    }
    m_valid = true;
    m_storeVersion = TB_Version::StoreVersionOf(m_version);
    if (!TB_Version::IsReadableStoreVersion(m_storeVersion))
        m_valid = false;
    if (m_valid)
        store.SetFileVersion(m_storeVersion);
    store >> m_copyright >> m_artist;
    if (m_valid && m_storeVersion >= TB_Version::kStoreVersion3_1) {
        long long versionId = 0;
        store >> versionId;
        m_versionId = UT_Id::FromValue(versionId);
    }
    return m_valid;
}

void TB_QuenDalaTemplateReader::LoadBody(CPersistentStore& store)
{
    if (!m_valid)
        return;
    using TB_QuenDalaTemplateReaderDetail::ReadObjectOfClass;
    std::unique_ptr<DD_DragLevelDescriptorList> descriptors = ReadObjectOfClass<DD_DragLevelDescriptorList>(store);
    // Levels whose depths make no tree, or hang under a level that takes no children, would be dropped in the wrong
    // places or lost: the file is damaged.
    if (descriptors && !DD_CellItrDragUtil::AreDepthsValid(*descriptors))
        throw DB_Exception(store.UnexpectedDataMessage());
    std::unique_ptr<DD_DragLevelList> levels = ReadObjectOfClass<DD_DragLevelList>(store);
    m_descriptors = std::move(descriptors);
    m_levels = std::move(levels);
}

DD_DragLevelDescriptorList* TB_QuenDalaTemplateReader::GetLevelDescriptorList(bool release)
{
    return release ? m_descriptors.release() : m_descriptors.get();
}

DD_DragLevelList* TB_QuenDalaTemplateReader::GetLevelList(bool release)
{
    return release ? m_levels.release() : m_levels.get();
}
