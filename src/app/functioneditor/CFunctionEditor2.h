/*
 * Declares the window that shows and edits one function curve, and holds the state its tool
 * panels, rulers and view area share. Level, settings and cell changes arrive through the observer
 * overrides, while gestures in the drawing area arrive through the host overrides. Setting up a
 * kind chooses the adapter and the function on which the display and editing methods then work. An
 * edit is bracketed by a backup before it and an apply after it, so that order matters to any new
 * editing path. Widgets, backups and the current kind live side by side in one object, and a
 * change of level or kind has to keep them in step.
 */
#pragma once

#include "app/functioneditor/C1DValuesDlg.h"
#include "app/functioneditor/CProjectionDlg.h"
#include "app/functioneditor/CValuesDlg.h"
#include "app/functioneditor/SUI_FECommon.h"
#include "app/functioneditor/SUI_FunctionEditorHost.h"
#include "app/functioneditor/SUI_FunctionKinds.h"
#include "document/motion/C3DPoint.h"
#include "document/planning/SPO_SettingsObserverInterface.h"
#include "document/scene/AS_CellIteratorObserverInterface.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "foundation/strings/UT_String.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

// Forward declarations are enough for types used here through pointers, references or smart
// pointers. CValuesDlg, C1DValuesDlg and CProjectionDlg need their full headers instead, because
// their nested enums appear in signatures and a nested enum cannot be declared without its class.
class AS_CameraLevelObj;
class AS_DopeSheetLevelObj;
class AS_PegLevelObj;
class C2DPoint;
class C3DFunction;
class CAnimationSetObj;
class CCurvePickerDlg;
class CCurveTypeDlg;
class CFunctionAdapterBase;
class CFunctionBase;
class CFunctionBox;
class CFunctionPoint;
class C3DFunctionBox;
class CReshapeDlg;
class CRuler;
class CToolsDlg;
class CViewArea;
class PR_Preferences;
class QCheckBox;
class QLabel;
class QMenu;
class QScrollBar;
class QSlider;
class QVBoxLayout;
class SPO_SettingsMgr;

