#include "app/dopesheet/DS_ButtonBar.h"

#include "app/dopesheet/CDopeSheetView.h"
#include "app/toolbase/DT_ToolHost.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/resources/RM_GetResource.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPalette>

DS_ButtonBar::DS_ButtonBar(QMainWindow* window) : QToolBar(QStringLiteral("Tool Bar"), window)
{
    setObjectName(QStringLiteral("DopeSheetButtonBar"));
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::TopToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, this);

    const UI_Accelerators* actions = DT_ToolHost::Get().GetAccelerators();
    AddDefinedActions(actions, {"addVectorElement", "addImageElement", "addSoundElement", "addMediaElement"});
    auto* stretch = new QWidget(this);
    stretch->setObjectName(QStringLiteral("stretch"));
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(stretch);
    AddDefinedActions(actions, {"dopesheetShowBmp", "toggleSLT", "toggleElementList"});

    QAction* sceneList = AddWindowAction(s_sceneListAction, "icons/DopeSheetLib/scene_list.png", "IDS_TL_SCENE_LIST");
    QAction* menu =
        AddWindowAction(s_contextMenuAction, "icons/DopeSheetLib/menu_button.png", "IDS_TL_SHOW_CONTEXT_MENU");
    if (auto* view = qobject_cast<CDopeSheetView*>(window)) {
        connect(sceneList, &QAction::triggered, view, &CDopeSheetView::OnShowSceneList);
        connect(menu, &QAction::triggered, view, &CDopeSheetView::OnShowContextMenu);
    }
}

DS_ButtonBar::~DS_ButtonBar() = default;

void DS_ButtonBar::AddDefinedActions(const UI_Accelerators* actions, std::initializer_list<const char*> ids)
{
    for (const char* id : ids)
        if (GUT_Action* action = actions ? actions->GetAction(QString::fromLatin1(id)) : nullptr)
            action->addTo(this, false);
}

QAction* DS_ButtonBar::AddWindowAction(const char* name, const char* icon, const char* text)
{
    const QColor active = QApplication::palette().color(QPalette::Active, QPalette::Button);
    // Colours travel as 0x00BBGGRR.
    const unsigned int colour = static_cast<unsigned int>(active.red()) |
                                (static_cast<unsigned int>(active.green()) << 8) |
                                (static_cast<unsigned int>(active.blue()) << 16);
    auto* action = new QAction(RM_LoadFadeWhiteIconSet(UT_String(icon), colour),
                               UT_LoadString(UT_String(text), "TL_Strings").ToQString(), this);
    action->setObjectName(QString::fromLatin1(name));
    addAction(action);
    return action;
}
