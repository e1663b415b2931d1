/*
 * Keeps one floating tab window in step with the selection. Each panel is built once from its
 * form, and DisplayTabGroup then decides which of them are tabs. Selection notices come in through
 * OnUpdateCellIterator, which turns the level's type into a tab group, shows that group and
 * refreshes the page in front. Changes in the project come in through OnUpdateDopeSheetObj and
 * either refresh that page or choose the group again. SetWorkingDoc moves the observer from the
 * old project to the new one and hands the project to the panels, so it has to run again whenever
 * the open project changes or closes.
 */
#include "app/shell/CPropertyBar.h"
#include "app/shell/QDS_PanelCreators.h"

#include "app/shell/CPenStyleEditorDlg.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/FX_ColorTransform.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/widgets/GUT_BasePanelDlg.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QEvent>
#include <QFile>
#include <QRegion>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <utility>

namespace {

struct PanelForm
{
    const char* form;
    // Used twice: LoadPanel asks the form loader for it, and SetWorkingDoc looks up the panel's
    // binder under it. RegisterPanelBinder must therefore be given exactly this spelling.
    const char* className;
};

// In the order of CPropertyBar::Panel.
constexpr std::array<PanelForm, CPropertyBar::kPanelCount> kPanelForms{{
    {"forms/DUI_PenStyleEditor.ui", "CPenStyleEditorDlg"},
    {"forms/CUI_PaletteEditor.ui", "CUI_ColorDlg"},
    {"forms/DS_ElementInfoTabDlg.ui", "DS_ElementInfoTabDlg"},
    {"forms/ElementTabDlgForm.ui", "CElementTabDlg"},
    {"forms/CameraTabDlgForm.ui", "CCameraTabDlg"},
    {"forms/PegTabDlgForm.ui", "CPegTabDlg"},
    {"forms/SplineTabDlgForm.ui", "CSplineTabDlg"},
    {"forms/ColorTransformForm.ui", "FXUI_ColorTransform"},
    {"forms/FUI_FontDlgForm.ui", "FUI_FontTabDlg"},
}};

constexpr char kPenTab[] = "IDS_QDT_PEN_TAB_NAME";
constexpr char kColorTab[] = "IDS_QDT_COLOR_TAB_NAME";
constexpr char kElementInfoTab[] = "IDS_QDT_ELEMENT_INFO_TAB_NAME";
constexpr int kBlankWidth = 128;
constexpr int kBlankHeight = 200;

std::map<QString, CPropertyBar::PanelBinder>& PanelBinders()
{
    // Created on first use, so a binder can be registered during static initialisation, whatever
    // the order in which source files are initialised.
    static std::map<QString, CPropertyBar::PanelBinder> s_binders;
    return s_binders;
}

// The selection as the global cell iterator has it.
class GlobalCellIteratorSelection : public CPropertyBarSelection
{
public:
    int32_t GetCurrentLevelSelectionType() const override
    {
        return AS_GlobalCellIteratorObservable.GetCurrentLevelSelectionType();
    }
    int32_t GetSelectionType() const override { return AS_GlobalCellIteratorObservable.GetSelectionType(); }
    bool IsCurrentLevelBitmap() const override
    {
        // The cast of a null pointer gives null, so without a current element the answer is false.
        return dynamic_cast<AS_BitmapLevelObj*>(AS_GlobalCellIteratorObservable.GetCurrentBaseLevelElementPtr()) !=
               nullptr;
    }
    bool IsCurrentLevelColorTransform() const override
    {
        const auto* level = dynamic_cast<AS_EffectLevel*>(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr());
        return level != nullptr && dynamic_cast<FX_ColorTransform*>(level->GetEffect()) != nullptr;
    }
    const AS_DopeSheetLevelObj* GetCurrentLevel() const override
    {
        return AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    }
};

// The panel built from its form, when its class is known to the form loader and the form is in the bundle.
GUT_BasePanelDlg* LoadPanel(const PanelForm& form, QWidget* parent)
{
    UI_WidgetFactory* factory = UI_WidgetFactory::GetInstance();
    // Asked before the form is opened: a panel whose class is not registered costs no file access
    // and yields null, which callers take as "no such panel".
    if (!factory->IsRegistered(QString::fromLatin1(form.className))) {
        return nullptr;
    }
    QFile file(RM_GetResourcePath(UT_String(form.form)).ToQString());
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    QWidget* built = factory->load(&file, parent);
    auto* panel = dynamic_cast<GUT_BasePanelDlg*>(built);
    if (panel == nullptr) {
        // A form whose root is some other class is dropped here, or it would stay behind as a
        // stray child of the parent. When nothing was built, this deletes null, which does
        // nothing.
        delete built;
    }
    return panel;
}

QString Label(const char* key)
{
    return UT_LoadString(UT_String(key), nullptr).ToQString();
}

// Keeps a scrolled tab bar from showing a piece of a tab that does not fit beside its arrows: such a tab is masked
// out until the arrows bring it into sight whole, so the bar shows no fragment of a name ("T", "Te") and a click
// there chooses nothing hidden. The bar lays out and scrolls as ever; the mask follows it at every paint, since a
// scroll only asks for one.
class WholeTabsInSight : public QObject
{
public:
    // The bar is the parent and deletes the filter with itself, so whoever creates one need not
    // keep the pointer.
    explicit WholeTabsInSight(QTabBar* bar) : QObject(bar), m_bar(bar) { bar->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_bar && event->type() == QEvent::Paint) {
            m_bar->setMask(ShownRegion());
        }
        // False lets the paint event go on to the bar, which still has to draw itself.
        return false;
    }

private:
    // The bar less the tabs that reach under an arrow or out of the bar; no mask while the bar does not scroll. The
    // property bar's tabs lie along the top, so only their left and right ends count.
    QRegion ShownRegion() const
    {
        // Tabs are whole between start (inclusive) and end (exclusive). Example: in a bar 200 wide
        // with arrows at x 168 and 184, both in the right half, end becomes 168. A tab from 120
        // with width 48 has its right edge at 167 and shows; with width 50 it reaches 169 and is
        // masked.
        int start = 0;
        int end = m_bar->width();
        QRegion arrows;
        for (const QToolButton* arrow : m_bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (!arrow->isVisible()) {
                continue;
            }
            arrows += arrow->geometry();
            if (arrow->geometry().center().x() < m_bar->width() / 2) {
                // QRect::right() is the last pixel inside the rectangle, so the first free pixel
                // is one further.
                start = std::max(start, arrow->geometry().right() + 1);
            } else {
                end = std::min(end, arrow->x());
            }
        }
        if (arrows.isEmpty()) {
            return QRegion();
        }
        QRegion shown(m_bar->rect());
        for (int index = 0; index < m_bar->count(); ++index) {
            const QRect tab = m_bar->tabRect(index);
            if (tab.left() < start || tab.right() >= end) {
                shown -= QRect(tab.left(), 0, tab.width(), m_bar->height());
            }
        }
        // The rectangle taken out for a tab has the bar's full height and may run under the
        // arrows. They are added back, since a mask clips child widgets too and the arrows would
        // be cut with the tab.
        return shown + arrows;
    }

