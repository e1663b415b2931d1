// Element commands of the timeline's layer list: adding, deleting, renaming, cloning and annotating the elements of
// the current scene, each one undo step.
#include "app/timeline/TL_WebQuenLayerList.h"

#include "app/dopesheet/DS_ElementDialogs.h"
#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/commands/DC_CellCommand.h"
#include "document/commands/DC_CreateLevelCommand.h"
#include "document/commands/DC_EffectCommand.h"
#include "document/commands/DC_ExecutedEdits.h"
#include "document/commands/DC_LevelCommand.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_ClonableLevel.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <QMainWindow>

#include <algorithm>
#include <memory>

namespace TL_WebQuenLayerListElements {

// The position in this table is the element type code that the add commands pass around: 0 is
// vector, 1 bitmap, 2 sound, 3 peg, 4 camera and 5 media link. AddElement indexes the table with
// that code, so the order of the entries must stay in step with the literal codes in
// AddVectorElement and the methods after it. Swapping two entries would make those commands create
// the wrong kind of level.
constexpr AS_DopeSheetLevelType kLevelTypes[] = {kVectorLevelType, kBitmapLevelType, kSoundLevelType,
                                                 kPegLevelType,    kCameraLevelType, kMediaLinkLevelType};
// Effect codes follow directly on the last index of kLevelTypes. AddElement relies on this: a code
// below kFirstEffectCode must be a valid table index, so a new level type needs both effect codes
// moved up.
constexpr int kFirstEffectCode = 6;
constexpr int kLastEffectCode = 7;

// The length a new peg takes from an element: through its last frame, at least 3 frames.
int PegLengthOver(const AS_DopeSheetLevelObj* level)
{
    // With no current element there is nothing to measure, so the peg gets the same 20 frames that
    // the add dialog passes on.
    if (!level)
        return 20;
    // A peg can loop, so its length is taken through its repeats and not just through its own last
    // frame.
    const auto* peg = dynamic_cast<const AS_PegLevelObj*>(level);
    // The last frame is an index, hence the + 1: a last frame of 9 gives a length of 10.
    const int length = (peg ? peg->LastFrameWithLoops() : level->LastFrame()) + 1;
    // Lengths up to 2 are raised to 3: a last frame of 1 gives 2, which becomes 3, while a last
    // frame of 2 gives 3 and stays.
    return length <= 2 ? 3 : length;
}

// Media links reach into a project's templates: a template being edited may not hold one.
bool RefuseInTemplate(const CAnimationSetObj& project)
{
    // A true result means the command must stop. The user has already been told by then, so
    // callers return without a message of their own.
    if (!project.IsCurrDSaTemplate())
        return false;
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(),
                  UT_LoadString(UT_String("IDS_TL_NOT_ALLOWED_TEMPLATE_MODE"), "TL_Strings"));
    return true;
}

} // namespace TL_WebQuenLayerListElements

// The list's dialogs sit over the main window; without one Qt centres them on the active window.
QWidget* TL_WebQuenLayerList::DialogParent()
{
    return DT_ToolHost::Get().GetMainWindow();
}

// --- adding ---

void TL_WebQuenLayerList::AddElement()
{
    namespace parts = TL_WebQuenLayerListElements;
    CDopeSheetObj* scene = m_cellIterator ? m_cellIterator->GetDopeSheet() : nullptr;
    if (!scene || !m_animationSet)
        return;
    CAddLevelDlg dialog(DialogParent());
    // The suggested name derives from the animation set's name and is made unique in the scene
    // before the user sees it.
    dialog.SetName(scene->UniqLevelName(m_animationSet->Get_AnimationSet_Name()));
    dialog.SetNumber(1);
    dialog.SetType(CAddLevelDlg::kVector);
    dialog.Attach(scene);
    // The number is tested while still signed. Converted to unsigned first, a -1 would turn into a
    // huge count.
    if (dialog.Exec() != 1 || dialog.GetNumber() < 1)
        return;
    // The template test has to wait until the dialog closes, because the type is known only then.
    if (dialog.GetType() == CAddLevelDlg::kMediaLink && parts::RefuseInTemplate(*m_animationSet))
        return;
    AddElement(static_cast<unsigned>(dialog.GetNumber()), dialog.GetName(), dialog.GetType(), 20);
}

