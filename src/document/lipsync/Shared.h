#pragma once

#include "document/lipsync/LipsyncMemoryManagerObject.h"

namespace LS {

// The part of a model object that several model parts may share: a use count and an untyped hook for the users of
// the model set. DecUse deletes the whole object when the count drops to 0 or below.
class Shared : public LipsyncMemoryManagerObject
{
public:
    Shared() = default;
    virtual ~Shared();
    Shared(Shared const&) = delete;
    Shared& operator=(Shared const&) = delete;

    void SetUse(int use) { m_use = use; }
    void IncUse() { ++m_use; }
    void DecUse();
    int GetUse() const { return m_use; }
    void SetHook(void* hook) { m_hook = hook; }
    void* GetHook() const { return m_hook; }

private:
    void* m_hook = nullptr;
    int m_use = 0;
};

} // namespace LS
