#include "online/TrelloBoardScan.h"

#include "core/log/Log.h"
#include "core/trello/TrelloAddress.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Records how a request of the scan ended. Returns true when the scan cannot go on.
template <typename T> bool Note(TrelloScanResult& scan, const TrelloResult<T>& result) {
    switch (result.outcome) {
    case TrelloOutcome::Ok:
        return false;
    case TrelloOutcome::Unauthorized:
        // A status like any other: the step is skipped and the scan goes on. It is still told, so
        // a refused token never reads as a sync that went well.
        if (scan.error == teNone)
            scan.error = teUnauthorized;
        return false;
    case TrelloOutcome::RateLimited:
    case TrelloOutcome::Refused:
    case TrelloOutcome::ServerError:
        // Trello answered with another status: this step is skipped, the scan goes on.
        return false;
    case TrelloOutcome::NetworkError:
    case TrelloOutcome::TimedOut:
    case TrelloOutcome::Stopped:
    case TrelloOutcome::BadReply:
        break;
    }
    // No answer, or one that cannot be read: the scan ends here, whatever was noted before, and
    // what it brought is not saved.
    scan.error = teOnGetData;
    scan.ended = true;
    return true;
}

// A card of the reply that lacks a part takes it from the same card as the mirror had it.
QList<TTrelloCard> TakeOverUnknownParts(const QList<TTrelloCard>& old, QList<TTrelloCard> cards) {
    QHash<QString, const TTrelloCard*> before;
    for (const TTrelloCard& card : old)
        before.insert(card.ID, &card);
    for (TTrelloCard& card : cards) {
        const TTrelloCard* had = before.value(card.ID, nullptr);
        if (!had)
            continue;
        if (card.TitleUnknown && !had->TitleUnknown) {
            card.Title = had->Title;
            card.TitleUnknown = false;
        }
        if (card.DueUnknown && !had->DueUnknown) {
            card.DateDue = had->DateDue;
            card.DueUnknown = false;
        }
        if (card.LabelsUnknown && !had->LabelsUnknown) {
            card.Labels = had->Labels;
            card.LabelsUnknown = false;
        }
    }
    return cards;
}

} // namespace

TrelloScanResult RunTrelloBoardScan(TrelloApi& api, const TrelloScanInput& input,
                                    const std::function<bool()>& stop) {
    TrelloScanResult scan;
    const auto stopped = [&stop] { return stop && stop(); };

    const auto boards = api.Boards();
    if (Note(scan, boards))
        return scan;
    QList<TrelloScanBoard> toScan = input.boards;
    if (boards.Ok()) {
        scan.boards = boards.value;
        if (scan.boards->size() > TrelloScanBoardsMax) {
            ::LogIt(u"Trello scan: only the first boards are taken on"_s,
                    QString::number(TrelloScanBoardsMax) + u" of "_s + QString::number(scan.boards->size()));
            scan.boards->resize(TrelloScanBoardsMax);
        }
        QSet<QString> chosen;
        for (const TrelloScanBoard& known : input.boards) {
            if (known.activeSync)
                chosen.insert(known.id);
        }
        toScan.clear();
        for (const TrelloBoardHeader& header : std::as_const(*scan.boards))
            toScan.append({header.id, chosen.contains(header.id)});
    } else if (toScan.size() > TrelloScanBoardsMax) {
        ::LogIt(u"Trello scan: only the first boards are taken on"_s,
                QString::number(TrelloScanBoardsMax) + u" of "_s + QString::number(toScan.size()));
        toScan.resize(TrelloScanBoardsMax);
    }

    for (const TrelloScanBoard& board : std::as_const(toScan)) {
        if (stopped())
            break;
        if (!input.fullScan && !board.activeSync) {
            scan.unchosen.append(board.id);
            continue;
        }
        TrelloBoardScanPart part;
        part.boardId = board.id;
        const auto labels = api.Labels(board.id);
        if (labels.Ok())
            part.labels = labels.value;
        bool ended = Note(scan, labels);
        if (!ended) {
            const auto cards = api.Cards(board.id);
            if (cards.Ok())
                part.cards = cards.value;
            ended = Note(scan, cards);
        }
        if (!ended && !stopped()) {
            const auto lists = api.Lists(board.id);
            if (lists.Ok())
                part.lists = lists.value;
            ended = Note(scan, lists);
        }
        scan.parts.append(part);
        if (ended)
            break;
    }
    return scan;
}

void ApplyTrelloBoardScan(QList<TTrelloBoard>& boards, const TrelloScanResult& scan) {
    if (scan.boards) {
        QHash<QString, qsizetype> before;
        for (qsizetype i = boards.size() - 1; i >= 0; --i)
            before.insert(boards[i].ID, i); // the first of equal ids wins
        QList<TTrelloBoard> rebuilt;
        rebuilt.reserve(scan.boards->size());
        for (const TrelloBoardHeader& header : *scan.boards) {
            TTrelloBoard board;
            if (const auto found = before.constFind(header.id); found != before.cend())
                board = boards[*found];
            board.ID = header.id;
            board.Title = header.title;
            rebuilt.append(std::move(board));
        }
        boards = std::move(rebuilt);
    }
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < boards.size(); ++i)
        index.insert(boards[i].ID, i);
    for (const QString& id : scan.unchosen) {
        if (const auto found = index.constFind(id); found != index.cend())
            boards[*found].Cards.clear();
    }
    for (const TrelloBoardScanPart& part : scan.parts) {
        const auto found = index.constFind(part.boardId);
        if (found == index.cend())
            continue;
        TTrelloBoard& board = boards[*found];
        if (part.labels)
            board.Labels = *part.labels;
        if (part.cards)
            board.Cards = TakeOverUnknownParts(board.Cards, *part.cards);
        if (part.lists)
            board.Lists = *part.lists;
        if (part.labels || part.cards) {
            // Looked up by id, so a card with many label ids costs no more than their number.
            QHash<QString, TLabelColors> colors;
            for (qsizetype i = board.Labels.size() - 1; i >= 0; --i)
                colors.insert(board.Labels[i].ID, board.Labels[i].ZB_Label); // the first of equal ids wins
            for (TTrelloCard& card : board.Cards) {
                card.ZB_Labels.clear();
                for (const QString& id : std::as_const(card.Labels)) {
                    if (const auto color = colors.constFind(id); color != colors.cend())
                        card.ZB_Labels.append(*color);
                }
            }
        }
    }
}

QString CardIdInScan(const TrelloScanResult& scan, const QString& link) {
    const QString shortLink = CardShortLinkOf(link);
    if (shortLink.isEmpty())
        return {};
    for (const TrelloBoardScanPart& part : scan.parts) {
        if (!part.cards)
            continue;
        for (const TTrelloCard& card : *part.cards) {
            if (card.ShortLink == shortLink)
                return card.ID;
        }
    }
    return {};
}
