#include "document/dragdrop/DD_DragDataStore.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <vector>

DD_DragDataStore::DD_DragDataStore()
    : m_stream(std::make_unique<DB_MemFile>()), m_store(std::make_unique<CPersistentStore>(*m_stream, true))
{
}

DD_DragDataStore::DD_DragDataStore(unsigned char* bytes, unsigned long length) : DD_DragDataStore()
{
    const std::unique_ptr<unsigned char[]> owned(bytes);
    if (length != 0)
        m_stream->Write(owned.get(), length);
    m_stream->Reset();
}

DD_DragDataStore::~DD_DragDataStore() = default;

void DD_DragDataStore::Load(CPersistentStore& store)
{
    std::uint32_t length = 0;
    store >> length;
    if (length != 0) {
        store.CheckBytesLeft(length);
        std::vector<unsigned char> bytes(length);
        store.LoadBuffer(bytes.data(), bytes.size());
        m_stream->Write(bytes.data(), bytes.size());
    }
    m_store->SetFileVersion(store.GetFileVersion());
}

void DD_DragDataStore::Store(CPersistentStore& store) const
{
    const std::uint32_t length = m_stream->GetLength();
    store << length;
    if (length != 0) {
        store.StoreBuffer(m_stream->GetBuffer(), length);
        m_store->SetFileVersion(store.GetFileVersion());
    }
}

void DD_DragDataStore::RestartStore()
{
    m_store->Rewind();
}

std::uint32_t DD_DragDataStore::GetStoreSize() const
{
    return m_stream->GetLength();
}

const unsigned char* DD_DragDataStore::GetBuffer() const
{
    return m_stream->GetBuffer();
}

std::unique_ptr<unsigned char[]> DD_DragDataStore::CloneStoreBuffer() const
{
    const std::uint32_t length = m_stream->GetLength();
    auto copy = std::make_unique<unsigned char[]>(length);
    m_store->Rewind();
    m_store->LoadBuffer(copy.get(), length);
    return copy;
}
