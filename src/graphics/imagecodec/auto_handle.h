#pragma once

#include <QByteArray>

#include <memory>

// A block of memory the media layer hands around, resizable, owned by whoever
// holds it.
using QT_Handle = QByteArray*;

// An owned QT_Handle. Copying transfers the block, as with an auto pointer:
// the source is left empty.
class auto_handle
{
public:
    auto_handle() = default;
    // size zero bytes; 0 gives a valid empty block. Throws QT_Exception (memory
    // full) when the memory cannot be had.
    explicit auto_handle(unsigned long size);
    // A copy of size bytes of data.
    auto_handle(const void* data, unsigned long size);
    auto_handle(auto_handle& other) : m_handle(other.release()) {}
    auto_handle& operator=(auto_handle& other);
    ~auto_handle();

    QT_Handle get() const { return m_handle.get(); }
    // Bytes in the block; 0 when empty.
    unsigned long size() const;
    // Grows or shrinks an owned block (new bytes are zero); an empty one stays empty.
    void resize(unsigned long size);
    // The caller owns the returned block; this one becomes empty.
    QT_Handle release();
    // Frees the owned block and takes handle, which may be null.
    void reset(QT_Handle handle = nullptr);

private:
    std::unique_ptr<QByteArray> m_handle;
};
