#pragma once

#include "core/trello/TrelloJobResult.h"
#include "online/TrelloApi.h"

#include <functional>
#include <optional>

// A board scan in two halves: the requests (any thread, on plain values) and applying what they
// brought to the mirror (the window's thread).

// The most boards one scan takes on: the member's boards past it are left out of the scan and so
// of the mirror (with a log line), which keeps a scan's requests bounded.
inline constexpr qsizetype TrelloScanBoardsMax = 500;

struct TrelloScanBoard {
    QString id;
    bool activeSync = false;
};

struct TrelloScanInput {
    QList<TrelloScanBoard> boards; // the mirror's boards when the scan starts
    bool fullScan = false;         // every board, not only those chosen for synchronisation
};

// What one board's requests brought; a part that failed stays empty and the mirror keeps its own.
struct TrelloBoardScanPart {
    QString boardId;
    std::optional<QList<TTrelloLabels>> labels;
    std::optional<QList<TTrelloCard>> cards;
    std::optional<QList<TTrelloLists>> lists;
};

struct TrelloScanResult {
    std::optional<QList<TrelloBoardHeader>> boards; // the member's boards, when that request worked
    QList<TrelloBoardScanPart> parts;
    TTrelloError error = teNone;
    bool ended = false; // no answer, or one that cannot be read: later requests not sent
    // Boards skipped as not chosen for synchronisation: their cards leave the mirror, so they no
    // longer feed the rules, the write-backs or the excluded cards' clean-up.
    QStringList unchosen;
};

// The id of the card the scan brought for a task's link, or empty.
QString CardIdInScan(const TrelloScanResult& scan, const QString& link);

// Sends the scan's requests: the member's boards (the first TrelloScanBoardsMax of them), then
// labels, cards and lists of each board scanned. `stop` is asked between requests. A reply with a
// status other than 200 skips its step (the mirror keeps that part); only a failed connection, a
// timeout or an unreadable reply is an error of the scan, and ends it.
TrelloScanResult RunTrelloBoardScan(TrelloApi& api, const TrelloScanInput& input,
                                    const std::function<bool()>& stop = {});

// Applies a scan to the mirror. Boards follow the member's board list when it came (a board that
// was chosen stays chosen and keeps what no request replaced); each part replaces only what it
// carries. Cards take the colour labels of their board's labels, in the card's order.
void ApplyTrelloBoardScan(QList<TTrelloBoard>& boards, const TrelloScanResult& scan);
