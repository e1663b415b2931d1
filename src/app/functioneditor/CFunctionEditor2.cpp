/*
 * Edits one function of the current peg or camera level in a window with a curve view, rulers and
 * value panels. InitForLevel picks the kind, an InitFor method builds the adapter over the level's
 * function box, and ResetForCurrent hands it to the widgets. The edited function lives in the
 * level itself, while a backup holds its state before the edit. ApplyChanges puts the backup back,
 * gives the edited function to an undoable command and takes a new backup. Notices from the scene
 * lead back to InitForLevel, except while m_applying is set.
 */
#include "app/functioneditor/CFunctionEditor2.h"

#include "app/functioneditor/CCurvePickerDlg.h"
#include "app/functioneditor/CReshapeDlg.h"
#include "app/functioneditor/CRuler.h"
#include "app/functioneditor/CToolsDlg.h"
#include "app/functioneditor/CViewArea.h"
#include "document/commands/DC_CameraElementCommand.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/motion/C3DFunctionAdapter.h"
#include "document/motion/CFOVFunctionAdapter.h"
#include "document/motion/CRotationFunctionAdapter.h"
#include "document/motion/CScaleFunctionAdapter.h"
#include "document/motion/CShearingFunctionAdapter.h"
#include "document/motion/CVelocityFunctionAdapter.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/dialogs/UI_DialogController.h"
#include "uikit/resources/RM_GetResource.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <numbers>

namespace CFunctionEditor2_Impl {
constexpr char kEditorStrings[] = "SceneUI_Strings";
constexpr int kEditorMargin = 11;
constexpr int kEditorSpacing = 6;
constexpr int kEditorMinimumSize = 200;
constexpr int kEditorZoomSliderLength = 100;
constexpr int kEditorNoPegCommand = -1;

// What labels the vertical ruler.
enum class EditorVUnit
{
    none,
    scaleFactor,
    angle,
    percent,
    coordinate,
};

QString EditorText(const char* key)
{
    return UT_LoadString(UT_String(key), kEditorStrings).ToQString();
}

QLabel* EditorCentredLabel(const char* key, QWidget* parent)
{
    auto* label = new QLabel(EditorText(key), parent);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}
} // namespace CFunctionEditor2_Impl

using namespace CFunctionEditor2_Impl;

// What differs between the kinds of function without needing code: window title, ruler unit, peg
// command, the notice sent after a change, and the height of the view in each angle unit. Kinds
// that are no angle have the same height in both.
struct CFunctionEditor2::KindFacts
{
    const char* titleKey;
    EditorVUnit vUnit;
    int pegCommand;
    AS_DopeSheetUpdateData::enNotifKind notifKind;
    double extentDegrees;
    double extentRadians;
};

// The kind is used as the row index, so the rows must stay in the numeric order of
// enSPFunctionType. A new kind needs its row at the matching place, and the range test below has
// to cover it.
const CFunctionEditor2::KindFacts& CFunctionEditor2::FactsOf(enSPFunctionType kind)
{
    using Peg = DC_UpdatePegCommand;
    using Data = AS_DopeSheetUpdateData;
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    static const KindFacts kFacts[] = {
        {"IDS_SUI_EMPTY_FUNCTION_EDITOR_DLG_TITLE", EditorVUnit::none, kEditorNoPegCommand, Data::kKeyFramesChanged, 10,
         10},
        {"IDS_SUI_VSCALE_FUNCTION_EDITOR_DLG_TITLE", EditorVUnit::scaleFactor, Peg::eScaleNS, Data::kKeyFramesChanged,
         5, 5},
        {"IDS_SUI_HSCALE_FUNCTION_EDITOR_DLG_TITLE", EditorVUnit::scaleFactor, Peg::eScaleEW, Data::kKeyFramesChanged,
         5, 5},
        {"IDS_SUI_ROTATION_FUNCTION_EDITOR_DLG_TITLE", EditorVUnit::angle, Peg::eRotation, Data::kKeyFramesChanged, 360,
         kTwoPi},
        {"IDS_SUI_SKEWING_FUNCTION_EDITOR_DLG_TITLE", EditorVUnit::angle, Peg::eSkew, Data::kKeyFramesChanged, 360,
         kTwoPi},
        {"IDS_SUI_VELOCITY_FUNCTION_EDITOR_DLG_TITLE", EditorVUnit::percent, Peg::eVelocity, Data::kPegUpdated, 100,
         100},
        // The field of view has no kind of its own among the notices: the camera's is sent.
        {"IDS_SUI_FOV_FUNCTION_EDITOR_DLG_TITLE", EditorVUnit::angle, kEditorNoPegCommand, Data::kCameraUpdated, 150,
         2},
        {"IDS_SUI_MOTION_DLG_TITLE", EditorVUnit::coordinate, Peg::eMotionPath, Data::kKeyFramesChanged, 6, 6},
        {"IDS_SUI_PIVOT_DLG_TITLE", EditorVUnit::coordinate, Peg::ePivotPath, Data::kKeyFramesChanged, 6, 6},
    };
    // A value outside the range gets the row of the empty editor, so callers can use the reference
    // without a test.
    const int index = kind >= eSPNoFunction && kind <= eSPPivotPath ? kind : eSPNoFunction;
    return kFacts[index];
}

