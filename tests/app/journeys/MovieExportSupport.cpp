// What the journeys that export movies share: the export dialog answered, and a movie's first picture.
#include "MovieExportSupport.h"

#include "JourneyApp.h"

#include "foundation/files/PL_FileSpec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace movie_export_support {

// Builds the handler that a journey queues with AnswerDialog before it chooses the export command.
// A failed ASSERT leaves only the handler, so OK is then not pressed.
std::function<void(QWidget*)> MovieJourney_ExportAnswer(QString const& format, QString const& name, bool play)
{
    // Captured by value, because the handler runs after this function has returned.
    return [format, name, play](QWidget* dialog) {
        auto* formats = dialog->findChild<QComboBox*>(QStringLiteral("exportFormat"));
        ASSERT_NE(formats, nullptr);
        int const index = formats->findText(format);
        ASSERT_GE(index, 0) << format.toStdString();
        formats->setCurrentIndex(index);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand.
        emit formats->activated(index);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        field->setFocus();
        // The typed name must replace whatever the field already holds, not add to it.
        field->selectAll();
        QTest::keyClicks(field, name);
        auto* player = dialog->findChild<QCheckBox*>(QStringLiteral("launchPlayer"));
        // A click toggles, so it is made only when the state differs; a disabled box stays as it
        // is.
        if (player->isChecked() != play && player->isEnabled())
            player->click();
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
    };
}

// The first picture of a file as ffmpeg decodes it, with alpha; null when the size is not the one given.
QImage MovieJourney_FirstPicture(PL_FileSpec const& file, int width, int height)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                                            QString::fromStdString(file.GetUTF8Path()), QStringLiteral("-frames:v"),
                                            QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                                            QStringLiteral("-pix_fmt"), QStringLiteral("rgba"), QStringLiteral("-")});
    ffmpeg.waitForFinished(60000);
    QByteArray const raw = ffmpeg.readAllStandardOutput();
    // Four bytes a pixel: 180 x 135 needs 97200. Empty output from a failed run ends here too.
    if (raw.size() != qsizetype(width) * height * 4)
        return {};
    // QImage only wraps the buffer, which dies with raw on return; copy() gives the result its own
    // pixels.
    return QImage(reinterpret_cast<uchar const*>(raw.constData()), width, height, width * 4, QImage::Format_RGBA8888)
        .copy();
}

// With the player box unticked, callers queue no answer for a playback dialog.
std::function<void(QWidget*)> MovieJourney_ExportQuietly(QString const& format, QString const& name)
{
    return MovieJourney_ExportAnswer(format, name, false);
}

} // namespace movie_export_support
