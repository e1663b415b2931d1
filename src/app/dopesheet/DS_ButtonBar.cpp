/*
 * Fills a fixed tool bar from two sources: commands looked up in the application's accelerator
 * table, and two actions that the bar creates and owns. The constructor adds them in display
 * order, because a tool bar lays its items out in the order they arrive. Commands from the table
 * keep their own behaviour and gain only a short label or an icon here, while the bar's own two
 * are connected to the sheet view. Icons are loaded for the button colour of that moment, so a
 * later palette change does not reach them.
 */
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

    // The table may be null; AddDefinedActions then adds nothing, and the bar holds only the
    // stretch and its own two actions.
    const UI_Accelerators* actions = DT_ToolHost::Get().GetAccelerators();
    // The element commands show the icons of the elements they add.
    AddDefinedActions(actions,
                      {{"addVectorElement", "IDS_DS_BAR_ADD_VECTOR_ELEMENT", "icons/element/vector_element.png"},
                       {"addImageElement", "IDS_DS_BAR_ADD_IMAGE_ELEMENT", "icons/element/image_element.png"},
                       {"addSoundElement", "IDS_DS_BAR_ADD_SOUND_ELEMENT", "icons/element/sound_element.png"},
                       {"addMediaElement", "IDS_DS_BAR_ADD_MEDIA_ELEMENT", "icons/element/media_element.png"}});
    auto* stretch = new QWidget(this);
    stretch->setObjectName(QStringLiteral("stretch"));
    // The expanding width takes all the spare room, which pushes whatever is added after it to the
    // right end.
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(stretch);
    // The toggles show their state by the button's pressed look, so their labels name what they show.
    AddDefinedActions(actions, {{"dopesheetShowBmp", "IDS_DS_BAR_THUMBNAILS", nullptr},
                                {"toggleSLT", "IDS_DS_BAR_LIGHT_TABLE", nullptr},
                                {"toggleElementList", "IDS_DS_BAR_ELEMENT_LIST", nullptr}});

    QAction* sceneList = AddWindowAction(s_sceneListAction, "icons/DopeSheetLib/scene_list.png", "IDS_TL_SCENE_LIST");
    QAction* menu =
        AddWindowAction(s_contextMenuAction, "icons/DopeSheetLib/menu_button.png", "IDS_TL_SHOW_CONTEXT_MENU");
    // The slots belong to CDopeSheetView, so in any other main window the two buttons appear
    // without being connected here.
    if (auto* view = qobject_cast<CDopeSheetView*>(window)) {
        connect(sceneList, &QAction::triggered, view, &CDopeSheetView::OnShowSceneList);
        connect(menu, &QAction::triggered, view, &CDopeSheetView::OnShowContextMenu);
    }
}

DS_ButtonBar::~DS_ButtonBar() = default;

void DS_ButtonBar::AddDefinedActions(const UI_Accelerators* actions, std::initializer_list<BarAction> bar)
{
    for (const BarAction& item : bar) {
        GUT_Action* action = actions ? actions->GetAction(QString::fromLatin1(item.id)) : nullptr;
        if (action == nullptr)
            continue;
        // The menus' long texts would not fit the sheet's width: the bar's buttons carry short labels of their own,
        // or icons.
        QAction* shown = action->GetQAction();
        // The icon text is what a tool button displays; the action's ordinary text, which menus
        // use, stays as it was.
        shown->setIconText(UT_LoadString(UT_String(item.label), "Localizable").ToQString());
        if (item.icon != nullptr)
            shown->setIcon(RM_LoadFadeWhiteIconSet(UT_String(item.icon), ButtonColour()));
        action->addTo(this, false);
    }
}

unsigned int DS_ButtonBar::ButtonColour()
{
    // Qt's own packed colour has red in the high byte, so the channels are placed by hand: red
    // 0x11, green 0x22, blue 0x33 give 0x00332211.
    const QColor active = QApplication::palette().color(QPalette::Active, QPalette::Button);
    // Colours travel as 0x00BBGGRR.
    return static_cast<unsigned int>(active.red()) | (static_cast<unsigned int>(active.green()) << 8) |
           (static_cast<unsigned int>(active.blue()) << 16);
}

QAction* DS_ButtonBar::AddWindowAction(const char* name, const char* icon, const char* text)
{
    // The bar is the parent and deletes the action with itself. The object name lets other code
    // find the action with findChild.
    auto* action = new QAction(RM_LoadFadeWhiteIconSet(UT_String(icon), ButtonColour()),
                               UT_LoadString(UT_String(text), "TL_Strings").ToQString(), this);
    action->setObjectName(QString::fromLatin1(name));
    addAction(action);
    return action;
}
