#pragma once

#include "foundation/strings/UT_String.h"
#include "uikit/widgets/GUT_BasePanelDlg.h"

#include <memory>
#include <vector>

class AS_DopeSheetDrawingObj;
class AS_DrawingLevelObj;
class CAnimationSetObj;
class QLabel;
class QLineEdit;
class QSlider;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;
class UT_Command;

// The property bar's tab for the drawing under the current cell of a drawing element: the element's name, the frames
// the drawing covers, its name and picture. Typing another drawing's name, or dragging the slider through the
// element's drawings, puts that drawing into those frames; one drag, however many drawings it passes, is one undo
// entry that puts back what the frames showed before it.
class DS_ElementInfoTabDlg : public GUT_BasePanelDlg
{
    Q_OBJECT

public:
    static constexpr int kPreviewSize = 128;

    DS_ElementInfoTabDlg(QWidget* parent, const char* name);
    ~DS_ElementInfoTabDlg() override;

    void FinishCreate() override;
    void Initialize(CAnimationSetObj* project);
    void Refresh() override;
    void RefreshForFrameChange() override;
    // With reset, the element and drawing are looked up again.
    void Refresh(bool reset);

    // About one tick mark per 8 pixels of a slider that wide, whatever its width.
    static int TickInterval(int maximum, int width);
    bool HasPendingUndo() const { return m_pendingUndo != nullptr; }

    // Registers the tab with the form loader.
    static void RegisterWidget();

public slots:
    void OnFrameSliderPressed();
    void OnFrameSliderReleased();
    void OnFrameSliderChange(int position);
    void OnNameChange();

private slots:
    void UpdatePreview();

private:
    bool IsSelectionValid(AS_DrawingLevelObj*& level, AS_DopeSheetDrawingObj*& drawing, int& length, int& frame) const;
    void Enable();
    void BuildDrawingNames();
    void UpdateEdit();
    int PositionOf(const UT_String& name) const;
    void ShowDrawing(const UT_String& name);
    // Puts the drawing of that name into the frames shown; final files the undo entry of the whole change.
    void Notify(bool chosen, bool final, const UT_String& name);
    void FileUndo(std::unique_ptr<UT_Command> inverse);

    CAnimationSetObj* m_animationSet = nullptr;
    QSlider* m_slider = nullptr;
    QLineEdit* m_drawingName = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_frameNb = nullptr;
    QLabel* m_elementName = nullptr;
    std::unique_ptr<SR_BitMapCanvasQImage> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
    bool m_busy = false;
    std::vector<UT_String> m_drawingNames;
    AS_DrawingLevelObj* m_level = nullptr;
    AS_DopeSheetDrawingObj* m_drawing = nullptr;
    // The inverse of the first relabelling of a slider drag: the drag's one undo entry once the slider is released.
    // A refresh during the drag keeps it, since the frames stay relabelled.
    std::unique_ptr<UT_Command> m_pendingUndo;
    bool m_enabled = true;
    bool m_sliderPressed = false;
    int m_sequenceLength = 0;
    UT_String m_currentName;
    // What the frames showed when the drag began.
    UT_String m_dragStartName;
};
