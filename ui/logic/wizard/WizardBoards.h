#pragma once

#include <QList>
#include <QString>

#include <functional>

struct TTrelloBoard;

// One row of the wizard's board list.
struct WizardBoardRow {
    QString boardId;
    QString title;
    int newTasks = 0; // the cards the member is on that no task is linked to yet
    bool active = false;
};

// The rows in the boards' order; `linked` says whether a task has the card of a short link.
QList<WizardBoardRow> WizardBoardRows(const QList<TTrelloBoard>& boards, const QString& userId,
                                      const std::function<bool(const QString& shortLink)>& linked);

// The tasks the active boards will create.
int WizardNewTaskCount(const QList<WizardBoardRow>& rows);