    QTabBar* m_bar;
};

} // namespace

void CPropertyBar::RegisterPanelBinder(const QString& className, PanelBinder binder)
{
    // A second registration under the same name replaces the first. A binder is called only from
    // SetWorkingDoc, so one registered later waits for the next project change.
    PanelBinders()[className] = std::move(binder);
}

CPropertyBar::CPropertyBar(QWidget* parent, const char* name, std::unique_ptr<CPropertyBarSelection> selection)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_selection(std::move(selection))
{
    setObjectName(QString::fromUtf8(name != nullptr ? name : ""));
    if (!m_selection) {
        // From here on m_selection is never null, and the other methods use it without a check.
        m_selection = std::make_unique<GlobalCellIteratorSelection>();
    }
    setWindowTitle(Label("IDS_WINDOWNAME_PROPERTYBAR"));
    // The window never looks inactive.
    QPalette colours = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colourRole = static_cast<QPalette::ColorRole>(role);
        colours.setBrush(QPalette::Inactive, colourRole, colours.brush(QPalette::Active, colourRole));
    }
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    // A selection can bring five tabs: in a narrow window they scroll, their names whole, and only the tabs that fit
    // whole beside the arrows show.
    m_tabs->setElideMode(Qt::ElideNone);
    m_tabs->setUsesScrollButtons(true);
    new WholeTabsInSight(m_tabs->tabBar());
    layout->addWidget(m_tabs);
    m_blankPage = new QWidget(m_tabs);
    m_blankPage->setMinimumSize(kBlankWidth, kBlankHeight);
    m_blankPage->hide();
    // Needs m_tabs, which becomes the parent of the panels, and must come before the first
    // DisplayTabGroup, which reads m_panels.
    CreatePanels();

    // Must differ from the group shown next: DisplayTabGroup returns early when the group is
    // already current, and the window would start without tabs.
    m_currentGroup = kNoGroup;
    m_chosenGroup = kNoGroup;
    DisplayTabGroup(kDrawingGroup);
    // Attached only once tabs and panels exist, because a notice goes straight to them. The tab
    // signal is connected last, so filling the first group does not refresh panels that have no
    // project yet.
    AS_GlobalCellIteratorObservable.AttachObserver(this);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CPropertyBar::UpdateCurrentPanel);
}

