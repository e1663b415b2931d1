#pragma once

#include <cstdint>

// The allocator of all the speech recogniser's memory. The recogniser is procedural code with process-wide state that
// never frees piecemeal; every block it takes comes from the current allocator, which remembers it. Destroying the
// allocator resets the state of every recogniser module, frees every block still held and leaves no allocator
// current, so each detection run starts clean. Create one on the stack per run: its destructor also runs when the run
// ends by an exception, and never throws.
//
// Every block is preceded by a 16-byte header (the link to the next block, the size asked for), so blocks are 16-byte
// aligned. Allocating while no allocator is current throws LS_RecogniserError (status 2); a pointer the allocator
// does not hold is never freed or written through (a debug build asserts).
class LipsyncMemoryManager
{
public:
    // Becomes the current allocator.
    LipsyncMemoryManager();
    ~LipsyncMemoryManager();
    LipsyncMemoryManager(LipsyncMemoryManager const&) = delete;
    LipsyncMemoryManager& operator=(LipsyncMemoryManager const&) = delete;

    // A block of `size` bytes, first in the list of blocks held; null when the system has no memory for it.
    void* Alloc(unsigned long size);
    // Returns the block to the system; nothing for null or a pointer this allocator does not hold.
    void Dealloc(void* p);
    // The size asked for when the block was made; 0 for null or a pointer this allocator does not hold.
    unsigned long GetPtrSize(void const* p) const;
    // How many blocks are held.
    unsigned long BlockCount() const;

    // The current allocator, or null while none exists.
    static LipsyncMemoryManager* Current() { return m_instance; }

    // The recogniser's allocation functions, on the current allocator. malloc, calloc and realloc answer null when
    // the system has no memory (realloc then keeps the old block); they throw when no allocator is current.
    static void* malloc(unsigned long size);
    static void* calloc(unsigned long count, unsigned long size);
    // A new block of `size` bytes holding the first bytes of p (as many as both hold); p is freed.
    static void* realloc(void* p, unsigned long size);
    // Nothing for null, or when no allocator is current (its blocks are gone with it).
    static void free(void* p);

private:
    struct alignas(16) Header
    {
        Header* next;
        std::uint64_t size;
    };
    static_assert(sizeof(Header) == 16, "blocks must stay 16-byte aligned");

    static LipsyncMemoryManager& CurrentOrThrow();
    static Header* HeaderOf(void const* p);
    // The header of the block whose user address is p, with the link that points to it; null when not held.
    Header* Find(void const* p, Header*** link) const;

    Header* m_head = nullptr;
    static LipsyncMemoryManager* m_instance;
};
