/*
 * Holds the Trello side of the program on the window's thread: the mirror of the member's boards,
 * the sign-in tokens, the excluded cards and the pending write-backs. The settings side fills it
 * through SetSettings, AppendBoard, AddTaskToEx and AppendWrite and reads it back with Snapshot,
 * and the choice pages look boards, lists and labels up by id with linear searches over
 * pBoardsList. Sign-in takes two calls: BeginSignIn gets a request token and the address to allow
 * access, then Connect trades the pasted code for access tokens and reads the member. Every
 * request made here waits inside a NestedRequest, whose counter keeps the job queue idle until
 * NestedRequestEnded fires.
 */
#include "online/TrelloClient.h"

#include "online/TrelloJobs.h"

#include "core/log/Log.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/Settings.h"
#include "core/store/TaskStore.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/trello/TrelloAddress.h"

using namespace Qt::StringLiterals;

// The destructor sets this back to null, but only when it points at the instance being destroyed.
TQVL_Trello* TrelloClient = nullptr;

namespace {

// A refused key, secret or code is told apart from every other failure.
TrelloSignInOutcome FailedSignIn(TrelloOutcome outcome) {
    return outcome == TrelloOutcome::Unauthorized ? TrelloSignInOutcome::Unauthorized
                                                  : TrelloSignInOutcome::Failed;
}

// The request-token call is signed with the key and secret alone, so its refusals are theirs:
// 401 (the signature or the key not accepted), 400 (a key Trello does not know) and 403 (a key it
// will not serve). Other statuses, 5xx and no answer at all are connection errors.
TrelloSignInOutcome FailedRequestToken(const TrelloResult<OAuthTokenReply>& reply) {
    const bool refused = reply.status == 400 || reply.status == 401 || reply.status == 403;
    return refused ? TrelloSignInOutcome::Unauthorized : TrelloSignInOutcome::Failed;
}

} // namespace

// The title falls back to fTitle when fTXT_Title is empty. For example, with task colours red and
// blue and board labels L1 red, L2 blue and L3 red, labelIds becomes L1, L3, L2 and matchedColors
// becomes red, red, blue.
TrelloCardDraft BuildTrelloCardDraft(const TZB_Task& task, const TTrelloBoard* board, const QString& listId,
                                     const QString& memberId, const QString& description) {
    TrelloCardDraft draft;
    TrelloNewCardParams& params = draft.params;
    params.name = task.fTXT_Title.isEmpty() ? task.fTitle : task.fTXT_Title;
    // The description is capped at 2000 characters before it is sent.
    params.description = description.left(2000);
    params.due = task.fPlanToComplete;
    params.completed = task.fCompleted;
    params.listId = listId;
    params.memberId = memberId;
    if (board) {
        for (const TZB_ColorLabel* color : task.fLabColors) {
            if (!color)
                continue;
            for (const TTrelloLabels& label : board->Labels) {
                // The contains check stops a label from being added twice when the task has two
                // colour labels of the same colour. matchedColors grows only in step with
                // labelIds, so the two lists stay aligned by index.
                if (label.ZB_Label == color->Color && !params.labelIds.contains(label.ID)) {
                    params.labelIds.append(label.ID);
                    draft.matchedColors.append(label.ZB_Label);
                }
            }
        }
    }
    return draft;
}

// Returns nothing when the card is not in the mirror or the write sets no part. Each part is
// copied only when its flag is set, so unset parts keep the params' defaults.
std::optional<TrelloWriteBackParams> TrelloWriteBackFor(const TTrelloWrite& write, const TTrelloCard* card) {
    if (!card || !write.HasAnything())
        return std::nullopt;
    TrelloWriteBackParams params;
    params.cardId = card->ID;
    if (write.TitleSet)
        params.name = write.TitleString;
    if (write.SetLabels)
        params.labelIds = write.LabelIDs;
    if (write.PlanToCompleteSet)
        params.due = write.PlanToCompleteDT;
    return params;
}

