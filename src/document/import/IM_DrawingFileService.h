#pragma once

#include "document/dragdrop/DD_ImportServices.h"

#include <functional>
#include <memory>

class IM_FrameworkImpl;
class UT_Progress;

// Drawing files through the importer plug-ins, for the exposure sheet, file drops and the library. The framework
// loads its plug-ins at the first question asked, not at start-up.
class IM_DrawingFileService : public DD_ImportServices::DrawingFiles
{
public:
    // The framework of the process unless one is given (tests).
    explicit IM_DrawingFileService(IM_FrameworkImpl* framework = nullptr);

    // Always installed: Illustrator files are read without a plug-in.
    bool IsInstalled() const override;
    UT_String GetFileFilter() const override;
    // The progress window of an import; by default a silent one that never cancels.
    using ProgressMaker = std::function<std::unique_ptr<UT_Progress>()>;

    // Runs the import driver under the service's progress window, which advances as the files are read and stops
    // the import when cancelled. Its edits come back as one command for the caller to file; a caller that holds an
    // undo mark open gathers them into that mark instead, and null is answered.
    UT_Command* ImportFiles(const std::vector<PL_FileSpec>& files, CAnimationSetObj& animationSet,
                            const AS_CellIterator& at) override;

    void SetProgressMaker(ProgressMaker maker) { m_progressMaker = std::move(maker); }

    // Installs the process's service into the hook.
    static void Install();
    static IM_DrawingFileService& Instance();

private:
    IM_FrameworkImpl& Framework() const;

    IM_FrameworkImpl* m_framework;
    ProgressMaker m_progressMaker;
};
