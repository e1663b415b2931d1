/*
 * Keeps a tree of cost items in one vector and prints it as a size report. AddItem hands out
 * vector indexes as codes, ReportBits charges a code and its ancestors, and BuildReport sorts a
 * copy into tree order and formats a line per item. Handed-out codes stay valid because only the
 * copy is reordered there.
 */
#include "document/flash/FL_SizeReporter.h"

#include "foundation/strings/UT_LoadString.h"

#include <string>

namespace {

// Names longer than this, indentation included, are cut and end with "...".
constexpr std::size_t kSizeReportNameWidth = 32;
// The byte count and its line feed are right-aligned in this many units of two spaces.
constexpr std::size_t kSizeReportNumberWidth = 10;

// The level must be at least 1, since level - 1 becomes an unsigned length; level 3 is indented by
// 8 spaces.
UT_String SizeReportLine(UT_String const& name, int level, std::uint64_t bits)
{
    UT_String line(std::u16string(static_cast<std::size_t>(level - 1) * 4, u' '));
    line += name;
    if (line.size() > kSizeReportNameWidth) {
        line.resize(kSizeReportNameWidth);
        line += u"...";
    }
    line += u'\t';
    // Whole bytes only, so lines need not add up: two children of 12 bits show 1 byte each, their
    // parent 3.
    UT_String number(std::to_string(bits / 8).c_str());
    number += u'\n';
    // The line feed counts as a character: 1234 makes 5, leaving 5 units or 10 spaces.
    for (std::size_t pad = number.size(); pad < kSizeReportNumberWidth; ++pad)
        line += u"  ";
    line += number;
    return line;
}

} // namespace

FL_SizeReporter::FL_SizeReporter(FL_FlashExport* owner) : m_owner(owner)
{
    m_items.emplace_back(UT_LoadString("IDS_FL_OTHER_FIELD\0FL_Strings"), 0);
}

std::uint32_t FL_SizeReporter::AddItem(UT_String const& name, std::uint32_t parent)
{
    // Code 0 means no override, so item 0 cannot serve as one.
    if (m_costCodeOverride != 0)
        return m_costCodeOverride;
    m_items.emplace_back(name, parent);
    return static_cast<std::uint32_t>(m_items.size() - 1);
}

FL_SizeReporter::Item* FL_SizeReporter::GetItem(std::uint32_t code)
{
    // The pointer is good only until the next AddItem, which may move the items.
    return code < m_items.size() ? &m_items[code] : nullptr;
}

bool FL_SizeReporter::HasAncestor(std::uint32_t code) const
{
    std::uint32_t const parent = m_items[code].GetParent();
    return parent != 0 && parent < code;
}

void FL_SizeReporter::ReportBits(std::uint32_t code, std::uint32_t bits)
{
    if (code >= m_items.size())
        code = 0;
    m_items[code].AddBits(bits);
    // Item 0 is not an ancestor here: 16 bits for item 3 under 2 under 1 go to all three, and once
    // to the total.
    while (HasAncestor(code)) {
        code = m_items[code].GetParent();
        m_items[code].AddBits(bits);
    }
    m_totalBits += bits;
}

void FL_SizeReporter::AddHeader(UT_String const& line)
{
    m_headers.push_back(line);
}

UT_String FL_SizeReporter::GetHeader() const
{
    if (m_headers.empty())
        return UT_LoadString("IDS_FL_NO_HEADER\0FL_Strings");
    UT_String header;
    for (UT_String const& line : m_headers) {
        header += line;
        header += u"\r\n";
    }
    return header;
}

void FL_SizeReporter::SortItems()
{
    // Children by parent, in creation order; an item without a real ancestor is top-level.
    std::vector<std::vector<std::uint32_t>> children(m_items.size());
    for (std::uint32_t code = 1; code < m_items.size(); ++code)
        children[HasAncestor(code) ? m_items[code].GetParent() : 0].push_back(code);

    std::vector<Item> sorted;
    sorted.reserve(m_items.size());
    std::vector<std::uint32_t> newPosition(m_items.size(), 0);
    // Depth-first, item 0 first; a stack of the codes still to visit, the next sibling on top.
    std::vector<std::uint32_t> pending{0};
    while (!pending.empty()) {
        std::uint32_t const code = pending.back();
        pending.pop_back();
        newPosition[code] = static_cast<std::uint32_t>(sorted.size());
        Item item = m_items[code];
        // The parent was visited before its children, so its new position is known.
        item.SetParent(code != 0 && HasAncestor(code) ? newPosition[m_items[code].GetParent()] : 0);
        sorted.push_back(std::move(item));
        // Pushed in reverse so that the oldest child is popped first. With 1 and 2 top-level and 3
        // under 1, the order becomes 0, 1, 3, 2.
        pending.insert(pending.end(), children[code].rbegin(), children[code].rend());
    }
    m_items = std::move(sorted);
}

int FL_SizeReporter::GetItemLevel(ItemIterator item) const
{
    // The iterator must come from this same reporter, as its distance from the start is the code.
    auto code = static_cast<std::uint32_t>(item - m_items.begin());
    int level = 1;
    while (HasAncestor(code)) {
        code = m_items[code].GetParent();
        ++level;
    }
    return level;
}

UT_String FL_SizeReporter::BuildReport() const
{
    FL_SizeReporter sorted(*this);
    sorted.SortItems();
    UT_String report = GetHeader();
    report += UT_LoadString("IDS_QDS_FLASH_REPORT_HEADER\0Localizable");
    for (auto item = sorted.BeginItems(); item != sorted.EndItems(); ++item)
        report += SizeReportLine(item->GetName(), sorted.GetItemLevel(item), item->GetBitCount());
    return report;
}
