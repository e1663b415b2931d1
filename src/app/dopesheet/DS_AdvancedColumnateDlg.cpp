/*
 * Runs the dialog that fills cells with a range of a level's names, optionally looped or played
 * back and forth. The names come from the level in groups, and the sliders address them by one
 * running number across all groups, which the name group helpers turn into a group and an offset.
 * Moving a slider or finishing an edit updates the preview and runs UpdateCounts, which refreshes
 * the members that Accept later hands to the command. Accept reads those members rather than the
 * sliders, so every change that affects the range, exposure or loop must go through UpdateCounts.
 */
#include "app/dopesheet/DS_AdvancedColumnateDlg.h"

#include "app/dopesheet/DS_DialogSupport.h"
#include "document/commands/DC_TimingCommand.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_FrameRenderer.h"
#include "document/scene/MMX_RenderUtil.h"
#include "foundation/commands/GUT_CommandContext.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>

#include <memory>

namespace DS_AdvancedColumnateDlgParts {

// The edit's whole number; false when it holds none.
bool ReadInt(const QLineEdit* edit, int& value)
{
    // On failure toInt gives 0, so value is overwritten either way and callers must test the
    // result before using it.
    bool ok = false;
    value = edit->text().toInt(&ok);
    return ok;
}

void SetInt(QLineEdit* edit, int value)
{
    edit->setText(QString::number(value));
}

// The buttons of a group take the ids the dialog reads, in the order given.
void NumberButtons(QDialog* dialog, QButtonGroup* group, std::initializer_list<const char*> names)
{
    // Ids run from 0 in list order and are later compared with kOnce, kLoop, kBackAndForth,
    // kOverwrite and kInsert, so the lists passed in must keep the order of those constants. The
    // list may not be empty, as button 0 is checked at the end.
    int id = 0;
    for (const char* name : names) {
        auto* button = DS_DialogSupport::FormWidget<QAbstractButton>(dialog, name);
        // Taken out first so that the button is registered again under its new id.
        group->removeButton(button);
        group->addButton(button, id++);
    }
    group->button(0)->setChecked(true);
}

VS_RGBA Opaque(const QColor& colour)
{
    return VS_RGBA(uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue()), 255);
}

} // namespace DS_AdvancedColumnateDlgParts

DS_AdvancedColumnateDlg::DS_AdvancedColumnateDlg(const AS_CellIterator& cells, CAnimationSetObj* project,
                                                 QWidget* parent)
    : UI_DialogController(nullptr, "Advanced Columnate Dialog"), m_cells(std::make_unique<AS_CellIterator>(cells)),
      m_project(project)
{
    LoadDialog("forms/DS_AdvancedColumnateDlg.ui", parent, true);
    LookUpWidgets();
    SetUpFields();
    // Only a drawing level or a media link level supplies names. For another kind, or none,
    // m_level is not set here and the groups get no names, so Enable turns the fields off.
    AS_DopeSheetLevelObj* level = m_cells->GetCurrentLevelPtr();
    if (const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(level))
        drawings->GetNameCol(m_groups), m_level = level;
    else if (const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(level))
        media->GetNameCol(m_groups), m_level = level;
    if (Enable()) {
        m_loopsButtonGroup->button(kOnce)->setChecked(true);
        m_whereButtonGroup->button(kOverwrite)->setChecked(true);
        LoopFieldEnable(false);
        // Must come before the sliders are set up, because that already draws the first previews
        // and RenderPreview gives up without a canvas.
        BuildRenderers();
        SetupOneSlider(m_fromMediaLabel, m_fromSlider, m_fromNameEdit, m_fromPreviewLabel);
        SetupOneSlider(m_toMediaLabel, m_toSlider, m_toNameEdit, m_toPreviewLabel);
    } else {
        m_fromMediaLabel->clear();
        m_toMediaLabel->clear();
    }
    // Connected last: setting the sliders up runs no slot, and the counts show "0" until the first change.
    Connect();
}

DS_AdvancedColumnateDlg::~DS_AdvancedColumnateDlg()
{
    // The frame renderer was handed raw pointers to the canvas and the renderer, so it goes before
    // them.
    m_frameRenderer.reset();
    m_renderer.reset();
    m_canvas.reset();
}

