#include "uikit/actions/GUT_ActionTarget.h"

#include "foundation/messages/UT_MessageHandler.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <cctype>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr char kSlotCode = '1';
constexpr char kDelegateSlot[] = "1GetDelegate(QObject**)";
constexpr char kApplicationName[] = "qApp";

QObject* s_activeDocument = nullptr;
// The view that stays the target of view commands while the keyboard focus is elsewhere (a floating tool bar, a
// panel, another window).
QPointer<QWidget> s_activeView;

// Slots are looked up by name at every command and every validation; the answer of one meta-object for one
// signature never changes, so it is kept. A lookup makes no string of its own: validation asks many times a second.
int SlotIndexByName(QMetaObject const* meta, char const* signature)
{
    static std::unordered_map<QMetaObject const*, std::map<std::string, int, std::less<>>> s_indexes;
    std::map<std::string, int, std::less<>>& known = s_indexes[meta];
    std::string_view const name(signature);
    auto const found = known.find(name);
    if (found != known.end()) {
        return found->second;
    }
    QByteArray const normalized = QMetaObject::normalizedSignature(signature);
    int const index = meta->indexOfSlot(normalized.constData());
    known.emplace(std::string(name), index);
    return index;
}

// An action asks with the same stored signature, along the same chain of objects, at every pass: a small memory by
// meta-object and the signature's address answers those before the search by name. It keeps a copy of the text, so
// a string freed and another made at its address is never taken for the one it remembers.
struct RecentSlot
{
    QMetaObject const* meta = nullptr;
    char const* address = nullptr;
    std::string signature;
    int index = -1;
};

int SlotIndex(QMetaObject const* meta, char const* signature)
{
    constexpr std::size_t kRecentSlots = 4096;
    static std::vector<RecentSlot> s_recent(kRecentSlots);
    auto const mix = reinterpret_cast<std::uintptr_t>(meta) * 0x9E3779B97F4A7C15ull ^
                     reinterpret_cast<std::uintptr_t>(signature) * 0xC2B2AE3D27D4EB4Full;
    RecentSlot& recent = s_recent[(mix >> 52) % kRecentSlots];
    if (recent.meta == meta && recent.address == signature && recent.signature == signature) {
        return recent.index;
    }
    int const index = SlotIndexByName(meta, signature);
    recent.meta = meta;
    recent.address = signature;
    recent.signature = signature;
    recent.index = index;
    return index;
}

// The slot's index, or -1 when the object cannot take it.
int CallableSlot(QObject const* object, char const* signature)
{
    if (!object || !signature || signature[0] != kSlotCode) {
        return -1;
    }
    return SlotIndex(object->metaObject(), signature + 1);
}

void Invoke(QObject* object, char const* signature, void* argument)
{
    if (!object || !signature) {
        return;
    }
    int const index = CallableSlot(object, signature);
    if (index < 0) {
        throw std::invalid_argument(std::string(object->metaObject()->className()) + "::" +
                                    std::string(signature[0] ? signature + 1 : signature) + " slot not reconized");
    }
    void* arguments[] = {nullptr, argument};
    QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, index, arguments);
}

// A text field answers Undo and Redo only while it has typing of its own to take back or make again: otherwise
// they go on along the chain, to the document.
bool FieldHasNothingFor(QObject const* object, std::string const& slot)
{
    bool const undo = slot == "1undo()";
    if (!undo && slot != "1redo()") {
        return false;
    }
    if (auto const* line = qobject_cast<QLineEdit const*>(object)) {
        return !(undo ? line->isUndoAvailable() : line->isRedoAvailable());
    }
    QTextDocument const* document = nullptr;
    if (auto const* text = qobject_cast<QTextEdit const*>(object)) {
        document = text->document();
    } else if (auto const* plain = qobject_cast<QPlainTextEdit const*>(object)) {
        document = plain->document();
    }
    return document && !(undo ? document->isUndoAvailable() : document->isRedoAvailable());
}

// Whether the object of the chain takes the command.
bool TakesCommand(QObject const* object, std::string const& slot)
{
    return GUT_NullTarget::RespondsToSlot(object, slot.c_str()) && !FieldHasNothingFor(object, slot);
}

// Whether the object's update slot hands the command on along the chain, as it stands now: the menu item and the
// shortcut then both reach the object further on.
bool PassesOn(QObject* object, std::string const& updateSlot)
{
    if (!GUT_NullTarget::RespondsToSlot(object, updateSlot.c_str())) {
        return false;
    }
    GUT_CmdUI state;
    state.SetEnabled(true);
    GUT_NullTarget::PerformSlotWithArg(object, updateSlot.c_str(), static_cast<void*>(&state));
    return state.IsPassedOn();
}

} // namespace

// --- GUT_ActionTarget ---

GUT_ActionTarget::GUT_ActionTarget(QObject* object)
    : m_object(object), m_name(object ? object->objectName().toStdString() : std::string())
{
    GUT_ActionTargetList::GetInstance()->m_liveTargets.insert(this);
}

