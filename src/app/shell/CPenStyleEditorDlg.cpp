/*
 * Edits the minimum size, maximum size and smoothing of a pen, and adds and removes pens in the
 * project's list. Control edits go into the working copy m_style and are then carried out as
 * commands, through the undo manager when there is one. In the other direction, reports from the
 * global pen style observable reach OnUpdatePenstyleEditor, which updates the dialog's state and
 * the controls. Controls are written with their signals blocked, so that a refresh does not come
 * back as an edit. FinishCreate must run before SetWorkingDoc, because it looks up the widgets
 * that SetWorkingDoc fills.
 */
#include "app/shell/CPenStyleEditorDlg.h"

#include "app/shell/CPenSizeListBox.h"
#include "app/shell/PenStyleCommands.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/context/CPenStyleList.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/platform/PL_DeviceContext.h"
#include "uikit/dialogs/UI_DialogController.h"
#include "uikit/painting/GUT_PenStyleRender.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QAbstractButton>
#include <QDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>

#include <iterator>

namespace {

constexpr int kPreviewSize = 50;
constexpr unsigned long kPreviewMaxColour = 0x969696;
constexpr unsigned long kPreviewMinColour = 0x000000;

UT_String LoadLabel(const char* key)
{
    return UT_LoadString(UT_String(key), nullptr);
}

// Gives null when the form has no such child of that type, which is why the code tests its widget
// pointers before use.
template <class Widget> Widget* Child(QWidget* parent, const char* name)
{
    return parent->findChild<Widget*>(QString::fromLatin1(name));
}

// Blocking the signals keeps the written value from re-entering the edit slots and producing
// another command. SetValue does the same for sliders.
void SetText(QLineEdit* field, uint32_t value)
{
    if (field != nullptr) {
        const QSignalBlocker blocker(field);
        field->setText(QString::number(value));
    }
}

void SetValue(QSlider* slider, uint32_t value)
{
    if (slider != nullptr) {
        const QSignalBlocker blocker(slider);
        slider->setValue(static_cast<int>(value));
    }
}

void SetEnabled(QWidget* widget, bool enabled)
{
    if (widget != nullptr) {
        widget->setEnabled(enabled);
    }
}

int SliderValue(const QSlider* slider)
{
    return slider != nullptr ? slider->value() : 0;
}

} // namespace

CPenStyleEditorDlg::CPenStyleEditorDlg(QWidget* parent, const char* name) : GUT_BasePanelDlg(parent, name) {}

CPenStyleEditorDlg::~CPenStyleEditorDlg()
{
    // Without this the observable would go on notifying a destroyed dialog. The flag covers a
    // dialog that was never attached.
    if (m_observing) {
        GR_GlobalPenStyleObservable().DetachObserver(this);
    }
}

void CPenStyleEditorDlg::FinishCreate()
{
    UI_DialogController::LoadToolTips(this);
    const unsigned int buttonColour = palette().color(QPalette::Button).rgb();
    if (auto* add = Child<QAbstractButton>(this, "addButton")) {
        add->setIcon(RM_LoadFadeWhiteIconSet(UT_String("icons/add.png"), buttonColour));
    }
    m_removeButton = Child<QAbstractButton>(this, "removeButton");
    if (m_removeButton != nullptr) {
        m_removeButton->setIcon(RM_LoadFadeWhiteIconSet(UT_String("icons/delete.png"), buttonColour));
    }
    m_sizeList = Child<CPenSizeListBox>(this, "penSizeListBox");
    m_minSlider = Child<QSlider>(this, "minSlider");
    m_maxSlider = Child<QSlider>(this, "maxSlider");
    m_smoothSlider = Child<QSlider>(this, "smoothSlider");
    m_minLineEdit = Child<QLineEdit>(this, "minLineEdit");
    m_maxLineEdit = Child<QLineEdit>(this, "maxLineEdit");
    m_smoothLineEdit = Child<QLineEdit>(this, "smoothLineEdit");
    m_preview = Child<CPenStyleEditorView>(this, "penStylePreview");

    const int pressureMax = static_cast<int>(CPenStyle::PRESSURE_MAX);
    const int smoothMax = static_cast<int>(CPenStyle::SMOOTH_MAX);
    for (auto [field, top] : {std::pair{m_minLineEdit, pressureMax}, std::pair{m_maxLineEdit, pressureMax},
                              std::pair{m_smoothLineEdit, smoothMax}}) {
        // The validator's parent is the field, which therefore deletes it.
        if (field != nullptr) {
            field->setValidator(new QIntValidator(0, top, field));
        }
    }
    UI_DialogController::CorrectCustomFont(this);
    // Guards against attaching twice if this method runs again.
    if (!m_observing) {
        GR_GlobalPenStyleObservable().AttachObserver(this);
        m_observing = true;
    }
}

