#include "app/RegisterAppTypes.h"

#include "app/QDS_TemplateLibraryAdapter.h"
#include "app/color/RegisterColorEditorWidgets.h"
#include "app/dopesheet/CDopeSheetView.h"
#include "app/drawtools/RegisterDrawingTools.h"
#include "app/media/LipSyncDetection.h"
#include "app/media/MMX_QtAudioOutput.h"
#include "app/shell/CPenStyleEditorDlg.h"
#include "app/shell/CPropertyBar.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/text/FUI_FontTabDlg.h"

void RegisterAppTypes()
{
    RegisterDrawingTools();
    // The pen style editor and the property bar.
    RegisterPenStyleEditorWidgets();
    RegisterPropertyBarCreator();
    // The exposure sheet, one window per open project.
    QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_exposureSheet),
                               [](QWidget* parent) -> QWidget* { return new CDopeSheetView(parent); });
    // The text panel of the property bar.
    RegisterFontTabWidgets();
    // The swatch list of the colour panel.
    RegisterColorEditorWidgets();
    // Sound levels detect lip-sync with a progress window.
    InstallLipSyncDetection();
    // Sound plays on the audio device, or silently in real time when there is none.
    MMX_QtAudioOutput::Install();
    // The project document opens, saves and closes the template libraries.
    InstallTemplateLibrary();
}
