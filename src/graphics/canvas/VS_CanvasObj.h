#pragma once

#include "foundation/shared/SmPtr.h"
#include "graphics/canvas/VS_ArrayType.h"
#include "graphics/canvas/VS_CanvasCode.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/canvas/VS_Shader.h"
#include "graphics/canvas/VS_TextureCoord.h"

#include <cstdint>
#include <vector>

class VS_CanvasObjBuilder;
class VS_CanvasTextureObj;
struct VS_ColorRef;

// A recorded drawable: the pools a builder filled between Begin and End and the stream of commands that draws them.
// Recording is costly and playing cheap, so recordings are kept in the canvas-object cache and played every frame,
// through a colour transform when the colours must change for one frame, or recoloured in place with ChangeColors
// when they change for good. The stream lives in memory only.
//
// Records are 32-bit words in native byte order, each starting with its code (VS_CanvasCode); a flat object's
// begin record holds the offset of its end record, so playback can skip a whole sub-drawing at once.
class VS_CanvasObj : public VS_Shader
{
public:
    // Bytes of the record of each code.
    static constexpr uint32_t s_primitiveSizeTable[VS_CanvasCode::Count] = {
        4,  40, 4,  4,  4,  68, 68, 68, 68, 4,  4,  8,   8, 8,  8,  8,  8, 8, 8, 4, 32, 4, 4, 28,
        28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 16, 100, 4, 12, 12, 28, 4, 4, 4, 4, 4,  8, 8,
    };

    // With per-vertex colours every vertex has its own colour entry; otherwise each primitive has one run.
    explicit VS_CanvasObj(bool perVertexColors);
    ~VS_CanvasObj() override;

    void Draw(VS_Canvas* canvas, VS_ColorTransform* transform, bool cull, VS_Vector const& min, VS_Vector const& max,
              unsigned char mask) override;
    // Gives the flat objects whose value is a reference of refs (and everything nested in them) the ref's colour,
    // and their colour references its shader. alphaFirst stores the colour as alpha, red, green, blue.
    bool ChangeColors(VS_ArrayType<VS_ColorRef>& refs, bool alphaFirst);
    // 4 + 2 bytes per index + 4 per colour, 8 per texture coordinate and 12 per vertex; the stream and textures are
    // not counted. Computed once.
    int UsedMemory() const override;
    // Either way the recording is released: it draws nothing until it is recorded again.
    void SetDirty(bool dirty) override;
    // Whether the x, y box of vertices first .. first + count - 1 and the box min..max overlap (touching counts).
    bool BoxOverlapShape(int first, int count, VS_Vector const& min, VS_Vector const& max) const;

    bool HasPerVertexColors() const { return m_perVertexColors; }
    // Changes whenever what the recording draws may have changed; no two recordings share one.
    std::uint64_t GetSerial() const { return m_serial; }
    const std::vector<uint8_t>& GetCommands() const { return m_commands; }
    const std::vector<VS_RGBA>& GetColors() const { return m_colors; }
    const std::vector<VS_Vector>& GetVertices() const { return m_vertices; }
    const std::vector<uint32_t>& GetIndices() const { return m_indices; }

private:
    friend class VS_CanvasObjBuilder;

    VS_ArrayType<VS_RGBA> TransformedColors(VS_Canvas* canvas, VS_ColorTransform* transform) const;
    void SetArraysOn(VS_Canvas* canvas, VS_RGBA* colors);
    void PlayRecord(VS_Canvas* canvas, VS_ColorTransform* transform, bool cull, VS_Vector const& min,
                    VS_Vector const& max, unsigned char mask, VS_RGBA* colors, uint32_t& offset);
    void RecolorFlatObject(uint32_t& offset, VS_RGBA color, uint32_t shaderId);
    void RenewSerial();
    std::uint64_t PlayKey(const VS_RGBA* colors, bool cull, VS_Vector const& min, VS_Vector const& max,
                          unsigned char mask) const;
    std::uint64_t ContentKey() const;

    std::vector<VS_Vector> m_vertices;
    std::vector<VS_RGBA> m_colors;
    std::vector<uint32_t> m_indices;
    std::vector<VS_TextureCoord> m_textureCoords;
    std::vector<SmPtr<VS_CanvasTextureObj const>> m_textures;
    bool m_perVertexColors;
    std::vector<uint8_t> m_commands;
    mutable int32_t m_usedMemory = 0;
    std::uint64_t m_serial = 0;
    // ContentKey's value, and the serial it was worked out for.
    mutable std::uint64_t m_contentKey = 0;
    mutable std::uint64_t m_contentKeySerial = 0;
};