void DS_AdvancedColumnateDlg::LookUpWidgets()
{
    using DS_DialogSupport::FormWidget;
    QDialog* form = Dialog();
    m_fromPreviewLabel = FormWidget<QLabel>(form, "m_fromPreviewLabel");
    m_fromSlider = FormWidget<QSlider>(form, "m_fromSlider");
    m_fromMediaLabel = FormWidget<QLabel>(form, "m_fromMediaLabel");
    m_fromNameEdit = FormWidget<QLineEdit>(form, "m_fromNameEdit");
    m_toPreviewLabel = FormWidget<QLabel>(form, "m_toPreviewLabel");
    m_toSlider = FormWidget<QSlider>(form, "m_toSlider");
    m_toMediaLabel = FormWidget<QLabel>(form, "m_toMediaLabel");
    m_toNameEdit = FormWidget<QLineEdit>(form, "m_toNameEdit");
    m_exposeEachEdit = FormWidget<QLineEdit>(form, "m_exposeEachEdit");
    m_exposeLastEdit = FormWidget<QLineEdit>(form, "m_exposeLastEdit");
    m_loopsButtonGroup = FormWidget<QButtonGroup>(form, "m_loopsButtonGroup");
    m_loopCountEdit = FormWidget<QLineEdit>(form, "m_loopCountEdit");
    m_frameCountEdit = FormWidget<QLineEdit>(form, "m_frameCountEdit");
    m_whereButtonGroup = FormWidget<QButtonGroup>(form, "m_whereButtonGroup");
    m_okCancel = InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
    // The buttons may be missing, so each use of m_okCancel tests it.
    if (m_okCancel)
        m_okCancel->SetOKDefault(false);
}

void DS_AdvancedColumnateDlg::SetUpFields()
{
    namespace parts = DS_AdvancedColumnateDlgParts;
    // Each validator is a child of its edit and is deleted with it. The last exposure may be 0,
    // unlike the others' minimum of 1; the two count fields also accept 0, which their slots treat
    // as no count given.
    m_exposeEachEdit->setValidator(new QIntValidator(1, 999, m_exposeEachEdit));
    m_exposeLastEdit->setValidator(new QIntValidator(0, 999, m_exposeLastEdit));
    m_loopCountEdit->setValidator(new QIntValidator(0, 999, m_loopCountEdit));
    m_frameCountEdit->setValidator(new QIntValidator(0, 99999, m_frameCountEdit));
    parts::SetInt(m_exposeEachEdit, 1);
    parts::SetInt(m_exposeLastEdit, 1);
    parts::SetInt(m_loopCountEdit, 0);
    parts::SetInt(m_frameCountEdit, 0);
    parts::NumberButtons(Dialog(), m_loopsButtonGroup, {"m_onceButton", "m_loopButton", "m_backAndForthButton"});
    parts::NumberButtons(Dialog(), m_whereButtonGroup, {"m_overwriteButton", "m_insertButton"});
    for (QLabel* preview : {m_fromPreviewLabel, m_toPreviewLabel}) {
        preview->setAutoFillBackground(true);
        // The Window role takes the Base colour, and RenderPreview reads Window as the drawing's
        // background, so picture and label blend without a visible edge.
        QPalette palette = preview->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Base));
        preview->setPalette(palette);
    }
}

void DS_AdvancedColumnateDlg::BuildRenderers()
{
    m_canvas = std::make_unique<SR_BitMapCanvasQImage>();
    m_canvas->SetBackground(VS_RGBA(255, 255, 255, 255));
    m_renderer = std::make_unique<SR_BitMapRenderer>(true, true, false, false, true, true, false);
    m_frameRenderer = std::make_unique<MMX_FrameRenderer>();
    // A label without an extent still gives a picture of at least 1 by 1 pixel. The frame renderer
    // is set up once with this size, so media previews for both labels use the size of the first
    // label.
    const QSize size = m_fromPreviewLabel->size().expandedTo(QSize(1, 1));
    m_frameRenderer->Setup(true, unsigned(size.width()), unsigned(size.height()), m_canvas.get(), nullptr,
                           m_renderer.get(), 32);
}

