#pragma once

#include "document/dragdrop/DD_ImportServices.h"

#include <functional>
#include <memory>

class UT_Progress;

// The SWF import as the importer that drops, the exposure sheet and the library reach.
class FL_SwfImportService : public DD_ImportServices::Swf
{
public:
    // The progress window of an undoable import; by default a silent one that never cancels.
    using ProgressMaker = std::function<std::unique_ptr<UT_Progress>()>;

    bool IsInstalled() const override { return true; }
    UT_String GetFileFilter() const override;
    bool Import(const unsigned char* bytes, unsigned int length, const UT_String& name, CDopeSheetObj& scene) override;
    UT_Command* ImportWithUndo(const unsigned char* bytes, unsigned int length, const UT_String& name,
                               CDopeSheetObj& scene, CAnimationSetObj& animationSet) override;

    void SetProgressMaker(ProgressMaker maker) { m_progressMaker = std::move(maker); }

    // The one the document layer installs.
    static FL_SwfImportService& Instance();

private:
    ProgressMaker m_progressMaker;
};

// A progress sink that shows nothing and never cancels.
std::unique_ptr<UT_Progress> FL_MakeSilentProgress();
