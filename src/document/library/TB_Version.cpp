/*
 * Supplies the texts that identify a template file and maps a version text to the number that
 * tells how the rest of the file is read. The result of StoreVersionOf is meant for
 * IsReadableStoreVersion, which refuses both the 0 of an unknown text and the 40 of "Preview 1.1".
 */
#include "document/library/TB_Version.h"

std::string TB_Version::kSignature()
{
    return "Template - Quendala Technologies (c)2000";
}

std::string TB_Version::kVersion3_1()
{
    return "3.1";
}

std::string TB_Version::kVersionCurrent()
{
    return kVersion3_1();
}

std::string TB_Version::kVersion3_0()
{
    return "3.0";
}

std::string TB_Version::kVersion2_0()
{
    return "2.0";
}

std::string TB_Version::kVersionGM()
{
    return "1.0";
}

std::string TB_Version::kVersionMac1_2()
{
    return "1.2";
}

std::string TB_Version::kVersionPreview1_1()
{
    return "Preview 1.1";
}

int TB_Version::StoreVersionOf(const std::string& version)
{
    if (version == kVersion3_1())
        return kStoreVersion3_1;
    if (version == kVersion3_0())
        return kStoreVersion3_0;
    if (version == kVersion2_0())
        return kStoreVersion2_0;
    if (version == kVersionGM())
        return kStoreVersionGM;
    if (version == kVersionMac1_2())
        return kStoreVersionMac1_2;
    if (version == kVersionPreview1_1())
        return kStoreVersionPreview1_1;
    return 0;
}

bool TB_Version::IsReadableStoreVersion(int storeVersion)
{
    switch (storeVersion) {
    case kStoreVersionGM:
    case kStoreVersionMac1_2:
    case kStoreVersion2_0:
    // No version text maps to 52, yet it is accepted as a store version.
    case 52:
    case kStoreVersion3_0:
    case kStoreVersion3_1:
        return true;
    default:
        return false;
    }
}
