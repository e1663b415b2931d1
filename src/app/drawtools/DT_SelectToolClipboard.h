#pragma once

#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_DrawingSelection.h"
#include "document/scene/AS_DrawingKey.h"
#include "foundation/ids/UT_Id.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/color/CM_ColorRecoveryInfo.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Vector2d.h"

#include <map>
#include <memory>
#include <vector>

class CGraphicOps;
class CPersistentStore;
class GR_Color;
class GR_DrawingAccess;
class GR_VectorDrawingObj;
class UT_Rect;

// The body a copied vector selection is written as, and read back from, on the clipboard:
//   paste id (u64), the tool header "DT_SelectTool", the key of the drawing copied from, the colour recovery map
//   (u32 count, then per colour: id, palette name, the colour as a typed object), the layers (u32 count, then per
//   layer: its index path with the top-level index renumbered from 0, its type as i16, its strokes with their paths)
//   and, from store version 52 on, the text layers (u32 count, then each text layer's record).
//
// Also the offset that makes repeated pastes of one copy into one drawing step apart.
class DT_SelectToolClipboard
{
public:
    using ColorRecoveryMap = CM_PaletteList::RecoveryTable;
    using StrokeMap = DT_DrawingSelection::StrokeDataMap;
    using LayerTypeMap = std::map<UT_NodePosition, GR_Layer::LayerType>;
    using MovedColorMap = std::map<UT_SharedPtr<GR_Color>, UT_SharedPtr<GR_Color>>;
    using TextLayers = std::vector<std::unique_ptr<GR_TextLayer>>;

    // The last store version whose body holds no text part.
    static constexpr int s_versionWithoutText = 51;

    // One body read whole. It owns what it read until the paste takes it: the stroke descriptions, the text layers
    // and the colours of the recovery map (the palette list's recovery takes those it keeps).
    struct Body
    {
        Body() = default;
        Body(Body const&) = delete;
        Body& operator=(Body const&) = delete;
        ~Body();

        UT_Id pasteId{0};
        AS_DrawingKey source;
        ColorRecoveryMap colors;
        StrokeMap layers;
        LayerTypeMap layerTypes;
        TextLayers textLayers;
    };

    DT_SelectToolClipboard() = delete;

    static UT_String GetToolHeader();

    // --- Writing ---------------------------------------------------------------------------------------------------
    // The colours the selected contours and lines show, as the palette list holds them.
    static void BuilSelectionColorMap(const DT_DrawingSelection& selection, ColorRecoveryMap& map,
                                      const CM_PaletteList& palettes);
    // The side colours of every stroke of the drawing.
    static void BuilSelectionColorMap(const GR_VectorDrawingObj& drawing, ColorRecoveryMap& map,
                                      const CM_PaletteList& palettes);
    // One record, not replacing one already there; the null id is skipped. The record points at the palette list's
    // colour and does not own it.
    static void BuildSingleColor(CM_ColorId_t const& colorId, const CM_PaletteList& palettes, ColorRecoveryMap& map);
    // Writes the layer records and frees every stroke description once written; the map must not be used again.
    static void SerializeDrawingSelectionToStore(StrokeMap& layers, const GR_VectorDrawingObj& drawing,
                                                 CPersistentStore& store);
    static void SerializeTextSelectionToStore(const std::vector<const GR_TextLayer*>& textLayers,
                                              const GR_VectorDrawingObj* drawing, CPersistentStore& store);

    // --- Reading ---------------------------------------------------------------------------------------------------
    // The layer records. Counts beyond the bytes left, and positions without a top-level index, throw DB_Exception;
    // what was read before stays in the maps, owned by the caller.
    static void ReadDrawingSelectionFromStore(StrokeMap& layers, LayerTypeMap& types, CPersistentStore& store);
    static void ReadTextSelectionFromStore(TextLayers& textLayers, CPersistentStore& store);
    // The whole body, checked before anything is done with it: false when the header is not ours (nothing more is
    // read); DB_Exception for a body cut short or damaged.
    static bool ReadBody(CPersistentStore& store, Body& body);

    // --- Pasting ---------------------------------------------------------------------------------------------------
    // The model offset of this paste; repeated pastes of one copy into one drawing step by (5, 5) device units,
    // restarting to the right, then from zero, then centring the content in the client rectangle.
    static GR_Vector2d OffsetForPastedObjects(DT_VectorToolContext& context, const CGraphicOps& ops,
                                              const UT_Rect& client, const StrokeMap& layers, UT_Id pasteId,
                                              const AS_DrawingKey& source);
    // The offset of pasting the body into the current drawing of the context: OffsetForPastedObjects within the
    // drawing view's client rectangle; zero without a drawing context.
    static GR_Vector2d PasteOffset(DT_VectorToolContext& context, const CGraphicOps* ops, const Body& body);
    // Adds one device step of (5, 5) to the pair's step; base plus step.
    static GR_Vector2d CalculatePasteOffset(const CGraphicOps& ops, DT_VectorToolContext::PasteOffsets& offsets);
    // Moves the paths and the placed gradient and texture colours; the map keeps shared colours shared.
    static void ApplyOffsetToObjects(const GR_Vector2d& offset, DT_DrawingSelection::StrokeDataContainer& container,
                                     MovedColorMap& moved);
    // The stored layers as new top-level nodes above everything in the drawing, in the body's order and grouped as
    // stored, moved by the offset; one operation bracket, which the caller must not hold. The stroke descriptions go
    // to the drawing. Answers the new layers; a position without a top-level index throws std::out_of_range.
    static std::vector<GR_Layer*> ReinsertLayers(StrokeMap& layers, const LayerTypeMap& types,
                                                 const GR_Vector2d& offset, GR_DrawingAccess& access);
};

CPersistentStore& operator<<(CPersistentStore& store, const DT_SelectToolClipboard::ColorRecoveryMap& map);
// Every record read owns its colour; the later of two records of one id wins. A typed object that is not a colour
// throws DB_Exception.
CPersistentStore& operator>>(CPersistentStore& store, DT_SelectToolClipboard::ColorRecoveryMap& map);
