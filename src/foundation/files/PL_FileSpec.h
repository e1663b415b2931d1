#pragma once

#include "foundation/system/PL_OpenWithoutWaiting.h"

#include "foundation/files/PL_SavableID.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

class PL_FileSpec_iterator;
class QUrl;

// One item of the file system, a file or a folder, existing or not yet made,
// named by its absolute POSIX path. A plain value: holding one opens and locks
// nothing.
//
// The path begins with "/" and has no trailing "/"; an empty path names
// nothing (IsValid is false). Operations that can fail return 0 on success, -1
// when the path or an argument breaks this class's own rules, s_notRegularFile
// when a file to be opened is of a kind refused (a FIFO, device or socket to be
// read, a FIFO or socket to be written), and otherwise the errno of the system
// call that failed (ENOENT for a reference whose file can't be found).
class PL_FileSpec
{
public:
    using SavableID = PL_SavableID;
    using iterator = PL_FileSpec_iterator;
    using const_iterator = PL_FileSpec_iterator;

    enum SpecialFolderType
    {
        kTempFile = 1,            // a fresh temporary file name (the file is not made)
        kUserFolder = 2,          // the user's Desktop folder
        kUserDocumentsFolder = 3, // the user's Documents folder
        kUserPicturesFolder = 4,  // the user's Pictures folder
        kUserMusicFolder = 5,     // the user's Music folder
        kUserMoviesFolder = 6,    // the user's Movies (videos) folder
    };

    static constexpr std::size_t s_maxNameLength = 255;
    // A FIFO, device or socket where a file was to be read (a FIFO or socket
    // where one was to be written).
    static constexpr int s_notRegularFile = kPL_NotRegularFile;

    PL_FileSpec() = default;
    // The constructors run the matching IFileSpec and drop its result.
    explicit PL_FileSpec(UT_String const& path);
    explicit PL_FileSpec(char const* utf8Path);
    explicit PL_FileSpec(QUrl const& url);

    // Initialisers. Each first empties this file spec; a failure leaves it empty.
    int IFileSpec();
    int IFileSpec(PL_FileSpec const& other);
    // An absolute path text; every trailing "/" is dropped, nothing else is
    // normalised. Text not beginning with "/" is refused.
    int IFileSpec(UT_String const& path);
    // A relative text ("/"-separated; "." skipped, ".." goes up) resolved
    // against a base folder; every folder on the way must exist.
    int IFileSpec(UT_String const& relativePath, PL_FileSpec const& base);
    // A local file URL. An item not made yet needs an existing parent folder.
    int IFileSpec(QUrl const& url);
    int IFileSpec(SpecialFolderType type);
    // A savable reference; with a base, tried first relative to the base's folder.
    int IFileSpec(SavableID const& block, PL_FileSpec const* base = nullptr);

    // The special folders; the user folders are made when missing.
    int InitTempFile();
    int InitUserFolder();
    int InitUserDocumentsFolder();
    int InitUserPicturesFolder();
    int InitUserMusicFolder();
    int InitUserMoviesFolder();

    // Conversions.
    UT_String GetFilePath() const { return m_path; }
    // The bytes the system calls take: UTF-8, the bytes of a name that is not UTF-8 kept (PL_FileName).
    std::string GetUTF8Path() const;
    std::string GetFileSystem8BitRepresentation() const { return GetUTF8Path(); }
    QUrl GetUrl() const;
    // What the user sees: the path, each kept byte of a name that is not UTF-8 shown as U+FFFD.
    UT_String GetDisplayFilePath() const;
    UT_String GetDisplayName() const;
    // This item's path as seen from a base folder, such as "../c/d" or "./c".
    int GetRelativePath(UT_String& relativePath, PL_FileSpec const& baseFolder) const;

    // Names and extensions; the name is the last path component.
    UT_String GetName(bool withExtension = true) const;
    UT_String GetExtension() const;
    bool HasExtension(UT_String const& extension) const;
    void SetExtension(UT_String const& extension);
    void AddExtension(UT_String const& extension);
    // Drops the last component; refused for an item directly under "/".
    int Up();
    // Appends a child name to an existing folder. Refused: an empty name, one
    // longer than 255 units, one holding "?*:/\", the names "." and "..".
    int Add(UT_String const& name);

