/*
 * Samples bitmaps as textures and keeps the converted or reduced copies they need within a memory
 * budget. The Create functions look for a matching texture in the manager's list before making
 * one, and hand it out with a reference that the caller must release. Pixels are read directly
 * where the format allows, through a grey copy where it does not, or from a copy reduced to the
 * size at which the texture is seen. Copies are made on first sampling and can be dropped and
 * rebuilt. The manager's list runs from least to most recently locked and decides what is freed
 * first.
 */
#include "graphics/renderer/SR_Texture.h"

#include "graphics/bitmap/BM_PixelArgb16.h"
#include "graphics/bitmap/BM_PixelArgb32.h"
#include "graphics/bitmap/BM_PixelBgr24.h"
#include "graphics/bitmap/BM_PixelBgra16.h"
#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelGbar32.h"
#include "graphics/bitmap/BM_PixelGray8.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgb24.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/bitmap/BM_PixelValueAnnotation.h"
#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"
#include "graphics/bitmap/BM_Util.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The cast is unchecked, so P must be the bitmap's real pixel type; ChooseSampler establishes that
// with Is, and the grey and reduced copies have a fixed type.
template <class P> const P& PixelOf(const BM_UncompressedBitmap& bitmap, int x, int y)
{
    return *static_cast<const BM_PixelMap<P>&>(bitmap).GetPixelAt(unsigned(x), unsigned(y));
}

SR_ColourNonPreMul FromBytes(uint8_t red, uint8_t green, uint8_t blue, float alpha)
{
    // Colour channels stay on 0..255 while alpha is on 0..1, the scale the shaders work with.
    return SR_ColourNonPreMul{float(blue), float(green), float(red), alpha};
}

// Each reads the bytes in the order its format names them, whatever the host.
template <class P> void SamplePixel(const BM_UncompressedBitmap& bitmap, int x, int y, SR_ColourNonPreMul& out)
{
    const P& p = PixelOf<P>(bitmap, x, y);
    if constexpr (std::is_same_v<P, BM_PixelGray8>) {
        out = FromBytes(p.m_level, p.m_level, p.m_level, 1.0f);
    } else if constexpr (std::is_same_v<P, BM_PixelBgr24> || std::is_same_v<P, BM_PixelRgb24>) {
        out = FromBytes(p.m_red, p.m_green, p.m_blue, 1.0f);
    } else if constexpr (std::is_same_v<P, BM_PixelBgra16>) {
        const uint16_t w = p.GetWord();
        // Red is in the top five bits and alpha in the lowest one. Multiplying by 8 spreads 0..31
        // over 0..248.
        out = FromBytes(uint8_t(((w >> 11) & 31) * 8), uint8_t(((w >> 6) & 31) * 8), uint8_t(((w >> 1) & 31) * 8),
                        float(w & 1));
    } else if constexpr (std::is_same_v<P, BM_PixelArgb16>) {
        const uint16_t w = p.GetWord();
        // Here alpha is the top bit, and the three colours sit one bit lower than in the layout
        // above.
        out = FromBytes(uint8_t(((w >> 10) & 31) * 8), uint8_t(((w >> 5) & 31) * 8), uint8_t((w & 31) * 8),
                        float((w >> 15) & 1));
    } else {
        out = FromBytes(p.m_red, p.m_green, p.m_blue, float(p.m_alpha) / 255.0f);
    }
}

template <class P> bool Is(const BM_Bitmap* bitmap)
{
    return dynamic_cast<const BM_PixelMap<P>*>(bitmap) != nullptr;
}

template <class... P> SR_TextureUnfiltered::Sampler ChooseSampler(const BM_Bitmap* bitmap)
{
    // Tries the pixel types in the order given and keeps the first match. A null bitmap or one of
    // another kind, such as a run-length compressed one, leaves the sampler null, which Sample
    // checks.
    SR_TextureUnfiltered::Sampler sampler = nullptr;
    ((sampler = sampler ? sampler : (Is<P>(bitmap) ? &SamplePixel<P> : nullptr)), ...);
    return sampler;
}