// Marks a request that waits in a nested loop on the window's thread.
class TQVL_Trello::NestedRequest {
public:
    // Guards nest. The callback fires only when the count drops back to zero, so an outer guard
    // such as the one in WriteTasksToTrello reports a single end after all its inner requests.
    explicit NestedRequest(TQVL_Trello& client) : client_(client) { ++client_.nestedRequests_; }
    ~NestedRequest() {
        if (--client_.nestedRequests_ == 0 && client_.NestedRequestEnded)
            client_.NestedRequestEnded();
    }
    NestedRequest(const NestedRequest&) = delete;
    NestedRequest& operator=(const NestedRequest&) = delete;

private:
    TQVL_Trello& client_;
};

// http_ is declared before api_, so it is already built when api_ takes it.
TQVL_Trello::TQVL_Trello(TrelloAddresses addresses, TrelloHttpLimits limits)
    : http_(limits), api_(std::move(addresses), http_) {}

TQVL_Trello::~TQVL_Trello() {
    if (TrelloClient == this)
        TrelloClient = nullptr;
}

// Copies the pending writes field by field, in the layout that AppendWrite reads back.
TrelloMirrorRecord TQVL_Trello::Snapshot() const {
    TrelloMirrorRecord record;
    record.signIn = {pToken, pTokenSecret, pUsername, pUserProfile, pUserID};
    for (const TTrelloBoard& board : pBoardsList)
        record.boards.append(ToRecord(board));
    record.excludedCards = fExclTasks;
    for (const TTrelloWrite& write : fTrelloWrite) {
        record.pendingWrites.append({write.TaskUID, write.CardUID, write.TitleSet, write.TitleString,
                                     write.PlanToCompleteSet, write.PlanToCompleteDT, write.SetLabels,
                                     write.LabelIDs});
    }
    return record;
}

// The tokens are always replaced. The member's names and id are taken only when both tokens are
// non-empty, so empty tokens leave the earlier names in place. SetConnected then recomputes
// pConnected from the tokens.
void TQVL_Trello::SetSettings(const QString& nTk, const QString& nTkS, const QString& User,
                              const QString& UserProf, const QString& uID) {
    pToken = nTk;
    pTokenSecret = nTkS;
    if (!nTk.isEmpty() && !nTkS.isEmpty()) {
        pUsername = User;
        pUserProfile = UserProf;
        pUserID = uID;
    }
    SetConnected();
}

void TQVL_Trello::AppendBoard(const TrelloBoardRecord& board) {
    pBoardsList.append(FromRecord(board));
}

// Keeps the list free of duplicates; RemoveTaskFromEx takes away every copy.
void TQVL_Trello::AddTaskToEx(const QString& nCard) {
    if (!fExclTasks.contains(nCard))
        fExclTasks.append(nCard);
}

void TQVL_Trello::AppendWrite(const TrelloWriteRecord& write) {
    TTrelloWrite pending;
    pending.TaskUID = write.taskUid;
    pending.CardUID = write.cardLink;
    pending.TitleSet = write.titleSet;
    pending.TitleString = write.title;
    pending.PlanToCompleteSet = write.dueSet;
    pending.PlanToCompleteDT = write.due;
    pending.SetLabels = write.labelsSet;
    pending.LabelIDs = write.labelIds;
    fTrelloWrite.append(pending);
}

void TQVL_Trello::RemoveTaskFromEx(const QString& nCard) {
    fExclTasks.removeAll(nCard);
}

// Returns the first board with the id. The pointer points into pBoardsList and stays valid only
// while that list is unchanged.
const TTrelloBoard* TQVL_Trello::Board(const QString& nID) const {
    for (const TTrelloBoard& board : pBoardsList) {
        if (board.ID == nID)
            return &board;
    }
    return nullptr;
}

// Searches the lists of every board; the first id match wins.
const TTrelloLists* TQVL_Trello::List(const QString& nID) const {
    for (const TTrelloBoard& board : pBoardsList) {
        for (const TTrelloLists& list : board.Lists) {
            if (list.ID == nID)
                return &list;
        }
    }
    return nullptr;
}

