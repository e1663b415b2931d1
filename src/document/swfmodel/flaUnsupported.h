#pragma once

#include <vector>

// What import cannot carry over from a movie: the elements it does not convert, and the damage the reader met. Each
// kind is listed once, in order of first report; each element kind keeps how often it was reported.
class flaUnsupported
{
public:
    enum UnsupportedElement
    {
        UnsupportedFont = 0,          // DefineEditText
        UnsupportedShape = 1,         // DefineMorphShape
        UnsupportedAction = 2,        // DoAction, in the movie or a sprite
        UnsupportedButton = 3,        // the button tags
        UnsupportedMask = 4,          // a placement with a clip depth
        UnsupportedLossless = 5,      // DefineBitsLossless(2)
        UnsupportedVideo = 6,         // DefineVideoStream, VideoFrame
        UnsupportedDeepSprite = 7,    // sprites placed inside more sprites than the display walk descends
        UnsupportedShape4 = 8,        // DefineShape4
        UnsupportedFont3 = 9,         // DefineFont3
        UnsupportedPlacement3 = 10,   // PlaceObject3
        UnsupportedGradientMode = 11, // gradients that reflect, repeat or mix their colours in linear light
        UnsupportedPlacedBitmap = 12, // a bitmap placed by itself, not as a shape's fill
    };
    using Elements = std::vector<UnsupportedElement>;

    enum Damage
    {
        DamageCutShort = 0,           // the data ends inside a tag, or a compressed body stops inflating
        DamageRecordCut = 1,          // a tag's record is shorter than what it holds
        DamageUndefinedCharacter = 2, // a placement names a character the movie never defines
    };
    using Damages = std::vector<Damage>;

    // A value already listed is not listed again, but counted.
    void AddUnsupportedElement(UnsupportedElement element);
    // How often the element was reported; 0 when never.
    int GetUnsupportedElementTimes(UnsupportedElement element) const;
    bool UnsupportedElementAlreadyInserted(UnsupportedElement element) const;
    std::size_t GetUnsupportedElementCount() const { return m_elements.size(); }
    Elements::const_iterator GetUnsupportedElementBegin() const { return m_elements.begin(); }
    Elements::const_iterator GetUnsupportedElementEnd() const { return m_elements.end(); }

    void AddDamage(Damage damage);
    Damages const& GetDamage() const { return m_damage; }

private:
    Elements m_elements;
    std::vector<int> m_times; // beside m_elements
    Damages m_damage;
};
