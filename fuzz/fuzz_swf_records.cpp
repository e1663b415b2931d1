// Feeds arbitrary bytes to the SWF reader and the record readers of the object model: the first byte picks a whole
// file (inflated when compressed, then its header read) or a run of tags. Every tag goes to the reader of its kind,
// every other one to the readers of rectangles, matrices, colour transforms, colours and strings. Each must stop at
// the bounds of the data and of its tag and fail cleanly, never read outside the buffer.
#include "FuzzEntry.h"

#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaQDData.h"
#include "document/swfmodel/flaRead.h"
#include "document/swfmodel/flaSoundInfo.h"
#include "document/swfmodel/flaStrings.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <memory>

namespace fuzz_swf_records {

void ReadGenericRecords(flaRead& reader)
{
    SRECT rect;
    reader.GetRect(&rect);
    flaMatrix matrix;
    matrix.ReadFromFile(reader);
    flaColorXForm transform;
    transform.ReadFromFile(reader, true);
    reader.GetColor(true);
    reader.GetString();
    UT_String text;
    ReadStringUnicode(reader, text);
    ReadStringASCII(reader, text);
    reader.GetSBits(static_cast<long>(reader.GetByte() % 40));
}

void ReadTags(flaRead& reader)
{
    flaQDData privateData;
    for (int code = reader.GetTag(); code != 0; code = reader.GetTag()) {
        std::size_t const end = reader.GetTagEnd();
        switch (code) {
        case 15: {
            flaSoundInfo info;
            info.Read(reader);
            break;
        }
        case flaQDData::kTagCode:
            privateData.Read(reader);
            break;
        default:
            ReadGenericRecords(reader);
            break;
        }
        reader.ClearFailure();
        reader.SetPosition(end);
    }
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_swf_records)(std::uint8_t const* data, std::size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] & 0x80) {
        try {
            std::unique_ptr<flaRead> const reader = flaRead::FromFileImage(data + 1, size - 1);
            std::uint8_t header[8];
            reader->GetHeader(header);
            SRECT frame;
            reader->GetRect(&frame);
            reader->GetWord();
            reader->GetWord();
            ReadTags(*reader);
        } catch (flaRead::dekompressError const&) {
        }
        return 0;
    }
    flaRead reader(static_cast<int>(size - 1), data + 1);
    reader.SetUnitScale(1.0f / 11000);
    ReadTags(reader);
    return 0;
}

} // namespace fuzz_swf_records
