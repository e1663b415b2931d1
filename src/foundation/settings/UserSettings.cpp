#include "foundation/settings/UserSettings.h"

#include "foundation/files/PL_AliasRecord.h"
#include "foundation/files/PL_FileName.h"

#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unistd.h>

namespace {

QString& AppPrefsKey()
{
    static QString key = QStringLiteral("Quendala/QuendalaStudio");
    return key;
}

QString const kIntKind = QStringLiteral("int:");
QString const kTextKind = QStringLiteral("text:");
QString const kDataKind = QStringLiteral("data:");

// Section and entry names are kept whole: "/" would otherwise open a nested
// group and "\" stands for "/" in QSettings keys.
QString EscapeName(UT_String const& name)
{
    QString escaped;
    for (QChar unit : name.ToQString()) {
        if (unit == u'%') {
            escaped += QStringLiteral("%25");
        } else if (unit == u'/') {
            escaped += QStringLiteral("%2F");
        } else if (unit == u'\\') {
            escaped += QStringLiteral("%5C");
        } else {
            escaped += unit;
        }
    }
    return escaped;
}

bool IsHexDigit(QChar unit)
{
    return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F');
}

QString MachineConfigFolder()
{
    QString const dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    for (QString const& dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        if (dir.startsWith(u'/')) {
            return dir;
        }
    }
    return QStringLiteral("/etc/xdg");
}

// Whether the settings file is a regular file or not there yet. The settings library opens its file by path and
// would wait for ever on a FIFO in its place, or read a device without end: the file is first opened the way every
// reader of a file opens one, which never waits.
bool IsUsableSettingsFile(QString const& path)
{
    int descriptor = -1;
    int const error = PL_FileSpec(UT_String(path)).OpenRegularFile(descriptor);
    if (error == 0) {
        close(descriptor);
    }
    return error == 0 || error == ENOENT;
}

} // namespace

// The open settings files of the batch in progress, one per scope, opened on first use.
struct UserSettings::Batch::OpenFiles
{
    std::optional<QSettings> user;
    std::optional<QSettings> machine;
    bool userUnusable = false;
    bool machineUnusable = false;
};

namespace {

using OpenBatch = UserSettings::Batch::OpenFiles;

OpenBatch*& CurrentBatch()
{
    // Per thread: a batch gathers the writes of the thread that started it.
    thread_local OpenBatch* s_batch = nullptr;
    return s_batch;
}

// One scope's settings, opened for one operation, or borrowed from the batch in progress; an unusable settings
// file reads as empty and takes no writes. Outside a batch every change is on disk when the operation ends.
class SettingsFile
{
public:
    explicit SettingsFile(UserSettings::hKey scope)
    {
        OpenBatch* const batch = CurrentBatch();
        if (!batch) {
            QString const path = UserSettings::GetSettingsFile(scope);
            if (IsUsableSettingsFile(path)) {
                m_own.emplace(path, QSettings::IniFormat);
                m_settings = &*m_own;
            }
            return;
        }
        bool const user = scope == UserSettings::s_currentUser;
        std::optional<QSettings>& open = user ? batch->user : batch->machine;
        bool& unusable = user ? batch->userUnusable : batch->machineUnusable;
        if (!open && !unusable) {
            QString const path = UserSettings::GetSettingsFile(scope);
            if (IsUsableSettingsFile(path)) {
                open.emplace(path, QSettings::IniFormat);
            } else {
                unusable = true;
            }
        }
        m_settings = open ? &*open : nullptr;
        m_batched = true;
    }

    std::optional<QString> Read(UT_String const& section, UT_String const& entry)
    {
        QString const sectionKey = EscapeName(section);
        if (sectionKey.isEmpty() || !m_settings) {
            return std::nullopt;
        }
        QString key = sectionKey;
        if (!entry.empty()) {
            if (m_settings->contains(sectionKey)) {
                return std::nullopt;
            }
            key += QLatin1Char('/') + EscapeName(entry);
        }
        QVariant const value = m_settings->value(key);
        if (!value.isValid() || value.typeId() != QMetaType::QString) {
            return std::nullopt;
        }
        return value.toString();
    }

