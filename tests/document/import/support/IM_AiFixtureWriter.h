#pragma once

#include <string>
#include <vector>

// Writes Illustrator (5 to 8) and FreeHand files for the tests: a prologue that defines the body's operators in
// PostScript, so that Ghostscript draws the same file, then the setup, one layer and the body given.
class IM_AiFixtureWriter
{
public:
    enum Kind
    {
        kIllustrator,
        kFreeHand
    };

    // The creator line's text after "%%Creator: ".
    explicit IM_AiFixtureWriter(std::string creator = "Illustrator(TM) 8.0", Kind kind = kIllustrator);

    // Raw body lines (each given its line feed).
    IM_AiFixtureWriter& Body(const std::string& lines);
    // A gradient definition of the prologue: type 0 linear, 1 radial; each stop a whole "... %_Bs" line.
    IM_AiFixtureWriter& Gradient(const std::string& name, int type, const std::vector<std::string>& stops);
    // An axis-aligned square filled with the CMYK colour (components 0..1), closed by the operator.
    IM_AiFixtureWriter& Square(double x, double y, double size, double c, double m, double ye, double k,
                               const char* close = "f");

    // The whole file; without the trailer the body just ends.
    std::string Text(bool trailer = true) const;

    // A file of count filled squares in a grid, colours cycling through a few.
    static std::string ManyPaths(int count);
    // A file of one filled path of that many points (at least 3) in whole points: a zigzag of teeth one point apart
    // from x = 0 rightwards under its start, whose closing edge back to the start crosses two thirds of the teeth.
    static std::string LongPath(int points);

private:
    std::string m_creator;
    Kind m_kind;
    std::string m_gradients;
    std::string m_body;
};
