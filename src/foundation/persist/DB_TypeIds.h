/*
 * Gives persistent classes a 16-bit number at compile time, through one variable template and an
 * explicit specialisation per class. Code that includes this header can ask for DB_TypeId<T>
 * without the class definition, since the forward declarations are enough to name the types. A
 * class without a specialisation falls back to the template's 0. A new class needs three entries
 * that agree: a forward declaration, a specialisation and a line in kAllTypeIds, because the
 * duplicate check sees only that array. The numbers are grouped by area with gaps between, so a
 * group can grow without touching the next.
 */
#pragma once

#include <cstdint>

// The type ids of every persistent class of the system, in one place. A typed object in a data file, a memory
// stream or a drag payload starts with its class's id, so an id, once given, stands for its class for ever.
//
// Each class registers itself from its library's Register...Types() call, with the name given beside it:
//     static CPersistentType<CM_Color> const s_colorType("CM_Color");
// Classes marked "never registered" keep their id reserved; they are not written as typed objects, and reading
// their id fails like any id without a class. Ids from 0xF000 on are left to test programs.

// DB_TypeId<T> is the id of T; 0 means T has none.
template <class T> inline constexpr std::uint16_t DB_TypeId = 0;

// Scene document
class CAnimationSetObj;
// These declarations only name types in the global namespace. If a class is renamed or moved into
// a namespace, its declaration, specialisation and array line must follow. The old name would
// still compile here as a class that is never defined, while DB_TypeId of the new one would be 0.
class CDopeSheetObj;
class AS_VectorGraphicLevelObj;
class AS_SPCompositionOrder;
class AS_DSCompositionOrder;
class AS_CommonVectorDrawingLevel;
class AS_CameraLevelObj;
class AS_PegLevelObj;
class AS_CommonCameraLevel;
class AS_CommonPegLevel;
class AS_SoundLevel;
class AS_MediaLinkLevelObj;
class AS_BitmapLevelObj;
class AS_MediaSequence;
class AS_CommonSoundLevel;
class AS_CommonBitmapDrawingLevel;
class AS_MediaObj;
class AS_EffectLevel;
class AS_CommonEffect;
class AS_ParamGroupLevel;
class AS_CommonParamGroupLevel;
// A specialisation fits one exact type. A class derived from CAnimationSetObj does not inherit the
// 1, and DB_TypeId<CAnimationSetObj const> is 0 as well, so a deduced type must lose its const
// before it is looked up. The quoted text is the name used at registration, which can differ from
// the class name, as it does here.
template <> inline constexpr std::uint16_t DB_TypeId<CAnimationSetObj> = 1;             // "AnimationSet"
template <> inline constexpr std::uint16_t DB_TypeId<CDopeSheetObj> = 2;                // "DopeSheet"
template <> inline constexpr std::uint16_t DB_TypeId<AS_VectorGraphicLevelObj> = 3;     // "AS_VectorGraphicLevelObj"
template <> inline constexpr std::uint16_t DB_TypeId<AS_SPCompositionOrder> = 4;        // "AS_SPCompositionOrder"
template <> inline constexpr std::uint16_t DB_TypeId<AS_DSCompositionOrder> = 5;        // "AS_DSCompositionOrder"
template <> inline constexpr std::uint16_t DB_TypeId<AS_CommonVectorDrawingLevel> = 6;  // "AS_CommonVectorDrawingLevel"
template <> inline constexpr std::uint16_t DB_TypeId<AS_CameraLevelObj> = 7;            // "AS_CameraLevelObj"
template <> inline constexpr std::uint16_t DB_TypeId<AS_PegLevelObj> = 8;               // "AS_PegLevelObj"
template <> inline constexpr std::uint16_t DB_TypeId<AS_CommonCameraLevel> = 9;         // "AS_CommonCameraLevel"
template <> inline constexpr std::uint16_t DB_TypeId<AS_CommonPegLevel> = 10;           // "AS_CommonPegLevel"
template <> inline constexpr std::uint16_t DB_TypeId<AS_SoundLevel> = 11;               // "AS_SoundLevel"
// Lacking a name is not the same as being "never registered": this class has a registration, so
// its id is not one of the merely reserved ones.
template <> inline constexpr std::uint16_t DB_TypeId<AS_MediaLinkLevelObj> = 12;        // registered without a name
template <> inline constexpr std::uint16_t DB_TypeId<AS_BitmapLevelObj> = 13;           // "AS_BitmapLevelObj"
// The number stays taken although no typed object is written with it. While this line and its
// array entry stand, giving 14 to another listed class stops the build.
template <> inline constexpr std::uint16_t DB_TypeId<AS_MediaSequence> = 14;            // never registered
template <> inline constexpr std::uint16_t DB_TypeId<AS_CommonSoundLevel> = 15;         // "AS_CommonSoundLevel"
template <> inline constexpr std::uint16_t DB_TypeId<AS_CommonBitmapDrawingLevel> = 16; // "AS_CommonBitmapDrawingLevel"
template <> inline constexpr std::uint16_t DB_TypeId<AS_MediaObj> = 17;                 // "AS_MediaObj"
template <> inline constexpr std::uint16_t DB_TypeId<AS_EffectLevel> = 18;              // "AS_EffectLevel"
template <> inline constexpr std::uint16_t DB_TypeId<AS_CommonEffect> = 19;             // "AS_CommonEffect"
template <> inline constexpr std::uint16_t DB_TypeId<AS_ParamGroupLevel> = 20;          // "AS_ParamGroupLevel"
// The numbers 22 to 49 are unused before the drag group starts at 50. A new scene class takes the
// next number at the end; inserting one higher up would shift the rest, and objects already stored
// would then be read as a different class.
template <> inline constexpr std::uint16_t DB_TypeId<AS_CommonParamGroupLevel> = 21;    // "AS_CommonParamGroupLevel"

