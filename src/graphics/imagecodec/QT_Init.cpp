/*
 * Probes Qt's lists of readable and writable image formats and turns the answers into start-up
 * results. A successful probe is remembered in one process-wide flag; the version query goes
 * through that probe first, while the JPEG and TIFF check asks Qt afresh on each call.
 */
#include "graphics/imagecodec/QT_Init.h"

#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/imagecodec/QT_Exception.h"

#include <QImageReader>
#include <QImageWriter>
#include <QLibraryInfo>
#include <QVersionNumber>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<bool> s_entered{false};

bool CanReadAndWrite(const QByteArray& format)
{
    return QImageReader::supportedImageFormats().contains(format) &&
           QImageWriter::supportedImageFormats().contains(format);
}

} // namespace

int QT_Init::InitQTML()
{
    if (s_entered)
        return 0;
    if (QImageReader::supportedImageFormats().isEmpty() || QImageWriter::supportedImageFormats().isEmpty())
        return QT_Exception::s_noCodec;
    // Set only on success, so a failed probe is repeated by the next call.
    s_entered = true;
    return 0;
}

uint32_t QT_Init::GetQuickTimeVersion()
{
    if (InitQTML() != 0)
        return 0;
    const QVersionNumber version = QLibraryInfo::version();
    // Keeps each part within its four bits, so a large one cannot spill into its neighbour: 6.10.3
    // gives 0x06A30000, and a minor version of 17 is reported as 15.
    const auto digit = [](int value) { return uint32_t(std::clamp(value, 0, 15)); };
    return uint32_t(std::clamp(version.majorVersion(), 0, 255)) << 24 | digit(version.minorVersion()) << 20 |
           digit(version.microVersion()) << 16;
}

bool QT_Init::CheckForImageCompresionMgr()
{
    return CanReadAndWrite("jpeg") && CanReadAndWrite("tiff");
}

void QT_Init::QuickTimeMissingMessage(char16_t const* what)
{
    const UT_String text = UT_FormatMessage(UT_LoadString("IDS_QT_INIT_ERROR", "UT_Strings"), what);
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), text);
}
