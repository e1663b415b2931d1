/*
 * Owns the palettes of a document and keeps one colour map in step with them, so that a colour can
 * be found by id without a search through the palettes. A palette gets that map whenever it is
 * loaded, created, copied or inserted, and the built-in colours are in it from construction.
 * Recovery looks in the map first: a colour it lacks goes into a palette, one it has may take the
 * saved value, and the inverse goes to the document context. Adding, inserting and removing
 * palettes tells no observer by itself; RecoverPalette and CM_RecoverColors call Notify for what
 * they change.
 */
#include "graphics/color/CM_PaletteList.h"

#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/ids/UT_MakeUnique.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_EditColorCommand.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteDocumentContext.h"
#include "graphics/color/CM_RecoverColors.h"
#include "graphics/color/CM_Texture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// A palette body takes at least its name's count, its id, its current style and its two counts.
constexpr std::uint64_t kMinPaletteSize = 4 + 8 + 4 + 4 + 4;

// Keeps the order in which palettes were first touched. Null is skipped because GetPaletteForColor
// finds no palette for a built-in colour, which recovery can still update.
void AddOnce(std::vector<CM_Palette*>& palettes, CM_Palette* palette)
{
    if (palette && std::find(palettes.begin(), palettes.end(), palette) == palettes.end())
        palettes.push_back(palette);
}

// The document's colour takes the drawing's current value when both are of one kind.
void UpdateColor(CM_BaseColorObj& documentColor, CM_BaseColorObj const& savedColor)
{
    // The document's object stays and only its value changes, so the pointers to it in the map
    // remain valid.
    auto* color = dynamic_cast<CM_Color*>(&documentColor);
    auto const* savedAsColor = dynamic_cast<CM_Color const*>(&savedColor);
    if (color && savedAsColor) {
        color->ModifyColor(*savedAsColor);
        return;
    }
    auto* texture = dynamic_cast<CM_Texture*>(&documentColor);
    auto const* savedAsTexture = dynamic_cast<CM_Texture const*>(&savedColor);
    if (texture && savedAsTexture)
        texture->ModifyColor(*savedAsTexture);
}

// Markers are compared in order and exactly, without a tolerance. The form of std::equal with both
// ends makes lists of different length unequal: two markers against three give false, with no read
// past the shorter list.
bool SameMarkers(std::vector<CM_GradientData> const& a, std::vector<CM_GradientData> const& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](CM_GradientData const& x, CM_GradientData const& y) {
        return x.m_position == y.m_position && x.m_color == y.m_color;
    });
}

bool SamePicture(BM_Bitmap const* a, BM_Bitmap const* b)
{
    // This also covers two textures that both have no bitmap.
    if (a == b)
        return true;
    // The equal data size matters for the memcmp below, which reads that many bytes from both
    // buffers.
    if (!a || !b || a->GetPixelFormat() != b->GetPixelFormat() || a->GetWidth() != b->GetWidth() ||
        a->GetHeight() != b->GetHeight() || a->GetPixelDataSize() != b->GetPixelDataSize())
        return false;
    // Empty pictures are settled by their size alone, as memcmp must not be given a null buffer
    // even for zero bytes.
    return a->GetPixelDataSize() == 0 ||
           std::memcmp(a->GetPixelBuffer(), b->GetPixelBuffer(), a->GetPixelDataSize()) == 0;
}

// Whether the document's colour shows already what the saved one would make of it: updating it would change nothing,
// and must leave no undo step and no modified project behind.
bool HoldsSavedValue(CM_BaseColorObj const& documentColor, CM_BaseColorObj const& savedColor)
{
    auto const* color = dynamic_cast<CM_Color const*>(&documentColor);
    auto const* savedAsColor = dynamic_cast<CM_Color const*>(&savedColor);
    // Only the current versions count, not the values for other styles. The type is compared as
    // well, so the same markers under another colour type still count as a change.
    if (color && savedAsColor)
        return color->GetColorType() == savedAsColor->GetColorType() &&
               SameMarkers(color->GetCurrentVersion(), savedAsColor->GetCurrentVersion());
    auto const* texture = dynamic_cast<CM_Texture const*>(&documentColor);
    auto const* savedAsTexture = dynamic_cast<CM_Texture const*>(&savedColor);
    if (texture && savedAsTexture)
        return texture->IsTile() == savedAsTexture->IsTile() &&
               SamePicture(texture->GetBitmap(), savedAsTexture->GetBitmap());
    return false;
}

