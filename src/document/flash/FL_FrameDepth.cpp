/*
 * Works out which scene level each object of a frame goes to. BuildMasterDepth collects the frames
 * that show as many objects as there are levels and keeps the most typical stacking order as the
 * master. PrepareFrameDepth then rebuilds the map from place to level for one frame, using the
 * master positions to shift objects upwards. The lookups answer from that map, so they are about
 * the frame prepared last.
 */
#include "document/flash/FL_FrameDepth.h"

#include "document/flash/FL_FlashImportCharacter.h"
#include "document/swfmodel/flaCharacter.h"
#include "document/swfmodel/flaCharacterInfoIterator.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMovie.h"

#include <algorithm>

namespace FL_FrameDepthDetail {

// GetLevel and FindDepthLevel return this by reference, so it has to be an object that lives as
// long as the program.
DopeSheetLevelId const kNoLevel = kNoLevelId;

// Every candidate's character ids replaced by dense numbers, so that counting needs arrays, not maps.
std::vector<std::vector<std::uint32_t>> DenseIds(std::vector<std::vector<unsigned int>> const& frames,
                                                 std::size_t& distinct)
{
    std::unordered_map<unsigned int, std::uint32_t> numbers;
    std::vector<std::vector<std::uint32_t>> dense(frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
        dense[f].reserve(frames[f].size());
        // The map's size is read before the insertion, so a new id gets the next free number and a
        // known one keeps its own: 40, 7, 40 becomes 0, 1, 0.
        for (unsigned int id : frames[f])
            dense[f].push_back(numbers.try_emplace(id, static_cast<std::uint32_t>(numbers.size())).first->second);
    }
    distinct = numbers.size();
    return dense;
}

} // namespace FL_FrameDepthDetail

FL_FrameDepthObjects::~FL_FrameDepthObjects() = default;

void FL_FrameDepthDrawing::ListObjects(std::vector<ObjectDepthTag>& tags, flaFrame const& frame) const
{
    tags.reserve(tags.size() + frame.GetCharacterCount());
    for (flaCharacterInfoIterator walk(frame.CharacterBeginIter()); !walk.End(); walk.Next()) {
        flaCharacter const* const character = walk->GetCharacter();
        // The step count includes characters that Takes turns down, so the places of the listed
        // objects can have gaps.
        if (m_characters->Takes(walk))
            tags.push_back({static_cast<std::uint32_t>(character->GetId()), walk.GetStepCount()});
    }
}

unsigned int FL_FrameDepthDrawing::ObjectCount(flaFrame const& frame) const
{
    unsigned int count = 0;
    // This has to apply the same test as ListObjects, because ListFrames picks frames by this
    // count and then lists their objects.
    for (flaCharacterInfoIterator walk(frame.CharacterBeginIter()); !walk.End(); walk.Next())
        count += m_characters->Takes(walk) ? 1 : 0;
    return count;
}

void BuildFrameDepth(std::vector<unsigned int>& order, flaFrame const&,
                     std::vector<FL_FrameDepthObjects::ObjectDepthTag>& tags)
{
    // The caller's tags are sorted in place, so that afterwards order[i] and tags[i] are the same
    // object; PrepareFrameDepth relies on this.
    std::stable_sort(tags.begin(), tags.end(), [](auto const& a, auto const& b) { return a.place < b.place; });
    order.clear();
    order.reserve(tags.size());
    for (auto const& tag : tags)
        order.push_back(tag.characterId);
}

void ListFrames(std::vector<std::vector<unsigned int>>& frames, flaMovie const& movie, unsigned int count,
                FL_FrameDepthObjects const* objects)
{
    for (int index = 0; index < movie.GetFrameCount(); ++index) {
        flaFrame const& frame = *movie.GetFrame(index);
        if (objects->ObjectCount(frame) != count)
            continue;
        std::vector<FL_FrameDepthObjects::ObjectDepthTag> tags;
        objects->ListObjects(tags, frame);
        std::vector<unsigned int> order;
        BuildFrameDepth(order, frame, tags);
        frames.push_back(std::move(order));
    }
}

