#pragma once

#include "document/commands/DC_IteratorCommand.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "foundation/files/PL_FileSpec.h"
#include "graphics/scan/UT_TWAINListener.h"

#include <memory>

class BM_QDTBitmap;

// Puts one image into a bitmap drawing level: a cell inserted at the iterator's current frame shows a new drawing
// that holds the image. The image is read once from its file (or given as a bitmap, such as a scanned page); the
// drawing keeps the pixels and not the file. Refused, making nothing, when the current level is not a bitmap
// drawing level or the file cannot be read (which is also reported). Undo removes the cell and the drawing.
class DC_ImportImageCommand : public DC_IteratorCommand
{
public:
    DC_ImportImageCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                          const PL_FileSpec& file, DD_DropMode mode, const AS_DopeSheetId& scene);
    // Takes the bitmap; it goes with the command when the import is refused.
    DC_ImportImageCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                          BM_QDTBitmap* bitmap, DD_DropMode mode, const AS_DopeSheetId& scene);
    ~DC_ImportImageCommand() override;
    UT_Command* Execute() override;
    void Dump() const override {}

private:
    // The given bitmap, or the file's picture; null, after telling the user, when the file cannot be read.
    std::unique_ptr<BM_QDTBitmap> TakeBitmap();

    PL_FileSpec m_file;
    std::unique_ptr<BM_QDTBitmap> m_bitmap;
    DD_DropMode m_mode;
};

// Turns every page of one scan into an image import at the caller's iterator, which moves on a frame after each;
// the imports of the scan make one undo entry, and a scan that imported nothing leaves none.
class DC_TWAINAcquireImageCommandCreator : public UT_TWAINListener
{
public:
    DC_TWAINAcquireImageCommandCreator(CAnimationSetObj* animationSet, bool notify, AS_CellIterator& iterator,
                                       DD_DropMode mode, const AS_DopeSheetId& scene);
    void Start() override;
    void AddImage(BM_UncompressedBitmap* image) override;
    void End() override;

private:
    CAnimationSetObj* m_animationSet;
    bool m_notify;
    AS_CellIterator& m_iterator;
    DD_DropMode m_mode;
    AS_DopeSheetId m_scene;
    bool m_imported = false;
};

// Puts back the sequence list of the iterator's current media-link level as it was when the command was built, and
// rebuilds the level's cells from it. Filed before an edit that extends a media sequence, as that edit's undo.
class DC_MediaCommand : public DC_IteratorCommand
{
public:
    DC_MediaCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                    const AS_DopeSheetId& scene);
    UT_Command* Execute() override;

private:
    AS_MediaLinkLevelObj::SequenceList m_sequences;
};

// Keeps an iterator and edits nothing.
class DC_ExtendMediaCommand : public DC_IteratorCommand
{
public:
    DC_ExtendMediaCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                          const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
};