void KeepCurrentValueOnly(CM_BaseColorObj& object)
{
    if (auto* color = dynamic_cast<CM_Color*>(&object))
        color->RemoveValuesExceptCurrent();
    else if (auto* texture = dynamic_cast<CM_Texture*>(&object))
        texture->RemoveValuesExceptCurrent();
}

} // namespace

CM_PaletteList::CM_PaletteList(bool undoRecording)
    : m_colorMap(std::make_unique<CM_ColorMap>()), m_undoRecording(undoRecording)
{
    m_builtInColors[0] = MakeBuiltInColor("NoColor", CM_kNoColorId, 255, 0, 0);
    m_builtInColors[1] = MakeBuiltInColor("EraserColor", CM_kEraserColorId, 255, 255, 255);
    m_builtInColors[2] = MakeBuiltInColor("DefaultColor", CM_kDefaultColorId, 178, 24, 17);
    // The map gets bare pointers, while m_builtInColors stays the owner. This is why the
    // destructor takes each colour out of the map before deleting it.
    for (auto const& color : m_builtInColors)
        m_colorMap->AddColor(color.get());
}

CM_PaletteList::~CM_PaletteList()
{
    // The palettes must go while the map still exists. Members are destroyed in reverse order of
    // declaration, so without this loop the map would be gone before the palettes whose colours
    // are entered in it.
    while (!m_palettes.empty())
        RemovePalette(std::size_t(0));
    for (auto& color : m_builtInColors) {
        m_colorMap->RemoveColor(color.get());
        color.reset();
    }
}

std::unique_ptr<CM_Color> CM_PaletteList::MakeBuiltInColor(char const* name, int id, std::uint8_t red,
                                                           std::uint8_t green, std::uint8_t blue)
{
    auto color = std::make_unique<CM_Color>(UT_String(name), CM_Color::kSolid, id, true);
    // A solid colour is held like a gradient with a single marker, at position 0.0 and fully
    // opaque.
    color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(red, green, blue, 255)));
    return color;
}

void CM_PaletteList::Load(CPersistentStore& store)
{
    std::uint32_t const count = DB_StoreDetail::LoadCount(store, kMinPaletteSize);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto palette = std::make_unique<CM_Palette>();
        palette->Load(store);
        // The palette joins the map and the list only after its whole body has been read. If Load
        // throws, the unique_ptr deletes the unfinished palette and the list never sees it.
        palette->SetMap(m_colorMap.get());
        m_palettes.push_back(std::move(palette));
    }
}

void CM_PaletteList::Store(CPersistentStore& store) const
{
    DB_StoreDetail::StoreCount(store, m_palettes.size());
    for (auto const& palette : m_palettes)
        palette->Store(store);
}

AS_DopeSheetId CM_PaletteList::GetCurrentSceneId() const
{
    return m_context ? m_context->GetCurrentSceneId() : AS_DopeSheetId();
}

CM_Palette* CM_PaletteList::GetPalette(CM_ColorId_t const& paletteId) const
{
    for (auto const& palette : m_palettes)
        if (palette->GetPaletteID() == paletteId)
            return palette.get();
    return nullptr;
}

CM_Palette* CM_PaletteList::GetPaletteByName(UT_String const& name) const
{
    for (auto const& palette : m_palettes)
        if (palette->GetName() == name)
            return palette.get();
    return nullptr;
}

CM_Palette* CM_PaletteList::GetPaletteForColor(CM_ColorId_t const& colorId) const
{
    CM_Palette* palette = nullptr;
    int index = -1;
    WhereIsColor(colorId, palette, index);
    return palette;
}

