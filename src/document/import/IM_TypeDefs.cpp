/*
 * Builds file-dialog filters from loaded labels and fixed patterns, with entries joined by ";;";
 * each call replaces what the caller's string held.
 */
#include "document/import/IM_TypeDefs.h"

#include "foundation/strings/UT_LoadString.h"

void IM_TypeDefs::ObtainIllustratorFilter(UT_String& filter)
{
    // The first entry matches both extensions, the next two one each.
    filter = UT_LoadString("IDS_IM_SUPPORTED_FILES\0IM_Strings") + u" (*.ai;*.pdf);;" +
             UT_LoadString("IDS_IM_ILLUSTRATOR_FILES\0IM_Strings") + u" (*.ai);;" +
             UT_LoadString("IDS_IM_PDF_FILES\0IM_Strings") + u" (*.pdf);;" +
             UT_LoadString("IDS_IM_ALL_FILES\0IM_Strings") + u" (*)";
}

void IM_TypeDefs::ObtainVellmarkFilter(UT_String& filter)
{
    filter = UT_LoadString("IDS_IM_VLM_PAINT_FILES\0IM_Strings") + u" (*.pnt);;" +
             UT_LoadString("IDS_IM_ALL_FILES\0IM_Strings") + u" (*)";
}
