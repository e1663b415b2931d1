/*
 * Keeps the current handler in one global pointer.
 */
#include "foundation/messages/UT_MsgHandlerSetter.h"

namespace {

UT_MessageHandler* g_MessageHandler = nullptr;

} // namespace

UT_MsgHandlerSetter::UT_MsgHandlerSetter(UT_MessageHandler* handler) : m_previous(g_MessageHandler)
{
    g_MessageHandler = handler;
}

UT_MsgHandlerSetter::~UT_MsgHandlerSetter()
{
    // Guards must end in reverse order of creation, or an outdated handler would be put back.
    g_MessageHandler = m_previous;
}

UT_MessageHandler* UT_GetMessageHandler()
{
    return g_MessageHandler;
}
