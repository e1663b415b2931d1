#pragma once

// The glyph tables of the built-in vector font, one per typeface: a sequence of records, each the character code
// followed by triples (operation, x, y) in integer font units; a code of 256 ends the table. Operations: 1 starts a
// stroke at (x, y), 2 continues it, 3 is its last point, 4 gives the advance width x and ends the glyph, 0 ends the
// record. The stroke face holds codes 32 to 126 in units of 14.25 model units; the outline and filled faces the same
// codes in units of 23/120.
extern const int kStrokeGlyphs[];
extern const int kOutlineGlyphs[];
extern const int kFilledGlyphs[];
