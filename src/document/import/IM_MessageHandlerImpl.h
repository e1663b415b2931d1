#pragma once

#include "document/import/sdk/SDK_MessageHandler.h"
#include "foundation/strings/UT_String.h"

#include <set>
#include <utility>

// Gathers what importers report about one file: the features they could not translate (shown once in the import's
// summary unless the user asked not to see them again) and free-text messages (kept, not shown). The import driver
// empties both after each file.
class IM_MessageHandlerImpl : public SDK_MessageHandler
{
public:
    typedef std::set<UnsupportedFeature> Features;

    void HandleMessage(MessageFlags flags, const unsigned short* text) override;
    void HandleUnsupportedFeatureWarning(UnsupportedFeature feature) override;

    // The summary of the reported features, or empty when none was reported.
    void GetReport(UT_String& report) const;
    // The given features' messages are not shown again, and later warnings of them are ignored.
    static void DoNotMessagesAgain(const Features& features);

    const Features& GetFeatures() const { return m_features; }
    const std::set<std::pair<MessageFlags, UT_String>>& GetMessages() const { return m_messages; }
    void Clear();

    // A plug-in broke the interface (bad data, a call out of order, an exception): its file fails, and its report
    // names "other" even where the user chose not to see that feature's message again.
    void ReportBadData();
    bool HadBadData() const { return m_badData; }

    // The message id ("IDS_KEY\0IM_Strings") of a feature from 0 to 8; null for any other value.
    static const char* FeatureMessageId(int feature);

private:
    Features m_features;
    std::set<std::pair<MessageFlags, UT_String>> m_messages;
    bool m_badData = false;
};