// Builds the window and shows the current level, but does not start observing: notices arrive only
// after AddObservers.
CFunctionEditor2::CFunctionEditor2(CAnimationSetObj* animSet, SPO_SettingsMgr* settings, QWidget* parent)
    : QMainWindow(parent), m_animSet(animSet), m_settingsMgr(settings),
      m_notif(AS_DopeSheetUpdateData::kSettingsChanged, 9), m_prefs(PR_Preferences::GetInstance())
{
    setObjectName(QStringLiteral("FunctionEditor"));
    // Read before InitLayout, which sets the check box from it.
    m_syncFrame = PreferenceOf("Scene", "SyncFrame", 1) != 0;
    m_currentFrame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    setMinimumSize(kEditorMinimumSize, kEditorMinimumSize);
    InitLayout();
    UI_DialogController::LoadToolTips(this);
    m_viewArea->SetWindowPosition(0, 0, 10, 10);
    m_viewArea->AdjustWindowPosition();
    // Comes last because it fills the picker, the tools, the view and the rulers, which InitLayout
    // has to have created.
    InitForLevel(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr());
}

// Detaches first, so that no notice can reach an editor that is already partly taken down.
CFunctionEditor2::~CFunctionEditor2()
{
    RemoveObservers();
    // The view is a child widget and is deleted by the base class after the members are gone, so
    // it has to let go of the adapter here.
    m_viewArea->SetAdapter(nullptr);
    m_function = nullptr;
    m_adapter.reset();
    DeleteBackups();
    m_prefs->StoreUserPref(UT_String("Scene"), UT_String("SyncFrame"), m_syncFrame ? 1 : 0);
}

void CFunctionEditor2::AddObservers()
{
    // A second call does nothing, so the observers are attached once. Without an animation set
    // nothing is attached and m_observing stays false, which is why RemoveObservers can use
    // m_animSet untested.
    if (m_observing || m_animSet == nullptr)
        return;
    m_animSet->GetDopeSheetNotifProxy()->AttachObserver(this);
    AS_GlobalCellIteratorObservable.AttachObserver(this);
    m_observing = true;
}

void CFunctionEditor2::RemoveObservers()
{
    if (!m_observing)
        return;
    m_animSet->GetDopeSheetNotifProxy()->DetachObserver(this);
    AS_GlobalCellIteratorObservable.DetachObserver(this);
    m_observing = false;
}

int CFunctionEditor2::PreferenceOf(const char* section, const char* entry, int fallback) const
{
    return m_prefs->LoadUserPref(UT_String(section), UT_String(entry), fallback);
}

bool CFunctionEditor2::AngleInRadians() const
{
    // 0, or no stored entry, means degrees; another number means radians. It is read anew at each
    // call, so a changed preference counts from the next use.
    return PreferenceOf("UIUnits", "angleUnit", 0) != 0;
}

// --- layout ---------------------------------------------------------------------------------------------------------

