/*
 * Holds one absolute path as text and works on the item it names. The IFileSpec overloads that
 * parse or look up a path clear the old one first and leave the spec empty on failure. Before a
 * system call the text becomes bytes through PL_FileName, so a name that is not UTF-8 reaches the
 * system as it was. Integer results are 0 for success, -1 for input refused here, or an errno
 * value. The spec keeps no handle on its item, so what one call finds may have changed by the
 * next.
 */
#include "foundation/files/PL_FileSpec.h"

#include "foundation/system/PL_OpenWithoutWaiting.h"

#include "foundation/files/PL_AliasRecord.h"
#include "foundation/files/PL_FileName.h"
#include "foundation/files/PL_TempFolder.h"

#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char16_t kForbiddenNameUnits[] = u"?*:/\\";

bool HoldsAnyOf(UT_String const& text, char16_t const* units)
{
    return text.find_first_of(units) != UT_String::npos;
}

// True for a link whose target is gone, since lstat looks at the link itself; ItemOrTargetExists
// is false for it.
bool ItemExists(std::string const& utf8Path)
{
    struct stat info;
    return lstat(utf8Path.c_str(), &info) == 0;
}

bool ItemOrTargetExists(std::string const& utf8Path)
{
    struct stat info;
    return stat(utf8Path.c_str(), &info) == 0;
}

// The components of an absolute path with "." and empty ones dropped and ".."
// applied, as text alone (no link is looked at).
std::vector<UT_String> LexicalComponents(UT_String const& path)
{
    std::vector<UT_String> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find(u'/', start);
        if (slash == UT_String::npos) {
            slash = path.size();
        }
        UT_String component = path.substr(start, slash - start);
        // "/a/./b/../c" gives a and c. A ".." with nothing left to remove is dropped, so the
        // result never climbs above the root.
        if (component == u"..") {
            if (!components.empty()) {
                components.pop_back();
            }
        } else if (!component.empty() && component != u".") {
            components.push_back(std::move(component));
        }
        start = slash + 1;
    }
    return components;
}

// With `absolute` each component gets its own leading "/", so an empty list gives an empty text
// and not "/".
UT_String JoinComponents(std::vector<UT_String> const& components, std::size_t first, bool absolute)
{
    UT_String joined;
    for (std::size_t i = first; i < components.size(); ++i) {
        if (absolute || i > first) {
            joined += u'/';
        }
        joined += components[i];
    }
    return joined;
}

// The folder a savable reference is made relative to: the base itself when it
// is a folder, else the folder holding it.
PL_FileSpec ReferringFolder(PL_FileSpec const& base)
{
    // IsFolder asks the disk, so a base that does not exist would be treated as a file; both
    // callers check that it exists first.
    if (base.IsFolder()) {
        return base;
    }
    PL_FileSpec folder = base;
    if (folder.Up() != 0) {
        return PL_FileSpec();
    }
    return folder;
}

UT_String RelativeText(PL_FileSpec const& folder, PL_FileSpec const& item)
{
    std::vector<UT_String> const from = LexicalComponents(folder.GetFilePath());
    std::vector<UT_String> const to = LexicalComponents(item.GetFilePath());
    std::size_t common = 0;
    // From folder "/p/a" to item "/p/b/f" one component is shared; the one left in the folder
    // gives "../" and the rest of the item "b/f", together "../b/f".
    while (common < from.size() && common < to.size() && from[common] == to[common]) {
        ++common;
    }
    UT_String relative;
    for (std::size_t i = common; i < from.size(); ++i) {
        relative += u"../";
    }
    relative += JoinComponents(to, common, false);
    // The item is the folder itself. An empty text would mean in the record that there is no
    // relative path.
    if (relative.empty()) {
        return UT_String(u".");
    }
    // Happens when the item is a folder above: from "/p/a" to "/p" the text is "../" and becomes
    // "..".
    if (relative.back() == u'/') {
        relative.pop_back();
    }
    return relative;
}

UT_String ResolveRelativeText(PL_FileSpec const& folder, UT_String const& relative)
{
    UT_String joined = folder.GetFilePath();
    joined += u'/';
    joined += relative;
    return JoinComponents(LexicalComponents(joined), 0, true);
}

