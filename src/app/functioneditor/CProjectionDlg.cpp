/*
 * Builds a row of checkable icon buttons from a small table and ties each to its axis id through
 * an exclusive button group. That group is also the lookup: selecting and enabling resolve an id
 * to its button there, and an id without a button is ignored. User presses leave through the
 * pressed signal.
 */
#include "app/functioneditor/CProjectionDlg.h"

#include "foundation/strings/UT_LoadString.h"
#include "uikit/resources/RM_GetResource.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace CProjectionDlg_Impl {
constexpr int kButtonSize = 25;

struct Axis
{
    int id;
    const char* icon;
    const char* whatsThis;
};
constexpr Axis kAxes[] = {
    {CProjectionDlg::eNorthSouth, "icons/SceneUILib/NS_on.png", "IDS_WHATSTHIS_F1DE_NS"},
    {CProjectionDlg::eEastWest, "icons/SceneUILib/EW_on.png", "IDS_WHATSTHIS_F1DE_EW"},
    {CProjectionDlg::eFrontBack, "icons/SceneUILib/FB_on.png", "IDS_WHATSTHIS_F1DE_FB"},
};
} // namespace CProjectionDlg_Impl

CProjectionDlg::CProjectionDlg(QWidget* parent) : QWidget(parent), m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("projection"));
    m_group->setExclusive(true);
    // The layout must exist before the loop, because addButton appends through layout().
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const auto& axis : CProjectionDlg_Impl::kAxes) {
        addButton(axis.id, UT_String(axis.icon));
        // Finding the button by id works only once addButton has registered it in the group.
        m_group->button(axis.id)->setWhatsThis(UT_LoadString(UT_String(axis.whatsThis), "UI_HelpStrings").ToQString());
    }
    // setChecked does not raise idPressed, so SelectProjection does not echo back as a pressed
    // signal.
    connect(m_group, &QButtonGroup::idPressed, this, &CProjectionDlg::pressed);
}

void CProjectionDlg::addButton(int id, const UT_String& icon)
{
    auto* button = new QToolButton(this);
    button->setFixedSize(CProjectionDlg_Impl::kButtonSize, CProjectionDlg_Impl::kButtonSize);
    button->setCheckable(true);
    button->setIcon(RM_LoadFadeToggleWhiteIconSet(icon, palette().color(backgroundRole()).rgba()));
    button->setObjectName(QStringLiteral("projection%1").arg(id));
    m_group->addButton(button, id);
    layout()->addWidget(button);
    button->show();
}

void CProjectionDlg::SelectProjection(enProjection_t projection)
{
    if (QToolButton* button = getButton(projection))
        button->setChecked(true);
}

// Changes the enabled state alone: a checked axis that gets disabled stays checked.
void CProjectionDlg::EnableProjection(enProjection_t projection, bool enabled)
{
    if (QToolButton* button = getButton(projection))
        button->setEnabled(enabled);
}

QToolButton* CProjectionDlg::getButton(enProjection_t projection) const
{
    return qobject_cast<QToolButton*>(m_group->button(projection));
}
