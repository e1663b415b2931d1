#pragma once

#include <string>

class UT_String;
class flaDump;
class flaRead;

// The strings of the private palette tag: NUL-ended 8-bit texts and 0-ended 16-bit little-endian texts. A text not
// ended inside the reader's bounds gives what was read, and the reader fails.

// The bytes up to a NUL (consumed), converted from the system 8-bit encoding.
void ReadStringASCII(flaRead& reader, UT_String& text);
// Appends the bytes up to a NUL, unconverted.
void ReadStringASCII(flaRead& reader, std::string& text);
// Appends 16-bit little-endian units up to a 0 unit.
void ReadStringUnicode(flaRead& reader, UT_String& text);
// Each unit up to the text's end or its first 0 unit, then a 0 unit.
void DumpStringUnicode(flaDump& writer, UT_String const& text);
