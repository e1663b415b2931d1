#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_String.h"

#include <vector>

class QWidget;

// The folder in which the user last chose a file through the dialogs of that name (preferences section
// "UserFilePath", entry = the name), or the default when none is remembered.
PL_FileSpec GUT_GetUserFilePath(char const* name, PL_FileSpec const& defaultFolder);
void GUT_SetUserFilePath(char const* name, PL_FileSpec const& folder);

// The application's open and save-as dialogs (Qt's own file dialog). Each dialog has a name under which the folder
// of its last choice is remembered; the next dialog of that name opens there. The dialogs are modal.
class GUT_FileDialog
{
public:
    // True while one of these dialogs is open, so that idle-time work stays out of the way.
    static bool g_inFileDialog;

    // The chosen files, empty when cancelled. Several files come back grouped by base name (case-insensitive, in
    // name order) and, within a group, in the numeric order of their trailing numbers.
    static std::vector<PL_FileSpec> GetOpenFileName(bool multiple, PL_FileSpec const& defaultFolder,
                                                    UT_String const& filter, QWidget* parent, char const* name,
                                                    UT_String const& caption);
    // The file to write, with the extension forced, or an invalid specification when cancelled. An invalid name is
    // refused with a warning, and an existing file is replaced only when the user says yes; either way the dialog
    // opens again from the same start.
    static PL_FileSpec GetSaveAsFileName(PL_FileSpec const& defaultFolder, UT_String const& defaultName,
                                         UT_String const& filter, UT_String const& extension, QWidget* parent,
                                         char const* name, UT_String const& caption);
};