GUT_ActionTarget::GUT_ActionTarget(std::string const& name) : m_name(name)
{
    GUT_ActionTargetList::GetInstance()->m_liveTargets.insert(this);
}

GUT_ActionTarget::GUT_ActionTarget(GUT_ActionTarget const& other) : m_object(other.m_object), m_name(other.m_name)
{
    GUT_ActionTargetList::GetInstance()->m_liveTargets.insert(this);
}

GUT_ActionTarget& GUT_ActionTarget::operator=(GUT_ActionTarget const& other)
{
    m_object = other.m_object;
    m_name = other.m_name;
    return *this;
}

GUT_ActionTarget::~GUT_ActionTarget()
{
    GUT_ActionTargetList::GetInstance()->m_liveTargets.erase(this);
}

// --- GUT_ActionTargetList ---

GUT_ActionTargetList* GUT_ActionTargetList::GetInstance()
{
    // Targets live in static objects too, so the registry must outlast them all: it is never destroyed.
    static GUT_ActionTargetList* s_instance = new GUT_ActionTargetList;
    return s_instance;
}

void GUT_ActionTargetList::RegisterTarget(QObject* object)
{
    if (!object) {
        return;
    }
    GUT_ActionTargetList* list = GetInstance();
    list->m_namedTargets[object->objectName().toStdString()] = object;
    connect(object, &QObject::destroyed, list, &GUT_ActionTargetList::TargetDestroyed, Qt::UniqueConnection);
}

void GUT_ActionTargetList::UnregisterTarget(QObject* object)
{
    GUT_ActionTargetList* list = GetInstance();
    // A name taken over by a later object stays with that object: only entries that still point here go.
    std::erase_if(list->m_namedTargets, [object](auto const& entry) { return entry.second == object; });
    for (GUT_ActionTarget* target : list->m_liveTargets) {
        if (target->m_object == object) {
            target->m_object = nullptr;
        }
    }
}

bool GUT_ActionTargetList::ResolveTarget(GUT_ActionTarget& target)
{
    if (target.m_object || target.m_name.empty()) {
        return true;
    }
    if (target.m_name == kApplicationName) {
        target.m_object = QCoreApplication::instance();
        return target.m_object != nullptr;
    }
    target.m_object = GetInstance()->FindTarget(target.m_name);
    return target.m_object != nullptr;
}

QObject* GUT_ActionTargetList::FindTarget(std::string const& name) const
{
    auto const found = m_namedTargets.find(name);
    return found == m_namedTargets.end() ? nullptr : found->second;
}

void GUT_ActionTargetList::TargetDestroyed(QObject* target)
{
    UnregisterTarget(target);
}

// --- GUT_NullTarget ---

void GUT_NullTarget::Init()
{
    new FocusSniffer(QCoreApplication::instance());
}

void GUT_NullTarget::SetActiveDocument(QObject* document)
{
    s_activeDocument = document;
}

QObject* GUT_NullTarget::GetActiveDocument()
{
    return s_activeDocument;
}

void GUT_NullTarget::SetActiveView(QWidget* view)
{
    s_activeView = view;
}

QWidget* GUT_NullTarget::GetActiveView()
{
    return s_activeView.data();
}

bool GUT_NullTarget::RespondsToSlot(QObject const* object, char const* signature)
{
    return CallableSlot(object, signature) >= 0;
}

void GUT_NullTarget::PerformSlot(QObject* object, char const* signature)
{
    Invoke(object, signature, nullptr);
}

void GUT_NullTarget::PerformSlotWithArg(QObject* object, char const* signature, void* argument)
{
    Invoke(object, signature, &argument);
}

void GUT_NullTarget::PerformSlotWithArg(QObject* object, char const* signature, bool argument)
{
    Invoke(object, signature, &argument);
}

std::string GUT_NullTarget::GenerateUpdateSlotName(std::string const& slot)
{
    if (slot.empty()) {
        return {};
    }
    std::string update = slot;
    update.insert(update.size() - 1, "GUT_CmdUI*");
    auto const lower = [&slot](std::size_t i) { return std::tolower(static_cast<unsigned char>(slot[i])); };
    bool const prefixed = slot.size() > 4 &&
                          ((lower(1) == 'o' && lower(2) == 'n') || (lower(1) == 'd' && lower(2) == 'o')) &&
                          !std::islower(static_cast<unsigned char>(slot[3]));
    if (prefixed) {
        update.insert(3, "Update");
    } else if (!std::isupper(static_cast<unsigned char>(slot[1]))) {
        update[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(update[1])));
        update.insert(1, "update");
    } else {
        update.insert(1, "Update");
    }
    return update;
}