void CFunctionEditor2::InitLayout()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    m_layout = new QVBoxLayout(central);
    m_layout->setContentsMargins(kEditorMargin, kEditorMargin, kEditorMargin, kEditorMargin);
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);

    // The bar of tools and choices.
    auto* bar = new QGridLayout;
    bar->setSpacing(0);
    m_toolsLabel = EditorCentredLabel("IDS_SUI_TOOLSDLG_LABEL", central);
    m_curvePickerLabel = EditorCentredLabel("IDS_SUI_CURVEPICKERDLG_LABEL", central);
    m_curveTypeLabel = EditorCentredLabel("IDS_SUI_CURVETYPEDLG_LABEL", central);
    m_reshapeLabel = EditorCentredLabel("IDS_SUI_RESHAPEDLG_LABEL", central);
    m_projectionLabel = EditorCentredLabel("IDS_SUI_PROJECTIONDLG_LABEL", central);
    m_tools = new CToolsDlg(central);
    m_curvePicker = new CCurvePickerDlg(central, "curvePicker");
    m_curveType = new CCurveTypeDlg(static_cast<enSPCurveType>(m_initialCurveType), central, "curveType");
    m_reshape = new CReshapeDlg(central);
    m_projection = new CProjectionDlg(central);
    bar->addWidget(m_toolsLabel, 0, 0);
    bar->addWidget(m_curvePickerLabel, 0, 2);
    bar->addWidget(m_curveTypeLabel, 0, 4);
    bar->addWidget(m_reshapeLabel, 0, 6);
    bar->addWidget(m_projectionLabel, 0, 7);
    bar->addWidget(m_tools, 1, 0);
    bar->addWidget(m_curvePicker, 1, 2);
    bar->addWidget(m_curveType, 1, 4);
    bar->addWidget(m_reshape, 1, 6, Qt::AlignHCenter);
    bar->addWidget(m_projection, 1, 7);
    // The odd columns hold no widget. They share the spare width and so keep the tools, the two
    // combos and the reshape group apart.
    for (int column : {1, 3, 5})
        bar->setColumnStretch(column, 1);
    m_layout->addLayout(bar);
    m_layout->addSpacing(kEditorSpacing);

    // The curve with its rulers, scroll bars and zoom sliders.
    auto* outer = new QGridLayout;
    outer->setSpacing(0);
    auto* curve = new QGridLayout;
    curve->setSpacing(0);
    m_hRuler = new CRuler(false, central, "hRuler");
    m_vRuler = new CRuler(true, central, "vRuler");
    m_viewArea = new CViewArea(m_hRuler, m_vRuler, this, central, "viewArea");
    curve->addWidget(new QWidget(central), 0, 0);
    curve->addWidget(m_hRuler, 0, 1);
    curve->addWidget(m_vRuler, 1, 0);
    curve->addWidget(m_viewArea, 1, 1);
    outer->addLayout(curve, 0, 0);
    auto* horizontal = new QHBoxLayout;
    m_hScroll = new QScrollBar(Qt::Horizontal, central);
    m_hScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_hZoom = new QSlider(Qt::Horizontal, central);
    m_hZoom->setFixedWidth(kEditorZoomSliderLength);
    horizontal->addWidget(m_hScroll);
    horizontal->addWidget(m_hZoom);
    outer->addLayout(horizontal, 1, 0);
    auto* vertical = new QVBoxLayout;
    m_vScroll = new QScrollBar(Qt::Vertical, central);
    m_vScroll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_vZoom = new QSlider(Qt::Vertical, central);
    m_vZoom->setFixedHeight(kEditorZoomSliderLength);
    vertical->addWidget(m_vScroll);
    vertical->addWidget(m_vZoom);
    outer->addLayout(vertical, 0, 1);
    auto* magnifier = new QLabel(central);
    magnifier->setPixmap(QPixmap::fromImage(RM_LoadImage(UT_String("icons/magnifier.png"))));
    outer->addWidget(magnifier, 1, 1);
    // The stretch factor gives the spare height to the curve, while the bar above and the values
    // below keep theirs.
    m_layout->addLayout(outer, 1);
    m_layout->addSpacing(kEditorSpacing);

    // The values and the two check boxes.
    auto* bottom = new QHBoxLayout;
    m_values = new CValuesDlg(central);
    m_values1D = new C1DValuesDlg(central);
    bottom->addWidget(m_values);
    bottom->addWidget(m_values1D);
    bottom->addStretch(1);
    auto* boxes = new QVBoxLayout;
    m_syncFrameBox = new QCheckBox(EditorText("IDS_SUI_CHECKBOX_SYNC_FRAME"), central);
    m_syncFrameBox->setObjectName(QStringLiteral("syncFrame"));
    m_syncFrameBox->setChecked(m_syncFrame);
    m_constantKeyBox = new QCheckBox(EditorText("IDS_SUI_CHECKBOX_CONSTANT_KEY_FRAME"), central);
    m_constantKeyBox->setObjectName(QStringLiteral("constantKeyFrame"));
    boxes->addWidget(m_syncFrameBox);
    boxes->addWidget(m_constantKeyBox);
    bottom->addLayout(boxes);
    m_layout->addLayout(bottom);

    connect(m_tools, &CToolsDlg::ToolBtnClicked, this, &CFunctionEditor2::OnToolBtnClicked);
    // activated comes only from a choice by the user. Refilling the combo or calling SelectCurve
    // from code therefore does not run OnCurveChanged, which matters because InitForLevel refills
    // it at each call.
    connect(m_curvePicker, &QComboBox::activated, this, &CFunctionEditor2::OnCurveChanged);
    connect(m_curveType, &QComboBox::activated, this, &CFunctionEditor2::OnCurveTypeChanged);
    connect(m_projection, &CProjectionDlg::pressed, this, &CFunctionEditor2::OnProjectionChanged);
    connect(m_reshape, &CReshapeDlg::ReshapeClicked, this, &CFunctionEditor2::OnReshapeClicked);
    connect(m_viewArea, &CViewArea::ViewAreaSelChanged, this, &CFunctionEditor2::OnViewAreaSelChanged);
    connect(m_viewArea, &CViewArea::ViewAreaExpand, this, &CFunctionEditor2::OnViewAreaExpand);
    // Unlike the combos, scroll bars and sliders emit valueChanged for changes made by code too,
    // so these four slots also run when the editor itself moves a bar or a slider.
    connect(m_hScroll, &QScrollBar::valueChanged, this, &CFunctionEditor2::OnHScrollBarValueChanged);
    connect(m_vScroll, &QScrollBar::valueChanged, this, &CFunctionEditor2::OnVScrollBarValueChanged);
    connect(m_hZoom, &QSlider::valueChanged, this, &CFunctionEditor2::OnHSliderValueChanged);
    connect(m_vZoom, &QSlider::valueChanged, this, &CFunctionEditor2::OnVSliderValueChanged);
    connect(m_values, &CValuesDlg::ValuesChanged, this, &CFunctionEditor2::OnValuesChanged);
    connect(m_values1D, &C1DValuesDlg::ValuesChanged, this, &CFunctionEditor2::On1DValuesChanged);
    // clicked is not emitted by setChecked, so setting a box from code does not count as a choice
    // by the user.
    connect(m_syncFrameBox, &QCheckBox::clicked, this, &CFunctionEditor2::OnCheckBoxSyncFrame);
    connect(m_constantKeyBox, &QCheckBox::clicked, this, &CFunctionEditor2::OnCheckBoxConstantKeyframe);
    m_curveType->setWhatsThis(UT_LoadString(UT_String("IDS_WHATSTHIS_F1DE_CURVETYPE"), "UI_HelpStrings").ToQString());
    m_reshape->setWhatsThis(UT_LoadString(UT_String("IDS_WHATSTHIS_F1DE_RESHAPE"), "UI_HelpStrings").ToQString());
}

// --- the level and its kind -----------------------------------------------------------------------------------------

AS_PegLevelObj* CFunctionEditor2::Peg() const
{
    // Gives null for a null level as well as for a level of another class, so callers need just
    // one test.
    return dynamic_cast<AS_PegLevelObj*>(m_level);
}

AS_CameraLevelObj* CFunctionEditor2::Camera() const
{
    return dynamic_cast<AS_CameraLevelObj*>(m_level);
}