// Both the dialog and the one-click commands end here. The method cuts the count to the room left
// in the scene, then creates either effects or levels with a single command. The length matters
// only for levels; the effect command takes none.
void TL_WebQuenLayerList::AddElement(unsigned count, const UT_String& name, int type, int length)
{
    // The range test on the type also protects the table lookup further down.
    CDopeSheetObj* scene = m_cellIterator ? m_cellIterator->GetDopeSheet() : nullptr;
    if (!scene || !m_animationSet || type < 0 || type > TL_WebQuenLayerListElements::kLastEffectCode)
        return;
    // The sum is made in 64-bit signed arithmetic so that a large unsigned count cannot wrap
    // round. For example, with 5 live levels, a count of 10 and a maximum of 12, the limit is 12
    // and 7 elements are added.
    const long long levels = static_cast<long long>(scene->GetNumberOfLiveLevels());
    const long long limit = std::min<long long>(levels + count, GetMaxNumberOfLayers());
    const long long added = limit - levels;
    // The result is zero for a count of 0 or a full scene, and negative if the scene already holds
    // more than the maximum. No command is run then, so no undo step appears.
    if (added <= 0)
        return;
    // The current element's index, counted over all levels, tells either command where the new
    // elements go.
    const AS_COVisIdx position = m_cellIterator->GetCurrentLevelIdx(AS_COVisIdx::kAllLevelsGroup);
    if (type >= TL_WebQuenLayerListElements::kFirstEffectCode) {
        DC_CreateEffectCommand command(m_animationSet, true, name, static_cast<int>(added), type, position, SceneId());
        Execute(command, "IDS_TL_CREATE_EFFECT");
        return;
    }
    // Codes 6 and 7 have returned above, so the type is within 0 to 5 here and the table index is
    // valid.
    DC_CreateLevelCommand command(m_animationSet, true, static_cast<unsigned>(added), name,
                                  TL_WebQuenLayerListElements::kLevelTypes[type], position, length, SceneId());
    Execute(command, "IDS_TL_ADD_ELEMENT");
}

namespace TL_WebQuenLayerListElements {

// Only a string with a placeholder is formatted. Once the placeholder is filled with nothing, the
// blank before it is trimmed, so a text like "Link %S" ends as "Link".
UT_String BaseName(const char* key)
{
    // The media base name leaves room for a template's name; a new link has none yet.
    UT_String name = UT_LoadString(UT_String(key), "AS_Strings");
    if (name.find(u"%S") == UT_String::npos)
        return name;
    name = UT_FormatMessage(name, UT_String());
    name.TrimRight();
    return name;
}

} // namespace TL_WebQuenLayerListElements

// The one-click commands skip the dialog. They give a fixed type code and a length of 10 frames,
// unless the element is a peg or an effect.
void TL_WebQuenLayerList::AddVectorElement()
{
    AddOneElement("IDS_AS_DRAWING_BASE_NAME", 0, 10);
}

void TL_WebQuenLayerList::AddImageElement()
{
    AddOneElement("IDS_AS_IMAGE_BASE_NAME", 1, 10);
}

void TL_WebQuenLayerList::AddSoundElement()
{
    AddOneElement("IDS_AS_SOUND_BASE_NAME", 2, 10);
}

void TL_WebQuenLayerList::AddPegElement()
{
    // The iterator is dereferenced for the length before AddOneElement can make its own check, so
    // it has to be tested here.
    if (!m_cellIterator)
        return;
    AddOneElement("IDS_AS_PEG_BASE_NAME", 3,
                  TL_WebQuenLayerListElements::PegLengthOver(m_cellIterator->GetCurrentLevelPtr()));
}

void TL_WebQuenLayerList::AddCameraElement()
{
    AddOneElement("IDS_AS_CAMERA_BASE_NAME", 4, 10);
}

void TL_WebQuenLayerList::AddMediaElement()
{
    // The project is tested first, since RefuseInTemplate needs one; in a template it shows the
    // warning and nothing is added.
    if (m_animationSet && !TL_WebQuenLayerListElements::RefuseInTemplate(*m_animationSet))
        AddOneElement("IDS_AS_MEDIA_BASE_NAME", 5, 10);
}

// Color and clip effects share one base name and differ only in their type code. The 20 has no
// influence on them, because AddElement drops the length for effects.
void TL_WebQuenLayerList::AddColorFxElement()
{
    AddOneElement("IDS_AS_EFFECT_BASE_NAME", 6, 20);
}