const SR_ColourNonPreMul kOpaqueBlack{0, 0, 0, 1};
// The members run blue, green, red, alpha, so the third value makes this red. It stands in when no
// reduced copy can be made; black does so for textures read directly.
const SR_ColourNonPreMul kOpaqueRed{0, 0, 255, 1};

SR_ColourNonPreMul Blend(const SR_ColourNonPreMul& c00, const SR_ColourNonPreMul& c10, const SR_ColourNonPreMul& c01,
                         const SR_ColourNonPreMul& c11, float fx, float fy)
{
    auto mix = [&](float a, float b, float c, float d) {
        // fx is the weight of the x0 column and fy that of the y0 row, not the distance from them:
        // fx = 0.25 takes a quarter of c00 and three quarters of c10.
        return fy * (fx * a + (1 - fx) * b) + (1 - fy) * (fx * c + (1 - fx) * d);
    };
    return SR_ColourNonPreMul{mix(c00.blue, c10.blue, c01.blue, c11.blue),
                              mix(c00.green, c10.green, c01.green, c11.green), mix(c00.red, c10.red, c01.red, c11.red),
                              mix(c00.alpha, c10.alpha, c01.alpha, c11.alpha)};
}

void SampleBilinear(SR_TextureUnfiltered::Sampler sampler, const BM_UncompressedBitmap& bitmap, float u, float v,
                    bool tile, SR_ColourNonPreMul& out)
{
    int x0, y0, x1, y1;
    float fx, fy;
    // The bitmap must have at least one pixel, since the wrapped points are read without a further
    // check.
    SR_GetBilinearPoints(u, v, int(bitmap.GetWidth()), int(bitmap.GetHeight()), tile, x0, y0, x1, y1, fx, fy);
    SR_ColourNonPreMul c00, c10, c01, c11;
    sampler(bitmap, x0, y0, c00);
    sampler(bitmap, x1, y0, c10);
    sampler(bitmap, x0, y1, c01);
    sampler(bitmap, x1, y1, c11);
    out = Blend(c00, c10, c01, c11, fx, fy);
}

// 1 / footprint pixels, at most the source's size, at least one.
unsigned SeenSize(float footprint, unsigned sourceSize)
{
    const float wanted = footprint > 0.0f ? 1.0f / footprint : float(sourceSize);
    // A footprint of 0.03 asks for 33 pixels of a side of 100, while a side of 20 stays 20.
    // Comparing as floats first keeps a huge value from a tiny footprint out of the conversion to
    // unsigned.
    const unsigned size = wanted >= float(sourceSize) ? sourceSize : unsigned(wanted);
    return size == 0 ? 1 : size;
}

template <class T> T* FindInList(const std::list<SR_Texture*>& textures, auto matches)
{
    for (SR_Texture* texture : textures) {
        auto typed = dynamic_cast<T*>(texture);
        if (typed && matches(*typed))
            return typed;
    }
    return nullptr;
}

SR_Texture* Reuse(SR_TextureBitMap* texture, const BM_Bitmap* bitmap)
{
    // The texture was matched by key, so the caller may have brought another bitmap object for the
    // same picture; the texture is given that one.
    texture->SetBitmap(bitmap);
    texture->AddReference();
    return texture;
}

template <class T> SR_Texture* Adopt(T* texture, SR_TextureManager* manager)
{
    // From here on the manager deletes the texture. The added reference is the caller's and keeps
    // ClearUnused from deleting it.
    manager->Add(texture);
    texture->AddReference();
    return texture;
}

} // namespace

SR_Texture::~SR_Texture() = default;

void SR_Texture::Lock()
{
    // Moves the texture to the recently used end of the list. While the count is above 0,
    // FreeUnlocked leaves the texture's memory alone.
    m_manager->Use(this);
    ++m_lockCount;
}

