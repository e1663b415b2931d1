/*
 * Runs ffmpeg to make test movies on demand and hands back their paths. The other functions run
 * nothing: they build the input arguments for ffmpeg's generated sources, which a caller joins
 * with its own options and passes to MovieTestFile.
 */
#include "MovieTestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

QString MovieTestFile(const QString& name, const QStringList& arguments)
{
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(name);
    // The name alone decides whether a file is made again, so a second call with the same name but
    // other arguments gets the first movie. Different content needs a different name.
    if (QFileInfo::exists(path))
        return path;
    QProcess ffmpeg;
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y")}
            << arguments << path);
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0 ||
        !QFileInfo::exists(path))
        return QString();
    return path;
}

QStringList MovieTestPattern(int width, int height, double rate, double seconds)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc=size=%1x%2:rate=%3:duration=%4").arg(width).arg(height).arg(rate).arg(seconds)};
}

QStringList MovieTestTone(double seconds)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds)};
}

// For red, mod(X,5) < 2 lights columns 0, 1, 5, 6 and so on; blue lights one row in three, and
// green runs diagonally because it uses X+Y. The backslashes keep the commas inside the
// expressions from being read as filter separators.
QStringList MovieTestColourEdges(int width, int height, double rate, double seconds)
{
    // Runs of 2 and 3, 3 and 4, 1 and 2 pixels in red, green and blue: saturated colour edges at odd and even places
    // in both directions, where chroma samples taken from the wrong place or blended differ most.
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("color=c=black:s=%1x%2:r=%3:d=%4,format=rgb24,"
                           "geq=r='255*lt(mod(X\\,5)\\,2)':g='255*lt(mod(X+Y\\,7)\\,3)':b='255*lt(mod(Y\\,3)\\,1)'")
                .arg(width)
                .arg(height)
                .arg(rate)
                .arg(seconds)};
}
