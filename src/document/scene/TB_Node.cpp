/*
 * Defines the destructors and the single template manager hook that all callers share.
 */
#include "document/scene/TB_Node.h"

TB_Node::~TB_Node() = default;

TB_TemplateMgr::~TB_TemplateMgr() = default;

UT_Hook<TB_TemplateMgr*>& TB_TemplateMgr::Hook()
{
    static UT_Hook<TB_TemplateMgr*> s_hook;
    return s_hook;
}
