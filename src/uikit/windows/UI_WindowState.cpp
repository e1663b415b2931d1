#include "uikit/windows/UI_WindowState.h"
#include "uikit/windows/UI_WindowsOnScreen.h"

#include "foundation/preferences/PR_Preferences.h"
#include "uikit/actions/GUT_ActionTarget.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QMetaObject>
#include <QScreen>
#include <QSplitter>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

constexpr char kAreaLeft[] = "AreaLeft";
constexpr char kAreaTop[] = "AreaTop";
constexpr char kAreaWidth[] = "AreaWidth";
constexpr char kAreaHeight[] = "AreaHeight";
constexpr char kInsideLeft[] = "InsideLeft";
constexpr char kInsideTop[] = "InsideTop";
constexpr char kInsideWidth[] = "InsideWidth";
constexpr char kInsideHeight[] = "InsideHeight";
constexpr char kState[] = "State";
constexpr char kSplitter[] = "Splitter";

class QtScreenLayout : public UI_ScreenLayout
{
public:
    QRect PrimaryAvailableGeometry() const override
    {
        QScreen const* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    }

    bool IsOnScreen(QPoint const& point) const override { return QGuiApplication::screenAt(point) != nullptr; }

    QRect AvailableGeometryAt(QPoint const& point) const override
    {
        QScreen const* screen = QGuiApplication::screenAt(point);
        return screen ? screen->availableGeometry() : PrimaryAvailableGeometry();
    }
};

UI_ScreenLayout* DefaultScreenLayout()
{
    static QtScreenLayout s_layout;
    return &s_layout;
}

int ReadInt(UT_String const& section, char const* entry, int defaultValue)
{
    return PR_Preferences::GetInstance()->LoadUserPref(section, UT_String(entry), defaultValue);
}

void WriteInt(UT_String const& section, UT_String const& entry, int value)
{
    PR_Preferences::GetInstance()->StoreUserPref(section, entry, value);
}

// The widget whose geometry and visibility stand for the window: the sub-window around an MDI window.
QWidget* Frame(QWidget* widget)
{
    return UI_WindowState::IsMDIWindow(widget) ? widget->parentWidget() : widget;
}

// What the window system's frame adds around the window, as far as it has told: nothing before it framed the
// window, which it does only some time after the window is first shown.
QMargins KnownFrameMargins(QWidget const* window)
{
    QRect const outside = window->frameGeometry();
    QRect const inside = window->geometry();
    QMargins const margins(inside.left() - outside.left(), inside.top() - outside.top(),
                           outside.right() - inside.right(), outside.bottom() - inside.bottom());
    // While the window system is still moving and sizing the window, the frame it last told and the window's own
    // place may be of different moments: a frame that does not surround the window is not known yet.
    bool const surrounds = margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
    return surrounds ? margins : QMargins();
}

// The inside stored with the frame, when it was stored with this frame: a window framed as before gets its frame
// back exactly, whatever the window system adds around it and however late it tells.
bool ReadInside(UT_String const& section, QRect const& frame, QRect& inside)
{
    inside = QRect(ReadInt(section, kInsideLeft, 0), ReadInt(section, kInsideTop, 0), ReadInt(section, kInsideWidth, 0),
                   ReadInt(section, kInsideHeight, 0));
    return inside.isValid() && frame.contains(inside) &&
           frame == QRect(ReadInt(section, kAreaLeft, 0), ReadInt(section, kAreaTop, 0),
                          ReadInt(section, kAreaWidth, 0), ReadInt(section, kAreaHeight, 0));
}

constexpr char kFrameFitterName[] = "UI_WindowState frame fitter";
// The area a top-level window was last placed at, frame included.
constexpr char kPlacedAreaProperty[] = "UI_WindowState placed area";

// Gives a window placed before the window system told its frame the area it was given, frame included, once the
// frame is known: until then the window takes the whole area inside, and its frame reaches past it onto its
// neighbours.
class FrameFitter : public QObject
{
public:
    FrameFitter(QWidget* window, QRect const& area) : QObject(window), m_window(window), m_area(area)
    {
        setObjectName(QString::fromLatin1(kFrameFitterName));
        window->installEventFilter(this);
    }

