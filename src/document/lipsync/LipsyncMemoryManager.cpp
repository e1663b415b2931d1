/*
 * Hands out memory blocks chained through a header in front of each, so that one destructor can
 * free whatever a run left behind. The static functions stand in for the C ones and pass each call
 * to the current manager, which the constructor sets. Blocks are found again by walking the chain,
 * so freeing or measuring an old block costs more than a recent one.
 */
#include "document/lipsync/LipsyncMemoryManager.h"

#include "document/lipsync/LS_Decoder.h"
#include "document/lipsync/LS_FrontEnd.h"
#include "document/lipsync/LS_Labels.h"
#include "document/lipsync/LS_Model.h"
#include "document/lipsync/LS_Network.h"
#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LS_SigP.h"
#include "document/lipsync/LS_SpeechIO.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <limits>

LipsyncMemoryManager* LipsyncMemoryManager::m_instance = nullptr;

LipsyncMemoryManager::LipsyncMemoryManager()
{
    m_instance = this;
}

LipsyncMemoryManager::~LipsyncMemoryManager()
{
    // The modules' globals point into the blocks: forget them first.
    LS::Dec_reset_globals();
    LS::Enc_reset_globals();
    LS::Label_reset_globals();
    LS::Model_reset_globals();
    LS::Parse_reset_globals();
    LS::Shell_reset_globals();
    LS::SigP_reset_globals();
    LS::SpIO_reset_globals();
    while (m_head) {
        Header* const next = m_head->next;
        std::free(m_head);
        m_head = next;
    }
    // A manager made later may have become the current one; it must stay so.
    if (m_instance == this)
        m_instance = nullptr;
}

void* LipsyncMemoryManager::Alloc(unsigned long size)
{
    // Adding the header to a huge size would wrap round to a small allocation.
    if (size > std::numeric_limits<std::size_t>::max() - sizeof(Header))
        return nullptr;
    auto* const header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header)
        return nullptr;
    header->next = m_head;
    header->size = size;
    m_head = header;
    // One header further on is the address the caller gets; HeaderOf steps back by the same
    // amount.
    return header + 1;
}

void LipsyncMemoryManager::Dealloc(void* p)
{
    if (!p)
        return;
    // Find gives back the pointer that leads to the header, so the first block and later ones are
    // unlinked the same way.
    Header** link = nullptr;
    Header* const header = Find(p, &link);
    assert(header && "a block the recogniser's allocator does not hold");
    if (!header)
        return;
    *link = header->next;
    std::free(header);
}

unsigned long LipsyncMemoryManager::GetPtrSize(void const* p) const
{
    if (!p)
        return 0;
    Header** link = nullptr;
    Header const* const header = Find(p, &link);
    assert(header && "a block the recogniser's allocator does not hold");
    return header ? static_cast<unsigned long>(header->size) : 0;
}

unsigned long LipsyncMemoryManager::BlockCount() const
{
    unsigned long count = 0;
    for (Header const* header = m_head; header; header = header->next)
        ++count;
    return count;
}

LipsyncMemoryManager::Header* LipsyncMemoryManager::HeaderOf(void const* p)
{
    return const_cast<Header*>(static_cast<Header const*>(p)) - 1;
}

LipsyncMemoryManager::Header* LipsyncMemoryManager::Find(void const* p, Header*** link) const
{
    // Compared by address only: a pointer that is not ours is never read through. Recent blocks come first.
    Header* const wanted = HeaderOf(p);
    // The walk starts at the address of m_head itself, which gives the first block a link like
    // that of the others.
    Header** at = const_cast<Header**>(&m_head);
    while (*at && *at != wanted)
        at = &(*at)->next;
    *link = at;
    return *at;
}

LipsyncMemoryManager& LipsyncMemoryManager::CurrentOrThrow()
{
    // LS::Error throws, so the null pointer is never dereferenced below.
    if (!m_instance)
        LS::Error(2, "LipsyncMemoryManager: No recogniser allocator is current");
    return *m_instance;
}

void* LipsyncMemoryManager::malloc(unsigned long size)
{
    return CurrentOrThrow().Alloc(size);
}

void* LipsyncMemoryManager::calloc(unsigned long count, unsigned long size)
{
    // The product would wrap, giving a block smaller than the caller counts on; a size of 0 is let
    // through, as it cannot overflow.
    if (size != 0 && count > std::numeric_limits<unsigned long>::max() / size)
        return nullptr;
    void* const block = CurrentOrThrow().Alloc(count * size);
    if (block)
        std::memset(block, 0, count * size);
    return block;
}

void* LipsyncMemoryManager::realloc(void* p, unsigned long size)
{
    LipsyncMemoryManager& manager = CurrentOrThrow();
    // The new block is taken before the old one is touched, so that a failure leaves the old one
    // whole. A null p makes this a plain malloc.
    void* const block = manager.Alloc(size);
    if (!block || !p)
        return block;
    unsigned long const old = manager.GetPtrSize(p);
    // Copies the smaller of both sizes: 100 bytes grown to 200 copy 100, and cut to 40 copy 40.
    std::memcpy(block, p, old < size ? old : size);
    manager.Dealloc(p);
    return block;
}

void LipsyncMemoryManager::free(void* p)
{
    if (m_instance)
        m_instance->Dealloc(p);
}
