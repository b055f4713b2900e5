/*
 * Fills the settings object, the rule set and an in-memory Trello mirror with one fixed sample, so
 * each save can be compared byte for byte with a stored golden file. The st_ flags, the colour
 * label titles and the global TaskStore are set directly, so the sample lands in shared state, not
 * only in the three arguments.
 */
#pragma once

#include "tests/core/settings/SettingsFixture.h"

#include "core/tasks/Group.h"

// One of everything the settings file keeps, with the awkward cases in it: a title with a line
// break, bytes that need upper-case hex, the blank folders, an archived card, a card label
// with an empty title.
inline void FillSettingsSample(TQVL_Settings& settings, TQVL_Rules& rules, InMemoryTrelloStore& trello) {
    settings.SetLanguageName(QStringLiteral("en"));
    settings.SetLanguageLocal(true);
    settings.fCurrentIndex = 3;
    st_AppBetaCheck = true;
    // A fixed moment keeps the written date the same on every run.
    st_LastUpdateCheck = At(2024, 3, 1, 8, 9, 10);
    st_ntf_OnStart = true;
    st_ntf_OnStop = false;
    st_ntf_OnTimeToComplete = true;
    st_Kanban = true;
    st_CreateNewTasks = true;
    ColorLabelOf(lcYellow)->UserTitle = QStringLiteral("Urgent");
    ColorLabelOf(lcBlueLight)->UserTitle = QStringLiteral("Calm");
    // A non-ASCII title, so the UTF-8 writing is exercised.
    ColorLabelOf(lcPurpleDark)->UserTitle = QString::fromUtf8("Тёмный");

    TaskStore->fLastActiveTask = QStringLiteral("TSK202403010809101234");
    // The length is passed because the bytes start with a zero: without it QByteArray would stop
    // at that zero and the note would be empty.
    TaskStore->fWorkingNote = QByteArray("\x00\x01\xAB\xFFZ", 5);
    // A group, a task and a non-ASCII entry, in this order.
    TaskStore->fMainList = {QStringLiteral("GRP202403010809101234"), QStringLiteral("TSK202403010809101234"),
                            QString::fromUtf8("TSKÜnïcode")};

    // Besides the line break, the title holds square brackets, which mark sections in an ini file.
    TZB_Group::CreateFast(QStringLiteral("GRP202403010809101234"), QStringLiteral("Work\r\n[Main]"),
                          QStringLiteral("red"), true, TaskStore);
    TZB_Group::CreateFast(QStringLiteral("GRP202403010809105678"), QStringLiteral("Home"),
                          QStringLiteral("sky"), false, TaskStore);

    TZB_Category* clients = TaskStore->CreateCategory(QStringLiteral("CLF202403010809101111"),
                                                      QStringLiteral("Clients"), {}, true);
    TaskStore->CreateCategory(QStringLiteral("CLG202403010809102222"), QStringLiteral("ACME"), clients->fUID,
                              true);
    // Parented straight to CLF0 rather than to a folder created here.
    TaskStore->CreateCategory(QStringLiteral("CLG202403010809103333"), QStringLiteral("Solo"),
                              QStringLiteral("CLF0"), true);
    TZB_Category* areas = TaskStore->CreateCategory(QStringLiteral("CTF202403010809104444"),
                                                    QStringLiteral("Areas"), {}, false);
    TaskStore->CreateCategory(QStringLiteral("CTG202403010809105555"), QStringLiteral("Garden"), areas->fUID,
                              false);

    // The first rule points at the client made above and has an action with no value; the second
    // points at label LB1 of the board below.
    ReplaceRules(rules, {
                            RuleRecord{QStringLiteral("TRL202403010809106666"),
                                       trClient,
                                       QStringLiteral("CLG202403010809102222"),
                                       {{raTitle, QStringLiteral("acme")}, {raNewTask, {}}}},
                            RuleRecord{QStringLiteral("TRL202403010809107777"),
                                       trLabelColor,
                                       QStringLiteral("red"),
                                       {{raTrelloLabel, QStringLiteral("LB1")}}},
                        });

    TrelloBoardRecord one;
    one.id = QStringLiteral("B1");
    one.title = QStringLiteral("Board One");
    one.lists = {{QStringLiteral("L1"), QStringLiteral("To do")},
                 {QStringLiteral("L2"), QStringLiteral("Done")}};
    one.labels = {{QStringLiteral("LB1"), QStringLiteral("Hot"), QStringLiteral("red")},
                  {QStringLiteral("LB2"), QString(), QStringLiteral("green_dark")}};
    TrelloCardRecord card;
    card.id = QStringLiteral("C1");
    card.boardId = one.id;
    card.title = QStringLiteral("Write report");
    card.shortLink = QStringLiteral("aBc123");
    card.listId = QStringLiteral("L1");
    card.dateDue = At(2024, 3, 10, 12, 0);
    // Kept in this order: the card cache writes them as "LB2|LB1|".
    card.labels = {QStringLiteral("LB2"), QStringLiteral("LB1")};
    // A copy of the card that differs only in its id and the archived flag, so nothing but the
    // flag can keep it out of the cache.
    TrelloCardRecord archived = card;
    archived.id = QStringLiteral("C2");
    archived.archived = true;
    // No due date, so the cache writes the default date, 18991230000000.
    TrelloCardRecord plain;
    plain.id = QStringLiteral("C3");
    plain.boardId = one.id;
    plain.title = QStringLiteral("No date");
    plain.shortLink = QStringLiteral("xyz");
    plain.listId = QStringLiteral("L2");
    one.cards = {card, archived, plain};
    one.activeSync = true;
    // A board with no lists, labels or cards.
    TrelloBoardRecord two;
    two.id = QStringLiteral("B2");
    two.title = QStringLiteral("Board Two");
    trello.mirror.boards = {one, two};
    trello.mirror.signIn = {QStringLiteral("tok"), QStringLiteral("sec"), QStringLiteral("Ann Smith"),
                            QStringLiteral("ann"), QStringLiteral("U1")};
    trello.mirror.excludedCards = {QStringLiteral("https://trello.com/c/old1"),
                                   QStringLiteral("https://trello.com/c/old2")};
}
