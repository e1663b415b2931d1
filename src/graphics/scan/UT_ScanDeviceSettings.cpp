#include "graphics/scan/UT_ScanDeviceSettings.h"

#include <sane/saneopts.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

// Option lists longer than these are taken for faults.
constexpr SANE_Int kMaxOptions = 10000;
constexpr SANE_Int kMaxListLength = 4096;
constexpr SANE_Int kMaxStringSize = 64 * 1024;

UT_String FromSane(SANE_String_Const text)
{
    return text ? UT_String(text) : UT_String();
}

bool IsUsable(SANE_Option_Descriptor const* descriptor)
{
    return descriptor && descriptor->name && SANE_OPTION_IS_ACTIVE(descriptor->cap) &&
           SANE_OPTION_IS_SETTABLE(descriptor->cap) && (descriptor->cap & SANE_CAP_SOFT_DETECT);
}

bool IsNumber(SANE_Option_Descriptor const* descriptor)
{
    return (descriptor->type == SANE_TYPE_INT || descriptor->type == SANE_TYPE_FIXED) &&
           descriptor->size == static_cast<SANE_Int>(sizeof(SANE_Word));
}

bool IsString(SANE_Option_Descriptor const* descriptor)
{
    return descriptor->type == SANE_TYPE_STRING && descriptor->size > 0 && descriptor->size <= kMaxStringSize;
}

double FromWord(SANE_Option_Descriptor const* descriptor, SANE_Word word)
{
    return descriptor->type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : double(word);
}

SANE_Word ToWord(SANE_Option_Descriptor const* descriptor, double value)
{
    if (std::isnan(value))
        value = 0;
    if (descriptor->type == SANE_TYPE_FIXED)
        return SANE_FIX(std::clamp(value, -32767.0, 32767.0));
    return static_cast<SANE_Word>(std::lround(std::clamp(value, -2147483647.0, 2147483647.0)));
}

// The device's options. Every descriptor is fetched, since some drivers
// refuse to set an option whose descriptor was not asked for first.
struct DeviceOptions
{
    std::vector<SANE_Option_Descriptor const*> m_descriptors; // index = option number

    DeviceOptions(PL_Sane& sane, SANE_Handle handle)
    {
        m_descriptors.push_back(nullptr); // option 0 is the option count
        for (SANE_Int option = 1; option < kMaxOptions; ++option) {
            SANE_Option_Descriptor const* descriptor = sane.GetOptionDescriptor(handle, option);
            if (!descriptor)
                break;
            m_descriptors.push_back(descriptor);
        }
    }

    SANE_Int Find(char const* name) const
    {
        for (size_t option = 1; option < m_descriptors.size(); ++option) {
            SANE_Option_Descriptor const* descriptor = m_descriptors[option];
            if (IsUsable(descriptor) && std::strcmp(descriptor->name, name) == 0)
                return static_cast<SANE_Int>(option);
        }
        return 0;
    }
};

bool ReadString(PL_Sane& sane, SANE_Handle handle, SANE_Int option, SANE_Option_Descriptor const* descriptor,
                UT_String& value)
{
    if (!IsString(descriptor))
        return false;
    // One byte more than the driver may write, so the text always ends.
    std::vector<char> buffer(static_cast<size_t>(descriptor->size) + 1, '\0');
    if (sane.ControlOption(handle, option, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) != SANE_STATUS_GOOD)
        return false;
    value = UT_String::FromUTF8(std::string_view(buffer.data(), strnlen(buffer.data(), buffer.size())));
    return true;
}

void ReadChoice(PL_Sane& sane, SANE_Handle handle, SANE_Int option, SANE_Option_Descriptor const* descriptor,
                bool& present, std::vector<UT_String>& choices, UT_String& value)
{
    if (descriptor->constraint_type != SANE_CONSTRAINT_STRING_LIST || !descriptor->constraint.string_list)
        return;
    if (!ReadString(sane, handle, option, descriptor, value))
        return;
    choices.clear();
    for (SANE_Int i = 0; i < kMaxListLength && descriptor->constraint.string_list[i]; ++i)
        choices.push_back(FromSane(descriptor->constraint.string_list[i]));
    present = true;
}

void ReadRange(PL_Sane& sane, SANE_Handle handle, SANE_Int option, SANE_Option_Descriptor const* descriptor,
               UT_ScanOptions::Range& range)
{
    if (!IsNumber(descriptor))
        return;
    SANE_Word word = 0;
    if (sane.ControlOption(handle, option, SANE_ACTION_GET_VALUE, &word, nullptr) != SANE_STATUS_GOOD)
        return;
    range.m_value = FromWord(descriptor, word);
    range.m_choices.clear();
    range.m_minimum = std::numeric_limits<double>::lowest();
    range.m_maximum = std::numeric_limits<double>::max();
    if (descriptor->constraint_type == SANE_CONSTRAINT_RANGE && descriptor->constraint.range) {
        range.m_minimum = FromWord(descriptor, descriptor->constraint.range->min);
        range.m_maximum = FromWord(descriptor, descriptor->constraint.range->max);
    } else if (descriptor->constraint_type == SANE_CONSTRAINT_WORD_LIST && descriptor->constraint.word_list) {
        const SANE_Int count = std::clamp<SANE_Int>(descriptor->constraint.word_list[0], 0, kMaxListLength);
        for (SANE_Int i = 1; i <= count; ++i)
            range.m_choices.push_back(FromWord(descriptor, descriptor->constraint.word_list[i]));
        if (!range.m_choices.empty()) {
            range.m_minimum = *std::min_element(range.m_choices.begin(), range.m_choices.end());
            range.m_maximum = *std::max_element(range.m_choices.begin(), range.m_choices.end());
        }
    }
    range.m_present = true;
}

