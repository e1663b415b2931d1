#include "graphics/RegisterGraphicsTypes.h"

#include "foundation/persist/CPersistentType.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_RecoverColors.h"
#include "graphics/color/CM_ShareTextureData.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/CPenStyle.h"
#include "graphics/context/CPenStyleList.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_TextLayerFactory.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/text/GR_TextLayer.h"

void RegisterGraphicsTypes()
{
    static CPersistentType<CM_Color> const s_colorType("CM_Color");
    static CPersistentType<CM_Texture> const s_textureType("CM_Texture");
    static CPersistentType<CM_ShareTextureData> const s_shareTextureDataType("CM_ShareTextureData");
    static CPersistentType<BM_QDTBitmap> const s_qdtBitmapType("BM_QDTBitmap");
    static CPersistentType<CPenStyle> const s_penStyleType("CPenStyle");
    static CPersistentType<CPenStyleList> const s_penStyleListType("CPenStyleList");
    static CPersistentType<GR_Color> const s_colorReferenceType("GR_Color");
    static CPersistentType<CM_PaletteList> const s_paletteListType("CM_PaletteList");
    static CPersistentType<CM_Palette> const s_paletteType("CM_Palette");
    static CPersistentType<CM_RecoverColors> const s_recoverColorsType("CM_RecoverColors");
    static CPersistentType<GR_VectorDrawingObj> const s_vectorDrawingType("VectorDrawingObj");
    static CPersistentType<GR_BitmapDrawingObj> const s_bitmapDrawingType("BitmapDrawingObj");
    // Drawings load their text nodes into text layers from here on.
    GR_TextLayerFactory::CreatorHook().Install([] { return std::make_unique<GR_TextLayer>(); });
}