    // Stops the fitting of a window that is placed anew.
    static void Forget(QWidget* window)
    {
        // A copy of the list: deleting a child takes it out of the window's own.
        qDeleteAll(window->findChildren<QObject*>(QString::fromLatin1(kFrameFitterName), Qt::FindDirectChildrenOnly));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && !m_done && FrameMayBeKnown(event->type()))
            FitOnceFramed();
        return false;
    }

private:
    static bool FrameMayBeKnown(QEvent::Type type)
    {
        return type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Paint ||
               type == QEvent::WindowActivate;
    }

    void FitOnceFramed()
    {
        if (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
            Finish();
            return;
        }
        QMargins const margins = KnownFrameMargins(m_window);
        if (margins.isNull())
            return;
        Finish();
        // Out of the window system's event at hand: the window is resized and moved once that is done.
        QMetaObject::invokeMethod(
            m_window,
            [window = m_window, area = m_area, margins] {
                // A window placed anew since keeps its new place.
                if (window->property(kPlacedAreaProperty).toRect() != area)
                    return;
                window->resize(area.width() - margins.left() - margins.right(),
                               area.height() - margins.top() - margins.bottom());
                if (window->frameGeometry().topLeft() != area.topLeft())
                    window->move(area.topLeft()); // framed: the frame's place
                // A window whose content needs more than the area keeps its least size, which may reach past the
                // screen's edge from the area's place.
                UI_WindowsOnScreen::Fit(window);
            },
            Qt::QueuedConnection);
    }

    void Finish()
    {
        m_done = true;
        m_window->removeEventFilter(this);
        deleteLater();
    }

    QWidget* m_window;
    QRect m_area;
    bool m_done = false;
};

// Places a top-level window so that its frame takes the area. With the inside known, the window takes it and the
// window system frames it as before, as Qt's own saved geometry is restored. Otherwise the frame's place is asked
// for as such, and the size less the frame the window system has shown so far, put right once it frames the window.
void PlaceTopLevel(QWidget* window, QRect const& area, QRect const* inside)
{
    FrameFitter::Forget(window);
    window->setProperty(kPlacedAreaProperty, area);
    if (inside) {
        window->setGeometry(*inside);
        return;
    }
    QMargins const margins = KnownFrameMargins(window);
    window->resize(area.width() - margins.left() - margins.right(), area.height() - margins.top() - margins.bottom());
    if (window->windowHandle() && margins.isNull())
        window->windowHandle()->setFramePosition(area.topLeft());
    else
        window->move(area.topLeft()); // before the window exists, or with its frame known: the frame's place
    if (margins.isNull())
        new FrameFitter(window, area);
    else if (window->isVisible())
        UI_WindowsOnScreen::Fit(window); // a hidden window is fitted as it shows
}

UI_ReferenceArea const* DefaultReferenceArea()
{
    static UI_ReferenceArea const s_area;
    return &s_area;
}

void CollectSplitters(QObject* object, std::vector<QSplitter*>& splitters)
{
    for (QObject* child : object->children()) {
        if (child->inherits("QSplitter"))
            splitters.push_back(static_cast<QSplitter*>(child));
        CollectSplitters(child, splitters);
    }
}

} // namespace

QRect UI_ReferenceArea::Place(QWidget const* frame, int leftPercent, int topPercent, int widthPercent,
                              int heightPercent) const
{
    QRect area;
    if (frame->isWindow())
        area = UI_WindowState::ScreenLayoutHook().Get()->PrimaryAvailableGeometry();
    else if (QWidget const* parent = frame->parentWidget())
        area = QRect(QPoint(0, 0), parent->size());
    return Of(area, leftPercent, topPercent, widthPercent, heightPercent);
}

QRect UI_ReferenceArea::Of(QRect const& area, int leftPercent, int topPercent, int widthPercent, int heightPercent)
{
    return QRect(area.left() + leftPercent * area.width() / 100, area.top() + topPercent * area.height() / 100,
                 widthPercent * area.width() / 100, heightPercent * area.height() / 100);
}

UI_WindowState* UI_WindowState::Get()
{
    static UI_WindowState s_instance;
    return &s_instance;
}

UT_Hook<UI_ScreenLayout*>& UI_WindowState::ScreenLayoutHook()
{
    static UT_Hook<UI_ScreenLayout*> s_hook(DefaultScreenLayout());
    return s_hook;
}

