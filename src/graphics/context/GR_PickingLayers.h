#pragma once

#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/GR_PickableObj.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class GR_PickingColorTransform;
class VS_Canvas;

// Pieces of a picking image kept from one pass to the next: what one costly drawing (a peg's path with its thousands
// of frame ticks) left on the image, with the picking objects it registered. While its key comes back the piece is
// laid again instead of drawn: its pixels are written where the drawing left them and its objects registered in the
// order the drawing registered them, so the image and its index table come out as the drawing would make them.
//
// The key must hold everything the drawing depends on: a piece laid under a key that left something out shows what
// is no longer there. Pieces neither laid nor kept during a pass are let go when it ends.
class GR_PickingLayers
{
public:
    using Key = std::vector<std::uint64_t>;

    // A drawing being recorded: Open before it draws, Keep after. One recording is open at a time; opening
    // another closes the first, whose Keep then keeps nothing.
    class Recording
    {
    public:
        bool IsOpen() const { return m_open; }

    private:
        friend class GR_PickingLayers;
        std::uint64_t m_serial = 0;
        std::uint32_t m_objectsBefore = 0;
        VS_RGBA m_colorBefore;
        unsigned m_width = 0;
        unsigned m_height = 0;
        bool m_open = false;
        // The canvas keeps the rows the drawing changes as they were; else m_before holds the whole image.
        bool m_canvasKeepsRows = false;
    };

    void BeginPass();
    void EndPass();
    void Clear() { m_pieces.clear(); }

    // Lays the piece kept under the key onto the canvas and registers its objects with the transform. False, with
    // nothing done, when no piece is kept under it or the canvas cannot be reached pixel by pixel.
    bool Lay(const Key& key, VS_Canvas& canvas, GR_PickingColorTransform& transform);
    // Takes what the canvas holds before the drawing; false when it cannot be recorded.
    bool Open(Recording& recording, VS_Canvas& canvas, GR_PickingColorTransform& transform);
    // Keeps what the drawing changed under the key. A drawing that wrote the colour of an object it did not
    // register is not kept.
    void Keep(Key key, Recording& recording, VS_Canvas& canvas, GR_PickingColorTransform& transform);

    std::size_t GetPieceCount() const { return m_pieces.size(); }
    // How many pieces were laid since the layers were made.
    std::uint64_t GetLaidCount() const { return m_laid; }

private:
    struct Piece
    {
        // Offsets (row × width + column) of the changed pixels, and what each became: an object of the piece as
        // its place among them (1 for the first) with kLocalFlag set, or a colour of no object as it was.
        std::vector<std::uint32_t> offsets;
        std::vector<std::uint32_t> values;
        std::vector<std::shared_ptr<GR_PickableObj>> objects;
        // The builder's colour when the drawing ended, in the same form.
        std::uint32_t colorAfter = 0;
        bool hasColorAfter = false;
        unsigned width = 0;
        unsigned height = 0;
        bool used = true;
    };

    // The whole image before the recording's drawing, where the canvas does not keep the rows it draws into.
    bool CopyImage(const Recording& recording, VS_Canvas& canvas);

    std::map<Key, Piece> m_pieces;
    std::uint64_t m_laid = 0;
    // The image before the open recording's drawing. Kept from one recording to the next: a fresh buffer of an
    // image's size each time costs more in page faults than the copy itself.
    std::vector<std::uint8_t> m_before;
    // The changed pixels of the drawing being kept, gathered here and copied to its piece at their final size.
    std::vector<std::uint32_t> m_offsets;
    std::vector<std::uint32_t> m_values;
    std::uint64_t m_openSerial = 0;
};
