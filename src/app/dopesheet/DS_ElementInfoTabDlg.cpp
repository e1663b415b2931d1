#include "app/dopesheet/DS_ElementInfoTabDlg.h"

#include "app/dopesheet/DS_DialogSupport.h"
#include "document/commands/DC_CellCommand.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_RenderUtil.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "uikit/dialogs/UI_DialogController.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <algorithm>

DS_ElementInfoTabDlg::DS_ElementInfoTabDlg(QWidget* parent, const char* name) : GUT_BasePanelDlg(parent, name) {}

DS_ElementInfoTabDlg::~DS_ElementInfoTabDlg() = default;

void DS_ElementInfoTabDlg::RegisterWidget()
{
    UI_WidgetFactory::GetInstance()->Register(
        QStringLiteral("DS_ElementInfoTabDlg"),
        [](QWidget* parent, const char* name) -> QWidget* { return new DS_ElementInfoTabDlg(parent, name); });
}

void DS_ElementInfoTabDlg::FinishCreate()
{
    UI_DialogController::LoadToolTips(this);
    m_slider = findChild<QSlider*>(QStringLiteral("slider"));
    m_drawingName = findChild<QLineEdit*>(QStringLiteral("drawingName"));
    m_preview = findChild<QLabel*>(QStringLiteral("preview"));
    m_frameNb = findChild<QLabel*>(QStringLiteral("frameNb"));
    m_elementName = findChild<QLabel*>(QStringLiteral("elementName"));
    if (!m_slider || !m_drawingName || !m_preview || !m_frameNb || !m_elementName)
        throw std::runtime_error("The element information form lacks one of its five fields.");
    m_slider->setTickInterval(1);
    m_slider->setPageStep(1);
    m_preview->setPixmap(QPixmap());
    connect(m_slider, &QSlider::sliderPressed, this, &DS_ElementInfoTabDlg::OnFrameSliderPressed);
    connect(m_slider, &QSlider::sliderReleased, this, &DS_ElementInfoTabDlg::OnFrameSliderReleased);
    connect(m_slider, &QSlider::valueChanged, this, &DS_ElementInfoTabDlg::OnFrameSliderChange);
    connect(m_drawingName, &QLineEdit::editingFinished, this, &DS_ElementInfoTabDlg::OnNameChange);
    m_canvas = std::make_unique<SR_BitMapCanvasQImage>();
    m_renderer = std::make_unique<SR_BitMapRenderer>(true, true, false, false, true, true, false);
    m_canvas->Create(kPreviewSize, kPreviewSize, 32);
    m_canvas->SetBackground(VS_RGBA(255, 255, 255, 255));
    UI_DialogController::CorrectCustomFont(this);
    Enable();
}

void DS_ElementInfoTabDlg::Initialize(CAnimationSetObj* project)
{
    m_animationSet = project;
    Refresh(true);
}

void DS_ElementInfoTabDlg::Refresh()
{
    Refresh(true);
}

void DS_ElementInfoTabDlg::RefreshForFrameChange()
{
    Refresh();
}

void DS_ElementInfoTabDlg::Refresh(bool reset)
{
    if (m_busy || !m_slider)
        return;
    // During a drag the frames stay relabelled, so the drag's undo entry stays pending until the release.
    if (m_sliderPressed)
        return;
    if (reset) {
        m_drawingNames.clear();
        m_level = nullptr;
        m_drawing = nullptr;
    }
    Enable();
    QTimer::singleShot(1, this, &DS_ElementInfoTabDlg::UpdatePreview);
}

int DS_ElementInfoTabDlg::TickInterval(int maximum, int width)
{
    return maximum / std::max(1, width / 8) + 1;
}

