#include "foundation/commands/UT_UndoRedoManager.h"

#include "foundation/commands/UT_Command.h"
#include "foundation/commands/UT_ComplexCommand.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// When the history is full, a fifth of it goes at once, so that clipping
// happens rarely rather than at every new command.
constexpr std::size_t kCommandsClippedAtOnce = UT_UndoRedoManager::s_maxCommands / 5;
constexpr uint64_t kSizeClippedAtOnce = UT_UndoRedoManager::s_maxSize / 5;

} // namespace

UT_UndoRedoManager::UT_UndoRedoManager() = default;

// The open mark goes first, then the redo and undo lists with their commands.
UT_UndoRedoManager::~UT_UndoRedoManager() = default;

bool UT_UndoRedoManager::ExecuteCommand(UT_Command* command, const UT_String& label)
{
    if (command == nullptr)
        throw std::invalid_argument("UT_UndoRedoManager::ExecuteCommand: no command");
    std::unique_ptr<UT_Command> inverse(command->Execute());
    if (UT_Command::IsRefusal(inverse.get()))
        return false;
    if (inverse) {
        AddUndo(std::move(inverse), label);
        return true;
    }
    ClearUndoList();
    ClearRedoList();
    return false;
}

void UT_UndoRedoManager::AddUndo(UT_Command* inverse, const UT_String& label)
{
    AddUndo(std::unique_ptr<UT_Command>(inverse), label);
}

void UT_UndoRedoManager::AddUndo(std::unique_ptr<UT_Command> inverse, const UT_String& label)
{
    if (!inverse || inverse->IsRefusal())
        return;
    if (m_openMark)
        m_openMark->AddCommand(std::move(inverse));
    else
        AddUndoToList(std::move(inverse), label);
}

void UT_UndoRedoManager::OpenUndoMark()
{
    DiscardOpenMark();
    m_openMark = std::make_unique<UT_ComplexCommand>();
}

void UT_UndoRedoManager::CloseUndoMark(const UT_String& label)
{
    if (!m_openMark)
        return;
    std::unique_ptr<UT_ComplexCommand> mark = std::move(m_openMark);
    if (!mark->IsEmpty())
        AddUndoToList(std::move(mark), label);
}

std::unique_ptr<UT_Command> UT_UndoRedoManager::TakeUndoMark()
{
    std::unique_ptr<UT_ComplexCommand> mark = std::move(m_openMark);
    if (!mark || mark->IsEmpty())
        return nullptr;
    return mark;
}

void UT_UndoRedoManager::CancelUndoMark()
{
    DiscardOpenMark();
}

void UT_UndoRedoManager::RevertUndoMark()
{
    std::unique_ptr<UT_ComplexCommand> mark = std::move(m_openMark);
    if (!mark || mark->IsEmpty())
        return;
    try {
        // The redo of the reverted action is not kept: nothing offers to redo it.
        std::unique_ptr<UT_Command> redo(mark->Execute());
    } catch (...) {
        // Half taken back: no list position shows a saved state any more.
        ForgetMarkers();
        throw;
    }
}

// The changes undone by a discarded mark's commands stay done and can no
// longer be taken back, so no list position shows a saved state any more.
void UT_UndoRedoManager::DiscardOpenMark()
{
    if (m_openMark && !m_openMark->IsEmpty())
        ForgetMarkers();
    m_openMark.reset();
}

bool UT_UndoRedoManager::Undo()
{
    return Step(Direction::Undo);
}

bool UT_UndoRedoManager::Redo()
{
    return Step(Direction::Redo);
}

bool UT_UndoRedoManager::Step(Direction direction)
{
    EntryList& source = direction == Direction::Undo ? m_undoList : m_redoList;
    EntryList& target = direction == Direction::Undo ? m_redoList : m_undoList;
    if (source.empty())
        return false;

    Entry entry = std::move(source.back());
    source.pop_back();

    // What the step's command does to the history while it runs is not the user's: no steps are joined meanwhile.
    QScopedValueRollback<bool> const stepping(m_stepping, true);
    std::unique_ptr<UT_Command> inverse;
    try {
        entry.command->RestoreContext();
        inverse.reset(entry.command->Execute());
    } catch (...) {
        // The step is gone from its list and the model may be half changed:
        // list positions no longer match the states that were saved.
        ForgetMarkers();
        throw;
    }

    if (UT_Command::IsRefusal(inverse.get())) {
        // Nothing changed, so the step still describes the way back.
        source.push_back(std::move(entry));
        return false;
    }
    if (inverse) {
        if (direction == Direction::Redo)
            PushUndo(std::move(inverse), std::move(entry.label));
        else
            target.push_back({std::move(inverse), std::move(entry.label), 0, std::nullopt});
    } else if (direction == Direction::Redo) {
        // Nothing before an irreversible change can be undone, and the state
        // of the last save cannot come back.
        ClearUndoList();
    } else {
        ClearRedoList();
        ForgetMarkersBeyond(m_undoList.size());
        ClipUndo(0);
    }
    return true;
}

UT_String UT_UndoRedoManager::GetUndoLabel() const
{
    return m_undoList.empty() ? UT_String() : m_undoList.back().label;
}

UT_String UT_UndoRedoManager::GetRedoLabel() const
{
    return m_redoList.empty() ? UT_String() : m_redoList.back().label;
}

void UT_UndoRedoManager::ClearUndoList()
{
    ClipUndo(m_undoList.size());
    ForgetMarkers();
}

void UT_UndoRedoManager::ClearRedoList()
{
    m_redoList.clear();
}

void UT_UndoRedoManager::ClearAll()
{
    ClearUndoList();
    ClearRedoList();
}

