#pragma once

#include "app/functioneditor/SUI_FECommon.h"
#include "foundation/strings/UT_String.h"
#include "graphics/vector/VS_Matrix.h"

#include <QPixmap>
#include <QRect>
#include <QWidget>

class C2DPoint;
class C3DFunction;
class CDiscretizedCurve;
class CFunctionBase;
class CRuler;
class SUI_FunctionEditorHost;
class QPainter;

// The curve view of the function editor: one function of a peg or camera drawn as value against frame, with its
// keys, the handles of the selected key, an optional grid and the selected frame, edited with the mouse.
//
// World x is the absolute frame (the function's own frames plus the start frame); world y is the function's value
// in display units. The window (a world rectangle) fills the inner area, the widget inset by 10 pixels, at scale 1
// and translation 0; zoom and pan act about the window's centre.
class CViewArea : public QWidget
{
    Q_OBJECT

public:
    // Limits of either zoom factor: within them the single-precision mapping of any window the editor makes stays
    // invertible and keeps sub-pixel precision.
    static constexpr double kMinScale = 1.0e-3;
    static constexpr double kMaxScale = 1.0e3;

    CViewArea(CRuler* hRuler, CRuler* vRuler, SUI_FunctionEditorHost* editor, QWidget* parent,
              const char* name = nullptr);
    ~CViewArea() override;

    // --- set-up and data --------------------------------------------------------------------------------------------
    void SetAdapter(CFunctionBase* fn);
    CFunctionBase* GetAdapter() const { return m_pFunction; }
    void UpdateData();
    void SetStartFrame(int frame) { m_startFrame = frame; }
    int GetStartFrame() const { return m_startFrame; }
    void Set1DEditor(bool on);
    void SetConversionParameter(bool convert, short functionUnits, short displayUnits);
    void SetUseAngleForConversion(bool useAngle) { m_bUseAngle = useAngle; }
    void SetNegPosLabel(bool on, const UT_String& neg, const UT_String& pos);
    // The peg's offset (function units) that the 1D values of a motion path include. Once added, the view reads its
    // values with it as the values panel does: the vertical ruler's labels and the grid's rows both.
    void SetPegOffset(double v) { m_pegOffset = FtoD(v); }
    void AddPegOffset() { m_pegOffsetAdded = true; }
    void RemovePegOffset() { m_pegOffsetAdded = false; }
    void ActivateHRuler(const UT_String& title);
    void ActivateVRuler(const UT_String& title);
    void SetGrid(bool on);
    void InitArea(bool keepSelection);
    const QRect& GetArea() const { return m_area; }

    // --- mapping -------------------------------------------------------------------------------------------------
    VS_Vector WtoD(double x, double y) const;
    VS_Vector DtoW(double x, double y) const;
    // The offset the view reads its values with: the peg's once added, else none.
    double ShownPegOffset() const { return m_pegOffsetAdded ? m_pegOffset : 0.0; }
    double FtoD(double v) const;
    double DtoF(double v) const;
    static bool ClipValue(double& v);
    int findNearestFrame(int x) const { return findNearestFrame(static_cast<double>(x)); }
    int findNearestFrame(double x) const;

    // --- navigation ----------------------------------------------------------------------------------------------
    void SetWindowPosition(double x, double y, double w, double h);
    void GetWindowPosition(double& x, double& y, double& w, double& h) const;
    void SetScale(double sx, double sy);
    void GetScale(double& sx, double& sy) const;
    void SetTranslate(double tx, double ty);
    void GetTranslate(double& tx, double& ty) const;
    void ResetTransform();
    void ResetTransform(double& x, double& y, double& w, double& h);
    void ResetCenter();
    void ResetZoom();
    void Zoom(bool out, bool aboutCentre);
    void CenterOnMouse();
    void AdjustWindowPosition();
    void handleGrabberTool(double x, double y);
    void GetPixelStats(int& w, int& h, double& worldW, double& worldH) const;
    double GetMinOffset() const { return m_minOffset; }
    void findFunctionBBox(double& minX, double& maxX, double& minY, double& maxY);
    void findFunctionEnhancedBBox(double& minX, double& maxX, double& minY, double& maxY);
    double GetHStep() const { return m_hStep; }
    double GetVStep() const { return m_vStep; }

