/*
 * Runs the bitmap vectoriser over image files or for a scan, with the threshold and filter last
 * given to SetTracing. A file run gathers its changes under an undo mark: the service opens one
 * unless the caller already has, and closes, cancels or takes only a mark it opened itself. The
 * scan path opens no mark here.
 */
#include "document/import/IM_VectorizeService.h"

#include "document/flash/FL_SwfImportService.h"
#include "document/import/IM_BmpVectorize.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/strings/UT_LoadString.h"

void IM_VectorizeService::SetTracing(std::uint8_t threshold, unsigned int filter)
{
    m_threshold = threshold;
    m_filter = filter;
}

UT_Command* IM_VectorizeService::VectorizeFiles(const std::vector<PL_FileSpec>& files, CAnimationSetObj& animationSet,
                                                const AS_CellIterator& at)
{
    if (files.empty())
        return nullptr;
    UT_UndoRedoManager& history = *animationSet.GetUndoRedoManager();
    // A caller already gathering a step gets the run in it.
    const bool gathered = history.IsUndoMarkOpen();
    if (!gathered)
        history.OpenUndoMark();
    // A maker that returns null falls back to the silent progress too, as the pointer is
    // dereferenced below.
    std::unique_ptr<UT_Progress> progress = m_progressMaker ? m_progressMaker() : nullptr;
    if (!progress)
        progress = FL_MakeSilentProgress();
    int placed = 0;
    try {
        IM_BmpVectorize vectorizer(at, &animationSet, files, m_threshold, m_filter, false);
        vectorizer.VectorizeBmp(*progress);
        placed = vectorizer.GetInsertedCount();
    } catch (...) {
        // What was placed before the throw is on the screen: it stays undoable.
        if (!gathered)
            history.CloseUndoMark(UT_LoadString(UT_String("IDS_IM_BMP_VECTOR_IMPORT"), "IM_Strings"));
        throw;
    }
    // Null does not mean nothing was placed here: the pictures belong to the step the caller still
    // has open.
    if (gathered)
        return nullptr;
    if (placed == 0) {
        history.CancelUndoMark();
        return nullptr;
    }
    // The caller now owns the command.
    return history.TakeUndoMark().release();
}

UT_TWAINListener* IM_VectorizeService::CreateScanListener(CAnimationSetObj& animationSet, const AS_CellIterator& at)
{
    return new IM_BmpVectorize(at, &animationSet, m_threshold, m_filter, false);
}

IM_VectorizeService& IM_VectorizeService::Instance()
{
    static IM_VectorizeService s_service;
    return s_service;
}
