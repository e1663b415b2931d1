#include "graphics/scan/PL_Sane.h"

#include "graphics/scan/PL_SaneLibrary.h"

#include <atomic>

namespace {
std::atomic<PL_Sane*> s_installed{nullptr};
}

PL_Sane::~PL_Sane() = default;

PL_Sane& PL_Sane::GetLibrary()
{
    static PL_SaneLibrary s_library;
    return s_library;
}

PL_Sane& PL_Sane::GetInstance()
{
    PL_Sane* installed = s_installed.load();
    return installed ? *installed : GetLibrary();
}

void PL_Sane::SetInstance(PL_Sane* service)
{
    s_installed.store(service);
}
