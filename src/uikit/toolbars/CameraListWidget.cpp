/*
 * Stores the camera names and the current index, and after each change calls every tool bar in
 * UI_CarbonToolBar::ToolBarList: a text sync for names, a selection sync for the index.
 */
#include "uikit/toolbars/CameraListWidget.h"

#include "uikit/toolbars/UI_CarbonToolBar.h"

CameraListWidget::CameraListWidget(QObject* parent) : QObject(parent) {}

UT_Hook<CameraListWidget*>& CameraListWidget::Hook()
{
    static UT_Hook<CameraListWidget*> s_hook;
    return s_hook;
}

void CameraListWidget::clear()
{
    m_names.clear();
    for (UI_CarbonToolBar* toolBar : UI_CarbonToolBar::ToolBarList()) {
        toolBar->SyncCameraControlText();
    }
}

void CameraListWidget::insertItem(UT_String const& name)
{
    m_names.push_back(name);
    for (UI_CarbonToolBar* toolBar : UI_CarbonToolBar::ToolBarList()) {
        toolBar->SyncCameraControlText();
    }
}

int CameraListWidget::count() const
{
    return static_cast<int>(m_names.size());
}

void CameraListWidget::setCurrentItem(unsigned long index)
{
    // Assigned before the loop, so a tool bar reading currentItem() during its sync gets the new
    // index. It is not compared with count().
    m_current = static_cast<int>(index);
    for (UI_CarbonToolBar* toolBar : UI_CarbonToolBar::ToolBarList()) {
        toolBar->SyncCameraControlSelection();
    }
}

void CameraListWidget::emitSelectionChanged()
{
    emit selectionChanged();
}
