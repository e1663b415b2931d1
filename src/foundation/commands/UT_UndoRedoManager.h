#pragma once

#include "foundation/strings/UT_String.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class UT_Command;
class UT_ComplexCommand;

// The undo and redo history of one project: two lists of inverse commands
// with the labels shown in the Edit menu, undo marks that gather the commands
// of one user action into one step, a bound on the memory the history holds,
// and the list positions at which the project and the global templates were
// last saved.
//
// A saved marker is the length the undo list had at the save, or -1 once
// that state can no longer be reached by undoing and redoing.
class UT_UndoRedoManager
{
public:
    UT_UndoRedoManager();
    ~UT_UndoRedoManager();
    UT_UndoRedoManager(const UT_UndoRedoManager&) = delete;
    UT_UndoRedoManager& operator=(const UT_UndoRedoManager&) = delete;

    // Executes the command, which stays the caller's, and records its
    // inverse under the label. A command without an inverse cannot be undone
    // and nothing before it can be either: both lists are emptied and the
    // result is false. A command that refused changed nothing: the lists
    // stay as they were and the result is false.
    bool ExecuteCommand(UT_Command* command, const UT_String& label);

    // Records the inverse of a change the caller has already made and takes
    // ownership of it. While a mark is open the inverse joins the mark and
    // the label is not used. Null and refusals are ignored.
    void AddUndo(UT_Command* inverse, const UT_String& label);
    void AddUndo(std::unique_ptr<UT_Command> inverse, const UT_String& label);

    // Starts gathering the commands of one user action. Marks do not nest:
    // a mark that is still open is discarded with its commands.
    void OpenUndoMark();
    // Enters the gathered commands as one step under the label; an empty
    // mark adds nothing. Does nothing when no mark is open.
    void CloseUndoMark(const UT_String& label);
    // Discards the open mark with its commands; their changes stay done.
    void CancelUndoMark();
    // Takes back what the open mark gathered (its commands' inverses run, newest first) and discards it: the action
    // leaves neither a change nor an entry. Does nothing when no mark is open.
    void RevertUndoMark();
    bool IsUndoMarkOpen() const { return m_openMark != nullptr; }
    // Ends the open mark and hands its commands to the caller, who files them
    // as one command of its own; null when no mark is open or it is empty.
    std::unique_ptr<UT_Command> TakeUndoMark();

    // One step back or forward; false when there is nothing to undo or redo.
    // The step leaves its list before it executes, so when its command
    // throws the step is lost and the exception passes on. A step that
    // refuses changed nothing and goes back onto its list; the result is
    // then false.
    bool Undo();
    bool Redo();

    // Every step entering the undo list gets a serial above all earlier ones, so that a caller can tell the steps
    // that came after a moment it noted. The serial of the newest undo step; 0 when the list is empty.
    std::uint64_t GetNewestUndoSerial() const;
    // How many of the newest undo steps have serials above the one given.
    std::size_t CountUndoStepsAfter(std::uint64_t serial) const;
    // Joins the newest `count` undo steps into one under the label: undoing it undoes them newest first and then
    // runs `last` (may be null), redoing it runs the inverse of `last` first. False, with nothing changed, while an
    // undo or redo runs or a mark is open, or when the list holds fewer than `count` steps.
    bool JoinNewestUndoSteps(std::size_t count, const UT_String& label, std::unique_ptr<UT_Command> last = nullptr);
    // Undoes the newest step and keeps no redo of it: the action leaves neither a change nor an entry, as one that
    // turned out to hold nothing. False, with nothing changed, while an undo or redo runs or a mark is open, or
    // when there is nothing to undo or the step refuses.
    bool TakeBackNewestUndoStep();

    UT_String GetUndoLabel() const;
    UT_String GetRedoLabel() const;
    bool IsUndoListEmpty() const { return m_undoList.empty(); }
    bool IsRedoListEmpty() const { return m_redoList.empty(); }
    std::size_t GetUndoCount() const { return m_undoList.size(); }
    std::size_t GetRedoCount() const { return m_redoList.size(); }
    // The summed sizes of the commands the undo list holds, as last counted.
    uint64_t GetTotalSize() const { return m_totalSize; }

    void ClearUndoList();
    void ClearRedoList();
    void ClearAll();

    void SetAnimationSetUnmodifiedMarker();
    void SetGlobalTemplatesUnmodifiedMarker();
    // With templatesOnly, whether the global templates changed since their
    // last save; otherwise whether the project or the templates did.
    bool IsModified(bool templatesOnly) const;

    static constexpr uint32_t s_maxCommands = 1000;
    static constexpr uint32_t s_maxSize = 20000000;

private:
    struct Entry
    {
        std::unique_ptr<UT_Command> command;
        UT_String label;
        std::uint64_t serial = 0;
        // The command's size, counted once: a clip sums the sizes of every step it keeps, and a step's command is
        // its own once filed.
        mutable std::optional<std::uint64_t> size;
    };
    using EntryList = std::vector<Entry>;

    enum class Direction
    {
        Undo,
        Redo
    };

    void AddUndoToList(std::unique_ptr<UT_Command> command, const UT_String& label);
    void PushUndo(std::unique_ptr<UT_Command> command, UT_String label,
                  std::optional<std::uint64_t> size = std::nullopt);
    static std::uint64_t SizeOf(const Entry& entry);
    std::size_t CountOldestToClipForSize() const;
    void ClipUndo(std::size_t count);
    bool Step(Direction direction);
    void DiscardOpenMark();
    void ForgetMarkersBeyond(std::size_t length);
    void ForgetMarkers();

    int32_t m_animationSetMarker = 0;
    int32_t m_globalTemplatesMarker = 0;
    uint64_t m_totalSize = 0;
    EntryList m_undoList;
    EntryList m_redoList;
    std::unique_ptr<UT_ComplexCommand> m_openMark;
    std::uint64_t m_lastSerial = 0;
    bool m_stepping = false;
};
