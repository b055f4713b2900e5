/*
 * Builds the wizard's board rows, counting for each board the cards the user is on that no task
 * links to yet, and sums those counts over the boards still marked active.
 */
#include "ui/logic/wizard/WizardBoards.h"

#include "online/TrelloMirror.h"

QList<WizardBoardRow> WizardBoardRows(const QList<TTrelloBoard>& boards, const QString& userId,
                                      const std::function<bool(const QString& shortLink)>& linked) {
    QList<WizardBoardRow> rows;
    rows.reserve(boards.size());
    for (const TTrelloBoard& board : boards) {
        WizardBoardRow row{board.ID, board.Title, 0, board.ActiveSync};
        // When no linked function is given, every card the user is on counts as new.
        for (const TTrelloCard& card : board.Cards)
            if (card.MeInCard(userId) && !(linked && linked(card.ShortLink)))
                ++row.newTasks;
        rows.append(row);
    }
    return rows;
}

int WizardNewTaskCount(const QList<WizardBoardRow>& rows) {
    int count = 0;
    // Inactive rows add nothing, whatever their counts.
    for (const WizardBoardRow& row : rows)
        if (row.active)
            count += row.newTasks;
    return count;
}
