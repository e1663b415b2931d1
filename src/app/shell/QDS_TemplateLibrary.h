#pragma once

#include "foundation/shared/UT_Hook.h"
#include "foundation/strings/UT_String.h"

// What the project document needs of the template library: naming the catalog roots, loading the preferred global
// libraries, whether templates changed, and registering the catalogs with the shared save log. The library installs
// itself; until then there are no global templates to load, to ask about or to save.
class QDS_TemplateLibrary
{
public:
    virtual ~QDS_TemplateLibrary() = default;

    virtual void SetRootNode(UT_String const& name, bool local) { (void)name, (void)local; }
    virtual void LoadPreferedGlobals() {}
    virtual void Clear() {}
    virtual bool AreGlobalsTemplateModified() const { return false; }
    virtual bool IsSomethingModified() const { return false; }
    // Registers the catalogs with the shared save log (only the global ones with globalsOnly); a catalog of an older
    // file version is written only when `ask` is set and the user agrees. Failures mark the save log failed.
    virtual void SaveTemplates(bool globalsOnly, bool ask) { (void)globalsOnly, (void)ask; }
    // After a committed save: rewrites the preference list of the global libraries, and nothing else.
    virtual void StorePreferenceList() {}
    // After a committed save: marks the libraries saved, then records in the current project's undo history the
    // point at which the global templates were saved. Without a library there is nothing else to mark, but the
    // point is recorded all the same, or the project would stay modified after every save.
    virtual void SaveWasSuccessfull(bool globalsOnly);
    // Opens the shipped template catalog in the template browser unless it is open already.
    virtual void ReloadQDSTemplates() {}

    static UT_Hook<QDS_TemplateLibrary*>& Hook();
    static QDS_TemplateLibrary& Get() { return *Hook().Get(); }
};
