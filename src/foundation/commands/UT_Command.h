#pragma once

// An undoable edit. Executing a command performs its change and hands back a
// new command that undoes it; executing that inverse hands back a command
// that redoes the change, and so on. The undo/redo manager keeps only the
// inverses, so a command must carry every piece of data its inverse needs.
class UT_Command
{
public:
    UT_Command() = default;
    UT_Command(const UT_Command&) = delete;
    UT_Command& operator=(const UT_Command&) = delete;
    virtual ~UT_Command();

    // Performs the change. Returns its inverse, owned by the caller; null
    // when the change was made but cannot be undone; or a refusal (see
    // Refused) when the command declined and changed nothing.
    virtual UT_Command* Execute() = 0;

    // Estimated memory held by the command, in bytes; bounds the undo history.
    virtual unsigned GetSize() const;

    // Brings back the context the command was recorded in (such as the scene
    // that was current) before an undo or redo executes it.
    virtual void RestoreContext();

    // Debugging hook.
    virtual void Dump() const;

    // Whether this is the answer of a command that declined its edit. A
    // refusal is owned like any other result and is never filed.
    virtual bool IsRefusal() const;

    // A new refusal, for Execute to return when it changed nothing (a name
    // in use, a target that has gone): the history stays as it was, whereas
    // a null result says a change was made that cannot be taken back.
    static UT_Command* Refused();
    // Null and refusals file nothing; a null result alone breaks the history.
    static bool IsRefusal(const UT_Command* result) { return result != nullptr && result->IsRefusal(); }

    static constexpr unsigned s_defaultSize = 500;
};