// Removes one entry of an open folder; folders with everything in them.
// Links are removed themselves and never followed, also when a folder is
// swapped for a link while the removal runs (O_NOFOLLOW).
int DeleteEntryAt(int folderFd, char const* name)
{
    struct stat info;
    if (fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        // An entry that is already gone counts as deleted.
        return errno == ENOENT ? 0 : errno;
    }
    if (!S_ISDIR(info.st_mode)) {
        return unlinkat(folderFd, name, 0) == 0 ? 0 : errno;
    }
    int const fd = openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    DIR* folder = fdopendir(fd);
    if (folder == nullptr) {
        // Saved before close, which may change errno. Once fdopendir has succeeded the descriptor
        // belongs to the folder stream, and closedir closes it; only this branch closes it by
        // hand.
        int const error = errno;
        close(fd);
        return error;
    }
    // Collect first: removing while reading may skip entries.
    std::vector<std::string> names;
    while (dirent const* entry = readdir(folder)) {
        std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") {
            names.push_back(std::move(entryName));
        }
    }
    int result = 0;
    // Stops at the first failure, so a folder can be left partly emptied. Each level of nesting
    // keeps one descriptor open while its entries are removed.
    for (std::string const& entryName : names) {
        result = DeleteEntryAt(dirfd(folder), entryName.c_str());
        if (result != 0) {
            break;
        }
    }
    closedir(folder);
    if (result != 0) {
        return result;
    }
    // Removes only an empty folder: an entry added since the names were collected makes this fail,
    // and the error is returned.
    return unlinkat(folderFd, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

// A C++ stream on a descriptor opened without waiting: the stream opens the very file
// of the descriptor again through /proc, so no other item can take its place
// between the check and the stream's open.
template <class Stream> void OpenStream(Stream& stream, PL_FileSpec const& spec, std::ios::openmode mode)
{
    // Plain reading, and reading with writing, need an existing file: in|out gives O_RDWR alone.
    // With trunc, or for writing alone, the file is created: out gives O_WRONLY, O_CREAT and
    // O_TRUNC, while out|app leaves the old contents in place.
    bool const reads = (mode & std::ios::in) != 0 && (mode & std::ios::trunc) == 0;
    int flags = (mode & std::ios::in) != 0 ? ((mode & std::ios::out) != 0 ? O_RDWR : O_RDONLY) : O_WRONLY;
    if (!reads) {
        flags |= O_CREAT;
        if ((mode & std::ios::trunc) != 0 || (mode & (std::ios::in | std::ios::app)) == 0) {
            flags |= O_TRUNC;
        }
    }
    int descriptor = -1;
    if (!spec.IsValid() || PL_OpenWithoutWaiting(spec.GetUTF8Path(), flags, reads, descriptor) != 0) {
        stream.setstate(std::ios::failbit);
        return;
    }
    stream.open("/proc/self/fd/" + std::to_string(descriptor), mode);
    // The stream has its own descriptor by now; this one was needed only to name the file under
    // /proc.
    close(descriptor);
    if (!stream.is_open()) {
        stream.setstate(std::ios::failbit);
    }
}

} // namespace

PL_FileSpec::PL_FileSpec(UT_String const& path)
{
    // The result is dropped: a path that is refused leaves the spec empty, and that is the only
    // sign of failure.
    IFileSpec(path);
}

PL_FileSpec::PL_FileSpec(char const* utf8Path)
{
    IFileSpec(PL_FileName::FromBytes(utf8Path));
}

PL_FileSpec::PL_FileSpec(QUrl const& url)
{
    IFileSpec(url);
}

int PL_FileSpec::IFileSpec()
{
    m_path.clear();
    return 0;
}

int PL_FileSpec::IFileSpec(PL_FileSpec const& other)
{
    m_path = other.m_path;
    return 0;
}

int PL_FileSpec::IFileSpec(UT_String const& path)
{
    m_path.clear();
    if (path.empty() || path.front() != u'/') {
        return -1;
    }
    std::size_t const last = path.find_last_not_of(u'/');
    // Trailing slashes go, so "/a//" becomes "/a". A path of slashes alone returns 0 but leaves
    // the spec empty, which is why callers here test IsValid as well as the result.
    if (last != UT_String::npos) {
        m_path = path.substr(0, last + 1);
    }
    return 0;
}