void TL_WebQuenLayerList::AddClipFxElement()
{
    AddOneElement("IDS_AS_EFFECT_BASE_NAME", 7, 20);
}

// The name is made unique against the scene just before the element is added, so repeated commands
// do not produce equal names. A missing project is caught by AddElement.
void TL_WebQuenLayerList::AddOneElement(const char* baseNameKey, int type, int length)
{
    CDopeSheetObj* scene = m_cellIterator ? m_cellIterator->GetDopeSheet() : nullptr;
    if (scene)
        AddElement(1, scene->UniqLevelName(TL_WebQuenLayerListElements::BaseName(baseNameKey)), type, length);
}

// Adds one peg for each selected layer, named after it. All pegs are collected in one set of
// edits.
void TL_WebQuenLayerList::AddPegReparent()
{
    AS_SPCompositionOrder* order = Order();
    CDopeSheetObj* scene = m_cellIterator ? m_cellIterator->GetDopeSheet() : nullptr;
    AS_COVisIdxCol columns;
    if (!order || !scene || !m_animationSet || !GetSelectedLayerRange(columns, false, true, true))
        return;
    // Each new peg can shift the indices of the levels in the order, so the selection is first
    // turned into ids, which stay valid throughout the loop.
    std::vector<DopeSheetLevelId> ids;
    for (const AS_COVisIdx& column : columns)
        ids.push_back(order->GetLevelId(order->ToEntryIdx(column)));
    // Pegs already added stay undoable even when a later one fails.
    DC_ExecutedEdits edits(*m_animationSet->GetUndoRedoManager(),
                           UT_LoadString(UT_String("IDS_TL_ADD_ELEMENT"), "TL_Strings"));
    // Read once before the first command, so that all the pegs are made at the same frame.
    const int frame = m_cellIterator->GetCurrentFrame();
    for (DopeSheetLevelId id : ids) {
        // The index is looked up afresh on every pass, as earlier pegs may have moved the level. A
        // negative index means the id is no longer in the order, and it is skipped.
        const int i = order->GetIdxFromLevelId(id);
        if (i < 0)
            continue;
        const AS_DopeSheetLevelObj* level = order->GetLevelPtr(static_cast<unsigned>(i));
        // A level called "Arm" gets a peg called "Arm-P", altered further by UniqLevelName if that
        // name is taken.
        UT_String name = level->GetLevelName();
        name += UT_String("-P");
        name = scene->UniqLevelName(name);
        // The command needs an iterator placed on this level. A copy is moved, so the list's own
        // current cell and selection stay put.
        AS_CellIterator cell(*m_cellIterator);
        // The selection shrinks to one cell: the current frame on level i. The current position is
        // set to the same cell, so that GetCurrentLevelPtr below yields this level for the peg's
        // length.
        cell.SetSelection(AS_COVisIdx::kAllLevelsGroup, frame, i, frame, i);
        cell.SetCurrentPos(frame, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, i));
        DC_CreateLevelReparentCommand command(
            m_animationSet, true, name, kPegLevelType, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, i),
            TL_WebQuenLayerListElements::PegLengthOver(cell.GetCurrentLevelPtr()), cell, SceneId());
        edits.Execute(command);
    }
}

// --- deleting ---

bool TL_WebQuenLayerList::IsSelectionCanBeDeleted() const
{
    CDopeSheetObj* scene = m_cellIterator ? m_cellIterator->GetDopeSheet() : nullptr;
    if (!IsSelectionComplete() || !scene)
        return false;
    // Children are added to a copy, as DeleteSelection does, so the answer covers what would
    // really be removed while the visible selection stays unchanged.
    TL_Selection extended = m_selection;
    AddChildsToSelection(extended);
    std::vector<DopeSheetLevelId> ids;
    for (int i = 0; i < extended.GetNumberOfLayers(); ++i) {
        const int internal = extended.GetLayerIndex(i);
        // The scene's current camera stays.
        if (dynamic_cast<const TL_CameraLayer*>(GetInternalLayer(internal)) && GetInternalLayer(internal)->IsSpecial())
            return false;
        ids.push_back(GetInternalLevelId(internal));
    }
    // An empty list counts as not deletable; otherwise the scene judges the whole list at once and
    // not level by level.
    return !ids.empty() && scene->CanDeleteLevelList(ids);
}