void DS_AdvancedColumnateDlg::Connect()
{
    // editingFinished comes from Return or a loss of focus, not from setText, so the numbers that
    // UpdateCounts writes back into these fields do not start the slots again.
    for (auto [edit, slot] : {std::pair{m_fromNameEdit, &DS_AdvancedColumnateDlg::OnFromNameChanged},
                              std::pair{m_toNameEdit, &DS_AdvancedColumnateDlg::OnToNameChanged},
                              std::pair{m_exposeEachEdit, &DS_AdvancedColumnateDlg::OnExposeEachChanged},
                              std::pair{m_exposeLastEdit, &DS_AdvancedColumnateDlg::OnExposeLastChanged},
                              std::pair{m_frameCountEdit, &DS_AdvancedColumnateDlg::OnFrameCountChanged},
                              std::pair{m_loopCountEdit, &DS_AdvancedColumnateDlg::OnLoopCountChanged}})
        connect(edit, &QLineEdit::editingFinished, this, slot);
    connect(m_fromSlider, &QSlider::valueChanged, this, &DS_AdvancedColumnateDlg::OnFromSliderValueChanged);
    connect(m_toSlider, &QSlider::valueChanged, this, &DS_AdvancedColumnateDlg::OnToSliderValueChanged);
    // idClicked reports clicks only; checking a button from code does not run the slot.
    connect(m_loopsButtonGroup, &QButtonGroup::idClicked, this, &DS_AdvancedColumnateDlg::OnLoopModeChanged);
}

// --- name groups ---

int DS_AdvancedColumnateDlg::CountNames(const std::vector<AS_MediaName>& groups)
{
    int count = 0;
    for (const AS_MediaName& group : groups)
        count += int(group.m_items.size());
    return count;
}

int DS_AdvancedColumnateDlg::GetMedia(const std::vector<AS_MediaName>& groups, int number)
{
    // Takes each group's size off the number until it fits. With groups of 3 and 2 names, number 4
    // does not fit the first, becomes 1 and fits the second, so the result is 1. Empty groups are
    // passed over. A number out of range gives 0, which cannot be told from a real first group, so
    // callers that care must check the range themselves.
    for (int group = 0; number >= 0 && group < int(groups.size()); ++group) {
        if (number < int(groups[std::size_t(group)].m_items.size()))
            return group;
        number -= int(groups[std::size_t(group)].m_items.size());
    }
    return 0;
}

int DS_AdvancedColumnateDlg::GetOffsetInMedia(const std::vector<AS_MediaName>& groups, int number)
{
    if (number < 0 || number >= CountNames(groups))
        return 0;
    // With groups of 3 and 2 names, number 4 lies in group 1, which starts at 3, so the offset is
    // 1. Adding GetMediaOffset and this offset gives the running number back.
    return number - GetMediaOffset(groups, GetMedia(groups, number));
}

int DS_AdvancedColumnateDlg::GetMediaOffset(const std::vector<AS_MediaName>& groups, int group)
{
    if (group < 0 || group >= int(groups.size()))
        return 0;
    // The running number of the group's first name is the sum of the sizes before it; an unknown
    // group gives 0.
    int first = 0;
    for (int before = 0; before < group; ++before)
        first += int(groups[std::size_t(before)].m_items.size());
    return first;
}

int DS_AdvancedColumnateDlg::CountNames() const
{
    return CountNames(m_groups);
}

int DS_AdvancedColumnateDlg::GetMedia(int number) const
{
    return GetMedia(m_groups, number);
}

int DS_AdvancedColumnateDlg::GetOffsetInMedia(int number) const
{
    return GetOffsetInMedia(m_groups, number);
}

int DS_AdvancedColumnateDlg::GetMediaOffset(int group) const
{
    return GetMediaOffset(m_groups, group);
}

const UT_String* DS_AdvancedColumnateDlg::NameAt(int number) const
{
    // The range is checked here because the helpers below answer 0 for a bad number, which would
    // silently yield the first name, or index into an empty vector.
    if (number < 0 || number >= CountNames())
        return nullptr;
    return &m_groups[std::size_t(GetMedia(number))].m_items[std::size_t(GetOffsetInMedia(number))];
}

// --- widgets ---

