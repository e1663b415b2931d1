#pragma once

#include "graphics/context/CPenStyle.h"
#include "graphics/context/GR_PenStyleObserverInterface.h"
#include "uikit/widgets/GUT_BasePanelDlg.h"

class AS_DopeSheetId;
class CAnimationSetObj;
class CPenSizeListBox;
class CPenStyleEditorView;
class CPenStyleList;
class QAbstractButton;
class QLineEdit;
class QSlider;
class UT_Command;
class UT_UndoRedoManager;

// The pen panel of the property bar: the project's named pen styles and the current pen's minimum size, maximum
// size and smoothing. Built from "forms/DUI_PenStyleEditor.ui"; the form makes the children and wires them to the
// slots, then FinishCreate looks them up.
//
// Choosing a row makes that style the current pen; editing a size changes the chosen entry and the current pen
// together. Every change goes through an undoable command: a slider drag is one undo step (its first move), each
// typed value is one. While the current pen shows a selection's line width (selection mode), or when the pen is no
// entry of the list, edits act on the current pen alone and are not recorded.
class CPenStyleEditorDlg : public GUT_BasePanelDlg, public GR_PenStyleObserverInterface
{
    Q_OBJECT

public:
    CPenStyleEditorDlg(QWidget* parent, const char* name);
    ~CPenStyleEditorDlg() override;

    void FinishCreate() override;
    void Refresh() override {}
    void OnUpdatePenstyleEditor(const OB_PenStyleUpdateData& data) override;

    // Attaches the open project (its pen styles and undo history), or detaches with none.
    void SetWorkingDoc(CAnimationSetObj* project);
    CPenStyleList* GetPenStyleList() const { return m_penStyles; }
    int GetCurrentIndex() const { return m_currentIndex; }
    bool IsSelectionMode() const { return m_selectionMode; }
    const CPenStyle& GetStyle() const { return m_style; }

    // Called by the list command once it added or removed an entry.
    void OnAddCommandExecute(const CPenStyle& style, int index);
    void OnDeleteCommandExecute(int index);

public slots:
    void EndMinSliderEdit();
    void EndMaxSliderEdit();
    void EndSmoothSliderEdit();
    void OnMinSliderEdit(int i_value);
    void OnMaxSliderEdit(int i_value);
    void OnSmoothSliderEdit(int i_value);
    void OnMinEdit(const QString& i_value);
    void OnMaxEdit(const QString& i_value);
    void OnSmoothEdit(const QString& i_value);
    void OnSelChange();
    void OnNewPen();
    void OnDeletePen();

private:
    void ChangeMin(int value);
    void ChangeMax(int value);
    // Takes every field of the edited entry.
    void ChangeAll();
    // Publishes the working copy as the current pen, which keeps its own colour.
    void Notify();
    void ChangeCurrentPos();
    void RefreshUI();
    void DoEditWithCommand(bool fromSlider, bool endOfDrag);
    // A slider moved: a drag step while its handle is held, else (keys, a click on the groove) a complete edit.
    void OnSliderMoved(const QSlider* slider);
    // Hands the command to the undo history under the label, or runs it directly without one.
    void HandOver(UT_Command& command, const char* label);
    AS_DopeSheetId CurrentSceneId() const;
    bool IsEntry(int index) const;
    UT_String NextFreePenName() const;

    CPenStyleList* m_penStyles = nullptr;
    CPenStyle m_style;
    CPenSizeListBox* m_sizeList = nullptr;
    int m_currentIndex = 0;
    bool m_selectionMode = false;
    int m_editPhase = 0;
    QSlider* m_minSlider = nullptr;
    QSlider* m_maxSlider = nullptr;
    QSlider* m_smoothSlider = nullptr;
    QLineEdit* m_minLineEdit = nullptr;
    QLineEdit* m_maxLineEdit = nullptr;
    QLineEdit* m_smoothLineEdit = nullptr;
    QAbstractButton* m_removeButton = nullptr;
    CPenStyleEditorView* m_preview = nullptr;
    UT_UndoRedoManager* m_undoManager = nullptr;
    CAnimationSetObj* m_project = nullptr;
    bool m_observing = false;
};

// A picture of the current pen, 50 by 50 pixels.
class CPenStyleEditorView : public QWidget
{
    Q_OBJECT

public:
    CPenStyleEditorView(QWidget* parent, const char* name);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Makes the pen style editor's classes known to the form loader by their class names.
void RegisterPenStyleEditorWidgets();
