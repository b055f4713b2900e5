#pragma once

// How a version check or an installer download ended. Only the first six are ever produced;
// the rest are kept so stored values keep their meaning.
enum TQVL_Error {
    erNone,
    erDownloadData,       // index not read, or empty
    erDownloadFile,       // installer not downloaded
    erCreateSourceFolder, // target folder not made
    erSaveFile,           // installer not saved
    erDownloadFileSize,   // size differs from the index
    erNoSourceDisk,
    erNoStorageDisk,
    erCreateStorageFolder,
    erArchiving,
    erAborted,
    erNoSourceResource,
};