// Drag and drop payload
class DD_DragDataStore;
class DD_DragFrame;
class DD_DragSequence;
class DD_DragVectorLevelDescriptor;
class DD_DragBitmapLevelDescriptor;
class DD_DragSoundLevelDescriptor;
class DD_DragLevelDescriptorList;
class DD_DragTemplateFileDescriptor;
class DD_DragSoundFileDescriptor;
class DD_DragImageFileDescriptor;
class DD_DragMovieFileDescriptor;
class DD_DragLevelDescriptor;
class DD_DragLevel;
class DD_DragPegLevelDescriptor;
class DD_DragCameraLevelDescriptor;
class DD_DragMediaLinkLevelDescriptor;
class DD_DragLevelList;
class DD_DragObjectDescriptor;
class DD_DragObjectDescriptorList;
class DD_DragFileDescriptor;
class DD_DragObjectDataList;
class DD_DragFile;
class DD_DragEffectLevelDescriptor;
class DD_DragParamGroupLevelDescriptor;
class DD_DragCatalogFileDescriptor;
class DD_DragOffset;
// Names in this group drop the DD_ prefix of the class, so DD_DragDataStore registers as
// "DragDataStore". The one exception is id 74.
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragDataStore> = 50;             // "DragDataStore"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragFrame> = 51;                 // "DragFrame"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragSequence> = 52;              // "DragSequence"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragVectorLevelDescriptor> = 53; // "DragVectorLevelDescriptor"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragBitmapLevelDescriptor> = 54; // "DragBitmapLevelDescriptor"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragSoundLevelDescriptor> = 55;  // "DragSoundLevelDescriptor"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragLevelDescriptorList> = 56;   // "DragLevelDescriptorList"
template <>
inline constexpr std::uint16_t DB_TypeId<DD_DragTemplateFileDescriptor> = 57;            // "DragTemplateFileDescriptor"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragSoundFileDescriptor> = 58;   // "DragSoundFileDescriptor"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragImageFileDescriptor> = 59;   // "DragImageFileDescriptor"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragMovieFileDescriptor> = 60;   // "DragMovieFileDescriptor"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragLevelDescriptor> = 61;       // "DragLevelDescriptor"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragLevel> = 62;                 // "DragLevel"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragPegLevelDescriptor> = 63;    // "DragPegLevelDescriptor"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragCameraLevelDescriptor> = 64; // "DragCameraLevelDescriptor"
template <>
inline constexpr std::uint16_t DB_TypeId<DD_DragMediaLinkLevelDescriptor> = 65;     // "DragMediaLinkLevelDescriptor"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragLevelList> = 66;        // "DragLevelList"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragObjectDescriptor> = 67; // "DragObjectDescriptor"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragObjectDescriptorList> = 68;  // "DragObjectDescriptorList"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragFileDescriptor> = 69;        // "DragFileDescriptor"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragObjectDataList> = 70;        // "DragObjectDataList"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragFile> = 71;                  // "DragFile"
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragEffectLevelDescriptor> = 72; // "DragEffectLevelDescriptor"
template <>
inline constexpr std::uint16_t DB_TypeId<DD_DragParamGroupLevelDescriptor> = 73; // "DragParamGroupLevelDescriptor"
// Here the registered name keeps its DD_ prefix, unlike its neighbours. Copy the name as it is
// given and do not derive it from the pattern of the group.
template <>
inline constexpr std::uint16_t DB_TypeId<DD_DragCatalogFileDescriptor> = 74; // "DD_DragCatalogFileDescriptor"
// The group can grow from 76 to 99 before it meets the template library at 100.
template <> inline constexpr std::uint16_t DB_TypeId<DD_DragOffset> = 75;    // "DragOffset"