bool DS_ElementInfoTabDlg::IsSelectionValid(AS_DrawingLevelObj*& level, AS_DopeSheetDrawingObj*& drawing, int& length,
                                            int& frame) const
{
    level = nullptr;
    drawing = nullptr;
    length = 0;
    frame = 0;
    const AS_CellIterator& cells = AS_GlobalCellIteratorObservable;
    if (!m_animationSet || !cells.GetDopeSheet() || cells.IsEmptySelection() ||
        cells.GetLeftIdx() != cells.GetRightIdx())
        return false;
    if (cells.GetCurrentLevelIdx(cells.GetSelectionGroup()) != cells.GetLeftIdx())
        return false;
    auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(cells.GetCurrentLevelPtr());
    if (!drawings)
        return false;
    const bool oneCell = cells.IsOneCellSelection();
    frame = oneCell ? cells.GetCurrentFrame() : cells.GetTopFrame();
    if (frame < 0)
        return false;
    level = drawings;
    drawing = drawings->GetDrawing(unsigned(frame));
    if (oneCell) {
        int start = frame;
        const int run = drawings->GetCurrentExposure(start);
        length = std::max(1, start + run - frame);
    } else {
        length = cells.GetBottomFrame() - cells.GetTopFrame() + 1;
    }
    return true;
}

void DS_ElementInfoTabDlg::Enable()
{
    AS_DrawingLevelObj* level = nullptr;
    AS_DopeSheetDrawingObj* drawing = nullptr;
    int length = 0;
    int frame = 0;
    const bool valid = IsSelectionValid(level, drawing, length, frame);
    m_sequenceLength = length;
    if (level != m_level || drawing != m_drawing || (valid && m_drawingNames.empty())) {
        m_level = level;
        m_drawing = drawing;
        m_currentName = drawing ? drawing->GetNameSuffix() : UT_String();
        BuildDrawingNames();
    }
    if (valid != m_enabled) {
        const QSignalBlocker sliderBlock(m_slider);
        const QSignalBlocker nameBlock(m_drawingName);
        m_slider->setEnabled(valid && m_drawingNames.size() > 1);
        m_drawingName->setEnabled(valid);
        m_enabled = valid;
    }
    if (valid) {
        m_elementName->setText(level->GetLevelName().ToQString());
        const UT_String label =
            length == 1 ? UT_FormatMessage(DS_DialogSupport::LoadText("IDS_ELEMENT_INFO_FRAME_LABEL_SINGLE"), frame + 1)
                        : UT_FormatMessage(DS_DialogSupport::LoadText("IDS_ELEMENT_INFO_FRAME_LABEL_MULTI"), frame + 1,
                                           frame + length);
        m_frameNb->setText(label.ToQString());
    } else {
        m_elementName->clear();
        m_frameNb->clear();
    }
    UpdateEdit();
}

void DS_ElementInfoTabDlg::BuildDrawingNames()
{
    m_drawingNames.assign(1, UT_String());
    if (m_level) {
        std::vector<AS_MediaName> names;
        m_level->GetNameCol(names);
        if (!names.empty())
            m_drawingNames.insert(m_drawingNames.end(), names.front().m_items.begin(), names.front().m_items.end());
    }
    const QSignalBlocker block(m_slider);
    const int maximum = int(m_drawingNames.size()) - 1;
    m_slider->setEnabled(m_enabled && maximum > 0);
    m_slider->setRange(0, std::max(0, maximum));
    m_slider->setValue(PositionOf(m_currentName));
    m_slider->setTickInterval(TickInterval(maximum, m_slider->width()));
}

int DS_ElementInfoTabDlg::PositionOf(const UT_String& name) const
{
    if (name.empty())
        return 0;
    const auto found = std::find(m_drawingNames.begin(), m_drawingNames.end(), name);
    return found == m_drawingNames.end() ? 0 : int(found - m_drawingNames.begin());
}

void DS_ElementInfoTabDlg::UpdateEdit()
{
    const QSignalBlocker block(m_drawingName);
    m_drawingName->setText(m_drawing ? m_drawing->GetNameSuffix().ToQString() : QString());
}

