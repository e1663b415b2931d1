/*
 * Records a successful save in the current project's undo history and hands out the hook, whose
 * first target must be built before the hook takes its address.
 */
#include "app/shell/QDS_TemplateLibrary.h"

#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"

void QDS_TemplateLibrary::SaveWasSuccessfull(bool globalsOnly)
{
    (void)globalsOnly;
    if (CAnimationSetObj* project = CAnimationSetObj::s_pAS)
        project->GetUndoRedoManager()->SetGlobalTemplatesUnmodifiedMarker();
}

UT_Hook<QDS_TemplateLibrary*>& QDS_TemplateLibrary::Hook()
{
    static QDS_TemplateLibrary s_absent;
    static UT_Hook<QDS_TemplateLibrary*> s_hook(&s_absent);
    return s_hook;
}
