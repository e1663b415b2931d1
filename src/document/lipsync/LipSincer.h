#pragma once

// The facade of lip-sync detection over the recogniser. For now it names what the decoder delivers; the detection
// run around it comes with lip-sync detection over sound cells.
class LipSincer
{
public:
    // One recognised mouth: its class letter ('A' to 'G' as character codes 65 to 71, or 'X', 88) and its duration
    // in 100 ns units.
    struct OneMouth_t
    {
        int mouth = 0;
        int duration = 0;

        bool operator==(OneMouth_t const&) const = default;
    };
};
