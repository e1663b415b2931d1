#pragma once

#include <cstdint>
#include <memory>
#include <string>

// An encoded image held in memory: the bytes of an image file, with the
// extension that names its format ("jpg", "png", "tga" ...) and a four-character
// file type (0 when none is given). Images travel inside other files in this
// form, and the encoders write into it.
class BM_StoredBitmap
{
public:
    explicit BM_StoredBitmap(const char* extension = nullptr, unsigned long type = 0);
    ~BM_StoredBitmap();
    BM_StoredBitmap(const BM_StoredBitmap&) = delete;
    BM_StoredBitmap& operator=(const BM_StoredBitmap&) = delete;

    const char* GetBuffer() const { return m_buffer.get(); }
    char* GetBuffer() { return m_buffer.get(); }
    // Bytes of encoded image; may be less than were allocated (see Truncate).
    uint32_t GetBufferSize() const { return m_bufferSize; }
    const std::string& GetExtension() const { return m_extension; }
    uint32_t GetType() const { return m_type; }
    void SetType(unsigned long type) { m_type = static_cast<uint32_t>(type); }
    // A null extension makes it empty.
    void SetExtension(const char* extension);

    // Releases the buffer: no buffer, size 0.
    void Destroy();
    // A new buffer of size bytes (none for 0), contents undefined; the old one goes.
    void Allocate(unsigned int size);
    // Sets the size only, never beyond what is allocated; the allocation stays.
    void Truncate(unsigned int size);
    // Copies size bytes to the start of the buffer, as many as the allocation holds.
    void CopyBuffer(const char* data, unsigned int size);
    // Adopts buffer (allocated with new[]) of size bytes; a buffer held so far is released.
    void SetBuffer(char* buffer, unsigned int size);

private:
    std::unique_ptr<char[]> m_buffer;
    uint32_t m_bufferSize = 0;
    uint32_t m_capacity = 0;
    std::string m_extension;
    uint32_t m_type = 0;
};