int PL_FileSpec::IFileSpec(UT_String const& relativePath, PL_FileSpec const& base)
{
    // Cleared before the base is read, so the base must be another object than this one.
    m_path.clear();
    if (!base.IsValid()) {
        return -1;
    }
    PL_FileSpec resolved = base;
    UT_String text = relativePath;
    while (!text.empty()) {
        // The first unit always belongs to the component, so a doubled "/"
        // gives a component beginning with "/", which Add refuses.
        std::size_t const slash = text.find(u'/', 1);
        UT_String const component = text.substr(0, slash);
        // The last component needs its own case: npos + 1 wraps to 0, which would erase nothing
        // and keep the loop running.
        text.erase(0, slash == UT_String::npos ? text.size() : slash + 1);
        int error = 0;
        if (component.empty() || component == u".") {
            continue;
        } else if (component == u"..") {
            error = resolved.Up();
        } else {
            // Add demands that the path so far is an existing folder, so only the last component
            // may be missing. With base "/p/a", "../b/c" goes to "/p", "/p/b", "/p/b/c".
            error = resolved.Add(component);
        }
        if (error != 0) {
            return error;
        }
    }
    m_path = resolved.m_path;
    return 0;
}

int PL_FileSpec::IFileSpec(QUrl const& url)
{
    m_path.clear();
    if (!url.isLocalFile()) {
        return -1;
    }
    // The path's own bytes, percent-decoded: a name that is not UTF-8 keeps them.
    QByteArray const bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    PL_FileSpec item;
    if (item.IFileSpec(PL_FileName::FromBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())))) != 0 ||
        !item.IsValid()) {
        return -1;
    }
    if (ItemExists(item.GetUTF8Path())) {
        m_path = item.m_path;
        return 0;
    }
    // Not made yet: its folder must exist.
    PL_FileSpec folder = item;
    if (folder.Up() != 0) {
        return -1;
    }
    // Gives the same item again, but through Add, which refuses a forbidden name and a folder that
    // does not exist.
    if (int const error = folder.Add(item.GetName()); error != 0) {
        return error;
    }
    m_path = folder.m_path;
    return 0;
}

int PL_FileSpec::IFileSpec(SpecialFolderType type)
{
    m_path.clear();
    int result = -1;
    switch (type) {
    case kTempFile:
        result = InitTempFile();
        break;
    case kUserFolder:
        result = InitUserFolder();
        break;
    case kUserDocumentsFolder:
        result = InitUserDocumentsFolder();
        break;
    case kUserPicturesFolder:
        result = InitUserPicturesFolder();
        break;
    case kUserMusicFolder:
        result = InitUserMusicFolder();
        break;
    case kUserMoviesFolder:
        result = InitUserMoviesFolder();
        break;
    }
    if (result != 0) {
        m_path.clear();
    }
    return result;
}

int PL_FileSpec::IFileSpec(SavableID const& block, PL_FileSpec const* base)
{
    m_path.clear();
    if (block.empty()) {
        return -1;
    }
    PL_AliasRecord record;
    if (record.FromSavableID(block) != 0) {
        return -1;
    }
    // The relative path is tried first: after a project folder is copied, the copy finds its own
    // files although the originals still exist at the absolute path.
    if (base != nullptr && base->IsValid() && !record.GetRelativePath().empty() &&
        ItemOrTargetExists(base->GetUTF8Path())) {
        PL_FileSpec const folder = ReferringFolder(*base);
        if (folder.IsValid()) {
            PL_FileSpec candidate(ResolveRelativeText(folder, PL_FileName::FromBytes(record.GetRelativePath())));
            if (candidate.IsValid() && ItemOrTargetExists(candidate.GetUTF8Path())) {
                m_path = candidate.m_path;
                return 0;
            }
        }
    }
    PL_FileSpec absolute(PL_FileName::FromBytes(record.GetAbsolutePath()));
    if (absolute.IsValid() && ItemOrTargetExists(absolute.GetUTF8Path())) {
        m_path = absolute.m_path;
        return 0;
    }
    // Tells a readable reference whose file is at neither place from a block that could not be
    // decoded, which gives -1.
    return ENOENT;
}

int PL_FileSpec::InitTempFile()
{
    return PL_TempFolder::ForThisProcess().NextFile(*this);
}

