/*
 * Calls the palette manager the way a plug-in does, through opaque handles, and checks the palette
 * objects behind them. The fixture links a project to the manager by way of the framework, and its
 * default palette plays the one that existed before an import. The tests cover matching and
 * naming, the clean-up in ResetUndoRedo, gradients and textures, refusal of bad input, and undo.
 * An import here means opening an undo mark, making the calls, running ResetUndoRedo and closing
 * the mark, in that order.
 */
#include "document/import/IM_PaletteManagerImpl.h"
#include "document/import/IM_FrameworkImpl.h"
#include "document/import/IM_MessageHandlerImpl.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace IM_PaletteManagerImplTest {

// Gives the palette list in stored form for whole-state comparison. The store is destroyed before
// the buffer is copied, so its last writes are included.
std::vector<unsigned char> StoredBytes(const CM_PaletteList& list)
{
    DB_MemFile stream;
    {
        CPersistentStore store(stream, true);
        store.StoreObject(&list);
    }
    return std::vector<unsigned char>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// The framework is declared after the managers it points to, and the project before them all, so
// the project is the last of these to be destroyed.
class ImportPalettes : public ::testing::Test
{
protected:
    // The project gets its default palette before the framework is told about it, so the manager
    // meets that palette as existing content and not as something the import made.
    ImportPalettes() : m_framework(&m_palettes, &m_messages)
    {
        m_project.InitializeEmptyAnim(UT_String(u"Scene"));
        m_existing = m_project.CreateDefaultPalette();
        m_framework.SetProject(&m_project);
    }
    CM_PaletteList& List() { return *m_project.GetCurrentPaletteList(); }
    UT_UndoRedoManager& Undo() { return *m_project.GetUndoRedoManager(); }
    // Handles are the addresses of the real objects in disguise, so a cast is enough to look
    // behind them. This holds for handles the manager returned, not for arbitrary pointers.
    CM_Palette* Palette(SDK_Palette* handle) { return reinterpret_cast<CM_Palette*>(handle); }
    // Accepts the different colour, gradient and texture handles, const or not, and yields their
    // common base. Callers then use dynamic_cast to find out whether they got a CM_Color or a
    // CM_Texture.
    template <class Handle> CM_BaseColorObj* Color(Handle* handle)
    {
        return const_cast<CM_BaseColorObj*>(reinterpret_cast<const CM_BaseColorObj*>(handle));
    }
    // Obtains the default palette's handle by name, as a plug-in would. It relies on an exact
    // match: with a differing name the call would add a palette instead of finding one.
    SDK_Palette* Existing() { return m_palettes.FindOrAddPalette(m_existingName.c_str()); }

    CAnimationSetObj m_project;
    IM_PaletteManagerImpl m_palettes;
    IM_MessageHandlerImpl m_messages;
    IM_FrameworkImpl m_framework;
    CM_Palette* m_existing = nullptr;
    std::string m_existingName;

    // The null check is here because googletest's fatal assertions cannot be used in a
    // constructor.
    void SetUp() override
    {
        ASSERT_NE(m_existing, nullptr);
        QString const name = QString::fromStdU16String(m_existing->GetName());
        m_existingName = name.toStdString();
    }
};

} // namespace IM_PaletteManagerImplTest

using IM_PaletteManagerImplTest::ImportPalettes;

TEST_F(ImportPalettes, FindsColoursWithinAFileAndInPalettesThatExisted)
{
    SDK_Palette* const palette = Existing();
    EXPECT_EQ(Palette(palette), m_existing);
    std::size_t const colours = m_existing->GetColorCount();
    auto const* first = dynamic_cast<CM_Color*>(m_existing->GetColor(0));
    ASSERT_NE(first, nullptr);
    CM_Rgba const rgba = first->GetColor();
    SDK_RGBA const same{rgba.r, rgba.g, rgba.b, rgba.a};
    // A colour already in the palette is returned as it is, so neither the colour count nor the
    // undo count may move.
    EXPECT_EQ(Color(m_palettes.FindOrAddColor(palette, same)), first);
    EXPECT_EQ(m_existing->GetColorCount(), colours);
    EXPECT_EQ(Undo().GetUndoCount(), 0u);

    // Flipping the lowest bit always gives a different alpha without overflow: 255 becomes 254 and
    // 0 becomes 1. Red, green and blue stay the same, so a new colour shows that alpha takes part
    // in the match.
    SDK_RGBA const other{rgba.r, rgba.g, rgba.b, static_cast<std::uint8_t>(rgba.a ^ 1)};
    const SDK_ColorID* added = m_palettes.FindOrAddColor(palette, other);
    // The second request must return the first one's handle, leaving one extra colour, not two.
    EXPECT_EQ(m_palettes.FindOrAddColor(palette, other), added);
    EXPECT_EQ(m_existing->GetColorCount(), colours + 1);
    EXPECT_EQ(Color(added)->GetName(), UT_String(u"Color"));

    // After the reset the palette is asked for again instead of reusing the old handle. The colour
    // must still be found, this time by looking through the palette's contents, and not be added
    // twice.
    m_palettes.ResetUndoRedo();
    EXPECT_EQ(Color(m_palettes.FindOrAddColor(Existing(), other)), Color(added)); // found again by scanning
    EXPECT_EQ(m_existing->GetColorCount(), colours + 1);
}

