/*
 * Keeps a texture's picture, the shader made for it and two swatches in step. Each route that
 * replaces the picture stores the new one first, then empties the swatches if there can be old
 * ones, then has ReplaceShader register a shader under the one cache id taken at construction.
 * Swatches wait for InitDisplayBmp, which makes them through GetThumbnail. The tiling last asked
 * for is remembered here, because a new shader does not know it.
 */
#include "graphics/color/CM_ShareTextureData.h"

#include "foundation/colorspace/UT_ColorSpace.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/canvas/VS_Framework.h"
#include "graphics/canvas/VS_TextureShader.h"
#include "graphics/imagefile/BM_System.h"
#include "graphics/platform/PL_DeviceContext.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

void ReportUnreadableFile(PL_FileSpec const& file)
{
    UT_String const text =
        UT_FormatMessage(UT_LoadString("IDS_CM_TEXTURE_FILE_UNREADABLE\0CM_Strings"), file.GetDisplayFilePath());
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), text);
}

} // namespace

// Takes only the cache id; the first shader is registered when Load or ChangePicture calls
// ReplaceShader.
CM_ShareTextureData::CM_ShareTextureData() : m_canvasObjId(VS_CanvasObjManager::Instance()->GetUniqueId()) {}

CM_ShareTextureData::CM_ShareTextureData(BM_Bitmap* bitmap)
    : m_bitmap(bitmap), m_canvasObjId(VS_CanvasObjManager::Instance()->GetUniqueId())
{
    ReplaceShader();
}

CM_ShareTextureData::CM_ShareTextureData(PL_FileSpec const& file)
    : m_canvasObjId(VS_CanvasObjManager::Instance()->GetUniqueId())
{
    // A stand-in picture would be saved in place of the real one; a missing picture is saved as missing.
    if (std::unique_ptr<BM_Bitmap> picture = BM_System::Load(file, 0))
        m_bitmap.Assign(picture.release());
    else
        ReportUnreadableFile(file);
    // Runs for a missing picture too, which registers an empty shader under the id.
    ReplaceShader();
}

CM_ShareTextureData::~CM_ShareTextureData()
{
    // The shader points at the picture: it goes first.
    VS_CanvasObjManager::Instance()->DestroyAllCanvasObj(m_canvasObjId);
}

void CM_ShareTextureData::Load(CPersistentStore& store)
{
    m_bitmap.Load(store);
    // The swatches must go with the old picture: InitDisplayBmp does nothing while either of them
    // is still valid.
    FlushDisplayBmp();
    ReplaceShader();
}

void CM_ShareTextureData::Store(CPersistentStore& store) const
{
    m_bitmap.Store(store);
}

void CM_ShareTextureData::ChangePicture(BM_Bitmap const& bitmap)
{
    m_bitmap.Initialize(bitmap);
    FlushDisplayBmp();
    ReplaceShader();
}

void CM_ShareTextureData::ReplaceShader()
{
    VS_CanvasObjManager* const cache = VS_CanvasObjManager::Instance();
    // Clears the id first, so that the entry added below is the only one under it.
    cache->DestroyAllCanvasObj(m_canvasObjId);
    BM_Bitmap const* const picture = GetBitmap();
    SmPtr<VS_Shader> const shader(picture ? VS_Framework::m_pInst->CreateTextureShader(picture) : nullptr);
    cache->AddCanvasObj(m_canvasObjId, shader, 0.0f);
    // Empty until SetTile is first called; until then the new shader keeps the tiling it was
    // created with.
    if (m_tile)
        SetTile(*m_tile);
}

void CM_ShareTextureData::SetTile(bool tile)
{
    // Remembered before the lookup, so a request made while there is no texture shader still
    // reaches the next one. The cast gives null for an empty shader, and then nothing else
    // happens.
    m_tile = tile;
    SmPtr<VS_Shader> const shader = VS_CanvasObjManager::Instance()->GetCanvasObj(m_canvasObjId, 0.0f, 2.0f);
    if (auto* textureShader = dynamic_cast<VS_TextureShader*>(shader.Get()))
        textureShader->SetTile(tile);
}

void CM_ShareTextureData::InitDisplayBmp()
{
    if (m_smallDisplayBmp.IsValid() || m_largeDisplayBmp.IsValid() || m_bitmap.GetSize() == 0)
        return;
    m_smallDisplayBmp = GetThumbnail(s_smallSwatchSize, s_smallSwatchSize);
    m_largeDisplayBmp = GetThumbnail(s_largeSwatchSize, s_largeSwatchSize);
}

void CM_ShareTextureData::FlushDisplayBmp()
{
    m_smallDisplayBmp = PL_Bitmap();
    m_largeDisplayBmp = PL_Bitmap();
}

PL_Bitmap CM_ShareTextureData::GetThumbnail(unsigned int width, unsigned int height) const
{
    BM_Bitmap const* const picture = GetBitmap();
    if (!picture)
        return PL_Bitmap();
    PL_Bitmap display = PL_Bitmap::CreateDisplayBitmap(width, height, PL_Bitmap::Depth24);
    BM_PixelMap<BM_PixelBgra32> resampled;
    BM_Util::Resize(*picture, width, height, resampled);
    // The 24-bit target has no room for alpha, so transparency has to be resolved into plain
    // colour here.
    ApplyAlpha(display, resampled);
    return display;
}

void CM_ShareTextureData::ApplyAlpha(PL_Bitmap const& display, BM_PixelMap<BM_PixelBgra32> const& map)
{
    PL_DeviceContext context;
    context.Create(display);
    for (std::uint32_t y = 0; y < map.GetHeight(); ++y) {
        for (std::uint32_t x = 0; x < map.GetWidth(); ++x) {
            BM_PixelBgra32 const& pixel = *map.GetPixelAt(x, y);
            std::uint32_t blended = 0;
            BlendColor(kWhite, pixel.m_red, pixel.m_green, pixel.m_blue, pixel.m_alpha, blended);
            context.DrawPoint(UT_Point(static_cast<int>(x), static_cast<int>(y)), blended);
        }
    }
}
