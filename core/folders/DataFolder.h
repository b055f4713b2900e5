#pragma once

#include <QString>
#include <QStringList>

// Where the user's data lie. The choice is kept in "Zorbatik.place" (section "Place", keys
// "Type" and "Folder"), which the first-run wizard writes; a "Zorbatik.portable" marker beside
// the executable overrides it and keeps the data beside the executable.
//
// The place file lies beside the executable when that folder is writable (a portable copy),
// else in the user's config folder (a system-wide install). Reading looks beside the executable
// first; the first place file that exists decides, so a portable copy is never steered by the
// config folder of whoever runs it.

// Every kind of data folder; a stored value that is none of these means AppData.
enum class DataFolderType {
    AppData = 1,    // <application data>/Quintavel Zorbatik/
    Documents = 2,  // <Documents>/Quintavel Zorbatik/
    Executable = 3, // the executable's own folder (portable)
    Chosen = 4,     // a folder of the user's choice
};

// The folders the choice is made from. Tests fill them with temporary folders so nothing ever
// touches the real home. Each may lack its trailing "/"; empty means "not available".
struct DataFolderRoots {
    QString executableFolder;
    QString configFolder;    // the per-user folder for the place file
    QString appDataRoot;     // the application-data folder (~/.local/share/)
    QString documentsFolder; // the user's Documents folder
};

// The folders of this system; the executable's folder needs the application object.
// The application-data root follows AppDataPath, so its test seam applies here too.
DataFolderRoots SystemDataFolderRoots();
// The same with the executable's folder given, for use before the application object exists.
DataFolderRoots SystemDataFolderRoots(const QString& executableFolder);

// The choice as stored, before the folder check and the portable marker.
struct PlaceChoice {
    int type = static_cast<int>(DataFolderType::AppData);
    QString folder;
};

QString PlaceFileName();      // "Zorbatik.place"
QString PortableMarkerName(); // "Zorbatik.portable"

// Where place files are looked for, in reading order (beside the executable, then the config
// folder).
QStringList PlaceFilePaths(const DataFolderRoots& roots);
QString PortableMarkerPath(const DataFolderRoots& roots);

// The first place file that exists; a damaged file (unreadable, no section, a "Type" that is
// not a number) gives the defaults for what it lacks.
PlaceChoice ReadPlaceChoice(const DataFolderRoots& roots);

// The kind of folder in effect: the portable marker wins; a chosen folder that is empty, not
// absolute or no longer exists falls back to AppData, as does every unknown type.
DataFolderType EffectiveDataFolderType(const DataFolderRoots& roots, PlaceChoice* choice = nullptr);

// The data folder, ending in "/". Nothing is created.
QString ChooseDataFolder(const DataFolderRoots& roots);

// Stores the wizard's choice: beside the executable when that folder is writable, else (or
// when that write fails) in the config folder, which is created private to the user. The file
// is replaced atomically. On success `writtenPath` (when given) is the file written.
bool WritePlaceChoice(const DataFolderRoots& roots, const PlaceChoice& choice, QString* writtenPath = nullptr,
                      QString* error = nullptr);

// The first-run wizard is needed when the data folder holds neither the task database nor the
// settings file.
bool DataFolderNeedsWizard(const QString& dataFolder);

// Whether a file of this name is one the program saves in its own folders: the task database
// (and the empty one it starts from), the settings and the copy kept of a damaged one, the
// emergency copy's marker, the rotating backups.
bool IsOwnSaveName(QStringView name);

// Removes the temporary files that saves of the program's own files (IsOwnSaveName)
// interrupted by a crash or a kill left in these folders (the data folder, its backup folder,
// the emergency folder), with a log line for each; anything else, however alike its name, stays.
// For the start, before anything is saved.
void RemoveUnfinishedSaves(const QStringList& folders);

// The path with a trailing "/" (an empty path stays empty).
QString WithTrailingSlash(const QString& path);

// The task database's file name within a data folder.
QString TaskDatabaseFileName();
