/*
 * Holds a growing block of bytes in one of two states. At first the bytes lie in the object or on
 * the heap; the first call that needs a store moves them into a memory stream, and the block never
 * goes back. Size, buffer and version queries look at the stream or store first and fall back to
 * the kept bytes, so they give the same answers in both states without opening the store. The
 * version is remembered in both states and handed to the store when it is made.
 */
#include "document/dragdrop/DD_DragDataStore.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <algorithm>
#include <array>

namespace {

// A repeat of DB_RegisterObjList: the flag 0 (signed 16-bit) and the index (unsigned 32-bit), little-endian.
constexpr std::size_t kReferenceLength = 6;

// Index 0x01020304 gives the bytes 0, 0, 4, 3, 2, 1; IsReference puts them together again in the
// same order.
std::array<unsigned char, kReferenceLength> ReferenceBytes(std::uint32_t index)
{
    return {0,
            0,
            static_cast<unsigned char>(index),
            static_cast<unsigned char>(index >> 8),
            static_cast<unsigned char>(index >> 16),
            static_cast<unsigned char>(index >> 24)};
}

} // namespace

DD_DragDataStore::DD_DragDataStore() : m_version(CPersistentStore::kCurrentFileVersion) {}

DD_DragDataStore::DD_DragDataStore(unsigned char* bytes, unsigned long length) : DD_DragDataStore()
{
    // Holding the array here frees it with delete[] even if the copy throws.
    const std::unique_ptr<unsigned char[]> owned(bytes);
    KeepBytes(owned.get(), length);
}

DD_DragDataStore::~DD_DragDataStore() = default;

std::unique_ptr<DD_DragDataStore> DD_DragDataStore::MakeReference(std::uint32_t index)
{
    auto data = std::make_unique<DD_DragDataStore>();
    const auto bytes = ReferenceBytes(index);
    data->KeepBytes(bytes.data(), bytes.size());
    return data;
}

bool DD_DragDataStore::IsReference(std::uint32_t& index) const
{
    const unsigned char* bytes = KeptBytes();
    // The length is tested before the bytes are looked at, so shorter content is never read past
    // its end. An open store rules a reference out whatever it contains.
    if (m_store || KeptLength() != kReferenceLength || bytes[0] != 0 || bytes[1] != 0)
        return false;
    index = std::uint32_t(bytes[2]) | std::uint32_t(bytes[3]) << 8 | std::uint32_t(bytes[4]) << 16 |
            std::uint32_t(bytes[5]) << 24;
    return true;
}

void DD_DragDataStore::KeepBytes(const unsigned char* bytes, std::size_t count)
{
    if (count == 0)
        return;
    // Exactly 8 bytes still fit: 6 kept plus 2 stay in the object, 6 plus 3 go to the heap. Once
    // the heap is in use it takes all later bytes, since KeptBytes looks at one place only.
    if (m_heapBytes.empty() && m_inlineLength + count <= s_inlineBytes) {
        std::copy(bytes, bytes + count, m_inlineBytes + m_inlineLength);
        m_inlineLength += static_cast<std::uint32_t>(count);
        return;
    }
    if (m_heapBytes.empty())
        m_heapBytes.assign(m_inlineBytes, m_inlineBytes + m_inlineLength);
    m_heapBytes.insert(m_heapBytes.end(), bytes, bytes + count);
}

void DD_DragDataStore::OpenStore() const
{
    if (m_store)
        return;
    auto stream = std::make_unique<DB_MemFile>();
    if (KeptLength() != 0)
        stream->Write(KeptBytes(), KeptLength());
    // Back to the start after the write, so that reading begins at the first kept byte.
    stream->Reset();
    auto store = std::make_unique<CPersistentStore>(*stream, true);
    store->SetFileVersion(m_version);
    // The members change only after everything above has succeeded; an exception before this
    // leaves the kept bytes as the content. The store works on the stream, so the two must live
    // and end together.
    m_stream = std::move(stream);
    m_store = std::move(store);
    m_heapBytes = std::vector<unsigned char>();
    m_inlineLength = 0;
}

CPersistentStore& DD_DragDataStore::GetStore() const
{
    OpenStore();
    return *m_store;
}

int DD_DragDataStore::GetStoreVersion() const
{
    return m_store ? m_store->GetFileVersion() : m_version;
}

void DD_DragDataStore::SetStoreVersion(int version) const
{
    m_version = version;
    if (m_store)
        m_store->SetFileVersion(version);
}

void DD_DragDataStore::Load(CPersistentStore& store)
{
    std::uint32_t length = 0;
    store >> length;
    if (length != 0) {
        // Checked before any memory is set aside, so a damaged length cannot cause a huge
        // allocation.
        store.CheckBytesLeft(length);
        // With a store open the bytes must go into its stream, because the kept bytes are no
        // longer looked at.
        if (m_store) {
            std::vector<unsigned char> bytes(length);
            store.LoadBuffer(bytes.data(), bytes.size());
            m_stream->Write(bytes.data(), bytes.size());
        } else if (m_heapBytes.empty() && m_inlineLength + length <= s_inlineBytes) {
            store.LoadBuffer(m_inlineBytes + m_inlineLength, length);
            m_inlineLength += length;
        } else {
            if (m_heapBytes.empty())
                m_heapBytes.assign(m_inlineBytes, m_inlineBytes + m_inlineLength);
            const std::size_t before = m_heapBytes.size();
            m_heapBytes.resize(before + length);
            store.LoadBuffer(m_heapBytes.data() + before, length);
        }
    }
    // Set even for an empty block, so that what is written later uses the outer version.
    SetStoreVersion(store.GetFileVersion());
}

void DD_DragDataStore::Store(CPersistentStore& store) const
{
    const std::uint32_t length = GetStoreSize();
    store << length;
    if (length != 0) {
        store.StoreBuffer(GetBuffer(), length);
        SetStoreVersion(store.GetFileVersion());
    }
}

void DD_DragDataStore::RestartStore()
{
    // A store not made yet starts at the first byte with an empty table.
    if (m_store)
        m_store->Rewind();
}

std::uint32_t DD_DragDataStore::GetStoreSize() const
{
    return m_stream ? m_stream->GetLength() : static_cast<std::uint32_t>(KeptLength());
}

const unsigned char* DD_DragDataStore::GetBuffer() const
{
    return m_stream ? m_stream->GetBuffer() : KeptBytes();
}

std::unique_ptr<unsigned char[]> DD_DragDataStore::CloneStoreBuffer() const
{
    // Taken before the store is opened; opening moves the bytes but leaves their number the same.
    const std::uint32_t length = GetStoreSize();
    auto copy = std::make_unique<unsigned char[]>(length);
    CPersistentStore& store = GetStore();
    store.Rewind();
    store.LoadBuffer(copy.get(), length);
    return copy;
}
