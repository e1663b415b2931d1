#pragma once

#include "uikit/dialogs/UI_DialogController.h"

class QCheckBox;
class QRadioButton;
class QSpinBox;

// The dialogs that ask for counts of cells, frames and cycles. Each refuses, and stays open, while its spin box holds
// a text the box itself would not take (empty, not a number, out of range).

// Inserts cells (empty or named) in the current element, or frames in all elements, before or after the current
// cell.
class CCreateCellDialog : public UI_DialogController
{
    Q_OBJECT

public:
    CCreateCellDialog(bool namingAllowed, QWidget* parent);

    void SetBefore(bool before);
    bool GetBefore() const;
    void SetNumber(int number);
    int GetNumber() const;
    void SetInAllElements(bool on);
    bool GetInAllElements() const;
    void SetNamed(bool on);
    bool GetNamed() const;

public slots:
    // Frames in all elements have no names: the named box goes off while that is chosen and comes back as it was.
    void OnInAllElementsToggled();

protected slots:
    void Accept() override;

private:
    bool m_namingAllowed = false;
    bool m_rememberedNamed = false;
    bool m_namedForcedOff = false;
    QSpinBox* m_numberEdit = nullptr;
    QCheckBox* m_namedCheckBox = nullptr;
    QCheckBox* m_inAllElementsCheckBox = nullptr;
    QRadioButton* m_beforeButton = nullptr;
    QRadioButton* m_afterButton = nullptr;
};

// The exposure, in frames, that the selected drawings take.
class CExposureDialog : public UI_DialogController
{
    Q_OBJECT

public:
    explicit CExposureDialog(QWidget* parent);

    void SetFrames(int frames);
    int GetFrames() const;

protected slots:
    void Accept() override;

private:
    QSpinBox* m_framesEdit = nullptr;
};

// The frame, counted from 1, up to which an exposure is held. It cannot end before the exposure starts.
class DS_ExtendExposureDlg : public UI_DialogController
{
    Q_OBJECT

public:
    // firstFrame: the frame, counted from 0, where the exposure starts.
    DS_ExtendExposureDlg(int firstFrame, QWidget* parent);

    void SetFrame(int frame);
    int GetFrame() const;
    int GetLowestFrame() const { return m_lowestFrame; }

protected slots:
    void Accept() override;

private:
    int m_lowestFrame = 1;
    QSpinBox* m_frameEdit = nullptr;
};

// How many times the selected cells repeat.
class DS_CreateCycleDlg : public UI_DialogController
{
    Q_OBJECT

public:
    explicit DS_CreateCycleDlg(QWidget* parent);

    void SetCycle(int count);
    int GetCycle() const;

protected slots:
    void Accept() override;

private:
    QSpinBox* m_cycleEdit = nullptr;
};
