#pragma once

#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/commands/GUT_CommandContext.h"
#include "foundation/commands/UT_Command.h"
#include "graphics/context/CPenStyle.h"
#include "graphics/context/OB_PenStyleUpdateData.h"

#include <QPointer>

class CPenStyleEditorDlg;
class CPenStyleList;

// Edits the sizes and smoothing of a pen style, or renames an entry of the project's pen-style list. The current pen
// follows every change, and every pen-style observer hears of it.
class PenStyleCommand : public UT_Command
{
public:
    enum enCommandPenType
    {
        kRename = 0,
        kEdit = 1,
    };

    // Index -1 (or one that names no entry) edits the current pen alone; a rename needs an entry.
    PenStyleCommand(const CPenStyle& style, CPenStyleList* list, enCommandPenType type, int index,
                    const AS_DopeSheetId& scene, OB_PenStyleUpdateData::Status status);
    ~PenStyleCommand() override;

    // A rename to an empty name, to a name another entry has (letter case ignored), or of no entry is refused.
    UT_Command* Execute() override;
    void RestoreContext() override;

    void OnPenEdit();
    void OnPenRename();

private:
    // The entry the command changes; null when the index names none.
    CPenStyle* Entry() const;
    bool IsNameAcceptable() const;
    void NotifyObservers(int32_t updateType) const;

    CPenStyle m_penStyle;
    CPenStyleList* m_penStyles;
    enCommandPenType m_type;
    int m_index;
    GUT_CommandContext m_context;
    OB_PenStyleUpdateData::Status m_status;
};

// Adds a pen style to the project's list or removes one, and tells the pen style editor so that it follows.
class EditPenListCommand : public UT_Command
{
public:
    enum enCommandListType
    {
        kAdd = 0,
        kRemove = 1,
    };

    // For an add, index -1 is the end of the list; a remove finds its entry, the first equal to the style, when it
    // executes.
    EditPenListCommand(const CPenStyle& style, CPenStyleList* list, CPenStyleEditorDlg* editor, enCommandListType type,
                       int index, const AS_DopeSheetId& scene);
    ~EditPenListCommand() override;

    // A remove that finds no equal entry is refused and touches nothing. The list changes even when the editor
    // has gone; only the call-back is skipped then.
    UT_Command* Execute() override;
    void RestoreContext() override;

private:
    UT_Command* Add();
    UT_Command* Remove();
    // The editor to call back when it still exists and still shows this list.
    CPenStyleEditorDlg* LiveEditor() const;

    CPenStyle m_penStyle;
    CPenStyleList* m_penStyles;
    QPointer<CPenStyleEditorDlg> m_editor;
    enCommandListType m_type;
    int m_index;
    GUT_CommandContext m_context;
};
