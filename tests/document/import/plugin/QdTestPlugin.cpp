// A test importer of "qdtest" files: a text format of one line per call of the importer interface, so that each
// case of the import tests is a small fixture file. Built several times over (QDTEST_MODE) into modules that behave
// and that misbehave in the ways the application must survive.
//
// Lines (words separated by spaces; "#" starts a comment):
//   drawing | end_drawing | layer | end_layer | clip | end_clip | cancel
//   palette NAME | new_palette NAME | null_palette         the current palette (FindOrAddPalette, AddPalette)
//   color R G B A | new_color R G B A                      FindOrAddColor / AddColor into the current palette
//   gradient TYPE COUNT [R G B A POSITION]...              FindOrAddGradient (COUNT as given, markers up to 8)
//   texture W H TILE [R G B A]... | null_texture W H       AddTexture (pixels as listed, or null)
//   fill SIDE none | fill SIDE color|gradient|texture N    SetCurrentColor with the Nth handle of that kind
//   fill SIDE bogus                                        SetCurrentColor with a handle never handed out
//   stroke_color none|bogus|N | style N | width W
//   stroke K... | X Y ...                                  AddStroke with the knots and points listed
//   unsupported N | message FLAGS TEXT | result N | throw
#include "SDK_Framework.h"

#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

#define QDTEST_MODE_GOOD 0
#define QDTEST_MODE_NO_ENTRY 1
#define QDTEST_MODE_BAD_ABI 2
#define QDTEST_MODE_THROWING 3
#define QDTEST_MODE_BAD_DATA 4
#define QDTEST_MODE_THROWING_INIT 5
#define QDTEST_MODE_NO_ABI 6
#define QDTEST_MODE_REENTRANT 7

