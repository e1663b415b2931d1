/*
 * Finds outline fonts through fontconfig, reads their glyphs with FreeType and takes pair kerning
 * from HarfBuzz. The first request for the face list or the default family runs the scan that
 * fills the sorted list, and a face id is an index into that list, so ids mean nothing before it.
 * LoadGlyph leaves its result in FreeType's glyph slot, where LoadedAdvance, LoadedBox and
 * DecomposeLoaded read it until the next LoadGlyph. Faces are opened on first use and stay open as
 * long as the platform object lives.
 */
#include "graphics/font/FM_FontSystem.h"

#include "graphics/font/FM_VectorGlyphSized.h"
#include "graphics/vector/GR_Box2d.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <tuple>

namespace {

// Outlines are unhinted and never bitmaps, so that they scale exactly with the size.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
// At 72 dots per inch one pixel is one point, so loaded outlines come out in 1/64 point.
constexpr FT_UInt kDotsPerInch = 72;

// The name of the pattern's object whose language is English, else its first name.
UT_String EnglishName(FcPattern* pattern, const char* object, const char* languageObject)
{
    FcChar8* value = nullptr;
    // Names and languages are parallel lists: language i belongs to name i. A name without a
    // language is passed over here and can still be taken by the fallback below.
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i) {
        FcChar8* language = nullptr;
        if (FcPatternGetString(pattern, languageObject, i, &language) == FcResultMatch &&
            std::strncmp(reinterpret_cast<const char*>(language), "en", 2) == 0)
            return UT_String::FromUTF8(reinterpret_cast<const char*>(value));
    }
    if (FcPatternGetString(pattern, object, 0, &value) == FcResultMatch)
        return UT_String::FromUTF8(reinterpret_cast<const char*>(value));
    return {};
}

int32_t Truncate(FT_Pos value)
{
    return static_cast<int32_t>(value);
}

FM_VectorGlyphSized& Sink(void* user)
{
    return *static_cast<FM_VectorGlyphSized*>(user);
}

// The four callbacks return 0 to let FreeType go on; any other value would abort the
// decomposition.
int MoveTo(const FT_Vector* to, void* user)
{
    Sink(user).addMoveRec(Truncate(to->x), Truncate(to->y));
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    Sink(user).addLineRec(Truncate(to->x), Truncate(to->y));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    Sink(user).addConicRec(Truncate(control->x), Truncate(control->y), Truncate(to->x), Truncate(to->y));
    return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    Sink(user).addCubicRec(Truncate(control1->x), Truncate(control1->y), Truncate(control2->x), Truncate(control2->y),
                           Truncate(to->x), Truncate(to->y));
    return 0;
}

} // namespace

struct FM_FontSystem::Platform
{
    // A null face with failed unset has not been tried yet. An open face may still lack a shaper:
    // its glyphs load, but GetKerning answers false.
    struct OpenFace
    {
        FT_Face face = nullptr;
        hb_font_t* shaper = nullptr;
        bool failed = false;
    };

    std::string configFile;
    bool listed = false;
    UT_String defaultFamily;
    unsigned scans = 0;
    std::vector<FM_SystemFace> faces;
    FT_Library library = nullptr;
    std::map<unsigned, OpenFace> open;
    // Borrowed from an entry of open; null until a LoadGlyph succeeds and again after one fails.
    FT_Face loaded = nullptr;

    ~Platform()
    {
        // Faces go before the library, because FT_Done_FreeType destroys those still attached to
        // it and a later FT_Done_Face would use freed memory.
        for (auto& [id, face] : open) {
            if (face.shaper)
                hb_font_destroy(face.shaper);
            if (face.face)
                FT_Done_Face(face.face);
        }
        if (library)
            FT_Done_FreeType(library);
    }

