#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"
#include "graphics/context/CPenStyle.h"

#include <memory>
#include <vector>

// The ordered pen styles of one project. The list owns its pen styles.
//
// Positions outside the list are the caller's mistake; the list then does nothing (or, for an insertion, appends)
// rather than reach outside its storage.
class CPenStyleList : public CPersistentObjBase
{
public:
    using Entries = std::vector<std::unique_ptr<CPenStyle>>;
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;

    CPenStyleList();
    CPenStyleList(const CPenStyleList&) = delete;
    CPenStyleList& operator=(const CPenStyleList&) = delete;
    ~CPenStyleList() override;

    unsigned Size() const { return static_cast<unsigned>(m_styles.size()); }
    iterator Begin() { return m_styles.begin(); }
    iterator End() { return m_styles.end(); }
    const_iterator Begin() const { return m_styles.begin(); }
    const_iterator End() const { return m_styles.end(); }
    // The pen style at a position, null outside the list.
    CPenStyle* At(unsigned index) const;

    // Inserts before position index (Size() appends) a new pen style with these values, attribute 0 and a newly
    // generated colour id.
    void AddStyle(unsigned minimum, unsigned maximum, unsigned smoothing, const UT_String& name, unsigned index);
    // AddStyle with the pen's sizes, smoothing and name: the copy gets a colour id of its own and attribute 0.
    void AddPen(const CPenStyle& pen, unsigned index);
    void RemovePen(unsigned index);
    void RenamPen(unsigned index, const UT_String& name);

    // The first pen style with the same sizes, name (case-sensitive), attribute and smoothing as the given pen; the
    // colour is not compared. End() when there is none.
    iterator Find(const CPenStyle& pen);
    // Whether some pen style has this name, ignoring letter case.
    bool CheckNameExist(const UT_String& name) const;

    // Appends the five built-in pen styles of a new project, named by "IDS_GR_PEN_NAME_FORMAT" and their number.
    void CreateDefaultPenStyles();
    void ClearModifiedFlag(bool modified);

    // Record: the number of pen styles, then each pen style's record. Loading appends what it reads, and appends
    // nothing when the record is damaged.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

private:
    Entries m_styles;
};
