// The Trello sign-in, mirror, card cache and excluded cards in the settings file.
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsIniValues.h"
#include "core/settings/SettingsLimits.h"
#include "core/settings/SettingsSections.h"
#include "core/text/TextHelpers.h"
#include "core/trello/TrelloData.h"
#include "lang/IniDocument.h"

#include <QHash>
#include <QSet>

namespace {

// Section names. A board's lists and labels live in sections named by one of the two prefixes
// followed by the board's identifier.
const QString kTrello = QStringLiteral("Trello");
const QString kBoards = QStringLiteral("TrelloBoards");
const QString kCards = QStringLiteral("TrelloCards");
const QString kBoardsActive = QStringLiteral("TrelloBoardsActive");
const QString kBoardsEx = QStringLiteral("TrelloBoardsEx");
const QString kTasksEx = QStringLiteral("TrelloTasksEx");
const QString kWrites = QStringLiteral("TrelloWrites");
const QString kListsPrefix = QStringLiteral("TrelloBoardLists_");
const QString kLabelsPrefix = QStringLiteral("TrelloBoardLabels_");

// Builds numbered key names, for example Numbered("ID", 3) gives "ID3".
QString Numbered(QLatin1StringView name, int n) {
    return QString(name) + QString::number(n);
}

// Entries beyond the written ones are left from a longer list: the loader would read them as
// long as the numbering has no gap.
void DeleteNumberedFrom(IniDocument& ini, const QString& section, int from) {
    // Example: a board that had five lists and now has three has ID0 to ID2 rewritten, so this
    // starts at 3 and deletes ID3 and ID4 with their titles and colors, stopping at the first
    // missing ID.
    for (int n = from; ini.ValueExists(section, Numbered(QLatin1StringView("ID"), n)); ++n) {
        ini.DeleteKey(section, Numbered(QLatin1StringView("ID"), n));
        ini.DeleteKey(section, Numbered(QLatin1StringView("Title"), n));
        ini.DeleteKey(section, Numbered(QLatin1StringView("Color"), n));
    }
}

// The lists and labels of boards the mirror no longer holds: left behind, they would add up
// over the years past what the file may hold.
// Section names are compared without regard to letter case, so the identifiers are too.
void EraseSectionsOfOtherBoards(IniDocument& ini, const QSet<QString>& foldedBoardIds) {
    const QStringList sections = ini.Sections();
    QStringList gone;
    for (const QString& name : sections) {
        for (const QString& prefix : {kListsPrefix, kLabelsPrefix}) {
            // A section is kept only when its suffix, case-folded, is among the stored boards'
            // folded ids; for example a section ending in AbC stays while a board abc is stored.
            if (name.startsWith(prefix, Qt::CaseInsensitive) &&
                !foldedBoardIds.contains(name.mid(prefix.size()).toCaseFolded()))
                gone.append(name);
        }
    }
    ini.EraseSections(gone);
}

} // namespace

// Drops all Trello data from the document and from the token store; nothing here can fail, so the
// answer is always true.
bool SaveTrelloRemoveSection(IniDocument& ini, TQVL_Settings& settings) {
    for (const QString& name : {kCards, kTrello, kBoards, kBoardsEx, kTasksEx})
        ini.EraseSection(name);
    // Besides the fixed sections, every section whose name contains "Trello" (letter case counts)
    // goes, which covers the per-board list and label sections, the write-backs and the active
    // flags.
    const QStringList sections = ini.Sections();
    QStringList gone;
    for (const QString& name : sections) {
        if (name.contains(QLatin1StringView("Trello"), Qt::CaseSensitive))
            gone.append(name);
    }
    ini.EraseSections(gone);
    if (TrelloTokenStore* tokens = settings.TokenStore())
        tokens->RemoveTokens();
    return true;
}

