#pragma once

#include "core/trello/TrelloJobResult.h"

#include <QString>

// The popup that reports a finished Trello job.
struct TrelloNotice {
    QString title;
    QString text;
    int icon = 0;
};

inline constexpr int NoticeIconSuccess = 2;
inline constexpr int NoticeIconFailure = 3;

// Every result gets a text: a refused token reads as a failed connection to the profile and a
// failed write-back says so, rather than a popup with an empty message.
TrelloNotice TrelloNoticeFor(TTrelloError error);

// The one popup after cards were created from the selected tasks: any failure makes it the error.
TrelloNotice TrelloCardsNotice(int failed);
