/*
 * Captures edits as commands without touching the undo history, and writes and reads command trees
 * as tagged records. StoreCommand and LoadCommand mirror each other: tag 0 or 1 names the kind,
 * and a larger one is a group's member count, followed by the members. Both recurse, so a change
 * to the form must be made on both sides.
 */
#include "app/drawtools/DT_UtilCommand.h"

#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

#include <cstdint>

namespace DT_Util {

namespace {

constexpr std::int32_t kNullTag = 0;
constexpr std::int32_t kDrawingTag = 1;
// A group member is at least one tag; deeper trees than this are damaged data, not something a tool wrote.
constexpr int kMaxDepth = 64;

UT_Command* LoadCommand(CPersistentStore& store, int depth);

// The one member a group stands for in the stored form, skipping groups of one.
const UT_Command* Unwrap(const UT_Command* command)
{
    while (auto* group = dynamic_cast<const UT_ComplexCommand*>(command)) {
        if (group->GetCount() == 0)
            return nullptr;
        if (group->GetCount() > 1)
            return group;
        command = group->GetCommand(0);
    }
    return command;
}

UT_Command* LoadGroup(CPersistentStore& store, std::uint32_t count, int depth)
{
    // Each member takes at least a 4-byte tag, so a count of 1000 needs 4000 bytes left; a damaged
    // count fails here, before the loop starts.
    store.CheckBytesLeft(static_cast<std::uint64_t>(count) * sizeof(std::int32_t));
    auto group = std::make_unique<UT_ComplexCommand>();
    for (std::uint32_t i = 0; i < count; ++i)
        group->AddCommand(LoadCommand(store, depth + 1));
    return group.release();
}

UT_Command* LoadCommand(CPersistentStore& store, int depth)
{
    // The root has depth 0, so 64 levels below it load and a 65th throws.
    if (depth > kMaxDepth)
        throw DB_Exception(store.UnexpectedDataMessage());
    std::int32_t tag = kNullTag;
    store >> tag;
    if (tag == kNullTag)
        return nullptr;
    if (tag == kDrawingTag) {
        auto command = std::make_unique<DT_VectorDrawingCommand>();
        command->Load(store);
        return command.release();
    }
    // Tags 0 and 1 are handled above, so what passes this check is a count of 2 or more.
    if (tag < 0)
        throw DB_Exception(store.UnexpectedDataMessage());
    return LoadGroup(store, static_cast<std::uint32_t>(tag), depth);
}

} // namespace

UndoListener::UndoListener() = default;
UndoListener::~UndoListener() = default;

void UndoListener::Notify(const GR_VectorDrawingObj& drawing, const UT_Node& node, const Event& event)
{
    if (!m_command)
        m_command = std::make_unique<DT_VectorDrawingCommand>();
    m_command->AddEvent(drawing, node, event);
}

DT_VectorDrawingCommand* UndoListener::Retrieve()
{
    if (m_command)
        m_command->Seal();
    return m_command.release();
}

void StoreCommand(CPersistentStore& store, const UT_Command* command)
{
    command = Unwrap(command);
    if (!command) {
        store << kNullTag;
    } else if (auto* drawing = dynamic_cast<const DT_VectorDrawingCommand*>(command)) {
        store << kDrawingTag;
        drawing->Store(store);
    } else if (auto* group = dynamic_cast<const UT_ComplexCommand*>(command)) {
        // Unwrap lets only groups of two or more get here, so the count cannot be mistaken for tag
        // 0 or 1.
        store << static_cast<std::uint32_t>(group->GetCount());
        for (std::size_t i = 0; i < group->GetCount(); ++i)
            StoreCommand(store, group->GetCommand(i));
    } else {
        // Inside a group, the members before this one are already written when it throws.
        throw DB_Exception("DT_Util::StoreCommand: a command of this kind cannot be stored");
    }
}

UT_Command* LoadCommand(CPersistentStore& store)
{
    return LoadCommand(store, 0);
}

} // namespace DT_Util
