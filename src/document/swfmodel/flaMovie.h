#pragma once

#include "document/swfmodel/flaBitsLossless.h"
#include "document/swfmodel/flaBitsLossless2.h"
#include "document/swfmodel/flaCharacter.h"
#include "document/swfmodel/flaDisplayList.h"
#include "document/swfmodel/flaFont.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaJPEGContainer.h"
#include "document/swfmodel/flaQDData.h"
#include "document/swfmodel/flaSound.h"
#include "document/swfmodel/flaStreamedSound.h"
#include "document/swfmodel/flaUnsupported.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class ImportFont;
class PL_FileSpec;
class flaCharacterMatrices;
class flaDump;
class flaRead;
class flaSoundInfo;

// A whole SWF movie in memory: its frames (stored whole), the characters, bitmaps and sounds defined in it, the
// streamed sound, the private palette data and what import cannot carry over. Export builds one frame by frame and
// writes it (SWF version 4, compressed by the writer when asked); import reads a file or the bytes of one, of any
// version, compressed or not. A sprite is a movie too: its own frames, with the characters and sounds of the
// enclosing movie.
//
// Reading stops at the End tag or at the end of the data, whichever comes first; every tag is read within its own
// bounds, and a tag read short or cut leaves the next one where it starts. A frame rectangle without width or height
// is refused like a bad header.
class flaMovie
{
public:
    class Progress
    {
    public:
        virtual ~Progress();
        // The share of the data read; false stops reading (what was read is kept).
        virtual bool Step(float fraction) = 0;
    };

    // The movie being built or written: set by a new movie, cleared by its destructor. A sprite leaves it alone.
    static flaMovie* pCurrentMovie;

    flaMovie();
    virtual ~flaMovie();
    flaMovie(flaMovie const&) = delete;
    flaMovie& operator=(flaMovie const&) = delete;

    // 1 to 100 frames a second; anything else leaves the rate.
    void SetFrameRate(int rate);
    unsigned GetFrameRate() const { return m_frameRate; }
    // Both positive, or nothing changes; sets the aspect ratio too.
    void SetFrameSize(int width, int height);
    void GetFrameSize(int& width, int& height) const;
    double GetAspectRatio() const { return m_aspectRatio; }
    void SetAspectRatio(double ratio) { m_aspectRatio = ratio; }

    void CreateFrames(int count);
    void CreateFrameUpTo(int count);
    // Null outside the frames.
    flaFrame* GetFrame(int index);
    flaFrame const* GetFrame(int index) const;
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    void AssociateCharacterMatrices(flaCharacterMatrices& matrices, int level);

    // Takes the character; answers its id.
    int AddNewCharacter(std::unique_ptr<flaCharacter> character);
    // The first character of the id; null for none and for a negative id. A sprite asks its movie.
    virtual flaCharacter* GetCharacter(int id) const;
    std::size_t GetCharacterCount() const { return m_characters.size(); }
    flaCharacter* GetCharacterAt(std::size_t index) const { return m_characters[index].get(); }
    // One counter hands out the ids of characters, sounds and bitmaps.
    int GetNewCharacterId() { return m_nextCharacterId++; }

    // Takes the sound unless the movie holds it already; gives it an id when it has none; answers its id.
    int AddSound(flaSound* sound);
    bool SoundAlreadyInsert(flaSound const* sound) const;
    // The first sound of the id; null for none and for a negative id. A sprite asks its movie.
    virtual flaSound* GetSound(int id) const;
    std::size_t GetSoundCount() const { return m_sounds.size(); }
    flaSound* GetSoundAt(std::size_t index) const { return m_sounds[index].get(); }
    // Makes sure the frame exists and adds the sound start to it; 1, or 0 for a negative frame.
    int PlaceSoundInFrame(flaSoundInfo const& sound, int frame);

    void AddJPEG(std::unique_ptr<flaBitsJpegBase> bitmap);
    int AddBitsLossless(std::unique_ptr<flaBitsLossless> bitmap);
    int AddBitsLossless2(std::unique_ptr<flaBitsLossless2> bitmap);
    flaJPEGContainer const& GetJPEGs() const { return m_jpegs; }
    // The colour of the first SetBackgroundColor read, shown frames or none.
    std::optional<flaRGBA> GetReadBackground() const { return m_readBackground; }
    std::vector<std::unique_ptr<flaBitsLossless>> const& GetLosslessBitmaps() const { return m_lossless; }
    std::vector<std::unique_ptr<flaBitsLossless2>> const& GetLosslessBitmapsWithAlpha() const { return m_lossless2; }
    // The shared JPEG tables without their last two bytes (the end-of-image marker); negative below 2 bytes.
    int JPEGCopyTableSize() const;
    void JPEGCopyTable(std::uint8_t* out) const;
    void SetJPEGTables(std::vector<std::uint8_t> tables)
    {
        m_jpegTables = std::move(tables);
        m_hasJpegTables = true;
    }
    // Whether the movie has a JPEGTables tag, empty or not.
    bool HasJPEGTables() const { return m_hasJpegTables; }