// Values the driver refuses leave its own in place: the scan then uses them.
void SetString(PL_Sane& sane, SANE_Handle handle, char const* name, UT_String const& value)
{
    DeviceOptions const options(sane, handle);
    const SANE_Int option = options.Find(name);
    if (option == 0 || !IsString(options.m_descriptors[option]))
        return;
    // The driver reads as many bytes as the option's size, never more.
    std::vector<char> buffer(static_cast<size_t>(options.m_descriptors[option]->size), '\0');
    const std::string text = value.utf8();
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), buffer.size() - 1));
    SANE_Int info = 0;
    sane.ControlOption(handle, option, SANE_ACTION_SET_VALUE, buffer.data(), &info);
}

void SetNumber(PL_Sane& sane, SANE_Handle handle, char const* name, double value)
{
    DeviceOptions const options(sane, handle);
    const SANE_Int option = options.Find(name);
    if (option == 0 || !IsNumber(options.m_descriptors[option]))
        return;
    SANE_Word word = ToWord(options.m_descriptors[option], value);
    SANE_Int info = 0;
    sane.ControlOption(handle, option, SANE_ACTION_SET_VALUE, &word, &info);
}

} // namespace

UT_ScanOptions UT_ScanDeviceSettings::Read(PL_Sane& sane, SANE_Handle handle)
{
    UT_ScanOptions options;
    DeviceOptions const device(sane, handle);
    for (size_t i = 1; i < device.m_descriptors.size(); ++i) {
        SANE_Option_Descriptor const* descriptor = device.m_descriptors[i];
        if (!IsUsable(descriptor))
            continue;
        const auto option = static_cast<SANE_Int>(i);
        char const* name = descriptor->name;
        if (std::strcmp(name, SANE_NAME_SCAN_MODE) == 0) {
            ReadChoice(sane, handle, option, descriptor, options.m_hasMode, options.m_modes, options.m_mode);
        } else if (std::strcmp(name, SANE_NAME_SCAN_SOURCE) == 0) {
            ReadChoice(sane, handle, option, descriptor, options.m_hasSource, options.m_sources, options.m_source);
        } else if (std::strcmp(name, SANE_NAME_SCAN_RESOLUTION) == 0) {
            ReadRange(sane, handle, option, descriptor, options.m_resolution);
        } else if (std::strcmp(name, SANE_NAME_SCAN_TL_X) == 0) {
            ReadRange(sane, handle, option, descriptor, options.m_left);
            options.m_areaInPixels = descriptor->unit == SANE_UNIT_PIXEL;
        } else if (std::strcmp(name, SANE_NAME_SCAN_TL_Y) == 0) {
            ReadRange(sane, handle, option, descriptor, options.m_top);
        } else if (std::strcmp(name, SANE_NAME_SCAN_BR_X) == 0) {
            ReadRange(sane, handle, option, descriptor, options.m_right);
        } else if (std::strcmp(name, SANE_NAME_SCAN_BR_Y) == 0) {
            ReadRange(sane, handle, option, descriptor, options.m_bottom);
        }
    }
    return options;
}

void UT_ScanDeviceSettings::Apply(PL_Sane& sane, SANE_Handle handle, UT_ScanOptions const& options)
{
    // The source and the mode first: changing them may change what the
    // other settings allow.
    if (options.m_hasSource)
        SetString(sane, handle, SANE_NAME_SCAN_SOURCE, options.m_source);
    if (options.m_hasMode)
        SetString(sane, handle, SANE_NAME_SCAN_MODE, options.m_mode);
    if (options.m_resolution.m_present)
        SetNumber(sane, handle, SANE_NAME_SCAN_RESOLUTION, options.m_resolution.m_value);
    if (options.HasArea()) {
        // Corners are set one coordinate at a time, and a driver may refuse a
        // top-left beyond the old bottom-right: the top-left goes again once
        // the bottom-right has moved.
        for (int pass = 0; pass < 2; ++pass) {
            SetNumber(sane, handle, SANE_NAME_SCAN_TL_X, options.m_left.m_value);
            SetNumber(sane, handle, SANE_NAME_SCAN_TL_Y, options.m_top.m_value);
            if (pass == 0) {
                SetNumber(sane, handle, SANE_NAME_SCAN_BR_X, options.m_right.m_value);
                SetNumber(sane, handle, SANE_NAME_SCAN_BR_Y, options.m_bottom.m_value);
            }
        }
    }
}

bool UT_ScanDeviceSettings::IsFeeder(PL_Sane& sane, SANE_Handle handle, UT_ScanDevice const& device)
{
    static QRegularExpression const feederType(u"sheet.?fed"_qs, QRegularExpression::CaseInsensitiveOption);
    static QRegularExpression const feederSource(u"feeder|adf|duplex"_qs, QRegularExpression::CaseInsensitiveOption);
    if (device.m_type.ToQString().contains(feederType))
        return true;
    DeviceOptions const options(sane, handle);
    const SANE_Int option = options.Find(SANE_NAME_SCAN_SOURCE);
    UT_String source;
    return option != 0 && ReadString(sane, handle, option, options.m_descriptors[option], source) &&
           source.ToQString().contains(feederSource);
}
