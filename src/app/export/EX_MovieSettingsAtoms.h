#pragma once

#include "graphics/imagecodec/QT_AtomContainer.h"

#include <QByteArray>

#include <cstdint>

// Reading and changing the atoms of a movie format's settings, whose numbers are big-endian. An outer type of 0 is
// the container's top level.
namespace EX_MovieSettingsAtoms {

// The data of the atom (id 1) when it exists with that size; null otherwise.
QByteArray const* Find(QT_AtomContainer const& settings, QT_OSType outer, QT_OSType inner, int size);
// Replaces the data of an atom that exists; a missing one stays missing.
void Set(QT_AtomContainer& settings, QT_OSType outer, QT_OSType inner, QByteArray const& data);
std::uint32_t GetBig(QByteArray const& bytes, int at, int size);
void PutBig(QByteArray& bytes, int at, std::uint32_t value, int size);
// A whole number as the 16.16 fixed-point bytes of a rate or size atom.
QByteArray Fixed(int value);

} // namespace EX_MovieSettingsAtoms