    // The export font of the face, made with a new id on first use.
    flaFont& getFont(fontInfo const& face);
    // The export font of the face, or of the id (the first of the faces' order); null for none.
    flaFont const* getFont(fontInfo const& face) const;
    flaFont const* getFont(int id) const;
    // Import: a font built from tags (null is ignored), a font tag kept until buildBloatedFonts (the movie takes
    // it; a code other than DefineFont, DefineFont2, DefineFontInfo or DefineFontInfo2 is refused with a line on
    // the error output), and the built fonts.
    void AddFont(flaFont* font);
    void AddImportFont(ImportFont* font, int tagCode);
    // Builds the fonts of the DefineFont and DefineFont2 tags, then completes them with the DefineFontInfo and
    // DefineFontInfo2 tags; the kept tags are released.
    void buildBloatedFonts();
    // The first built font of the id, or null.
    flaFont* getBloatedFont(int id) const;
    std::size_t GetBloatedFontCount() const { return m_bloatedFonts.size(); }
    // Every export font as DefineFont2, in the faces' order.
    void DumpAllFonts(flaDump& writer) const;

    // The movie whose tags define the characters: this one, or the one a sprite belongs to.
    virtual flaMovie& GetRootMovie() { return *this; }
    // Where reports go; a sprite reports into its movie's list.
    virtual flaUnsupported& GetUnsupported() { return m_unsupported; }
    // Whether the id is one of a character that import does not convert (a button, a morph shape, a text field, a
    // video stream): placing one is no damage. A sprite asks its movie.
    virtual bool IsUnconvertedCharacter(int id) const;
    void AddToUnsupportedList(flaUnsupported::UnsupportedElement element);

    // With the palette data flag set, the private tag's palette (made empty on first call); otherwise null.
    flaPalette* GetPaletteInformation();
    flaPalette const* GetExistingPaletteInformation() const;
    void SetPaletteData(bool on) { m_hasPaletteData = on; }

    void ActivateStreamedSoundExport(int samplesPerBlock);
    flaStreamedSound const& GetStreamedSound() const { return m_streamedSound; }
    // The sound of the last stream head read, or null.
    flaSound const* GetStreamSound() const { return m_streamSound.get(); }
    // When frame n's background differs from frame 0's, a transparent full-frame square is placed at depth 1 under
    // a colour transform that paints it that colour.
    void ForceBackgroundColour(int frame);
    // The reverse, for import: a read movie whose background is not white gets a full-frame shape of that colour
    // under every frame's placements (when some frame shows anything), so that a scene's white does not take its
    // place. Runs after reading, in the centred coordinates the read leaves.
    void PlaceReadBackground();
    void ExpandSprites() {}

    // Why the last read gave no movie.
    enum class ReadFailure
    {
        None,
        CannotOpen,    // the file cannot be opened or read
        NotAMovie,     // no SWF signature
        TooShort,      // the header's length leaves no room for a movie
        NoFrameSize,   // the frame has no width or no height
        CannotInflate, // the compressed body does not inflate
        TooLarge,      // the compressed body inflates to more than flaRead::kMaxInflatedLength
        Lzma,          // an LZMA-compressed movie ("ZWS"), which is not read
    };

    // 1 when the header was accepted, whatever the tags held; 0 when the file cannot be opened or read, and
    // GetReadFailure tells why. What the tags showed of damage goes to GetUnsupported.
    int ReadMovieFromFile(PL_FileSpec const& file, Progress* progress);
    // The bytes of a whole file, inflated when compressed.
    int ReadMovieFromBuffer(std::uint8_t const* data, int length, Progress* progress);
    int ReadMovie(flaRead& reader, Progress* progress);
    ReadFailure GetReadFailure() const { return m_readFailure; }
    int DumpMovieToBuffer(flaDump& writer);
    bool DumpMovieToFile(PL_FileSpec const& file, flaDump& writer, bool& compressed);
    // A DoAction of SetTarget "" and StopSounds.
    void BuildAndDumpStopSoundsActionOfMovie(flaDump& writer);

    // Moves the origin to the centre of the frame and bakes the matrix into characters always placed alike.
    virtual int PreProsessStaticCharacters();

protected:
    // A movie that leaves pCurrentMovie alone: a sprite's.
    struct Nested
    {
    };
    explicit flaMovie(Nested);

