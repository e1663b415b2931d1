// Feeds arbitrary bytes to the movie reader as a whole file (inflated when compressed), then does what import does
// with a movie: expands every shape, walks the leaves and sounds of every frame, and asks every JPEG bitmap for its
// data. Nothing may read outside the data, run without end or grow without bound.
#include "FuzzEntry.h"

#include "document/swfmodel/flaCharacterInfoIterator.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"

#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_swf_movie)(std::uint8_t const* data, std::size_t size)
{
    // The reader reports refused headers on the standard output; the fuzzer has no use for them.
    static bool const quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    flaMovie movie;
    if (!movie.ReadMovieFromBuffer(data, static_cast<int>(size), nullptr))
        return 0;
    for (std::size_t index = 0; index < movie.GetCharacterCount(); ++index) {
        if (auto* const shape = dynamic_cast<flaGeometry*>(movie.GetCharacterAt(index))) {
            shape->BuildBloated();
            shape->DestroyBloated();
        }
    }
    for (int index = 0; index < movie.GetFrameCount(); ++index) {
        flaFrame const& frame = *movie.GetFrame(index);
        for (flaCharacterInfoIterator leaf(frame.CharacterBeginIter()); !leaf.End(); leaf.Next()) {
            flaCharacterInfoIterator::Holder<flaMatrix> matrix;
            leaf.GetMatrix(matrix);
        }
        std::vector<flaSoundInfo const*> sounds;
        frame.GetAllSoundEvent(sounds);
    }
    for (std::size_t index = 0; index < movie.GetJPEGs().size(); ++index) {
        flaBitsJpegBase::JPEGData jpeg;
        movie.GetJPEGs()[index]->InitJpegData(jpeg);
    }
    return 0;
}