const TTrelloLabels* TQVL_Trello::Label(const QString& nID) const {
    for (const TTrelloBoard& board : pBoardsList) {
        for (const TTrelloLabels& label : board.Labels) {
            if (label.ID == nID)
                return &label;
        }
    }
    return nullptr;
}

// An empty link returns null without a search. Otherwise the first board, in mirror order, that
// has the short link wins.
const TTrelloCard* TQVL_Trello::FindCardByLink(const QString& WhatLink) const {
    if (WhatLink.isEmpty())
        return nullptr;
    for (const TTrelloBoard& board : pBoardsList) {
        if (const TTrelloCard* card = board.FindCardByShortLink(WhatLink))
            return card;
    }
    return nullptr;
}

// Reuses the const search. The const_cast is sound here because this overload is only reached
// through a non-const object.
TTrelloCard* TQVL_Trello::FindCardByLink(const QString& WhatLink) {
    return const_cast<TTrelloCard*>(std::as_const(*this).FindCardByLink(WhatLink));
}

std::optional<TZB_SimpleUID> TQVL_Trello::FindBoardByID(const QString& nID) const {
    if (const TTrelloBoard* board = Board(nID))
        return TZB_SimpleUID{board->ID, board->Title};
    return std::nullopt;
}

std::optional<TZB_SimpleUID> TQVL_Trello::FindListByID(const QString& nID) const {
    if (const TTrelloLists* list = List(nID))
        return TZB_SimpleUID{list->ID, list->Title};
    return std::nullopt;
}

// A label without a title is named by its colour's text instead.
std::optional<TZB_SimpleUID> TQVL_Trello::FindLabelByID(const QString& nID) const {
    if (const TTrelloLabels* label = Label(nID))
        return TZB_SimpleUID{label->ID,
                             label->Title.isEmpty() ? GetColorLabelString(label->Color) : label->Title};
    return std::nullopt;
}

QList<TrelloListRecord> TQVL_Trello::BoardLists(const QString& boardID) const {
    QList<TrelloListRecord> lists;
    if (const TTrelloBoard* board = Board(boardID)) {
        for (const TTrelloLists& list : board->Lists)
            lists.append({list.ID, list.Title});
    }
    return lists;
}

QList<TrelloLabelRecord> TQVL_Trello::BoardLabels(const QString& boardID) const {
    QList<TrelloLabelRecord> labels;
    if (const TTrelloBoard* board = Board(boardID)) {
        for (const TTrelloLabels& label : board->Labels)
            labels.append({label.ID, label.Title, label.Color});
    }
    return labels;
}

QString TQVL_Trello::GetColorLabelString(const QString& nNow) const {
    return ColorNameText(nNow, Qt::CaseInsensitive);
}

// Sets the flag on every board with the id; an unknown id changes nothing.
void TQVL_Trello::SetBoardActive(const QString& boardID, bool active) {
    for (TTrelloBoard& board : pBoardsList) {
        if (board.ID == boardID)
            board.ActiveSync = active;
    }
}

// Only plain ids and flags are copied, so the scan can run away from the mirror.
TrelloScanInput TQVL_Trello::ScanInput(bool fullScan) const {
    TrelloScanInput input;
    input.fullScan = fullScan;
    for (const TTrelloBoard& board : pBoardsList)
        input.boards.append({board.ID, board.ActiveSync});
    return input;
}

void TQVL_Trello::ApplyScan(const TrelloScanResult& scan) {
    ApplyTrelloBoardScan(pBoardsList, scan);
}

// The credentials are pushed to api_ at once, so the next request is signed with the new key and
// secret.
void TQVL_Trello::SetConsumer(const QString& apiKey, const QString& consumerSecret) {
    consumerKey_ = apiKey.trimmed();
    consumerSecret_ = consumerSecret.trimmed();
    api_.SetCredentials(Credentials());
}

OAuthCredentials TQVL_Trello::Credentials() const {
    return {consumerKey_, consumerSecret_, pToken, pTokenSecret};
}