SR_Texture* SR_Texture::CreateUnfiltered(const SR_TextureKey& key, const BM_Bitmap* bitmap, bool tile,
                                         SR_TextureManager* manager)
{
    auto same = [&](const SR_TextureUnfiltered& t) { return t.Same(key); };
    if (auto found = FindInList<SR_TextureUnfiltered>(manager->GetTextures(), same))
        return Reuse(found, bitmap);
    return Adopt(new SR_TextureUnfiltered(key, bitmap, tile, manager), manager);
}

SR_Texture* SR_Texture::CreateFiltered(const SR_TextureKey& key, const BM_Bitmap* bitmap, float footprintU,
                                       float footprintV, bool tile, SR_TextureManager* manager)
{
    // A null bitmap counts as size 0, for which SeenSize still answers 1. The sizes then differ,
    // so it takes the reduced path below and samples as opaque red.
    const unsigned sourceWidth = bitmap ? bitmap->GetWidth() : 0;
    const unsigned sourceHeight = bitmap ? bitmap->GetHeight() : 0;
    const unsigned width = SeenSize(footprintU, sourceWidth);
    const unsigned height = SeenSize(footprintV, sourceHeight);
    // Seen at its own size or larger, the picture needs no reduced copy; interpolating between its
    // own pixels is enough.
    if (width == sourceWidth && height == sourceHeight) {
        auto same = [&](const SR_TextureInterpolated& t) { return t.Same(key); };
        if (auto found = FindInList<SR_TextureInterpolated>(manager->GetTextures(), same))
            return Reuse(found, bitmap);
        return Adopt(new SR_TextureInterpolated(key, bitmap, tile, manager), manager);
    }
    SR_TextureUnfiltered* source = nullptr;
    for (SR_Texture* texture : manager->GetTextures()) {
        // The seen size is part of the match, so one picture drawn at two scales has two reduced
        // textures, which can share one unfiltered source.
        if (auto filtered = dynamic_cast<SR_TextureFiltered*>(texture); filtered && filtered->Same(key, width, height))
            return Reuse(filtered, bitmap);
        if (auto unfiltered = dynamic_cast<SR_TextureUnfiltered*>(texture); unfiltered && unfiltered->Same(key))
            source = unfiltered;
    }
    if (!source) {
        source = new SR_TextureUnfiltered(key, bitmap, tile, manager);
        // No reference is added for the source here; the constructor of the filtered texture takes
        // it.
        manager->Add(source);
    }
    return Adopt(new SR_TextureFiltered(key, bitmap, width, height, tile, manager, source), manager);
}

void SR_GetBilinearPoints(float u, float v, int width, int height, bool tile, int& x0, int& y0, int& x1, int& y1,
                          float& fx, float& fy)
{
    // Pixel centres lie at half positions, hence the 0.5. With width 4, u = 0.5 gives 1.5: columns
    // 1 and 2, half each.
    const float px = u * float(width) - 0.5f;
    const float py = v * float(height) - 0.5f;
    x0 = int(std::floor(px));
    y0 = int(std::floor(py));
    x1 = x0 + 1;
    y1 = y0 + 1;
    // The weights must be taken before the wrap. At u = 0 the left column is -1 and fx is 0.5;
    // computed from the wrapped column 3 of a tiled width of 4, it would be far out of range.
    fx = 1.0f - (px - float(x0));
    fy = 1.0f - (py - float(y0));
    // u and v lie in [0, 1], so only one step past an edge can occur; anything further is clamped as well.
    auto wrap = [tile](int value, int size) {
        // A tiled texture continues on its opposite edge, so the seam blends; an untiled one
        // repeats its edge pixel.
        if (value < 0)
            return tile ? size - 1 : 0;
        if (value >= size)
            return tile ? 0 : size - 1;
        return value;
    };
    x0 = wrap(x0, width);
    x1 = wrap(x1, width);
    y0 = wrap(y0, height);
    y1 = wrap(y1, height);
}

