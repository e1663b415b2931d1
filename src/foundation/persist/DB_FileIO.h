#pragma once

#include <cstdint>
#include <functional>

class CM_PaletteList;
class CPersistentObjBase;
class CPersistentStore;
class DB_Stream;
class PL_FileSpec;

// Data files: a header in front of a body, written and checked here, and the file operations that put objects into
// files and take them out. Every failure is a DB_Exception.
//
// The header: the signature "QuenDalaTechnologiesInc " and a zero byte; the file version as decimal text and a zero
// byte; the file type, signed 32-bit; in versions 51 to 53 a system byte (1: written on the Mac). Versions 30, 31,
// 51, 52 and 53 are read. A version-53 project header takes 33 bytes.
class DB_FileIO
{
public:
    enum FileType : std::int32_t
    {
        eProjectFile = 0,         // the body is the project's body, without type id
        eVectorDrawingFile = 1,   // the body is one typed object
        eTemplateCatalogFile = 3, // the body is one typed object
    };

    // Vector drawing files are written at this version; every other data file and memory store at the current one.
    static constexpr int s_vectorDrawingFileVersion = 52;

    // Writes the header of the store's file version.
    static void WriteHeader(CPersistentStore& store, FileType type);
    // Reads and checks a header: sets the store's file version and system flag from it. Throws the text of
    // "IDS_DB_IS_NOT_QDS_FILE" for another signature or file type, of "IDS_DB_NOT_SUPPORTED_VERSION" for a version
    // that cannot be read.
    static void ParseHeader(CPersistentStore& store, FileType expectedType);

    // The set-up every data file shares: a store over the stream at the version with the palettes, the header for
    // the file type, then the body. Closing the stream is the caller's (a plain file is closed, a save file
    // committed), so that a write that fails on its way to the disk still fails the operation.
    static void WriteData(DB_Stream& stream, FileType type, int version, CM_PaletteList* palettes,
                          const std::function<void(CPersistentStore&)>& body);
    // The same for reading: the header is checked against the file type before the body runs.
    static void ReadData(DB_Stream& stream, FileType type, CM_PaletteList* palettes,
                         const std::function<void(CPersistentStore&)>& body);

    // The object's body after the header, at version 53.
    static void StoreFile(PL_FileSpec const& spec, CPersistentObjBase const* object, FileType type,
                          CM_PaletteList* palettes);
    static void LoadFile(PL_FileSpec const& spec, CPersistentObjBase* object, FileType type, CM_PaletteList* palettes);
    // The object as a typed object after the header, at the given version (53 when 0).
    static void StoreTaggedFile(PL_FileSpec const& spec, CPersistentObjBase const* object, FileType type,
                                CM_PaletteList* palettes, int version = 0);
    static void LoadTaggedFile(PL_FileSpec const& spec, CPersistentObjBase* object, FileType type,
                               CM_PaletteList* palettes);
    // A typed object of any registered class after the header; the caller owns what LoadDynamicFile returns.
    static void StoreDynamicFile(PL_FileSpec const& spec, CPersistentObjBase const* object, FileType type);
    static CPersistentObjBase* LoadDynamicFile(PL_FileSpec const& spec, FileType type);
};