bool DS_AdvancedColumnateDlg::Enable()
{
    // Groups that hold no names count as nothing to choose from, just like no groups at all.
    const bool enable = !m_groups.empty() && CountNames() > 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_fromPreviewLabel, m_toPreviewLabel, m_fromSlider,
                                                           m_toSlider, m_fromNameEdit, m_toNameEdit, m_exposeEachEdit,
                                                           m_exposeLastEdit, m_loopCountEdit, m_frameCountEdit})
        widget->setEnabled(enable);
    for (QButtonGroup* group : {m_loopsButtonGroup, m_whereButtonGroup})
        for (QAbstractButton* button : group->buttons())
            button->setEnabled(enable);
    if (m_okCancel)
        m_okCancel->EnableBtnOK(enable);
    return enable;
}

void DS_AdvancedColumnateDlg::LoopFieldEnable(bool enable)
{
    // Both fields go together, since either one can drive the loop and UpdateCounts computes the
    // other.
    m_loopCountEdit->setEnabled(enable);
    m_frameCountEdit->setEnabled(enable);
}

void DS_AdvancedColumnateDlg::SetupOneSlider(QLabel* groupLabel, QSlider* slider, QLineEdit* nameEdit, QLabel* preview)
{
    const int names = CountNames();
    // No names would make the slider's range 0 to -1, so the controls are cleared and disabled
    // instead.
    if (names == 0) {
        groupLabel->clear();
        slider->setValue(0);
        slider->setEnabled(false);
        nameEdit->setEnabled(false);
        nameEdit->clear();
        return;
    }
    slider->setEnabled(true);
    nameEdit->setEnabled(true);
    slider->setRange(0, names - 1);
    slider->setValue(0);
    // Called directly because the slider's signal is not connected yet during construction, and
    // would not fire anyway when the value is already 0.
    ShowName(0, nameEdit, groupLabel, preview);
}

void DS_AdvancedColumnateDlg::ShowName(int number, QLineEdit* nameEdit, QLabel* groupLabel, QLabel* preview)
{
    const UT_String* name = NameAt(number);
    nameEdit->setText(name ? name->ToQString() : QString());
    // The test for empty groups is needed because GetMedia answers 0 even when there is no group
    // 0.
    groupLabel->setText(m_groups.empty() ? QString() : m_groups[std::size_t(GetMedia(number))].m_name.ToQString());
    DrawPreview(preview, number);
}

bool DS_AdvancedColumnateDlg::RenderPreview(QLabel* label, int number)
{
    // Draws into the shared canvas, from which DrawPreview takes the picture. False means the
    // canvas holds nothing usable for this number.
    if (!m_canvas || !m_level || !NameAt(number))
        return false;
    const AS_MediaName& group = m_groups[std::size_t(GetMedia(number))];
    // A group with media is rendered as a frame of it, with the offset inside the group as the
    // frame number. The other groups are looked up by name in the drawing level.
    if (group.m_media)
        return m_frameRenderer &&
               MMX_RenderUtil::RenderMedia(*m_frameRenderer, group.m_media, unsigned(GetOffsetInMedia(number)));
    auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(m_level);
    AS_DopeSheetDrawingObj* drawing = drawings ? drawings->GetDrawing(*NameAt(number)) : nullptr;
    const QSize size = label->size().expandedTo(QSize(1, 1));
    // The canvas is created anew at this label's size for each drawing, so the two labels may
    // differ in size.
    if (!drawing || !m_canvas->Create(unsigned(size.width()), unsigned(size.height()), 32))
        return false;
    m_canvas->SetWindowPos(0, 0, unsigned(size.width()), unsigned(size.height()));
    const CDopeSheetObj* scene = m_cells->GetDopeSheet();
    MMX_RenderUtil::RenderDrawing(drawing, scene ? scene->GetPalList() : nullptr, m_canvas.get(),
                                  DS_AdvancedColumnateDlgParts::Opaque(label->palette().color(QPalette::Window)),
                                  m_renderer.get());
    return true;
}

void DS_AdvancedColumnateDlg::DrawPreview(QLabel* label, int number)
{
    // RenderPreview succeeds only with a canvas, so the second test may use it. On failure the
    // label is emptied, so it never keeps the picture of the previous name.
    if (RenderPreview(label, number) && m_canvas->GetImage())
        label->setPixmap(QPixmap::fromImage(*m_canvas->GetImage()));
    else
        label->setPixmap(QPixmap());
}

// --- counts ---

