#include "graphics/scan/PL_Sane.h"

#include "graphics/scan/PL_SaneLibrary.h"

PL_Sane::~PL_Sane() = default;

PL_Sane& PL_Sane::GetLibrary()
{
    static PL_SaneLibrary s_library;
    return s_library;
}

UT_Hook<PL_Sane*>& PL_Sane::Hook()
{
    static UT_Hook<PL_Sane*> s_hook(&GetLibrary());
    return s_hook;
}
