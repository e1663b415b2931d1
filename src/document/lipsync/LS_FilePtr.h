#pragma once

#include <cstdio>
#include <memory>

namespace LS {

// Closes a C stream however the code that opened it ends.
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace LS
