#pragma once

#include <cstdio>
#include <memory>

namespace LS {

// A C stream that closes itself, for the recogniser's readers and writers of label, model and speech files.
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace LS