bool SR_TextureBitMap::MayContainsAlpha() const
{
    // Decided from the low byte of the pixel format without looking at the pixels. Without a
    // bitmap the answer is false, which suits the opaque colours sampled then.
    return m_bitmap && (m_bitmap->GetPixelFormat() & 0xff) > 15;
}

int SR_TextureBitMap::UtoX(float u) const
{
    const int width = m_bitmap ? int(m_bitmap->GetWidth()) : 0;
    // u = 1 would land one past the end, so it is given to the last column: with width 100, both
    // 0.995 and 1 give 99.
    return u >= 1.0f ? width - 1 : int(u * float(width));
}

int SR_TextureBitMap::VtoY(float v) const
{
    const int height = m_bitmap ? int(m_bitmap->GetHeight()) : 0;
    return v >= 1.0f ? height - 1 : int(v * float(height));
}

SR_TextureUnfiltered::SR_TextureUnfiltered(const SR_TextureKey& key, const BM_Bitmap* bitmap, bool tile,
                                           SR_TextureManager* manager)
    : SR_TextureBitMap(key, bitmap, tile, manager),
      m_sampler(ChooseSampler<BM_PixelBgra32, BM_PixelRgba32, BM_PixelArgb32, BM_PixelGbar32, BM_PixelBgr24,
                              BM_PixelRgb24, BM_PixelBgra16, BM_PixelArgb16, BM_PixelGray8>(bitmap))
{
}

namespace {

struct Levels
{
    uint8_t low = 0;
    uint8_t high = 255;
};

// A damaged annotation record reads as the full range: the pixels themselves are still good.
Levels ReadLevels(const BM_Bitmap& bitmap)
{
    try {
        return Levels{BM_PixelValueAnnotation<uint8_t, BM_Bitmap::AnnotationLowLevel>(bitmap, 0).GetValue(),
                      BM_PixelValueAnnotation<uint8_t, BM_Bitmap::AnnotationHighLevel>(bitmap, 255).GetValue()};
    } catch (const std::runtime_error&) {
        return Levels{};
    }
}

std::unique_ptr<BM_PixelMap<BM_PixelGray8>> GreyCopy(const BM_Bitmap& source, const Levels& levels)
{
    auto grey = std::make_unique<BM_PixelMap<BM_PixelGray8>>(source.GetWidth(), source.GetHeight());
    // The run-length form has a conversion of its own. For the other kinds a failed conversion
    // gives null, and Sample then answers black.
    if (auto rle = dynamic_cast<const BM_RLECompressedGray8Bitmap*>(&source))
        BM_Util::Convert(*grey, *rle);
    else if (!BM_Util::Convert(*grey, source))
        return nullptr;
    // Stretches the range from low to high over 0..255; the full range needs no work.
    if (levels.low != 0 || levels.high != 255)
        BM_Util::AdjustMinMaxScale(grey.get(), levels.low, levels.high, 0, 255);
    return grey;
}

} // namespace

const BM_UncompressedBitmap* SR_TextureUnfiltered::GetUncompressedBitmap() const
{
    if (m_greyCopy)
        return m_greyCopy.get();
    const BM_Bitmap* source = GetBitmap();
    if (!source)
        return nullptr;
    // A bitmap is used in place only if it is uncompressed and has full levels. Otherwise a grey
    // copy is made and kept, also for a colour picture with narrower levels.
    const Levels levels = ReadLevels(*source);
    auto uncompressed = dynamic_cast<const BM_UncompressedBitmap*>(source);
    if (uncompressed && levels.low == 0 && levels.high == 255)
        return uncompressed;
    m_greyCopy = GreyCopy(*source, levels);
    return m_greyCopy.get();
}

SR_TextureUnfiltered::Sampler SR_TextureUnfiltered::GetSampler() const
{
    // The grey copy has its own pixel type, so the sampler chosen for the original does not fit
    // it.
    return m_greyCopy ? &SamplePixel<BM_PixelGray8> : m_sampler;
}