void CPenStyleEditorDlg::SetWorkingDoc(CAnimationSetObj* project)
{
    m_project = project;
    m_undoManager = project != nullptr ? project->GetUndoRedoManager() : nullptr;
    m_penStyles = project != nullptr ? project->GetPenStyles() : nullptr;
    // An index into the list just left must not reach the next one.
    m_currentIndex = -1;
    if (m_sizeList != nullptr) {
        // Refilling the list and choosing row 0 would otherwise emit selection changes halfway
        // through. The selection is handled once, by the explicit OnSelChange call after the
        // blocker has gone.
        const QSignalBlocker blocker(m_sizeList);
        m_sizeList->SetWorkingDoc(m_penStyles, m_undoManager);
        if (m_penStyles != nullptr && m_penStyles->Size() > 0) {
            m_sizeList->setCurrentRow(0);
        }
    }
    if (m_penStyles != nullptr) {
        OnSelChange();
    }
    update();
}

bool CPenStyleEditorDlg::IsEntry(int index) const
{
    // The sign is tested before the cast, so -1, used here for "no entry", does not become a large
    // valid-looking number.
    return m_penStyles != nullptr && index >= 0 && static_cast<unsigned>(index) < m_penStyles->Size();
}

void CPenStyleEditorDlg::OnSelChange()
{
    const int row = m_sizeList != nullptr ? m_sizeList->currentRow() : -1;
    // Without an entry to read (an empty list) the current pen stays as it is.
    if (!IsEntry(row)) {
        m_currentIndex = -1;
        return;
    }
    m_currentIndex = row;
    ChangeAll();
    Notify();
}

// Loads the selected entry into the working copy; with no valid index the copy keeps its values.
void CPenStyleEditorDlg::ChangeAll()
{
    if (IsEntry(m_currentIndex)) {
        m_style = *m_penStyles->At(static_cast<unsigned>(m_currentIndex));
    }
}

// Makes the working copy the current pen and tells the observers. The assignment replaces the
// whole pen, so the colour is saved first and put back: choosing a pen style must not change the
// drawing colour. Observers are told last, once the pen is complete.
void CPenStyleEditorDlg::Notify()
{
    CPenStyle& current = GR_GlobalPenStyleObservable().GetPenStyle();
    const CM_ColorId_t colour = current.GetColorID();
    current = m_style;
    current.SetColorID(colour);
    GR_GlobalPenStyleObservable().NotifyPenChanged(0);
}

// Keeps the minimum from exceeding the maximum by pushing the maximum up: with sizes 10 to 20, a
// minimum of 30 gives 30 to 30.
void CPenStyleEditorDlg::ChangeMin(int value)
{
    m_style.SetMinSize(static_cast<uint32_t>(value));
    if (value > static_cast<int>(m_style.GetMaxSize())) {
        m_style.SetMaxSize(static_cast<uint32_t>(value));
    }
}

// Mirror of ChangeMin, pulling the minimum down: with sizes 10 to 20, a maximum of 5 gives 5 to 5.
void CPenStyleEditorDlg::ChangeMax(int value)
{
    m_style.SetMaxSize(static_cast<uint32_t>(value));
    if (value < static_cast<int>(m_style.GetMinSize())) {
        m_style.SetMinSize(static_cast<uint32_t>(value));
    }
}

// Takes the slider's final value and closes the drag, so that the next drag starts a new undo
// step. The other two End methods work alike.
void CPenStyleEditorDlg::EndMinSliderEdit()
{
    ChangeMin(SliderValue(m_minSlider));
    DoEditWithCommand(true, true);
}

void CPenStyleEditorDlg::EndMaxSliderEdit()
{
    ChangeMax(SliderValue(m_maxSlider));
    DoEditWithCommand(true, true);
}

