/*
 * A fake TrelloChoiceSource that holds two boards in memory, plus a guard that installs it as the
 * global TrelloChoices for one test. The id lookups walk every board, so a list or label is found
 * whatever board holds it. The board-scoped queries return an empty list for an unknown board.
 * Each write is recorded in `written` and may run a hook, and SetBlockTimer only stores its flag.
 * The guard sets the global on construction and puts back nullptr on destruction, so later tests
 * see no client.
 */
#pragma once

#include "core/trello/TrelloChoiceSource.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// Trello boards held in memory, with what the pages asked of the client recorded.
class FakeTrelloChoices final : public TrelloChoiceSource {
public:
    // Board B1 has three lists and two labels. Its second label has no title, so lookups fall back
    // to the colour name. Board B2 has one list and no labels.
    FakeTrelloChoices() {
        TrelloBoardRecord work;
        work.id = QStringLiteral("B1");
        work.title = QStringLiteral("Work");
        work.lists = {{QStringLiteral("L1"), QStringLiteral("To do")},
                      {QStringLiteral("L2"), QStringLiteral("Doing")},
                      {QStringLiteral("L3"), QStringLiteral("Done")}};
        work.labels = {{QStringLiteral("G1"), QStringLiteral("Urgent"), QStringLiteral("red")},
                       {QStringLiteral("G2"), QString(), QStringLiteral("green")}};
        TrelloBoardRecord home;
        home.id = QStringLiteral("B2");
        home.title = QStringLiteral("Home");
        home.lists = {{QStringLiteral("L9"), QStringLiteral("Shopping")}};
        boards = {work, home};
    }

    std::optional<TZB_SimpleUID> FindBoardByID(const QString& nID) const override {
        for (const TrelloBoardRecord& board : boards)
            if (board.id == nID)
                return TZB_SimpleUID{board.id, board.title};
        return std::nullopt;
    }
    // Searches lists only, so a label id such as G1 is not found here even though it exists.
    std::optional<TZB_SimpleUID> FindListByID(const QString& nID) const override {
        for (const TrelloBoardRecord& board : boards)
            for (const TrelloListRecord& list : board.lists)
                if (list.id == nID)
                    return TZB_SimpleUID{list.id, list.title};
        return std::nullopt;
    }
    // An untitled label is named by GetColorLabelString, so G2 resolves to "Green".
    std::optional<TZB_SimpleUID> FindLabelByID(const QString& nID) const override {
        for (const TrelloBoardRecord& board : boards)
            for (const TrelloLabelRecord& label : board.labels)
                if (label.id == nID)
                    return TZB_SimpleUID{label.id, label.title.isEmpty() ? GetColorLabelString(label.color)
                                                                         : label.title};
        return std::nullopt;
    }
    QList<TrelloListRecord> BoardLists(const QString& boardID) const override {
        for (const TrelloBoardRecord& board : boards)
            if (board.id == boardID)
                return board.lists;
        return {};
    }
    QList<TrelloLabelRecord> BoardLabels(const QString& boardID) const override {
        for (const TrelloBoardRecord& board : boards)
            if (board.id == boardID)
                return board.labels;
        return {};
    }
    // Only "green" has a name. Any other colour gives an empty string, so an untitled label of
    // that colour would get an empty title.
    QString GetColorLabelString(const QString& nNow) const override {
        return nNow == QLatin1StringView("green") ? QStringLiteral("Green") : QString();
    }
    void SetBlockTimer(bool block) override { blocked = block; }
    // The pair is appended before the hook runs, so the hook already sees this write in `written`.
    void WriteTasksToTrello(const QString& boardID, const QString& listID) override {
        written.append({boardID, listID});
        if (whileWriting)
            whileWriting();
    }

    // Public, so a test can change the boards or read the recorded calls directly.
    QList<TrelloBoardRecord> boards;
    bool blocked = false;
    QList<QPair<QString, QString>> written;
    // Optional; an empty function is skipped.
    std::function<void()> whileWriting;
};

// Installs a fake Trello client for one test.
class ScopedTrelloChoices {
public:
    // Stores a raw pointer it does not own, so the source must outlive the guard. Copying is
    // deleted so that only one guard resets the global.
    explicit ScopedTrelloChoices(TrelloChoiceSource* source) { TrelloChoices = source; }
    ~ScopedTrelloChoices() { TrelloChoices = nullptr; }
    ScopedTrelloChoices(const ScopedTrelloChoices&) = delete;
    ScopedTrelloChoices& operator=(const ScopedTrelloChoices&) = delete;
};
