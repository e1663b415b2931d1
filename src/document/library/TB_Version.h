#pragma once

#include <string>

// The texts that identify a template file: the signature at its head and the version texts, with the data-file
// version at which the rest of a file of each version is read. "3.1" is the only version written; it adds the
// template's version id to the header, so that drawings dropped from a template can tell which content they came
// from across saves.
class TB_Version
{
public:
    TB_Version() = delete;

    static constexpr int kStoreVersion3_1 = 54;
    static constexpr int kStoreVersion3_0 = 53;
    // Files at this store version or below are rewritten in the current version when their library is saved.
    static constexpr int kLastRewrittenStoreVersion = 52;
    static constexpr int kStoreVersion2_0 = 51;
    static constexpr int kStoreVersionGM = 30;
    static constexpr int kStoreVersionMac1_2 = 31;
    static constexpr int kStoreVersionPreview1_1 = 40;
    // The longest signature a reader accepts, its terminating zero included.
    static constexpr unsigned int kSignatureLimit = 42;

    static std::string kSignature();
    static std::string kVersion3_1();
    static std::string kVersionCurrent();
    static std::string kVersion3_0();
    static std::string kVersion2_0();
    static std::string kVersionGM();
    static std::string kVersionMac1_2();
    static std::string kVersionPreview1_1();

    // The store version of a version text (exact comparison); 0 for a text that is not one.
    static int StoreVersionOf(const std::string& version);
    // Whether the rest of a file is read at that store version.
    static bool IsReadableStoreVersion(int storeVersion);
};