void TL_WebQuenLayerList::DeleteSelection()
{
    AS_SPCompositionOrder* order = Order();
    if (!order || !m_animationSet)
        return;
    TL_Selection extended = m_selection;
    AddChildsToSelection(extended);
    std::vector<DopeSheetLevelId> ids;
    for (int i = 0; i < extended.GetNumberOfLayers(); ++i) {
        const int internal = extended.GetLayerIndex(i);
        // Indices past the end of the composition order have no level there to fetch, so those
        // rows are left out. If only such rows are selected, the list stays empty and no command
        // runs.
        if (internal < order->GetSize())
            ids.push_back(order->GetLevelId(internal));
    }
    if (ids.empty())
        return;
    // All the ids go into one command, so a single undo brings back the elements together with
    // their children.
    DC_RemoveLevelCommand command(m_animationSet, true, SceneId(), ids);
    Execute(command, "IDS_TL_DELETE_ELEMENTS");
}

// Removes cells but keeps the elements. With the flag set, later cells move up to close the gap;
// without it, the cells are emptied where they are.
void TL_WebQuenLayerList::DeleteSelectionContent(bool flag)
{
    if (!m_cellIterator || !m_animationSet || m_selection.GetNumberOfLayers() == 0)
        return;
    AS_CellIterator cells(*m_cellIterator);
    SetSelectionOnIterator(m_selection, cells, true, false, false);
    // Only the remove mode is overridden, and on a copy, so the list's own drop mode is untouched.
    DD_DropMode mode = m_dropMode;
    mode.m_removeMode = flag ? DD_DropMode::eRemoveAndShift : DD_DropMode::eEmptyInPlace;
    DC_RemoveCellsCommand command(m_animationSet, true, cells, mode, SceneId(), -1);
    Execute(command, "IDS_TL_DELETE_CELLS");
}

// --- renaming, notes, clones ---

UT_String TL_WebQuenLayerList::RenameLabel(const AS_DopeSheetLevelObj& level)
{
    // The first cast that fits decides, so a class derived from two of these kinds would get the
    // earlier label. A level of no listed kind gets an empty text. The result serves both as the
    // rename dialog's label and as the name of the undo step.
    const char* key = nullptr;
    if (dynamic_cast<const AS_VectorGraphicLevelObj*>(&level))
        key = "IDS_TL_RENAME_DRAWING_ELEMENT";
    else if (dynamic_cast<const AS_BitmapLevelObj*>(&level))
        key = "IDS_TL_RENAME_IMAGE_ELEMENT";
    else if (dynamic_cast<const AS_SoundLevel*>(&level))
        key = "IDS_TL_RENAME_SOUND_ELEMENT";
    else if (dynamic_cast<const AS_PegLevelObj*>(&level))
        key = "IDS_TL_RENAME_PEG_ELEMENT";
    else if (dynamic_cast<const AS_CameraLevelObj*>(&level))
        key = "IDS_TL_RENAME_CAMERA_ELEMENT";
    else if (dynamic_cast<const AS_MediaLinkLevelObj*>(&level))
        key = "IDS_TL_RENAME_MEDIA_ELEMENT";
    else if (dynamic_cast<const AS_EffectLevel*>(&level))
        key = "IDS_TL_RENAME_EFFECT_ELEMENT";
    return key ? UT_LoadString(UT_String(key), "TL_Strings") : UT_String();
}

bool TL_WebQuenLayerList::CanRenameSelection() const
{
    // The count is tested first because GetLayerIndex(0) needs a selected layer. Effect parameter
    // rows cannot be renamed.
    return m_selection.GetNumberOfLayers() == 1 &&
           !dynamic_cast<const TL_EffectPrmLayer*>(GetInternalLayer(m_selection.GetLayerIndex(0)));
}

