#include "document/flash/support/ImportMovieSupport.h"

#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaSprite.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "document/swfmodel/flaSubGeometry.h"

#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/bitmap/BM_Util.h"

#include <QImage>

#include <cmath>
#include <memory>

namespace ImportMovieSupport {

Movie::Movie(int frames, int width, int height) : m_width(width)
{
    m_movie.SetFrameSize(width, height);
    m_movie.SetFrameRate(12);
    m_movie.CreateFrames(frames);
}

flaGeometry* Movie::AddSquare(std::uint8_t red, std::uint8_t green, std::uint8_t blue, float side)
{
    auto shape = std::make_unique<flaGeometry>(m_movie.GetNewCharacterId());
    flaSubGeometry* const part = shape->AddChildGeometry();
    flaColor* const fill = part->CreateSolidColour(flaRGBA(red, green, blue, 255), 0);
    auto run = std::make_unique<flaStroke>(flaStroke{{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}});
    part->AddStroke(std::move(run), std::make_unique<flaStyle>(true, fill, nullptr, nullptr));
    m_lastFill = fill;
    flaGeometry* const made = shape.get();
    m_movie.AddNewCharacter(std::move(shape));
    return made;
}

flaSprite* Movie::AddSprite(flaGeometry* shape, flaMatrix const& matrix)
{
    auto sprite = std::make_unique<flaSprite>(m_movie.GetNewCharacterId(), &m_movie);
    sprite->CreateFrames(1);
    sprite->GetFrame(0)->PlaceNewCharacterInFrame(flaCharacterInfo(shape, 1, matrix, -1));
    flaSprite* const made = sprite.get();
    m_movie.AddNewCharacter(std::move(sprite));
    return made;
}

void Movie::Place(int frame, flaCharacter* character, int depth, flaMatrix const& matrix,
                  std::optional<flaColorXForm> const& transform)
{
    flaSprite const* const sprite = dynamic_cast<flaSprite const*>(character);
    flaCharacterInfo placement(character, depth, matrix, sprite ? 0 : -1);
    if (transform)
        placement.SetColorTransform(*transform);
    m_movie.GetFrame(frame)->PlaceNewCharacterInFrame(placement);
}

void Movie::PlaceInFrames(int first, int last, flaCharacter* character, int depth, flaMatrix const& matrix)
{
    for (int frame = first; frame <= last; ++frame)
        Place(frame, character, depth, matrix);
}

void Movie::InformLastFill(long long id, char const* colourName, char const* paletteName)
{
    m_movie.SetPaletteData(true);
    m_movie.GetPaletteInformation()->AddColourIndex(m_lastFill->GetKey(), id, UT_String(colourName),
                                                    UT_String(paletteName));
}

std::vector<char> Movie::Bytes()
{
    flaDump writer(m_width, nullptr);
    m_movie.DumpMovieToBuffer(writer);
    bool compress = false;
    std::vector<std::uint8_t> const image = writer.GetFileImage(compress);
    return std::vector<char>(image.begin(), image.end());
}

flaMatrix Moved(float x, float y)
{
    return flaMatrix(1, 0, 0, 1, x, y);
}

double Psnr(BM_Bitmap const& bitmap, QImage const& image)
{
    BM_PixelMap<BM_PixelRgba32> rgba;
    BM_Util::Convert(rgba, bitmap);
    if (rgba.GetWidth() != static_cast<unsigned>(image.width()) ||
        rgba.GetHeight() != static_cast<unsigned>(image.height()))
        return 0;
    double squares = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            auto const* pixel = reinterpret_cast<std::uint8_t const*>(rgba.GetPixelAt(x, y));
            QRgb const want = image.pixel(x, y);
            for (int const difference : {pixel[0] - qRed(want), pixel[1] - qGreen(want), pixel[2] - qBlue(want)})
                squares += difference * difference;
        }
    double const mean = squares / (3.0 * image.width() * image.height());
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

} // namespace ImportMovieSupport
