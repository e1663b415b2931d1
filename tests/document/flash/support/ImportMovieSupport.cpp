/*
 * Assembles small movies in memory and turns them into file bytes for the import to read.
 * Characters are created first and handed to the movie, which owns them; the plain pointers
 * returned are then used to place them in frames or in sprites. Bytes writes out whatever has been
 * added by then. A separate builder makes a movie around a JPEG photo, and a picture comparison
 * gives the match in decibels.
 */
#include "document/flash/support/ImportMovieSupport.h"
#include "document/swfmodel/SwfTestSupport.h"

#include "document/swfmodel/flaBitsJpeg.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFont.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaSprite.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "document/swfmodel/flaSubGeometry.h"
#include "document/swfmodel/flaTextGeometry.h"

#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/imagefile/BM_StoredBitmap.h"
#include "graphics/imagefile/BM_System.h"

#include <QColor>
#include <QImage>

#include <cmath>
#include <memory>
#include <utility>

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
    // The outline returns to its first point, so four corners need five points.
    auto run = std::make_unique<flaStroke>(flaStroke{{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}});
    part->AddStroke(std::move(run), std::make_unique<flaStyle>(true, fill, nullptr, nullptr));
    // Remembered for InformLastFill, which looks up the key of this fill; each further square
    // replaces it.
    m_lastFill = fill;
    // The pointer is taken before the move, which leaves the unique_ptr empty.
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

flaSprite* Movie::AddSpriteOf(std::vector<flaCharacter*> const& characters)
{
    auto sprite = std::make_unique<flaSprite>(m_movie.GetNewCharacterId(), &m_movie);
    sprite->CreateFrames(1);
    int depth = 0;
    // The depth is raised before use, so three characters get depths 1, 2 and 3. An empty list
    // gives a sprite with one blank frame.
    for (flaCharacter* const character : characters)
        sprite->GetFrame(0)->PlaceNewCharacterInFrame(flaCharacterInfo(character, ++depth));
    flaSprite* const made = sprite.get();
    m_movie.AddNewCharacter(std::move(sprite));
    return made;
}

flaTextGeometry* Movie::AddText(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    fontInfo const face(UT_String("Sans"), false, false);
    // The const overload only looks the font up and can return null, whereas the other one creates
    // it. The question must therefore be asked first, or every font would seem to exist and the
    // glyphs would never be added. Later texts share the font and its two glyphs.
    bool const made = std::as_const(m_movie).getFont(face) != nullptr;
    flaFont& font = m_movie.getFont(face);
    if (!made)
        for (unsigned short const code : {u'A', u'B'})
            SwfTest::AddTriangleGlyph(font, code, 0.6f);
    auto text = std::make_unique<flaTextGeometry>(m_movie.GetNewCharacterId());
    text->setText(UT_String("AB"));
    text->setFontId(font.getId());
    text->setFontSize(20);
    text->setColor(red, green, blue, 255);
    text->UpdateBBox(0.0f, 0.1f);
    text->UpdateBBox(0.2f, 0.3f);
    // Both points describe the same offset in two scales, the second being 5000 times the first:
    // 0.015625 * 5000 = 78.125 and -0.3 * 5000 = -1500.
    text->setRecordOffset(flaPoint(0.015625f, -0.3f), flaPoint(78.125f, -1500));
    flaTextGeometry* const added = text.get();
    m_movie.AddNewCharacter(std::move(text));
    return added;
}

void Movie::Place(int frame, flaCharacter* character, int depth, flaMatrix const& matrix,
                  std::optional<flaColorXForm> const& transform)
{
    // Sprites are placed with 0 as the last argument and other characters with -1, so the dynamic
    // type decides and callers need not tell them apart.
    flaSprite const* const sprite = dynamic_cast<flaSprite const*>(character);
    flaCharacterInfo placement(character, depth, matrix, sprite ? 0 : -1);
    if (transform)
        placement.SetColorTransform(*transform);
    m_movie.GetFrame(frame)->PlaceNewCharacterInFrame(placement);
}

void Movie::PlaceInFrames(int first, int last, flaCharacter* character, int depth, flaMatrix const& matrix)
{
    // Both ends are included: 2 to 4 makes three placements, and a first above last makes none.
    for (int frame = first; frame <= last; ++frame)
        Place(frame, character, depth, matrix);
}

