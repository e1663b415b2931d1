#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_String.h"

#include <QString>

#include <memory>
#include <string>

// Small named values kept between runs: integers, texts, file references and
// byte blocks, by section and entry, for the current user or for the whole
// machine.
//
// Each scope is one INI file: the user's in the user's config folder, the
// machine's in the system config folder (the first of XDG_CONFIG_DIRS, else
// /etc/xdg), both at "<folder>/<application key>.ini". A section is an INI
// group and an entry a key in it; an empty entry names a value stored directly
// under the section's name instead. Values carry their kind ("int:5",
// "text:...", "data:<hex>"), so a read asks for one kind and gets the default
// for any other. Every write and deletion is on disk when the call returns.
//
// The header text of every operation is not used; callers pass their registry
// header.
class UserSettings
{
public:
    using hKey = int;
    static constexpr hKey s_currentUser = 1;
    // Any other scope value means the machine.
    static constexpr hKey s_localMachine = 0;

    // The application's settings file name below the config folder; set once
    // at start-up. Default "Quendala/QuendalaStudio".
    static void SetAppPrefsKey(QString const& key);
    static QString GetAppPrefsKey();
    // The INI file of a scope.
    static QString GetSettingsFile(hKey scope);

    // Writes report no failure: they return true.
    static bool PL_WriteUserSetting(hKey scope, UT_String const& header, UT_String const& section,
                                    UT_String const& entry, int value);
    static bool PL_WriteUserSetting(hKey scope, UT_String const& header, UT_String const& section,
                                    UT_String const& entry, UT_String const& value);
    // Stores the file's savable reference; a file that doesn't exist stores nothing.
    static bool PL_WriteUserPathSetting(hKey scope, UT_String const& header, UT_String const& section,
                                        UT_String const& entry, PL_FileSpec const& value);
    // Stores the bytes as upper-case hexadecimal text.
    static bool PL_WriteUserBinarySetting(hKey scope, UT_String const& header, UT_String const& section,
                                          UT_String const& entry, std::string const& value);

    // Reads give the default when the setting is absent or of another kind.
    static int PL_ReadUserSetting(hKey scope, UT_String const& header, UT_String const& section, UT_String const& entry,
                                  int defaultValue);
    static UT_String PL_ReadUserSetting(hKey scope, UT_String const& header, UT_String const& section,
                                        UT_String const& entry, UT_String const& defaultValue);
    // A stored reference whose file can no longer be found reads as an empty
    // specification, not as the default.
    static PL_FileSpec PL_ReadUserPathSetting(hKey scope, UT_String const& header, UT_String const& section,
                                              UT_String const& entry, PL_FileSpec const& defaultValue);
    // The path a stored reference was written with, whether or not anything is there now; empty when the setting
    // is absent or does not read as a reference.
    static PL_FileSpec PL_ReadUserPathSettingAsWritten(hKey scope, UT_String const& header, UT_String const& section,
                                                       UT_String const& entry);
    static std::string PL_ReadUserBinarySetting(hKey scope, UT_String const& header, UT_String const& section,
                                                UT_String const& entry, std::string const& defaultValue);

    // Removes settings of the current user, whatever scope is passed: with an
    // empty section all of them; with an empty entry the section with
    // everything in it; else the one entry. True when the file was written.
    static bool PL_DeleteUserSetting(hKey scope, UT_String const& header, UT_String const& section,
                                     UT_String const& entry);

    // Gathers many writes into one: while a batch is alive, the writes and deletions of both scopes go to settings
    // files held open by the batch, and each file is written once, when the batch finishes. Reads within the batch
    // see its writes. A batch started inside another one joins the outer batch. A batch gathers only the calls of
    // the thread that made it.
    class Batch
    {
    public:
        Batch();
        ~Batch();
        Batch(Batch const&) = delete;
        Batch& operator=(Batch const&) = delete;

        // Writes the files now (later calls and the destructor do nothing); false when one could not be written.
        bool Finish();

        // The files held open, one per scope.
        struct OpenFiles;

    private:
        std::unique_ptr<OpenFiles> m_open;
        OpenFiles* m_outer;
    };

    // Two digits per byte, high nibble first, "0"-"9" and "A"-"F".
    static UT_String ToHex(std::string const& bytes);
    // Pairs of digits from the start (a single last digit is ignored); either case.
    static std::string FromHex(UT_String const& text);
};
