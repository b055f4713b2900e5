#pragma once

#include "core/tasks/SimpleUID.h"
#include "ui/logic/pages/DialogState.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a confirmed choice page leaves for the dispatcher.
struct ChoiceResult {
    DialogObject object;
    bool found = false;
};

// The one-combo page: the group, task or Trello board the chosen identifier names, by kind.
// An identifier whose object is gone, or a kind without a lookup, finds nothing.
ChoiceResult OneComboResult(int kind, const QString& uid);

// The two-combo page's second box: the Trello list (16) or label (15) the identifier names.
ChoiceResult TwoComboResult(int kind, const QString& uid);

// One row of a choice box.
struct ChoiceItem {
    QString text;
    int image = -1;
    TZB_SimpleUID uid;
    bool operator==(const ChoiceItem&) const = default;
};

// The second box of the two-combo page once a board is chosen: its lists (16, 41) or labels (15)
// in the board's order, less the ids in `excluded`; empty for other kinds or an unknown board.
QList<ChoiceItem> TrelloSecondBoxItems(int kind, const QString& boardID, const QStringList& excluded);
