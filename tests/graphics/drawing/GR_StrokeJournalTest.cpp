#include "../support/DrawingTestSupport.h"

#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeJournal.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace DrawingTestSupport;

namespace {

// The journal against a tree by serial, the structure it stands in for, under random edits: strokes journaled in
// creation order and out of it (old strokes after new ones, as erasing or cutting old strokes journals them), erased
// from the front, from the middle and while walked, found, journaled again after leaving, and the whole cleared.
// After every step both hold the same strokes with the same values; walks and the front come in creation order.
class StrokeJournalTest : public ::testing::TestWithParam<uint32_t>
{
protected:
    void SetUp() override
    {
        m_layer = AddLayerOnTop(m_drawing);
        ASSERT_NE(m_layer, nullptr);
        // Few strokes, so that the journal often runs empty at one end while it still holds strokes at the other.
        for (int i = 0; i < 12; ++i) {
            const double x = 3.0 * i;
            m_strokes.push_back(
                std::make_unique<GR_VectorStroke>(MakeStrokeData(MakePolylinePath({{x, 0}, {x, 1}})), m_layer));
        }
    }

    using Model = std::map<uint64_t, std::pair<GR_VectorStroke*, int>>;

    void ExpectSame(GR_StrokeJournal<int>& journal, const Model& model, int step)
    {
        ASSERT_EQ(journal.size(), model.size()) << "step " << step;
        ASSERT_EQ(journal.empty(), model.empty()) << "step " << step;
        for (const auto& stroke : m_strokes) {
            const auto expected = model.find(stroke->GetSerial());
            const int* value = journal.Find(stroke.get());
            if (expected == model.end()) {
                ASSERT_EQ(value, nullptr) << "step " << step;
                ASSERT_FALSE(journal.contains(stroke.get())) << "step " << step;
            } else {
                ASSERT_NE(value, nullptr) << "step " << step;
                ASSERT_EQ(*value, expected->second.second) << "step " << step;
            }
        }
    }

    GR_VectorDrawingObj m_drawing;
    GR_Layer* m_layer = nullptr;
    // In creation order: a higher index is a newer stroke.
    std::vector<std::unique_ptr<GR_VectorStroke>> m_strokes;
};

TEST_P(StrokeJournalTest, HoldsWhatATreeBySerialHoldsInItsOrder)
{
    std::mt19937 random(GetParam());
    GR_StrokeJournal<int> journal;
    Model model;
    auto pick = [&]() -> GR_VectorStroke* {
        return m_strokes[std::uniform_int_distribution<std::size_t>(0, m_strokes.size() - 1)(random)].get();
    };
    // New strokes mostly come after every stroke journaled: a cursor that moves forward, now and then set back.
    std::size_t cursor = 0;
    for (int step = 0; step < 3000; ++step) {
        const int action = std::uniform_int_distribution<int>(0, 99)(random);
        if (action < 45) {
            GR_VectorStroke* stroke = action < 25 && cursor < m_strokes.size() ? m_strokes[cursor++].get() : pick();
            const int value = step + 1;
            journal[stroke] = value;
            model[stroke->GetSerial()] = {stroke, value};
        } else if (action < 65 || (action >= 86 && action < 98)) {
            GR_VectorStroke* stroke = pick();
            journal.erase(stroke);
            model.erase(stroke->GetSerial());
        } else if (action < 73) {
            // Only here and in walks is the journal asked for its order: asking puts it in order.
            if (!model.empty()) {
                ASSERT_EQ(journal.Front().m_stroke, model.begin()->second.first) << "step " << step;
                ASSERT_EQ(journal.Front().m_serial, model.begin()->first) << "step " << step;
                journal.PopFront();
                model.erase(model.begin());
            }
        } else if (action < 79) {
            // A walk that lets every third entry leave and erases the stroke after some of the others.
            std::vector<uint64_t> walked;
            std::vector<uint64_t> expected;
            for (const auto& [serial, entry] : model)
                expected.push_back(serial);
            int visits = 0;
            journal.ForEachInOrder([&](GR_StrokeJournal<int>::Entry& entry) {
                walked.push_back(entry.m_serial);
                ++visits;
                if (visits % 5 == 0) {
                    const auto next = model.upper_bound(entry.m_serial);
                    if (next != model.end()) {
                        journal.erase(next->second.first);
                        expected.erase(std::find(expected.begin(), expected.end(), next->first));
                        model.erase(next);
                    }
                }
                if (visits % 3 == 0) {
                    model.erase(entry.m_serial);
                    return true;
                }
                return false;
            });
            ASSERT_EQ(walked, expected) << "step " << step;
        } else if (action < 81) {
            journal.clear();
            model.clear();
            cursor = std::uniform_int_distribution<std::size_t>(0, m_strokes.size() - 1)(random);
        } else if (action < 86) {
            cursor = std::uniform_int_distribution<std::size_t>(0, m_strokes.size() - 1)(random);
        } else {
            journal.Sort();
        }
        ExpectSame(journal, model, step);
    }
}

// A look-up guesses a stroke's place from its serial's share of the journal's span; the journal holds strokes of
// uneven spacing (runs, long gaps, a single far stroke), and every stroke, held or not, is found or not as it is.
TEST(StrokeJournalLookUp, FindsEveryStrokeWhateverTheSpacingOfTheSerials)
{
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = AddLayerOnTop(drawing);
    ASSERT_NE(layer, nullptr);
    std::vector<std::unique_ptr<GR_VectorStroke>> strokes;
    for (int i = 0; i < 200; ++i)
        strokes.push_back(std::make_unique<GR_VectorStroke>(
            MakeStrokeData(MakePolylinePath({{double(i), 0}, {double(i), 1}})), layer));
    using Held = bool (*)(int);
    const std::vector<std::pair<const char*, Held>> spacings = {
        {"every one", [](int) { return true; }},
        {"every seventh", [](int i) { return i % 7 == 0; }},
        {"a run, a long gap, one far stroke", [](int i) { return i < 20 || i == 199; }},
        {"one far stroke first", [](int i) { return i == 0 || i > 180; }},
        {"squares", [](int i) { int r = 0; while (r * r < i) ++r; return r * r == i; }},
        {"a single stroke", [](int i) { return i == 100; }},
    };
    for (const auto& [name, held] : spacings) {
        GR_StrokeJournal<int> journal;
        for (int i = 0; i < 200; ++i)
            if (held(i))
                journal[strokes[i].get()] = i;
        journal.Sort();
        for (int i = 0; i < 200; ++i) {
            const int* value = journal.Find(strokes[i].get());
            if (held(i)) {
                ASSERT_NE(value, nullptr) << name << ", stroke " << i;
                EXPECT_EQ(*value, i) << name;
            } else {
                EXPECT_EQ(value, nullptr) << name << ", stroke " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StrokeJournalTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

} // namespace
