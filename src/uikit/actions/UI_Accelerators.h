#pragma once

#include <QKeySequence>
#include <QString>

#include <map>
#include <set>
#include <utility>

class GUT_Action;

// The table of every command action by id, with what the preferences dialog lists them by (mode, category,
// description) and the shortcut each had when it was added. The current shortcut is the action's own; the user's
// shortcuts live in the preference section "Shortcut".
class UI_Accelerators
{
public:
    enum Mode : int
    {
        Global = 0,
        DrawingMode = 1,
        ScenePlanningMode = 2,
        Other = 3,
    };

    struct ActionInfo
    {
        Mode mode;
        QString category;
        QString description;
        QKeySequence defaultKeys;
        GUT_Action* action; // not owned
    };

    using KeySequenceMap = std::map<QString, std::pair<QKeySequence, Mode>>;

    UI_Accelerators() = default;
    ~UI_Accelerators();
    UI_Accelerators(UI_Accelerators const&) = delete;
    UI_Accelerators& operator=(UI_Accelerators const&) = delete;

    void Add(QString const& id, Mode mode, QString const& category, QString const& description, GUT_Action* action);
    void SetAccel(QString const& id, QKeySequence const& keys);

    GUT_Action* GetAction(QString const& id) const;
    bool GetActionMode(QString const& id, Mode& mode) const;
    bool GetActionCategory(QString const& id, QString& category) const;
    bool GetActionDescription(QString const& id, QString& description) const;
    GUT_Action* GetAction(QString const& id, Mode& mode, QString& category, QString& description) const;

    static GUT_Action* GetAction(ActionInfo const* info);
    static bool GetActionMode(ActionInfo const* info, Mode& mode);
    static bool GetActionCategory(ActionInfo const* info, QString& category);
    static bool GetActionDescription(ActionInfo const* info, QString& description);
    static GUT_Action* GetAction(ActionInfo const* info, Mode& mode, QString& category, QString& description);

    void GetCategories(Mode mode, std::set<QString>& categories) const;
    void GetActionIds(Mode mode, QString const& category, std::set<QString>& ids) const;

    void GetKeySequenceMap(KeySequenceMap& sequences) const;
    void LoadFromKeySequenceMap(KeySequenceMap const& sequences);
    void LoadFromDefaults();
    void LoadFromDefaults(KeySequenceMap& sequences) const;

    void LoadSettings();
    void SaveSettings() const;

    // Keys no action may take: the bare arrows, and Ctrl+Q and Ctrl+, (quit and preferences).
    static bool IsProhibited(QKeySequence const& keys);

    ActionInfo* GetActionInfo(QString const& id) const;
    ActionInfo* GetActionInfo(QKeySequence const& keys) const;

    // The stored form of a shortcut: the portable text, with the comma key alone written ",," as the parser reads it.
    static QString KeysToText(QKeySequence const& keys);
    static QKeySequence TextToKeys(QString const& text);

private:
    std::map<QString, ActionInfo*> m_actions;
};