// Shows the given level, which may be null. A new level gets its adapter, its backup and a framed
// view. For the same peg the adapter normally stays and only the widgets are set up again, with
// the scroll position and zoom kept. A camera or an empty editor is set up afresh at each call.
void CFunctionEditor2::InitForLevel(AS_DopeSheetLevelObj* level)
{
    // Compared before m_level is overwritten; both the choice of kind and the framing at the end
    // depend on it.
    const bool changed = level != m_level;
    m_level = level;
    if (AS_PegLevelObj* peg = Peg(); peg != nullptr && peg->GetPegCommon() != nullptr) {
        const bool proportional = peg->GetPegCommon()->GetAttributes().proportionalScaling;
        m_curvePicker->EnableCurvePicker(true, CCurvePickerDlg::ePeg, proportional);
        m_startFrame = peg->GetStartFrame();
        // A proportional peg has no north-south scale to show. This is tested even for an
        // unchanged level, since the peg may have become proportional while that curve was open;
        // the editor then moves to the east-west scale and remembers it.
        if (proportional && m_rememberedKind == eSPScaleNS) {
            InitForScaling(true);
            m_rememberedKind = eSPScaleEW;
        } else if (changed) {
            // The kind last shown carries over to the next peg: after rotation on one peg, the
            // next opens on rotation. The field of view belongs to cameras, so coming from one the
            // peg opens on its motion path, which is also the default and so needs no case here.
            const bool known = m_rememberedKind >= eSPScaleNS && m_rememberedKind <= eSPPivotPath &&
                               m_rememberedKind != eSPFieldOfView && m_rememberedKind != eSPMotionPath;
            InitForKind(known ? m_rememberedKind : eSPMotionPath);
        }
    } else if (AS_CameraLevelObj* camera = Camera()) {
        m_curvePicker->EnableCurvePicker(true, CCurvePickerDlg::eCamera, false);
        m_startFrame = camera->FirstFrame();
        InitForFOV();
    } else {
        m_curvePicker->EnableCurvePicker(true, CCurvePickerDlg::eNoFunction, false);
        m_startFrame = 0;
        InitForEmpty();
    }
    // Both flags are the same here: a new level is framed afresh, a known one keeps its window.
    ResetForCurrent(changed, changed);
}

// Sets up one of the peg's functions. The methods called leave the editor as it was when the level
// is no peg or has no common data, and the widgets follow only with ResetForCurrent.
void CFunctionEditor2::InitForKind(enSPFunctionType kind)
{
    switch (kind) {
    case eSPNoFunction:
        InitForEmpty();
        break;
    case eSPScaleNS:
        InitForScaling(false);
        break;
    case eSPScaleEW:
        InitForScaling(true);
        break;
    case eSPRotationAngle:
        InitForRotation();
        break;
    case eSPSkewingAngle:
        InitForSkewing();
        break;
    case eSPVelocity:
        InitForVelocity();
        break;
    case eSPMotionPath:
        InitForMotion();
        break;
    case eSPPivotPath:
        InitForPivotPath();
        break;
    // The field of view is the camera's only function: a camera sets it up itself.
    case eSPFieldOfView:
        break;
    }
}

// First of three steps, before SetAdapter and FinishKind: FinishKind and the box lookups read
// m_kind. The lock tool is offered for the motion path and in the empty editor, so a pivot path is
// 1D but hides it.
void CFunctionEditor2::BeginKind(enSPFunctionType kind)
{
    m_kind = kind;
    m_is1D = kind == eSPMotionPath || kind == eSPPivotPath;
    m_hideLockTool = kind != eSPMotionPath && kind != eSPNoFunction;
}

void CFunctionEditor2::SetAdapter(std::unique_ptr<CFunctionAdapterBase> adapter)
{
    // The view must not keep the adapter that goes.
    m_viewArea->SetAdapter(nullptr);
    // m_function points into m_adapter without owning it. It stays null until ResetForCurrent sets
    // it to the new adapter.
    m_function = nullptr;
    m_adapter = std::move(adapter);
}

// Last step of setting up a kind: prepares the notice, stores the peg's offsets, chooses the unit
// labels and the curve types on offer, and takes the backup. It relies on m_level and m_kind being
// set already.
void CFunctionEditor2::FinishKind(double pegEW, double pegNS, double pegFB)
{
    const KindFacts& facts = FactsOf(m_kind);
    m_notif.m_category = AS_DopeSheetUpdateData::kScenePlanningCategory;
    m_notif.m_kind = facts.notifKind;
    m_notif.m_level = m_level;
    m_pegPosition = C3DPoint(static_cast<float>(pegEW), static_cast<float>(pegNS), static_cast<float>(pegFB));
    m_hUnit = UT_LoadString(UT_String("IDS_SUI_FRAMES"), kEditorStrings);
    switch (facts.vUnit) {
    case EditorVUnit::scaleFactor:
        m_vUnit = UT_LoadString(UT_String("IDS_SUI_SCALE_FACTOR"), kEditorStrings);
        break;
    case EditorVUnit::angle:
        m_vUnit = UT_LoadString(UT_String(AngleInRadians() ? "IDS_SUI_RADIAN" : "IDS_SUI_DEGREE"), kEditorStrings);
        break;
    case EditorVUnit::percent:
        m_vUnit = UT_String("%");
        break;
    case EditorVUnit::coordinate:
        GetPrefCoordinateString(m_vUnit);
        break;
    case EditorVUnit::none:
        m_vUnit = UT_String();
        break;
    }
    const bool scale = m_kind == eSPScaleNS || m_kind == eSPScaleEW;
    // Only the two scales can change their curve type; for them spline and velocity based are
    // offered. The other single functions offer the spline alone, and the paths none.
    m_curveTypeEnabled = scale;
    m_offerInterpolation = false;
    m_offerSpline = !m_is1D;
    m_offerVelocityBased = scale;
    m_initialCurveType = 1;
    // A backup of the previous kind must not survive, because ApplyPegChanges would put it into
    // the box of the new one.
    DeleteBackups();
    TakeBackup();
}

