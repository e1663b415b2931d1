#pragma once

class UT_MessageHandler;

// Installs a message handler (or none) for as long as it lives and puts the
// one before back when it goes. Guards nest. The handler is used from the main
// thread only.
class UT_MsgHandlerSetter
{
public:
    explicit UT_MsgHandlerSetter(UT_MessageHandler* handler);
    ~UT_MsgHandlerSetter();

    UT_MsgHandlerSetter(UT_MsgHandlerSetter const&) = delete;
    UT_MsgHandlerSetter& operator=(UT_MsgHandlerSetter const&) = delete;

private:
    UT_MessageHandler* m_previous;
};

// The installed handler; null when none is.
UT_MessageHandler* UT_GetMessageHandler();
