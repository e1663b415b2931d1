#pragma once

#include "app/shell/QDS_TemplateLibrary.h"

// The document's way to the template manager: opening, saving and closing a project reach the libraries through it.
class QDS_TemplateLibraryAdapter : public QDS_TemplateLibrary
{
public:
    void SetRootNode(UT_String const& name, bool local) override;
    void LoadPreferedGlobals() override;
    void Clear() override;
    bool AreGlobalsTemplateModified() const override;
    bool IsSomethingModified() const override;
    void SaveTemplates(bool globalsOnly, bool ask) override;
    void StorePreferenceList() override;
    void SaveWasSuccessfull(bool globalsOnly) override;
    void ReloadQDSTemplates() override;
};

// Installs the adapter and tells the manager where the shipped catalog is.
void InstallTemplateLibrary();