int DS_AdvancedColumnateDlg::GetDrawingRange()
{
    // Besides counting, stores both ends as group and offset for Accept. The range may run
    // backwards: from 5 to 2 counts 4 names, and the ends keep their order so the direction is not
    // lost.
    const int from = m_fromSlider->value();
    const int to = m_toSlider->value();
    m_fromGroup = unsigned(GetMedia(from));
    m_fromOffset = unsigned(GetOffsetInMedia(from));
    m_toGroup = unsigned(GetMedia(to));
    m_toOffset = unsigned(GetOffsetInMedia(to));
    return std::abs(to - from) + 1;
}

void DS_AdvancedColumnateDlg::UpdateCounts()
{
    namespace parts = DS_AdvancedColumnateDlgParts;
    // Recomputes all derived values from the widgets and the loop members, then writes the results
    // to both members and fields. Invalid exposures are corrected in the fields as well, so what
    // is shown matches what is used.
    int names = GetDrawingRange();
    int each = 0;
    if (!parts::ReadInt(m_exposeEachEdit, each) || each <= 0)
        each = 1, parts::SetInt(m_exposeEachEdit, 1);
    int last = 0;
    // A missing last exposure follows the exposure of the other names. Zero is accepted and kept.
    if (!parts::ReadInt(m_exposeLastEdit, last) || last < 0)
        last = each, parts::SetInt(m_exposeLastEdit, each);
    m_exposeEach = unsigned(each);
    m_exposeLast = unsigned(last);
    m_backAndForth = false;
    const int mode = m_loopsButtonGroup->checkedId();
    const bool looping = mode == kLoop || mode == kBackAndForth;
    if (mode == kBackAndForth) {
        // Four names run 1 2 3 4 3 2, which is 2 * 4 - 2 = 6 steps. A single name would give 0, so
        // the count is held at 1.
        m_backAndForth = true;
        // The two ends are not repeated on the way back.
        names = std::max(1, 2 * names - 2);
    }
    // Every step but the last is held for each frames, the last one for last frames. With 4 names,
    // each 2 and last 3, a cycle is 3 * 2 + 3 = 9 frames. It is 0 only for one name with a last
    // exposure of 0.
    const int cycle = (names - 1) * each + last;
    int loops = 1;
    int total = cycle;
    // The field edited last decides: a loop count gives the total, 3 loops of 9 frames being 27,
    // and a frame count gives the loops. With neither mode set, or without looping, one cycle is
    // used.
    if (looping && m_loopCountMode) {
        loops = m_loopCount;
        total = cycle * loops;
    } else if (looping && m_frameCountMode) {
        // A cycle of no frames fills nothing however often it runs.
        m_frameCount = std::max(m_frameCount, cycle);
        // The division drops the partial cycle from the loop count but the total keeps it: 20
        // frames with a cycle of 9 show 2 loops and stay 20 frames. A request for 5 frames was
        // raised to 9 above, so at least one whole cycle fits.
        loops = cycle > 0 ? m_frameCount / cycle : 0;
        total = cycle > 0 ? m_frameCount : 0;
    }
    m_loopCount = loops;
    m_frameCount = total;
    parts::SetInt(m_frameCountEdit, total);
    parts::SetInt(m_loopCountEdit, loops);
}

// --- slots ---

void DS_AdvancedColumnateDlg::OnFromNameChanged()
{
    UpdateFromTextField(m_fromSlider, m_fromNameEdit, m_fromPreviewLabel);
}

void DS_AdvancedColumnateDlg::OnToNameChanged()
{
    UpdateFromTextField(m_toSlider, m_toNameEdit, m_toPreviewLabel);
}

void DS_AdvancedColumnateDlg::OnExposeEachChanged()
{
    UpdateCounts();
}

void DS_AdvancedColumnateDlg::OnExposeLastChanged()
{
    UpdateCounts();
}

void DS_AdvancedColumnateDlg::OnLoopModeChanged(int id)
{
    // The counts matter only when looping, so playing once locks their fields.
    LoopFieldEnable(id != kOnce);
    UpdateCounts();
}

void DS_AdvancedColumnateDlg::OnFrameCountChanged()
{
    int frames = 0;
    if (!DS_AdvancedColumnateDlgParts::ReadInt(m_frameCountEdit, frames) || frames < 1) {
        // Without a usable number neither field drives the loop, and the other one is blanked.
        // UpdateCounts is not called, as it would fill both fields again at once.
        m_frameCountMode = m_loopCountMode = false;
        m_loopCountEdit->clear();
        return;
    }
    m_frameCount = frames;
    // The two modes exclude each other, so setting one must clear the other; UpdateCounts tests
    // the loop count first.
    m_frameCountMode = true;
    m_loopCountMode = false;
    UpdateCounts();
}

