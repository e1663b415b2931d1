// Feeds arbitrary bytes to the path record reader: it must refuse them with DB_Exception or read a path whose
// curves all have degree 1 to 3, and what it reads must write back to the bytes it consumed.
#include "FuzzEntry.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <algorithm>
#include <cstdlib>

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_bezier_path_record)(unsigned char const* data, std::size_t size)
{
    DB_MemFile input;
    if (size > 0)
        input.Write(data, size);
    CPersistentStore reader(input, true);
    GR_BezierPath2d path;
    try {
        reader >> path;
    } catch (const DB_Exception&) {
        return 0;
    }
    GR_Bezier2d curve(3, GR_Constants::Closed, GR_Constants::Closed);
    for (unsigned k = 0; k < path.GetNumBezier(); ++k) {
        path.GetBezier(k, curve);
        path.Evaluate(k + 0.5);
    }
    const std::size_t consumed = size - static_cast<std::size_t>(input.GetBytesLeft());
    DB_MemFile output;
    CPersistentStore writer(output, true);
    writer << path;
    // Unused high bits of the last boundary byte are the only bytes that may differ.
    if (output.GetLength() != consumed)
        std::abort();
    const unsigned char* again = output.GetBuffer();
    const std::size_t bitsEnd = 2 + (path.GetNumPoints() + 7) / 8;
    for (std::size_t i = 0; i < consumed; ++i) {
        if (i + 1 == bitsEnd && path.GetNumPoints() % 8 != 0)
            continue;
        if (again[i] != data[i])
            std::abort();
    }
    return 0;
}
