#include "ScanTestDevice.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace {
const char* const s_systemTestConfig = "/etc/sane.d/test.conf";

// The scanner service loads the test device's backend at each start and unloads it at each exit. The backend's
// reader thread, cancelled when a scan stops before the device's end of data, leaves its picture buffer behind;
// once the backend is unloaded, the leak checker can no longer say whose block it is. Kept loaded for the life of the
// test program, the block is named by its library, which scripts/lsan.supp names. The backend lies in the "sane"
// folder beside the service's library.
void KeepTestBackendLoaded()
{
    Dl_info service{};
    if (dladdr(reinterpret_cast<void*>(&sane_init), &service) == 0 || !service.dli_fname)
        return;
    std::string const folder = std::filesystem::path(service.dli_fname).parent_path().string();
    // Never closed: the handle's only purpose is to keep the library mapped.
    dlopen((folder + "/sane/libsane-test.so.1").c_str(), RTLD_NOW | RTLD_NODELETE);
}
} // namespace

QTemporaryDir& ScanTestDevice::Folder()
{
    static QTemporaryDir s_folder;
    return s_folder;
}

bool ScanTestDevice::IsAvailable()
{
    static const bool s_available = [] {
        if (!QFile::exists(QString::fromLatin1(s_systemTestConfig)) || !Folder().isValid())
            return false;
        QFile dll(Folder().filePath(QStringLiteral("dll.conf")));
        if (!dll.open(QIODevice::WriteOnly) || dll.write("test\n") < 0)
            return false;
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(Folder().path()));
        KeepTestBackendLoaded();
        return true;
    }();
    return s_available;
}

void ScanTestDevice::Configure(std::map<std::string, std::string> const& settings)
{
    QFile system(QString::fromLatin1(s_systemTestConfig));
    ASSERT_TRUE(system.open(QIODevice::ReadOnly));
    QByteArray text;
    for (QByteArray const& line : system.readAll().split('\n')) {
        const QByteArray key = line.split(' ').value(0);
        auto found = settings.find(key.toStdString());
        if (found != settings.end())
            text += key + ' ' + QByteArray::fromStdString(found->second) + '\n';
        else
            text += line + '\n';
    }
    QFile copy(Folder().filePath(QStringLiteral("test.conf")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(copy.write(text), text.size());
}

void ScanRecordingListener::Start()
{
    if (m_starts != 0 || m_ends != 0)
        m_orderBroken = true;
    ++m_starts;
}

void ScanRecordingListener::AddImage(BM_UncompressedBitmap* image)
{
    if (m_starts != 1 || m_ends != 0)
        m_orderBroken = true;
    m_images.emplace_back(image);
    if (m_onImage)
        m_onImage();
}

void ScanRecordingListener::End()
{
    if (m_starts != 1 || m_ends != 0)
        m_orderBroken = true;
    ++m_ends;
}

int ScriptedUserInterface::ChooseDevice(std::vector<UT_ScanDevice> const& devices, int current)
{
    m_devicesShown = devices;
    return m_chosen == -2 ? UT_ScanUserInterface::ChooseDevice(devices, current) : m_chosen;
}

bool ScriptedUserInterface::EditOptions(UT_ScanDevice const&, UT_ScanOptions& options, int scansDone)
{
    m_scansDoneSeen.push_back(scansDone);
    m_optionsShown.push_back(options);
    if (scansDone >= m_scans)
        return false;
    if (m_edit)
        m_edit(options);
    return true;
}

void ScriptedUserInterface::BeginTransfer(UT_TWAIN& source)
{
    m_source = &source;
    ++m_transfersBegun;
}

void ScriptedUserInterface::TransferProgress(int, int rowsDone, int)
{
    if (m_cancelAtRow > 0 && rowsDone >= m_cancelAtRow && m_source && m_cancels == 0) {
        ++m_cancels;
        m_source->Cancel();
    }
}

void ScriptedUserInterface::EndTransfer()
{
    ++m_transfersEnded;
}
