#pragma once

#include <QStringList>

// The folders this test program syncs while a recording lives, in order, by their paths. The
// program's code calls the C library's fsync itself; a stand-in for it linked into this test
// program notes each folder on its way through to the real call, so no seam of the product's
// is needed to see that a new entry was made durable.
class RecordedFolderSyncs {
public:
    RecordedFolderSyncs();
    ~RecordedFolderSyncs();
    RecordedFolderSyncs(const RecordedFolderSyncs&) = delete;
    RecordedFolderSyncs& operator=(const RecordedFolderSyncs&) = delete;

    QStringList Folders() const;
};
