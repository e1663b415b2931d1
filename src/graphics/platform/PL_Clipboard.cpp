/*
 * Moves byte blocks between memory streams and the system clipboard, with a mark byte in front of
 * each block. SetData writes the mark that GetData checks and strips, so the two must agree on it.
 * All lookups go through OfferedData, which also copes with a missing clipboard.
 */
#include "graphics/platform/PL_Clipboard.h"

#include "foundation/persist/DB_MemFile.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace {

// The byte in front of every block the application writes.
constexpr char kOwnDataMark = 1;

QClipboard* SystemClipboard()
{
    // A plain QCoreApplication, or none at all, has no clipboard to ask for.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

QMimeData const* OfferedData(QClipboard* clipboard, QString const& mimeType)
{
    if (!clipboard)
        return nullptr;
    QMimeData const* data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data || data->formats().isEmpty() || !data->hasFormat(mimeType))
        return nullptr;
    return data;
}

} // namespace

QString PL_Clipboard::GetMimeType(UT_String const& format)
{
    return QStringLiteral("application/x-quendala-") + format.ToQString();
}

bool PL_Clipboard::SetData(DB_MemFile& stream, UT_String const& format)
{
    try {
        QClipboard* const clipboard = SystemClipboard();
        if (!clipboard)
            return false;
        std::uint32_t const count = stream.GetLength() - stream.GetPos();
        // One byte more than the stream has left: with length 10 and position 4, 6 bytes are read
        // in behind the mark, 7 in all.
        QByteArray bytes(static_cast<qsizetype>(count) + 1, Qt::Uninitialized);
        bytes[0] = kOwnDataMark;
        stream.Read(bytes.data() + 1, count);
        auto data = std::make_unique<QMimeData>();
        data->setData(GetMimeType(format), bytes);
        // The clipboard takes ownership of the data object.
        clipboard->setMimeData(data.release(), QClipboard::Clipboard);
        return true;
    } catch (...) {
        return false;
    }
}

bool PL_Clipboard::GetData(DB_MemFile& stream, UT_String const& format)
{
    try {
        QString const mimeType = GetMimeType(format);
        QMimeData const* data = OfferedData(SystemClipboard(), mimeType);
        if (!data)
            return false;
        QByteArray const bytes = data->data(mimeType);
        if (bytes.size() < 2 || bytes[0] != kOwnDataMark)
            return false;
        stream.Write(bytes.constData() + 1, static_cast<std::size_t>(bytes.size() - 1));
        return true;
    } catch (...) {
        return false;
    }
}

bool PL_Clipboard::IsDataAvailable(UT_String const& format)
{
    // Tests the format only, so GetData can still refuse the block for its mark or size.
    return OfferedData(SystemClipboard(), GetMimeType(format)) != nullptr;
}