namespace {

// One key group per write-back, numbered from 1; the title as UTF-8 hex so any text survives.
void SaveTrelloWrites(IniDocument& ini, const QList<TrelloWriteRecord>& writes) {
    ini.EraseSection(kWrites);
    int n = 1;
    for (const TrelloWriteRecord& write : writes) {
        // Keys take the form "1_Task", "1_Card", "2_Task" and so on; Title, Due and Labels are
        // written only for fields the record marks as set.
        const QString at = QString::number(n++) + u'_';
        ini.WriteString(kWrites, at + QStringLiteral("Task"), write.taskUid);
        ini.WriteString(kWrites, at + QStringLiteral("Card"), write.cardLink);
        if (write.titleSet)
            WriteIniBytes(ini, kWrites, at + QStringLiteral("Title"), write.title.toUtf8());
        if (write.dueSet)
            WriteIniStamp(ini, kWrites, at + QStringLiteral("Due"), write.due);
        if (write.labelsSet)
            ini.WriteString(kWrites, at + QStringLiteral("Labels"), write.labelIds.join(u','));
    }
}

QList<TrelloWriteRecord> LoadTrelloWrites(const IniDocument& ini, bool* bad) {
    QList<TrelloWriteRecord> writes;
    // Reads numbers from 1 until one has no Card key, so a gap in the numbering ends the list and
    // later records are not read.
    for (int n = 1;; ++n) {
        const QString at = QString::number(n) + u'_';
        if (!ini.ValueExists(kWrites, at + QStringLiteral("Card")))
            break;
        TrelloWriteRecord write;
        write.taskUid = ini.ReadString(kWrites, at + QStringLiteral("Task"));
        write.cardLink = ini.ReadString(kWrites, at + QStringLiteral("Card"));
        if (ini.ValueExists(kWrites, at + QStringLiteral("Title"))) {
            write.titleSet = true;
            // Read failures are reported through `bad`; the record is still kept with whatever
            // value came back.
            write.title = QString::fromUtf8(ReadIniBytes(ini, kWrites, at + QStringLiteral("Title"), bad));
        }
        if (ini.ValueExists(kWrites, at + QStringLiteral("Due"))) {
            write.dueSet = true;
            write.due = ReadIniStamp(ini, kWrites, at + QStringLiteral("Due"), bad);
        }
        if (ini.ValueExists(kWrites, at + QStringLiteral("Labels"))) {
            write.labelsSet = true;
            // Labels written from an empty list come back as an empty list with labelsSet true,
            // since empty parts are skipped.
            write.labelIds =
                ini.ReadString(kWrites, at + QStringLiteral("Labels")).split(u',', Qt::SkipEmptyParts);
        }
        // A record with no field set has nothing to write back and is dropped.
        if (write.titleSet || write.dueSet || write.labelsSet)
            writes.append(write);
    }
    return writes;
}

} // namespace