unsigned long SR_TextureUnfiltered::UsedMemory() const
{
    // Counts the copy alone; the caller's bitmap costs the texture nothing. At 0 an unreferenced
    // texture may be deleted by ClearUnused.
    return m_greyCopy ? m_greyCopy->GetBufferSize() : 0;
}

unsigned long SR_TextureUnfiltered::FreeMemory()
{
    // The size must be read before the copy goes. Bitmap pointers handed out earlier may dangle
    // afterwards; the next sampling makes the copy again.
    const unsigned long freed = UsedMemory();
    m_greyCopy.reset();
    return freed;
}

void SR_TextureUnfiltered::Sample(float u, float v, SR_ColourNonPreMul& out) const
{
    const BM_UncompressedBitmap* bitmap = GetUncompressedBitmap();
    // Must follow GetUncompressedBitmap, which may just have made the grey copy and so changed
    // which sampler fits.
    const Sampler sampler = GetSampler();
    if (!bitmap || !sampler || bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0) {
        out = kOpaqueBlack;
        return;
    }
    const int x = u >= 1.0f ? int(bitmap->GetWidth()) - 1 : int(u * float(bitmap->GetWidth()));
    const int y = v >= 1.0f ? int(bitmap->GetHeight()) - 1 : int(v * float(bitmap->GetHeight()));
    // Raises a negative index, from a coordinate below 0, to the first row or column.
    sampler(*bitmap, std::max(x, 0), std::max(y, 0), out);
}

void SR_TextureInterpolated::Sample(float u, float v, SR_ColourNonPreMul& out) const
{
    const BM_UncompressedBitmap* bitmap = GetUncompressedBitmap();
    const Sampler sampler = GetSampler();
    if (!bitmap || !sampler || bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0) {
        out = kOpaqueBlack;
        return;
    }
    SampleBilinear(sampler, *bitmap, u, v, IsTiled(), out);
}

SR_TextureFiltered::SR_TextureFiltered(const SR_TextureKey& key, const BM_Bitmap* bitmap, unsigned width,
                                       unsigned height, bool tile, SR_TextureManager* manager,
                                       SR_TextureUnfiltered* source)
    : SR_TextureBitMap(key, bitmap, tile, manager), m_source(source), m_width(width), m_height(height)
{
    // Keeps the source alive as long as this texture, which needs it again whenever the copy has
    // to be rebuilt.
    m_source->AddReference();
}

SR_TextureFiltered::~SR_TextureFiltered()
{
    m_source->Release();
}

bool SR_TextureFiltered::ReCreateBitmap() const
{
    const unsigned long size = (unsigned long)m_width * m_height * 4;
    // Room is made before the source bitmap is fetched: reserving may free the source's grey copy,
    // and a pointer obtained earlier would then dangle.
    GetManager()->ReserveMemory(size);
    const BM_UncompressedBitmap* source = m_source->GetUncompressedBitmap();
    if (!source || source->GetWidth() == 0 || source->GetHeight() == 0)
        return false;
    auto copy = std::make_unique<BM_PixelMap<BM_PixelBgra32>>(m_width, m_height);
    BM_Util::Resize(*source, m_width, m_height, *copy);
    m_copy = std::move(copy);
    // Counted only once the copy exists, so a failed attempt leaves the total unchanged. A copy of
    // 100 x 50 counts 20000 bytes.
    GetManager()->AllocateMemory(size);
    return true;
}

void SR_TextureFiltered::Sample(float u, float v, SR_ColourNonPreMul& out) const
{
    // The copy is made at the first sampling and again after FreeMemory. It is always 32-bit, so
    // its sampler is fixed whatever the source's format.
    if (!m_copy && !ReCreateBitmap()) {
        out = kOpaqueRed;
        return;
    }
    SampleBilinear(&SamplePixel<BM_PixelBgra32>, *m_copy, u, v, IsTiled(), out);
}