TEST_F(ImportPalettes, NamesMatchExactlyAndNewPalettesGetUniqueNames)
{
    // Builds a name that differs in case alone. If the name is already in capitals, upper-casing
    // would change nothing, so lower case is used.
    QString upper = QString::fromStdString(m_existingName).toUpper();
    if (upper.toStdString() == m_existingName)
        upper = upper.toLower();
    SDK_Palette* const otherCase = m_palettes.FindOrAddPalette(upper.toStdString().c_str());
    EXPECT_NE(Palette(otherCase), m_existing);
    // AddPalette does not look for a match: a taken name yields a second palette under a changed
    // name. With the default one and the other-case one that makes 3.
    SDK_Palette* const twin = m_palettes.AddPalette(m_existingName.c_str());
    EXPECT_NE(Palette(twin)->GetName(), m_existing->GetName());
    EXPECT_EQ(List().GetPaletteCount(), 3u);
}

TEST_F(ImportPalettes, APaletteLeftEmptyGoesWithoutAnUndoEntry)
{
    Undo().OpenUndoMark();
    m_palettes.AddPalette("Empty");
    SDK_Palette* const kept = m_palettes.AddPalette("Kept");
    m_palettes.AddColor(kept, SDK_RGBA{1, 2, 3, 255});
    // The default palette, Empty and Kept make 3. The reset drops Empty, which never received a
    // colour, leaving 2, and undoing the import removes Kept, leaving 1. Dropping an empty palette
    // does not count as bad data.
    EXPECT_EQ(List().GetPaletteCount(), 3u);
    m_palettes.ResetUndoRedo();
    EXPECT_EQ(List().GetPaletteCount(), 2u);
    EXPECT_EQ(List().GetPaletteByName(UT_String(u"Empty")), nullptr);
    Undo().CloseUndoMark(UT_String(u"Import"));
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(List().GetPaletteCount(), 1u);
    EXPECT_FALSE(m_messages.HadBadData());
}

TEST_F(ImportPalettes, GradientsAndTexturesAreBuiltAsGiven)
{
    SDK_Palette* const palette = m_palettes.AddPalette("Shades");
    SDK_Gradient gradient{};
    gradient.m_type = 0;
    // The markers are given in falling order, red at 1 and blue at 0. Reading position 0 must give
    // blue, so they have to be sorted on the way in. The repeated search below passes the unsorted
    // form again and must still find the same gradient.
    gradient.m_count = 2;
    gradient.m_colors[0] = {255, 0, 0, 255};
    gradient.m_positions[0] = 1.f;
    gradient.m_colors[1] = {0, 0, 255, 255};
    gradient.m_positions[1] = 0.f;
    auto* const radial = dynamic_cast<CM_Color*>(Color(m_palettes.FindOrAddGradient(palette, gradient)));
    ASSERT_NE(radial, nullptr);
    EXPECT_EQ(radial->GetColorType(), CM_Color::kRadialGradient);
    EXPECT_EQ(radial->GetColor(0.0), CM_Rgba(0, 0, 255, 255)); // markers kept in order of position
    EXPECT_EQ(Color(m_palettes.FindOrAddGradient(palette, gradient)), radial);
    // Type 3 comes out as a linear gradient, and having no markers at all is accepted, not
    // refused.
    gradient.m_type = 3;
    gradient.m_count = 0;
    auto* const linear = dynamic_cast<CM_Color*>(Color(m_palettes.AddGradient(palette, gradient)));
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->GetColorType(), CM_Color::kLinearGradient);

    // A 2 by 1 texture uses the first two of these pixels. The one at column 1 is {5, 6, 7, 8},
    // hence the alpha of 8 below.
    SDK_RGBA const pixels[] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 9, 9, 9}};
    auto* const texture = dynamic_cast<CM_Texture*>(Color(m_palettes.AddTexture(palette, 2, 1, pixels, true)));
    ASSERT_NE(texture, nullptr);
    auto const* bitmap = dynamic_cast<const BM_PixelMap<BM_PixelRgba32>*>(texture->GetBitmap());
    ASSERT_NE(bitmap, nullptr);
    auto* map = const_cast<BM_PixelMap<BM_PixelRgba32>*>(bitmap);
    EXPECT_EQ(map->GetPixelAt(0, 0)->m_red, 1);
    EXPECT_EQ(map->GetPixelAt(1, 0)->m_alpha, 8);
    EXPECT_TRUE(texture->IsTile());
    EXPECT_FALSE(m_messages.HadBadData());
}

