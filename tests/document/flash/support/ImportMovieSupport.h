#pragma once

#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaMovie.h"

#include <cstdint>
#include <optional>
#include <vector>

class BM_Bitmap;
class QColor;
class QImage;
class flaColor;
class flaSprite;
class flaTextGeometry;

namespace ImportMovieSupport {

// A movie made by hand for the import: filled squares placed frame by frame, written as file bytes.
class Movie
{
public:
    Movie(int frames, int width = 800, int height = 600);

    // A filled square of the side (movie units) at the shape's origin.
    flaGeometry* AddSquare(std::uint8_t red, std::uint8_t green, std::uint8_t blue, float side = 0.1f);
    // A one-frame sprite that shows the shape placed with the matrix.
    flaSprite* AddSprite(flaGeometry* shape, flaMatrix const& matrix);
    // A one-frame sprite that shows the characters, the first at depth 1, the next at depth 2 and so on.
    flaSprite* AddSpriteOf(std::vector<flaCharacter*> const& characters);
    // A static text "AB" in the colour, of a font "Sans" whose glyphs are triangles (made on first use).
    flaTextGeometry* AddText(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // A placement at the SWF depth in the frame.
    void Place(int frame, flaCharacter* character, int depth, flaMatrix const& matrix = flaMatrix(),
               std::optional<flaColorXForm> const& transform = std::nullopt);
    // The same placement in every frame of the range.
    void PlaceInFrames(int first, int last, flaCharacter* character, int depth, flaMatrix const& matrix = flaMatrix());

    // Palette information for the fill of the square made last, as our export writes it.
    void InformLastFill(long long id, char const* colourName, char const* paletteName);

    std::vector<char> Bytes();
    flaMovie& Get() { return m_movie; }

private:
    flaMovie m_movie;
    int m_width;
    flaColor* m_lastFill = nullptr;
};

// A one-frame movie of 800 × 600 pixels as newer tools write photos: an empty JPEGTables tag, and a DefineBits holding
// a whole JPEG stream of 160 × 120 pixels, its left half of one colour and its right half of the other (split on a
// JPEG block's edge), that fills a rectangle over the whole frame.
std::vector<char> EmptyTablesPhotoMovie(QColor const& left, QColor const& right);

// The peak signal-to-noise ratio of the bitmap's colours against the image's, in dB (99 when equal, 0 when the
// sizes differ).
double Psnr(BM_Bitmap const& bitmap, QImage const& image);

// A translation in movie units.
flaMatrix Moved(float x, float y);

} // namespace ImportMovieSupport
