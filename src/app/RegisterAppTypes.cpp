#include "app/RegisterAppTypes.h"

#include "app/drawtools/RegisterDrawingTools.h"
#include "app/media/LipSyncDetection.h"
#include "app/shell/CPenStyleEditorDlg.h"
#include "app/shell/CPropertyBar.h"

void RegisterAppTypes()
{
    RegisterDrawingTools();
    // The pen style editor and the property bar.
    RegisterPenStyleEditorWidgets();
    RegisterPropertyBarCreator();
    // Sound levels detect lip-sync with a progress window.
    InstallLipSyncDetection();
}
