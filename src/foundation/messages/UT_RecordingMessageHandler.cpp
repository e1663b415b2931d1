/*
 * Records what it is asked and then answers from a script. Messages and suppressible messages draw
 * on the same queue of answers, while save questions have an answer of their own.
 */
#include "foundation/messages/UT_RecordingMessageHandler.h"

void UT_RecordingMessageHandler::Clear()
{
    // Just the records go; queued and preset answers stay in force.
    m_messages.clear();
    m_saveQuestions.clear();
    m_annoyingMessages.clear();
}

int UT_RecordingMessageHandler::HandleMessage(MessageType type, UT_String const& caption, UT_String const& text,
                                              UT_String const& button1, UT_String const& button2,
                                              UT_String const& button3)
{
    m_messages.push_back({type, caption, text, button1, button2, button3});
    return NextAnswer();
}

int UT_RecordingMessageHandler::AskSaveChange(bool quitting, UT_String const& documentName, UT_String const& message)
{
    m_saveQuestions.push_back({quitting, documentName, message});
    return m_saveAnswer ? *m_saveAnswer : UT_MessageHandler::AskSaveChange(quitting, documentName, message);
}

int UT_RecordingMessageHandler::HandleAnnoyingMessage(MessageType type, UT_String const& text, bool& dontShowAgain)
{
    if (!m_dontShowAgainAnswer) {
        // The base version calls this class's HandleMessage, which records the message and takes
        // the answer, so doing either here would count it twice.
        return UT_MessageHandler::HandleAnnoyingMessage(type, text, dontShowAgain);
    }
    m_annoyingMessages.push_back({type, UT_String(), text, UT_String(), UT_String(), UT_String()});
    dontShowAgain = *m_dontShowAgainAnswer;
    return NextAnswer();
}

int UT_RecordingMessageHandler::NextAnswer()
{
    // With 0 queued and the default left at 1, the first call gives 0 and later ones 1.
    if (m_answers.empty()) {
        return m_defaultAnswer;
    }
    int const answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
