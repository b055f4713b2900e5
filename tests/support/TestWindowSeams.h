#pragma once

#include "core/folders/DataFolder.h"
#include "core/store/IdleSource.h"
#include "ui/main/MainWindowSeams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

// Window tests run on the real stores inside a temporary folder: an existing (empty) settings
// file means no first-run wizard, and the seams keep the window off the real home, the system
// language and the real idle source.
namespace TestWindow {

// Creates the empty settings file in the data folder under dir/appdata; false when it cannot.
inline bool PrepareDataFolder(const QTemporaryDir& dir) {
    const QString settings = dir.filePath(QStringLiteral("appdata/Quintavel Zorbatik/Zorbatik.ini"));
    QDir().mkpath(QFileInfo(settings).absolutePath());
    QFile file(settings);
    return file.open(QIODevice::WriteOnly);
}

// Seams with every folder under dir, English as the system language and no idle source.
inline MainWindowSeams Seams(const QTemporaryDir& dir) {
    MainWindowSeams seams;
    seams.folderRoots = [&dir] {
        return DataFolderRoots{dir.filePath(QStringLiteral("exe")), dir.filePath(QStringLiteral("config")),
                               dir.filePath(QStringLiteral("appdata")),
                               dir.filePath(QStringLiteral("documents"))};
    };
    seams.systemLanguageId = [] { return QStringLiteral("en"); };
    seams.idleSource = [](QString*) { return std::unique_ptr<IdleSource>(); };
    return seams;
}

} // namespace TestWindow
