#pragma once

#include "document/dragdrop/DD_ImportServices.h"

#include <functional>
#include <memory>

class UT_Progress;

// The vectorising import as the exposure sheet reaches it: image files, or the pages of a scan, traced into
// drawings of a column.
class IM_VectorizeService : public DD_ImportServices::Vectorize
{
public:
    // The progress window of a file run; by default a silent one that never cancels.
    using ProgressMaker = std::function<std::unique_ptr<UT_Progress>()>;

    bool IsInstalled() const override { return true; }
    void SetTracing(std::uint8_t threshold, unsigned int filter) override;
    // The run is one command for the caller to file, or null when no picture was placed.
    UT_Command* VectorizeFiles(const std::vector<PL_FileSpec>& files, CAnimationSetObj& animationSet,
                               const AS_CellIterator& at) override;
    // A vectoriser of the scan form: it files its own undo step when the scan ends.
    UT_TWAINListener* CreateScanListener(CAnimationSetObj& animationSet, const AS_CellIterator& at) override;

    void SetProgressMaker(ProgressMaker maker) { m_progressMaker = std::move(maker); }

    // The one the document layer installs.
    static IM_VectorizeService& Instance();

private:
    // 70 %, no filter: what the import dialog offers first.
    std::uint8_t m_threshold = 178;
    unsigned int m_filter = 1;
    ProgressMaker m_progressMaker;
};