// Template library
class TB_CatalogRootNode;
class TB_CatalogNode;
class TB_MemFileSysTmpNode;
class TB_MovieFileNode;
class TB_SoundFileNode;
class TB_QuenDalaTemplate;
class TB_ImageFileNode;
// In this group the registered names equal the class names, prefix included.
template <> inline constexpr std::uint16_t DB_TypeId<TB_CatalogRootNode> = 100;   // "TB_CatalogRootNode"
template <> inline constexpr std::uint16_t DB_TypeId<TB_CatalogNode> = 101;       // "TB_CatalogNode"
// The reserved number sits between used ones and must not be closed up. Moving the later classes
// down by one would give TB_SoundFileNode the id 103, and a TB_MovieFileNode stored earlier as 103
// would be taken for a sound node.
template <> inline constexpr std::uint16_t DB_TypeId<TB_MemFileSysTmpNode> = 102; // never registered
template <> inline constexpr std::uint16_t DB_TypeId<TB_MovieFileNode> = 103;     // "TB_MovieFileNode"
template <> inline constexpr std::uint16_t DB_TypeId<TB_SoundFileNode> = 104;     // "TB_SoundFileNode"
template <> inline constexpr std::uint16_t DB_TypeId<TB_QuenDalaTemplate> = 105;  // "TB_QuenDalaTemplate"
template <> inline constexpr std::uint16_t DB_TypeId<TB_ImageFileNode> = 106;     // "TB_ImageFileNode"

// Colours and palettes
class CM_PaletteList;
class CM_Color;
class CM_Palette;
class CM_RecoverColors;
class CM_Texture;
class CM_ShareTextureData;
// Ids 107 to 119 are unused before this group, and 126 to 199 after it. The order of the numbers
// carries no meaning for the lookup; the only demands are that they differ and never change.
template <> inline constexpr std::uint16_t DB_TypeId<CM_PaletteList> = 120;      // "CM_PaletteList"
template <> inline constexpr std::uint16_t DB_TypeId<CM_Color> = 121;            // "CM_Color"
template <> inline constexpr std::uint16_t DB_TypeId<CM_Palette> = 122;          // "CM_Palette"
template <> inline constexpr std::uint16_t DB_TypeId<CM_RecoverColors> = 123;    // "CM_RecoverColors"
template <> inline constexpr std::uint16_t DB_TypeId<CM_Texture> = 124;          // "CM_Texture"
template <> inline constexpr std::uint16_t DB_TypeId<CM_ShareTextureData> = 125; // "CM_ShareTextureData"

