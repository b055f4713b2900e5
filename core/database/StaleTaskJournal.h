#pragma once

#include <QString>
#include <QStringList>

// Where a journal written for another database file is moved aside (beside TaskJournalPath's).
QString StaleTaskJournalPath(const QString& databasePath);
// The first of StaleTaskJournalPath, then its "-2", "-3"... that nothing holds: one set aside
// earlier is never written over.
QString FreeStaleTaskJournalPath(const QString& databasePath);
// Every journal set aside beside the database, under any of those names.
QStringList StaleTaskJournalPaths(const QString& databasePath);