void CPenStyleEditorDlg::EndSmoothSliderEdit()
{
    m_style.SetSmoothing(static_cast<uint32_t>(SliderValue(m_smoothSlider)));
    DoEditWithCommand(true, true);
}

void CPenStyleEditorDlg::OnMinSliderEdit(int)
{
    ChangeMin(SliderValue(m_minSlider));
    OnSliderMoved(m_minSlider);
}

void CPenStyleEditorDlg::OnMaxSliderEdit(int)
{
    ChangeMax(SliderValue(m_maxSlider));
    OnSliderMoved(m_maxSlider);
}

void CPenStyleEditorDlg::OnSmoothSliderEdit(int)
{
    m_style.SetSmoothing(static_cast<uint32_t>(SliderValue(m_smoothSlider)));
    OnSliderMoved(m_smoothSlider);
}

void CPenStyleEditorDlg::OnSliderMoved(const QSlider* slider)
{
    // A move that no release will end would leave the drag open and the later edits unrecorded.
    const bool dragging = slider != nullptr && slider->isSliderDown();
    DoEditWithCommand(dragging, false);
}

// Text that is no number, such as an emptied field, converts to 0. Typed edits are not part of a
// drag, so both flags are false.
void CPenStyleEditorDlg::OnMinEdit(const QString& i_value)
{
    ChangeMin(i_value.toInt());
    DoEditWithCommand(false, false);
}

void CPenStyleEditorDlg::OnMaxEdit(const QString& i_value)
{
    ChangeMax(i_value.toInt());
    DoEditWithCommand(false, false);
}

void CPenStyleEditorDlg::OnSmoothEdit(const QString& i_value)
{
    m_style.SetSmoothing(static_cast<uint32_t>(i_value.toInt()));
    DoEditWithCommand(false, false);
}

// Turns a whole slider drag into one undo step. The first move raises m_editPhase from 0 to 1 and
// is recorded; the second raises it to 2, where further moves leave it, and these only execute.
// The release sets 3, executes, and returns the phase to 0. A typed value or a slider change
// without dragging stays at 0 and is recorded by itself. In selection mode nothing is recorded.
void CPenStyleEditorDlg::DoEditWithCommand(bool fromSlider, bool endOfDrag)
{
    if (endOfDrag && (m_editPhase == 1 || m_editPhase == 2)) {
        m_editPhase = 3;
    } else if (fromSlider && m_editPhase < 2) {
        ++m_editPhase;
    }
    // An index that names no entry of the attached list (none attached, an emptied list) edits the current pen.
    const int index = IsEntry(m_currentIndex) ? m_currentIndex : -1;
    // The phase is passed on as the command's update status, so its numbers must keep matching
    // that enumeration.
    PenStyleCommand command(m_style, m_penStyles, PenStyleCommand::kEdit, index, CurrentSceneId(),
                            static_cast<OB_PenStyleUpdateData::Status>(m_editPhase));
    if (!m_selectionMode && (m_editPhase == 0 || m_editPhase == 1)) {
        HandOver(command, "IDS_QDT_EDIT_PEN_COMMAND");
    } else {
        delete command.Execute();
    }
    if (m_editPhase == 3) {
        m_editPhase = 0;
    }
}

void CPenStyleEditorDlg::OnUpdatePenstyleEditor(const OB_PenStyleUpdateData& data)
{
    switch (data.m_updateType) {
    case 4:
        // Set before the fall-through, because ChangeCurrentPos and RefreshUI both depend on the
        // mode.
        m_selectionMode = data.m_penListMode == 0;
        if (data.m_penListMode == 1 && m_sizeList != nullptr) {
            // In selection mode ChangeCurrentPos sets the index to -1. The list box's own current
            // row is then what remembers the pen to come back to.
            if (IsEntry(m_currentIndex)) {
                const QSignalBlocker blocker(m_sizeList);
                m_sizeList->setCurrentRow(m_currentIndex);
            }
            if (const CPenStyle* entry = m_sizeList->GetPenStyle(m_sizeList->currentRow())) {
                // Brings the current pen back to the row's sizes and smoothing; its name and
                // colour stay. This has to precede the shared code below, which copies the current
                // pen into m_style.
                CPenStyle& current = GR_GlobalPenStyleObservable().GetPenStyle();
                current.SetMinSize(entry->GetMinSize());
                current.SetMaxSize(entry->GetMaxSize());
                current.SetSmoothing(entry->GetSmoothing());
            }
        }
        [[fallthrough]];
    case 0:
    case 1:
    case 3:
        m_style = GR_GlobalPenStyleObservable().GetPenStyle();
        ChangeCurrentPos();
        RefreshUI();
        break;
    default:
        RefreshUI();
        break;
    }
}

