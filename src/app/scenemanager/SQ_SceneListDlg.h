#pragma once

#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "foundation/strings/UT_String.h"
#include "uikit/dialogs/UI_DialogController.h"
#include "uikit/widgets/UI_DragListBox.h"

#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

class CAnimationSetObj;
class CDopeSheetObj;
class GUT_CmdUI;
class QListWidgetItem;
class QPoint;
class UT_Command;

// The scene manager: a floating window listing the project's scenes in their order, with the current scene marked
// and a visibility box per scene. Scenes are added, deleted, reordered, shown or hidden, renamed and recoloured
// through the undoable scene commands; the list follows the project's scene notifications.
//
// The window is the controller's form; whoever deletes the form (the shell, when the project goes) ends the
// controller with it.
class SQ_SceneListDlg : public UI_DialogController, public AS_DopeSheetObserverInterface
{
    Q_OBJECT

public:
    static constexpr char s_targetName[] = "Scene Manager";
    static constexpr char s_formPath[] = "forms/SQ_SceneListDlg.ui";
    static constexpr char s_menusFile[] = "scene_manager_menus.xml";
    static constexpr char s_markerPath[] = "icons/SequenceUI/current.png";
    // How a new scene is placed: past the end, so it is appended.
    static constexpr unsigned s_appendPosition = 1000000;

    explicit SQ_SceneListDlg(QWidget* parent);
    ~SQ_SceneListDlg() override;

    void SetAnimationSet(CAnimationSetObj* animationSet);
    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }
    void RefreshContent();
    void OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data) override;
    void CreateMenus();
    void ToggleVisibility(CDopeSheetObj* scene);

    // The name a new scene gets: the first "IDS_SQ_SCENE" text, numbered from 2, that may name a scene and that no
    // scene bears. When the text does not vary with the number (or names nothing valid), a plain numbered name.
    static UT_String NewSceneName(CAnimationSetObj const& animationSet);
    // The same from a given format (one integer argument).
    static UT_String NewSceneName(CAnimationSetObj const& animationSet, UT_String const& format);

    UI_DragListBox* SceneList() const { return m_sceneList; }
    QToolButton* AddButton() const { return m_addButton; }
    QToolButton* EraseButton() const { return m_eraseButton; }
    QToolButton* ContextButton() const { return m_contextButton; }
    QMenu* ContextMenu() const { return m_contextMenu; }

public slots:
    void OnSceneListClicked(int button, QListWidgetItem* row, QPoint const& globalPoint);
    void OnSceneListDoubleClicked(QListWidgetItem* row);
    void OnSceneListItemMoved(int from, int to);
    void OnButtonAdd();
    void OnButtonErase();
    void OnButtonContext();
    void OnContextMenuRequested(QListWidgetItem* row, QPoint const& globalPoint);
    void OnProperties();
    void OnUpdateMakeCurrent(GUT_CmdUI* cmdUI);
    void OnMakeCurrent();
    void OnNewScene();
    void OnUpdateDeleteScene(GUT_CmdUI* cmdUI);
    void OnDeleteScene();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow(QWidget* parent);
    void LoadButtonIcons();
    void ConnectSignals();
    void FormDestroyed();
    void Observe(bool on);
    void Execute(UT_Command& command, char16_t const* label);
    int SelectedRow() const;
    CDopeSheetObj* SceneAtRow(int row) const;
    void SelectRow(int row);
    void UpdateEraseButton();
    void MakeCurrent(CDopeSheetObj* scene);
    void NotifyScene(CDopeSheetObj& scene, int kind);

    QPointer<QToolButton> m_addButton;
    QPointer<QToolButton> m_eraseButton;
    QPointer<QToolButton> m_contextButton;
    QPointer<UI_DragListBox> m_sceneList;
    QPointer<QMenu> m_contextMenu;
    CAnimationSetObj* m_animationSet = nullptr;
    QPixmap m_currentPixmap;
    bool m_observing = false;
};