CPropertyBar::~CPropertyBar()
{
    // Both subjects were given this object's address, so it must be withdrawn from each. The
    // project is used here, so it must still exist, or SetWorkingDoc must have been called with
    // null before it went.
    AS_GlobalCellIteratorObservable.DetachObserver(this);
    if (m_project != nullptr && m_project->GetDopeSheetNotifProxy() != nullptr) {
        m_project->GetDopeSheetNotifProxy()->DetachObserver(this);
    }
}

void CPropertyBar::CreatePanels()
{
    for (int panel = 0; panel < kPanelCount; ++panel) {
        GUT_BasePanelDlg* built = LoadPanel(kPanelForms[panel], m_tabs);
        if (built != nullptr) {
            built->FinishCreate();
            built->hide();
        }
        // Null is stored too, so that a Panel value stays the index of its own slot when some
        // panels are missing.
        m_panels[panel] = built;
    }
}

void CPropertyBar::SetWorkingDoc(CAnimationSetObj* project)
{
    // Detaching first also covers being given the same project again: the bar is then attached
    // once, not twice.
    if (m_project != nullptr && m_project->GetDopeSheetNotifProxy() != nullptr) {
        m_project->GetDopeSheetNotifProxy()->DetachObserver(this);
    }
    m_project = project;
    if (auto* pen = dynamic_cast<CPenStyleEditorDlg*>(m_panels[kPenPanel])) {
        pen->SetWorkingDoc(project);
    }
    for (int panel = 0; panel < kPanelCount; ++panel) {
        const auto binder = PanelBinders().find(QString::fromLatin1(kPanelForms[panel].className));
        if (m_panels[panel] != nullptr && binder != PanelBinders().end()) {
            // Called for a null project as well, which is how a panel learns to let go of the old
            // one.
            binder->second(*m_panels[panel], project);
        }
    }
    if (project == nullptr) {
        // Forgotten so that a selection type GroupOfSelection does not list cannot bring back a
        // group chosen for the closed project.
        m_chosenGroup = kNoGroup;
        DisplayTabGroup(kNoGroup);
    } else if (project->GetDopeSheetNotifProxy() != nullptr) {
        project->GetDopeSheetNotifProxy()->AttachObserver(this);
    }
}

