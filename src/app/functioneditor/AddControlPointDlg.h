#pragma once

#include "uikit/dialogs/UI_DialogController.h"

class QComboBox;
class QLineEdit;

// Asks for the frame and the kind of a motion-path point to add. The caller runs it modally and reads both.
class AddControlPointDlg : public UI_DialogController
{
    Q_OBJECT

public:
    // Kinds of point offered by the form's "type" list.
    enum enPointType : int
    {
        eControlPoint = 0, // a point of the path, not locked in time
        eKeyFrame = 1,     // a key locked in time at a whole frame
    };

    AddControlPointDlg(QWidget* parent, double frame);

    // What the user accepted; the proposed frame and type 0 until then.
    double GetFrame() const { return m_frame; }
    int GetType() const { return m_type; }
    QLineEdit* GetFrameEdit() const { return m_frameEdit; }
    QComboBox* GetTypeCombo() const { return m_typeCombo; }

protected slots:
    // A frame outside 1 to 10000000 is refused and the dialog stays open.
    void Accept() override;

private:
    QLineEdit* m_frameEdit = nullptr;
    QComboBox* m_typeCombo = nullptr;
    double m_frame;
    int m_type = 0;
};