std::string ToUtf8(const unsigned short* path)
{
    std::string out;
    for (; *path; ++path) {
        std::uint32_t unit = *path;
        if (unit >= 0xD800 && unit < 0xDC00 && path[1] >= 0xDC00 && path[1] < 0xE000) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (path[1] - 0xDC00);
            ++path;
        }
        if (unit < 0x80) {
            out += char(unit);
        } else if (unit < 0x800) {
            out += char(0xC0 | (unit >> 6));
            out += char(0x80 | (unit & 0x3F));
        } else if (unit < 0x10000) {
            out += char(0xE0 | (unit >> 12));
            out += char(0x80 | ((unit >> 6) & 0x3F));
            out += char(0x80 | (unit & 0x3F));
        } else {
            out += char(0xF0 | (unit >> 18));
            out += char(0x80 | ((unit >> 12) & 0x3F));
            out += char(0x80 | ((unit >> 6) & 0x3F));
            out += char(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

std::vector<unsigned short> ToUtf16(const std::string& text)
{
    std::vector<unsigned short> out(text.begin(), text.end()); // the tests' messages are ASCII
    out.push_back(0);
    return out;
}

template <class Handle> const Handle* Pick(const std::vector<const void*>& handles, const std::string& which)
{
    if (which == "none")
        return nullptr;
    if (which == "bogus")
        return reinterpret_cast<const Handle*>(std::uintptr_t(0x5A5A5A50));
    std::size_t const index = std::strtoul(which.c_str(), nullptr, 10);
    return index < handles.size() ? static_cast<const Handle*>(handles[index]) : nullptr;
}

SDK_RGBA ReadColor(std::istringstream& words)
{
    int r = 0, g = 0, b = 0, a = 0;
    words >> r >> g >> b >> a;
    return SDK_RGBA{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
}

class QdTestImporter : public SDK_DrawingImporter
{
public:
    int ImportFile(const unsigned short* path, SDK_DrawingFactory* factory) override
    {
        std::ifstream file(ToUtf8(path));
        if (!file)
            return -1;
        SDK_PaletteManager* palettes = factory->GetFramework()->GetPaletteManager();
        SDK_MessageHandler* messages = factory->GetFramework()->GetMessageHandler();
        SDK_Palette* palette = nullptr;
        std::vector<const void*> colors, gradients, textures;
        SDK_Matrix2x3 const identity{1, 0, 0, 1, 0, 0};
        int result = 0;
        std::string line;
        while (std::getline(file, line)) {
            std::istringstream words(line);
            std::string call;
            words >> call;
            if (call.empty() || call[0] == '#')
                continue;
            if (call == "drawing") {
                factory->BeginDrawing();
            } else if (call == "end_drawing") {
                factory->EndDrawing();
            } else if (call == "layer") {
                factory->BeginLayer();
            } else if (call == "end_layer") {
                factory->EndLayer();
            } else if (call == "clip") {
                factory->BeginClip();
            } else if (call == "end_clip") {
                factory->EndClip();
            } else if (call == "cancel") {
                if (factory->CancelImport())
                    return 0;
            } else if (call == "palette" || call == "new_palette") {
                std::string name;
                words >> name;
                palette =
                    call == "palette" ? palettes->FindOrAddPalette(name.c_str()) : palettes->AddPalette(name.c_str());
            } else if (call == "null_palette") {
                palette = palettes->FindOrAddPalette(nullptr);
            } else if (call == "color" || call == "new_color") {
                SDK_RGBA const color = ReadColor(words);
                colors.push_back(call == "color" ? palettes->FindOrAddColor(palette, color)
                                                 : palettes->AddColor(palette, color));
            } else if (call == "gradient") {
                SDK_Gradient gradient{};
                words >> gradient.m_type >> gradient.m_count;
                for (int i = 0; i < SDK_Gradient::kMaxMarkers && words >> std::ws && !words.eof(); ++i) {
                    gradient.m_colors[i] = ReadColor(words);
                    words >> gradient.m_positions[i];
                }
                gradients.push_back(palettes->FindOrAddGradient(palette, gradient));
            } else if (call == "texture" || call == "null_texture") {
                int width = 0, height = 0, tile = 0;
                words >> width >> height >> tile;
                std::vector<SDK_RGBA> pixels;
                while (words >> std::ws && !words.eof())
                    pixels.push_back(ReadColor(words));
                textures.push_back(palettes->AddTexture(palette, width, height,
                                                        call == "texture" ? pixels.data() : nullptr, tile != 0));
            } else if (call == "fill") {
                int side = 0;
                std::string kind, which;
                words >> side >> kind >> which;
                auto const stroke = SDK_DrawingFactory::StrokeSide(side);
                if (kind == "gradient")
                    factory->SetCurrentColor(stroke, Pick<SDK_GradientID>(gradients, which), identity);
                else if (kind == "texture")
                    factory->SetCurrentColor(stroke, Pick<SDK_TextureID>(textures, which), identity);
                else
                    factory->SetCurrentColor(stroke, Pick<SDK_ColorID>(colors, kind == "color" ? which : kind));
            } else if (call == "stroke_color") {
                std::string which;
                words >> which;
                factory->SetCurrentStrokeColor(Pick<SDK_ColorID>(colors, which));
            } else if (call == "style") {
                int style = 0;
                words >> style;
                factory->SetCurrentStrokeStyle(SDK_DrawingFactory::StrokeStyle(style));
            } else if (call == "width") {
                float width = 0;
                words >> width;
                factory->SetCurrentStrokeWidth(width);
            } else if (call == "stroke") {
                std::vector<int> knots;
                std::vector<SDK_Point> points;
                std::string word;
                while (words >> word && word != "|")
                    knots.push_back(std::atoi(word.c_str()));
                float x = 0, y = 0;
                while (words >> x >> y)
                    points.push_back(SDK_Point{x, y});
                factory->AddStroke(int(knots.size()), knots.data(), points.data());
            } else if (call == "unsupported") {
                int feature = 0;
                words >> feature;
                messages->HandleUnsupportedFeatureWarning(SDK_MessageHandler::UnsupportedFeature(feature));
            } else if (call == "message") {
                SDK_MessageHandler::MessageFlags flags = 0;
                std::string text;
                words >> flags;
                std::getline(words >> std::ws, text);
                messages->HandleMessage(flags, ToUtf16(text).data());
            } else if (call == "result") {
                words >> result;
            } else if (call == "throw") {
                throw std::runtime_error("qdtest: asked to throw");
            }
        }
#if QDTEST_MODE == QDTEST_MODE_THROWING
        throw std::runtime_error("qdtest: this importer always fails by throwing");
#endif
        return result;
    }
    const char* GetFormatName() override
    {
        return "Quendala Test Drawing ";
    }
    int GetExtensionCount() override
    {
        return 2;
    }
    const char* GetExtension(int index) override
    {
#if QDTEST_MODE == QDTEST_MODE_GOOD
        return index == 0 ? "qdtest" : "QDT";
#else
        return index == 0 ? "qdthrow" : "QDTHROW2";
#endif
    }
};

// Lies about its extensions: a negative count, null strings, a name that throws.
class QdBadListImporter : public SDK_DrawingImporter
{
public:
    explicit QdBadListImporter(int kind) : m_kind(kind) {}
    int ImportFile(const unsigned short*, SDK_DrawingFactory*) override { return 0; }
    const char* GetFormatName() override
    {
        if (m_kind == 1)
            throw std::runtime_error("no name");
        return nullptr;
    }
    int GetExtensionCount() override { return m_kind == 0 ? -3 : 2; }
    const char* GetExtension(int index) override { return index == 0 ? nullptr : "qdbad"; }

private:
    int m_kind;
};

class QdTestMovieImporter : public SDK_MovieImporter
{
};

QdTestImporter s_importer;
QdBadListImporter s_badCount(0);
QdBadListImporter s_badStrings(1);
QdTestMovieImporter s_movieImporter;

} // namespace

#if QDTEST_MODE != QDTEST_MODE_NO_ABI
SDK_EXPORT const int SDKImporterABIVersion = QDTEST_MODE == QDTEST_MODE_BAD_ABI ? 2 : SDK_IMPORTER_ABI_VERSION;
#endif

#if QDTEST_MODE != QDTEST_MODE_NO_ENTRY
SDK_EXPORT void SDKImporterInit(SDK_Framework* framework)
{
#if QDTEST_MODE == QDTEST_MODE_REENTRANT
    // Asks the host for its framework from inside this entry, through the hook the test program exports. The good
    // importer joins only when the answer is the framework handed in, at the first call; anything else shows as the
    // bad importer.
    static int calls = 0;
    using InstanceLookup = SDK_Framework* (*)();
    auto const lookup = reinterpret_cast<InstanceLookup>(dlsym(RTLD_DEFAULT, "QdTest_FrameworkInstance"));
    ++calls;
    framework->RegisterDrawingImporter(lookup && lookup() == framework && calls == 1
                                           ? static_cast<SDK_DrawingImporter*>(&s_importer)
                                           : static_cast<SDK_DrawingImporter*>(&s_badCount));
#elif QDTEST_MODE == QDTEST_MODE_BAD_DATA
    framework->RegisterDrawingImporter(&s_badCount);
    framework->RegisterDrawingImporter(&s_badStrings);
#else
    framework->RegisterDrawingImporter(&s_importer);
    framework->RegisterDrawingImporter(&s_importer); // a second registration keeps one entry
    framework->RegisterMovieImporter(&s_movieImporter);
#endif
#if QDTEST_MODE == QDTEST_MODE_THROWING_INIT
    throw std::runtime_error("qdtest: failing while starting");
#endif
}
#endif