// Finds the list entry that matches the current pen. The index stays -1 in selection mode, without
// a list or without a match, and later edits then apply to the current pen alone.
void CPenStyleEditorDlg::ChangeCurrentPos()
{
    m_currentIndex = -1;
    if (m_penStyles == nullptr || m_selectionMode) {
        return;
    }
    const auto found = m_penStyles->Find(GR_GlobalPenStyleObservable().GetPenStyle());
    if (found != m_penStyles->End()) {
        m_currentIndex = static_cast<int>(std::distance(m_penStyles->Begin(), found));
    }
}

// Writes m_style into the controls. In selection mode only the maximum size is shown and editable;
// the minimum and smoothing controls are disabled and keep their last values.
void CPenStyleEditorDlg::RefreshUI()
{
    SetValue(m_maxSlider, m_style.GetMaxSize());
    SetText(m_maxLineEdit, m_style.GetMaxSize());
    const bool listMode = !m_selectionMode;
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_minLineEdit, m_minSlider, m_smoothSlider, m_smoothLineEdit}) {
        SetEnabled(control, listMode);
    }
    if (listMode) {
        if (m_sizeList != nullptr && IsEntry(m_currentIndex)) {
            // An unblocked row change could run OnSelChange, which notifies the observers in the
            // middle of a refresh.
            const QSignalBlocker blocker(m_sizeList);
            m_sizeList->setCurrentRow(m_currentIndex);
        }
        SetValue(m_minSlider, m_style.GetMinSize());
        SetText(m_minLineEdit, m_style.GetMinSize());
        SetValue(m_smoothSlider, m_style.GetSmoothing());
        SetText(m_smoothLineEdit, m_style.GetSmoothing());
    }
    if (m_sizeList != nullptr) {
        // The rows read their numbers from the style list when painted, so a changed style shows
        // only after a repaint.
        m_sizeList->viewport()->update();
    }
    // Offers removal only while at least two pens exist, so the button cannot empty the list.
    SetEnabled(m_removeButton, m_penStyles != nullptr && m_penStyles->Size() > 1);
    if (m_preview != nullptr) {
        m_preview->update();
    }
}

// Returns the default name if free, else the first free numbered one. With a default of "Pen", the
// tries are "Pen 2", "Pen 3" and so on. A default that already ends in a number is continued: "Pen
// 4" leads to "Pen 5", not "Pen 4 2". A suffix of 0 or one that is no number counts as part of the
// name. The list must not be null; OnNewPen checks that.
UT_String CPenStyleEditorDlg::NextFreePenName() const
{
    const UT_String name = LoadLabel("IDS_QDS_DEFAULT_PEN_NAME");
    if (!m_penStyles->CheckNameExist(name)) {
        return name;
    }
    UT_String stem = name;
    int number = 2;
    const auto blank = name.rfind(u' ');
    if (blank != UT_String::npos) {
        bool isNumber = false;
        const int suffix = name.substr(blank + 1).ToQString().toInt(&isNumber);
        if (isNumber && suffix != 0) {
            stem = name.substr(0, blank);
            number = suffix + 1;
        }
    }
    for (;; ++number) {
        UT_String candidate = UT_FormatMessage(u"%S %d", stem, number);
        if (!m_penStyles->CheckNameExist(candidate)) {
            return candidate;
        }
    }
}

