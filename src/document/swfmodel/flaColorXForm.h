#pragma once

#include <array>
#include <cstdint>

class flaDump;
class flaRead;

// The colour transform of a placement, as SWF's CXFORMWITHALPHA: per channel a multiply term in 8.8 fixed point
// (256 is 1) and an add term; a channel c becomes c × multiply / 256 + add. The terms of a part count only while its
// flag is set.
class flaColorXForm
{
public:
    enum Channel
    {
        kRed,
        kGreen,
        kBlue,
        kAlpha,
    };
    using Terms = std::array<std::int16_t, 4>;

    // Terms beyond this do not fit the record's 4-bit size field; they are clamped when written.
    static constexpr std::int16_t kMaxWrittenTerm = 16383;

    flaColorXForm() = default;
    // Multiply red, green, blue, alpha, then add red, green, blue, alpha; each flag is set when a term of its part
    // is not the identity.
    flaColorXForm(std::int16_t multiplyRed, std::int16_t multiplyGreen, std::int16_t multiplyBlue,
                  std::int16_t multiplyAlpha, std::int16_t addRed, std::int16_t addGreen, std::int16_t addBlue,
                  std::int16_t addAlpha);

    void Reset();
    // Same flags and, for each part whose flag is set, the same terms.
    bool Equal(flaColorXForm const& other) const;
    // This becomes the inner transform applied first, then this one. Terms saturate at the 16-bit range.
    void Compose(flaColorXForm const& inner);

    // A CXFORMWITHALPHA record, not padded.
    void DumpInFile(flaDump& writer) const;
    // A CXFORM (without alpha) or CXFORMWITHALPHA record; absent terms are the identity.
    void ReadFromFile(flaRead& reader, bool alpha);

    bool HasMultiply() const { return m_hasMultiply; }
    bool HasAdd() const { return m_hasAdd; }
    Terms const& GetMultiply() const { return m_multiply; }
    Terms const& GetAdd() const { return m_add; }
    void SetMultiply(Terms const& terms)
    {
        m_multiply = terms;
        m_hasMultiply = true;
    }
    void SetAdd(Terms const& terms)
    {
        m_add = terms;
        m_hasAdd = true;
    }

private:
    bool m_hasMultiply = false;
    bool m_hasAdd = false;
    Terms m_multiply{256, 256, 256, 256};
    Terms m_add{0, 0, 0, 0};
};
