#pragma once

#include "core/tasks/ColorLabel.h"
#include "lang/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class IniDocument;

// Plain records of the Trello mirror as the settings file holds it. The Trello client turns them
// into its own objects; the settings store never sees those.

struct TrelloListRecord {
    QString id;
    QString title;
    bool operator==(const TrelloListRecord&) const = default;
};

struct TrelloLabelRecord {
    QString id;
    QString title;
    QString color; // Trello's colour name, lower case
    bool operator==(const TrelloLabelRecord&) const = default;
};

struct TrelloCardRecord {
    QString id;
    QString boardId;
    QString title;
    QString shortLink;
    QString listId;
    DateTime dateDue;   // zero: no due date
    QStringList labels; // label ids
    bool archived = false;
    // The colour labels of the board's labels the card carries, in the board's label order.
    // Filled when the card cache is loaded; never saved.
    QList<TLabelColors> colorLabels;
    bool operator==(const TrelloCardRecord&) const = default;
};

struct TrelloBoardRecord {
    QString id;
    QString title;
    QList<TrelloListRecord> lists;
    QList<TrelloLabelRecord> labels;
    QList<TrelloCardRecord> cards;
    bool activeSync = false;
    bool operator==(const TrelloBoardRecord&) const = default;
};

// The signed-in member. The token and secret are kept here in memory only; the token store
// decides where they are saved.
struct TrelloSignIn {
    QString token;
    QString tokenSecret;
    QString fullName; // "Username"
    QString userName; // "User"
    QString userId;   // "UserID"
    bool operator==(const TrelloSignIn&) const = default;
};

// A change of a card waiting to be sent, with the values captured when the user made it.
struct TrelloWriteRecord {
    QString taskUid;
    QString cardLink;
    bool titleSet = false;
    QString title;
    bool dueSet = false;
    DateTime due; // zero clears the due date
    bool labelsSet = false;
    QStringList labelIds;
    bool operator==(const TrelloWriteRecord&) const = default;
};

// Everything of the Trello client the settings file keeps.
struct TrelloMirrorRecord {
    TrelloSignIn signIn;
    QList<TrelloBoardRecord> boards;
    QStringList excludedCards;              // full card links
    QList<TrelloWriteRecord> pendingWrites; // oldest first; they survive a restart
    bool operator==(const TrelloMirrorRecord&) const = default;
};

// The colour label a Trello colour name stands for: "yellow" ... "green" the plain label,
// "_light" and "_dark" the shades; anything else the plain purple label.
TLabelColors TrelloColorToLabel(const QString& colorName);

// The card cache: an ini-form text (UTF-8 with a byte-order mark, CR LF), one section per card.
// Cards that are archived are not written. Reading never fails: what cannot be read is left out.
QByteArray WriteTrelloCardCache(const QList<TrelloBoardRecord>& boards);
QList<TrelloCardRecord> ReadTrelloCardCache(const IniDocument& cache);

// The Trello client as the settings store sees it. The client implements this; until it does,
// InMemoryTrelloStore keeps the values. A board scan rebuilds the mirror on a worker thread:
// Snapshot must give a consistent copy (the client hands over or locks as it sees fit).
class TrelloStore {
public:
    virtual ~TrelloStore() = default;
    virtual TrelloMirrorRecord Snapshot() const = 0;
    // Sign-in values from the settings file: the names are taken only when both the token and
    // the secret are present.
    virtual void SetSettings(const QString& nTk, const QString& nTkS, const QString& User,
                             const QString& UserProf, const QString& uID) = 0;
    virtual void AppendBoard(const TrelloBoardRecord& board) = 0;
    // Appends the link unless it is already there.
    virtual void AddTaskToEx(const QString& nCard) = 0;
    // A write-back that was still waiting when the settings were saved.
    virtual void AppendWrite(const TrelloWriteRecord& write) = 0;
};

class InMemoryTrelloStore final : public TrelloStore {
public:
    TrelloMirrorRecord mirror;

    TrelloMirrorRecord Snapshot() const override { return mirror; }
    void SetSettings(const QString& nTk, const QString& nTkS, const QString& User, const QString& UserProf,
                     const QString& uID) override;
    void AppendBoard(const TrelloBoardRecord& board) override { mirror.boards.append(board); }
    void AddTaskToEx(const QString& nCard) override;
    void AppendWrite(const TrelloWriteRecord& write) override { mirror.pendingWrites.append(write); }
};

// Where the access token and secret are kept (the desktop's secret service, or a fallback in
// the settings file). The settings store calls it at the Trello steps of saving and loading,
// passing the document being written or read so a fallback can use "Tkn" and "TknScrt".
// Nothing here waits for a service: what is kept elsewhere is read after the start.
class TrelloTokenStore {
public:
    virtual ~TrelloTokenStore() = default;
    // Saving the Trello part: keep the token and secret.
    virtual void SaveTokens(IniDocument& ini, const QString& token, const QString& tokenSecret) = 0;
    // Loading, only when "CanWrite" is true: give the token and secret that can be had at once
    // (empty when none, unreadable, or kept elsewhere for FetchStoredSignIn).
    virtual void LoadTokens(const IniDocument& ini, QString& token, QString& tokenSecret) = 0;
    // The Trello profile is removed: forget both.
    virtual void RemoveTokens() = 0;

    // The sign-in the settings file is to keep when the client holds `current`. A store still
    // reading (or unable to read) the loaded profile's tokens keeps that profile, so a save in
    // the meantime does not sign the user out for good.
    virtual TrelloSignIn SignInToKeep(const TrelloSignIn& current) const { return current; }
    // Reads the tokens of the profile loaded without them, and returns at once. `done` runs
    // later, on this thread, with the whole sign-in; not at all when there is nothing to read,
    // when the read fails (logged), or when the profile was replaced or removed meanwhile.
    virtual void FetchStoredSignIn(std::function<void(const TrelloSignIn&)> /*done*/) {}
    // A profile was loaded whose tokens FetchStoredSignIn is still to read.
    virtual bool AwaitingStoredSignIn() const { return false; }
    // A copy of the settings file for a backup: the tokens leave it when they are kept elsewhere.
    virtual void LeaveOutOfBackup(IniDocument& /*ini*/) const {}
};