void DS_AdvancedColumnateDlg::OnLoopCountChanged()
{
    int loops = 0;
    // Mirrors OnFrameCountChanged with the roles of the two fields swapped.
    if (!DS_AdvancedColumnateDlgParts::ReadInt(m_loopCountEdit, loops) || loops < 1) {
        m_frameCountMode = m_loopCountMode = false;
        m_frameCountEdit->clear();
        return;
    }
    m_loopCount = loops;
    m_loopCountMode = true;
    m_frameCountMode = false;
    UpdateCounts();
}

void DS_AdvancedColumnateDlg::OnFromSliderValueChanged(int number)
{
    // The name is shown before the counts are refreshed, but neither depends on the other:
    // UpdateCounts reads the sliders, not the name fields.
    ShowName(number, m_fromNameEdit, m_fromMediaLabel, m_fromPreviewLabel);
    UpdateCounts();
}

void DS_AdvancedColumnateDlg::OnToSliderValueChanged(int number)
{
    ShowName(number, m_toNameEdit, m_toMediaLabel, m_toPreviewLabel);
    UpdateCounts();
}

void DS_AdvancedColumnateDlg::UpdateFromTextField(QSlider* slider, QLineEdit* edit, QLabel* preview)
{
    // The warning box below takes the focus from the edit, which can emit editingFinished again
    // while this call is still running. The counter turns that nested call away, so one wrong name
    // does not warn twice.
    if (m_updating)
        return;
    ++m_updating;
    const UT_String typed(edit->text());
    if (!typed.empty() && !m_groups.empty()) {
        // Only the group the slider stands in is searched, so a name found solely in another group
        // counts as unknown. Case is ignored and the first match wins.
        const int group = GetMedia(slider->value());
        const std::vector<UT_String>& names = m_groups[std::size_t(group)].m_items;
        int found = -1;
        for (int index = 0; found < 0 && index < int(names.size()); ++index)
            if (names[std::size_t(index)].compare_nocase(typed) == 0)
                found = index;
        if (found < 0) {
            // The slider keeps its place and the typed text stays in the edit for correction.
            UT_MessageBox(UT_MessageHandler::kWarning, UT_String(),
                          DS_DialogSupport::LoadText("IDS_ELEMENT_INFO_NOT_FOUND"));
        } else {
            // Name 1 of a group that starts at 3 puts the slider at 4. A changed value already
            // refreshes everything through the slider's slot, but an unchanged one emits nothing,
            // so the steps below are still needed, for instance to restore the name's own
            // spelling.
            slider->setValue(GetMediaOffset(group) + found);
            edit->setText(names[std::size_t(found)].ToQString());
            UpdateCounts();
            DrawPreview(preview, slider->value());
        }
    }
    --m_updating;
}

void DS_AdvancedColumnateDlg::Accept()
{
    InsureFocusLoss();
    if (!m_groups.empty() && m_project) {
        const CDopeSheetObj* scene = m_project->GetCurrentDopeSheet();
        // The ends, exposures and count are those UpdateCounts stored last. The frame count is
        // held at 0 or more because a negative one would turn into a huge unsigned number.
        std::unique_ptr<UT_Command> inverse(DC_AdvancedColumnate(
            m_project, *m_cells, m_groups, m_fromGroup, m_fromOffset, m_toGroup, m_toOffset, m_exposeEach, m_exposeLast,
            unsigned(std::max(0, m_frameCount)), m_backAndForth ? 1u : 0u, m_whereButtonGroup->checkedId() == kInsert,
            GUT_CommandContext(scene ? scene->GetId() : AS_DopeSheetId())));
        // Without an inverse command nothing goes on the undo stack; the dialog is accepted in
        // either case.
        if (inverse)
            m_project->GetUndoRedoManager()->AddUndo(
                std::move(inverse), DS_DialogSupport::LoadText("IDS_AC_ADVANCED_COLUMNATE_UNDO_LABEL"));
    }
    UI_DialogController::Accept();
}
