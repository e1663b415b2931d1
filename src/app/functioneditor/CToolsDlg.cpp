/*
 * Builds a row of eight fixed-size icon buttons and turns a click on any of them into the
 * ToolBtnClicked signal. createToolsDlg runs once from the constructor: it installs the layout,
 * creates the buttons through addButton and then connects each to its own slot. In the other
 * direction, ToggleButton, EnableButton and ShowButton take a tool number, look the button up with
 * GetToolId and change it, doing nothing when there is no such button.
 */
#include "app/functioneditor/CToolsDlg.h"

#include "uikit/resources/RM_GetResource.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace CToolsDlg_Impl {
constexpr int kButtonSide = 25;
} // namespace CToolsDlg_Impl

CToolsDlg::CToolsDlg(QWidget* editor) : QWidget(editor), m_pEditor(editor)
{
    createToolsDlg();
}

void CToolsDlg::createToolsDlg()
{
    // The layout has to be installed before the first addButton call, which reaches it through
    // parent->layout().
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_pGroup = new QButtonGroup(this);
    // Checking one tool of the group unchecks the others. Nothing is checked here, so all three
    // start up until a click or ToggleButton picks one.
    m_pGroup->setExclusive(true);
    m_pSelect = addButton(this, true, UT_String("tools/select_on.png"));
    m_pGrabber = addButton(this, true, UT_String("tools/grabber_on.png"));
    m_pZoom = addButton(this, true, UT_String("tools/zoom_on.png"));
    for (QToolButton* tool : {m_pSelect, m_pGrabber, m_pZoom}) {
        m_pGroup->addButton(tool);
    }
    // Grid and lock are checkable but stay outside the group, so each flips alone and leaves the
    // chosen tool checked.
    m_pGrid = addButton(this, true, UT_String("tools/onion/grid_toggle_on.png"));
    m_pFit = addButton(this, false, UT_String("tools/view/snap_to_camera_on.png"));
    m_pAdd = addButton(this, false, UT_String("tools/add_key_on.png"));
    m_pDelete = addButton(this, false, UT_String("tools/remove_key_on.png"));
    m_pLock = addButton(this, true, UT_String("tools/lock_on.png"));
    row->addStretch(1);

    struct Wiring
    {
        QToolButton* button;
        void (CToolsDlg::*slot)();
        char const* help;
        char const* tip;
    };
    Wiring const wiring[] = {
        {m_pSelect, &CToolsDlg::OnClickedBtnArrow, "IDS_WHATSTHIS_F1DE_SELECT", "IDS_TIP_F1DE_SELECT"},
        {m_pGrabber, &CToolsDlg::OnClickedBtnGrab, "IDS_WHATSTHIS_F1DE_GRABBER", "IDS_TIP_F1DE_GRABBER"},
        {m_pZoom, &CToolsDlg::OnClickedBtnZoom, "IDS_WHATSTHIS_F1DE_ZOOM", "IDS_TIP_F1DE_ZOOM"},
        {m_pGrid, &CToolsDlg::OnClickedBtnGrid, "IDS_WHATSTHIS_F1DE_GRID", "IDS_TIP_F1DE_GRID"},
        {m_pFit, &CToolsDlg::OnClickedBtnFit, "IDS_WHATSTHIS_F1DE_FITWINDOW", "IDS_TIP_F1DE_FITWINDOW"},
        {m_pAdd, &CToolsDlg::OnClickedBtnAdd, "IDS_WHATSTHIS_F1DE_ADDPOINT", "IDS_TIP_F1DE_ADDPOINT"},
        {m_pDelete, &CToolsDlg::OnClickedBtnDelete, "IDS_WHATSTHIS_F1DE_DELETEPOINT", "IDS_TIP_F1DE_DELETEPOINT"},
        {m_pLock, &CToolsDlg::OnClickedBtnLock, "IDS_WHATSTHIS_F1DE_LOCKINTIME", "IDS_TIP_F1DE_LOCKINTIME"},
    };
    for (Wiring const& w : wiring) {
        connect(w.button, &QToolButton::clicked, this, w.slot);
        w.button->setWhatsThis(QString::fromLatin1(w.help));
        // Icons alone do not say what a tool does: the editor loads these ids as texts with its other tips.
        w.button->setToolTip(QString::fromLatin1(w.tip));
    }
}

QToolButton* CToolsDlg::addButton(QWidget* parent, bool toggle, const UT_String& icon)
{
    auto* button = new QToolButton(parent);
    button->setFixedSize(CToolsDlg_Impl::kButtonSide, CToolsDlg_Impl::kButtonSide);
    button->setCheckable(toggle);
    // The background colour is read once, when the icon is made; a later palette change does not
    // reach icons already loaded.
    unsigned int const background = palette().color(backgroundRole()).rgb();
    button->setIcon(toggle ? RM_LoadFadeToggleWhiteIconSet(icon, background)
                           : RM_LoadFadeWhiteIconSet(icon, background));
    parent->layout()->addWidget(button);
    button->show();
    return button;
}

QToolButton* CToolsDlg::GetToolId(SUI_FECommon::enFEDTools_t tool) const
{
    switch (tool) {
    case SUI_FECommon::FED_SELECT:
        return m_pSelect;
    case SUI_FECommon::FED_ZOOM:
        return m_pZoom;
    case SUI_FECommon::FED_GRABBER:
        return m_pGrabber;
    case SUI_FECommon::FED_GRID:
        return m_pGrid;
    case SUI_FECommon::FED_FITWINDOW:
        return m_pFit;
    case SUI_FECommon::FED_ADDPOINT:
        return m_pAdd;
    case SUI_FECommon::FED_DELETEPOINT:
        return m_pDelete;
    case SUI_FECommon::FED_LOCKINTIME:
        return m_pLock;
    }
    return nullptr;
}

void CToolsDlg::ToggleButton(SUI_FECommon::enFEDTools_t tool, bool on)
{
    if (QToolButton* button = GetToolId(tool)) {
        // setChecked raises toggled, not clicked, so ToolBtnClicked is not sent back to the
        // caller. It has no effect on the fit, add and delete buttons, which are not checkable,
        // and Qt refuses to uncheck the checked tool of an exclusive group: check another tool
        // instead.
        button->setChecked(on);
    }
}

void CToolsDlg::EnableButton(SUI_FECommon::enFEDTools_t tool, bool enabled)
{
    if (QToolButton* button = GetToolId(tool)) {
        button->setEnabled(enabled);
    }
}

void CToolsDlg::ShowButton(SUI_FECommon::enFEDTools_t tool, bool shown)
{
    if (QToolButton* button = GetToolId(tool)) {
        // A hidden button gives up its place in the row, and the ones after it close the gap.
        button->setVisible(shown);
    }
}