void GUT_NullTarget::PerformAction(QObject* target, std::string const& slot)
{
    std::string const updateSlot = GenerateUpdateSlotName(slot);
    for (ChainOfCommandIterator it(target); it.Current(); ++it) {
        if (TakesCommand(it.Current(), slot) && !PassesOn(it.Current(), updateSlot)) {
            PerformSlot(it.Current(), slot.c_str());
            return;
        }
    }
}

void GUT_NullTarget::ValidateAction(QObject* target, std::string const& slot, GUT_CmdUI& cmdUI)
{
    ValidateAction(target, slot, GenerateUpdateSlotName(slot), cmdUI);
}

void GUT_NullTarget::ValidateAction(QObject* target, std::string const& slot, std::string const& updateSlot,
                                    GUT_CmdUI& cmdUI)
{
    for (ChainOfCommandIterator it(target); it.Current(); ++it) {
        QObject* object = it.Current();
        if (!TakesCommand(object, slot)) {
            continue;
        }
        GUT_CmdUI state;
        state.SetEnabled(true);
        if (RespondsToSlot(object, updateSlot.c_str())) {
            PerformSlotWithArg(object, updateSlot.c_str(), static_cast<void*>(&state));
        }
        if (!state.IsPassedOn()) {
            cmdUI = state;
            return;
        }
    }
}

// --- ChainOfCommandIterator ---

ChainOfCommandIterator::ChainOfCommandIterator(QObject* start)
{
    if (start) {
        m_current = start;
        m_fixed = true;
        return;
    }
    QWidget* focus = FocusSniffer::focusWidget();
    m_current = focus;
    // A focus inside the active view walks through the view anyway.
    m_viewVisited = focus && s_activeView && (focus == s_activeView || s_activeView->isAncestorOf(focus));
    if (!m_current) {
        m_current = s_activeView.data();
        m_viewVisited = m_current != nullptr;
    }
    if (!m_current) {
        m_current = s_activeDocument;
    }
    if (!m_current) {
        m_current = QCoreApplication::instance();
    }
}

ChainOfCommandIterator& ChainOfCommandIterator::operator++()
{
    if (!m_current) {
        return *this;
    }
    if (m_fixed) {
        m_current = nullptr;
        return *this;
    }
    if (!m_delegate && GUT_NullTarget::RespondsToSlot(m_current, kDelegateSlot)) {
        QObject* delegate = nullptr;
        GUT_NullTarget::PerformSlotWithArg(m_current, kDelegateSlot, static_cast<void*>(&delegate));
        if (delegate) {
            m_delegate = delegate;
            return *this;
        }
    }
    m_delegate = nullptr;
    QObject* application = QCoreApplication::instance();
    if (m_current == application) {
        m_current = nullptr;
    } else if (m_current == s_activeDocument) {
        m_current = application;
    } else if (QObject* parent = m_current->parent()) {
        m_current = parent;
    } else if (!m_viewVisited && s_activeView) {
        // The focus was outside the active view: the view still takes what the focus did not.
        m_viewVisited = true;
        m_current = s_activeView.data();
    } else {
        m_current = s_activeDocument ? s_activeDocument : application;
    }
    return *this;
}

// --- FocusSniffer ---

QWidget* FocusSniffer::s_focusWidget = nullptr;

FocusSniffer::FocusSniffer(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

FocusSniffer::~FocusSniffer()
{
    SetFocusWidget(nullptr);
}

QWidget* FocusSniffer::focusWidget()
{
    return s_focusWidget;
}

bool FocusSniffer::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn: {
        bool const byPopup = static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
        if (byPopup || widget->inherits("QMenuBar") || widget->inherits("QMenu") || widget == s_focusWidget) {
            break;
        }
        bool const explicitlyHidden =
            widget->testAttribute(Qt::WA_WState_Hidden) && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
        SetFocusWidget(explicitlyHidden ? nullptr : widget);
        break;
    }
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && widget == s_focusWidget) {
            SetFocusWidget(nullptr);
        }
        break;
    case QEvent::Hide:
        if (widget == s_focusWidget) {
            SetFocusWidget(nullptr);
        }
        break;
    default:
        break;
    }
    return false;
}

void FocusSniffer::focusWidgetDestroyed(QObject* widget)
{
    if (widget == s_focusWidget) {
        s_focusWidget = nullptr;
    }
}

void FocusSniffer::SetFocusWidget(QWidget* widget)
{
    if (s_focusWidget) {
        disconnect(s_focusWidget, &QObject::destroyed, this, &FocusSniffer::focusWidgetDestroyed);
    }
    s_focusWidget = widget;
    if (widget) {
        connect(widget, &QObject::destroyed, this, &FocusSniffer::focusWidgetDestroyed);
    }
}

void GUT_ReportCommandFailure(char const* what)
{
    if (UT_MessageHandler* handler = UT_GetMessageHandler()) {
        handler->HandleMessage(UT_MessageHandler::kError, UT_String(), UT_String(what), UT_String(), UT_String(),
                               UT_String());
    } else {
        qWarning("%s", what);
    }
}
