/*
 * Draws a function's curve, keys and handles in a zoomable window and keeps two rulers in step
 * with it. World coordinates are absolute frames across and display units up; DeviceOf brings a
 * point of the function there by adding m_startFrame and converting its value, then applies
 * m_worldToDevice. Window, scale, translation and m_area together define that matrix, so a change
 * to any of them has to be followed by computeMatrices before the next mapping. Painting picks the
 * axis steps first, because the grid and the rulers both depend on them.
 */
#include "app/functioneditor/CViewArea.h"

#include "app/functioneditor/CRuler.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DFunctionAdapter.h"
#include "document/motion/CDiscretized3DCurveAdapter.h"
#include "document/motion/CDiscretizedCurve.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CFunctionPoint.h"
#include "document/motion/CUIControlPoint.h"
#include "uikit/fields/GUT_Angle.h"
#include "uikit/fields/GUT_Coordinate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace CViewArea_Impl {
constexpr int kMargin = 10;
// Samples per key segment of every drawn or measured curve.
constexpr double kSamplesPerSegment = 35.0;
constexpr double kClipLimit = 700000.0;
// Smallest extent of a fitted window on either axis.
constexpr double kMinFitExtent = 4.0;

// Each step table must stay in ascending order, since the search takes the first step that fits;
// the fallback is used untested when none does.
constexpr double kHSteps[] = {1, 2, 5, 10, 25, 50, 100, 250, 500, 1000, 2500};
constexpr double kHFallback = 5000;
constexpr double kVSteps[] = {1, 2, 5, 10, 25, 50, 100, 250, 500, 1000, 2500, 5000};
constexpr double kVFallback = 10000;
constexpr double kDegreeSteps[] = {1, 2, 5, 10, 15, 30, 45, 90, 180, 360, 720, 1440, 2880, 5760};
constexpr double kDegreeFallback = 11520;

QColor const kBackground(255, 255, 224);