// Searches the palettes and not the map, so a built-in colour is not found here although FindColor
// gives it. Both outputs are set on either result, and callers need not initialise them.
bool CM_PaletteList::WhereIsColor(CM_ColorId_t const& colorId, CM_Palette*& palette, int& index) const
{
    for (auto const& candidate : m_palettes) {
        std::size_t const found = candidate->Find(colorId);
        // Find answers with the colour count when the palette lacks the colour: in a palette of 5
        // colours, 0 to 4 are hits and 5 is a miss.
        if (found != candidate->GetColorCount()) {
            palette = candidate.get();
            index = static_cast<int>(found);
            return true;
        }
    }
    palette = nullptr;
    index = -1;
    return false;
}

CM_Palette* CM_PaletteList::CreateNewPalette(UT_String const& name, UT_String const& firstStyleName)
{
    m_palettes.push_back(std::make_unique<CM_Palette>(name, firstStyleName, m_colorMap.get()));
    // The pointer stays valid when the vector grows, since only the unique_ptrs move and not the
    // palettes. It ends when the palette is removed.
    return m_palettes.back().get();
}

CM_Palette* CM_PaletteList::CreateDefaultPalette()
{
    // Turns undo recording on even for a list that was constructed without it, and nothing here
    // turns it off again.
    m_undoRecording = true;
    UT_String const name = UT_LoadString("IDS_CM_DEFAULT\0CM_Strings");
    CM_Palette* palette = GetPaletteByName(name);
    if (!palette)
        palette = CreateNewPalette(name, name);
    palette->InsertDefaultColor();
    return palette;
}

CM_Palette* CM_PaletteList::CreateCopy(CM_Palette const& source)
{
    auto copy = std::make_unique<CM_Palette>(UT_String(), UT_String(), nullptr);
    copy->Copy(source);
    // The name is chosen while the copy is still outside the list, so the copy cannot collide with
    // itself. With the source "Skin 3" in the list and no "Skin 4", the copy becomes "Skin 4".
    copy->SetName(GetUniqueName(source.GetName()));
    copy->SetMap(m_colorMap.get());
    m_palettes.push_back(std::move(copy));
    return m_palettes.back().get();
}

UT_String CM_PaletteList::GetUniqueName(UT_String const& name) const
{
    return UT_MakeUnique<CM_PaletteList>(this, &CM_PaletteList::DoesNameExist).UniqueName(name);
}

bool CM_PaletteList::Insert(std::unique_ptr<CM_Palette>& palette, std::size_t index)
{
    // Refusing comes before any change, so a refused palette is still owned by the caller and has
    // not been given this map.
    if (!palette || GetPalette(palette->GetPaletteID()))
        return false;
    palette->SetMap(m_colorMap.get());
    // The index is limited to the size: 9 in a list of 3 palettes becomes 3, which is the end and
    // appends.
    m_palettes.insert(m_palettes.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_palettes.size())),
                      std::move(palette));
    return true;
}

std::size_t CM_PaletteList::RemovePalette(std::size_t position)
{
    if (position >= m_palettes.size())
        throw std::out_of_range("the palette list has no palette at this position");
    // The palette leaves the list before it is deleted, so that nothing finds it half gone.
    std::unique_ptr<CM_Palette> removed = std::move(m_palettes[position]);
    m_palettes.erase(m_palettes.begin() + static_cast<std::ptrdiff_t>(position));
    removed.reset();
    // The next palette has moved down to this position, so a loop that removes palettes goes on
    // with the same number.
    return position;
}

void CM_PaletteList::RemovePalette(CM_ColorId_t const& paletteId)
{
    for (std::size_t i = 0; i < m_palettes.size(); ++i) {
        if (m_palettes[i]->GetPaletteID() == paletteId) {
            RemovePalette(i);
            // Leaves at once, because the indices have shifted and the reference may name the id
            // inside the palette just deleted, which must not be read again.
            return;
        }
    }
    throw std::invalid_argument("the palette list has no palette with this id");
}

bool CM_PaletteList::SetAutomaticColorUpdate(bool update)
{
    bool const previous = m_automaticColorUpdate;
    m_automaticColorUpdate = update;
    return previous;
}

void CM_PaletteList::ClearModifiedFlag(bool flag)
{
    for (auto const& palette : m_palettes)
        palette->ClearModifiedFlag(flag);
}

void CM_PaletteList::Notify(CM_PaletteListData const& data)
{
    UpdateAllObserver(nullptr, data);
}

