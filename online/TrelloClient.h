#pragma once

#include "core/trello/TrelloChoiceSource.h"
#include "core/trello/TrelloData.h"
#include "online/TrelloApi.h"
#include "online/TrelloBoardScan.h"
#include "online/TrelloMirror.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TZB_Task;

// What a card creation sends for a task, with the board labels matched to its colour labels.
struct TrelloCardDraft {
    TrelloNewCardParams params;
    QList<TLabelColors> matchedColors; // the colour labels of the matched board labels, in send order
};
// Labels: each label of the board whose colour label has the colour of one of the task's colour
// labels (outer order the task's labels, inner the board's); none when the board is unknown.
TrelloCardDraft BuildTrelloCardDraft(const TZB_Task& task, const TTrelloBoard* board, const QString& listId,
                                     const QString& memberId, const QString& description);

// The request of a write-back: the values captured with the edit, for the card of its link.
std::optional<TrelloWriteBackParams> TrelloWriteBackFor(const TTrelloWrite& write, const TTrelloCard* card);

// How the last sign-in step ended, for the page that shows it.
enum class TrelloSignInOutcome {
    None,
    Connected,
    NoConsumer,   // the API key or the consumer secret is not entered
    NoCode,       // the verifier is empty
    NoRequest,    // the sign-in was not begun (no request token)
    Unauthorized, // Trello refused the key, the secret or the code
    Failed,       // no connection, a broken reply, the member could not be read
};

// The Trello client: the mirror of the member's boards, the sign-in, the excluded cards, the
// pending write-backs and the requests made on the window's thread (sign-in, card creation).
// Everything here belongs to the window's thread.
class TQVL_Trello final : public TrelloStore, public TrelloChoiceSource {
public:
    explicit TQVL_Trello(TrelloAddresses addresses = TrelloAddresses::Public(), TrelloHttpLimits limits = {});
    ~TQVL_Trello() override;
    TQVL_Trello(const TQVL_Trello&) = delete;
    TQVL_Trello& operator=(const TQVL_Trello&) = delete;

    // --- the settings store's side ---
    TrelloMirrorRecord Snapshot() const override;
    void SetSettings(const QString& nTk, const QString& nTkS, const QString& User, const QString& UserProf,
                     const QString& uID) override;
    // A board of the settings file with its cached cards; cards take their colour labels from
    // the board's labels.
    void AppendBoard(const TrelloBoardRecord& board) override;
    void AddTaskToEx(const QString& nCard) override;
    void AppendWrite(const TrelloWriteRecord& write) override;
    void RemoveTaskFromEx(const QString& nCard);
    const QStringList& ExclTasks() const { return fExclTasks; }

    // --- the choice pages' side ---
    std::optional<TZB_SimpleUID> FindBoardByID(const QString& nID) const override;
    std::optional<TZB_SimpleUID> FindListByID(const QString& nID) const override;
    std::optional<TZB_SimpleUID> FindLabelByID(const QString& nID) const override;
    QList<TrelloListRecord> BoardLists(const QString& boardID) const override;
    QList<TrelloLabelRecord> BoardLabels(const QString& boardID) const override;
    QString GetColorLabelString(const QString& nNow) const override;
    void SetBlockTimer(bool block) override { fBlockTimer = block; }
    bool BlockTimer() const { return fBlockTimer; }
    // Creates cards for the tasks SelectedTaskUIDs gives and reports the counts to CardsCreated.
    void WriteTasksToTrello(const QString& boardID, const QString& listID) override;

    // --- the mirror ---
    const QList<TTrelloBoard>& BoardsList() const { return pBoardsList; }
    const TTrelloBoard* Board(const QString& nID) const;
    const TTrelloLists* List(const QString& nID) const;
    const TTrelloLabels* Label(const QString& nID) const;
    const TTrelloCard* FindCardByLink(const QString& WhatLink) const;
    TTrelloCard* FindCardByLink(const QString& WhatLink);
    void SetBoardActive(const QString& boardID, bool active);
    // The scan's input taken from the mirror, and its result put back.
    TrelloScanInput ScanInput(bool fullScan) const;
    void ApplyScan(const TrelloScanResult& scan);
    void FreeBoards() { pBoardsList.clear(); }