    void Write(UT_String const& section, UT_String const& entry, QString const& stored)
    {
        QString const sectionKey = EscapeName(section);
        if (sectionKey.isEmpty() || !m_settings) {
            return;
        }
        if (entry.empty()) {
            // The value takes the section's place, entries and all.
            m_settings->remove(sectionKey);
            m_settings->setValue(sectionKey, stored);
        } else {
            // A value of the section's own is replaced by the entries.
            if (m_settings->contains(sectionKey)) {
                m_settings->remove(sectionKey);
            }
            m_settings->setValue(sectionKey + QLatin1Char('/') + EscapeName(entry), stored);
        }
        Flush();
    }

    bool Delete(UT_String const& section, UT_String const& entry)
    {
        if (!m_settings) {
            return false;
        }
        QString const sectionKey = EscapeName(section);
        if (sectionKey.isEmpty()) {
            m_settings->clear();
        } else if (entry.empty()) {
            m_settings->remove(sectionKey);
        } else if (!m_settings->contains(sectionKey)) {
            m_settings->remove(sectionKey + QLatin1Char('/') + EscapeName(entry));
        }
        Flush();
        return m_settings->status() == QSettings::NoError;
    }

private:
    void Flush()
    {
        if (!m_batched) {
            m_settings->sync();
        }
    }

    std::optional<QSettings> m_own;
    QSettings* m_settings = nullptr;
    bool m_batched = false;
};

std::optional<QString> ReadKind(UserSettings::hKey scope, UT_String const& section, UT_String const& entry,
                                QString const& kind)
{
    std::optional<QString> const stored = SettingsFile(scope).Read(section, entry);
    if (!stored || !stored->startsWith(kind)) {
        return std::nullopt;
    }
    return stored->mid(kind.size());
}

void WriteKind(UserSettings::hKey scope, UT_String const& section, UT_String const& entry, QString const& kind,
               QString const& value)
{
    SettingsFile(scope).Write(section, entry, kind + value);
}

} // namespace

UserSettings::Batch::Batch() : m_open(new OpenBatch), m_outer(CurrentBatch())
{
    // A batch inside another one joins it: the outer batch writes everything.
    if (!m_outer) {
        CurrentBatch() = m_open.get();
    }
}

UserSettings::Batch::~Batch()
{
    Finish();
}

bool UserSettings::Batch::Finish()
{
    if (m_outer || CurrentBatch() != m_open.get()) {
        return true;
    }
    CurrentBatch() = nullptr;
    bool written = true;
    for (std::optional<QSettings>* open : {&m_open->user, &m_open->machine}) {
        if (*open) {
            (*open)->sync();
            written = written && (*open)->status() == QSettings::NoError;
            open->reset();
        }
    }
    return written;
}

void UserSettings::SetAppPrefsKey(QString const& key)
{
    AppPrefsKey() = key;
}

QString UserSettings::GetAppPrefsKey()
{
    return AppPrefsKey();
}

QString UserSettings::GetSettingsFile(hKey scope)
{
    QString const folder = scope == s_currentUser
                               ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               : MachineConfigFolder();
    return folder + QLatin1Char('/') + AppPrefsKey() + QStringLiteral(".ini");
}

bool UserSettings::PL_WriteUserSetting(hKey scope, UT_String const&, UT_String const& section, UT_String const& entry,
                                       int value)
{
    WriteKind(scope, section, entry, kIntKind, QString::number(value));
    return true;
}

bool UserSettings::PL_WriteUserSetting(hKey scope, UT_String const&, UT_String const& section, UT_String const& entry,
                                       UT_String const& value)
{
    WriteKind(scope, section, entry, kTextKind, value.ToQString());
    return true;
}

