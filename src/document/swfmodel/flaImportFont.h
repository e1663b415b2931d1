#pragma once

#include <memory>

class flaFont;
class flaRead;

// A font tag of a movie being read, kept until the movie builds its fonts: the id and a copy of the rest of the
// body, in the movie reader's units.
class ImportFont
{
public:
    ImportFont() = default;
    virtual ~ImportFont();
    ImportFont(ImportFont const&) = delete;
    ImportFont& operator=(ImportFont const&) = delete;

    // Reads the 16-bit id and copies the rest of the tag; returns 1.
    int ReadFromFile(flaRead& reader);
    int getId() const { return m_id; }

protected:
    int m_id = -1;
    std::shared_ptr<flaRead> m_reader;
};

// DefineFont: offsets, then the glyphs; the codes come with a DefineFontInfo.
class ImportDefineFont : public ImportFont
{
public:
    std::unique_ptr<flaFont> buildBloated();
};

// DefineFont2: flags, name, glyphs and codes; the layout is not read.
class ImportDefineFont2 : public ImportFont
{
public:
    std::unique_ptr<flaFont> buildBloated();
};

// DefineFontInfo: the name, styles and codes of a font defined before.
class ImportDefineFontInfo : public ImportFont
{
public:
    virtual void bloatLanguage() {}
    void buildBloated(flaFont& font);
};

// DefineFontInfo2: a language code before the codes.
class ImportDefineFontInfo2 : public ImportDefineFontInfo
{
public:
    void bloatLanguage() override;
};