// Needs an earlier AddSquare on this movie, since m_lastFill is null until then.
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
    // Copied into char, the element type that ImportCommandFixture::Run takes.
    return std::vector<char>(image.begin(), image.end());
}

std::vector<char> EmptyTablesPhotoMovie(QColor const& left, QColor const& right)
{
    constexpr int kWidth = 160;
    constexpr int kHeight = 120;
    BM_PixelMap<BM_PixelRgb24> map(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The colour changes at x = 80, a multiple of both 8 and 16, so no JPEG block of
            // either size mixes the two colours.
            QColor const& c = x < kWidth / 2 ? left : right;
            auto* pixel = reinterpret_cast<std::uint8_t*>(map.GetPixelAt(unsigned(x), unsigned(y)));
            pixel[0] = static_cast<std::uint8_t>(c.red());
            pixel[1] = static_cast<std::uint8_t>(c.green());
            pixel[2] = static_cast<std::uint8_t>(c.blue());
        }
    BM_StoredBitmap stored("jpg");
    // If the photo cannot be encoded the result is empty, which callers can tell from a movie.
    if (!BM_System::Store(map, 95, stored))
        return {};
    auto const* bytes = reinterpret_cast<std::uint8_t const*>(stored.GetBuffer());
    Movie movie(1);
    flaMovie& model = movie.Get();
    model.SetJPEGTables({});
    auto photo =
        std::make_unique<flaBitsJpeg>(&model, std::vector<std::uint8_t>(bytes, bytes + stored.GetBufferSize()));
    photo->SetId(model.GetNewCharacterId());
    // The id links the fill below to the photo, so the photo needs its id before the shape is
    // built.
    std::int32_t const photoId = photo->GetId();
    model.AddJPEG(std::move(photo));
    auto shape = std::make_unique<flaGeometry>(model.GetNewCharacterId());
    flaSubGeometry* const part = shape->AddChildGeometry();
    // A bitmap pixel is a twip: stretched so that the photo's width is the frame's.
    float const stretch = 800.0f * 20.0f / kWidth;
    // The stretch is 800 * 20 / 160 = 100. Across, 160 pixels become 16000 twips, or 800 pixels;
    // down, 120 pixels become 12000 twips, or 600 pixels.
    flaColor* const fill = part->CreateBitmapColour(false, photoId, flaMatrix(stretch, 0, 0, stretch, 0, 0), 0);
    // The frame width is 1 in movie units, so the height is 600 / 800 = 0.75.
    auto run = std::make_unique<flaStroke>(flaStroke{{0, 0}, {1, 0}, {1, 0.75f}, {0, 0.75f}, {0, 0}});
    part->AddStroke(std::move(run), std::make_unique<flaStyle>(true, fill, nullptr, nullptr));
    // Placed while the unique_ptr still holds the shape. The move that follows hands over
    // ownership but leaves the object at the same address, so the placement's pointer stays valid.
    movie.Place(0, shape.get(), 1);
    model.AddNewCharacter(std::move(shape));
    return movie.Bytes();
}

flaMatrix Moved(float x, float y)
{
    return flaMatrix(1, 0, 0, 1, x, y);
}

double Psnr(BM_Bitmap const& bitmap, QImage const& image)
{
    BM_PixelMap<BM_PixelRgba32> rgba;
    // Converting first lets bitmaps of other pixel formats be read with the one byte layout used
    // below.
    BM_Util::Convert(rgba, bitmap);
    if (rgba.GetWidth() != static_cast<unsigned>(image.width()) ||
        rgba.GetHeight() != static_cast<unsigned>(image.height()))
        return 0;
    double squares = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            auto const* pixel = reinterpret_cast<std::uint8_t const*>(rgba.GetPixelAt(x, y));
            QRgb const want = image.pixel(x, y);
            // The differences are taken as int, so negative ones survive until they are squared.
            // Alpha is left out.
            for (int const difference : {pixel[0] - qRed(want), pixel[1] - qGreen(want), pixel[2] - qBlue(want)})
                squares += difference * difference;
        }
    double const mean = squares / (3.0 * image.width() * image.height());
    // If every channel is off by 5, the mean is 25 and the result 10 * log10(65025 / 25), about
    // 34.2 dB. A mean of 0 is handled apart because it would divide by zero.
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

} // namespace ImportMovieSupport
