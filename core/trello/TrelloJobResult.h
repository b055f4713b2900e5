#pragma once

// The kinds of queued Trello job, in queue-code order.
enum TTrelloTaskType {
    ttGetInfoForOpenTask, // refresh one card
    ttUpdateTrelloBoards, // board scan
    ttTasksCheckList,     // fetch the check lists of tasks' cards
    ttWriteToTrello,      // send the pending write-backs
};

// How a Trello job ended.
enum TTrelloError {
    teNone,
    teOnConnectToProfile,
    teOnGetData,
    teCardNotFound,
    teUnauthorized, // the token was refused on a write-back
    teOnWriteData,
};

// What the notices need of a finished job; the Trello client's job carries one.
struct TrelloJobResult {
    TTrelloTaskType pTaskType = ttGetInfoForOpenTask;
    TTrelloError pError = teNone;
};