// api_ is given the emptied tokens, so later requests no longer sign as the member.
void TQVL_Trello::ClearProfile() {
    requestToken_ = {};
    pUserAvatarLink.clear();
    pUsername.clear();
    pUserProfile.clear();
    pToken.clear();
    pTokenSecret.clear();
    pConnected = false;
    api_.SetCredentials(Credentials());
    if (ProfileCleared)
        ProfileCleared();
}

// The profile is cleared first, so a failed attempt leaves no tokens behind. The guard lives until
// return, early returns included.
QUrl TQVL_Trello::BeginSignIn() {
    ClearProfile();
    const NestedRequest nested(*this);
    if (!HasConsumer()) {
        signInOutcome_ = TrelloSignInOutcome::NoConsumer;
        return {};
    }
    // Only the consumer key and secret sign this request, because ClearProfile has just emptied
    // the tokens api_ holds.
    const TrelloResult<OAuthTokenReply> reply = api_.RequestToken();
    if (!reply.Ok()) {
        signInOutcome_ = FailedRequestToken(reply);
        ::LogIt(u"Trello sign-in: no request token"_s, u"status "_s + QString::number(reply.status));
        return {};
    }
    // Kept for SignIn, which uses it once to exchange the code.
    requestToken_ = reply.value;
    signInOutcome_ = TrelloSignInOutcome::None;
    return api_.AuthorizeAddress(requestToken_.token);
}

void TQVL_Trello::Connect() {
    {
        const NestedRequest nested(*this);
        SignIn();
    }
    // Whatever came of it, the settings file follows what the client holds now.
    QueueSettingsSave(ssTrello);
}

void TQVL_Trello::SignIn() {
    // Copied before ClearProfile wipes requestToken_. A second Connect without a new BeginSignIn
    // therefore ends as NoRequest.
    const OAuthTokenReply requestToken = requestToken_;
    ClearProfile();
    const QString code = ConnectCode.trimmed();
    // When several checks fail, the outcome records the first: a missing consumer, then an empty
    // code, then no request token.
    if (!HasConsumer())
        signInOutcome_ = TrelloSignInOutcome::NoConsumer;
    else if (code.isEmpty())
        signInOutcome_ = TrelloSignInOutcome::NoCode;
    else if (!requestToken.IsComplete())
        signInOutcome_ = TrelloSignInOutcome::NoRequest;
    if (!HasConsumer() || code.isEmpty() || !requestToken.IsComplete())
        return;

    const TrelloResult<OAuthTokenReply> access = api_.AccessToken(requestToken, code);
    if (!access.Ok()) {
        signInOutcome_ = FailedSignIn(access.outcome);
        ::LogIt(u"Trello sign-in: the code was not exchanged for an access token"_s);
        return;
    }
    // The tokens are stored and api_ is re-signed before Member, so the member is read as the
    // newly signed-in user.
    pToken = access.value.token;
    pTokenSecret = access.value.tokenSecret;
    SetConnected();
    api_.SetCredentials(Credentials());

    const TrelloResult<TrelloMember> member = api_.Member();
    if (!member.Ok()) {
        signInOutcome_ = FailedSignIn(member.outcome);
        ::LogIt(u"Trello sign-in: the member could not be read"_s);
        // A member read that fails throws the fresh tokens away again, so a half-finished sign-in
        // is not kept.
        ClearProfile();
        return;
    }
    pUsername = member.value.fullName;
    pUserProfile = member.value.userName;
    pUserID = member.value.userId;
    pUserAvatarLink = member.value.avatarLink;
    signInOutcome_ = TrelloSignInOutcome::Connected;
}

// The order here: forget the member, drop the boards and the write-backs, tell the window, then
// back up the settings and save them with the removal task queued.
void TQVL_Trello::RemoveProfile() {
    ClearProfile();
    FreeBoards();
    // Their cards are gone with the boards; a later sign-in may be someone else's.
    fTrelloWrite.clear();
    FireUpdate();
    if (Settings) {
        Settings->SaveBackup();
        Settings->AddTask(ssTrelloRemove);
        Settings->SaveIt();
    }
}