    void List()
    {
        // Set before any work, so a configuration that cannot be loaded leaves an empty list and
        // is not tried again on each request.
        listed = true;
        ++scans;
        FcConfig* config = nullptr;
        if (configFile.empty()) {
            config = FcInitLoadConfigAndFonts();
        } else {
            // A named file is parsed into an empty configuration, without the system's own.
            // Parsing only records the font directories; FcConfigBuildFonts scans them.
            config = FcConfigCreate();
            if (config &&
                (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configFile.c_str()), FcTrue) ||
                 !FcConfigBuildFonts(config))) {
                FcConfigDestroy(config);
                config = nullptr;
            }
        }
        if (!config)
            return;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        // The list ends at a null pointer; the cast matters because a bare 0 would pass through
        // the variable arguments as an int.
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FILE, FC_INDEX,
                                                static_cast<char*>(nullptr));
        if (FcFontSet* set = FcFontList(config, pattern, objects)) {
            for (int i = 0; i < set->nfont; ++i)
                AddFace(set->fonts[i]);
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        defaultFamily = ResolveFamily(config, "sans-serif");
        FcConfigDestroy(config);
        // Ids are positions in this vector, so the order must be settled before an id is used. The
        // index separates the faces of one collection file.
        std::sort(faces.begin(), faces.end(), [](const FM_SystemFace& a, const FM_SystemFace& b) {
            return std::tie(a.m_file, a.m_index) < std::tie(b.m_file, b.m_index);
        });
    }

    // The family of the scalable face the configuration substitutes for the name.
    static UT_String ResolveFamily(FcConfig* config, const char* name)
    {
        // Not parsed as a font name: there "sans-serif" would be the family "sans" at the size "serif".
        FcPattern* pattern = FcPatternCreate();
        if (!pattern)
            return {};
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        // FcFontMatch expects both substitutions to have been made: the first applies the
        // configuration's aliases, the second fills in defaults.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        UT_String family;
        // The outline request is just a preference to FcFontMatch, so the match may still be a
        // bitmap font; the family then stays empty.
        FcBool outline = FcFalse;
        if (match && FcPatternGetBool(match, FC_OUTLINE, 0, &outline) == FcResultMatch && outline)
            family = EnglishName(match, FC_FAMILY, FC_FAMILYLANG);
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        return family;
    }

    void AddFace(FcPattern* font)
    {
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            return;
        FM_SystemFace face;
        face.m_file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(font, FC_INDEX, 0, &face.m_index);
        face.m_family = EnglishName(font, FC_FAMILY, FC_FAMILYLANG);
        face.m_style = EnglishName(font, FC_STYLE, FC_STYLELANG);
        faces.push_back(std::move(face));
    }

    // The face's FreeType and HarfBuzz objects, opened on first use; null when the file cannot be read.
    OpenFace* Open(unsigned faceId)
    {
        // Before the scan the list is empty, so every id is refused here.
        if (faceId >= faces.size())
            return nullptr;
        // Map nodes do not move, so the returned pointer stays valid while other faces are opened.
        OpenFace& entry = open[faceId];
        if (entry.face)
            return &entry;
        if (entry.failed)
            return nullptr;
        const FM_SystemFace& face = faces[faceId];
        if ((!library && FT_Init_FreeType(&library) != 0) ||
            FT_New_Face(library, face.m_file.c_str(), face.m_index, &entry.face) != 0) {
            entry.face = nullptr;
            entry.failed = true;
            return nullptr;
        }
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(face.m_file.c_str());
        if (blob) {
            // The low 16 bits select the face within the file and the high bits a named instance
            // counted from 1, which HarfBuzz counts from 0. 0x00020001 is face 1 with HarfBuzz
            // instance 1. FT_New_Face takes the index whole.
            hb_face_t* shapedFace = hb_face_create(blob, static_cast<unsigned>(face.m_index) & 0xFFFFu);
            entry.shaper = hb_font_create(shapedFace);
            const unsigned instance = static_cast<unsigned>(face.m_index) >> 16;
            if (instance > 0)
                hb_font_set_var_named_instance(entry.shaper, instance - 1);
            // The font keeps its own reference to the face, and the face to the blob, so the local
            // ones can go.
            hb_face_destroy(shapedFace);
            hb_blob_destroy(blob);
        }
        return &entry;
    }
};

FM_FontSystem::FM_FontSystem(const std::string& configFile) : m_platform(std::make_unique<Platform>())
{
    m_platform->configFile = configFile;
}

FM_FontSystem::~FM_FontSystem() = default;

const std::vector<FM_SystemFace>& FM_FontSystem::ListFaces()
{
    if (!m_platform->listed)
        m_platform->List();
    return m_platform->faces;
}

unsigned FM_FontSystem::GetScanCount() const
{
    return m_platform->scans;
}

const UT_String& FM_FontSystem::DefaultFamily()
{
    if (!m_platform->listed)
        m_platform->List();
    return m_platform->defaultFamily;
}

