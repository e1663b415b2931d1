#include "uikit/dialogs/GUT_FileDialog.h"

#include "foundation/files/PL_FileChecks.h"
#include "foundation/files/PL_FileName.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/dialogs/UT_FileList.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <algorithm>
#include <map>
#include <memory>
#include <sys/stat.h>

bool GUT_FileDialog::g_inFileDialog = false;

namespace {

UT_String const& UserFilePathSection()
{
    static UT_String const section("UserFilePath");
    return section;
}

struct PrefixCompare
{
    bool operator()(UT_String const& a, UT_String const& b) const { return UT_CompareNoCase(a, b) < 0; }
};

// Runs Qt's own dialog (the same on every desktop) and answers the chosen paths; empty when cancelled.
QStringList RunDialog(QFileDialog& dialog, char const* name)
{
    QScopedValueRollback<bool> const open(GUT_FileDialog::g_inFileDialog, true);
    dialog.setObjectName(QString::fromUtf8(name ? name : ""));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

std::vector<PL_FileSpec> GroupSequences(std::vector<PL_FileSpec> const& files)
{
    std::map<UT_String, std::unique_ptr<UT_FileList>, PrefixCompare> groups;
    for (PL_FileSpec const& file : files) {
        UT_String base;
        UT_String number;
        ExtractParts(file, base, number);
        auto found = groups.find(base);
        if (found == groups.end()) {
            groups.emplace(base, std::make_unique<UT_FileList>(base, file));
        } else {
            found->second->AddSuffixes(file);
        }
    }
    std::vector<PL_FileSpec> ordered;
    for (auto const& group : groups) {
        std::vector<PL_FileSpec> const members = group.second->Vectorize();
        ordered.insert(ordered.end(), members.begin(), members.end());
    }
    return ordered;
}

// Existence, not readability: a file the user cannot read is still replaced only after asking. A dangling link
// counts too, since writing through it would create its target.
bool Exists(PL_FileSpec const& file)
{
    struct stat info;
    return lstat(file.GetUTF8Path().c_str(), &info) == 0;
}

// Qt names files by UTF-8 text only: a path holding bytes that are not UTF-8 is shown readable, and found again
// from the dialog's answer by ChosenItem.
QString DialogPath(PL_FileSpec const& item)
{
    return item.GetDisplayFilePath().ToQString();
}

// The item a path from the dialog names, also when Qt could not show its name as it is.
PL_FileSpec ChosenItem(QString const& path)
{
    return PL_FileSpec(PL_FileName::Locate(UT_String(path)));
}

// Qt finds no file under a name it shows with replacement characters and would refuse to open it; the choice stands
// when every such name is a file with a name that is not UTF-8.
class ByteNameAwareFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        QStringList const files = selectedFiles();
        bool located = false;
        bool const allFound = std::all_of(files.begin(), files.end(), [&located](QString const& path) {
            if (QFileInfo::exists(path))
                return true;
            located = true;
            return ChosenItem(path).IsFile();
        });
        bool const opening = fileMode() == QFileDialog::ExistingFile || fileMode() == QFileDialog::ExistingFiles;
        if (opening && located && allFound && !files.isEmpty()) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

UT_String GutString(char16_t const* key)
{
    return UT_LoadString(key, "GUT_Strings");
}

} // namespace

PL_FileSpec GUT_GetUserFilePath(char const* name, PL_FileSpec const& defaultFolder)
{
    return PR_Preferences::GetInstance()->LoadUserPathPref(UserFilePathSection(), UT_String(name ? name : ""),
                                                           defaultFolder);
}

void GUT_SetUserFilePath(char const* name, PL_FileSpec const& folder)
{
    PR_Preferences::GetInstance()->StoreUserPathPref(UserFilePathSection(), UT_String(name ? name : ""), folder);
}

std::vector<PL_FileSpec> GUT_FileDialog::GetOpenFileName(bool multiple, PL_FileSpec const& defaultFolder,
                                                         UT_String const& filter, QWidget* parent, char const* name,
                                                         UT_String const& caption)
{
    PL_FileSpec const start = GUT_GetUserFilePath(name, defaultFolder);
    ByteNameAwareFileDialog dialog(parent, caption.ToQString(), DialogPath(start), filter.ToQString());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    std::vector<PL_FileSpec> files;
    for (QString const& path : RunDialog(dialog, name)) {
        files.push_back(ChosenItem(path));
    }
    if (files.empty()) {
        return files;
    }
    PL_FileSpec folder = files.front();
    folder.Up();
    GUT_SetUserFilePath(name, folder);
    return multiple ? GroupSequences(files) : files;
}

PL_FileSpec GUT_FileDialog::GetSaveAsFileName(PL_FileSpec const& defaultFolder, UT_String const& defaultName,
                                              UT_String const& filter, UT_String const& extension, QWidget* parent,
                                              char const* name, UT_String const& caption)
{
    PL_FileSpec start = GUT_GetUserFilePath(name, defaultFolder);
    start.Add(defaultName);
    for (;;) {
        QFileDialog dialog(parent, caption.ToQString(), QString(), filter.ToQString());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // We ask ourselves, once the extension is forced, about the file that would really be replaced.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        // Without a proposed name the start is the folder itself, which must open, not be proposed as the name.
        if (start.IsFolder()) {
            dialog.setDirectory(DialogPath(start));
        } else {
            dialog.selectFile(DialogPath(start));
        }
        QStringList const answer = RunDialog(dialog, name);
        if (answer.isEmpty() || answer.front().isEmpty()) {
            return PL_FileSpec();
        }
        PL_FileSpec file = ChosenItem(answer.front());
        UT_String const fileName = file.GetName(true);
        if (!ValidateFileName(fileName)) {
            UT_MessageBox(UT_MessageHandler::kWarning, GutString(u"IDS_GUT_SAVE_AS"),
                          UT_FormatMessage(GutString(u"IDS_GUT_FILENAME_INVALID"), fileName));
            continue;
        }
        file.SetExtension(extension);
        file = PL_FileSpec(PL_FileName::Locate(file.GetFilePath()));
        if (Exists(file) && UT_MessageBox(UT_MessageHandler::kInformation, GutString(u"IDS_GUT_SAVE_AS"),
                                          UT_FormatMessage(GutString(u"IDS_GUT_FILENAME_EXIST"), file.GetDisplayName()),
                                          u"Yes", u"No") != 1) {
            continue;
        }
        PL_FileSpec folder = file;
        folder.Up();
        GUT_SetUserFilePath(name, folder);
        return file;
    }
}