// Removes only the first equal pending write, and nothing when none is equal.
void TQVL_Trello::RemoveWrite(const TTrelloWrite& write) {
    const qsizetype at = fTrelloWrite.indexOf(write);
    if (at >= 0)
        fTrelloWrite.removeAt(at);
}

void TQVL_Trello::RemoveWrites(const QList<TTrelloWrite>& writes) {
    if (writes.isEmpty())
        return;
    // Each write given takes away one equal pending write, the first, as RemoveWrite does.
    QHash<std::pair<QString, QString>, QList<const TTrelloWrite*>> left;
    for (const TTrelloWrite& write : writes)
        left[std::make_pair(write.TaskUID, write.CardUID)].append(&write);
    fTrelloWrite.removeIf([&left](const TTrelloWrite& pending) {
        const auto found = left.find(std::make_pair(pending.TaskUID, pending.CardUID));
        if (found == left.end())
            return false;
        for (qsizetype i = 0; i < found->size(); ++i) {
            if (*found->at(i) == pending) {
                found->removeAt(i);
                return true;
            }
        }
        return false;
    });
}

// The pointers point into pBoardsList's cards and stay valid only until the boards or cards
// change. The first card for a short link wins, which matches FindCardByLink's board order.
QHash<QString, TTrelloCard*> TQVL_Trello::CardsByShortLink() {
    QHash<QString, TTrelloCard*> cards;
    for (TTrelloBoard& board : pBoardsList) {
        for (TTrelloCard& card : board.Cards) {
            if (!card.ShortLink.isEmpty() && !cards.contains(card.ShortLink))
                cards.insert(card.ShortLink, &card);
        }
    }
    return cards;
}

// The map is built once for the whole batch. A write whose card is not in the mirror updates
// nothing, but RemoveWrites still takes it out of the pending list.
void TQVL_Trello::WritesSent(const QList<TTrelloWrite>& writes) {
    if (writes.isEmpty())
        return;
    const QHash<QString, TTrelloCard*> cards = CardsByShortLink();
    for (const TTrelloWrite& write : writes) {
        const QString shortLink = CardShortLinkOf(write.CardUID);
        TTrelloCard* card = shortLink.isEmpty() ? nullptr : cards.value(shortLink, nullptr);
        if (!card)
            continue;
        // Titles are cut to TrelloCardTitleMax, as in every other place that sets a mirror card's
        // title. Labels are not touched here.
        if (write.TitleSet)
            card->Title = write.TitleString.left(TrelloCardTitleMax);
        if (write.PlanToCompleteSet)
            card->DateDue = write.PlanToCompleteDT;
    }
    RemoveWrites(writes);
}

QList<TTrelloWrite> TQVL_Trello::MergePendingWrites() {
    return ::GetMergedWriteList(fTrelloWrite);
}

// The one-write form of WritesSent, with a linear card search instead of the map.
void TQVL_Trello::WriteSent(const TTrelloWrite& write) {
    if (TTrelloCard* card = FindCardByLink(write.CardUID)) {
        if (write.TitleSet)
            card->Title = write.TitleString.left(TrelloCardTitleMax);
        if (write.PlanToCompleteSet)
            card->DateDue = write.PlanToCompleteDT;
    }
    RemoveWrite(write);
}

// An unknown link is ignored. Every field the update carries is overwritten, while ZB_Labels is
// left as it was.
void TQVL_Trello::UpdateCard(const QString& link, const TrelloCardUpdate& update) {
    TTrelloCard* card = FindCardByLink(link);
    if (!card)
        return;
    card->ListID = update.listId;
    card->Title = update.title.left(TrelloCardTitleMax);
    card->Description = update.description;
    card->DateDue = update.due;
    card->Archived = update.archived;
    card->Labels = update.labels;
}

// Returns empty when there is no task store or no task with the uid.
QString TQVL_Trello::TaskLink(const QString& taskUID) const {
    const TZB_Task* task = TaskStore ? TaskStore->GetTaskByUID(taskUID) : nullptr;
    return task ? task->fLink : QString();
}

void TQVL_Trello::FireUpdate() {
    if (NTOnUpdate)
        NTOnUpdate();
}

