#include "uikit/actions/UI_Accelerators.h"

#include "foundation/preferences/PR_Preferences.h"
#include "foundation/settings/UserSettings.h"
#include "uikit/actions/GUT_Action.h"

namespace {

constexpr char kShortcutSection[] = "Shortcut";

} // namespace

UI_Accelerators::~UI_Accelerators()
{
    for (auto& entry : m_actions) {
        delete entry.second;
    }
}

void UI_Accelerators::Add(QString const& id, Mode mode, QString const& category, QString const& description,
                          GUT_Action* action)
{
    auto* info = new ActionInfo{mode, category, description, action ? action->accel() : QKeySequence(), action};
    ActionInfo*& slot = m_actions[id];
    delete slot;
    slot = info;
}

void UI_Accelerators::SetAccel(QString const& id, QKeySequence const& keys)
{
    if (GUT_Action* action = GetAction(id)) {
        action->setAccel(keys);
    }
}

GUT_Action* UI_Accelerators::GetAction(QString const& id) const
{
    return GetAction(GetActionInfo(id));
}

bool UI_Accelerators::GetActionMode(QString const& id, Mode& mode) const
{
    return GetActionMode(GetActionInfo(id), mode);
}

bool UI_Accelerators::GetActionCategory(QString const& id, QString& category) const
{
    return GetActionCategory(GetActionInfo(id), category);
}

bool UI_Accelerators::GetActionDescription(QString const& id, QString& description) const
{
    return GetActionDescription(GetActionInfo(id), description);
}

GUT_Action* UI_Accelerators::GetAction(QString const& id, Mode& mode, QString& category, QString& description) const
{
    return GetAction(GetActionInfo(id), mode, category, description);
}

GUT_Action* UI_Accelerators::GetAction(ActionInfo const* info)
{
    return info ? info->action : nullptr;
}

bool UI_Accelerators::GetActionMode(ActionInfo const* info, Mode& mode)
{
    if (info) {
        mode = info->mode;
    }
    return info != nullptr;
}

bool UI_Accelerators::GetActionCategory(ActionInfo const* info, QString& category)
{
    if (info) {
        category = info->category;
    }
    return info != nullptr;
}

bool UI_Accelerators::GetActionDescription(ActionInfo const* info, QString& description)
{
    if (info) {
        description = info->description;
    }
    return info != nullptr;
}

GUT_Action* UI_Accelerators::GetAction(ActionInfo const* info, Mode& mode, QString& category, QString& description)
{
    if (!info) {
        return nullptr;
    }
    mode = info->mode;
    category = info->category;
    description = info->description;
    return info->action;
}

void UI_Accelerators::GetCategories(Mode mode, std::set<QString>& categories) const
{
    categories.clear();
    for (auto const& [id, info] : m_actions) {
        if (info->mode == mode) {
            categories.insert(info->category);
        }
    }
}

void UI_Accelerators::GetActionIds(Mode mode, QString const& category, std::set<QString>& ids) const
{
    ids.clear();
    for (auto const& [id, info] : m_actions) {
        if (info->mode == mode && info->category == category) {
            ids.insert(id);
        }
    }
}

void UI_Accelerators::GetKeySequenceMap(KeySequenceMap& sequences) const
{
    sequences.clear();
    for (auto const& [id, info] : m_actions) {
        sequences[id] = {info->action ? info->action->accel() : QKeySequence(), info->mode};
    }
}

void UI_Accelerators::LoadFromKeySequenceMap(KeySequenceMap const& sequences)
{
    for (auto const& [id, entry] : sequences) {
        SetAccel(id, entry.first);
    }
}

void UI_Accelerators::LoadFromDefaults()
{
    for (auto const& [id, info] : m_actions) {
        if (info->action) {
            info->action->setAccel(info->defaultKeys);
        }
    }
}

void UI_Accelerators::LoadFromDefaults(KeySequenceMap& sequences) const
{
    for (auto const& [id, info] : m_actions) {
        sequences[id] = {info->defaultKeys, info->mode};
    }
}

void UI_Accelerators::LoadSettings()
{
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    for (auto const& [id, info] : m_actions) {
        if (!info->action) {
            continue;
        }
        UT_String const current(KeysToText(info->action->accel()));
        UT_String const stored = preferences->LoadUserPref(UT_String(kShortcutSection), UT_String(id), current);
        info->action->setAccel(TextToKeys(stored.ToQString()));
    }
}

void UI_Accelerators::SaveSettings() const
{
    // Every shortcut in one write of the settings file, not one write each.
    UserSettings::Batch const batch;
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    for (auto const& [id, info] : m_actions) {
        QKeySequence const keys = info->action ? info->action->accel() : QKeySequence();
        preferences->StoreUserPref(UT_String(kShortcutSection), UT_String(id), UT_String(KeysToText(keys)));
    }
}

bool UI_Accelerators::IsProhibited(QKeySequence const& keys)
{
    static QKeySequence const s_prohibited[] = {
        QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Up),           QKeySequence(Qt::Key_Right),
        QKeySequence(Qt::Key_Down), QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_Comma),
    };
    for (QKeySequence const& prohibited : s_prohibited) {
        if (keys == prohibited) {
            return true;
        }
    }
    return false;
}

UI_Accelerators::ActionInfo* UI_Accelerators::GetActionInfo(QString const& id) const
{
    auto const found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

UI_Accelerators::ActionInfo* UI_Accelerators::GetActionInfo(QKeySequence const& keys) const
{
    for (auto const& [id, info] : m_actions) {
        if (info->action && info->action->accel() == keys) {
            return info;
        }
    }
    return nullptr;
}

QString UI_Accelerators::KeysToText(QKeySequence const& keys)
{
    QString const text = keys.toString(QKeySequence::PortableText);
    return text == QLatin1String(",") ? QStringLiteral(",,") : text;
}

QKeySequence UI_Accelerators::TextToKeys(QString const& text)
{
    return QKeySequence(text, QKeySequence::PortableText);
}