bool SaveTrelloSection(IniDocument& ini, TQVL_Settings& settings) {
    // Works on one snapshot of the mirror, so every section below describes the same state.
    const TrelloMirrorRecord mirror = settings.Trello().Snapshot();

    // Always written as 1, so a file this step saved has its sign-in read back by
    // LoadTrelloSection.
    ini.WriteString(kTrello, QStringLiteral("CanWrite"), QStringLiteral("1"));
    WriteIniBool(ini, kTrello, QStringLiteral("CreateNewTasks"), st_CreateNewTasks);
    TrelloSignIn signIn = mirror.signIn;
    if (TrelloTokenStore* tokens = settings.TokenStore()) {
        // The token goes to the token store, and the names written below are the ones its
        // SignInToKeep returns; without a token store the mirror's names are written.
        tokens->SaveTokens(ini, signIn.token, signIn.tokenSecret);
        signIn = tokens->SignInToKeep(signIn);
    }
    ini.WriteString(kTrello, QStringLiteral("Username"), signIn.fullName);
    ini.WriteString(kTrello, QStringLiteral("User"), signIn.userName);
    ini.WriteString(kTrello, QStringLiteral("UserID"), signIn.userId);

    ini.EraseSection(kBoards);
    QList<TrelloBoardRecord> storedBoards;
    QSet<QString> storedIds;
    for (const TrelloBoardRecord& board : mirror.boards) {
        // The id becomes a key and part of a section name. A refused board is skipped and, missing
        // from storedIds, has its list and label sections erased below.
        if (!IsStorableIniKey(board.id)) {
            LogRefusedIniKey(board.id);
            continue;
        }
        // Checked before appending, so at most kMaxTrelloBoards are stored, the same cap
        // LoadTrelloSection applies.
        if (storedBoards.size() == kMaxTrelloBoards) {
            LogIt(QStringLiteral("Trello boards past %1 left out").arg(kMaxTrelloBoards));
            break;
        }
        storedBoards.append(board);
        storedIds.insert(board.id.toCaseFolded());
        ini.WriteString(kBoards, board.id, board.title);
        const QString lists = kListsPrefix + board.id;
        int n = 0;
        for (const TrelloListRecord& list : board.lists) {
            ini.WriteString(lists, Numbered(QLatin1StringView("ID"), n), list.id);
            ini.WriteString(lists, Numbered(QLatin1StringView("Title"), n), list.title);
            ++n;
        }
        DeleteNumberedFrom(ini, lists, n);
        const QString labels = kLabelsPrefix + board.id;
        n = 0;
        for (const TrelloLabelRecord& label : board.labels) {
            ini.WriteString(labels, Numbered(QLatin1StringView("ID"), n), label.id);
            ini.WriteString(labels, Numbered(QLatin1StringView("Title"), n), label.title);
            ini.WriteString(labels, Numbered(QLatin1StringView("Color"), n), label.color);
            ++n;
        }
        DeleteNumberedFrom(ini, labels, n);
    }
    EraseSectionsOfOtherBoards(ini, storedIds);
    // Only the stored boards' cards go into the cache. A failure answers false, so the caller
    // writes nothing, even though this document already holds the sections changed above.
    if (!WriteIniCompressedBytes(ini, kCards, QStringLiteral("Value"), WriteTrelloCardCache(storedBoards)))
        return false;

    ini.EraseSection(kBoardsEx);
    ini.EraseSection(kBoardsActive);
    // No excluded-board entries are written; the active flags of the stored boards alone say which
    // boards sync.
    for (const TrelloBoardRecord& board : storedBoards)
        WriteIniBool(ini, kBoardsActive, board.id, board.activeSync);

    ini.EraseSection(kTasksEx);
    int n = 1;
    // Excluded cards are numbered Value1, Value2 and so on, while the loader reads every key of
    // the section whatever its name.
    for (const QString& link : mirror.excludedCards)
        ini.WriteString(kTasksEx, Numbered(QLatin1StringView("Value"), n++), link);
    SaveTrelloWrites(ini, mirror.pendingWrites);
    return true;
}

