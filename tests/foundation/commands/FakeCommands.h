#pragma once

#include "foundation/commands/UT_Command.h"

#include <stdexcept>
#include <string>
#include <vector>

// A tiny model for the command tests: one value and a log of what ran.
struct FakeModel
{
    int value = 0;
    std::vector<std::string> log;
};

// Sets the model's value; its inverse sets the old value back. After
// `reversibleSteps` more inversions the inverse chain ends in null, which
// models a change whose undo (or redo) cannot be taken back.
class SetValueCommand : public UT_Command
{
public:
    static constexpr int kAlwaysReversible = -1;

    SetValueCommand(FakeModel& model, int value, unsigned size = UT_Command::s_defaultSize,
                    int reversibleSteps = kAlwaysReversible)
        : m_model(model), m_value(value), m_size(size), m_reversibleSteps(reversibleSteps)
    {
    }

    UT_Command* Execute() override
    {
        const int old = m_model.value;
        m_model.value = m_value;
        m_model.log.push_back("set " + std::to_string(m_value));
        if (m_reversibleSteps == 0)
            return nullptr;
        const int steps = m_reversibleSteps == kAlwaysReversible ? kAlwaysReversible : m_reversibleSteps - 1;
        return new SetValueCommand(m_model, old, m_size, steps);
    }

    unsigned GetSize() const override { return m_size; }

    void RestoreContext() override { m_model.log.push_back("context " + std::to_string(m_value)); }

private:
    FakeModel& m_model;
    int m_value;
    unsigned m_size;
    int m_reversibleSteps;
};

// A change that cannot be undone.
class IrreversibleCommand : public SetValueCommand
{
public:
    IrreversibleCommand(FakeModel& model, int value) : SetValueCommand(model, value, UT_Command::s_defaultSize, 0) {}
};

// Declines its edit: changes nothing and answers with a refusal.
class RefusingCommand : public UT_Command
{
public:
    explicit RefusingCommand(FakeModel& model) : m_model(model) {}

    UT_Command* Execute() override
    {
        m_model.log.push_back("refused");
        return UT_Command::Refused();
    }

private:
    FakeModel& m_model;
};

class ThrowingCommand : public UT_Command
{
public:
    UT_Command* Execute() override { throw std::runtime_error("command failed"); }
};