bool UserSettings::PL_WriteUserPathSetting(hKey scope, UT_String const&, UT_String const& section,
                                           UT_String const& entry, PL_FileSpec const& value)
{
    PL_FileSpec::SavableID block;
    if (value.GetSavableID(block) == 0) {
        std::string const bytes(reinterpret_cast<char const*>(block.data()), block.length());
        WriteKind(scope, section, entry, kDataKind, ToHex(bytes).ToQString());
    }
    return true;
}

bool UserSettings::PL_WriteUserBinarySetting(hKey scope, UT_String const&, UT_String const& section,
                                             UT_String const& entry, std::string const& value)
{
    WriteKind(scope, section, entry, kTextKind, ToHex(value).ToQString());
    return true;
}

int UserSettings::PL_ReadUserSetting(hKey scope, UT_String const&, UT_String const& section, UT_String const& entry,
                                     int defaultValue)
{
    std::optional<QString> const text = ReadKind(scope, section, entry, kIntKind);
    if (!text) {
        return defaultValue;
    }
    bool exact = false;
    int const value = text->toInt(&exact);
    return exact ? value : defaultValue;
}

UT_String UserSettings::PL_ReadUserSetting(hKey scope, UT_String const&, UT_String const& section,
                                           UT_String const& entry, UT_String const& defaultValue)
{
    std::optional<QString> const text = ReadKind(scope, section, entry, kTextKind);
    return text ? UT_String(*text) : defaultValue;
}

PL_FileSpec UserSettings::PL_ReadUserPathSetting(hKey scope, UT_String const&, UT_String const& section,
                                                 UT_String const& entry, PL_FileSpec const& defaultValue)
{
    std::optional<QString> const hex = ReadKind(scope, section, entry, kDataKind);
    if (!hex) {
        return defaultValue;
    }
    std::string const bytes = FromHex(UT_String(*hex));
    PL_FileSpec::SavableID block;
    block.assign(reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    PL_FileSpec file;
    file.IFileSpec(block);
    return file;
}

PL_FileSpec UserSettings::PL_ReadUserPathSettingAsWritten(hKey scope, UT_String const&, UT_String const& section,
                                                          UT_String const& entry)
{
    std::optional<QString> const hex = ReadKind(scope, section, entry, kDataKind);
    if (!hex) {
        return PL_FileSpec();
    }
    std::string const bytes = FromHex(UT_String(*hex));
    PL_FileSpec::SavableID block;
    block.assign(reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    PL_AliasRecord record;
    if (block.empty() || record.FromSavableID(block) != 0 || record.GetAbsolutePath().empty()) {
        return PL_FileSpec();
    }
    return PL_FileSpec(PL_FileName::FromBytes(record.GetAbsolutePath()));
}

std::string UserSettings::PL_ReadUserBinarySetting(hKey scope, UT_String const&, UT_String const& section,
                                                   UT_String const& entry, std::string const& defaultValue)
{
    std::optional<QString> const text = ReadKind(scope, section, entry, kTextKind);
    // Any text can be stored under this kind; only hexadecimal digits are bytes.
    bool const isHex = text && std::all_of(text->begin(), text->end(), [](QChar unit) { return IsHexDigit(unit); });
    return isHex ? FromHex(UT_String(*text)) : defaultValue;
}

bool UserSettings::PL_DeleteUserSetting(hKey, UT_String const&, UT_String const& section, UT_String const& entry)
{
    return SettingsFile(s_currentUser).Delete(section, entry);
}

UT_String UserSettings::ToHex(std::string const& bytes)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    UT_String text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

std::string UserSettings::FromHex(UT_String const& text)
{
    auto nibble = [](char16_t unit) -> int {
        if (unit < u':') {
            return int(unit) - int(u'0');
        }
        char16_t const upper = (unit >= u'a' && unit <= u'z') ? char16_t(unit - (u'a' - u'A')) : unit;
        return int(upper) - 55;
    };
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes += static_cast<char>(static_cast<unsigned char>((nibble(text[i]) << 4) + nibble(text[i + 1])));
    }
    return bytes;
}
