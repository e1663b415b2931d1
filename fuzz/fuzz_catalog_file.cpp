// Catalog files of template libraries, read as the template manager reads them: the data-file header, then one
// typed object that must be a catalog root. Reading must either refuse the bytes with DB_Exception or give a tree
// whose names, paths and save paths can be walked and that writes again.
#include "FuzzEntry.h"

#include "document/RegisterDocumentTypes.h"
#include "document/library/TB_CatalogRootNode.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_FileIO.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_BufferFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/RegisterGraphicsTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace fuzz_catalog_file {

void WalkCatalog(TB_CatalogRootNode& root, TB_CatalogNode& folder)
{
    for (auto it = folder.Begin(); it != folder.End(); ++it) {
        TB_Node* node = *it;
        (void)root.Find(node->GetFullDisplayName());
        if (!node->GetSavePath().empty() && !TB_Node::IsPlainFileName(node->GetSavePath()))
            std::abort();
        (void)node->IsRename();
        if (auto* child = dynamic_cast<TB_CatalogNode*>(node))
            WalkCatalog(root, *child);
    }
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_catalog_file)(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        RegisterFoundationTypes();
        RegisterGraphicsTypes();
        RegisterDocumentTypes();
        return true;
    }();
    (void)registered;

    auto* bytes = new unsigned char[size == 0 ? 1 : size];
    if (size != 0)
        std::memcpy(bytes, data, size);
    DB_BufferFile buffer;
    buffer.SetBuffer(bytes, static_cast<unsigned int>(size), true);
    try {
        std::unique_ptr<CPersistentObjBase> object;
        DB_FileIO::ReadData(buffer, DB_FileIO::eTemplateCatalogFile, nullptr,
                            [&object](CPersistentStore& store) { object.reset(store.LoadDynamic()); });
        auto* root = dynamic_cast<TB_CatalogRootNode*>(object.get());
        if (!root)
            return 0;
        WalkCatalog(*root, *root);
        std::multiset<UT_String> paths;
        root->GetAllSavePath(paths);
        (void)root->IsSomethingModified();
        DB_MemFile again;
        CPersistentStore store(again, true);
        store.StoreObject(root);
    } catch (const DB_Exception&) {
    }
    return 0;
}

} // namespace fuzz_catalog_file