// Starts from a default style and takes over only the sizes and smoothing of the current pen. The
// row is not inserted here but in OnAddCommandExecute.
void CPenStyleEditorDlg::OnNewPen()
{
    if (m_penStyles == nullptr) {
        return;
    }
    const CPenStyle& current = GR_GlobalPenStyleObservable().GetPenStyle();
    m_style = CPenStyle();
    m_style.SetMinSize(current.GetMinSize());
    m_style.SetMaxSize(current.GetMaxSize());
    m_style.SetSmoothing(current.GetSmoothing());
    m_style.SetName(NextFreePenName());
    EditPenListCommand command(m_style, m_penStyles, this, EditPenListCommand::kAdd, -1, CurrentSceneId());
    HandOver(command, "IDS_QDT_NEW_PEN_COMMAND");
}

void CPenStyleEditorDlg::OnDeletePen()
{
    if (m_penStyles == nullptr) {
        return;
    }
    m_style = GR_GlobalPenStyleObservable().GetPenStyle();
    EditPenListCommand command(m_style, m_penStyles, this, EditPenListCommand::kRemove, -1, CurrentSceneId());
    HandOver(command, "IDS_QDT_DELETE_PEN_COMMAND");
}

AS_DopeSheetId CPenStyleEditorDlg::CurrentSceneId() const
{
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentDopeSheet() : nullptr;
    return scene != nullptr ? scene->GetId() : AS_DopeSheetId();
}

// Runs a command as an undoable step, or directly when there is no undo manager. In the direct
// case the returned inverse has no history to go to and is deleted.
void CPenStyleEditorDlg::HandOver(UT_Command& command, const char* label)
{
    if (m_undoManager != nullptr) {
        m_undoManager->ExecuteCommand(&command, LoadLabel(label));
    } else {
        delete command.Execute();
    }
}

// Expects the list to hold the new entry at the index already, since ChangeAll reads it from
// there. Notify then makes it the current pen.
void CPenStyleEditorDlg::OnAddCommandExecute(const CPenStyle& style, int index)
{
    m_currentIndex = index;
    if (m_sizeList != nullptr) {
        const QSignalBlocker blocker(m_sizeList);
        m_sizeList->OnAdd(style, index);
    }
    ChangeAll();
    Notify();
}

// Expects the entry to be gone from the list already, because the index is compared with the
// reduced size.
void CPenStyleEditorDlg::OnDeleteCommandExecute(int index)
{
    m_currentIndex = index;
    if (m_sizeList != nullptr) {
        const QSignalBlocker blocker(m_sizeList);
        m_sizeList->OnRemove(index);
    }
    // The index now names the pen that moved up, unless the last one was removed. From three pens,
    // removing index 1 keeps 1, while removing index 2 leaves a size of 2 and steps back to 1. An
    // emptied list ends at -1, and m_style keeps its values.
    if (m_penStyles != nullptr && static_cast<unsigned>(index) == m_penStyles->Size()) {
        --m_currentIndex;
    }
    ChangeAll();
    Notify();
}

CPenStyleEditorView::CPenStyleEditorView(QWidget* parent, const char* name) : QWidget(parent)
{
    setObjectName(QString::fromUtf8(name != nullptr ? name : ""));
    setFixedSize(kPreviewSize, kPreviewSize);
}

// Draws the global current pen and not the dialog's m_style, so it needs an update call whenever
// that pen changes; RefreshUI makes one.
void CPenStyleEditorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PL_DeviceContext context(&painter);
    UT_Rect rect(0, 0, kPreviewSize, kPreviewSize);
    GUT_PenStyleRender(GR_GlobalPenStyleObservable().GetPenStyle())
        .DrawInEditor(context, rect, kPreviewMaxColour, kPreviewMinColour);
}

// Makes the three widget classes available to the widget factory by name, so this has to run
// before a form that uses them is built. Each widget is created with the given parent, which owns
// it in the usual Qt way.
void RegisterPenStyleEditorWidgets()
{
    UI_WidgetFactory* factory = UI_WidgetFactory::GetInstance();
    factory->Register(QStringLiteral("CPenStyleEditorDlg"), [](QWidget* parent, const char* name) -> QWidget* {
        return new CPenStyleEditorDlg(parent, name);
    });
    factory->Register(QStringLiteral("CPenSizeListBox"),
                      [](QWidget* parent, const char* name) -> QWidget* { return new CPenSizeListBox(parent, name); });
    factory->Register(QStringLiteral("CPenStyleEditorView"), [](QWidget* parent, const char* name) -> QWidget* {
        return new CPenStyleEditorView(parent, name);
    });
}
