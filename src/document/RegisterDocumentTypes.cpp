/*
 * Enters the persistent classes of the document library in the type registry under their names,
 * then installs the implementations behind its hooks and services. One call does both, but the two
 * halves differ when the call is repeated: the type entries are function statics and are built
 * once, while everything from DD_RegisterTypes on runs again. The payload function above the
 * registration is not called here; its address goes into the media drag hook, and it runs when
 * that hook is used.
 */
#include "document/RegisterDocumentTypes.h"

#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_ImportServices.h"
#include "document/dragdrop/DD_RegisterTypes.h"
#include "document/flash/FL_SwfImportService.h"
#include "document/flash/FL_SwfPlaybackSource.h"
#include "document/import/IM_DrawingFileService.h"
#include "document/import/IM_VectorizeService.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_ImageFileNode.h"
#include "document/library/TB_MovieFileNode.h"
#include "document/library/TB_QuenDalaTemplate.h"
#include "document/library/TB_SoundFileNode.h"
#include "document/library/TB_TemplateMgr.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CInterpolation.h"
#include "document/motion/CSpline.h"
#include "document/motion/CVelocityBased.h"
#include "document/motion/SP_Utils.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CommonBitmapDrawingLevel.h"
#include "document/scene/AS_CommonCameraLevel.h"
#include "document/scene/AS_CommonEffect.h"
#include "document/scene/AS_CommonParamGroupLevel.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_CommonSoundLevel.h"
#include "document/scene/AS_CommonVectorDrawingLevel.h"
#include "document/scene/AS_DSCompositionOrder.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_MediaLinkComposition.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_ParamGroupLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_ClipEffect.h"
#include "document/scene/FX_ColorTransform.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/persist/CPersistentType.h"
#include "foundation/shared/UT_Hook.h"

namespace RegisterDocumentTypesDetail {

// A media's scene travels as the cells of all its levels with every drawing, exposed or not: a template rebuilt from
// it keeps drawings no cell shows.
DD_DragObject* MakeWholeScenePayload(const AS_CellIterator& wholeScene)
{
    // The mode is filled in before the adapter is built, because it is handed over in the
    // constructor call. The adapter comes back as a plain pointer from new and nothing here keeps
    // hold of it, so its lifetime is up to whoever calls through the hook.
    DD_DragMode mode;
    mode.SetAllDrawings(true);
    return new DD_CellItrDragAdapter(wholeScene, mode);
}

} // namespace RegisterDocumentTypesDetail

