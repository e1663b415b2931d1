#pragma once

#include "uikit/resources/RM_GetResource.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A resource folder of the test's own, searched before the compiled-in resources while the object lives.
class ResourceFolder
{
public:
    ResourceFolder()
        : m_hadValue(qEnvironmentVariableIsSet(kResourceDirVariable)), m_value(qgetenv(kResourceDirVariable))
    {
        qputenv(kResourceDirVariable, QFile::encodeName(Root()));
    }
    ~ResourceFolder()
    {
        if (m_hadValue) {
            qputenv(kResourceDirVariable, m_value);
        } else {
            qunsetenv(kResourceDirVariable);
        }
    }
    ResourceFolder(ResourceFolder const&) = delete;
    ResourceFolder& operator=(ResourceFolder const&) = delete;

    // The folder itself, inside a scratch folder that also has room beside it.
    QString Root() const { return m_dir.path() + QStringLiteral("/bundle"); }
    QString Outside() const { return m_dir.path(); }

    // Writes an image under the relative name, folders made.
    QString Put(QString const& relative, QImage const& image) const
    {
        QString const path = Root() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path, "PNG")) << qPrintable(path);
        return path;
    }

private:
    QTemporaryDir m_dir;
    bool m_hadValue;
    QByteArray m_value;
};

// A square 32-bit image of one colour.
inline QImage Square(int side, unsigned int argb)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(argb);
    return image;
}