void TL_WebQuenLayerList::RenameSelection()
{
    AS_SPCompositionOrder* order = Order();
    CDopeSheetObj* scene = m_cellIterator ? m_cellIterator->GetDopeSheet() : nullptr;
    if (!order || !scene || !CanRenameSelection())
        return;
    const int internal = m_selection.GetLayerIndex(0);
    if (internal < 0 || internal >= order->GetSize())
        return;
    const AS_DopeSheetLevelObj* level = order->GetLevelPtr(static_cast<unsigned>(internal));
    // The id and a copy of the name are taken before the dialog opens, so the level pointer is not
    // needed afterwards. The copy also shows whether the name changed; an unchanged one makes no
    // undo step.
    const DopeSheetLevelId id = level->GetLevelId();
    const UT_String present = level->GetLevelName();
    CRenameDlg dialog(RenameLabel(*level), DialogParent());
    dialog.SetName(present);
    dialog.Attach(scene);
    // The modal loop may let the order change: the level is found again by its id.
    if (dialog.Exec() != 1 || dialog.GetName() == present)
        return;
    // If the level has gone while the dialog was open, the negative index makes RenameInternal
    // return without doing anything.
    RenameInternal(order->GetIdxFromLevelId(id), dialog.GetName());
}

void TL_WebQuenLayerList::RenameInternal(int internal, const UT_String& name)
{
    AS_SPCompositionOrder* order = Order();
    if (!order || !m_animationSet || internal < 0 || internal >= order->GetSize())
        return;
    const AS_DopeSheetLevelObj* level = order->GetLevelPtr(static_cast<unsigned>(internal));
    DC_RenameLevelCommand command(m_animationSet, true, level->GetLevelId(), name, SceneId());
    // This goes straight to the undo manager and not through Execute, because the label depends on
    // the kind of level and is not one fixed key. The label is built before the command runs.
    m_animationSet->GetUndoRedoManager()->ExecuteCommand(&command, RenameLabel(*level));
}

void TL_WebQuenLayerList::InsertSelectionAnnotation()
{
    const AS_DopeSheetLevelObj* level = m_cellIterator ? m_cellIterator->GetCurrentLevelPtr() : nullptr;
    if (!level || !m_animationSet)
        return;
    DS_AnnotationDlg dialog(DialogParent());
    dialog.SetAnnotation(level->GetAnnotation());
    // The overload asks for the current level again, so the pointer fetched before the modal
    // dialog is not used after it.
    if (dialog.Exec() == 1)
        InsertSelectionAnnotation(dialog.GetAnnotation());
}

void TL_WebQuenLayerList::InsertSelectionAnnotation(const UT_String& note)
{
    if (!m_cellIterator || !m_animationSet || !m_cellIterator->GetCurrentLevelPtr())
        return;
    DC_ModifyElementNoteCommand command(m_animationSet, note, m_cellIterator->GetCurrentLevelId(), SceneId());
    Execute(command, "IDS_TL_MODIFY_ELEMENT_NOTE");
}

bool TL_WebQuenLayerList::CanCloneSelection() const
{
    // The cast yields null both for a missing current level and for a level of a kind that cannot
    // be cloned, so one null test below covers both cases.
    const auto* level =
        m_cellIterator ? dynamic_cast<const AS_ClonableLevel*>(m_cellIterator->GetCurrentLevelPtr()) : nullptr;
    return m_selection.GetNumberOfLayers() == 1 && level && level->IsClonable();
}

// Cloning and duplicating are separate abilities: a level may allow one and refuse the other, so
// this differs from CanCloneSelection only in the question it asks.
bool TL_WebQuenLayerList::CanDuplicateSelection() const
{
    const auto* level =
        m_cellIterator ? dynamic_cast<const AS_ClonableLevel*>(m_cellIterator->GetCurrentLevelPtr()) : nullptr;
    return m_selection.GetNumberOfLayers() == 1 && level && level->IsDuplicatable();
}

void TL_WebQuenLayerList::CloneSelection()
{
    // A true CanCloneSelection also proves that the iterator and its current level exist, which
    // the command arguments below depend on.
    if (!CanCloneSelection() || !m_animationSet)
        return;
    DC_CloneLevelCommand command(m_animationSet, true, *m_cellIterator, SceneId(), m_cellIterator->GetCurrentLevelId());
    Execute(command, "IDS_TL_CLONE_ELEMENT");
}

void TL_WebQuenLayerList::DuplicateSelection()
{
    // As with cloning, this test is what allows the iterator to be dereferenced below.
    if (!CanDuplicateSelection() || !m_animationSet)
        return;
    DC_DuplicateLevelCommand command(m_animationSet, true, *m_cellIterator, SceneId(),
                                     m_cellIterator->GetCurrentLevelId());
    Execute(command, "IDS_TL_DUPLICATE_ELEMENT");
}