// Gives the box rather than the function, so that a caller can exchange what it holds. Null means
// that the kind is no single function of a peg; callers then try PathBoxOfKind. The peg must have
// its common data, which the callers check first.
CFunctionBox* CFunctionEditor2::BoxOfKind(AS_PegLevelObj& peg) const
{
    AS_CommonPegLevel::Attributes& f = peg.GetPegCommon()->GetAttributes();
    switch (m_kind) {
    case eSPScaleNS:
        return &f.scaleNS;
    case eSPScaleEW:
        return &f.scaleEW;
    case eSPRotationAngle:
        return &f.rotationAngle;
    case eSPSkewingAngle:
        return &f.skewingAngle;
    case eSPVelocity:
        return &f.velocity;
    default:
        return nullptr;
    }
}

C3DFunctionBox* CFunctionEditor2::PathBoxOfKind(AS_PegLevelObj& peg) const
{
    AS_CommonPegLevel::Attributes& f = peg.GetPegCommon()->GetAttributes();
    if (m_kind == eSPMotionPath)
        return &f.motionPath;
    return m_kind == eSPPivotPath ? &f.pivotPath : nullptr;
}

// Does not go through FinishKind, as there is no function to back up. m_notif keeps its previous
// content, and UpdateFunctionObservers sends nothing for this kind.
void CFunctionEditor2::InitForEmpty()
{
    BeginKind(eSPNoFunction);
    m_hideLockTool = false;
    // A null adapter leaves the view and m_function empty, so code that uses m_function has to
    // test it.
    SetAdapter(nullptr);
    m_pegPosition = C3DPoint(0, 0, 0);
    m_hUnit = UT_LoadString(UT_String("IDS_SUI_FRAMES"), kEditorStrings);
    m_vUnit = UT_String();
    m_curveTypeEnabled = false;
    m_offerInterpolation = false;
    m_offerSpline = true;
    m_offerVelocityBased = false;
    DeleteBackups();
}

void CFunctionEditor2::InitForScaling(bool horizontal)
{
    AS_PegLevelObj* peg = Peg();
    if (peg == nullptr || peg->GetPegCommon() == nullptr)
        return;
    AS_CommonPegLevel::Attributes& f = peg->GetPegCommon()->GetAttributes();
    // On a proportional peg a request for the north-south scale also ends at the east-west one, so
    // the kind and the box edited stay in step.
    const bool eastWest = horizontal || f.proportionalScaling;
    BeginKind(eastWest ? eSPScaleEW : eSPScaleNS);
    // Besides the scale, the adapter gets the peg's velocity box.
    SetAdapter(std::make_unique<CScaleFunctionAdapter>(eastWest ? &f.scaleEW : &f.scaleNS, &f.velocity));
    FinishKind(0, 0, 0);
}

void CFunctionEditor2::InitForRotation()
{
    if (AS_PegLevelObj* peg = Peg(); peg != nullptr && peg->GetPegCommon() != nullptr) {
        BeginKind(eSPRotationAngle);
        SetAdapter(std::make_unique<CRotationFunctionAdapter>(&peg->GetPegCommon()->GetAttributes().rotationAngle));
        FinishKind(0, 0, 0);
    }
}

void CFunctionEditor2::InitForSkewing()
{
    if (AS_PegLevelObj* peg = Peg(); peg != nullptr && peg->GetPegCommon() != nullptr) {
        BeginKind(eSPSkewingAngle);
        SetAdapter(std::make_unique<CShearingFunctionAdapter>(&peg->GetPegCommon()->GetAttributes().skewingAngle));
        FinishKind(0, 0, 0);
    }
}

void CFunctionEditor2::InitForVelocity()
{
    if (AS_PegLevelObj* peg = Peg(); peg != nullptr && peg->GetPegCommon() != nullptr) {
        BeginKind(eSPVelocity);
        SetAdapter(std::make_unique<CVelocityFunctionAdapter>(&peg->GetPegCommon()->GetAttributes().velocity));
        FinishKind(0, 0, 0);
    }
}

void CFunctionEditor2::InitForFOV()
{
    AS_CameraLevelObj* camera = Camera();
    if (camera == nullptr)
        return;
    // A constant field of view has no curve to edit, so the editor is shown empty although the
    // level is a camera.
    if (camera->IsConstantFOV()) {
        InitForEmpty();
        return;
    }
    BeginKind(eSPFieldOfView);
    SetAdapter(std::make_unique<CFOVFunctionAdapter>(&camera->GetFOVFunctionBox()));
    FinishKind(0, 0, 0);
}

void CFunctionEditor2::InitForMotion()
{
    if (AS_PegLevelObj* peg = Peg(); peg != nullptr && peg->GetPegCommon() != nullptr) {
        BeginKind(eSPMotionPath);
        // Starts on the X axis of the path; the adapter presents one coordinate at a time.
        SetAdapter(std::make_unique<C3DFunctionAdapter>(&peg->GetPegCommon()->GetAttributes().motionPath, false,
                                                        C3DFunctionAdapter::eAxisX));
        const AS_PegLevelObj::Attributes& a = peg->GetAttributes();
        FinishKind(a.offsetEW, a.offsetNS, a.offsetFB);
    }
}

void CFunctionEditor2::InitForPivotPath()
{
    if (AS_PegLevelObj* peg = Peg(); peg != nullptr && peg->GetPegCommon() != nullptr) {
        BeginKind(eSPPivotPath);
        SetAdapter(std::make_unique<C3DFunctionAdapter>(&peg->GetPegCommon()->GetAttributes().pivotPath, false,
                                                        C3DFunctionAdapter::eAxisX));
        const AS_PegLevelObj::Attributes& a = peg->GetAttributes();
        FinishKind(a.offsetEW, a.offsetNS, a.offsetFB);
    }
}

