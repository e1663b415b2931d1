#pragma once

#include "document/swfmodel/flaBoundingBox.h"
#include "document/swfmodel/flaCharacterBase.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaSubGeometry.h"

#include <map>
#include <memory>
#include <vector>

class flaGeometryCurrentParserVariable;
class flaRead;

// A shape character: parts, each with its own style arrays and strokes, written as one DefineShape3 tag. Shapes
// built for export are in frame widths; a shape read from a movie keeps its tag unparsed and is expanded on demand
// (BuildBloated) into the same parts in model units.
//
// Writing rounds every point to twips (halves away from zero), leaves out strokes that draw nothing and edges of no
// length, and splits an edge whose delta does not fit the record (beyond 65535 twips): straight edges into equal
// pieces, curves at their middle until each piece fits.
class flaGeometry : public flaCharacterBase
{
public:
    // An export shape: no parts, an empty box, colours with alpha.
    explicit flaGeometry(std::int32_t id);
    // A shape read from its tag: `reader` stands after the id; the rest of the tag is kept for BuildBloated, with
    // the reader's unit scale, and the reader ends at the tag's end. `alpha` tells DefineShape3 from the older tags.
    flaGeometry(std::int32_t id, flaRead& reader, bool alpha);
    // The read shape again under a new id, its bitmap fills naming other bitmaps: an id found in `bitmapIds` is
    // replaced by the id it maps to. Its colours keep the keys of the read shape's, under which the movie's palette
    // information names them (the new id is beyond what a key holds).
    flaGeometry(std::int32_t id, flaGeometry const& read, std::map<std::int32_t, std::int32_t> bitmapIds);
    ~flaGeometry() override;

    void SetTransformation(flaMatrix const& matrix) override;
    void DumpCharacterInFile(flaDump& writer) const override;

    // A new part chained after the last one.
    flaSubGeometry* AddChildGeometry();
    std::size_t GetPartCount() const { return m_parts.size(); }
    flaSubGeometry* GetPart(std::size_t index) const { return m_parts[index].get(); }

    void UpdateBBox(flaStroke const& stroke);
    void UpdateBBox(flaPoint const& point) { m_box.Add(point); }
    flaBoundingBox const& GetBoundingBox() const { return m_box; }
    // The widest line style of all parts; 0 when there is none or only hairlines.
    float GetMaxLineWidth() const;
    // Maps the points of every part (widening the box) and transforms every colour.
    void Transform(flaMatrix const& matrix);

    bool HasAlpha() const { return m_alpha; }
    bool HasTransformation() const { return m_hasTransformation; }
    flaMatrix const& GetTransformation() const { return m_transformation; }
    flaRead* GetStoredTag() const { return m_storedTag.get(); }
    // The character id the keys of the shape's read colours take: its own, or that of the shape it copies.
    std::int32_t GetKeyId() const { return m_keyId; }
    // The bitmap a fill of the stored tag naming `id` shows.
    std::int32_t BoundBitmapId(std::int32_t id) const;
    // Every bitmap the fills of the stored tag name, each once, in increasing order (expands and drops the parts).
    std::vector<std::int32_t> ReadBitmapIds();

    // Whether the last expansion met gradients whose spread or interpolation mode is not the plain one (padded
    // ends, colours mixed as stored): they are drawn as plain gradients, which the import report tells.
    bool DrewGradientModesPlain() const { return m_gradientModesDrawnPlain; }
    void NoteGradientModesDrawnPlain() { m_gradientModesDrawnPlain = true; }

    // Expands the stored tag into parts (again from its start, dropping earlier parts), then applies the
    // transformation when one is set. Records are read while the tag holds them: a cut tag keeps what was read.
    void BuildBloated();
    void DestroyBloated();
    // Reads one shape record at the position (x, y) in twips; true at the end record.
    bool ParseShapeRecord(std::int32_t& x, std::int32_t& y, bool alpha, flaRead& reader,
                          flaGeometryCurrentParserVariable& state);

protected:
    // Parses shape records from the reader into the parts, starting with the first, until the end record or a
    // read past the data; the stroke being gathered is kept.
    void ParseRecords(flaRead& reader, flaSubGeometry* first, int fillBits, int lineBits, bool alpha);

private:
    std::vector<std::unique_ptr<flaSubGeometry>> m_parts;
    std::unique_ptr<flaRead> m_storedTag;
    flaBoundingBox m_box;
    bool m_alpha = true;
    flaMatrix m_transformation;
    bool m_hasTransformation = false;
    std::map<std::int32_t, std::int32_t> m_bitmapIds;
    std::int32_t m_keyId;
    bool m_gradientModesDrawnPlain = false;
};