// The function editor: one motion function of the current peg or camera drawn as a curve over frames and edited
// there. It follows the current level of the application's cell iterator. Every drag and every typed value changes
// the live function through an adapter, so the views show it at once; when the edit ends the difference between
// the function and its backup becomes one undoable peg or camera command.
class CFunctionEditor2 : public QMainWindow,
                         public AS_CellIteratorObserverInterface,
                         public AS_DopeSheetObserverInterface,
                         public SPO_SettingsObserverInterface,
                         public SUI_FunctionEditorHost
{
    Q_OBJECT

public:
    CFunctionEditor2(CAnimationSetObj* animSet, SPO_SettingsMgr* settings, QWidget* parent);
    // Has to be defined where CFunctionAdapterBase, CFunctionBase and C3DFunction are complete
    // types. The unique_ptr members delete them, and an inline or defaulted body here would fail
    // to compile for any includer that sees only the forward declarations.
    ~CFunctionEditor2() override;

    // Registration must not outlast this window, since an update sent to a destroyed observer
    // would call into freed memory.
    void AddObservers();
    void RemoveObservers();

    // --- kinds and set-up ---------------------------------------------------------------------------------------
    void InitForLevel(AS_DopeSheetLevelObj* level);
    void InitForEmpty();
    void InitForScaling(bool horizontal);
    void InitForRotation();
    void InitForSkewing();
    void InitForVelocity();
    void InitForFOV();
    void InitForMotion();
    void InitForPivotPath();
    void ResetForCurrent(bool resetX, bool resetY);
    void Refresh();
    void RefreshWindowName();

    // --- backup and apply ---------------------------------------------------------------------------------------
    void BackupFunction(bool discardOld);
    // Works from the difference to the backup, so the backup must be older than the first change.
    // One taken after the change would equal the live function and leave no difference to record.
    void ApplyChanges(bool checkLastKey);
    void UpdateFunctionObservers();

    // --- display ------------------------------------------------------------------------------------------------
    void EnableConstantKeyFrame(bool enabled);
    void SetConstantKeyFrame(bool checked);
    bool GetConstantKeyFrame() const;
    void GetPrefCoordinateString(UT_String& label) const;
    double FtoD(double v) const;
    double DtoF(double v) const;
    // The units are stored as short, the same type that GetUTCoordinateFromPRUnit returns.
    // Conversion starts switched off, with both units at 0.
    void SetConversionParameter(bool convert, short from, short to);
    void SetUseAngleForConversion(bool useAngle);
    void OnInitDialogFunctionEditor();
    void RefreshReshapeButtons();
    void RefreshControls();
    void DisplayFunctionEditorValues(int index, CFunctionPoint* key);
    double Distance(C2DPoint* a, C2DPoint* b) const;
    double Angle(C2DPoint* a, C2DPoint* b) const;

    // --- editing ------------------------------------------------------------------------------------------------
    void AddKeyPoint();
    void DeleteKeyPoint();
    void AddKeyFrame(bool left, bool right);
    void UniformKeyFrame(bool left, bool right);
    bool GetSegRightMostKeyPointId(short& key);
    // The value comes back through the reference and the bool is the method's own result, so a
    // caller should initialise its variable and test the result before using it.
    bool GetReshapeConstantValue(double& value);
    // Both length and angle are non-const references, so the caller's variables can change during
    // the call. Pass copies if the values from before the move are still needed.
    double MoveControlPoint(int id, C2DPoint* key, double& length, double& angle, bool left);
    // Changes the argument in place and, being static, can depend on no setting of a particular
    // editor.
    static void ClipValue(double& v);

    // --- the view area's drag -----------------------------------------------------------------------------------
    void ViewAreaSelectionWillMove(bool moving) override;
    void ViewAreaSelectionHasMoved(bool moving) override;
    void ViewAreaSelectionEndMove(bool moveMode) override;

    // --- 1D mode ------------------------------------------------------------------------------------------------
    void OnInitDialog1DEditor();
    // Takes a plain int, as OnProjectionChanged does, while SetProjection takes the enum. C++ does
    // not convert int to an enum implicitly, so going from one to the other needs a cast.
    void ReflectProjection(int projection);
    short GetUTCoordinateFromPRUnit() const;
    void SetProjection(CProjectionDlg::enProjection_t projection);
    CProjectionDlg::enProjection_t GetProjection() const { return m_projectionAxis; }
    void OnSelChanged1DEditor(unsigned int selection);
    void LockInTime(bool& locked);

    // --- navigation ---------------------------------------------------------------------------------------------
    bool matchWithAccelerator(const QString& actionId, QKeyEvent* event) const;
    void IncrementFrame(int delta);
    void SyncFrame();
    void InitScrollbars();
    void InitSliders();

    // --- observers ----------------------------------------------------------------------------------------------
    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override;
    void OnUpdateCellIterator(const AS_CellIteratorObserverData& data) override;
    void OnUpdateSPSettings(const SPO_SettingsUpdateData& data) override;

    // --- state, for the views and tests -------------------------------------------------------------------------
    enSPFunctionType GetKind() const { return m_kind; }
    // Null until a level has been set, and the same holds for GetFunction. Both hand out plain
    // pointers without passing ownership.
    AS_DopeSheetLevelObj* GetLevel() const { return m_level; }
    CFunctionBase* GetFunction() const { return m_function; }
    // Refers to the member itself, so the text a caller sees changes with the next title. Copy it
    // to keep the old one.
    const UT_String& GetTitle() const { return m_title; }
    bool Is1D() const { return m_is1D; }
    // Widens the stored float, so the result has only float precision: an offset stored as 0.1
    // reads back as about 0.100000001. Compare it with a tolerance.
    double GetPegOffset() const { return m_pegOffset; }
    SUI_FECommon::enFEDTools_t GetCurrentTool() const { return m_currentTool; }
    CViewArea* GetViewArea() const { return m_viewArea; }
    CToolsDlg* GetToolsDlg() const { return m_tools; }
    CValuesDlg* GetValuesDlg() const { return m_values; }
    C1DValuesDlg* GetValues1DDlg() const { return m_values1D; }
    CCurvePickerDlg* GetCurvePicker() const { return m_curvePicker; }
    CCurveTypeDlg* GetCurveTypeDlg() const { return m_curveType; }
    CReshapeDlg* GetReshapeDlg() const { return m_reshape; }
    CProjectionDlg* GetProjectionDlg() const { return m_projection; }
    QCheckBox* GetConstantKeyBox() const { return m_constantKeyBox; }
    QCheckBox* GetSyncFrameBox() const { return m_syncFrameBox; }
    QScrollBar* GetHScrollBar() const { return m_hScroll; }
    QScrollBar* GetVScrollBar() const { return m_vScroll; }
    // The sliders are the zoom controls, held in m_hZoom and m_vZoom; the scroll bars are separate
    // widgets.
    QSlider* GetHSlider() const { return m_hZoom; }
    QSlider* GetVSlider() const { return m_vZoom; }

public slots:
    void OnToolBtnClicked(SUI_FECommon::enFEDTools_t tool) override;
    void OnCurveChanged(int index);
    void OnCurveTypeChanged(int index);
    void OnProjectionChanged(int projection);
    void OnReshapeClicked(int preset, bool wholeCurve);
    void OnHScrollBarValueChanged(int value);
    void OnVScrollBarValueChanged(int value);
    // A QSlider or QScrollBar emits valueChanged when code sets a new value as well as when the
    // user drags. Slots connected to that signal therefore also run during programmatic set-up,
    // unless the signals are blocked.
    void OnHSliderValueChanged(int value);
    void OnVSliderValueChanged(int value);
    // The selection is unsigned, so no negative marker survives the call: -1 would arrive as
    // 4294967295 where unsigned int has 32 bits.
    void OnViewAreaSelChanged(unsigned int selection);
    void OnViewAreaExpand();
    void OnViewAreaTab();
    void OnValuesChanged(CValuesDlg::enFields_t field, double value);
    void On1DValuesChanged(C1DValuesDlg::enFields_t field, double value);
    void OnCheckBoxSyncFrame();
    void OnCheckBoxConstantKeyframe();
    void OnUndo();
    void OnRedo();
    void OnClear();
    void OnGlobalPrevFrame();
    void OnGlobalNextFrame();
    void OnResetCanvasTransform();
    void OnResetCanvasCenter();
    void OnResetCanvasZoom();
    void OnCenterOnMouse();
    void OnShowHideGrid();
    void OnCanvasZoomIn();
    void OnCanvasZoomOut();
    void OnAddRightKeyframe();
    void OnAddLeftKeyframe();
    void OnAddBothKeyframe();
    void OnUniformLeftKeyframe();
    void OnUniformRightKeyframe();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The editor's context menu: keyframes at the selected frame, frame steps and the view's zoom and grid.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // One kind's fixed facts: the editor's tables.
    struct KindFacts;
    // Returns a reference, so the facts must live in storage that outlasts the call, such as a
    // static table.
    static const KindFacts& FactsOf(enSPFunctionType kind);

    void InitLayout();
    // Sets up the kind on the edited level; the field of view is left to the camera.
    void InitForKind(enSPFunctionType kind);
    void BeginKind(enSPFunctionType kind);
    // Takes ownership by value: callers pass a temporary or use std::move, and their own pointer
    // is null afterwards.
    void SetAdapter(std::unique_ptr<CFunctionAdapterBase> adapter);
    void FinishKind(double pegEW, double pegNS, double pegFB);
    void OnSelChangedFunctionEditor(unsigned int selection);
    // Expects an absolute frame, whereas ShowFrameField expects a relative one. An int converts
    // silently to double, so passing relative frame 5 here compiles and means absolute frame 5.
    void SelectAtFrame(double absoluteFrame);
    void ShowFrameField(int relativeFrame);
    // Both conditions are needed because the pointer and the kind are separate members. A kind
    // without a function, or a function left while the kind is eSPNoFunction, counts as nothing to
    // edit.
    bool HasFunction() const { return m_function != nullptr && m_kind != eSPNoFunction; }
    int RelativeFrameFromTyped(double typed, int last) const;
    void TypeHandle(CValuesDlg::enFields_t field, double typed);
    void Display1DKey(CFunctionPoint* key);
    bool AngleInRadians() const;
    int PreferenceOf(const char* section, const char* entry, int fallback) const;
    void DeleteBackups();
    void TakeBackup();
    // Peg and Camera return pointers, while the apply and box helpers take references. Test for
    // null before dereferencing.
    AS_PegLevelObj* Peg() const;
    AS_CameraLevelObj* Camera() const;
    CFunctionBox* BoxOfKind(AS_PegLevelObj& peg) const;
    C3DFunctionBox* PathBoxOfKind(AS_PegLevelObj& peg) const;
    // The camera counterpart has no checkLastKey parameter, so the flag given to ApplyChanges can
    // be passed on only for pegs.
    bool ApplyPegChanges(AS_PegLevelObj& peg, bool checkLastKey);
    void ApplyCameraChanges(AS_CameraLevelObj& camera);
    void AfterUndoOrRedo();

    // This pointer, m_settingsMgr and m_prefs have no default initialiser, so the constructor must
    // set all three before anything reads them.
    CAnimationSetObj* m_animSet;
    SPO_SettingsMgr* m_settingsMgr;
    bool m_firstReset = true;
    bool m_applying = false;
    bool m_observing = false;
    // A plain pointer does not notice when its object is deleted. It must be replaced or cleared
    // when the level goes away, together with m_function.
    AS_DopeSheetLevelObj* m_level = nullptr;
    enSPFunctionType m_kind = eSPNoFunction;
    std::unique_ptr<CFunctionAdapterBase> m_adapter;
    AS_DopeSheetUpdateData m_notif;
    UT_String m_title;
    UT_String m_hUnit;
    UT_String m_vUnit;
    C3DPoint m_pegPosition;
    bool m_curveTypeEnabled = false;
    bool m_offerInterpolation = false;
    bool m_offerSpline = true;
    bool m_offerVelocityBased = false;
    int m_initialCurveType = 1;
    // Owned copies, unlike the live m_function. This one is deleted through the CFunctionBase
    // type, so a derived function stored here relies on a virtual destructor in that base.
    std::unique_ptr<CFunctionBase> m_backup;
    std::unique_ptr<C3DFunction> m_backup3D;
    int m_startFrame = 0;
    int m_currentFrame = 0;
    bool m_is1D = false;
    bool m_useAngle = false;
    bool m_convert = false;
    short m_fromUnit = 0;
    short m_toUnit = 0;
    bool m_hideLockTool = false;
    bool m_syncFrame = true;
    float m_pegOffset = 0.0f;
    bool m_lastKeyFollows = false;
    // Not released when the editor is destroyed, since it is a plain pointer to the live function.
    CFunctionBase* m_function = nullptr;

    CToolsDlg* m_tools = nullptr;
    QLabel* m_toolsLabel = nullptr;
    CCurvePickerDlg* m_curvePicker = nullptr;
    QLabel* m_curvePickerLabel = nullptr;
    CRuler* m_hRuler = nullptr;
    CRuler* m_vRuler = nullptr;
    QScrollBar* m_hScroll = nullptr;
    QScrollBar* m_vScroll = nullptr;
    QSlider* m_hZoom = nullptr;
    QSlider* m_vZoom = nullptr;
    CViewArea* m_viewArea = nullptr;
    QCheckBox* m_constantKeyBox = nullptr;
    QCheckBox* m_syncFrameBox = nullptr;
    CReshapeDlg* m_reshape = nullptr;
    QLabel* m_reshapeLabel = nullptr;
    CValuesDlg* m_values = nullptr;
    CCurveTypeDlg* m_curveType = nullptr;
    QLabel* m_curveTypeLabel = nullptr;
    CProjectionDlg* m_projection = nullptr;
    QLabel* m_projectionLabel = nullptr;
    C1DValuesDlg* m_values1D = nullptr;

    bool m_tempTool = false;
    SUI_FECommon::enFEDTools_t m_toolToRestore = SUI_FECommon::FED_SELECT;
    SUI_FECommon::enFEDTools_t m_currentTool = SUI_FECommon::FED_SELECT;
    CProjectionDlg::enProjection_t m_projectionAxis = CProjectionDlg::eNorthSouth;
    PR_Preferences* m_prefs;
    // Loaded the first time it is asked for.
    QPointer<QMenu> m_contextMenu;
    // Kept apart from m_kind, so changing the current kind does not by itself alter it.
    enSPFunctionType m_rememberedKind = eSPNoFunction;
    QVBoxLayout* m_layout = nullptr;
};
