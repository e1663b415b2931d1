#pragma once

#include "graphics/color/CM_ColorId_t.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CM_BaseColorObj;
class CPersistentStore;
class GR_PaletteResolver;
class UT_Node;
class GR_StrokeData;
class GR_VectorDrawingObj;

// The stored form of a vector drawing, in data files and in memory stores (undo, clipboard, drag and drop, copies).
//
// Written (every version): the self-merge mark (u8); the graph: whether there is a layer tree (bool), its node
// records, whether there is a text tree (bool, from version 52 on), its node records; then the colour map: a count
// (u32) and, in id order, each colour id (i64) with a copy of the palette colour as a typed object. The pivot is
// never written.
//
// Read besides: files before version 32 hold a plain list of layers instead of the graph; files from version 10003
// on hold the colour map with the name of each colour's palette, and from 10005 on start with the pivot.
//
// A node record is its kind (i32: 1 group, 2 layer node, 3 text node); for layer and text nodes whether the layer is
// present (bool) and the layer's record; then the child count (u32) and the children. A layer record is its type
// (i16) and its strokes (i32 count, then each stroke). A stroke is its stroke data record without path, then whether
// its path was written before in this store (bool) and either that path's index in the store's table of shared
// objects (u32) or the path record. Every distinct path is thereby written once per store.
//
// Reading is strict where the format leaves room for nonsense: a node of another kind, a text node in the layer tree
// (or a layer node in the text tree), nesting deeper than s_maxNodeDepth, a negative count or a path index that names
// no path read before, or a text layer placed beyond the model space (an entry of its placement above 1e9 in size)
// all throw DB_Exception, and a failed read leaves the drawing empty.
class GR_VectorDrawingRecord
{
public:
    // The deepest level of a node below the root of its tree that is written or read.
    static constexpr int s_maxNodeDepth = 256;

    // Replaces the whole content of the drawing by the record read. Strokes that are degenerate once on the grid
    // are dropped. With a palette list attached to the store, the colours kept with the drawing are recovered into
    // it, and a drawing marked for self-merge (the old format, imports) whose colours do not agree is merged with
    // itself at once; otherwise the mark waits for the first editing interface that takes the drawing.
    static void Load(GR_VectorDrawingObj& drawing, CPersistentStore& store);
    // Writes the record. The colour map holds the colours the drawing uses when a palette list is attached to the
    // store, and is empty otherwise.
    static void Store(const GR_VectorDrawingObj& drawing, CPersistentStore& store);

    // The drawing that writing the record and reading it back without palettes gives (the copy the SWF export
    // simplifies), made without the stream: the same layer tree, layer types, strokes in list order with their styles,
    // cut flags, paths and creation order, colour objects shared alike (new ones: the copy shares nothing with the
    // source) and the self-merge mark. A drawing holding text layers, or what the record cannot hold, still goes
    // through a memory store, and throws as its write or read would.
    static std::unique_ptr<GR_VectorDrawingObj> CopyWithoutPalettes(const GR_VectorDrawingObj& source);

    // One node of the layer tree with its subtree, as a node record: what undo keeps of a node it may have to put
    // back. LoadNode reads such a record into a detached node whose layers belong to the drawing; the caller links
    // it into the drawing's layer tree (or deletes it). Damaged data throws DB_Exception and leaves nothing behind.
    static void StoreNode(const UT_Node& node, CPersistentStore& store);
    static std::unique_ptr<UT_Node> LoadNode(GR_VectorDrawingObj& drawing, CPersistentStore& store);
    // The same for a node of the text tree: its text layers are read, layer nodes refused.
    static std::unique_ptr<UT_Node> LoadTextNode(GR_VectorDrawingObj& drawing, CPersistentStore& store);

    // The stroke data record: line style, the colour of side 0 and of side 1 (shared references), the two cut flags,
    // and the path record when withPath is true.
    static void LoadStrokeData(GR_StrokeData& data, CPersistentStore& store, bool withPath);
    static void StoreStrokeData(const GR_StrokeData& data, CPersistentStore& store, bool withPath);

    // Each colour id the drawing shows (inside colours of contours, colours of visible lines; those of the glyph
    // drawings of its text too) with its palette colour, the colour of id -1 standing in for an id the palettes lack.
    static void BuildColorMap(const GR_VectorDrawingObj& drawing, const GR_PaletteResolver& palettes,
                              std::map<CM_ColorId_t, const CM_BaseColorObj*>& colors);

    // The record keeps no stroke serials, and the strokes read from it are new ones. What names strokes by serial
    // across a store and a read (the undo history's stroke deltas) keeps the serials beside the record: those of the
    // strokes of a node's subtree, layer by layer in the order the record holds them.
    static std::vector<std::uint64_t> StrokeSerials(const UT_Node& node);
    // Gives the strokes of a node's subtree read from a record the serials of the strokes they stand for, in the order
    // StrokeSerials lists them. False when the serials do not fit the layers: the strokes from the first layer that
    // does not fit on keep their new serials.
    static bool GiveStrokeSerialsBack(UT_Node& node, const std::vector<std::uint64_t>& serials);
};
