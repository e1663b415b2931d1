#pragma once

// What the journeys that export movies share: the export dialog answered, and a movie's first picture.

#include <QImage>
#include <QString>

#include <functional>

class PL_FileSpec;
class QWidget;

namespace movie_export_support {

// The export dialog's answer: the format, the name and whether the player opens the movie, then OK.
std::function<void(QWidget*)> MovieJourney_ExportAnswer(QString const& format, QString const& name, bool play);
// The export dialog's answer without the player: the format, the name, then OK.
std::function<void(QWidget*)> MovieJourney_ExportQuietly(QString const& format, QString const& name);
// The first picture of a file as ffmpeg decodes it, with alpha; null when the size is not the one given.
QImage MovieJourney_FirstPicture(PL_FileSpec const& file, int width, int height);

} // namespace movie_export_support