    // The tags a sprite's frames hold, handled as the movie handles them; false for any other tag.
    bool HandleTimelineTag(int code, flaRead& reader);
    void SetUnitScaleOf(flaRead& reader) const;
    // Keeps the frames the tags showed: a header that counts more frames than the movie holds (a file cut short,
    // or a wrong count) adds none, and a frame begun after the last ShowFrame is never shown.
    void DropUnshownFrames();
    // Notes damage in the movie's report when the reader failed inside a record.
    void NoteRecordDamage(flaRead const& reader);

private:
    // Bitmaps defined again under an id freed by FreeCharacter, and the shapes shown with them. A redefined
    // bitmap takes an id no file can use (above 16 bits); a shape naming its file id is shown as a copy naming
    // the bitmap that id meant when the frame was shown.
    struct BitmapRebinding
    {
        std::set<std::int32_t> freed;
        std::map<std::int32_t, std::int32_t> bound;
        std::map<flaCharacter const*, std::vector<std::int32_t>> shapeBitmaps;
        std::map<std::pair<flaCharacter const*, std::vector<std::int32_t>>, flaCharacter*> copies;
        std::int32_t nextId = 0x10000;
    };
    bool IsBitmapDefined(std::int32_t id) const;
    // Gives a bitmap read under a freed id that is still in use an id of its own.
    void BindRedefinedBitmap(flaBitsBase& bitmap);
    // The character to show in the frame: a copy of a shape naming rebound bitmaps, else the character.
    flaCharacter* WithCurrentBitmaps(flaCharacter* character);
    // The frame the tags being read belong to, made when the header counted fewer (up to the format's 65535).
    flaFrame* CurrentFrame();

    // Where the movie's tags define each character id, gathered before the tags are read: a placement of a
    // character whose definition stands further on (a sprite placing a sprite or a text defined after it, which
    // players resolve when the sprite is placed) reads that definition there and then, and its own turn in the tag
    // loop passes it by.
    struct Definitions
    {
        std::set<std::pair<std::int32_t, std::size_t>> unread; // id and tag start of each definition not yet read
        std::unordered_map<std::size_t, std::int32_t> idAt;    // tag start to id, of every character definition
        std::unordered_set<std::int32_t> ids;                  // every id a tag defines, bitmaps included
        std::unordered_set<std::int32_t> bitmaps;              // the ids bitmap tags define
        std::unordered_set<std::size_t> readAhead;             // tag starts read before their turn
        std::size_t depth = 0;                                 // definitions being read ahead, one inside another
    };
    void IndexDefinitions(flaRead& reader);
    // Whether the tag loop handles the tag that starts there: not when it was read ahead.
    bool TakeTurnOf(std::size_t tagStart);
    // Reads the first definition of the id not yet read, where it stands; false when none is left (or definitions
    // read ahead nest deeper than any walk of the frames descends).
    bool ReadDefinitionAhead(std::int32_t id, flaRead& reader);
    // The character a placement names, its definition read ahead when it stands further on; null when none is to
    // be had.
    flaCharacter* CharacterToPlace(std::int32_t id, flaRead& reader);

    void ParseTags(flaRead& reader, Progress* progress);
    void HandleTag(int code, flaRead& reader);
    void ShowFrame();
    void PlaceObject(flaRead& reader);
    void PlaceObject2(flaRead& reader);
    // Lists the element and keeps the id its tag defines.
    void DefineUnconverted(flaRead& reader, flaUnsupported::UnsupportedElement element);
    // A placement of an id that nothing in the file defines is damage; one of an unconverted character is not, and
    // one of a bitmap or of a sprite inside itself is reported as not imported.
    void PlaceUndefined(int id);
    void StartSound(flaRead& reader);
    void StreamBlock(flaRead& reader);
    void DumpAllBitmap(flaDump& writer) const;

    flaStreamedSound m_streamedSound;
    bool m_hasPaletteData = false;
    int m_currentFrame = 0;
    std::unique_ptr<flaDisplayList> m_displayList;
    std::vector<std::unique_ptr<flaFrame>> m_frames;
    std::vector<std::unique_ptr<flaCharacter>> m_characters;
    // The first character of each id, as a walk of the list in order finds it: a movie places its characters by
    // id thousands of times.
    std::unordered_map<std::int32_t, flaCharacter*> m_characterById;
    std::vector<std::unique_ptr<flaSound>> m_sounds;
    std::vector<std::uint8_t> m_jpegTables;
    flaJPEGContainer m_jpegs;
    std::vector<std::unique_ptr<flaBitsLossless>> m_lossless;
    std::vector<std::unique_ptr<flaBitsLossless2>> m_lossless2;
    unsigned m_frameRate = 24;
    int m_frameWidth = 640;
    int m_frameHeight = 480;
    double m_aspectRatio = 640.0 / 480.0;
    flaUnsupported m_unsupported;
    int m_nextCharacterId = 1;
    std::unique_ptr<flaSound> m_streamSound;
    flaCharacter* m_backgroundCharacter = nullptr;
    flaQDData m_privateData;
    std::map<fontInfo, flaFont> m_fonts;
    std::vector<std::unique_ptr<flaFont>> m_bloatedFonts;
    // DefineFont, DefineFont2, DefineFontInfo and DefineFontInfo2 tags waiting for buildBloatedFonts.
    std::array<std::vector<std::unique_ptr<ImportFont>>, 4> m_importFonts;
    BitmapRebinding m_rebinding;
    std::optional<flaRGBA> m_readBackground;
    bool m_hasJpegTables = false;
    ReadFailure m_readFailure = ReadFailure::None;
    std::set<std::int32_t> m_unconverted;
    Definitions m_definitions;
};
