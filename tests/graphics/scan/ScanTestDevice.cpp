#include "ScanTestDevice.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {
const char* const s_systemTestConfig = "/etc/sane.d/test.conf";
}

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
