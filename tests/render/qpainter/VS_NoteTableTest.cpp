#include "render/qpainter/VS_CanvasCGPrints.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

struct Note
{
    std::uint64_t value = 0;
};

// Checks that the table holds exactly the model's keys with their notes and frames, and that a key the model lacks is
// not found.
void ExpectHolds(VS_NoteTable<Note>& table, const std::map<std::uint64_t, std::pair<Note*, std::uint64_t>>& model,
                 std::uint64_t missing)
{
    ASSERT_EQ(table.Size(), model.size());
    for (const auto& [key, held] : model) {
        auto* slot = table.Find(key);
        ASSERT_NE(slot, nullptr) << key;
        EXPECT_EQ(slot->note.get(), held.first) << key;
        EXPECT_EQ(slot->note->value, key * 3) << key;
        EXPECT_EQ(slot->lastFrame, held.second) << key;
    }
    if (!model.contains(missing))
        EXPECT_EQ(table.Find(missing), nullptr) << missing;
    std::size_t visited = 0;
    table.ForEach([&](const auto& slot) {
        ++visited;
        EXPECT_TRUE(model.contains(slot.key)) << slot.key;
    });
    EXPECT_EQ(visited, model.size());
}

// Notes made, met, let go one by one and by age, in random order over few keys (so that slots let go lie between a
// key's home and its slot, and the table grows and is rebuilt many times): every note is found where it was made, none
// that was let go is found, and a key made again gets a new note.
TEST(VS_NoteTable, FindsEveryNoteKeptWhereItWasMadeThroughGrowthAndNotesLetGo)
{
    for (const unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        std::mt19937_64 random(seed);
        VS_NoteTable<Note> table;
        std::map<std::uint64_t, std::pair<Note*, std::uint64_t>> model;
        // Keys from a small range collide in the table's slots; some at 0 and at the top of the range.
        std::uniform_int_distribution<std::uint64_t> keys(0, 300);
        std::uniform_int_distribution<int> action(0, 99);
        for (std::uint64_t frame = 1; frame <= 4000; ++frame) {
            const std::uint64_t key = keys(random) * 0x100000001ull;
            const int what = action(random);
            if (what < 55) {
                auto& slot = table.Emplace(key);
                if (!model.contains(key)) {
                    EXPECT_EQ(slot.note->value, 0u);
                    slot.note->value = key * 3;
                }
                EXPECT_EQ(slot.key, key);
                slot.lastFrame = frame;
                model[key] = {slot.note.get(), frame};
            } else if (what < 85) {
                if (auto* slot = table.Find(key)) {
                    table.Erase(*slot);
                    model.erase(key);
                }
            } else if (what < 88) {
                table.EraseIf([&](const auto& slot) { return slot.lastFrame + 40 < frame; });
                std::erase_if(model, [&](const auto& entry) { return entry.second.second + 40 < frame; });
            }
            ExpectHolds(table, model, keys(random) * 0x100000001ull);
            if (testing::Test::HasFailure())
                return;
        }
        table.Clear();
        EXPECT_EQ(table.Size(), 0u);
        EXPECT_EQ(table.Find(model.empty() ? 0 : model.begin()->first), nullptr);
    }
}

} // namespace
