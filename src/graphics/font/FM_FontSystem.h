#pragma once

#include "foundation/strings/UT_String.h"
#include "graphics/font/FM_SystemFace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FM_VectorGlyphSized;
class GR_Box2d;

// The platform's fonts: fontconfig lists the installed scalable faces, FreeType outlines their glyphs (unhinted, at
// 72 dots per inch, so a 26.6 unit is 1/64 point, y up) and reads their metrics, HarfBuzz shapes a pair of characters
// for their kerning. Faces are known by their index in ListFaces(); a face's file is opened on first use.
class FM_FontSystem
{
public:
    // With a configuration file, only that file configures fontconfig; without one, fontconfig reads its own
    // (FONTCONFIG_FILE included).
    explicit FM_FontSystem(const std::string& configFile = {});
    ~FM_FontSystem();
    FM_FontSystem(const FM_FontSystem&) = delete;
    FM_FontSystem& operator=(const FM_FontSystem&) = delete;

    // Every scalable face, ordered by file and index so that the list does not depend on fontconfig's cache.
    const std::vector<FM_SystemFace>& ListFaces();
    // How many times the installed fonts were scanned: once at most.
    unsigned GetScanCount() const;
    // The family fontconfig resolves the generic "sans-serif" to among the scalable faces, as ListFaces names
    // families; empty when it resolves to none. Scans the fonts when they were not yet.
    const UT_String& DefaultFamily();

    // Loads the glyph of the character at size points. The glyph then gives its ideal advance (1/64 point,
    // truncated), its outline's control box and its outline records; false when the face or glyph cannot be loaded.
    bool LoadGlyph(unsigned faceId, unsigned short character, float size);
    int32_t LoadedAdvance() const;
    GR_Box2d LoadedBox() const;
    void DecomposeLoaded(FM_VectorGlyphSized& sized) const;

    // The face's ascent and descent as fractions of its em (the descent negative); false when unreadable.
    bool GetVerticalMetrics(unsigned faceId, double& ascent, double& descent);

    // The pair's adjustment against the nominal advance of the first, 1/64 point at size; false when the face cannot
    // be shaped.
    bool GetKerning(unsigned faceId, unsigned short first, unsigned short second, float size, int32_t& horizontal,
                    int32_t& vertical);

private:
    struct Platform;
    std::unique_ptr<Platform> m_platform;
};
