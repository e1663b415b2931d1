#pragma once

// Saving the project under a name and reading back what its drawing files hold.
#include "JourneyApp.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <map>
#include <string>

namespace saved_drawings_support {

// The bytes of every drawing file of the saved project's first scene, by file name.
inline std::map<QString, QByteArray> DrawingFiles(JourneyApp const& app, std::string const& project)
{
    QDir const folder(QString::fromStdString(app.HomeFile(project + ".qdpd/Scene-001/Drawing").GetUTF8Path()));
    std::map<QString, QByteArray> files;
    for (QString const& name : folder.entryList({QStringLiteral("*.qdd")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    return files;
}

// File > Save As under the name, in the home.
inline void SaveAs(JourneyApp& app, std::string const& project)
{
    app.AnswerFileDialog(app.HomeFile(project));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
}

} // namespace saved_drawings_support