// Drawings and pens
class CPenStyle;
class CPenStyleList;
class GR_VectorDrawingObj;
class GR_BitmapDrawingObj;
class GR_Layer;
class GR_Color;
template <> inline constexpr std::uint16_t DB_TypeId<CPenStyle> = 200;           // "CPenStyle"
template <> inline constexpr std::uint16_t DB_TypeId<CPenStyleList> = 201;       // "CPenStyleList"
// The two drawing classes register without their GR_ prefix, while GR_Color further down keeps it.
template <> inline constexpr std::uint16_t DB_TypeId<GR_VectorDrawingObj> = 202; // "VectorDrawingObj"
template <> inline constexpr std::uint16_t DB_TypeId<GR_BitmapDrawingObj> = 203; // "BitmapDrawingObj"
// Reserved in the same way as 14 and 102, so the next new class of this group takes 206 and not
// 204.
template <> inline constexpr std::uint16_t DB_TypeId<GR_Layer> = 204;            // never registered
template <> inline constexpr std::uint16_t DB_TypeId<GR_Color> = 205;            // "GR_Color"

// Motion functions
class CSpline;
class CCatmullCurve;
class C3DInterpolation;
class CVelocityBased;
class CInterpolation;
// None of these five registers under its class name: the leading C is dropped, and three of them
// gain the ending "Function". A registered name is plain text and not an identifier, which is why
// "3DInterpolation" may begin with a digit.
template <> inline constexpr std::uint16_t DB_TypeId<CSpline> = 300;          // "SplineFunction"
template <> inline constexpr std::uint16_t DB_TypeId<CCatmullCurve> = 301;    // "CatmullCurve"
template <> inline constexpr std::uint16_t DB_TypeId<C3DInterpolation> = 302; // "3DInterpolation"
template <> inline constexpr std::uint16_t DB_TypeId<CVelocityBased> = 303;   // "VelocityBasedFunction"
template <> inline constexpr std::uint16_t DB_TypeId<CInterpolation> = 304;   // "InterpolationFunction"

// Settings and stored bitmaps
class PR_UserColorSettings;
class BM_QDTBitmap;
// The registered name shares nothing with the class name, so a search for "TL_UISettings" leads to
// this line and not to the class. The two must be kept as a pair.
template <> inline constexpr std::uint16_t DB_TypeId<PR_UserColorSettings> = 400; // "TL_UISettings"
template <> inline constexpr std::uint16_t DB_TypeId<BM_QDTBitmap> = 401;         // "BM_QDTBitmap"

// Effects
class FX_ColorTransform;
class FX_ClipEffect;
// Effect classes that belong to the scene document, such as AS_EffectLevel, have their ids in the
// first group; this group holds the FX_ classes alone.
template <> inline constexpr std::uint16_t DB_TypeId<FX_ColorTransform> = 500; // "FX_ColorTransform"
template <> inline constexpr std::uint16_t DB_TypeId<FX_ClipEffect> = 501;     // "FX_ClipEffect"

// Memory streams
class DB_MemFile;
// This is the highest id in the table, far below 0xF000 (61440), where the test programs start.
// The type ends at 65535, and a larger constant would be cut to 16 bits: 70000 would become 4464.
// The array that follows is kept by hand. A class listed there without a specialisation enters as
// 0, and two such entries compare equal and stop the build.
template <> inline constexpr std::uint16_t DB_TypeId<DB_MemFile> = 600; // "DB_MemFile"

