#pragma once

#include "app/functioneditor/SUI_FunctionKinds.h"
#include "document/motion/CFunctionAdapterBase.h"

#include <QComboBox>

#include <vector>

// The function editor's choice of which function of the current peg or camera it shows. The items are texts; the
// kinds behind them are kept in a list parallel to the items.
class CCurvePickerDlg : public QComboBox
{
    Q_OBJECT

public:
    // What the current level offers.
    enum enCurveSet : int
    {
        eNoFunction = 0,
        eCamera = 1,
        ePeg = 2,
    };

    explicit CCurvePickerDlg(QWidget* parent, const char* name = nullptr);

    // Refills the items for the set and makes its first kind current. A peg that scales proportionally has no
    // north-south scale of its own.
    void EnableCurvePicker(bool enabled, enCurveSet set, bool proportionalScaling);
    // The first item of that kind becomes current; nothing when no item has it.
    void SelectCurve(enSPFunctionType kind);
    // The kind of the item; none for an index out of range.
    enSPFunctionType GetCurve(int index) const;
    void addComboItem(const char* key, enSPFunctionType kind);

private:
    std::vector<enSPFunctionType> m_kinds;
};

// The function editor's choice of the kind of curve (interpolation, spline, velocity based) of a function that
// can change kind.
class CCurveTypeDlg : public QComboBox
{
    Q_OBJECT

public:
    CCurveTypeDlg(enSPCurveType initial, QWidget* parent, const char* name = nullptr);

    // Enables or disables the combo and refills it, in this order, with the kinds offered.
    void EnableCurveType(bool enabled, bool interpolation, bool spline, bool velocityBased);
    void SelectCurveType(enSPCurveType type);
    enSPCurveType GetCurveType(int index) const;
    void addComboItem(const char* key, enSPCurveType type);

private:
    std::vector<enSPCurveType> m_types;
};
