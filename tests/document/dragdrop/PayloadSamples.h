#pragma once

#include "PayloadTestSupport.h"

#include "foundation/persist/CPersistentObjBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class DD_DragDataStore;
class DD_DragObject;
class DD_DropMode;
class DD_DragLevelDescriptor;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;

// One filled object of every payload class, as the producers make them, for the round-trip, damage and registration
// tests and for the fuzz seeds.
namespace PayloadSamples {

struct Sample
{
    std::string m_name;
    std::uint16_t m_typeId;
    std::function<std::unique_ptr<CPersistentObjBase>()> m_make;
};

// A sample in test output is its name; printed as raw bytes, it would show the padding after the type id, which
// nothing writes (and which memcheck reports).
inline void PrintTo(const Sample& sample, std::ostream* out)
{
    *out << sample.m_name;
}

// Every class of type ids 50 to 75, each once, in id order.
const std::vector<Sample>& All();

// A byte store holding a little content written through its own store.
std::unique_ptr<DD_DragDataStore> MakeDataStore();
// Three columns (vector, sound, peg) with frame runs, each at the depth given, and the matching level list.
std::unique_ptr<DD_DragLevelDescriptorList> MakeLevelDescriptors(int depth = 2);
std::unique_ptr<DD_DragLevelList> MakeLevels();

// A level descriptor without runs of the kind named by one letter: Peg, Effect, paRameter group, Vector, Bitmap,
// Sound, Camera, Media link.
std::unique_ptr<DD_DragLevelDescriptor> LevelDescriptorOfKind(char kind, int depth);

// A payload as a payload stream lays it out: the drop mode, the data version, then the descriptor and the data
// object as typed objects written at the data version (at the store's own, 53, when the data version is 0).
PayloadTest::Bytes WritePayloadStream(const DD_DragObject& payload, const DD_DropMode& mode);

} // namespace PayloadSamples
