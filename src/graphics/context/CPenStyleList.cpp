/*
 * Keeps pens in order, edits them by position and reads or writes them as a counted record. Single
 * insertions go through AddStyle, which builds the pen and clamps the position, while Load appends
 * pens that read themselves. Each pen has its own heap allocation, so a pointer from At outlives
 * insertions and the removal of other pens; iterators have no such guarantee.
 */
#include "graphics/context/CPenStyleList.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// The fewest bytes a pen style record takes: two sizes, the attribute, the colour id and an empty name.
constexpr std::uint64_t kMinPenRecordSize = 4 + 4 + 4 + 8 + 4;

struct DefaultPen
{
    unsigned minimum;
    unsigned maximum;
    unsigned smoothing;
};

constexpr DefaultPen kDefaultPens[] = {{5, 20, 2}, {1, 5, 2}, {3, 12, 2}, {10, 10, 2}, {10, 25, 2}};

} // namespace

CPenStyleList::CPenStyleList() = default;

CPenStyleList::~CPenStyleList() = default;

CPenStyle* CPenStyleList::At(unsigned index) const
{
    return index < m_styles.size() ? m_styles[index].get() : nullptr;
}

void CPenStyleList::AddStyle(unsigned minimum, unsigned maximum, unsigned smoothing, const UT_String& name,
                             unsigned index)
{
    // The pen is complete, with its own name, before the vector changes, so the name passed in may
    // belong to a pen already in the list.
    auto style = std::make_unique<CPenStyle>();
    style->SetMinSize(minimum);
    style->SetMaxSize(maximum);
    style->SetSmoothing(smoothing);
    style->SetName(name);
    // With 5 pens, index 9 becomes 5 and the pen is appended.
    const std::size_t position = std::min<std::size_t>(index, m_styles.size());
    m_styles.insert(m_styles.begin() + static_cast<std::ptrdiff_t>(position), std::move(style));
}

// Because the attribute is not passed on, Find called with a source pen of nonzero attribute does
// not match the copy.
void CPenStyleList::AddPen(const CPenStyle& pen, unsigned index)
{
    AddStyle(pen.GetMinSize(), pen.GetMaxSize(), pen.GetSmoothing(), pen.GetName(), index);
}

void CPenStyleList::RemovePen(unsigned index)
{
    // Erasing destroys the pen, so pointers to it from At must not be used afterwards.
    if (index < m_styles.size())
        m_styles.erase(m_styles.begin() + static_cast<std::ptrdiff_t>(index));
}

void CPenStyleList::RenamPen(unsigned index, const UT_String& name)
{
    if (CPenStyle* style = At(index))
        style->SetName(name);
}

CPenStyleList::iterator CPenStyleList::Find(const CPenStyle& pen)
{
    return std::find_if(m_styles.begin(), m_styles.end(), [&pen](const std::unique_ptr<CPenStyle>& style) {
        return style->GetMinSize() == pen.GetMinSize() && style->GetMaxSize() == pen.GetMaxSize() &&
               style->GetName() == pen.GetName() && style->GetAttribute() == pen.GetAttribute() &&
               style->GetSmoothing() == pen.GetSmoothing();
    });
}

bool CPenStyleList::CheckNameExist(const UT_String& name) const
{
    return std::any_of(m_styles.begin(), m_styles.end(), [&name](const std::unique_ptr<CPenStyle>& style) {
        return style->GetName().compare_nocase(name) == 0;
    });
}

void CPenStyleList::CreateDefaultPenStyles()
{
    const UT_String format = UT_LoadString(UT_String("IDS_GR_PEN_NAME_FORMAT"), "GR_Strings");
    int number = 1;
    for (const DefaultPen& pen : kDefaultPens) {
        // Size() is evaluated again for each pen, which keeps the table's order at the end of the
        // list. The numbers start at 1 even if the list already holds pens.
        AddStyle(pen.minimum, pen.maximum, pen.smoothing, UT_FormatMessage(format, number), Size());
        ++number;
    }
}

void CPenStyleList::ClearModifiedFlag(bool /*modified*/) {}

void CPenStyleList::Load(CPersistentStore& store)
{
    int32_t count = 0;
    store >> count;
    if (count < 0)
        throw DB_Exception(store.UnexpectedDataMessage());
    // This comes before the reserve so that a damaged count cannot request a huge allocation: 3
    // pens need at least 3 * 24 = 72 bytes. A negative count has to be rejected earlier, as the
    // cast would make it enormous.
    store.CheckBytesLeft(static_cast<std::uint64_t>(count) * kMinPenRecordSize);
    // Pens collect here, so an exception halfway through leaves m_styles untouched.
    Entries loaded;
    loaded.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto style = std::make_unique<CPenStyle>();
        style->Load(store);
        loaded.push_back(std::move(style));
    }
    m_styles.insert(m_styles.end(), std::make_move_iterator(loaded.begin()), std::make_move_iterator(loaded.end()));
}

void CPenStyleList::Store(CPersistentStore& store) const
{
    store << static_cast<uint32_t>(m_styles.size());
    for (const std::unique_ptr<CPenStyle>& style : m_styles)
        style->Store(store);
}