// Every id above, once: DB_TypeIds.cpp checks that no two classes share one.
inline constexpr std::uint16_t kAllTypeIds[] = {
    DB_TypeId<CAnimationSetObj>,
    DB_TypeId<CDopeSheetObj>,
    DB_TypeId<AS_VectorGraphicLevelObj>,
    DB_TypeId<AS_SPCompositionOrder>,
    DB_TypeId<AS_DSCompositionOrder>,
    DB_TypeId<AS_CommonVectorDrawingLevel>,
    DB_TypeId<AS_CameraLevelObj>,
    DB_TypeId<AS_PegLevelObj>,
    DB_TypeId<AS_CommonCameraLevel>,
    DB_TypeId<AS_CommonPegLevel>,
    DB_TypeId<AS_SoundLevel>,
    DB_TypeId<AS_MediaLinkLevelObj>,
    DB_TypeId<AS_BitmapLevelObj>,
    DB_TypeId<AS_MediaSequence>,
    DB_TypeId<AS_CommonSoundLevel>,
    DB_TypeId<AS_CommonBitmapDrawingLevel>,
    DB_TypeId<AS_MediaObj>,
    DB_TypeId<AS_EffectLevel>,
    DB_TypeId<AS_CommonEffect>,
    DB_TypeId<AS_ParamGroupLevel>,
    DB_TypeId<AS_CommonParamGroupLevel>,
    DB_TypeId<DD_DragDataStore>,
    DB_TypeId<DD_DragFrame>,
    DB_TypeId<DD_DragSequence>,
    DB_TypeId<DD_DragVectorLevelDescriptor>,
    DB_TypeId<DD_DragBitmapLevelDescriptor>,
    DB_TypeId<DD_DragSoundLevelDescriptor>,
    DB_TypeId<DD_DragLevelDescriptorList>,
    DB_TypeId<DD_DragTemplateFileDescriptor>,
    DB_TypeId<DD_DragSoundFileDescriptor>,
    DB_TypeId<DD_DragImageFileDescriptor>,
    DB_TypeId<DD_DragMovieFileDescriptor>,
    DB_TypeId<DD_DragLevelDescriptor>,
    DB_TypeId<DD_DragLevel>,
    DB_TypeId<DD_DragPegLevelDescriptor>,
    DB_TypeId<DD_DragCameraLevelDescriptor>,
    DB_TypeId<DD_DragMediaLinkLevelDescriptor>,
    DB_TypeId<DD_DragLevelList>,
    DB_TypeId<DD_DragObjectDescriptor>,
    DB_TypeId<DD_DragObjectDescriptorList>,
    DB_TypeId<DD_DragFileDescriptor>,
    DB_TypeId<DD_DragObjectDataList>,
    DB_TypeId<DD_DragFile>,
    DB_TypeId<DD_DragEffectLevelDescriptor>,
    DB_TypeId<DD_DragParamGroupLevelDescriptor>,
    DB_TypeId<DD_DragCatalogFileDescriptor>,
    DB_TypeId<DD_DragOffset>,
    DB_TypeId<TB_CatalogRootNode>,
    DB_TypeId<TB_CatalogNode>,
    DB_TypeId<TB_MemFileSysTmpNode>,
    DB_TypeId<TB_MovieFileNode>,
    DB_TypeId<TB_SoundFileNode>,
    DB_TypeId<TB_QuenDalaTemplate>,
    DB_TypeId<TB_ImageFileNode>,
    DB_TypeId<CM_PaletteList>,
    DB_TypeId<CM_Color>,
    DB_TypeId<CM_Palette>,
    DB_TypeId<CM_RecoverColors>,
    DB_TypeId<CM_Texture>,
    DB_TypeId<CM_ShareTextureData>,
    DB_TypeId<CPenStyle>,
    DB_TypeId<CPenStyleList>,
    DB_TypeId<GR_VectorDrawingObj>,
    DB_TypeId<GR_BitmapDrawingObj>,
    DB_TypeId<GR_Layer>,
    DB_TypeId<GR_Color>,
    DB_TypeId<CSpline>,
    DB_TypeId<CCatmullCurve>,
    DB_TypeId<C3DInterpolation>,
    DB_TypeId<CVelocityBased>,
    DB_TypeId<CInterpolation>,
    DB_TypeId<PR_UserColorSettings>,
    DB_TypeId<BM_QDTBitmap>,
    DB_TypeId<FX_ColorTransform>,
    DB_TypeId<FX_ClipEffect>,
    DB_TypeId<DB_MemFile>,
};