    // --- sign-in data ---
    bool Connected() const { return pConnected; }
    void SetConnected() { pConnected = !pToken.isEmpty() && !pTokenSecret.isEmpty(); }
    const QString& Token() const { return pToken; }
    const QString& TokenSecret() const { return pTokenSecret; }
    const QString& Username() const { return pUsername; }
    const QString& UserProfile() const { return pUserProfile; }
    const QString& UserID() const { return pUserID; }
    const QString& UserAvatarLink() const { return pUserAvatarLink; }
    // The application's registration with Trello, from the settings; nothing is built in.
    void SetConsumer(const QString& apiKey, const QString& consumerSecret);
    bool HasConsumer() const { return !consumerKey_.isEmpty() && !consumerSecret_.isEmpty(); }
    // Everything a request needs to be signed as the member (for a worker's own TrelloApi).
    OAuthCredentials Credentials() const;
    const TrelloAddresses& Addresses() const { return api_.Addresses(); }

    // Sign-in, step one: a request token; the address of the page where the user allows access
    // and copies the code. Empty when it failed (SignInOutcome says why).
    QUrl BeginSignIn();
    // Step two: the code the user pasted.
    QString ConnectCode;
    void Connect();
    TrelloSignInOutcome SignInOutcome() const { return signInOutcome_; }
    // Sign-out: forgets the member, the tokens and the boards.
    void RemoveProfile();
    void ClearProfile();

    // --- write-backs ---
    void AddWrite(const TTrelloWrite& write) { fTrelloWrite.append(write); }
    const QList<TTrelloWrite>& PendingWrites() const { return fTrelloWrite; }
    void RemoveWrite(const TTrelloWrite& write);
    // The same for many at once, in one pass over the pending ones.
    void RemoveWrites(const QList<TTrelloWrite>& writes);
    // Folds the pending write-backs and gives the list to send, newest first.
    QList<TTrelloWrite> MergePendingWrites();
    // Trello took the write-back: the card shows the values sent and the write-back goes.
    void WriteSent(const TTrelloWrite& write);
    // The same for many at once.
    void WritesSent(const QList<TTrelloWrite>& writes);
    // Every card of the mirror by its short link (the first of equal ones), for finding many at once.
    QHash<QString, TTrelloCard*> CardsByShortLink();
    // A refreshed card takes over what the one-card request gave; its colour labels stay.
    void UpdateCard(const QString& link, const TrelloCardUpdate& update);
    // The link of a task, for jobs that name tasks.
    QString TaskLink(const QString& taskUID) const;

    // Sign-in and card creation wait for their replies in a nested loop; the job queue starts
    // nothing meanwhile and is told when the wait ends.
    bool InNestedRequest() const { return nestedRequests_ > 0; }
    std::function<void()> NestedRequestEnded;
    // The tokens were forgotten (sign-out, or a new sign-in begins).
    std::function<void()> ProfileCleared;
    void FireUpdate();

    // Card creation on the window's thread: true when the card was created and the task linked.
    bool WriteTaskToTrello(const QString& nTaskUID, const QString& nBoardID, const QString& nListID);

    // Events: the mirror or the connection changed.
    std::function<void()> NTOnUpdate;
    // The window gives the selected tasks, a task's note as plain text and takes the counts.
    std::function<QStringList()> SelectedTaskUIDs;
    std::function<QString(const QString& taskUID)> TaskDescription;
    std::function<void(int created, int failed)> CardsCreated;

private:
    void SignIn();
    class NestedRequest;
    int nestedRequests_ = 0;

    TrelloHttp http_;
    TrelloApi api_;
    QString consumerKey_;
    QString consumerSecret_;
    OAuthTokenReply requestToken_;
    TrelloSignInOutcome signInOutcome_ = TrelloSignInOutcome::None;

    bool pConnected = false;
    QList<TTrelloBoard> pBoardsList;
    QString pToken;
    QString pTokenSecret;
    QString pUserAvatarLink;
    QString pUsername;
    QString pUserProfile;
    QString pUserID;
    bool fBlockTimer = true;
    QList<TTrelloWrite> fTrelloWrite;
    QStringList fExclTasks;
};

// The one Trello client, while the main window lives.
extern TQVL_Trello* TrelloClient;