int PL_FileSpec::InitUserSpecialFolder(int standardLocation)
{
    m_path.clear();
    QString const location =
        QStandardPaths::writableLocation(static_cast<QStandardPaths::StandardLocation>(standardLocation));
    PL_FileSpec folder;
    if (location.isEmpty() || folder.IFileSpec(UT_String(location)) != 0 || !folder.IsValid()) {
        return -1;
    }
    // The standard place need not exist yet, so it is made, along with any missing folder above
    // it; an error from that is passed on.
    if (int const error = folder.CreateFolder(); error != 0) {
        return error;
    }
    m_path = folder.m_path;
    return 0;
}

int PL_FileSpec::InitUserFolder()
{
    return InitUserSpecialFolder(QStandardPaths::DesktopLocation);
}

int PL_FileSpec::InitUserDocumentsFolder()
{
    return InitUserSpecialFolder(QStandardPaths::DocumentsLocation);
}

int PL_FileSpec::InitUserPicturesFolder()
{
    return InitUserSpecialFolder(QStandardPaths::PicturesLocation);
}

int PL_FileSpec::InitUserMusicFolder()
{
    return InitUserSpecialFolder(QStandardPaths::MusicLocation);
}

int PL_FileSpec::InitUserMoviesFolder()
{
    return InitUserSpecialFolder(QStandardPaths::MoviesLocation);
}

std::string PL_FileSpec::GetUTF8Path() const
{
    return PL_FileName::ToBytes(m_path);
}

QUrl PL_FileSpec::GetUrl() const
{
    if (!PL_FileName::HoldsKeptBytes(m_path))
        return QUrl::fromLocalFile(m_path.ToQString());
    // Qt's own file names are UTF-8 only: the bytes travel percent-encoded.
    QByteArray const path = QByteArray::fromStdString(GetUTF8Path()).toPercentEncoding("/");
    // "/" was exempt from the encoding, so the separators stay, while a byte 0xE9 travels as %E9.
    // IFileSpec for a URL undoes exactly this.
    return QUrl::fromEncoded(QByteArray("file://") + path, QUrl::StrictMode);
}

UT_String PL_FileSpec::GetDisplayFilePath() const
{
    return PL_FileName::Readable(m_path);
}

UT_String PL_FileSpec::GetDisplayName() const
{
    return PL_FileName::Readable(GetName(true));
}

int PL_FileSpec::GetRelativePath(UT_String& relativePath, PL_FileSpec const& baseFolder) const
{
    if (!baseFolder.IsValid()) {
        return -1;
    }
    // Cleared only after the base has been accepted, so an invalid base leaves the caller's text
    // as it was; the failure below leaves it empty.
    relativePath.clear();
    UT_String const& path = m_path;
    UT_String const& base = baseFolder.m_path;
    std::size_t const shorter = std::min(path.size(), base.size());
    std::size_t position = 0;
    while (position < shorter && path[position] == base[position]) {
        ++position;
    }
    while (position > 0 && (position >= path.size() || path[position] != u'/')) {
        --position;
    }
    // The paths share nothing but the root. RelativeText above would answer with "../" steps in
    // this case, this method refuses.
    if (position == 0) {
        return -1;
    }
    std::size_t climbs = 0;
    for (std::size_t i = position; i < base.size(); ++i) {
        climbs += base[i] == u'/' ? 1 : 0;
    }
    for (std::size_t i = 0; i < climbs; ++i) {
        relativePath += u"../";
    }
    if (climbs == 0) {
        relativePath += u"./";
    }
    relativePath += path.substr(position + 1);
    return 0;
}

UT_String PL_FileSpec::GetName(bool withExtension) const
{
    UT_String path = m_path;
    if (path.size() > 1 && path.back() == u'/') {
        path.pop_back();
    }
    std::size_t const slash = path.rfind(u'/');
    UT_String name = slash == UT_String::npos ? path : path.substr(slash + 1);
    if (!withExtension) {
        std::size_t const dot = name.rfind(u'.');
        // Only the last extension goes: "a.tar.gz" becomes "a.tar", and ".hidden" stays whole.
        if (dot != UT_String::npos && dot > 0) {
            name.erase(dot);
        }
    }
    return name;
}

UT_String PL_FileSpec::GetExtension() const
{
    UT_String const name = GetName(true);
    std::size_t const dot = name.rfind(u'.');
    // A name that ends in a dot passes this test and gives an empty text as well, so the result
    // does not tell it from a name without a dot.
    if (dot == UT_String::npos || dot == 0) {
        return UT_String();
    }
    return name.substr(dot + 1);
}