void CM_PaletteList::RecoverPalette(GR_PaletteListAccess::RecoveryTable& drawingColors)
{
    RecoveryTable table;
    // Ownership passes through a bare pointer here; the other overload puts it back under a
    // unique_ptr, record by record.
    for (auto& [id, record] : drawingColors)
        table.emplace(id, CM_ColorRecoveryInfo(record.m_paletteName, record.m_color.release()));
    drawingColors.clear();
    RecoverPalette(table);
}

// Each record takes one of three ways: its colour is added, it updates the colour present, or it
// is dropped. Changes are made at once while their inverse is collected, and observers are told
// only at the end, when all palettes are complete.
void CM_PaletteList::RecoverPalette(RecoveryTable& table)
{
    UT_String const recoveredName = UT_LoadString("IDS_CM_RECOVERED\0CM_Strings");
    AS_DopeSheetId const sceneId = GetCurrentSceneId();
    std::vector<CM_Palette*> touched;
    std::vector<CM_ColorRecoveryInfo> added;
    std::unique_ptr<UT_ComplexCommand> edits;

    for (auto& [id, record] : table) {
        // From here the colour is deleted at the end of the turn unless AddColor takes it, and the
        // table keeps no pointer to it.
        std::unique_ptr<CM_BaseColorObj> saved(record.m_color);
        record.m_color = nullptr;
        if (!saved)
            continue;
        // The map also holds the built-in colours, so their ids count as present and are never
        // added to a palette.
        CM_BaseColorObj* const present = m_colorMap->Find(id);
        if (!present) {
            UT_String const& wanted = record.m_paletteName.empty() ? recoveredName : record.m_paletteName;
            CM_Palette* target = GetPaletteByName(wanted);
            // A palette made here is found by name for the next record, so ten lost colours of
            // "Skin" share one new palette.
            if (!target)
                target = CreateNewPalette(wanted, recoveredName);
            AddOnce(touched, target);
            // A colour has one value per style of its palette. The values from the drawing's
            // palette do not match the styles of the target, so only the current one is kept.
            KeepCurrentValueOnly(*saved);
            // A saved colour without an id of its own takes the id the drawing uses, or the
            // drawing could not find it again. This must precede AddColor, since colours are found
            // by id.
            if (saved->GetColorID() == CM_ColorId_t(CM_kNoColorId)) {
                saved->SetColorID(id);
                bool const isColor = saved->GetKindOfColor() == CM_BaseColorObj::kColor;
                saved->SetName(
                    UT_LoadString(isColor ? "IDS_CM_DELETED_COLOR\0CM_Strings" : "IDS_CM_DELETE_TEXTURE\0CM_Strings"));
            }
            CM_BaseColorObj* const taken = target->AddColor(std::move(saved));
            added.emplace_back(target, taken);
        } else if (m_automaticColorUpdate && !HoldsSavedValue(*present, *saved)) {
            AddOnce(touched, GetPaletteForColor(id));
            if (!edits)
                edits = std::make_unique<UT_ComplexCommand>();
            // The command must be made before UpdateColor, while the colour still has the value
            // that undo has to bring back.
            edits->AddCommand(std::make_unique<CM_EditColorCommand>(this, present, sceneId));
            UpdateColor(*present, *saved);
        }
    }

    if (added.empty() && !edits)
        return;

    if (m_undoRecording) {
        std::unique_ptr<UT_Command> removal;
        // The constructor streams the colours at once, so it may be given the local list. It has
        // to run after the colours were added, and in remove mode it takes out just these.
        if (!added.empty())
            removal = std::make_unique<CM_RecoverColors>(&added, nullptr, true, this, sceneId);
        std::unique_ptr<UT_Command> inverse;
        if (edits) {
            edits->AddCommand(std::move(removal));
            inverse = std::move(edits);
        } else {
            inverse = std::move(removal);
        }
        if (m_context)
            m_context->AddUndo(std::move(inverse), UT_LoadString("IDS_CM_COLOR_RECOVERT\0CM_Strings"));
    }

    // One notice goes out per palette, however many colours it gained. Palettes in which only
    // values were updated get the same kind.
    for (CM_Palette* palette : touched)
        Notify(CM_PaletteListData(CM_PaletteListData::kColorsAdded, palette->GetPaletteID()));
}