// Brings the widgets in line with the kind and adapter just set up. Resetting both directions fits
// the curve into the window, resetting only Y goes to the kind's standard height, and with neither
// the window stays where it is.
void CFunctionEditor2::ResetForCurrent(bool resetX, bool resetY)
{
    using SUI_FECommon::enFEDTools_t;
    // The empty editor is not remembered, so passing over a level without a function keeps the
    // choice: rotation, an empty level, then a peg opens on rotation again. A camera's field of
    // view does replace it.
    if (m_kind != eSPNoFunction)
        m_rememberedKind = m_kind;
    m_useAngle = false;
    m_convert = false;
    m_fromUnit = m_toUnit = 0;
    m_pegOffset = 0.0f;
    // From here on the edits reach the new adapter; SetAdapter had left this pointer null.
    m_function = m_adapter.get();
    m_currentFrame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    RefreshWindowName();

    const bool shown = m_kind != eSPNoFunction;
    for (QWidget* control : std::initializer_list<QWidget*>{m_hScroll, m_vScroll, m_hZoom, m_vZoom})
        control->setEnabled(shown);
    // The loop counts through the tools, so it needs FED_SELECT to FED_LOCKINTIME to be
    // consecutive values. Selection and grid stay usable in the empty editor, while adding and
    // deleting points start disabled for each kind.
    for (int tool = SUI_FECommon::FED_SELECT; tool <= SUI_FECommon::FED_LOCKINTIME; ++tool) {
        const bool always = tool == SUI_FECommon::FED_SELECT || tool == SUI_FECommon::FED_GRID;
        const bool keyTool = tool == SUI_FECommon::FED_ADDPOINT || tool == SUI_FECommon::FED_DELETEPOINT;
        m_tools->EnableButton(static_cast<enFEDTools_t>(tool), !keyTool && (shown || always));
    }
    // The user's tool survives a change of level or kind. It falls back to selection on the first
    // reset and when there is nothing to edit.
    if (!shown || m_firstReset) {
        m_currentTool = SUI_FECommon::FED_SELECT;
        m_firstReset = false;
        m_viewArea->SetTool(m_currentTool);
    }
    m_tools->ToggleButton(m_currentTool, true);

    // The view is put back to a plain state before it gets the adapter: no offset, no conversion,
    // no sign labels. The kind's own initialisation follows and may change these again.
    m_viewArea->InitArea(false);
    m_viewArea->ActivateHRuler(m_hUnit);
    m_viewArea->ActivateVRuler(m_vUnit);
    m_viewArea->SetNegPosLabel(false, UT_String(), UT_String());
    m_viewArea->SetPegOffset(0);
    m_viewArea->SetStartFrame(m_startFrame);
    m_viewArea->Set1DEditor(m_is1D);
    m_viewArea->SetAdapter(m_function);
    m_viewArea->SetConversionParameter(false, 0, 0);
    m_viewArea->SetUseAngleForConversion(false);
    m_tools->ShowButton(SUI_FECommon::FED_LOCKINTIME, !m_hideLockTool);

    if (m_is1D)
        OnInitDialog1DEditor();
    else
        OnInitDialogFunctionEditor();
    if (m_kind == eSPMotionPath)
        m_viewArea->AddPegOffset();
    // Refilling the picker made its first entry current, so the kind really shown has to be
    // selected again.
    m_curvePicker->SelectCurve(m_kind);

    double x = 0, y = 0, w = 0, h = 0;
    m_viewArea->GetWindowPosition(x, y, w, h);
    double tx = 0, ty = 0;
    m_viewArea->GetTranslate(tx, ty);
    if (resetX && resetY) {
        // A curve comes framed as the fit button frames it, whatever the view showed before.
        OnToolBtnClicked(SUI_FECommon::FED_FITWINDOW);
    } else if (resetY) {
        // The horizontal position and width stay, while the vertical range starts at 0 and takes
        // the kind's height: rotation gets 0 to 360 in degrees, or 0 to about 6.28 in radians.
        const KindFacts& facts = FactsOf(m_kind);
        m_viewArea->SetTranslate(tx, 0);
        m_viewArea->SetWindowPosition(x, 0, w, AngleInRadians() ? facts.extentRadians : facts.extentDegrees);
    }
    // Done after the framing, so that the selection is made in the window finally shown.
    SelectAtFrame(m_currentFrame);
    OnViewAreaExpand();
    RefreshControls();
    m_viewArea->update();
}

// A lighter update than ResetForCurrent: adapter, tool and window stay, and the view only reads
// its data again.
void CFunctionEditor2::Refresh()
{
    m_pegOffset = 0.0f;
    RefreshWindowName();
    m_viewArea->SetStartFrame(m_startFrame);
    m_viewArea->UpdateData();
    if (m_kind == eSPMotionPath)
        m_viewArea->AddPegOffset();
    RefreshControls();
}

void CFunctionEditor2::RefreshWindowName()
{
    const KindFacts& facts = FactsOf(m_kind);
    const UT_String format = UT_LoadString(UT_String(facts.titleKey), kEditorStrings);
    // The empty editor's title has no place for a name, so it is shown as loaded; the others get
    // the level's name put in.
    if (m_kind == eSPNoFunction || m_level == nullptr)
        m_title = format;
    else
        m_title = UT_FormatMessage(format, m_level->GetLevelName());
    setWindowTitle(m_title.ToQString());
}

void CFunctionEditor2::GetPrefCoordinateString(UT_String& label) const
{
    static const char* const kLabels[] = {"IDS_SUI_CM", "IDS_SUI_INCH", "IDS_SUI_WU"};
    // The default 3 lies past the table on purpose of the test below: 1 gives inches, while 3, -1
    // or another unknown number gives fields.
    const int unit = PreferenceOf("UIUnits", "coordinateUnit", 3);
    label = UT_LoadString(UT_String(unit >= 0 && unit <= 2 ? kLabels[unit] : "IDS_SUI_FIELD"), kEditorStrings);
}