bool PL_FileSpec::HasExtension(UT_String const& extension) const
{
    return GetExtension() == extension;
}

void PL_FileSpec::SetExtension(UT_String const& extension)
{
    if (m_path.empty()) {
        return;
    }
    // Searching for the dot and the slash together keeps dots in folder names out: in "/a.b/c" the
    // slash is found last, so "txt" is appended to give "/a.b/c.txt".
    std::size_t const last = m_path.find_last_of(u"./");
    // A dot that begins a name (".hidden") is part of the name.
    bool const isExtensionDot = last != UT_String::npos && m_path[last] == u'.' && last > 0 && m_path[last - 1] != u'/';
    if (isExtensionDot) {
        // An empty extension takes the dot away too: "/p/a.old" becomes "/p/a", not "/p/a.".
        if (extension.empty()) {
            m_path.erase(last);
        } else {
            m_path.replace(last + 1, UT_String::npos, extension);
        }
    } else if (!extension.empty()) {
        m_path += u'.';
        m_path += extension;
    }
}

void PL_FileSpec::AddExtension(UT_String const& extension)
{
    if (m_path.empty() || extension.empty()) {
        return;
    }
    // Appends even when there is an extension already, unlike SetExtension: "/p/a.txt" with "bak"
    // becomes "/p/a.txt.bak".
    m_path += u'.';
    m_path += extension;
}

int PL_FileSpec::Up()
{
    std::size_t const slash = m_path.rfind(u'/');
    // An item directly under "/" has no parent here, because a spec never holds the root from
    // parsing a path. The path stays unchanged on failure.
    if (slash == UT_String::npos || slash == 0) {
        return -1;
    }
    // Steps over doubled slashes: in "/a//b" the last slash is at 3 and the last other unit before
    // it at 1, which leaves "/a".
    std::size_t const last = m_path.find_last_not_of(u'/', slash);
    if (last == UT_String::npos) {
        return -1; // only "/" before it: no parent but the root
    }
    m_path.erase(last + 1);
    return 0;
}

int PL_FileSpec::Add(UT_String const& name)
{
    if (name.empty() || name.size() > s_maxNameLength || HoldsAnyOf(name, kForbiddenNameUnits) || name == u"." ||
        name == u"..") {
        return -1;
    }
    // The spec must name an existing folder (or a link to one) before a name can be added, so
    // paths of folders not yet made cannot be built up this way. IsFolder is false for an empty
    // path, which makes the call to back() below valid.
    if (!IsFolder()) {
        return -1;
    }
    if (m_path.back() != u'/') {
        m_path += u'/';
    }
    m_path += name;
    return 0;
}