void DS_ElementInfoTabDlg::UpdatePreview()
{
    const CDopeSheetObj* scene = AS_GlobalCellIteratorObservable.GetDopeSheet();
    if (!scene || !m_canvas || !m_preview)
        return;
    const QColor back = m_preview->palette().color(m_preview->backgroundRole());
    MMX_RenderUtil::RenderDrawing(m_drawing, scene->GetPalList(), m_canvas.get(),
                                  VS_RGBA(uint8_t(back.red()), uint8_t(back.green()), uint8_t(back.blue()), 255),
                                  m_renderer.get());
    if (const QImage* image = m_canvas->GetImage())
        m_preview->setPixmap(QPixmap::fromImage(*image));
}

void DS_ElementInfoTabDlg::OnFrameSliderPressed()
{
    m_sliderPressed = true;
    m_dragStartName = m_currentName;
}

void DS_ElementInfoTabDlg::OnFrameSliderReleased()
{
    m_sliderPressed = false;
    OnFrameSliderChange(m_slider->value());
    if (!m_pendingUndo)
        return;
    // Back where the drag began: the frames show what they showed, and the drag leaves no entry.
    if (m_currentName == m_dragStartName) {
        m_pendingUndo.reset();
        return;
    }
    FileUndo(std::move(m_pendingUndo));
}

void DS_ElementInfoTabDlg::ShowDrawing(const UT_String& name)
{
    m_drawing = name.empty() || !m_level ? nullptr : m_level->GetDrawing(name);
    UpdateEdit();
    UpdatePreview();
}

void DS_ElementInfoTabDlg::OnFrameSliderChange(int position)
{
    if (!m_level || position < 0 || std::size_t(position) >= m_drawingNames.size())
        return;
    const UT_String name = m_drawingNames[std::size_t(position)];
    ShowDrawing(name);
    if (name == m_currentName)
        return;
    Notify(true, !m_sliderPressed, name);
    m_currentName = name;
}

void DS_ElementInfoTabDlg::OnNameChange()
{
    const UT_String typed(m_drawingName->text());
    AS_DopeSheetDrawingObj* found = m_level && !typed.empty() ? m_level->GetDrawing(typed) : nullptr;
    if (!typed.empty() && !found) {
        m_busy = true;
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String(),
                      DS_DialogSupport::LoadText("IDS_ELEMENT_INFO_NOT_FOUND"));
        m_busy = false;
        UpdateEdit();
        return;
    }
    if (!m_level)
        return;
    m_drawing = found;
    const UT_String name = found ? found->GetNameSuffix() : UT_String();
    if (name == m_currentName)
        return;
    UpdateEdit();
    UpdatePreview();
    {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(PositionOf(name));
    }
    Notify(true, true, name);
    m_currentName = name;
}

void DS_ElementInfoTabDlg::Notify(bool, bool final, const UT_String& name)
{
    AS_CellIterator cells(AS_GlobalCellIteratorObservable);
    const int top = cells.IsOneCellSelection() ? cells.GetCurrentFrame() : cells.GetTopFrame();
    const AS_COVisIdx column = cells.GetLeftIdx();
    cells.SetSelection(top, column, top + std::max(1, m_sequenceLength) - 1, column);
    cells.SetCurrentPos(top, column);
    const CDopeSheetObj* scene = cells.GetDopeSheet();
    m_busy = true;
    DC_ReLabelCellCommand relabel(m_animationSet, true, cells, name, scene ? scene->GetId() : AS_DopeSheetId(), false);
    std::unique_ptr<UT_Command> inverse(relabel.Execute());
    m_busy = false;
    if (!m_pendingUndo)
        m_pendingUndo = std::move(inverse);
    if (final && m_pendingUndo)
        FileUndo(std::move(m_pendingUndo));
}

void DS_ElementInfoTabDlg::FileUndo(std::unique_ptr<UT_Command> inverse)
{
    if (inverse && m_animationSet)
        m_animationSet->GetUndoRedoManager()->AddUndo(std::move(inverse),
                                                      DS_DialogSupport::LoadText("IDS_RENAME_CELL"));
}
