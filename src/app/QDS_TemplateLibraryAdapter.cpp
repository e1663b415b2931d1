#include "app/QDS_TemplateLibraryAdapter.h"

#include "app/library/TB_Frame.h"
#include "app/shell/QDSApplication.h"
#include "document/library/TB_TemplateMgr.h"
#include "uikit/resources/RM_GetResource.h"

#include <QDir>
#include <QFileInfo>

namespace QDS_TemplateLibraryAdapterDetail {

// The catalog installed with the program, among its resources.
constexpr char kShippedCatalog[] = "Templates/Quen Dala Templates.qdc";

// The shipped catalog is a folder installed beside the program, not a compiled-in resource: a catalog is opened
// from disk. A resource folder named by the environment still wins, for running from elsewhere.
PL_FileSpec ShippedCatalog()
{
    const UT_String overridden = RM_GetResourcePath(UT_String(kShippedCatalog));
    if (!overridden.empty() && !overridden.ToQString().startsWith(QLatin1Char(':')))
        return PL_FileSpec(overridden);
    const QDir programFolder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).dir();
    return PL_FileSpec(programFolder.absoluteFilePath(QString::fromUtf8(kShippedCatalog)).toUtf8().constData());
}

} // namespace QDS_TemplateLibraryAdapterDetail

void QDS_TemplateLibraryAdapter::SetRootNode(UT_String const& name, bool local)
{
    TB_TemplateMgr::SetRootNode(name, local);
}

void QDS_TemplateLibraryAdapter::LoadPreferedGlobals()
{
    TB_TemplateMgr::GetInstance().LoadPreferedGlobals();
}

void QDS_TemplateLibraryAdapter::Clear()
{
    TB_TemplateMgr::Clear();
}

bool QDS_TemplateLibraryAdapter::AreGlobalsTemplateModified() const
{
    return TB_TemplateMgr::GetInstance().AreGlobalsTemplateModified();
}

bool QDS_TemplateLibraryAdapter::IsSomethingModified() const
{
    // The browser counts locked libraries too: their unsaved changes are still changes the user would lose.
    QDSApplication* application = QDSApplication::Instance();
    if (const auto* browser = application ? dynamic_cast<TB_Frame*>(application->GetTemplateBrowser()) : nullptr)
        return browser->IsSomethingModified();
    return TB_TemplateMgr::GetInstance().IsSomethingModified();
}

void QDS_TemplateLibraryAdapter::SaveTemplates(bool globalsOnly, bool ask)
{
    TB_TemplateMgr::SaveTemplates(globalsOnly, ask);
}

void QDS_TemplateLibraryAdapter::StorePreferenceList()
{
    TB_TemplateMgr::GetInstance().StorePreferenceList();
}

void QDS_TemplateLibraryAdapter::SaveWasSuccessfull(bool globalsOnly)
{
    // The manager also records the save point in the project's undo history.
    TB_TemplateMgr::GetInstance().SaveWasSuccessfull(globalsOnly);
}

void QDS_TemplateLibraryAdapter::ReloadQDSTemplates()
{
    TB_TemplateMgr& manager = TB_TemplateMgr::GetInstance();
    PL_FileSpec const catalog = TB_TemplateMgr::GetResourceCatalog();
    if (catalog.IsValid() && !manager.IsRootNodeLoaded(catalog.GetFilePath()))
        manager.OpenGlobalRootNode(catalog, true);
}

void InstallTemplateLibrary()
{
    static QDS_TemplateLibraryAdapter s_adapter;
    TB_TemplateMgr::SetResourceCatalog(QDS_TemplateLibraryAdapterDetail::ShippedCatalog());
    QDS_TemplateLibrary::Hook().Install(&s_adapter);
}
