/*
 * Defines the interface destructors and the shared manager hook, a local static built on the first
 * Hook() call.
 */
#include "document/scene/TB_NodeInterface.h"

#include "document/scene/TB_TemplateMgrInterface.h"

TB_NodeInterface::~TB_NodeInterface() = default;

TB_TemplateMgrInterface::~TB_TemplateMgrInterface() = default;

UT_Hook<TB_TemplateMgrInterface*>& TB_TemplateMgrInterface::Hook()
{
    static UT_Hook<TB_TemplateMgrInterface*> s_hook;
    return s_hook;
}
