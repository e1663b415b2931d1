// The SWF writer and reader over 50 MB of mixed bit fields, whole integers, matrix and colour-transform records and
// raw chunks, beside zlib's compress of the same bytes in the same program (the work a compressed export adds).
// Prints how many times the compression's time writing and reading take; the budget is at most 1 for writing.
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaRead.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

// Writes a random but repeatable plan of values through flaDump and reads the bytes back through
// flaRead. ThePlan() holds the values and their bit widths, and TheImage() caches the bytes of one
// write as the input for both the reader and zlib. The reader takes the field widths from the
// plan, so WritePlan and the loop in BM_SwfRead must make matching calls in the same order. One
// differing width or a misplaced chunk would put everything after it out of step.
constexpr std::size_t kTargetBytes = 50u * 1024 * 1024;
constexpr std::size_t kChunkBytes = 1024;
constexpr int kFieldsPerUnit = 8;

// One unit of the mix: packed fields, two whole integers, a matrix, a colour transform; every 16th unit a chunk.
struct Unit
{
    std::int32_t fields[kFieldsPerUnit];
    int widths[kFieldsPerUnit];
    std::uint16_t word;
    std::uint32_t doubleWord;
    flaMatrix matrix;
    flaColorXForm transform;
};

struct Plan
{
    std::vector<Unit> units;
    std::vector<std::uint8_t> chunk;
};

Plan const& ThePlan()
{
    // Built on the first call and then shared, so the writer and the reader see identical values.
    static Plan const plan = [] {
        Plan p;
        std::mt19937 random(9);
        std::uniform_int_distribution<int> width(1, 17);
        std::uniform_real_distribution<float> term(-3, 3);
        p.chunk.resize(kChunkBytes);
        // The chunk holds only values from 0 to 6, so it compresses far better than the random
        // fields around it.
        for (std::uint8_t& byte : p.chunk)
            byte = static_cast<std::uint8_t>(random() % 7);
        // About 90 bytes a unit.
        std::size_t const units = kTargetBytes / 90;
        // 52428800 / 90 gives 582542 units. The chunk after every 16th unit averages 1024 / 16 =
        // 64 bytes a unit.
        p.units.resize(units);
        for (Unit& unit : p.units) {
            for (int index = 0; index < kFieldsPerUnit; ++index) {
                unit.widths[index] = width(random);
                // The mask keeps the value within its width: 5 bits give 0 to 31, and the widest,
                // 17 bits, gives at most 131071. A larger value would not survive the round trip.
                unit.fields[index] = static_cast<std::int32_t>(random() & ((1u << unit.widths[index]) - 1));
            }
            unit.word = static_cast<std::uint16_t>(random());
            unit.doubleWord = random();
            unit.matrix = flaMatrix(term(random), 0, 0, term(random), term(random), term(random));
            unit.transform = flaColorXForm(static_cast<std::int16_t>(random() % 512), 256, 256, 256,
                                           static_cast<std::int16_t>(random() % 255), 0, 0, 0);
        }
        return p;
    }();
    return plan;
}

void WritePlan(flaDump& writer)
{
    Plan const& plan = ThePlan();
    std::size_t index = 0;
    for (Unit const& unit : plan.units) {
        for (int field = 0; field < kFieldsPerUnit; ++field)
            writer.Bits(unit.fields[field], unit.widths[field]);
        writer.DataU16(unit.word);
        writer.DataU32(unit.doubleWord);
        unit.matrix.DumpInFile(writer);
        unit.transform.DumpInFile(writer);
        // index is incremented before the test, so chunks follow the 16th, 32nd and later
        // multiples, never the first unit. BM_SwfRead counts the same way.
        if (++index % 16 == 0)
            writer.ChunkDump(plan.chunk.data(), plan.chunk.size());
    }
    // The last record may end inside a byte, so the byte is completed before callers ask for the
    // size or the buffer.
    writer.PadLastByte();
}

std::vector<std::uint8_t> const& TheImage()
{
    static std::vector<std::uint8_t> const image = [] {
        flaDump writer(550);
        WritePlan(writer);
        return writer.GetBuffer();
    }();
    return image;
}

void BM_SwfWrite(benchmark::State& state)
{
    // Generates the plan outside the timing.
    ThePlan();
    for (auto _ : state) {
        flaDump writer(550);
        WritePlan(writer);
        benchmark::DoNotOptimize(writer.GetSize());
    }
    // The image is requested only after the loop, so the extra write that may build it is not
    // timed. Each pass writes the same plan, so its size stands for every pass.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TheImage().size()));
}

void BM_SwfRead(benchmark::State& state)
{
    Plan const& plan = ThePlan();
    std::vector<std::uint8_t> const& image = TheImage();
    // One buffer serves all the passes, which keeps its allocation out of the timing.
    std::vector<std::uint8_t> chunk(kChunkBytes);
    for (auto _ : state) {
        flaRead reader(static_cast<int>(image.size()), image.data());
        // 11000 is 20 times the 550 given to the writer.
        reader.SetUnitScale(1.0f / 11000);
        std::uint64_t sum = 0;
        std::size_t index = 0;
        for (Unit const& unit : plan.units) {
            for (int field = 0; field < kFieldsPerUnit; ++field)
                sum += reader.GetBits(unit.widths[field]);
            sum += reader.GetWord();
            sum += reader.GetDWord();
            flaMatrix matrix;
            matrix.ReadFromFile(reader);
            flaColorXForm transform;
            transform.ReadFromFile(reader, true);
            sum += static_cast<std::uint64_t>(matrix.tx) + static_cast<std::uint64_t>(transform.GetAdd()[0]);
            if (++index % 16 == 0)
                reader.GetNBytes(chunk.size(), chunk.data());
        }
        // Tested once a pass, after the last unit, so a reader that ran dry midway is noticed only
        // here.
        if (reader.Failed())
            state.SkipWithError("the reader ran out of data");
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}

void BM_ZlibCompress(benchmark::State& state)
{
    std::vector<std::uint8_t> const& image = TheImage();
    // compressBound gives the worst-case size, so compress cannot run out of room.
    std::vector<std::uint8_t> compressed(compressBound(static_cast<uLong>(image.size())));
    for (auto _ : state) {
        // compress takes the capacity in length and overwrites it with the compressed size, so it
        // has to be set again in each pass.
        uLongf length = static_cast<uLongf>(compressed.size());
        compress(compressed.data(), &length, image.data(), static_cast<uLong>(image.size()));
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}

// A fixed count adds /iterations:3 to the benchmark's name. Changing the 3 means changing the
// names looked up in main as well.
BENCHMARK(BM_SwfWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SwfRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZlibCompress)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        double const compress = reporter.TimeOf("BM_ZlibCompress/iterations:3");
        // Covers a run in which zlib's time is not available, for example when a filter leaves
        // that benchmark out.
        if (compress <= 0)
            return;
        std::printf("%zu bytes. Writing takes %.3f and reading %.3f times zlib's compress of the same bytes "
                    "(budget for writing: 1)\n",
                    TheImage().size(), reporter.TimeOf("BM_SwfWrite/iterations:3") / compress,
                    reporter.TimeOf("BM_SwfRead/iterations:3") / compress);
    });
}