TEST_F(ImportPalettes, RefusesBadDataAndHandlesNeverHandedOut)
{
    SDK_Palette* const palette = m_palettes.AddPalette("Target");
    SDK_RGBA const pixel{1, 1, 1, 1};
    SDK_Gradient tooMany{};
    tooMany.m_count = 9;
    SDK_Gradient negative{};
    negative.m_count = -1;
    SDK_Gradient notFinite{};
    notFinite.m_count = 1;
    notFinite.m_positions[0] = std::nanf("");
    // An address 8 bytes into a real palette: readable memory, but not a handle. It can be told
    // apart by comparing it with the handles given out, not by reading what it points to.
    auto* const stranger = reinterpret_cast<SDK_Palette*>(reinterpret_cast<char*>(m_existing) + 8);
    // The calls return different handle types, which all convert to const void*, so one table can
    // hold them. The lambdas capture by reference and run within this test, while the locals are
    // alive. In the overflow row 65536 times 65536 is 2^32, which wraps to 0 in 32 bits, and since
    // there is a single pixel behind the pointer, the refusal must come before any copying.
    struct Case
    {
        const char* what;
        std::function<const void*()> call;
    } const cases[] = {
        {"null palette name", [&] { return m_palettes.FindOrAddPalette(nullptr); }},
        {"null name to add", [&] { return m_palettes.AddPalette(nullptr); }},
        {"palette never handed out", [&] { return m_palettes.AddColor(stranger, pixel); }},
        {"null palette", [&] { return m_palettes.FindOrAddColor(nullptr, pixel); }},
        {"nine markers", [&] { return m_palettes.FindOrAddGradient(palette, tooMany); }},
        {"negative markers", [&] { return m_palettes.AddGradient(palette, negative); }},
        {"position not a number", [&] { return m_palettes.AddGradient(palette, notFinite); }},
        {"zero width", [&] { return m_palettes.AddTexture(palette, 0, 1, &pixel, false); }},
        {"negative height", [&] { return m_palettes.AddTexture(palette, 1, -1, &pixel, false); }},
        {"overflowing size", [&] { return m_palettes.AddTexture(palette, 1 << 16, 1 << 16, &pixel, false); }},
        {"null pixels", [&] { return m_palettes.AddTexture(palette, 1, 1, nullptr, false); }},
    };
    for (auto const& c : cases) {
        // Clearing before each call ties the report to that row, as a flag left from the previous
        // one would hide a silent refusal.
        m_messages.Clear();
        EXPECT_EQ(c.call(), nullptr) << c.what;
        EXPECT_TRUE(m_messages.HadBadData()) << c.what;
        EXPECT_EQ(m_messages.GetFeatures().count(SDK_MessageHandler::OTHER), 1u) << c.what;
    }
    // Several refused calls named this valid palette, so it must still be empty: a refusal may not
    // leave a half-made colour behind.
    EXPECT_EQ(Palette(palette)->GetColorCount(), 0u);
    m_messages.Clear();
    // An arbitrary address that was never handed out. The lookup has to answer null and report it
    // without following the pointer.
    EXPECT_EQ(m_palettes.LookUpColor(reinterpret_cast<const void*>(0x1000), IM_PaletteManagerImpl::HandleKind::kColor),
              nullptr);
    EXPECT_TRUE(m_messages.HadBadData());
}

TEST_F(ImportPalettes, UndoingTheImportRestoresThePaletteListByteForByte)
{
    // Taken before the mark opens, so it holds the default palette alone.
    auto const before = IM_PaletteManagerImplTest::StoredBytes(List());
    Undo().OpenUndoMark();
    // The calls cover the different kinds of change: a palette that will be dropped, a new palette
    // with a colour, and a colour and a texture added to a palette that existed before.
    m_palettes.AddPalette("Left empty");
    SDK_Palette* const created = m_palettes.FindOrAddPalette("Imported");
    m_palettes.FindOrAddColor(created, SDK_RGBA{10, 20, 30, 255});
    SDK_Palette* const existing = Existing();
    m_palettes.FindOrAddColor(existing, SDK_RGBA{11, 22, 33, 255});
    SDK_RGBA const pixels[] = {{1, 2, 3, 4}};
    m_palettes.AddTexture(existing, 1, 1, pixels, false);
    // The empty palette is dropped while the mark is still open, and the second snapshot follows,
    // so it shows the list as the finished import leaves it.
    m_palettes.ResetUndoRedo();
    Undo().CloseUndoMark(UT_String(u"Import"));
    auto const after = IM_PaletteManagerImplTest::StoredBytes(List());

    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(IM_PaletteManagerImplTest::StoredBytes(List()), before);
    ASSERT_TRUE(Undo().Redo());
    // Redo brings back Imported next to the default palette. The dropped empty palette must not
    // reappear, or the count would be 3 and the bytes would differ from the second snapshot.
    EXPECT_EQ(List().GetPaletteCount(), 2u);
    EXPECT_EQ(List().GetPaletteByName(UT_String(u"Imported"))->GetColorCount(), 1u);
    EXPECT_EQ(IM_PaletteManagerImplTest::StoredBytes(List()), after);
}