UT_Hook<UI_ReferenceArea const*>& UI_WindowState::ReferenceAreaHook()
{
    static UT_Hook<UI_ReferenceArea const*> s_hook(DefaultReferenceArea());
    return s_hook;
}

void UI_WindowState::LoadState(UT_String const& section, QWidget* widget, int leftPercent, int topPercent,
                               int widthPercent, int heightPercent, Visibility_t visibility, bool useDefaults)
{
    LoadGeometry(section, widget, leftPercent, topPercent, widthPercent, heightPercent, useDefaults);
    LoadVisibility(section, widget, visibility, useDefaults);
    if (GUT_NullTarget::RespondsToSlot(widget, SLOT(RestoreState(bool))))
        GUT_NullTarget::PerformSlotWithArg(widget, SLOT(RestoreState(bool)), useDefaults);
}

void UI_WindowState::LoadGeometry(UT_String const& section, QWidget* widget, int leftPercent, int topPercent,
                                  int widthPercent, int heightPercent, bool useDefaults)
{
    if (section.empty() || !widget)
        return;
    QWidget* frame = Frame(widget);
    bool const topLevel = frame->isWindow();

    QRect const defaults =
        ReferenceAreaHook().Get()->Place(frame, leftPercent, topPercent, widthPercent, heightPercent);
    int const defaultX = defaults.x();
    int const defaultY = defaults.y();
    int const defaultWidth = defaults.width();
    int const defaultHeight = defaults.height();

    int x = defaultX;
    int y = defaultY;
    int width = defaultWidth;
    int height = defaultHeight;
    if (!useDefaults) {
        x = ReadInt(section, kAreaLeft, defaultX);
        y = ReadInt(section, kAreaTop, defaultY);
        width = ReadInt(section, kAreaWidth, defaultWidth);
        height = ReadInt(section, kAreaHeight, defaultHeight);
        EnsureWidgetIsVisible(frame, x, y, width, height, defaultX, defaultY, defaultWidth, defaultHeight);
    }

    if (topLevel) {
        QRect const area(x, y, width, height);
        QRect inside;
        bool const known = !useDefaults && ReadInside(section, area, inside);
        PlaceTopLevel(frame, area, known ? &inside : nullptr);
        return;
    }
    frame->resize(width, height);
    frame->move(x, y);
}

void UI_WindowState::LoadVisibility(UT_String const& section, QWidget* widget, Visibility_t visibility,
                                    bool useDefaults)
{
    if (section.empty() || !widget)
        return;
    int const state = useDefaults ? visibility : ReadInt(section, kState, visibility);
    QWidget* frame = Frame(widget);
    switch (state) {
    case eHidden:
        frame->hide();
        break;
    case eMinimized:
        frame->showMinimized();
        break;
    case eNormal:
        frame->showNormal();
        break;
    case eMaximized:
        frame->showMaximized();
        break;
    default:
        break;
    }
}

void UI_WindowState::SaveState(UT_String const& section, QWidget* widget)
{
    if (section.empty() || !widget)
        return;
    if (GUT_NullTarget::RespondsToSlot(widget, SLOT(SaveState())))
        GUT_NullTarget::PerformSlot(widget, SLOT(SaveState()));
    QWidget* frame = Frame(widget);

    bool const wasMaximized = frame->isMaximized();
    QRect area = frame->frameGeometry();
    QRect inside = frame->geometry();
    if (wasMaximized) {
        // A top-level window may take its normal size only once the window system has answered; its normal
        // geometry is known at once, and the frame around it is the same.
        QMargins const margins = KnownFrameMargins(frame);
        QRect const normal = frame->normalGeometry();
        frame->showNormal();
        if (frame->isWindow() && normal.isValid()) {
            inside = normal;
            area = normal.marginsAdded(margins);
        } else {
            area = frame->frameGeometry();
            inside = frame->geometry();
        }
    }
    WriteInt(section, UT_String(kAreaLeft), area.left());
    WriteInt(section, UT_String(kAreaTop), area.top());
    WriteInt(section, UT_String(kAreaWidth), area.width());
    WriteInt(section, UT_String(kAreaHeight), area.height());
    if (frame->isWindow()) {
        WriteInt(section, UT_String(kInsideLeft), inside.left());
        WriteInt(section, UT_String(kInsideTop), inside.top());
        WriteInt(section, UT_String(kInsideWidth), inside.width());
        WriteInt(section, UT_String(kInsideHeight), inside.height());
    }

    int state = eNormal;
    if (widget->isHidden() || frame->isHidden())
        state = eHidden;
    else if (frame->isMinimized())
        state = eMinimized;
    else if (wasMaximized)
        state = eMaximized;
    WriteInt(section, UT_String(kState), state);
}

