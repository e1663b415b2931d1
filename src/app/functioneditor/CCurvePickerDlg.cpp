/*
 * Fills two combo boxes, one for the function shown and one for its curve type, and translates
 * between item index and enum value. Each class keeps a vector parallel to its items, and both
 * change together in the refill methods and in addComboItem. Lookups by value go through IndexOf,
 * lookups by index are checked against the vector's size.
 */
#include "app/functioneditor/CCurvePickerDlg.h"

#include "foundation/strings/UT_LoadString.h"

namespace CCurvePickerDlg_Impl {
constexpr int kComboWidth = 120;
constexpr char kStrings[] = "SceneUI_Strings";

QString ItemText(const char* key)
{
    return UT_LoadString(UT_String(key), kStrings).ToQString();
}

// The index of the first entry equal to value, -1 when none.
template <class T> int IndexOf(const std::vector<T>& list, T value)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == value)
            return static_cast<int>(i);
    return -1;
}
} // namespace CCurvePickerDlg_Impl

CCurvePickerDlg::CCurvePickerDlg(QWidget* parent, const char* name) : QComboBox(parent)
{
    if (name != nullptr)
        setObjectName(QString::fromUtf8(name));
    setFixedWidth(CCurvePickerDlg_Impl::kComboWidth);
}

void CCurvePickerDlg::EnableCurvePicker(bool enabled, enCurveSet set, bool proportionalScaling)
{
    clear();
    // The vector must be emptied with the items. Otherwise index 0 would still name the first kind
    // of the previous set.
    m_kinds.clear();
    setEnabled(enabled);
    switch (set) {
    case eCamera:
        addComboItem("IDS_SUI_FOV", eSPFieldOfView);
        break;
    case ePeg:
        addComboItem("IDS_SUI_MOTION_PATH", eSPMotionPath);
        addComboItem("IDS_SUI_PIVOT_PATH", eSPPivotPath);
        addComboItem("IDS_SUI_VELOCITY", eSPVelocity);
        addComboItem("IDS_SUI_ROTATION", eSPRotationAngle);
        addComboItem("IDS_SUI_SHEARING", eSPSkewingAngle);
        addComboItem("IDS_SUI_HSCALE", eSPScaleEW);
        // Left out for a proportional peg, so the peg list then has six entries instead of seven.
        if (!proportionalScaling)
            addComboItem("IDS_SUI_VSCALE", eSPScaleNS);
        break;
    default:
        addComboItem("IDS_SUI_NO_FCT", eSPNoFunction);
        break;
    }
    setCurrentIndex(0);
}

void CCurvePickerDlg::SelectCurve(enSPFunctionType kind)
{
    const int index = CCurvePickerDlg_Impl::IndexOf(m_kinds, kind);
    if (index >= 0)
        setCurrentIndex(index);
}

enSPFunctionType CCurvePickerDlg::GetCurve(int index) const
{
    // A combo without a current item reports -1, which gives eSPNoFunction here.
    return index >= 0 && index < static_cast<int>(m_kinds.size()) ? m_kinds[index] : eSPNoFunction;
}

void CCurvePickerDlg::addComboItem(const char* key, enSPFunctionType kind)
{
    // The kind goes in first because adding to an empty combo makes the item current and emits an
    // index change. A slot calling GetCurve(0) then already finds its kind.
    m_kinds.push_back(kind);
    addItem(CCurvePickerDlg_Impl::ItemText(key));
}

CCurveTypeDlg::CCurveTypeDlg(enSPCurveType initial, QWidget* parent, const char* name) : QComboBox(parent)
{
    if (name != nullptr)
        setObjectName(QString::fromUtf8(name));
    setFixedWidth(CCurvePickerDlg_Impl::kComboWidth);
    // Only the spline is offered at first, so another initial type finds no item and the spline
    // stays current.
    EnableCurveType(false, false, true, false);
    SelectCurveType(initial);
}

void CCurveTypeDlg::EnableCurveType(bool enabled, bool interpolation, bool spline, bool velocityBased)
{
    setEnabled(enabled);
    clear();
    m_types.clear();
    // The index depends on what is offered: with interpolation left out, the spline is item 0 and
    // velocity based item 1.
    if (interpolation)
        addComboItem("IDS_SUI_INTERPOLATION", eSPCurveOther);
    if (spline)
        addComboItem("IDS_SUI_SPLINE", eSPCurveBezier);
    if (velocityBased)
        addComboItem("IDS_SUI_VELOCITY_BASE", eSPCurveVelocityBased);
}

void CCurveTypeDlg::SelectCurveType(enSPCurveType type)
{
    const int index = CCurvePickerDlg_Impl::IndexOf(m_types, type);
    if (index >= 0)
        setCurrentIndex(index);
}

enSPCurveType CCurveTypeDlg::GetCurveType(int index) const
{
    // An index without an item counts as a spline.
    return index >= 0 && index < static_cast<int>(m_types.size()) ? m_types[index] : eSPCurveBezier;
}

void CCurveTypeDlg::addComboItem(const char* key, enSPCurveType type)
{
    m_types.push_back(type);
    addItem(CCurvePickerDlg_Impl::ItemText(key));
}
