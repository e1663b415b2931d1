#pragma once

#include "foundation/strings/UT_String.h"

#include <QWidget>

class QButtonGroup;
class QToolButton;

// The three exclusive axis buttons of the function editor's 1D mode: which coordinate of a path the curve shows.
class CProjectionDlg : public QWidget
{
    Q_OBJECT

public:
    enum enProjection_t : int
    {
        eNorthSouth = 0,
        eEastWest = 1,
        eFrontBack = 2,
    };

    explicit CProjectionDlg(QWidget* parent);

    void addButton(int id, const UT_String& icon);
    // Switches that button on; the others go off.
    void SelectProjection(enProjection_t projection);
    void EnableProjection(enProjection_t projection, bool enabled);
    // Null for any value but the three axes.
    QToolButton* getButton(enProjection_t projection) const;

signals:
    // The id of the button pressed.
    void pressed(int id);

private:
    QButtonGroup* m_group;
};
