#pragma once

#include "core/folders/DataFolder.h"

#include <QString>

// The file work of choosing the data folder at the first run: the folder each kind of place
// stands for, the test that a folder can hold the data, and the writing of the choice.

// The folder offered for a kind of place, ending in "/"; empty when the machine has none (no
// Documents folder). A chosen folder is the user's, so it has no offer of its own.
QString OfferedDataFolder(DataFolderType type, const DataFolderRoots& roots);

// How a folder fared in the test.
struct DataFolderTest {
    bool usable = false;
    bool holdsData = false; // "zb_Tasks.xml" or "Zorbatik.ini" is there
    QString error;          // for the log, when not usable
};

// Creates the folder when missing, writes a small file into it and deletes it again; folders
// the test made are removed again (when still empty), whatever the outcome. A relative path,
// or one holding control characters (the place file could not keep it), is refused untouched.
DataFolderTest TestDataFolder(const QString& folder);

// What the finish does with the folder.
struct DataFolderCommit {
    DataFolderType type = DataFolderType::AppData;
    QString folder;             // the data folder; kept in the place file only for Chosen
    bool removeOldData = false; // the user chose to start afresh over data found there
};

struct DataFolderCommitResult {
    enum class Failure {
        None,
        Folder,    // the folder is not usable (gone and not creatable, or a name it cannot keep)
        PlaceFile, // the choice could not be written, or would not lead back to this folder
        OldData,   // the old database or settings file could not be deleted
    };
    Failure failure = Failure::None;
    QString placeFile; // the place file written
    QString error;     // for the log
    explicit operator bool() const { return failure == Failure::None; }
};

// In this order, so a failure leaves nothing half done: the folder is created (a failure
// changes nothing), the choice is written where the program reads it, the portable marker goes
// and the choice is read back (it must lead to this folder), then the old data are deleted.
DataFolderCommitResult CommitDataFolder(const DataFolderRoots& roots, const DataFolderCommit& commit);
