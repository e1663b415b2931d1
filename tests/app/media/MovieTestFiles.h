#pragma once

#include <QString>
#include <QStringList>

// Small movies made by the ffmpeg tool for the movie tests, in a folder that lasts as long as the test program.
// The arguments go between "-y" and the output file; the answer is the file's path, empty when ffmpeg failed.
QString MovieTestFile(const QString& name, const QStringList& arguments);

// Common sources: a test pattern with a frame counter of the given size, images per second and seconds.
QStringList MovieTestPattern(int width, int height, double rate, double seconds);
// Stripes of pure red, green and blue one to four pixels wide crossing each other: sharp colour edges everywhere.
QStringList MovieTestColourEdges(int width, int height, double rate, double seconds);
// A sine tone of the given seconds, for a sound track.
QStringList MovieTestTone(double seconds);