// The types come first and the hooks after them, so by the time an implementation can be reached
// through a hook the entries below already exist.
void RegisterDocumentTypes()
{
    // The variables are never read: each is there for what its constructor does. Being local
    // statics, they are built in the order written when the first call passes through, not during
    // the unordered initialisation of globals across source files, and they live until the program
    // ends. The string is written out separately from the class, so renaming the C++ class does
    // not change the registered name, as here, where CAnimationSetObj goes by "AnimationSet".
    static CPersistentType<CAnimationSetObj> const s_animationSetType("AnimationSet");
    static CPersistentType<CDopeSheetObj> const s_dopeSheetType("DopeSheet");
    static CPersistentType<AS_VectorGraphicLevelObj> const s_vectorLevelType("AS_VectorGraphicLevelObj");
    static CPersistentType<AS_SPCompositionOrder> const s_spOrderType("AS_SPCompositionOrder");
    static CPersistentType<AS_DSCompositionOrder> const s_dsOrderType("AS_DSCompositionOrder");
    static CPersistentType<AS_CommonVectorDrawingLevel> const s_commonVectorType("AS_CommonVectorDrawingLevel");
    static CPersistentType<AS_CameraLevelObj> const s_cameraType("AS_CameraLevelObj");
    static CPersistentType<AS_PegLevelObj> const s_pegType("AS_PegLevelObj");
    static CPersistentType<AS_CommonCameraLevel> const s_commonCameraType("AS_CommonCameraLevel");
    static CPersistentType<AS_CommonPegLevel> const s_commonPegType("AS_CommonPegLevel");
    static CPersistentType<AS_BitmapLevelObj> const s_bitmapLevelType("AS_BitmapLevelObj");
    static CPersistentType<AS_CommonBitmapDrawingLevel> const s_commonBitmapType("AS_CommonBitmapDrawingLevel");
    // Registered under a name that shares nothing with the class name, so a search for the class
    // will not turn up the string, nor the other way round.
    static CPersistentType<PR_UserColorSettings> const s_columnSettingsType("TL_UISettings");
    // The motion types also have names of their own: CSpline is "SplineFunction" and
    // CInterpolation is "InterpolationFunction".
    static CPersistentType<CSpline> const s_splineType("SplineFunction");
    static CPersistentType<CVelocityBased> const s_velocityBasedType("VelocityBasedFunction");
    static CPersistentType<CInterpolation> const s_interpolationType("InterpolationFunction");
    static CPersistentType<CCatmullCurve> const s_catmullCurveType("CatmullCurve");
    static CPersistentType<C3DInterpolation> const s_3DInterpolationType("3DInterpolation");
    // A level class and its AS_Common counterpart are separate entries, each with its own name;
    // sound, effect and parameter group follow the same pattern as the vector, bitmap, camera and
    // peg levels above.
    static CPersistentType<AS_SoundLevel> const s_soundLevelType("AS_SoundLevel");
    static CPersistentType<AS_CommonSoundLevel> const s_commonSoundType("AS_CommonSoundLevel");
    static CPersistentType<AS_EffectLevel> const s_effectLevelType("AS_EffectLevel");
    static CPersistentType<AS_CommonEffect> const s_commonEffectType("AS_CommonEffect");
    static CPersistentType<AS_ParamGroupLevel> const s_paramGroupLevelType("AS_ParamGroupLevel");
    static CPersistentType<AS_CommonParamGroupLevel> const s_commonParamGroupType("AS_CommonParamGroupLevel");
    static CPersistentType<FX_ColorTransform> const s_colorTransformType("FX_ColorTransform");
    static CPersistentType<FX_ClipEffect> const s_clipEffectType("FX_ClipEffect");
    // The one entry built with a null name instead of a string.
    static CPersistentType<AS_MediaLinkLevelObj> const s_mediaLinkLevelType(nullptr);
    static CPersistentType<AS_MediaObj> const s_mediaType("AS_MediaObj");
    static CPersistentType<TB_CatalogRootNode> const s_catalogRootType("TB_CatalogRootNode");
    // The header of this class is not included by name above; the declaration arrives through
    // another of the included headers.
    static CPersistentType<TB_CatalogNode> const s_catalogType("TB_CatalogNode");
    static CPersistentType<TB_MovieFileNode> const s_movieFileNodeType("TB_MovieFileNode");
    static CPersistentType<TB_SoundFileNode> const s_soundFileNodeType("TB_SoundFileNode");
    static CPersistentType<TB_QuenDalaTemplate> const s_templateNodeType("TB_QuenDalaTemplate");
    static CPersistentType<TB_ImageFileNode> const s_imageFileNodeType("TB_ImageFileNode");
    DD_RegisterTypes();
    // Sound edits stop every sound the registry plays.
    MMX_SoundPlayer::StopAllHook().Install(&MMX_SoundPlayer::StopAllRegistered);
    // This hook takes the address of the one manager instance, so callers work with it through the
    // interface.
    TB_TemplateMgrInterface::Hook().Install(&TB_TemplateMgr::GetInstance());
    SP_Utils::ParentFinderHook().Install(&SP_Utils::FindParentInOrder);
    // Composition() is called now and its result is installed, whereas the hooks around it receive
    // the address of a function or of an instance.
    AS_MediaLinkComposition::Hook().Install(AS_MediaLinkLevelObj::Composition());
    AS_MediaObj::DragObjectHook().Install(&RegisterDocumentTypesDetail::MakeWholeScenePayload);
    IM_DrawingFileService::Install();
    // Both import hooks point at instances obtained from Instance(), so drag and drop code can
    // reach vectorizing and SWF import through DD_ImportServices alone.
    DD_ImportServices::VectorizeHook().Install(&IM_VectorizeService::Instance());
    DD_ImportServices::SwfHook().Install(&FL_SwfImportService::Instance());
    FL_SwfPlaybackSource::Register();
}
