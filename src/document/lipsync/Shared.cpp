/*
 * Deletes a shared object with its last use; callers must not touch it afterwards.
 */
#include "document/lipsync/Shared.h"

namespace LS {

Shared::~Shared() = default;

void Shared::DecUse()
{
    if (--m_use <= 0)
        delete this;
}

} // namespace LS