// --- units ------------------------------------------------------------------------------------------------------

double CFunctionEditor2::FtoD(double v) const
{
    // Without a conversion the number passes through unchanged. Otherwise the view computes it, so
    // that the panels and the drawn curve use the same units.
    if (!m_convert)
        return v;
    return m_viewArea->FtoD(v);
}

double CFunctionEditor2::DtoF(double v) const
{
    if (!m_convert)
        return v;
    return m_viewArea->DtoF(v);
}

// The editor keeps its own copy of the settings because m_convert decides whether the view is
// asked at all. Setting only one side would make the fields and the curve disagree.
void CFunctionEditor2::SetConversionParameter(bool convert, short from, short to)
{
    m_convert = convert;
    m_fromUnit = from;
    m_toUnit = to;
    m_viewArea->SetConversionParameter(convert, from, to);
}

void CFunctionEditor2::SetUseAngleForConversion(bool useAngle)
{
    m_useAngle = useAngle;
    m_viewArea->SetUseAngleForConversion(useAngle);
}

// --- backup and apply -----------------------------------------------------------------------------------------------

void CFunctionEditor2::DeleteBackups()
{
    m_backup.reset();
    m_backup3D.reset();
}

// Copies the function as it is now, the state an undo returns to. One of the two backups is
// filled, depending on whether the kind is a single function or a path. With no level, or nothing
// in the box, both stay null and the apply methods then run no command. Callers clear the old
// backups first.
void CFunctionEditor2::TakeBackup()
{
    if (AS_PegLevelObj* peg = Peg(); peg != nullptr && peg->GetPegCommon() != nullptr) {
        if (CFunctionBox* box = BoxOfKind(*peg); box != nullptr && box->Get() != nullptr)
            m_backup = box->Get()->Duplicate(true);
        else if (C3DFunctionBox* path = PathBoxOfKind(*peg); path != nullptr && path->Get() != nullptr)
            m_backup3D = path->Get()->Duplicate(true);
    } else if (AS_CameraLevelObj* camera = Camera(); camera != nullptr && m_kind == eSPFieldOfView) {
        if (CFunctionBase* fov = camera->GetFOVFunctionBox().Get())
            m_backup = fov->Duplicate(true);
    }
}

void CFunctionEditor2::BackupFunction(bool discardOld)
{
    // Without discardOld the old backup has already gone to the command just executed: nothing is left to delete.
    (void)discardOld;
    // The state just applied becomes the starting point of the next edit, so each edit is undone
    // by itself.
    DeleteBackups();
    TakeBackup();
}

// Turns the edit already made in the peg into an undoable command. False means that there was
// nothing to exchange; the peg is then untouched and no command has run.
bool CFunctionEditor2::ApplyPegChanges(AS_PegLevelObj& peg, bool checkLastKey)
{
    const KindFacts& facts = FactsOf(m_kind);
    DC_UpdatePegCommand::stPegData_t data;
    // The peg gets its function as it was back, and the command the edited one, which it installs again.
    if (CFunctionBox* box = BoxOfKind(peg); box != nullptr && m_backup != nullptr) {
        std::unique_ptr<CFunctionBase> edited = box->Release();
        // Moves the backup away, so m_backup is null until ApplyChanges takes a new one.
        box->Set(std::move(m_backup));
        // The box now holds another function object, so the connections between the peg's
        // functions are set up again before the command runs.
        peg.GetPegCommon()->GetAttributes().InitFunctionConnections();
        data.newFunction = edited.release();
        // Tells the command whether the east-west scale stands for both directions.
        if (m_kind == eSPScaleEW)
            data.flagA = peg.GetPegCommon()->GetAttributes().proportionalScaling ? 1 : 0;
    } else if (C3DFunctionBox* path = PathBoxOfKind(peg); path != nullptr && m_backup3D != nullptr) {
        std::unique_ptr<C3DFunction> edited = path->Release();
        path->Set(std::move(m_backup3D));
        peg.GetPegCommon()->GetAttributes().InitFunctionConnections();
        data.new3DFunction = edited.release();
    } else {
        return false;
    }
    bool lastFrame = true;
    // Without the check noSnap is 1. With it, noSnap is 1 only if the view's point is the last: of
    // 5 points, number 4 gives 5 == 4 + 1 and so 1, while number 2 gives 0.
    if (checkLastKey && m_function != nullptr)
        lastFrame = static_cast<int>(m_function->GetPointList().size()) == m_viewArea->GetPointNumber() + 1;
    data.noSnap = lastFrame ? 1 : 0;

    auto command = std::make_unique<DC_UpdatePegCommand>(
        m_animSet, peg.GetLevelId(), static_cast<DC_UpdatePegCommand::enPegDataType>(facts.pegCommand), data,
        m_animSet->GetCurrentDopeSheet()->GetId());
    // The command changes the peg and so brings notices back to this editor. At this moment the
    // backup is used up, and a reload would set the editor up in the middle of the exchange; both
    // observer methods return while the flag is set.
    m_applying = true;
    m_animSet->GetUndoRedoManager()->ExecuteCommand(command.get(), command->GetLabel());
    m_applying = false;
    // Done after a change of each kind, not just of the motion path itself: an edited velocity or
    // scale marks the path as well.
    if (C3DFunction* motion = peg.GetPegCommon()->GetAttributes().motionPath.Get())
        motion->MakeDirty();
    return true;
}