unsigned long SR_TextureFiltered::UsedMemory() const
{
    // The same product that ReCreateBitmap reports to the manager; the two must stay equal, or the
    // total would drift as copies are freed.
    return m_copy ? (unsigned long)m_width * m_height * 4 : 0;
}

unsigned long SR_TextureFiltered::FreeMemory()
{
    // Also drops the source's grey copy, which is needed only to build the reduced one.
    const unsigned long freed = UsedMemory() + m_source->FreeMemory();
    m_copy.reset();
    return freed;
}

SR_TextureManager::~SR_TextureManager()
{
    Purge();
}

void SR_TextureManager::Add(SR_Texture* texture)
{
    m_textures.push_back(texture);
}

void SR_TextureManager::Use(SR_Texture* texture)
{
    auto it = std::find(m_textures.begin(), m_textures.end(), texture);
    if (it != m_textures.end())
        m_textures.splice(m_textures.end(), m_textures, it);
}

void SR_TextureManager::FreeUnlocked(unsigned long target)
{
    // Starts with the textures locked longest ago and stops as soon as the target is met. Textures
    // stay in the list, without their copies; locked ones are skipped, so the total may remain
    // above the target.
    for (SR_Texture* texture : m_textures) {
        if (m_used <= target)
            break;
        if (texture->GetLockCount() <= 0)
            Forget(texture->FreeMemory());
    }
}

bool SR_TextureManager::ReserveMemory(unsigned long n)
{
    if (m_used + n > m_budget) {
        // With a budget of 100, 80 in use and 30 wanted, the target is 70. A request larger than
        // the budget frees all it can. The answer is true in either case, so the budget drives
        // freeing and does not refuse requests.
        FreeUnlocked(m_budget > n ? m_budget - n : 0);
        ClearUnused();
    }
    return true;
}

void SR_TextureManager::AdjustMemory(int budget)
{
    // A negative budget counts as 0, which frees the copies of all unlocked textures.
    const unsigned long wanted = budget > 0 ? (unsigned long)budget : 0;
    if (wanted < m_used)
        FreeUnlocked(wanted);
    ClearUnused();
    m_budget = wanted;
}

void SR_TextureManager::ClearUnused()
{
    // Filtered textures go first: deleting one gives up its reference on its source.
    bool deleted = true;
    // A source stands before its filtered texture when both were added together. The first pass
    // then keeps the source, still referenced, and deletes the filtered one; the second deletes
    // the source; the third finds nothing and ends the loop.
    while (deleted) {
        deleted = false;
        for (auto it = m_textures.begin(); it != m_textures.end();) {
            SR_Texture* texture = *it;
            // An unreferenced texture that still holds a copy is kept, so a later request with the
            // same key can reuse it.
            if (texture->GetReferenceCount() <= 0 && texture->UsedMemory() == 0) {
                it = m_textures.erase(it);
                delete texture;
                deleted = true;
            } else {
                ++it;
            }
        }
    }
}

void SR_TextureManager::Purge()
{
    // Unreferenced textures first; of the rest, the filtered ones before the sources they let go of.
    auto unreferenced = [](const SR_Texture* t) { return t->GetReferenceCount() <= 0; };
    auto filtered = [](const SR_Texture* t) { return dynamic_cast<const SR_TextureFiltered*>(t) != nullptr; };
    auto any = [](const SR_Texture*) { return true; };
    // The unary plus turns the lambdas into plain function pointers; without it their types differ
    // and they could not share one list.
    for (auto select : {+unreferenced, +filtered, +any}) {
        for (auto it = m_textures.begin(); it != m_textures.end();) {
            SR_Texture* texture = *it;
            if (!select(texture)) {
                ++it;
                continue;
            }
            // Locks and references are ignored, so shaders using these textures must be gone
            // before. The order of the passes matters because a filtered texture reaches its
            // source both here and in its destructor.
            Forget(texture->FreeMemory());
            it = m_textures.erase(it);
            delete texture;
        }
    }
}
