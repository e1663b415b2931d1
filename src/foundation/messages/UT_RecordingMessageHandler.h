#pragma once

#include "foundation/messages/UT_MessageHandler.h"

#include <deque>
#include <optional>
#include <vector>

// A handler that shows nothing: it keeps every message and question it gets
// and answers from scripted answers, for tests and for collecting messages.
class UT_RecordingMessageHandler : public UT_MessageHandler
{
public:
    struct Message
    {
        MessageType type;
        UT_String caption;
        UT_String text;
        UT_String button1;
        UT_String button2;
        UT_String button3;
    };

    struct SaveQuestion
    {
        bool quitting;
        UT_String documentName;
        UT_String message;
    };

    // Answers to HandleMessage, taken in order; once they run out, the default.
    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    void SetDefaultAnswer(int answer) { m_defaultAnswer = answer; }
    // The answer to AskSaveChange; unset, the base answer (cancel).
    void SetSaveAnswer(std::optional<int> answer) { m_saveAnswer = answer; }
    // Whether suppressible messages offer the choice and what the user picks;
    // unset, the base behaviour (no choice, the message goes to HandleMessage).
    void SetDontShowAgainAnswer(std::optional<bool> answer) { m_dontShowAgainAnswer = answer; }

    std::vector<Message> const& GetMessages() const { return m_messages; }
    std::vector<SaveQuestion> const& GetSaveQuestions() const { return m_saveQuestions; }
    // Suppressible messages that offered the choice.
    std::vector<Message> const& GetAnnoyingMessages() const { return m_annoyingMessages; }
    void Clear();

    int HandleMessage(MessageType type, UT_String const& caption, UT_String const& text, UT_String const& button1,
                      UT_String const& button2, UT_String const& button3) override;
    int AskSaveChange(bool quitting, UT_String const& documentName, UT_String const& message) override;
    int HandleAnnoyingMessage(MessageType type, UT_String const& text, bool& dontShowAgain) override;

private:
    int NextAnswer();

    std::deque<int> m_answers;
    int m_defaultAnswer = 1;
    std::optional<int> m_saveAnswer;
    std::optional<bool> m_dontShowAgainAnswer;
    std::vector<Message> m_messages;
    std::vector<SaveQuestion> m_saveQuestions;
    std::vector<Message> m_annoyingMessages;
};
