#pragma once

#include "foundation/shared/UT_Hook.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class CDopeSheetObj;
class PL_FileSpec;
class UT_Command;
class UT_TWAINListener;

// The importers that file and template drops, the exposure sheet and the library reach: SWF movies, drawing files,
// and images (or scanned pages) vectorised into drawings. The subsystems that hold those importers install their
// services at start-up. Until then, and in tests that install none, each kind answers with a safe default: it says
// it is not installed, and a call shows the user a clear message and changes nothing.
class DD_ImportServices
{
public:
    // SWF movies held in memory, imported into a scene as new levels.
    class Swf
    {
    public:
        virtual ~Swf();
        virtual bool IsInstalled() const;
        // The open-file filter of SWF movies; empty without an importer.
        virtual UT_String GetFileFilter() const;
        // Imports the movie into the scene with no undo and no progress window; true when it was imported.
        virtual bool Import(const unsigned char* bytes, unsigned int length, const UT_String& name,
                            CDopeSheetObj& scene);
        // The undoable form, under the service's progress window ("IDS_DD_IMPORTING_FLASH_MOVIE"): the command that
        // undoes the import, or null when nothing was imported (the service reports an invalid movie itself).
        virtual UT_Command* ImportWithUndo(const unsigned char* bytes, unsigned int length, const UT_String& name,
                                           CDopeSheetObj& scene, CAnimationSetObj& animationSet);
    };

    // Drawing files (vector drawings of other programs) imported as drawings of a column.
    class DrawingFiles
    {
    public:
        virtual ~DrawingFiles();
        virtual bool IsInstalled() const;
        // The filter of the drawing-file dialog; empty without an importer.
        virtual UT_String GetFileFilter() const;
        // Imports the files, one drawing each, into the column of the cell position from its frame on; one command
        // undoes them all (null when nothing was imported).
        virtual UT_Command* ImportFiles(const std::vector<PL_FileSpec>& files, CAnimationSetObj& animationSet,
                                        const AS_CellIterator& at);
    };

    // Images, from files or from the scanner, traced into vector drawings of a column.
    class Vectorize
    {
    public:
        virtual ~Vectorize();
        virtual bool IsInstalled() const;
        // How the next images are traced: the grey level (0 to 255) below which a pixel is ink, and the filter bits
        // applied before tracing. Nothing to keep without a tracer.
        virtual void SetTracing(std::uint8_t threshold, unsigned int filter);
        // As DrawingFiles::ImportFiles, for image files.
        virtual UT_Command* VectorizeFiles(const std::vector<PL_FileSpec>& files, CAnimationSetObj& animationSet,
                                           const AS_CellIterator& at);
        // A listener the scanner hands its pages to, each traced into the column from the cell position on; null
        // without a tracer. The caller owns it.
        virtual UT_TWAINListener* CreateScanListener(CAnimationSetObj& animationSet, const AS_CellIterator& at);
    };

    DD_ImportServices() = delete;

    static UT_Hook<Swf*>& SwfHook();
    static UT_Hook<DrawingFiles*>& DrawingFilesHook();
    static UT_Hook<Vectorize*>& VectorizeHook();
};
