#pragma once

#include <string>

// The one way every file read by path is opened: never waiting on a FIFO or a device. It opens with O_NONBLOCK,
// checks what the descriptor names, and clears O_NONBLOCK again for a file that passes.
//
// Readers (regularOnly) accept regular files alone: EISDIR for a folder, kPL_NotRegularFile for any other kind.
// Writers may write into a device such as /dev/null, but a FIFO or a socket (kPL_NotRegularFile; ENXIO for a FIFO
// nobody reads) would wait. Returns 0 and sets descriptor (close-on-exec), or the error; nothing stays open then.
inline constexpr int kPL_NotRegularFile = -2;

int PL_OpenWithoutWaiting(const std::string& path, int flags, bool regularOnly, int& descriptor);
