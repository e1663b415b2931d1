#include "document/import/IM_DrawingFileService.h"

#include "document/flash/FL_SwfImportService.h"
#include "document/import/IM_DrawingFactoryImpl.h"
#include "document/import/IM_FrameworkImpl.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/strings/UT_LoadString.h"

IM_DrawingFileService::IM_DrawingFileService(IM_FrameworkImpl* framework) : m_framework(framework) {}

IM_FrameworkImpl& IM_DrawingFileService::Framework() const
{
    return m_framework ? *m_framework : IM_FrameworkImpl::GetInstance();
}

bool IM_DrawingFileService::IsInstalled() const
{
    // Illustrator files have a reader of their own, plug-ins or none.
    return true;
}

UT_String IM_DrawingFileService::GetFileFilter() const
{
    return Framework().BuildDialogFilter();
}

UT_Command* IM_DrawingFileService::ImportFiles(const std::vector<PL_FileSpec>& files, CAnimationSetObj& animationSet,
                                               const AS_CellIterator& at)
{
    // Without a plug-in the user hears that drawing files cannot be imported, as without this service.
    if (!IsInstalled())
        return DD_ImportServices::DrawingFiles::ImportFiles(files, animationSet, at);
    UT_UndoRedoManager& history = *animationSet.GetUndoRedoManager();
    std::unique_ptr<UT_Progress> progress = m_progressMaker && !files.empty() ? m_progressMaker() : nullptr;
    if (!progress)
        progress = FL_MakeSilentProgress();
    if (history.IsUndoMarkOpen()) {
        IM_DrawingFactoryImpl::ImportDrawingsFromList(Framework(), at, files, &animationSet, progress.get());
        return nullptr;
    }
    // The driver joins this mark rather than filing its own step, so the caller can file the import as it likes.
    history.OpenUndoMark();
    try {
        IM_DrawingFactoryImpl::ImportDrawingsFromList(Framework(), at, files, &animationSet, progress.get());
    } catch (...) {
        // What ran before the throw is on the screen: it stays undoable.
        history.CloseUndoMark(UT_LoadString("IDS_IM_PLUGIN_IMPORT\0IM_Strings"));
        throw;
    }
    return history.TakeUndoMark().release();
}

IM_DrawingFileService& IM_DrawingFileService::Instance()
{
    static IM_DrawingFileService s_service;
    return s_service;
}

void IM_DrawingFileService::Install()
{
    DD_ImportServices::DrawingFilesHook().Install(&Instance());
}