void CPropertyBar::DisplayTabGroup(TabGroup group)
{
    // The effect group depends on the effect of the current level, so it is rebuilt every time.
    if (group == m_currentGroup && group != kEffectGroup) {
        return;
    }
    // Holds back painting while the tabs are taken out and put in, so the half-filled states are
    // not seen.
    m_tabs->setUpdatesEnabled(false);
    while (m_tabs->count() > 0) {
        m_tabs->setCurrentIndex(0);
        // removeTab takes the page out of the tab widget without deleting it, which is what lets
        // the panels be reused. The removed pages are still child widgets, so they are hidden
        // below.
        m_tabs->removeTab(m_tabs->currentIndex());
    }
    m_blankPage->hide();
    for (GUT_BasePanelDlg* panel : m_panels) {
        if (panel != nullptr) {
            panel->hide();
        }
    }
    switch (group) {
    case kDrawingGroup:
        AddTab(kElementPanel, "IDS_QDT_DRAWING_TAB_NAME");
        AddTab(kElementInfoPanel, kElementInfoTab);
        AddTab(kTextPanel, "IDS_QDT_TEXT_TAB_NAME");
        break;
    case kBitmapGroup:
        AddTab(kElementPanel, "IDS_QDT_IMAGE_TAB_NAME");
        AddTab(kElementInfoPanel, kElementInfoTab);
        break;
    case kPegGroup:
        AddTab(kPegPanel, "IDS_QDT_PEG_TAB_NAME");
        break;
    case kCameraGroup:
        AddTab(kCameraPanel, "IDS_QDT_CAMERA_TAB_NAME");
        break;
    case kMotionPointGroup:
        AddTab(kMotionPointPanel, "IDS_QDT_MOTION_POINT_TAB_NAME");
        break;
    case kMediaGroup:
        AddTab(kElementPanel, "IDS_QDT_MEDIA_TAB_NAME");
        break;
    case kEffectGroup:
        if (m_selection->IsCurrentLevelColorTransform()) {
            AddTab(kColorTransformPanel, "IDS_QDT_CT_TAB_NAME");
        }
        break;
    case kSoundGroup:
        break;
    default:
        // Reached by kNoGroup and kParamGroupGroup.
        AddBlankTab();
        break;
    }
    // Relies on the order of TabGroup: values 1 to 8 get the pen and colour tabs after their own,
    // so a sound level, which has none of its own, shows just these two. Values 0 and 9 are
    // outside.
    if (group >= kDrawingGroup && group <= kEffectGroup) {
        AddTab(kPenPanel, kPenTab);
        AddTab(kColorPanel, kColorTab);
    }
    // Happens when the panels of the group could not be built; the window then still has a page.
    if (m_tabs->count() == 0) {
        AddBlankTab();
    }
    m_currentGroup = group;
    m_tabs->setUpdatesEnabled(true);
    m_tabs->setCurrentIndex(0);
}

void CPropertyBar::AddTab(Panel panel, const char* labelKey)
{
    // The tab widget shows the current page and hides the others; showing a page here would lay it over them.
    if (GUT_BasePanelDlg* page = m_panels[panel]) {
        // The window is never smaller than the page's form needs, so that no field or label of it is cut.
        page->setMinimumSize(page->minimumSizeHint());
        m_tabs->addTab(page, Label(labelKey));
    }
}

void CPropertyBar::AddBlankTab()
{
    m_tabs->addTab(m_blankPage, QString());
}

CPropertyBar::TabGroup CPropertyBar::GroupOfSelection() const
{
    switch (m_selection->GetCurrentLevelSelectionType()) {
    case 0:
        return kNoGroup;
    case 1:
        return m_selection->IsCurrentLevelBitmap() ? kBitmapGroup : kDrawingGroup;
    case 2: {
        const int32_t bits = m_selection->GetSelectionType();
        // Compares the whole value, not single bits: 128 or 256 alone is a motion point, while
        // 384, both together, gives the peg group.
        return bits == 128 || bits == 256 ? kMotionPointGroup : kPegGroup;
    }
    case 4:
        return kCameraGroup;
    case 8:
        return kSoundGroup;
    case 16:
        return kMediaGroup;
    case 32:
        return kEffectGroup;
    case 64:
        return kParamGroupGroup;
    default:
        // A type that is no single listed bit, such as 3, keeps the group chosen last, so the tabs
        // do not jump.
        return m_chosenGroup;
    }
}