void CFunctionEditor2::ApplyCameraChanges(AS_CameraLevelObj& camera)
{
    // Without a backup there is no earlier state to put back, so the camera keeps its function and
    // no command runs.
    if (m_backup == nullptr)
        return;
    CFunctionBox& box = camera.GetFOVFunctionBox();
    std::unique_ptr<CFunctionBase> edited = box.Release();
    box.Set(std::move(m_backup));
    DC_UpdateCameraCommand::stCAMERA_DATA_t data;
    // The value and the constant flag are passed as they stand; only the function differs from
    // what the camera now holds.
    data.value = camera.GetFOVValue();
    data.flagA = camera.IsConstantFOV() ? 1 : 0;
    // The command owns the edited function from here on: the editor keeps no pointer to it.
    data.function = edited.release();
    DC_UpdateCameraCommand command(m_animSet, camera.GetLevelId(), DC_UpdateCameraCommand::eZoom, data,
                                   m_animSet->GetCurrentDopeSheet()->GetId());
    // The command's own notice would set the camera up again while the edit is half applied.
    m_applying = true;
    m_animSet->GetUndoRedoManager()->ExecuteCommand(&command, command.GetLabel());
    m_applying = false;
}

// The end of each edit, called once the adapter has changed the function. The order is fixed:
// command, new backup, notice to the others, repaint.
void CFunctionEditor2::ApplyChanges(bool checkLastKey)
{
    if (m_animSet == nullptr || m_animSet->GetCurrentDopeSheet() == nullptr)
        return;
    // This range test also relies on the order of enSPFunctionType: the peg's kinds run from the
    // north-south scale to the pivot path, with the camera's field of view among them.
    if (m_kind >= eSPScaleNS && m_kind <= eSPPivotPath && m_kind != eSPFieldOfView) {
        AS_PegLevelObj* peg = Peg();
        if (peg == nullptr || peg->GetPegCommon() == nullptr || !ApplyPegChanges(*peg, checkLastKey))
            return;
    } else if (m_kind == eSPFieldOfView) {
        AS_CameraLevelObj* camera = Camera();
        if (camera == nullptr)
            return;
        ApplyCameraChanges(*camera);
    }
    // The exchange used up the backup. Without a new one the next edit would find none and would
    // not become a command.
    BackupFunction(false);
    UpdateFunctionObservers();
    m_viewArea->update();
}

void CFunctionEditor2::UpdateFunctionObservers()
{
    // m_notif was filled by FinishKind for the kind now shown. In the empty editor it may still
    // name an earlier level, so it is not sent.
    if (m_animSet != nullptr && m_kind != eSPNoFunction)
        m_animSet->GetDopeSheetNotifProxy()->UpdateAllObserver(this, m_notif);
}

// --- observers ------------------------------------------------------------------------------------------------------

void CFunctionEditor2::OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data)
{
    using Data = AS_DopeSheetUpdateData;
    // Notices caused by the editor's own command are dropped; ApplyChanges does the updating
    // itself.
    if (m_applying)
        return;
    auto reload = [this] {
        InitForLevel(m_level);
        // InitForLevel leaves the backup alone when the peg is unchanged. After a change from
        // elsewhere, such as an undo, the backup would be out of date, and the next edit would put
        // that old state back.
        BackupFunction(true);
        m_viewArea->update();
        RefreshControls();
    };
    switch (data.m_category) {
    case Data::kSceneCategory:
        // The level shown belongs to the scene that goes, so the editor lets go of it and of its
        // adapter.
        if (data.m_kind == Data::kSceneAboutToBeDeleted || data.m_kind == Data::kCurrentSceneChanged)
            InitForLevel(nullptr);
        break;
    case Data::kLevelCategory:
        // The level shown may be among those removed, so the current one is asked for again rather
        // than m_level being reused.
        if (data.m_kind == Data::kLevelsRemoved || data.m_kind == Data::kLevelsAdded ||
            data.m_kind == Data::kLevelsCreated)
            InitForLevel(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr());
        else if (data.m_kind == Data::kLevelRenamed)
            RefreshWindowName();
        break;
    case Data::kTimingCategory:
        reload();
        break;
    case Data::kScenePlanningCategory:
        // Changes to other levels do not concern the curve shown, and an empty editor has nothing
        // to reload.
        if (data.m_level != m_level || m_level == nullptr)
            break;
        if (data.m_kind == Data::kKeyFramesChanged || data.m_kind == 30 || data.m_kind == Data::kPegUpdated ||
            data.m_kind == Data::kPivotChanged || data.m_kind == Data::kMotionPathPointDeleted)
            reload();
        else if (data.m_kind == Data::kCameraUpdated)
            InitForLevel(m_level);
        break;
    case Data::kPreferencesCategory:
        m_viewArea->update();
        break;
    default:
        break;
    }
}

void CFunctionEditor2::OnUpdateCellIterator(const AS_CellIteratorObserverData& data)
{
    // Codes other than 1 are ignored. When the code is 1 but the level is the same, InitForLevel
    // keeps the scroll position and zoom.
    if (m_applying || data.m_code != 1)
        return;
    InitForLevel(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr());
}

void CFunctionEditor2::OnUpdateSPSettings(const SPO_SettingsUpdateData&) {}

void CFunctionEditor2::OnCheckBoxSyncFrame()
{
    m_syncFrame = m_syncFrameBox->isChecked();
    // Applies the new choice at once instead of waiting for the next change of frame. The
    // preference itself is written by the destructor.
    SyncFrame();
}

void CFunctionEditor2::EnableConstantKeyFrame(bool enabled)
{
    m_constantKeyBox->setEnabled(enabled);
}

void CFunctionEditor2::SetConstantKeyFrame(bool checked)
{
    // Only shows the state: the box reports clicks alone, so this does not run
    // OnCheckBoxConstantKeyframe and changes no key.
    m_constantKeyBox->setChecked(checked);
}

bool CFunctionEditor2::GetConstantKeyFrame() const
{
    return m_constantKeyBox->isChecked();
}