    // Queries.
    bool IsValid() const { return !m_path.empty(); }
    bool IsFile() const;
    bool IsFolder() const;
    // 0 when the item may be read (and written, when asked), else errno.
    int TestAccess(bool write = false) const;
    // The low 32 bits of the size; 0 when it can't be had.
    std::uint32_t GetFileLength() const;
    // Seconds since 1970 of the last status change and the last modification.
    int GetFileTime(long& statusChangeTime, long& modificationTime) const;
    // Finder codes and the package flag have no meaning here: they read as
    // zero and not a package, and setting them succeeds without effect.
    int GetTypeAndCreator(std::uint32_t& type, std::uint32_t& creator) const;
    int SetTypeAndCreator(std::uint32_t type, std::uint32_t creator) const;
    bool IsBundle() const;
    bool MakeBundle() const;
    bool UnmakeBundle() const;

    // Unit by unit, no case folding; a prefix sorts first.
    bool operator==(PL_FileSpec const& other) const { return m_path == other.m_path; }
    bool operator!=(PL_FileSpec const& other) const { return !(*this == other); }
    bool operator<(PL_FileSpec const& other) const { return m_path < other.m_path; }

    // File operations; this file spec itself stays as it is.
    // Makes the folder and any missing parents.
    int CreateFolder() const;
    // Removes the item; a folder with everything in it. Symbolic links are
    // removed themselves, never followed. A missing item gives 0.
    int Delete() const;
    // Renames within the same folder; a missing item gives 0 and moves nothing.
    int Rename(UT_String const& newName) const;
    int Move(PL_FileSpec const& target) const;
    // Swaps the two items.
    int Exchange(PL_FileSpec const& other) const;

    // Every reader of a file by its path opens it here. Only a regular file
    // (links followed) is opened for reading, and the open never waits: a
    // FIFO, device, socket or folder is refused at once, so that a FIFO planted
    // in a project cannot freeze the reader and a link to /dev/zero cannot feed
    // it for ever. `descriptor` receives a blocking, close-on-exec descriptor
    // opened with `flags` (O_RDONLY or O_RDWR), which the caller closes.
    // Returns 0, EISDIR for a folder, s_notRegularFile for any other kind of
    // item, or the errno of the open (ENOENT, ELOOP, EACCES, ...).
    int OpenRegularFile(int& descriptor, int flags = 0) const;
    // The same for writing, with open flags (O_WRONLY or O_RDWR, and any of
    // O_CREAT, O_TRUNC, O_APPEND, O_EXCL). The item may be a device such as
    // /dev/null, but not a FIFO or socket (s_notRegularFile; ENXIO for a FIFO
    // opened write-only that no one reads).
    int OpenForWriting(int& descriptor, int flags) const;

    // Streams, opened as above (a stream that reads as a reader, any other
    // as a writer). A stream that can't be opened has its fail bit set.
    void get_fstream(std::ifstream& stream, std::ios::openmode mode = std::ios::binary) const;
    void get_fstream(std::ofstream& stream, std::ios::openmode mode = std::ios::binary) const;
    void get_fstream(std::fstream& stream, std::ios::openmode mode) const;
    // fopen with a C mode, opened as above ("r" modes as a reader); the
    // handle belongs to the caller; null on failure.
    std::FILE* get_fs(char const* mode) const;

    // Savable references. The item must exist. With an existing base (the
    // referring file, or a folder), the reference also holds the path from the
    // base's folder, which lets it follow a moved project.
    int GetSavableID(SavableID& block, PL_FileSpec const* base = nullptr) const;

    // Listing of a folder.
    PL_FileSpec_iterator begin() const;
    PL_FileSpec_iterator end() const;

private:
    int InitUserSpecialFolder(int standardLocation);

    UT_String m_path;
};

std::ostream& operator<<(std::ostream& stream, PL_FileSpec const& spec);

// Complete the iterator type for callers of begin() and end().
#include "foundation/files/PL_FileSpec_iterator.h"
