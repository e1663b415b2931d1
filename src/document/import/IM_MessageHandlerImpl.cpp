/*
 * Collects the warnings of one import in two sets and a flag, and turns the feature set into text
 * on request. Feature warnings pass the user's do-not-show-again filter on their way in, whereas
 * bad data goes straight into the set, so the summary filters nothing.
 */
#include "document/import/IM_MessageHandlerImpl.h"

#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_LoadString.h"

// The packed ids carry their table after the key's NUL, so they are arrays, not C strings.
static const char kIM_FeatureIds[][64] = {
    "IDS_IM_UNSUPPORTED_FEATURE_TEXT\0IM_Strings",           "IDS_IM_UNSUPPORTED_FEATURE_EO_CLIP\0IM_Strings",
    "IDS_IM_UNSUPPORTED_FEATURE_EO_FILL\0IM_Strings",        "IDS_IM_UNSUPPORTED_FEATURE_LINE_JOIN_TYPE\0IM_Strings",
    "IDS_IM_UNSUPPORTED_FEATURE_LINE_CAP_STYLE\0IM_Strings", "IDS_IM_UNSUPPORTED_FEATURE_LINE_DASH\0IM_Strings",
    "IDS_IM_UNSUPPORTED_FEATURE_SHADING_TYPE\0IM_Strings",   "IDS_IM_UNSUPPORTED_FEATURE_IMAGE_MASK\0IM_Strings",
    "IDS_IM_UNSUPPORTED_FEATURE_OTHER\0IM_Strings",
};

const char* IM_MessageHandlerImpl::FeatureMessageId(int feature)
{
    // The value is also the row index, so the table's order must follow the enum; -1 or 9 gives
    // null instead of a read outside the table.
    if (feature < TEXT || feature > OTHER)
        return nullptr;
    return kIM_FeatureIds[feature];
}

void IM_MessageHandlerImpl::HandleMessage(MessageFlags flags, const unsigned short* text)
{
    if (!text)
        return;
    // Being a set, this keeps one copy of a message repeated with the same flags.
    m_messages.emplace(flags, UT_String(reinterpret_cast<const char16_t*>(text)));
}

void IM_MessageHandlerImpl::HandleUnsupportedFeatureWarning(UnsupportedFeature feature)
{
    const char* id = FeatureMessageId(feature);
    if (id && UT_ShouldShowThisAnnoyingMessage(id))
        m_features.insert(feature);
}

void IM_MessageHandlerImpl::GetReport(UT_String& report) const
{
    report.clear();
    if (m_features.empty())
        return;
    report = UT_LoadString("IDS_IM_UNSUPPORTED_FEATURE\0IM_Strings");
    // No id is null here: warnings without one were dropped on entry, and ReportBadData adds
    // OTHER.
    for (UnsupportedFeature feature : m_features)
        report += UT_LoadString(FeatureMessageId(feature));
    report += u"\n";
}

void IM_MessageHandlerImpl::DoNotMessagesAgain(const Features& features)
{
    for (UnsupportedFeature feature : features)
        if (const char* id = FeatureMessageId(feature))
            UT_DontShowThisAnnoyingMessageAgain(id);
}

void IM_MessageHandlerImpl::Clear()
{
    m_features.clear();
    m_messages.clear();
    m_badData = false;
}

void IM_MessageHandlerImpl::ReportBadData()
{
    m_badData = true;
    m_features.insert(OTHER);
}
