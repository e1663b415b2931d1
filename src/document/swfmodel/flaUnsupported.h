#pragma once

#include <vector>

// The elements of a movie that import cannot carry over, each listed once, in order of first report.
class flaUnsupported
{
public:
    enum UnsupportedElement
    {
        UnsupportedFont = 0,     // DefineText2, DefineEditText
        UnsupportedShape = 1,    // DefineMorphShape
        UnsupportedAction = 2,   // DoAction, in the movie or a sprite
        UnsupportedButton = 3,   // the button tags
        UnsupportedMask = 4,     // a placement with a clip depth
        UnsupportedLossless = 5, // DefineBitsLossless(2)
    };
    using Elements = std::vector<UnsupportedElement>;

    // A value already listed is not listed again.
    void AddUnsupportedElement(UnsupportedElement element);
    bool UnsupportedElementAlreadyInserted(UnsupportedElement element) const;
    std::size_t GetUnsupportedElementCount() const { return m_elements.size(); }
    Elements::const_iterator GetUnsupportedElementBegin() const { return m_elements.begin(); }
    Elements::const_iterator GetUnsupportedElementEnd() const { return m_elements.end(); }

private:
    Elements m_elements;
};
