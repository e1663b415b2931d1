#pragma once

#include "document/scene/AS_CellIteratorObserverInterface.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class GUT_BasePanelDlg;
class QTabWidget;

// What the property bar reads of the application's selection to choose its tabs. The default reads the global cell
// iterator; tests give their own.
class CPropertyBarSelection
{
public:
    virtual ~CPropertyBarSelection() = default;
    // The kind of the current level, one bit of AS_CellIterator::SelectionType (0 for none).
    virtual int32_t GetCurrentLevelSelectionType() const = 0;
    // The selection's own type bits, where a motion-path point (128) or a frame point (256) shows.
    virtual int32_t GetSelectionType() const = 0;
    // Whether the current base level element is a bitmap level.
    virtual bool IsCurrentLevelBitmap() const = 0;
    // Whether the current level is an effect level whose effect is a colour transform.
    virtual bool IsCurrentLevelColorTransform() const = 0;
    virtual const AS_DopeSheetLevelObj* GetCurrentLevel() const = 0;
};

// The floating window that shows the properties of whatever is selected: a tab widget whose tabs follow the kind of
// the selection. Every panel is built once from its form and kept; a change of the selection only changes which of
// them are tabs. A panel whose class no subsystem has registered with the form loader yet is left out, and so is
// its tab.
class CPropertyBar : public QWidget, public AS_CellIteratorObserverInterface, public AS_DopeSheetObserverInterface
{
    Q_OBJECT

public:
    enum TabGroup
    {
        kNoGroup = 0,
        kDrawingGroup = 1,
        kBitmapGroup = 2,
        kPegGroup = 3,
        kCameraGroup = 4,
        kMotionPointGroup = 5,
        kSoundGroup = 6,
        kMediaGroup = 7,
        kEffectGroup = 8,
        kParamGroupGroup = 9,
    };

    // The panels, in the order they are built.
    enum Panel
    {
        kPenPanel,
        kColorPanel,
        kElementInfoPanel,
        kElementPanel,
        kCameraPanel,
        kPegPanel,
        kMotionPointPanel,
        kColorTransformPanel,
        kTextPanel,
        kPanelCount,
    };

    // Binds a panel of another subsystem to the open project (none to unbind); registered by that subsystem under
    // the panel's class name.
    using PanelBinder = std::function<void(GUT_BasePanelDlg& panel, CAnimationSetObj* project)>;
    static void RegisterPanelBinder(const QString& className, PanelBinder binder);

    // Without a selection the global cell iterator is read.
    CPropertyBar(QWidget* parent, const char* name, std::unique_ptr<CPropertyBarSelection> selection = nullptr);
    ~CPropertyBar() override;

    void SetWorkingDoc(CAnimationSetObj* project);
    void DisplayTabGroup(TabGroup group);
    TabGroup GetCurrentGroup() const { return m_currentGroup; }
    QTabWidget* GetTabs() const { return m_tabs; }
    // The panel, or null when its class is not registered or its form is missing.
    GUT_BasePanelDlg* GetPanel(Panel panel) const { return m_panels[panel]; }

    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override;
    void OnUpdateCellIterator(const AS_CellIteratorObserverData& data) override;

    void UpdateCurrentPanelForFrameChange();
    // Chooses the group again from the current selection and refreshes the panel shown.
    void UpdateForCurrentSelection();

private slots:
    void UpdateCurrentPanel();

private:
    void CreatePanels();
    void AddTab(Panel panel, const char* labelKey);
    void AddBlankTab();
    TabGroup GroupOfSelection() const;
    GUT_BasePanelDlg* CurrentPanel() const;

    QTabWidget* m_tabs = nullptr;
    QWidget* m_blankPage = nullptr;
    std::array<GUT_BasePanelDlg*, kPanelCount> m_panels{};
    TabGroup m_currentGroup = kNoGroup;
    TabGroup m_chosenGroup = kNoGroup;
    CAnimationSetObj* m_project = nullptr;
    std::unique_ptr<CPropertyBarSelection> m_selection;
};

// Installs the creator of the property bar that the application uses when it builds a document's panels.
void RegisterPropertyBarCreator();
