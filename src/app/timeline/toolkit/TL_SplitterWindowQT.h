#pragma once

#include "app/timeline/toolkit/TL_SplitterWindowImplementation.h"

#include <QPointer>

#include <vector>

class QWidget;
class TL_BasicWindowQT;
class TL_CommandHandlerQT;
class TL_QTSplitterWnd;

// The Qt back end of the timeline's splitter: it makes the drawing windows' back ends, and on CreateNativeWindow
// the splitter with their widgets side by side.
class TL_SplitterWindowQT : public TL_SplitterWindowImplementation
{
public:
    static constexpr int kMinimumPaneWidth = 200;

    explicit TL_SplitterWindowQT(TL_CommandHandlerQT* handler) : m_handler(handler) {}

    void CreateNativeWindow() override;
    void* GetNativeWindow() override;
    void SetParentNativeWindow(void* parent) override { m_parent = static_cast<QWidget*>(parent); }
    TL_BasicWindowImplementation* CreateBasicWindowImplementation() override;
    void SetVisible(bool visible) override;
    void ShowBasicWindow(int index, bool show) override;

    TL_QTSplitterWnd* GetSplitter() const;

private:
    QPointer<TL_QTSplitterWnd> m_splitter;
    TL_CommandHandlerQT* m_handler;
    std::vector<TL_BasicWindowQT*> m_windows;
    QWidget* m_parent = nullptr;
    int m_hiddenPane = -1;
};