VS_Vector Vec(double x, double y)
{
    return VS_Vector(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

QPen ThinPen(QColor const& colour)
{
    QPen pen(colour);
    pen.setWidth(0);
    pen.setStyle(Qt::SolidLine);
    return pen;
}

// Widens a fitted extent below the minimum to exactly the minimum about its centre.
void WidenToMinimum(double& min, double& max)
{
    if (max - min < kMinFitExtent) {
        // d is negative, so min falls and max rises: 3 to 4 gives d = -1.5 and the extent 1.5 to
        // 5.5. A flat curve thus gets a height of 4 and not 0, by which computeMatrices would
        // divide.
        double const d = (max - min - kMinFitExtent) / 2;
        min += d;
        max -= d;
    }
}
} // namespace CViewArea_Impl

using namespace CViewArea_Impl;

// Either ruler may be null. No mapping is computed here; that happens in resizeEvent, which Qt
// delivers before the view is first shown.
CViewArea::CViewArea(CRuler* hRuler, CRuler* vRuler, SUI_FunctionEditorHost* editor, QWidget* parent, const char* name)
    : QWidget(parent), m_pEditor(editor), m_pCurve(new CDiscretizedCurve), m_pHRuler(hRuler), m_pVRuler(vRuler)
{
    if (name != nullptr) {
        setObjectName(QString::fromUtf8(name));
    }
    // The back buffer covers every pixel: nothing is erased before a paint or a resize.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    QPalette pal = palette();
    pal.setColor(backgroundRole(), kBackground);
    setPalette(pal);
    setFocusPolicy(Qt::ClickFocus);
}

CViewArea::~CViewArea()
{
    // m_pFunction is not deleted: it stays with whoever passed it to SetAdapter and has to outlive
    // its use here.
    delete m_pCurve;
    delete m_pFunctionCopy;
    delete m_p3DFunctionCopy;
}

// --- set-up and data ---------------------------------------------------------------------------------------------

void CViewArea::SetAdapter(CFunctionBase* fn)
{
    m_pFunction = fn;
    UpdateData();
}

void CViewArea::UpdateData()
{
    m_duration = m_pFunction != nullptr ? m_pFunction->GetDuration() : 0;
}

void CViewArea::Set1DEditor(bool on)
{
    m_b1DEditor = on;
    // Both curve classes are filled through the same DiscretizeCurve call. No samples need saving
    // across the swap, because the box search and the drawing both sample anew before they read.
    delete m_pCurve;
    m_pCurve = on ? new CDiscretized3DCurveAdapter : new CDiscretizedCurve;
}

void CViewArea::SetConversionParameter(bool convert, short functionUnits, short displayUnits)
{
    m_bConvert = convert;
    m_functionUnits = functionUnits;
    m_displayUnits = displayUnits;
}

void CViewArea::SetNegPosLabel(bool on, const UT_String& neg, const UT_String& pos)
{
    // The labels are kept here too, so that ActivateVRuler can hand them to the ruler again after
    // its InitArea.
    m_bNegPosLabel = on;
    m_negLabel = neg;
    m_posLabel = pos;
    if (m_pVRuler != nullptr) {
        m_pVRuler->SetNegPosLabel(on, neg, pos);
    }
}

void CViewArea::ActivateHRuler(const UT_String& title)
{
    if (m_pHRuler != nullptr) {
        m_pHRuler->InitArea();
        m_pHRuler->SetText(title);
    }
}

void CViewArea::ActivateVRuler(const UT_String& title)
{
    if (m_pVRuler != nullptr) {
        m_pVRuler->InitArea();
        m_pVRuler->SetText(title);
        m_pVRuler->SetNegPosLabel(m_bNegPosLabel, m_negLabel, m_posLabel);
    }
}

void CViewArea::SetGrid(bool on)
{
    m_bGrid = on;
    update();
}

// Derives m_area from the widget's size but leaves the matrices alone, which is why resizeEvent
// calls computeMatrices right after it. A resize passes true, so the selected key survives;
// otherwise the numbers go back to -1, which also hides the frame line.
void CViewArea::InitArea(bool keepSelection)
{
    m_pixmap = QPixmap(size());
    m_area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    m_bMoved = false;
    if (!keepSelection) {
        m_selection = 0;
        m_controlPointNumber = -1;
        m_absoluteFrame = -1;
        m_pointNumber = -1;
    }
    for (CRuler* ruler : {m_pHRuler, m_pVRuler}) {
        if (ruler != nullptr) {
            ruler->InitArea();
        }
    }
}

void CViewArea::resizeEvent(QResizeEvent*)
{
    InitArea(true);
    computeMatrices();
}

// --- mapping -----------------------------------------------------------------------------------------------------

void CViewArea::computeMatrices()
{
    double const cx = m_windowX + m_windowWidth / 2;
    double const cy = m_windowY + m_windowHeight / 2;
    double const aw = m_area.width();
    double const ah = m_area.height();
    // The factors apply from left to right: centre to origin, scale, shift the upper left corner
    // to the origin, flip y, stretch to pixels, move to the area. For a window from 0 to 100 on an
    // area 500 wide starting at pixel 10, frame 25 lands at (25 - 50 + 50) * 5 + 10 = 135; at
    // scale 2 it lands at ((25 - 50) * 2 + 50) * 5 + 10 = 10. The window's width and height must
    // not be zero.
    m_worldToDevice = VS_Matrix::CreateTranslate(Vec(-(cx - m_translateX), -(cy - m_translateY))) *
                      VS_Matrix::CreateScale(VS_Vector(float(m_scaleX), float(m_scaleY), 1.0f)) *
                      VS_Matrix::CreateTranslate(Vec(m_windowWidth / 2, -m_windowHeight / 2)) *
                      VS_Matrix::CreateScale(VS_Vector(1.0f, -1.0f, 1.0f)) *
                      VS_Matrix::CreateScale(VS_Vector(float(aw / m_windowWidth), float(ah / m_windowHeight), 1.0f)) *
                      VS_Matrix::CreateTranslate(Vec(m_area.left(), m_area.top()));
    m_deviceToWorld.MatrixInverse(m_worldToDevice);
    findMinOffset();
    for (CRuler* ruler : {m_pHRuler, m_pVRuler}) {
        if (ruler != nullptr) {
            ruler->SetMatrices(m_deviceToWorld, m_worldToDevice);
        }
    }
}

void CViewArea::findMinOffset()
{
    // At scale 2 a window 100 wide gives 50 * (0.5 - 1) = -25: the frames hidden on either side,
    // negated. At scale 1 or less nothing is hidden and the offset is 0.
    m_minOffset = m_scaleX > 1.0 ? (m_windowWidth / 2) * (1.0 / m_scaleX - 1.0) : 0.0;
}

VS_Vector CViewArea::WtoD(double x, double y) const
{
    return m_worldToDevice.TransformVector(Vec(x, y));
}

VS_Vector CViewArea::DtoW(double x, double y) const
{
    return m_deviceToWorld.TransformVector(Vec(x, y));
}

VS_Vector CViewArea::DeviceOf(const C2DPoint& point) const
{
    return WtoD(point.GetEW() + m_startFrame, FtoD(point.GetNS()));
}

// The value is set in one unit and read back in the other. m_bUseAngle decides whether from and to
// are taken as angle or coordinate units, so they must come from the matching enum.
double CViewArea::ConvertUnits(double v, short from, short to) const
{
    if (m_bUseAngle) {
        GUT_Angle angle;
        angle.SetValue(v, static_cast<UT_Angle::Units>(from));
        return angle.GetValue(static_cast<UT_Angle::Units>(to));
    }
    GUT_Coordinate coordinate;
    coordinate.SetValue(v, static_cast<UT_Coordinate::Units>(from));
    return coordinate.GetValue(static_cast<UT_Coordinate::Units>(to));
}

double CViewArea::FtoD(double v) const
{
    // The result is in display units, not in device pixels as with WtoD. Without m_bConvert, this
    // and DtoF return the value unchanged.
    return m_bConvert ? ConvertUnits(v, m_functionUnits, m_displayUnits) : v;
}

double CViewArea::DtoF(double v) const
{
    return m_bConvert ? ConvertUnits(v, m_displayUnits, m_functionUnits) : v;
}

bool CViewArea::ClipValue(double& v)
{
    double const clipped = std::clamp(v, -kClipLimit, kClipLimit);
    bool const changed = clipped != v;
    v = clipped;
    return changed;
}

int CViewArea::findNearestFrame(double x) const
{
    // The two axes are mapped independently, so y = 0 serves for any height. The result is an
    // absolute frame, with m_startFrame still in it.
    return SUI_FECommon::RoundHalfAway(DtoW(x, 0).x);
}

// --- navigation --------------------------------------------------------------------------------------------------

void CViewArea::SetWindowPosition(double x, double y, double w, double h)
{
    // The left edge stops at -0.25 but the width is kept, so x = -3 with w = 10 shows -0.25 to
    // 9.75. SetWindowPosition, SetScale and SetTranslate do not emit ViewAreaExpand, while the
    // zoom, grab and reset methods do.
    m_windowX = std::max(x, -0.25);
    m_windowY = y;
    m_windowWidth = w;
    m_windowHeight = h;
    computeMatrices();
    update();
}

void CViewArea::GetWindowPosition(double& x, double& y, double& w, double& h) const
{
    x = m_windowX;
    y = m_windowY;
    w = m_windowWidth;
    h = m_windowHeight;
}

void CViewArea::SetScale(double sx, double sy)
{
    m_scaleX = sx;
    m_scaleY = sy;
    computeMatrices();
    update();
}

void CViewArea::GetScale(double& sx, double& sy) const
{
    sx = m_scaleX;
    sy = m_scaleY;
}

void CViewArea::SetTranslate(double tx, double ty)
{
    m_translateX = tx;
    m_translateY = ty;
    computeMatrices();
    update();
}

void CViewArea::GetTranslate(double& tx, double& ty) const
{
    tx = m_translateX;
    ty = m_translateY;
}

void CViewArea::ResetTransform()
{
    double x = 0, y = 0, w = 0, h = 0;
    ResetTransform(x, y, w, h);
}

void CViewArea::ResetTransform(double& x, double& y, double& w, double& h)
{
    if (m_pFunction == nullptr) {
        return;
    }
    // The current window serves as the starting box, so a function that yields no samples and no
    // handles keeps it, widened at most to the minimum extent.
    double minX = m_windowX, maxX = m_windowX + m_windowWidth;
    double minY = m_windowY, maxY = m_windowY + m_windowHeight;
    findFunctionEnhancedBBox(minX, maxX, minY, maxY);
    x = m_windowX = minX;
    y = m_windowY = minY;
    w = m_windowWidth = maxX - minX;
    h = m_windowHeight = maxY - minY;
    m_scaleX = m_scaleY = 1.0;
    m_translateX = m_translateY = 0.0;
    computeMatrices();
    update();
    emit ViewAreaExpand();
}

void CViewArea::ResetCenter()
{
    if (m_pFunction == nullptr) {
        return;
    }
    m_translateX = m_translateY = 0.0;
    computeMatrices();
    update();
    emit ViewAreaExpand();
}

void CViewArea::ResetZoom()
{
    if (m_pFunction == nullptr) {
        return;
    }
    m_scaleX = m_scaleY = 1.0;
    computeMatrices();
    update();
    emit ViewAreaExpand();
}

void CViewArea::ClampScale()
{
    m_scaleX = std::clamp(m_scaleX, kMinScale, kMaxScale);
    m_scaleY = std::clamp(m_scaleY, kMinScale, kMaxScale);
}

void CViewArea::Zoom(bool out, bool aboutCentre)
{
    // The two factors are reciprocal, so one step in and one step out give the old scale again,
    // unless ClampScale cut one of them.
    double const f = out ? 0.8 : 1.25;
    VS_Vector const m = DtoW(m_mouse.x(), m_mouse.y());
    m_scaleX *= f;
    m_scaleY *= f;
    ClampScale();
    if (!aboutCentre) {
        double const cx = m_windowX + m_windowWidth / 2;
        double const cy = m_windowY + m_windowHeight / 2;
        // m is put where the unscaled window would show it. With the centre at 50, m at 75 and the
        // scale going from 1 to 1.25, the translation is 50 - (75 - 20) = -5; frame 75 then maps
        // to (75 - 55) * 1.25 + 50 = 75 and stays under the mouse. The scale has to be clamped
        // before this, as the matrix uses the clamped one.
        m_translateX = cx - (m.x - (m.x - cx) / m_scaleX);
        m_translateY = cy - (m.y - (m.y - cy) / m_scaleY);
    }
    computeMatrices();
    update();
    emit ViewAreaExpand();
}

void CViewArea::handleGrabberTool(double x, double y)
{
    VS_Vector const a = DtoW(m_mouse.x(), m_mouse.y());
    VS_Vector const b = DtoW(x, y);
    // Both points were read with the old matrix, so moving by their difference brings what was
    // under the last position under the new one. Storing the new position makes the next call
    // measure from there.
    m_mouse = QPoint(static_cast<int>(x), static_cast<int>(y));
    m_translateX += b.x - a.x;
    m_translateY += b.y - a.y;
    computeMatrices();
    update();
    emit ViewAreaExpand();
}

void CViewArea::CenterOnMouse()
{
    if (m_pFunction == nullptr || !m_bMouseInside) {
        return;
    }
    m_mouse = mapFromGlobal(QCursor::pos());
    handleGrabberTool(width() / 2, height() / 2);
}

void CViewArea::AdjustWindowPosition()
{
    if (m_pFunction == nullptr) {
        return;
    }
    double x = m_windowX, y = m_windowY, w = m_windowWidth, h = m_windowHeight;
    double minX = x, maxX = x + w, minY = y, maxY = y + h;
    findFunctionBBox(minX, maxX, minY, maxY);
    // Moving the low edge keeps the extent, so the high edge moves down with it and must be tested
    // afterwards. With y = 0, h = 10 and a curve from -5 to 8, y becomes -5, the top falls to 5
    // and h grows to 13.
    if (minX < x) {
        x = minX;
    }
    if (maxX > x + w) {
        w = maxX - x;
    }
    if (minY < y) {
        y = minY;
    }
    if (maxY > y + h) {
        h = maxY - y;
    }
    SetWindowPosition(x, y, w, h);
}

void CViewArea::GetPixelStats(int& w, int& h, double& worldW, double& worldH) const
{
    w = m_area.width();
    h = m_area.height();
    VS_Vector const topRight = DtoW(m_area.right(), m_area.top());
    VS_Vector const bottomLeft = DtoW(m_area.left(), m_area.bottom());
    worldW = topRight.x - bottomLeft.x;
    worldH = topRight.y - bottomLeft.y;
}

void CViewArea::SetMinMax(const C2DPoint* point, double& minX, double& maxX, double& minY, double& maxY) const
{
    double const x = point->GetEW() + m_startFrame;
    double const y = FtoD(point->GetNS());
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

void CViewArea::findFunctionBBox(double& minX, double& maxX, double& minY, double& maxY)
{
    if (m_pFunction == nullptr) {
        return;
    }
    m_pFunction->DiscretizeCurve(*m_pCurve, kSamplesPerSegment);
    int const n = m_pCurve->GetCurveLength();
    for (int i = 0; i < n; ++i) {
        CCurvePoint sample;
        m_pCurve->GetCurvePoint(i, sample);
        if (i == 0) {
            minX = maxX = sample.GetEW() + m_startFrame;
            minY = maxY = FtoD(sample.GetNS());
        }
        SetMinMax(&sample, minX, maxX, minY, maxY);
    }
    if (m_b1DEditor) {
        return;
    }
    CFunctionBase::PointList& points = m_pFunction->GetPointList();
    int const count = static_cast<int>(points.size());
    for (int j = 1; j <= count; ++j) {
        CFunctionPoint& key = *points[j - 1];
        // The first key's left handle and the last key's right handle belong to no segment.
        // drawControlPoint leaves them out too, so they must not enlarge the fit.
        if (j != 1 && key.GetLeftControlPoint() != nullptr) {
            SetMinMax(key.GetLeftControlPoint(), minX, maxX, minY, maxY);
        }
        if (j != count && key.GetRightControlPoint() != nullptr) {
            SetMinMax(key.GetRightControlPoint(), minX, maxX, minY, maxY);
        }
    }
}

void CViewArea::findFunctionEnhancedBBox(double& minX, double& maxX, double& minY, double& maxY)
{
    findFunctionBBox(minX, maxX, minY, maxY);
    WidenToMinimum(minX, maxX);
    WidenToMinimum(minY, maxY);
}

// --- steps -------------------------------------------------------------------------------------------------------

void CViewArea::getTextExtentOfValue(const QPainter& painter, double v, QSize& size)
{
    // Rounded away from zero, so that the text is not measured too short: 99.2 is measured as 100
    // and -99.2 as -100.
    double const n = v >= 0 ? std::ceil(v) : std::floor(v);
    size = painter.fontMetrics().size(0, QString::number(static_cast<long long>(n)));
}

bool CViewArea::stepValid(VS_Vector origin, double min, double step, QSize& size, bool horizontal) const
{
    if (min > step) {
        return false;
    }
    VS_Vector const a = WtoD(origin.x, origin.y);
    if (horizontal) {
        VS_Vector const b = WtoD(origin.x + step, origin.y);
        return std::fabs(b.x - a.x) > size.width() + 5;
    }
    VS_Vector const b = WtoD(origin.x, origin.y + step);
    return std::fabs(b.y - a.y) > size.height() + 2;
}

double CViewArea::findBestHAxisStep(const QPainter& painter) const
{
    int const w = width(), h = height();
    double const left = DtoW(0, h - 1).x;
    double const right = DtoW(w - 1, h - 1).x;
    // For frames 0 to 300 min is floor(300 / 11) = 27, so 1 to 25 are refused and 50 is the first
    // step whose label room is tested.
    double const min = std::floor((right - left) / 11);
    QSize size;
    getTextExtentOfValue(painter, right, size);
    for (double const step : kHSteps) {
        if (stepValid(DtoW(0, h - 1), min, step, size, true)) {
            return step;
        }
    }
    return kHFallback;
}

double CViewArea::findBestVAxisStep(const QPainter& painter) const
{
    int const h = height();
    double const top = DtoW(0, 0).y;
    double const bottom = DtoW(0, h - 1).y;
    double const min = std::floor((top - bottom) / 12);
    QSize size;
    getTextExtentOfValue(painter, top, size);
    // Generic because the two tables differ in length. For a range of 400 min is 33, so degrees
    // start at 45 and plain values at 50.
    auto const pick = [&](auto const& steps, double fallback) {
        for (double const step : steps) {
            if (stepValid(DtoW(0, h - 1), min, step, size, false)) {
                return step;
            }
        }
        return fallback;
    };
    return m_bDegreeSteps ? pick(kDegreeSteps, kDegreeFallback) : pick(kVSteps, kVFallback);
}

// --- painting ----------------------------------------------------------------------------------------------------

void CViewArea::paintEvent(QPaintEvent*)
{
    if (m_pixmap.size() != size()) {
        m_pixmap = QPixmap(size());
    }
    m_pixmap.fill(palette().color(backgroundRole()));
    {
        QPainter p(&m_pixmap);
        try {
            m_hStep = findBestHAxisStep(p);
            m_vStep = findBestVAxisStep(p);
            if (m_pHRuler != nullptr) {
                m_pHRuler->SetStep(m_hStep);
                m_pHRuler->update();
            }
            if (m_pVRuler != nullptr) {
                m_pVRuler->SetStep(m_vStep);
                m_pVRuler->SetPegOffset(ShownPegOffset());
                m_pVRuler->update();
            }
            if (m_bGrid) {
                drawXGrid(p);
                drawYGrid(p);
            }
            drawFrameIndicator(p);
            drawCurve(p);
            if (m_selection != 2 && !m_b1DEditor) {
                drawControlPoint(p);
            }
            drawKeyPoints(p);
            drawRubberBand(p);
        } catch (...) {
            // What was drawn is shown; a function that fails to sample must not take the editor down.
        }
    }
    QPainter(this).drawPixmap(0, 0, m_pixmap);
}

void CViewArea::drawXGrid(QPainter& p)
{
    QPen const pen = p.pen();
    p.setPen(ThinPen(QColor(192, 192, 192)));
    double const end = DtoW(width() - 1, m_area.bottom()).x;
    // Starts on the multiple of the step at or below the left edge, so the lines stay on round
    // frames while the view is moved: a left edge of 37 with a step of 25 starts at 25.
    for (double x = std::floor(DtoW(m_area.left(), m_area.bottom()).x / m_hStep) * m_hStep; x <= end; x += m_hStep) {
        int const dx = static_cast<int>(WtoD(x, 0).x);
        p.drawLine(dx, height() - 1, dx, 0);
    }
    p.setPen(pen);
}

void CViewArea::drawYGrid(QPainter& p)
{
    QPen const pen = p.pen();
    p.setPen(ThinPen(QColor(96, 96, 96)));
    // The rows stand at the values the vertical ruler labels: with the peg's offset added, off the view's own.
    double const offset = ShownPegOffset();
    double const end = DtoW(m_area.left(), 0).y + offset;
    // With a bottom edge of 3, an offset of 4 and a step of 5, the first row is floor(7 / 5) * 5 =
    // 5; it is drawn at world value 1 and stands for 5 on the ruler.
    for (double y = std::floor((DtoW(m_area.left(), m_area.bottom()).y + offset) / m_vStep) * m_vStep; y <= end;
         y += m_vStep) {
        int const dy = static_cast<int>(WtoD(0, y - offset).y);
        p.drawLine(0, dy, width() - 1, dy);
    }
    p.setPen(pen);
}

void CViewArea::drawFrameIndicator(QPainter& p)
{
    if (m_pFunction == nullptr || m_absoluteFrame < 0) {
        return;
    }
    double frame = m_absoluteFrame;
    // When m_pointNumber names a key, the line stands on that key's own frame and follows it as it
    // moves; with m_selection at 2 it stays at m_absoluteFrame.
    if (m_selection != 2) {
        if (CFunctionPoint* key = m_pFunction->GetKeyPoint(static_cast<short>(m_pointNumber))) {
            frame = key->GetEW() + m_startFrame;
        }
    }
    QPen const pen = p.pen();
    p.setPen(ThinPen(QColor(0, 0, 192)));
    VS_Vector const top = WtoD(frame, DtoW(0, 0).y);
    p.drawLine(QPointF(top.x, top.y), QPointF(top.x, top.y + height()));
    p.setPen(pen);
}

void CViewArea::drawCurve(QPainter& p)
{
    if (m_pFunction == nullptr) {
        return;
    }
    m_pFunction->DiscretizeCurve(*m_pCurve, kSamplesPerSegment);
    int const n = m_pCurve->GetCurveLength();
    if (n == 0) {
        return;
    }
    QPolygon line;
    line.reserve(n + 1);
    for (int i = 0; i < n; ++i) {
        CCurvePoint sample;
        m_pCurve->GetCurvePoint(i, sample);
        VS_Vector const d = DeviceOf(sample);
        line.append(QPoint(static_cast<int>(d.x), static_cast<int>(d.y)));
    }
    // The curve closes on the last key; a function without keys shows its samples alone.
    CFunctionBase::PointList& points = m_pFunction->GetPointList();
    if (!points.empty()) {
        VS_Vector const d = DeviceOf(*points.back());
        line.append(QPoint(static_cast<int>(d.x), static_cast<int>(d.y)));
    }
    QPen const pen = p.pen();
    p.setPen(ThinPen(QColor(0, 192, 0)));
    p.drawPolyline(line);
    p.setPen(pen);
}

void CViewArea::drawControlPoint(QPainter& p)
{
    if (m_pFunction == nullptr) {
        return;
    }
    CFunctionPoint* key = m_pFunction->GetKeyPoint(static_cast<short>(m_pointNumber));
    if (key == nullptr) {
        return;
    }
    int const count = static_cast<int>(m_pFunction->GetPointList().size());
    QPen const pen = p.pen();
    QColor const colour(0, 128, 0);
    p.setPen(ThinPen(colour));
    p.setBrush(colour);
    VS_Vector const k = DeviceOf(*key);
    auto const drawHandle = [&](CUIControlPoint* handle) {
        VS_Vector const h = DeviceOf(*handle);
        p.drawLine(QPointF(k.x, k.y), QPointF(h.x, h.y));
        int const hx = static_cast<int>(h.x), hy = static_cast<int>(h.y);
        // With its one pixel outline the rectangle covers 7 by 7 pixels, which centres it on the
        // point.
        p.drawRect(hx - 3, hy - 3, 6, 6);
    };
    if (m_pointNumber != 0 && key->GetLeftControlPoint() != nullptr) {
        drawHandle(key->GetLeftControlPoint());
    }
    if (m_pointNumber + 1 != count && key->GetRightControlPoint() != nullptr) {
        drawHandle(key->GetRightControlPoint());
    }
    p.setPen(pen);
}

void CViewArea::drawKeyPoints(QPainter& p)
{
    if (m_pFunction == nullptr) {
        return;
    }
    // Null unless the function is a C3DFunctionAdapter; just such a function shows its unlocked
    // keys in green. The selected key is magenta whether it is locked or not.
    auto* path = dynamic_cast<C3DFunctionAdapter*>(m_pFunction);
    QPen const pen = p.pen();
    CFunctionBase::PointList& points = m_pFunction->GetPointList();
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        CFunctionPoint& key = *points[i];
        VS_Vector const d = DeviceOf(key);
        int const x = static_cast<int>(d.x), y = static_cast<int>(d.y);
        QColor colour(128, 0, 0);
        if (i == m_pointNumber) {
            colour = QColor(255, 0, 255);
            // While a key is dragged, a line across the view shows the value it is taking.
            if (m_bMoved && m_selection == 1 && m_tool == SUI_FECommon::FED_SELECT) {
                p.drawLine(0, y, width() - 1, y);
            }
        } else if (path != nullptr && !path->GetLockedInTime(key.GetPointNumber())) {
            colour = QColor(0, 128, 0);
        }
        p.setPen(ThinPen(colour));
        p.setBrush(colour);
        p.drawRect(x - 3, y - 3, 6, 6);
    }
    p.setPen(pen);
}

void CViewArea::drawRubberBand(QPainter& p)
{
    if (m_tool != SUI_FECommon::FED_ZOOM || !m_bButtonDown || m_bSingleClick) {
        return;
    }
    QPen const pen = p.pen();
    QPen dotted(Qt::black);
    dotted.setWidth(0);
    dotted.setStyle(Qt::DotLine);
    p.setPen(dotted);
    // The drawing methods before this one restore the pen but not the brush; without NoBrush the
    // band would be filled with the colour left by the keys.
    p.setBrush(Qt::NoBrush);
    // A drag to the left or up gives a rectangle of negative size, which normalized turns round.
    // One pixel is taken off because the outline adds one.
    QRect const band = m_rubberBand.normalized();
    p.drawRect(band.left(), band.top(), band.width() - 1, band.height() - 1);
    p.setPen(pen);
}