    // --- selection and tools -------------------------------------------------------------------------------------
    void SetTool(SUI_FECommon::enFEDTools_t tool);
    SUI_FECommon::enFEDTools_t GetTool() const { return m_tool; }
    void SetSelection(double frame, double value, bool valueGiven);
    unsigned int GetSelection() const { return static_cast<unsigned int>(m_selection); }
    int GetAbsoluteFrameNumber() const { return m_absoluteFrame; }
    int GetRelativeFrameNumber() const { return m_absoluteFrame - m_startFrame; }
    void SetRelativeFrameNumber(int n);
    int GetPointNumber() const { return m_pointNumber; }
    int GetControlPointNumber() const { return m_controlPointNumber; }
    bool IsKeyHit() const { return m_bKeyHit; }
    bool hitTestCurve(QPoint& p);

    // Read by the editor.
    bool m_bGrid = false;
    // Written by the editor: vertical steps from the angle series.
    bool m_bDegreeSteps = false;

signals:
    void ViewAreaSelChanged(unsigned int pSelection);
    void ViewAreaExpand();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void computeMatrices();
    double ConvertUnits(double v, short from, short to) const;
    void findMinOffset();
    void SetMinMax(const C2DPoint* point, double& minX, double& maxX, double& minY, double& maxY) const;
    VS_Vector DeviceOf(const C2DPoint& point) const;
    void ClampScale();

    double findBestHAxisStep(const QPainter& painter) const;
    double findBestVAxisStep(const QPainter& painter) const;
    bool stepValid(VS_Vector origin, double min, double step, QSize& size, bool horizontal) const;
    static void getTextExtentOfValue(const QPainter& painter, double v, QSize& size);
    void drawXGrid(QPainter& p);
    void drawYGrid(QPainter& p);
    void drawFrameIndicator(QPainter& p);
    void drawCurve(QPainter& p);
    void drawControlPoint(QPainter& p);
    void drawKeyPoints(QPainter& p);
    void drawRubberBand(QPainter& p);

    void UpdateCursor();
    int hitTestKeyPoint(QPoint p, int tolerance, bool& hit);
    int hitTestControlPoint(QPoint p);
    int hitTest(QPoint p, int tolerance, bool keyPriority);
    void CheckSelection(QPoint p, int tolerance, bool keyPriority, bool dragging);
    void CheckSelectionModifier();
    bool LockedOut();
    void StartInteractiveMoveMode();
    void StartInteractiveDuplicateMode();
    void StartInteractiveTimingMode();
    void TakeSnapshot();
    void RestoreSnapshot();
    void EndInteractiveMode();
    bool EditingKeyOrHandle() const;
    void handleArrowTool(double x, double y);
    void CopyKey(int from, int to, bool removeSource);
    void handleSingleZoomTool();
    void handleRubberBandZoomTool(bool dragging, const QPoint& pos);

    SUI_FECommon::enFEDTools_t m_tool = SUI_FECommon::FED_SELECT;
    SUI_FunctionEditorHost* m_pEditor;
    bool m_b1DEditor = false;
    bool m_bMoved = false;
    bool m_bMouseInside = false;
    bool m_bButtonDown = false;
    bool m_bSingleClick = false;
    bool m_bConvert = false;
    bool m_bUseAngle = false;
    bool m_bNegPosLabel = false;
    bool m_bSweeping = false;
    bool m_bKeyHit = false;
    short m_functionUnits = 0;
    short m_displayUnits = 0;
    int m_absoluteFrame = -1;
    int m_pointNumber = -1;
    int m_startFrame = 0;
    int m_duration = 0;
    int m_controlPointNumber = -1;
    QPixmap m_pixmap;
    QRect m_area;
    QRect m_rubberBand;
    int m_selection = 0;
    CFunctionBase* m_pFunction = nullptr;
    CDiscretizedCurve* m_pCurve;
    bool m_bMoveMode = false;
    bool m_bDuplicateMode = false;
    bool m_bTimingMode = false;
    int m_lastFrame = -1;
    int m_startDragFrame = 0;
    CFunctionBase* m_pFunctionCopy = nullptr;
    C3DFunction* m_p3DFunctionCopy = nullptr;
    UT_String m_negLabel;
    UT_String m_posLabel;
    double m_windowX = 0.0;
    double m_windowY = 0.0;
    double m_windowWidth = 1.0;
    double m_windowHeight = 1.0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_translateX = 0.0;
    double m_translateY = 0.0;
    double m_minOffset = 0.0;
    double m_hStep = 0.0;
    double m_vStep = 0.0;
    double m_pegOffset = 0.0;
    bool m_pegOffsetAdded = false;
    VS_Matrix m_worldToDevice;
    VS_Matrix m_deviceToWorld;
    QPoint m_mouse;
    CRuler* m_pHRuler;
    CRuler* m_pVRuler;
};
