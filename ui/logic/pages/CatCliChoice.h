#pragma once

#include <QList>
#include <QString>

class TZB_Task;

// Whether a dialog kind that opens the chooser shows the client tree (else the category tree).
bool ChooserKindIsClient(int kind);

// Gives each task the client (isClient) or category `uid`, each through a change request applied
// with saving. Tasks that already have it are left alone. Answers the tasks that changed.
QList<TZB_Task*> ApplyClientOrCategory(const QList<TZB_Task*>& tasks, bool isClient, const QString& uid);