void UT_UndoRedoManager::SetAnimationSetUnmodifiedMarker()
{
    m_animationSetMarker = static_cast<int32_t>(m_undoList.size());
}

void UT_UndoRedoManager::SetGlobalTemplatesUnmodifiedMarker()
{
    m_globalTemplatesMarker = static_cast<int32_t>(m_undoList.size());
}

bool UT_UndoRedoManager::IsModified(bool templatesOnly) const
{
    const auto length = static_cast<int32_t>(m_undoList.size());
    if (m_globalTemplatesMarker != length)
        return true;
    return !templatesOnly && m_animationSetMarker != length;
}

void UT_UndoRedoManager::AddUndoToList(std::unique_ptr<UT_Command> command, const UT_String& label)
{
    const unsigned size = command->GetSize();

    // Counted before the new entry goes in, so the list peaks at one more
    // than the maximum.
    if (m_undoList.size() > s_maxCommands)
        ClipUndo(kCommandsClippedAtOnce);
    if (m_totalSize + size > s_maxSize)
        ClipUndo(CountOldestToClipForSize());

    // A saved state that lay in the redo list is lost with it.
    ForgetMarkersBeyond(m_undoList.size());

    PushUndo(std::move(command), label, size);
    m_totalSize += size;
    ClearRedoList();
}

void UT_UndoRedoManager::PushUndo(std::unique_ptr<UT_Command> command, UT_String label,
                                  std::optional<std::uint64_t> size)
{
    m_undoList.push_back({std::move(command), std::move(label), ++m_lastSerial, size});
}

std::uint64_t UT_UndoRedoManager::SizeOf(const Entry& entry)
{
    if (!entry.size)
        entry.size = entry.command->GetSize();
    return *entry.size;
}

std::uint64_t UT_UndoRedoManager::GetNewestUndoSerial() const
{
    return m_undoList.empty() ? 0 : m_undoList.back().serial;
}

std::size_t UT_UndoRedoManager::CountUndoStepsAfter(std::uint64_t serial) const
{
    auto const older = std::find_if(m_undoList.rbegin(), m_undoList.rend(),
                                    [serial](const Entry& entry) { return entry.serial <= serial; });
    return static_cast<std::size_t>(older - m_undoList.rbegin());
}

bool UT_UndoRedoManager::TakeBackNewestUndoStep()
{
    if (m_stepping || m_openMark || m_undoList.empty())
        return false;
    std::size_t const redoSteps = m_redoList.size();
    if (!Undo())
        return false;
    if (m_redoList.size() > redoSteps)
        m_redoList.pop_back();
    // A save made with the step done shows a state nothing reaches any more.
    ForgetMarkersBeyond(m_undoList.size());
    return true;
}

bool UT_UndoRedoManager::JoinNewestUndoSteps(std::size_t count, const UT_String& label,
                                             std::unique_ptr<UT_Command> last)
{
    if (m_stepping || m_openMark || count == 0 || count > m_undoList.size())
        return false;
    const std::size_t first = m_undoList.size() - count;
    auto joined = std::make_unique<UT_ComplexCommand>();
    // A group executes its members last added first: `last` goes in first so that it runs after the others.
    joined->AddCommand(std::move(last));
    for (std::size_t k = first; k < m_undoList.size(); ++k)
        joined->AddCommand(std::move(m_undoList[k].command));
    m_undoList.erase(m_undoList.begin() + static_cast<std::ptrdiff_t>(first), m_undoList.end());
    // A save made between the joined steps shows a state no undo or redo reaches any more; one made after them
    // is the state after the joined step.
    for (int32_t* marker : {&m_animationSetMarker, &m_globalTemplatesMarker}) {
        if (*marker < 0 || static_cast<std::size_t>(*marker) <= first)
            continue;
        *marker = static_cast<std::size_t>(*marker) == first + count ? static_cast<int32_t>(first + 1) : -1;
    }
    PushUndo(std::move(joined), label);
    m_totalSize = 0;
    for (const Entry& entry : m_undoList)
        m_totalSize += SizeOf(entry);
    return true;
}

// The oldest entries whose sizes, summed, first pass a fifth of the maximum
// size; all of them when the whole list does not.
std::size_t UT_UndoRedoManager::CountOldestToClipForSize() const
{
    uint64_t sum = 0;
    std::size_t count = 0;
    for (const Entry& entry : m_undoList) {
        sum += SizeOf(entry);
        ++count;
        if (sum > kSizeClippedAtOnce)
            break;
    }
    return count;
}

void UT_UndoRedoManager::ClipUndo(std::size_t count)
{
    count = std::min(count, m_undoList.size());
    m_undoList.erase(m_undoList.begin(), m_undoList.begin() + static_cast<std::ptrdiff_t>(count));

    m_totalSize = 0;
    for (const Entry& entry : m_undoList)
        m_totalSize += SizeOf(entry);

    // A saved state among the removed entries cannot be reached any more.
    for (int32_t* marker : {&m_animationSetMarker, &m_globalTemplatesMarker}) {
        if (*marker < 0)
            continue;
        const int64_t moved = static_cast<int64_t>(*marker) - static_cast<int64_t>(count);
        *marker = moved < 0 ? -1 : static_cast<int32_t>(moved);
    }
}

void UT_UndoRedoManager::ForgetMarkersBeyond(std::size_t length)
{
    for (int32_t* marker : {&m_animationSetMarker, &m_globalTemplatesMarker}) {
        if (*marker >= 0 && static_cast<std::size_t>(*marker) > length)
            *marker = -1;
    }
}

void UT_UndoRedoManager::ForgetMarkers()
{
    m_animationSetMarker = -1;
    m_globalTemplatesMarker = -1;
}
