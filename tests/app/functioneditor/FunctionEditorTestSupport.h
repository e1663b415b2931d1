#pragma once

#include "app/functioneditor/CRuler.h"
#include "app/functioneditor/CViewArea.h"
#include "app/functioneditor/SUI_FunctionEditorHost.h"
#include "document/motion/CFunctionBox.h"
#include "document/motion/CFunctionPoint.h"
#include "document/motion/CRotationFunctionAdapter.h"
#include "document/motion/CSpline.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/input/PL_KeyboardStateProvider.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace FunctionEditorTest {

// Shows the window and handles events until it is on the screen and the active window, however long that takes
// under load: only then do focus changes within it reach its fields.
inline void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    while (!window.windowHandle() || !window.windowHandle()->isExposed() || !window.isActiveWindow())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// The editor window as the curve view sees it: every call is recorded.
class FakeHost : public SUI_FunctionEditorHost
{
public:
    void ViewAreaSelectionWillMove(bool moving) override { willMove.push_back(moving); }
    void ViewAreaSelectionHasMoved(bool moving) override { hasMoved.push_back(moving); }
    void ViewAreaSelectionEndMove(bool moveMode) override { endMove.push_back(moveMode); }
    void OnToolBtnClicked(SUI_FECommon::enFEDTools_t tool) override { tools.push_back(tool); }

    std::vector<bool> willMove, hasMoved, endMove;
    std::vector<SUI_FECommon::enFEDTools_t> tools;
};

// The modifier keys held at this moment, as the view reads them.
class HeldKeys : public PL_KeyboardStateProvider
{
public:
    Qt::KeyboardModifiers GetHeldModifiers() const override { return held; }
    bool IsKeyHeld(uint16_t) const override { return false; }

    Qt::KeyboardModifiers held = Qt::NoModifier;
};

// Option is Alt, Command is Control.
constexpr Qt::KeyboardModifiers kOption = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCommand = Qt::ControlModifier;

// A curve view of 220 x 120 pixels (inner area 200 x 100) with both rulers, showing a Bezier rotation function
// through a window of frames 0 to 20 and values -10 to 10: 10 pixels a frame, 5 pixels a unit.
class CurveViewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_keys.emplace(PL_Keyboard::StateProviderHook(), &keys);
        view.resize(220, 120);
        hRuler.resize(220, 35);
        vRuler.resize(50, 120);
        view.InitArea(false);
        view.SetWindowPosition(0, -10, 20, 20);
    }

    void TearDown() override { m_keys.reset(); }

    // Keys at the frames with the values, joined by Bezier segments.
    void SetKeys(const std::vector<std::pair<int, double>>& keysAt)
    {
        auto spline = std::make_unique<CSpline>(static_cast<short>(keysAt.front().first), keysAt.front().second,
                                                static_cast<short>(keysAt.back().first), keysAt.back().second, false);
        for (std::size_t i = 1; i + 1 < keysAt.size(); ++i) {
            spline->AddPoint(false, false, keysAt[i].first, keysAt[i].second, false);
        }
        box.Set(std::move(spline));
        view.SetAdapter(&adapter);
    }

    QPoint DeviceOfKey(int number)
    {
        CFunctionPoint* key = adapter.GetKeyPoint(static_cast<short>(number));
        VS_Vector const d = view.WtoD(key->GetEW(), key->GetNS());
        return QPoint(static_cast<int>(d.x), static_cast<int>(d.y));
    }

    std::vector<std::pair<double, double>> Keys()
    {
        std::vector<std::pair<double, double>> out;
        for (auto const& key : adapter.GetPointList()) {
            out.emplace_back(key->GetEW(), key->GetNS());
        }
        return out;
    }

    void Press(QPoint p, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        keys.held = held;
        QTest::mousePress(&view, Qt::LeftButton, held, p);
    }
    void Move(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, view.mapToGlobal(p), Qt::NoButton, Qt::LeftButton, keys.held);
        QApplication::sendEvent(&view, &move);
    }
    // A drag as a hand makes it: a first small step near the press, then the target.
    void DragTo(QPoint from, QPoint to)
    {
        Move(from + QPoint(1, 0));
        Move(to);
    }
    void Release(QPoint p)
    {
        QTest::mouseRelease(&view, Qt::LeftButton, keys.held, p);
        keys.held = Qt::NoModifier;
    }

    HeldKeys keys;
    FakeHost host;
    CRuler hRuler{false, nullptr, "hRuler"};
    CRuler vRuler{true, nullptr, "vRuler"};
    CViewArea view{&hRuler, &vRuler, &host, nullptr, "viewArea"};
    CFunctionBox box;
    CRotationFunctionAdapter adapter{&box};

private:
    std::optional<UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride> m_keys;
};

} // namespace FunctionEditorTest
