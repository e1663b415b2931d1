// Feeds arbitrary bytes to the shape parser as the body of a shape tag after its id (the first byte picks
// DefineShape3's colours with alpha or the older tags' without), expands it twice, and writes the expanded shape
// again: the parser must stop at the end of the tag whatever its counts and indexes say, a second expansion must
// give the same parts, and whatever was expanded must write.
#include "FuzzEntry.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaRead.h"

#include <cstdint>
#include <cstdlib>

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_swf_shape)(std::uint8_t const* data, std::size_t size)
{
    if (size < 1)
        return 0;
    bool const alpha = (data[0] & 1) != 0;
    flaRead reader(static_cast<int>(size - 1), data + 1);
    reader.SetUnitScale(1.0f / 11000);
    flaGeometry shape(1, reader, alpha);
    shape.BuildBloated();
    std::size_t const parts = shape.GetPartCount();
    std::size_t const strokes = parts > 0 ? shape.GetPart(0)->GetStrokes().size() : 0;
    shape.BuildBloated();
    if (shape.GetPartCount() != parts || (parts > 0 && shape.GetPart(0)->GetStrokes().size() != strokes))
        std::abort();
    flaDump writer(550);
    shape.DumpCharacterInFile(writer);
    shape.DestroyBloated();
    return 0;
}
