#pragma once

#include <QString>

// Where a journal written for another database file is moved aside (beside TaskJournalPath's).
QString StaleTaskJournalPath(const QString& databasePath);