void UI_WindowState::EnsureWidgetIsVisible(QWidget const* frame, int& x, int& y, int& width, int& height, int defaultX,
                                           int defaultY, int defaultWidth, int defaultHeight) const
{
    if (!frame)
        return;
    bool const topLevel = frame->isWindow();
    QWidget const* parent = frame->parentWidget();
    if (!topLevel && !parent)
        return;
    UI_ScreenLayout const* screens = ScreenLayoutHook().Get();
    int const parentWidth = parent ? parent->width() : 0;
    int const parentHeight = parent ? parent->height() : 0;
    auto const placeIsValid = [&] {
        if (topLevel)
            return screens->IsOnScreen(QPoint(x, y));
        return x >= 0 && y >= 0 && x <= parentWidth && y <= parentHeight;
    };
    auto const fits = [&] {
        if (topLevel)
            return screens->IsOnScreen(QPoint(x + width, y + height));
        return x + width <= parentWidth && y + height <= parentHeight;
    };
    if (!placeIsValid()) {
        x = defaultX;
        y = defaultY;
    }
    if (fits())
        return;
    width = defaultWidth;
    height = defaultHeight;
    if (fits())
        return;
    x = defaultX;
    y = defaultY;
}

bool UI_WindowState::IsMDIWindow(QWidget const* widget)
{
    return widget && widget->parentWidget() && widget->parentWidget()->inherits("QMdiSubWindow");
}

std::vector<QSplitter*> UI_WindowState::FindSplitters(QWidget* widget)
{
    std::vector<QSplitter*> splitters;
    if (widget)
        CollectSplitters(widget, splitters);
    return splitters;
}

std::vector<QList<int>> UI_WindowState::SplitterSizesToLoad(UT_String const& section, QWidget* widget,
                                                            int const* defaults, int count, bool useDefaults) const
{
    std::vector<QList<int>> plans;
    UT_String key(kSplitter);
    int index = 0;
    for (QSplitter const* splitter : FindSplitters(widget)) {
        key += u'i';
        QList<int> const current = splitter->sizes();
        QList<int> values;
        UT_String sizeKey = key;
        for (int pane = 0; pane < current.size(); ++pane, ++index) {
            sizeKey += u'j';
            // Callers that know fewer panes than the splitter has leave the others as they are.
            int const fallback = defaults && index < count ? defaults[index] : current[pane];
            values.append(useDefaults ? fallback
                                      : PR_Preferences::GetInstance()->LoadUserPref(section, sizeKey, fallback));
        }
        if (!values.isEmpty() && values.last() == -1) {
            int const length = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
            values[values.indexOf(-1)] = length;
        }
        plans.push_back(values);
    }
    return plans;
}

void UI_WindowState::LoadSplitterSizes(UT_String const& section, QWidget* widget, int const* defaults, int count,
                                       bool useDefaults)
{
    if (section.empty() || !widget)
        return;
    std::vector<QList<int>> const plans = SplitterSizesToLoad(section, widget, defaults, count, useDefaults);
    std::vector<QSplitter*> const splitters = FindSplitters(widget);
    for (std::size_t k = 0; k < splitters.size() && k < plans.size(); ++k)
        splitters[k]->setSizes(plans[k]);
}

void UI_WindowState::SaveSplitterSizes(UT_String const& section, QWidget* widget)
{
    if (section.empty() || !widget)
        return;
    UT_String key(kSplitter);
    for (QSplitter* splitter : FindSplitters(widget)) {
        key += u'i';
        QList<int> const sizes = splitter->sizes();
        UT_String sizeKey = key;
        for (int size : sizes) {
            sizeKey += u'j';
            WriteInt(section, sizeKey, size);
        }
        splitter->setSizes(sizes);
    }
}
