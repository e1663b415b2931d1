#pragma once

#include "SDK_Types.h"

// Collects what an importer has to say about the file it reads; implemented by the application, one per process.
class SDK_INTERFACE SDK_MessageHandler
{
public:
    // A value the plug-in passes with a free-text message; the application keeps it and gives it no meaning.
    typedef std::uint32_t MessageFlags;

    // Features of a source file an importer could not translate. Other values are ignored.
    enum UnsupportedFeature : std::int32_t
    {
        TEXT = 0,
        EO_CLIP = 1,
        EO_FILL = 2,
        LINE_JOIN_TYPE = 3,
        LINE_CAP_STYLE = 4,
        LINE_DASH = 5,
        SHADING_TYPE = 6,
        IMAGE_MASK = 7,
        OTHER = 8
    };

    virtual ~SDK_MessageHandler() {}
    // text: NUL-terminated UTF-16.
    virtual void HandleMessage(MessageFlags flags, const unsigned short* text) = 0;
    virtual void HandleUnsupportedFeatureWarning(UnsupportedFeature feature) = 0;
};

static_assert(sizeof(SDK_MessageHandler::UnsupportedFeature) == 4);
static_assert(sizeof(SDK_MessageHandler::MessageFlags) == 4);