bool FM_FontSystem::LoadGlyph(unsigned faceId, unsigned short character, float size)
{
    // Cleared first, so that after a failure the Loaded methods give zero or nothing instead of
    // the previous glyph.
    m_platform->loaded = nullptr;
    Platform::OpenFace* open = m_platform->Open(faceId);
    if (!open)
        return false;
    FT_Face face = open->face;
    // The size is in 1/64 point: 10.5 becomes 672, and finer fractions are cut off. A width of 0
    // means the same as the height.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * 64.0f), kDotsPerInch, kDotsPerInch) != 0)
        return false;
    // A character the face lacks takes its missing-glyph box, as every text system shows it.
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, character);
    if (FT_Load_Glyph(face, glyphIndex, kLoadFlags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    m_platform->loaded = face;
    return true;
}

int32_t FM_FontSystem::LoadedAdvance() const
{
    // The linear advance is the unhinted one in 16.16 points; 1/64 point is its 1024th, truncated.
    const FT_Face face = m_platform->loaded;
    // 7.5 points arrive as 491520 and become 480.
    return face ? static_cast<int32_t>(face->glyph->linearHoriAdvance / 1024) : 0;
}

GR_Box2d FM_FontSystem::LoadedBox() const
{
    GR_Box2d box;
    const FT_Face face = m_platform->loaded;
    if (!face)
        return box;
    FT_BBox controlBox;
    // The control box encloses off-curve points too, so it can exceed the drawn shape: a conic
    // from (0,0) to (100,0) with control (50,100) rises to 50, yet yMax is 100.
    FT_Outline_Get_CBox(&face->glyph->outline, &controlBox);
    box.AddClosed(GR_Point2d(static_cast<double>(controlBox.xMin), static_cast<double>(controlBox.yMin)));
    box.AddClosed(GR_Point2d(static_cast<double>(controlBox.xMax), static_cast<double>(controlBox.yMax)));
    return box;
}

void FM_FontSystem::DecomposeLoaded(FM_VectorGlyphSized& sized) const
{
    const FT_Face face = m_platform->loaded;
    if (!face)
        return;
    // The two zeros are shift and delta, so coordinates reach the callbacks unchanged.
    static const FT_Outline_Funcs s_funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    FT_Outline_Decompose(&face->glyph->outline, &s_funcs, &sized);
}

bool FM_FontSystem::GetVerticalMetrics(unsigned faceId, double& ascent, double& descent)
{
    Platform::OpenFace* open = m_platform->Open(faceId);
    // Faces that do not scale can have no em size, which would divide by zero below. On false the
    // outputs are left untouched.
    if (!open || open->face->units_per_EM == 0)
        return false;
    const double unitsPerEm = open->face->units_per_EM;
    ascent = open->face->ascender / unitsPerEm;
    // The sign is kept: a descender of -512 in an em of 2048 gives -0.25.
    descent = open->face->descender / unitsPerEm;
    return true;
}

bool FM_FontSystem::GetKerning(unsigned faceId, unsigned short first, unsigned short second, float size,
                               int32_t& horizontal, int32_t& vertical)
{
    horizontal = 0;
    vertical = 0;
    Platform::OpenFace* open = m_platform->Open(faceId);
    if (!open || !open->shaper)
        return false;
    // The same 1/64 point units as LoadedAdvance, so the two can be added. It is set on every call
    // because one shaper serves all sizes of its face.
    const int scale = static_cast<int>(size * 64.0f);
    hb_font_set_scale(open->shaper, scale, scale);

    hb_buffer_t* buffer = hb_buffer_create();
    const std::array<uint16_t, 2> pair{first, second};
    hb_buffer_add_utf16(buffer, pair.data(), 2, 0, 2);
    // Shaping needs a direction, which is guessed here from the characters along with the script.
    hb_buffer_guess_segment_properties(buffer);
    // Two characters typed side by side stay two glyphs: only their positions may change.
    std::array<hb_feature_t, 2> features{};
    hb_feature_from_string("-liga", -1, &features[0]);
    hb_feature_from_string("-clig", -1, &features[1]);
    hb_shape(open->shaper, buffer, features.data(), static_cast<unsigned>(features.size()));

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    // A pair that shapes into a single glyph, such as two surrogates forming one character, keeps
    // zero kerning and still answers true.
    if (count >= 2) {
        // Subtracting the unkerned advance leaves the adjustment alone: a shaped advance of 700
        // against a nominal 720, with no offset, gives -20.
        const hb_position_t nominal = hb_font_get_glyph_h_advance(open->shaper, infos[0].codepoint);
        horizontal = positions[0].x_advance + positions[1].x_offset - nominal;
        vertical = positions[0].y_advance + positions[1].y_offset;
    }
    hb_buffer_destroy(buffer);
    return true;
}