// Builds the boards in a local list and hands them to the store only after cards and flags are
// attached. Read failures end in one issues.Bad() at the end, and a cache that could not be read
// whole marks ssTrello incomplete.
void LoadTrelloSection(const IniDocument& ini, TQVL_Settings& settings, SettingsLoadIssues& issues) {
    TrelloStore& store = settings.Trello();
    bool bad = false;

    st_CreateNewTasks = ReadIniBool(ini, kTrello, QStringLiteral("CreateNewTasks"), false, &bad);
    // CanWrite defaults to false, so a file without it loads no token and no user names.
    if (ReadIniBool(ini, kTrello, QStringLiteral("CanWrite"), false, &bad)) {
        QString token;
        QString tokenSecret;
        if (TrelloTokenStore* tokens = settings.TokenStore())
            tokens->LoadTokens(ini, token, tokenSecret);
        store.SetSettings(token, tokenSecret, ini.ReadString(kTrello, QStringLiteral("Username")),
                          ini.ReadString(kTrello, QStringLiteral("User")),
                          ini.ReadString(kTrello, QStringLiteral("UserID")));
    }

    QList<TrelloBoardRecord> boards;
    QHash<QString, qsizetype> boardIndex;
    const QStringList boardIds = ini.Keys(kBoards);
    for (const QString& id : boardIds) {
        // Checked before each board, so at most kMaxTrelloBoards are read; the rest are logged
        // once and left out.
        if (boards.size() == kMaxTrelloBoards) {
            LogIt(QStringLiteral("Trello boards past %1 left out").arg(kMaxTrelloBoards));
            break;
        }
        TrelloBoardRecord board;
        board.id = id;
        board.title = ini.ReadString(kBoards, id);
        const QString lists = kListsPrefix + id;
        // Lists and labels are read up to the first missing ID; a missing title or color reads as
        // "-".
        for (int n = 0; ini.ValueExists(lists, Numbered(QLatin1StringView("ID"), n)); ++n) {
            board.lists.append(TrelloListRecord{
                ini.ReadString(lists, Numbered(QLatin1StringView("ID"), n)),
                ini.ReadString(lists, Numbered(QLatin1StringView("Title"), n), QStringLiteral("-"))});
        }
        const QString labels = kLabelsPrefix + id;
        for (int n = 0; ini.ValueExists(labels, Numbered(QLatin1StringView("ID"), n)); ++n) {
            board.labels.append(TrelloLabelRecord{
                ini.ReadString(labels, Numbered(QLatin1StringView("ID"), n)),
                ini.ReadString(labels, Numbered(QLatin1StringView("Title"), n), QStringLiteral("-")),
                ini.ReadString(labels, Numbered(QLatin1StringView("Color"), n), QStringLiteral("-"))
                    .toLower()});
        }
        // A repeated id keeps the first board read and drops the later one.
        if (!boardIndex.contains(id)) {
            boardIndex.insert(id, boards.size());
            boards.append(board);
        }
    }

    bool cacheBad = false;
    const QByteArray cacheBytes = ReadIniCompressedBytes(ini, kCards, QStringLiteral("Value"), &cacheBad);
    // Marking ssTrello incomplete keeps the Trello part from being rewritten from a partial cache.
    if (cacheBad)
        issues.Incomplete(ssTrello);
    // A section of six keys for every card of every board: far more than the settings file's own
    // sections, yet bounded, as the cache inflates from a few bytes of the file.
    IniDocument cache;
    cache.LoadFromBytes(cacheBytes, kMaxCachedTrelloCards, 8 * kMaxCachedTrelloCards);
    // A cache that was cut at those limits counts as incomplete too.
    if (!cache.BeyondLimits().isEmpty())
        issues.Incomplete(ssTrello);
    for (TrelloCardRecord& card : ReadTrelloCardCache(cache)) {
        const auto found = boardIndex.constFind(card.boardId);
        // Cards whose board was not loaded (refused, past the cap or not listed) are dropped.
        if (found == boardIndex.cend())
            continue;
        TrelloBoardRecord& board = boards[*found];
        // Each board label whose id the card lists adds that label's color form to the card, in
        // the board's label order.
        for (const TrelloLabelRecord& label : std::as_const(board.labels)) {
            if (card.labels.contains(label.id))
                card.colorLabels.append(TrelloColorToLabel(label.color));
        }
        board.cards.append(std::move(card));
    }

    // Active flags apply only to boards already loaded; ids that are not among them are ignored.
    const QStringList activeIds = ini.Keys(kBoardsActive);
    for (const QString& id : activeIds) {
        if (const auto found = boardIndex.constFind(id); found != boardIndex.cend())
            boards[*found].activeSync = ReadIniBool(ini, kBoardsActive, id, false, &bad);
    }
    // Runs after the active flags, so a board listed as excluded ends up inactive whatever its
    // active flag says.
    const QStringList excludedBoardIds = ini.Keys(kBoardsEx);
    for (const QString& id : excludedBoardIds) {
        if (const auto found = boardIndex.constFind(id); found != boardIndex.cend())
            boards[*found].activeSync = false;
    }
    for (const TrelloBoardRecord& board : std::as_const(boards))
        store.AppendBoard(board);

    QStringList excluded;
    const QStringList excludedKeys = ini.Keys(kTasksEx);
    for (const QString& key : excludedKeys)
        excluded.append(ini.ReadString(kTasksEx, key));
    DedupeStrings(excluded);
    for (const QString& link : std::as_const(excluded))
        store.AddTaskToEx(link);
    // Pending write-backs are read last, and their read failures join the same bad flag.
    for (const TrelloWriteRecord& write : LoadTrelloWrites(ini, &bad))
        store.AppendWrite(write);

    if (bad)
        issues.Bad();
}
