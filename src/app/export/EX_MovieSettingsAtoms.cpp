/*
 * Finds, replaces and converts the big-endian bytes of settings atoms, reached by one or two atom
 * types from the container's top level.
 */
#include "app/export/EX_MovieSettingsAtoms.h"

namespace EX_MovieSettingsAtoms {

QByteArray const* Find(QT_AtomContainer const& settings, QT_OSType outer, QT_OSType inner, int size)
{
    QT_Atom const parent = outer == 0 ? 0 : settings.FindChildByID(0, outer, 1);
    // Without this return a missing outer atom, also 0, would pass for the top level, and the
    // inner type would be looked up there.
    if (outer != 0 && parent == 0)
        return nullptr;
    QByteArray const* data = settings.GetData(settings.FindChildByID(parent, inner, 1));
    return data && data->size() == size ? data : nullptr;
}

void Set(QT_AtomContainer& settings, QT_OSType outer, QT_OSType inner, QByteArray const& data)
{
    QT_Atom const parent = outer == 0 ? 0 : settings.FindChildByID(0, outer, 1);
    if (outer == 0 || parent != 0)
        settings.SetData(settings.FindChildByID(parent, inner, 1), data.constData(),
                         static_cast<unsigned long>(data.size()));
}

std::uint32_t GetBig(QByteArray const& bytes, int at, int size)
{
    // The first byte is the highest: 0x01 0x2C gives 1 * 256 + 44 = 300.
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

void PutBig(QByteArray& bytes, int at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * (size - 1 - i))) & 0xFF);
}

QByteArray Fixed(int value)
{
    QByteArray data(4, '\0');
    // The whole part fills the upper two bytes: 25 becomes 00 19 00 00.
    PutBig(data, 0, std::uint32_t(value) << 16, 4);
    return data;
}

} // namespace EX_MovieSettingsAtoms