// Scoring every candidate against every other costs F² · L. The score of p is the sum over its positions i of how
// many candidates hold p[i] at i, so counting each position's characters once gives the same scores in F · L.
void FindMasterFrame(std::vector<unsigned int>& master, std::vector<std::vector<unsigned int>> const& frames)
{
    if (frames.empty())
        return;
    std::size_t distinct = 0;
    std::vector<std::vector<std::uint32_t>> const dense = FL_FrameDepthDetail::DenseIds(frames, distinct);
    std::size_t length = 0;
    for (auto const& order : dense)
        length = std::max(length, order.size());
    std::vector<std::uint64_t> scores(dense.size(), 0);
    std::vector<std::uint32_t> counts(distinct, 0);
    for (std::size_t i = 0; i < length; ++i) {
        for (auto const& order : dense)
            if (i < order.size())
                ++counts[order[i]];
        // Scoring waits until the whole position is counted. For the orders (1, 2), (1, 2), (2, 1)
        // the scores are 2 + 2 = 4, 4 and 1 + 1 = 2, so the first order wins.
        for (std::size_t f = 0; f < dense.size(); ++f)
            if (i < dense[f].size())
                scores[f] += counts[dense[f][i]];
        // Only the entries touched at this position are reset, which is cheaper than clearing the
        // whole array when there are many characters.
        for (auto const& order : dense)
            if (i < order.size())
                counts[order[i]] = 0;
    }
    std::size_t const best = static_cast<std::size_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
    master = frames[best];
}

void FL_FrameDepth::BuildMasterDepth(flaMovie const& movie, FL_FrameDepthObjects const* objects)
{
    std::vector<std::vector<unsigned int>> frames;
    ListFrames(frames, movie, static_cast<unsigned int>(m_levels->size()), objects);
    FindMasterFrame(m_master, frames);
    m_masterPosition.clear();
    // A character shown twice keeps its lower position, as try_emplace leaves an existing entry
    // alone.
    for (std::size_t n = 0; n < m_master.size(); ++n)
        m_masterPosition.try_emplace(m_master[n], static_cast<unsigned int>(n));
}

void FL_FrameDepth::PrepareFrameDepth(flaFrame const& frame, FL_FrameDepthObjects const* objects)
{
    m_currentMap.clear();
    std::vector<FL_FrameDepthObjects::ObjectDepthTag> tags;
    objects->ListObjects(tags, frame);
    std::vector<unsigned int> order;
    BuildFrameDepth(order, frame, tags);
    std::size_t const levelCount = m_levels->size();
    // A frame with more objects than levels (a level the scene refused) has none to spare; its top objects get none.
    std::size_t spare = levelCount > tags.size() ? levelCount - tags.size() : 0;
    std::size_t shift = 0;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (spare != 0) {
            auto const found = m_masterPosition.find(order[i]);
            if (found != m_masterPosition.end() && found->second > i) {
                // With four levels and one object whose master position is 3, spare is 3 and the
                // object moves from 0 to level 3. The shift also carries the objects above it, so
                // two objects never share a level, and spare keeps the top one within the list.
                std::size_t const take = std::min<std::size_t>(found->second - i, spare);
                spare -= take;
                shift += take;
            }
        }
        std::size_t const level = i + shift;
        // The key is the place and not i, because callers know an object by its place in the
        // display walk.
        if (level < levelCount)
            m_currentMap[static_cast<std::uint32_t>(tags[i].place)] = static_cast<unsigned int>(level);
    }
}

int FL_FrameDepth::FindLevelIndex(unsigned int place) const
{
    auto const found = m_currentMap.find(place);
    return found == m_currentMap.end() ? -1 : static_cast<int>(found->second);
}

DopeSheetLevelId const& FL_FrameDepth::FindDepthLevel(unsigned int place) const
{
    int const index = FindLevelIndex(place);
    return index < 0 ? FL_FrameDepthDetail::kNoLevel : GetLevel(static_cast<unsigned int>(index));
}

DopeSheetLevelId const& FL_FrameDepth::GetLevel(unsigned int index) const
{
    // The reference points into the caller's own vector, which must outlive this object.
    return index < m_levels->size() ? (*m_levels)[index] : FL_FrameDepthDetail::kNoLevel;
}
