#pragma once

#include <QObject>
#include <QPointer>

#include <map>
#include <set>
#include <string>

class GUT_CmdUI;
class QWidget;

// Who receives a command: an object given directly, a name registered with GUT_ActionTargetList (or "qApp", the
// application object), or neither, which means the chain of command. A named target keeps the object it resolved
// to until that object is destroyed, then looks the name up again on its next use.
class GUT_ActionTarget
{
public:
    explicit GUT_ActionTarget(QObject* object = nullptr);
    explicit GUT_ActionTarget(std::string const& name);
    GUT_ActionTarget(GUT_ActionTarget const& other);
    GUT_ActionTarget& operator=(GUT_ActionTarget const& other);
    ~GUT_ActionTarget();

    QObject* GetObject() const { return m_object; }
    std::string const& GetName() const { return m_name; }

private:
    friend class GUT_ActionTargetList;

    QObject* m_object = nullptr;
    std::string m_name;
};

// The registry of named targets, and of every live GUT_ActionTarget so that a destroyed object can be cleared from
// all of them.
class GUT_ActionTargetList : public QObject
{
    Q_OBJECT

public:
    static GUT_ActionTargetList* GetInstance();

    // Makes the object reachable under its object name; a later object of the same name takes the name over.
    static void RegisterTarget(QObject* object);
    // Forgets the object: its name, while the name still maps to it, and every target holding it.
    static void UnregisterTarget(QObject* object);
    // True when the target has a receiver (or is the chain of command); stores the object found.
    static bool ResolveTarget(GUT_ActionTarget& target);

    // The object registered under the name, or null.
    QObject* FindTarget(std::string const& name) const;
    // Every registered object by its name.
    std::map<std::string, QObject*> const& GetNamedTargets() const { return m_namedTargets; }

public slots:
    void TargetDestroyed(QObject* target);

private:
    friend class GUT_ActionTarget;

    GUT_ActionTargetList() = default;

    std::map<std::string, QObject*> m_namedTargets;
    std::set<GUT_ActionTarget*> m_liveTargets;
};

// Performs and validates commands by slot signature. Signatures carry Qt's slot code "1" in front, as SLOT() makes
// them.
class GUT_NullTarget
{
public:
    // Starts tracking the focus widget; once, at application start.
    static void Init();
    static void SetActiveDocument(QObject* document);
    static QObject* GetActiveDocument();
    // The widget of the view that view commands reach while the keyboard focus is outside it (on a floating tool
    // bar, a panel, or nowhere): the chain of command visits it, its delegate and its parents after the focus
    // widget's own chain. Null for none; a destroyed widget counts as none.
    static void SetActiveView(QWidget* view);
    static QWidget* GetActiveView();

    static bool RespondsToSlot(QObject const* object, char const* signature);
    // These throw std::invalid_argument when the object has no such slot; a null object or signature does nothing.
    static void PerformSlot(QObject* object, char const* signature);
    static void PerformSlotWithArg(QObject* object, char const* signature, void* argument);
    static void PerformSlotWithArg(QObject* object, char const* signature, bool argument);

    static std::string GenerateUpdateSlotName(std::string const& slot);

    // A null target means the chain of command.
    static void PerformAction(QObject* target, std::string const& slot);
    static void ValidateAction(QObject* target, std::string const& slot, GUT_CmdUI& cmdUI);
    static void ValidateAction(QObject* target, std::string const& slot, std::string const& updateSlot,
                               GUT_CmdUI& cmdUI);
};

// The walk along the chain of command: the focus widget, its delegate, its parents (each followed by its delegate),
// then the active view likewise when the focus was not inside it, the active document and the application object.
// Started on an explicit object, it visits that object alone.
class ChainOfCommandIterator
{
public:
    explicit ChainOfCommandIterator(QObject* start);

    QObject* Current() const { return m_delegate ? m_delegate : m_current; }
    ChainOfCommandIterator& operator++();

private:
    QObject* m_current = nullptr;
    QObject* m_delegate = nullptr;
    bool m_fixed = false;
    bool m_viewVisited = false;
};

// Remembers the widget the user works in. Menus, the menu bar and focus moves caused by pop-ups leave it alone, so
// that a command chosen from a menu reaches the widget that had the focus before.
class FocusSniffer : public QObject
{
    Q_OBJECT

public:
    explicit FocusSniffer(QObject* parent);
    ~FocusSniffer() override;

    static QWidget* focusWidget();

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void focusWidgetDestroyed(QObject* widget);

private:
    void SetFocusWidget(QWidget* widget);

    static QWidget* s_focusWidget;
};

// Tells the user what went wrong in a command; nothing a command throws may leave a slot.
void GUT_ReportCommandFailure(char const* what);