void CPropertyBar::OnUpdateCellIterator(const AS_CellIteratorObserverData& data)
{
    switch (data.m_code) {
    case 1:
        m_chosenGroup = GroupOfSelection();
        DisplayTabGroup(m_chosenGroup);
        // Needed besides DisplayTabGroup, which does nothing when the group stays the same: going
        // from one drawing level to another keeps the tabs but must show the new level's values.
        UpdateCurrentPanel();
        break;
    case 0:
    case 2:
    case 5:
        UpdateCurrentPanel();
        break;
    case 3:
    case 4:
        UpdateCurrentPanelForFrameChange();
        break;
    default:
        break;
    }
}

void CPropertyBar::OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data)
{
    const int kind = data.m_kind;
    switch (data.m_category) {
    case AS_DopeSheetUpdateData::kSceneCategory:
        if (kind == 0 || kind == 2 || kind == 5) {
            UpdateForCurrentSelection();
        }
        break;
    case AS_DopeSheetUpdateData::kLevelCategory:
        if (kind == 8 || kind == 13 || kind == 14) {
            // Only a change to the current level concerns the page. The null test matters because,
            // with no current level, a notice without a level would otherwise compare equal.
            UpdateForCurrentSelection();
        } else if (kind == 10 && data.m_level != nullptr && data.m_level == m_selection->GetCurrentLevel()) {
            UpdateCurrentPanel();
        }
        break;
    case AS_DopeSheetUpdateData::kScenePlanningCategory:
        if (kind == AS_DopeSheetUpdateData::kMotionPathPointDeleted) {
            UpdateForCurrentSelection();
        } else {
            UpdateCurrentPanel();
        }
        break;
    case AS_DopeSheetUpdateData::kDrawingCategory:
    case AS_DopeSheetUpdateData::kTimingCategory:
    case AS_DopeSheetUpdateData::kPreferencesCategory:
    case AS_DopeSheetUpdateData::kEffectCategory:
        UpdateCurrentPanel();
        break;
    default:
        break;
    }
}

GUT_BasePanelDlg* CPropertyBar::CurrentPanel() const
{
    QWidget* page = m_tabs->currentWidget();
    // Null for the blank page and for an empty tab widget, so the refresh methods do nothing then.
    return page != nullptr && page != m_blankPage ? dynamic_cast<GUT_BasePanelDlg*>(page) : nullptr;
}

void CPropertyBar::UpdateCurrentPanel()
{
    if (GUT_BasePanelDlg* panel = CurrentPanel()) {
        panel->Refresh();
    }
}

void CPropertyBar::UpdateCurrentPanelForFrameChange()
{
    if (GUT_BasePanelDlg* panel = CurrentPanel()) {
        panel->RefreshForFrameChange();
    }
}

void CPropertyBar::UpdateForCurrentSelection()
{
    // Sends itself the notice of a changed selection, code 1, so both paths choose the group
    // alike. The handler does not read the second value.
    OnUpdateCellIterator(AS_CellIteratorObserverData{1, -1});
}

void RegisterPropertyBarCreator()
{
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_propertyBar), [](QWidget* parent) -> QWidget* {
        auto* bar = new CPropertyBar(parent, QDS_PanelCreators::s_propertyBar);
        // Reads the open project when the bar is built, not when the creator is installed. If
        // there is none, the bar starts with the blank tab.
        bar->SetWorkingDoc(CAnimationSetObj::s_pAS);
        return bar;
    });
}