bool PL_FileSpec::IsFile() const
{
    struct stat info;
    return !m_path.empty() && stat(GetUTF8Path().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PL_FileSpec::IsFolder() const
{
    struct stat info;
    return !m_path.empty() && stat(GetUTF8Path().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int PL_FileSpec::TestAccess(bool write) const
{
    errno = 0;
    // access judges by the real user id, whereas the checks in PL_FileChecks use the effective
    // one.
    if (access(GetUTF8Path().c_str(), write ? (R_OK | W_OK) : R_OK) == 0) {
        return 0;
    }
    return errno;
}

std::uint32_t PL_FileSpec::GetFileLength() const
{
    struct stat info;
    if (stat(GetUTF8Path().c_str(), &info) != 0) {
        return 0;
    }
    // Keeps the low 32 bits of the size. A result of 0 does not tell an empty file from one that
    // could not be queried.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(info.st_size));
}

int PL_FileSpec::GetFileTime(long& statusChangeTime, long& modificationTime) const
{
    errno = 0;
    struct stat info;
    if (stat(GetUTF8Path().c_str(), &info) != 0) {
        // Neither output has been written at this point.
        return errno;
    }
    statusChangeTime = static_cast<long>(info.st_ctime);
    modificationTime = static_cast<long>(info.st_mtime);
    return 0;
}

int PL_FileSpec::GetTypeAndCreator(std::uint32_t& type, std::uint32_t& creator) const
{
    if (!ItemOrTargetExists(GetUTF8Path())) {
        return ENOENT;
    }
    // Both codes are reported as 0 for anything that exists; SetTypeAndCreator accepts values but
    // stores none.
    type = 0;
    creator = 0;
    return 0;
}

int PL_FileSpec::SetTypeAndCreator(std::uint32_t, std::uint32_t) const
{
    return ItemOrTargetExists(GetUTF8Path()) ? 0 : ENOENT;
}

bool PL_FileSpec::IsBundle() const
{
    return false;
}

bool PL_FileSpec::MakeBundle() const
{
    // Changes nothing: this and UnmakeBundle only report whether the item is a folder.
    return IsFolder();
}

bool PL_FileSpec::UnmakeBundle() const
{
    return IsFolder();
}

int PL_FileSpec::CreateFolder() const
{
    if (IsFolder()) {
        return 0;
    }
    if (m_path.empty()) {
        return -1;
    }
    PL_FileSpec parent = *this;
    if (parent.Up() == 0) {
        // Makes the missing folders from the top down. For "/a/b/c" with only "/a" there, the
        // recursion ends at "/a", then "/a/b" is made, then "/a/b/c". It also ends where Up fails,
        // at an item directly under "/".
        if (int const error = parent.CreateFolder(); error != 0) {
            return error;
        }
    }
    if (mkdir(GetUTF8Path().c_str(), 0777) == 0) {
        return 0;
    }
    int const error = errno;
    // Someone else made it meanwhile.
    return error == EEXIST && IsFolder() ? 0 : error;
}

int PL_FileSpec::Delete() const
{
    if (m_path.empty()) {
        // Nothing to delete is success, here and for an item or folder that is missing.
        return 0;
    }
    UT_String const name = GetName(true);
    if (name == u"." || name == u"..") {
        return -1; // would reach the folder above, not an item in it
    }
    std::size_t const slash = m_path.rfind(u'/');
    // The root is written out, so an item directly under "/" can be deleted although Up refuses it
    // a parent.
    UT_String const folderPath = slash == 0 ? UT_String(u"/") : m_path.substr(0, slash);
    int const folderFd = open(PL_FileName::ToBytes(folderPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    }
    // Removal goes through the open folder, so a link as the last component is removed itself;
    // links among the folders above it were followed by the open.
    int const result = DeleteEntryAt(folderFd, PL_FileName::ToBytes(name).c_str());
    close(folderFd);
    return result;
}

int PL_FileSpec::Rename(UT_String const& newName) const
{
    if (m_path.empty() || newName.empty() || HoldsAnyOf(newName, kForbiddenNameUnits)) {
        return -1;
    }
    PL_FileSpec target = *this;
    if (int const error = target.Up(); error != 0) {
        return error;
    }
    if (int const error = target.Add(newName); error != 0) {
        return error;
    }
    // A missing item is no error and nothing is renamed. The new name was checked before, so a bad
    // one is reported even then.
    if (!ItemExists(GetUTF8Path())) {
        return 0;
    }
    // rename replaces an existing file of the new name. This spec keeps the old path, so the
    // caller needs a new one to reach the item.
    return std::rename(GetUTF8Path().c_str(), target.GetUTF8Path().c_str()) == 0 ? 0 : errno;
}

int PL_FileSpec::Move(PL_FileSpec const& target) const
{
    // A plain rename: it replaces an existing target file and fails with EXDEV when the target is
    // on another file system, where it does not copy.
    return std::rename(GetUTF8Path().c_str(), target.GetUTF8Path().c_str()) == 0 ? 0 : errno;
}

int PL_FileSpec::Exchange(PL_FileSpec const& other) const
{
    std::string const first = GetUTF8Path();
    std::string const second = other.GetUTF8Path();
    if (!ItemExists(first) || !ItemExists(second)) {
        return ENOENT;
    }
    if (renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0) {
        return 0;
    }
    // Any other error is the real answer, such as EXDEV for two file systems, and would hit the
    // renames below as well.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // The file system can't swap in one step: three renames, undone on failure.
    std::string const aside = first + ".exchange-" + std::to_string(getpid());
    if (std::rename(first.c_str(), aside.c_str()) != 0) {
        return errno;
    }
    if (std::rename(second.c_str(), first.c_str()) != 0) {
        // Saved first, because the undoing rename may change errno.
        int const error = errno;
        std::rename(aside.c_str(), first.c_str());
        return error;
    }
    if (std::rename(aside.c_str(), second.c_str()) != 0) {
        int const error = errno;
        // The order matters: the item now under the first name has to leave it before the
        // set-aside one returns, or the rename back would overwrite it.
        std::rename(first.c_str(), second.c_str());
        std::rename(aside.c_str(), first.c_str());
        return error;
    }
    return 0;
}

int PL_FileSpec::OpenRegularFile(int& descriptor, int flags) const
{
    // Only a bare O_RDONLY or O_RDWR is accepted; a flag such as O_CREAT or O_TRUNC gives -1 and
    // no open is tried.
    if (m_path.empty() || (flags & ~O_ACCMODE) != 0 || (flags & O_ACCMODE) == O_WRONLY) {
        return -1;
    }
    return PL_OpenWithoutWaiting(GetUTF8Path(), flags, true, descriptor);
}

int PL_FileSpec::OpenForWriting(int& descriptor, int flags) const
{
    // The counterpart of OpenRegularFile: reading alone is refused, and so is any flag outside the
    // list, O_NONBLOCK for one.
    if (m_path.empty() || (flags & ~(O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND | O_EXCL)) != 0 ||
        (flags & O_ACCMODE) == O_RDONLY) {
        return -1;
    }
    return PL_OpenWithoutWaiting(GetUTF8Path(), flags, false, descriptor);
}

void PL_FileSpec::get_fstream(std::ifstream& stream, std::ios::openmode mode) const
{
    OpenStream(stream, *this, mode | std::ios::in);
}

void PL_FileSpec::get_fstream(std::ofstream& stream, std::ios::openmode mode) const
{
    OpenStream(stream, *this, mode | std::ios::out);
}

void PL_FileSpec::get_fstream(std::fstream& stream, std::ios::openmode mode) const
{
    // The mode goes through as given, whereas the two overloads above add the direction of their
    // stream, as the standard streams do.
    OpenStream(stream, *this, mode);
}

std::FILE* PL_FileSpec::get_fs(char const* mode) const
{
    if (m_path.empty() || mode == nullptr) {
        return nullptr;
    }
    // Searched in the whole mode, because "r+b" and "rb+" mean the same.
    bool const update = std::strchr(mode, '+') != nullptr;
    int flags = update ? O_RDWR : O_WRONLY;
    switch (mode[0]) {
    case 'r':
        flags = update ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        // Truncation has to happen in the open: fdopen with "w" does not empty the file.
        flags |= O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags |= O_CREAT | O_APPEND;
        break;
    default:
        return nullptr;
    }
    if (std::strchr(mode, 'x') != nullptr) {
        flags |= O_EXCL;
    }
    int descriptor = -1;
    if (int const error = PL_OpenWithoutWaiting(GetUTF8Path(), flags, mode[0] == 'r', descriptor); error != 0) {
        // Callers read errno as after fopen, so a result that is no errno value is turned into
        // EINVAL.
        errno = error > 0 ? error : EINVAL;
        return nullptr;
    }
    // On success the FILE owns the descriptor and fclose closes it.
    std::FILE* file = fdopen(descriptor, mode);
    if (file == nullptr) {
        int const error = errno;
        close(descriptor);
        errno = error;
    }
    return file;
}

int PL_FileSpec::GetSavableID(SavableID& block, PL_FileSpec const* base) const
{
    // Only an item that exists and can be read gets a reference; otherwise the block is left as it
    // was.
    if (m_path.empty() || TestAccess(false) != 0) {
        return -1;
    }
    std::string relative;
    if (base != nullptr && base->IsValid() && ItemOrTargetExists(base->GetUTF8Path())) {
        PL_FileSpec const folder = ReferringFolder(*base);
        if (folder.IsValid()) {
            relative = PL_FileName::ToBytes(RelativeText(folder, *this));
        }
    }
    // The absolute path is always stored. Without a usable base the relative one stays empty, and
    // loading then has only the absolute path to try.
    PL_AliasRecord(GetUTF8Path(), relative).ToSavableID(block);
    return 0;
}

PL_FileSpec_iterator PL_FileSpec::begin() const
{
    return PL_FileSpec_iterator(*this);
}

PL_FileSpec_iterator PL_FileSpec::end() const
{
    return PL_FileSpec_iterator();
}

std::ostream& operator<<(std::ostream& stream, PL_FileSpec const& spec)
{
    // Writes the real bytes of the path, not the readable form, so a name that is not UTF-8 comes
    // out as it is on the disk.
    return stream << spec.GetUTF8Path();
}