// Returns false for an unknown task or one already linked to Trello. When not connected, it first
// rebuilds the connection from the stored tokens.
bool TQVL_Trello::WriteTaskToTrello(const QString& nTaskUID, const QString& nBoardID,
                                    const QString& nListID) {
    const NestedRequest nested(*this);
    TZB_Task* task = TaskStore ? TaskStore->GetTaskByUID(nTaskUID) : nullptr;
    if (!task || task->fLinkType == lnk_Trello)
        return false;
    if (!pConnected)
        SetConnected();
    if (!pConnected)
        return false;
    const TTrelloBoard* board = Board(nBoardID);
    if (!board) {
        ::LogIt(u"Trello card not created: the board is not known"_s);
        return false;
    }
    // Without a TaskDescription callback, the card gets an empty description.
    const QString description = TaskDescription ? TaskDescription(nTaskUID) : QString();
    // Signed as the member whose tokens the client holds now (they may have come from the settings).
    api_.SetCredentials(Credentials());
    const TrelloCardDraft draft = BuildTrelloCardDraft(*task, board, nListID, pUserID, description);
    const TrelloResult<TrelloCreatedCard> created = api_.CreateCard(draft.params);
    if (!created.Ok()) {
        ::LogIt(u"Trello card not created"_s);
        return false;
    }
    // The reply may have taken a while: the board or the task may be gone meanwhile.
    task = TaskStore ? TaskStore->GetTaskByUID(nTaskUID) : nullptr;
    if (!task)
        return false;
    // When the board has left the mirror during the wait, no card is added there, but the task is
    // still linked below.
    for (TTrelloBoard& target : pBoardsList) {
        if (target.ID != nBoardID)
            continue;
        TTrelloCard card;
        card.ID = created.value.id;
        card.BoardID = nBoardID;
        card.ListID = nListID;
        card.Title = draft.params.name.left(TrelloCardTitleMax);
        card.Description = draft.params.description;
        card.ShortLink = created.value.shortLink;
        card.Members = pUserID.isEmpty() ? QStringList() : QStringList{pUserID};
        card.DateDue = draft.params.due;
        card.Labels = draft.params.labelIds;
        card.ZB_Labels = draft.matchedColors;
        target.Cards.append(card);
        break;
    }
    QueueSettingsSave(ssTrello);
    QList<TZB_ColorLabel*> labels;
    if (LabelPack) {
        // Board labels of the same colour repeat that colour in matchedColors. The contains check
        // keeps each colour label only once on the task.
        for (TLabelColors color : draft.matchedColors) {
            if (TZB_ColorLabel* label = LabelPack->ByColor(color); label && !labels.contains(label))
                labels.append(label);
        }
    }
    LabelColors_SetNew(*task, labels);
    std::unique_ptr<TZB_TaskSettings> change = task->GetSettings();
    // The task takes the card's short URL as its link and is marked as a Trello task, which keeps
    // later calls from creating a second card for it.
    change->Link = created.value.shortUrl;
    change->SetIsTrelloTask = true;
    task->ApplySettings(*change, true);
    return true;
}

void TQVL_Trello::WriteTasksToTrello(const QString& boardID, const QString& listID) {
    // The uids are taken before the guard. Each WriteTaskToTrello nests its own guard, so
    // NestedRequestEnded fires once, after the loop.
    const QStringList uids = SelectedTaskUIDs ? SelectedTaskUIDs() : QStringList();
    const NestedRequest nested(*this);
    int created = 0;
    int failed = 0;
    for (const QString& uid : uids) {
        // A task already linked to a card is left out: nothing is sent for it, nothing failed.
        const TZB_Task* task = TaskStore ? TaskStore->GetTaskByUID(uid) : nullptr;
        if (task && task->fLinkType == lnk_Trello)
            continue;
        // A uid with no task counts as failed. For example, three uids with one already linked,
        // one created and one on an unknown board report created 1 and failed 1.
        if (WriteTaskToTrello(uid, boardID, listID))
            ++created;
        else
            ++failed;
    }
    if (CardsCreated)
        CardsCreated(created, failed);
}
