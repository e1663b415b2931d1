/*
 * Carries out the undoable changes to pen styles: one command edits or renames a style, the other
 * adds or removes a list entry. Execute makes the change and returns the command that reverses it,
 * or the result of Refused() when the change cannot be made. Edits and renames reach the entry and
 * the global current pen, whose observers are then notified. Adding and removing change the list
 * and then tell the editor.
 */
#include "app/shell/PenStyleCommands.h"

#include "app/shell/CPenStyleEditorDlg.h"
#include "graphics/context/CPenStyleList.h"
#include "graphics/context/GR_PenStyleObservable.h"

#include <iterator>

namespace {

constexpr int32_t kUpdateEdited = 0;
constexpr int32_t kUpdateRenamed = 5;

} // namespace

PenStyleCommand::PenStyleCommand(const CPenStyle& style, CPenStyleList* list, enCommandPenType type, int index,
                                 const AS_DopeSheetId& scene, OB_PenStyleUpdateData::Status status)
    : m_penStyle(style), m_penStyles(list), m_type(type), m_index(index), m_context(scene), m_status(status)
{
}

PenStyleCommand::~PenStyleCommand() = default;

// Null stands for a pen outside the list; an edit then changes the current pen alone, while a
// rename is refused.
CPenStyle* PenStyleCommand::Entry() const
{
    if (m_penStyles == nullptr || m_index < 0) {
        return nullptr;
    }
    return m_penStyles->At(static_cast<unsigned>(m_index));
}

// Names must be unique without regard to case. The entry's own index is skipped, so "Ink" can
// become "INK", but not if another entry is called "ink". Uses the list unchecked, so call it only
// after Entry() has returned an entry.
bool PenStyleCommand::IsNameAcceptable() const
{
    if (m_penStyle.GetName().empty()) {
        return false;
    }
    unsigned index = 0;
    for (auto entry = m_penStyles->Begin(); entry != m_penStyles->End(); ++entry, ++index) {
        if (index != static_cast<unsigned>(m_index) && (*entry)->GetName().compare_nocase(m_penStyle.GetName()) == 0) {
            return false;
        }
    }
    return true;
}

UT_Command* PenStyleCommand::Execute()
{
    const AS_DopeSheetId scene = m_context.GetSceneId();
    switch (m_type) {
    case kRename: {
        CPenStyle* entry = Entry();
        if (entry == nullptr || !IsNameAcceptable()) {
            return Refused();
        }
        // Built before OnPenRename, while the entry still has its old name; afterwards undo would
        // only set the new name again.
        auto* inverse =
            new PenStyleCommand(*entry, m_penStyles, kRename, m_index, scene, OB_PenStyleUpdateData::Complete);
        OnPenRename();
        return inverse;
    }
    case kEdit: {
        const CPenStyle* entry = Entry();
        // Without an entry, the current pen is what the edit overwrites, so its values are the
        // ones undo needs.
        const CPenStyle& snapshot = entry != nullptr ? *entry : GR_GlobalPenStyleObservable().GetPenStyle();
        auto* inverse =
            new PenStyleCommand(snapshot, m_penStyles, kEdit, m_index, scene, OB_PenStyleUpdateData::Complete);
        OnPenEdit();
        return inverse;
    }
    }
    return nullptr;
}

void PenStyleCommand::RestoreContext()
{
    m_context.Restore();
}

void PenStyleCommand::OnPenEdit()
{
    // The entry keeps its name; only the current pen takes the name as well.
    if (CPenStyle* entry = Entry()) {
        entry->SetMaxSize(m_penStyle.GetMaxSize());
        entry->SetMinSize(m_penStyle.GetMinSize());
        entry->SetSmoothing(m_penStyle.GetSmoothing());
    }
    CPenStyle& current = GR_GlobalPenStyleObservable().GetPenStyle();
    current.SetSmoothing(m_penStyle.GetSmoothing());
    current.SetMaxSize(m_penStyle.GetMaxSize());
    current.SetMinSize(m_penStyle.GetMinSize());
    current.SetName(m_penStyle.GetName());
    NotifyObservers(kUpdateEdited);
}

void PenStyleCommand::OnPenRename()
{
    if (CPenStyle* entry = Entry()) {
        entry->SetName(m_penStyle.GetName());
    }
    GR_GlobalPenStyleObservable().GetPenStyle().SetName(m_penStyle.GetName());
    NotifyObservers(kUpdateRenamed);
}

void PenStyleCommand::NotifyObservers(int32_t updateType) const
{
    GR_GlobalPenStyleObservable().NotifyPenChanged(updateType, m_status);
}

EditPenListCommand::EditPenListCommand(const CPenStyle& style, CPenStyleList* list, CPenStyleEditorDlg* editor,
                                       enCommandListType type, int index, const AS_DopeSheetId& scene)
    : m_penStyle(style), m_penStyles(list), m_editor(editor), m_type(type), m_index(index), m_context(scene)
{
}

EditPenListCommand::~EditPenListCommand() = default;

UT_Command* EditPenListCommand::Execute()
{
    if (m_penStyles == nullptr) {
        return Refused();
    }
    switch (m_type) {
    case kAdd:
        return Add();
    case kRemove:
        return Remove();
    }
    return nullptr;
}

UT_Command* EditPenListCommand::Add()
{
    const int size = static_cast<int>(m_penStyles->Size());
    // An index outside the list means "append": with 4 entries, -1 or 9 becomes 4. It is stored so
    // that the inverse and the editor get the real position.
    if (m_index < 0 || m_index > size) {
        m_index = size;
    }
    auto* inverse =
        new EditPenListCommand(m_penStyle, m_penStyles, m_editor.data(), kRemove, m_index, m_context.GetSceneId());
    m_penStyles->AddPen(m_penStyle, static_cast<unsigned>(m_index));
    if (CPenStyleEditorDlg* editor = LiveEditor()) {
        editor->OnAddCommandExecute(m_penStyle, m_index);
    }
    return inverse;
}

UT_Command* EditPenListCommand::Remove()
{
    // The entry is found by its style, and the index given to the constructor is replaced by the
    // position found. The inverse therefore puts the pen back where it was.
    const auto found = m_penStyles->Find(m_penStyle);
    m_index = static_cast<int>(std::distance(m_penStyles->Begin(), found));
    // The pen need not be an entry (a new document's pen, a selection's line width): then there is nothing to take.
    if (found == m_penStyles->End()) {
        return Refused();
    }
    auto* inverse =
        new EditPenListCommand(m_penStyle, m_penStyles, m_editor.data(), kAdd, m_index, m_context.GetSceneId());
    m_penStyles->RemovePen(static_cast<unsigned>(m_index));
    if (CPenStyleEditorDlg* editor = LiveEditor()) {
        editor->OnDeleteCommandExecute(m_index);
    }
    return inverse;
}

// The editor may have moved on to another project's list while this command stayed in the history.
// It is then not told, since the index would mean nothing in the list it shows; the command's own
// list is changed all the same.
CPenStyleEditorDlg* EditPenListCommand::LiveEditor() const
{
    CPenStyleEditorDlg* editor = m_editor.data();
    return editor != nullptr && editor->GetPenStyleList() == m_penStyles ? editor : nullptr;
}

void EditPenListCommand::RestoreContext()
{
    m_context.Restore();
}
