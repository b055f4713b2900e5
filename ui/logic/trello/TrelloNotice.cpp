/*
 * Maps a Trello job's result to a popup titled "Trello"; each notice starts as a failure with no
 * text, so only the success cases change the icon.
 */
#include "ui/logic/trello/TrelloNotice.h"

#include "lang/LangTexts.h"

TrelloNotice TrelloNoticeFor(TTrelloError error) {
    TrelloNotice notice{QStringLiteral("Trello"), QString(), NoticeIconFailure};
    switch (error) {
    case teNone:
        notice.text = lng_frmNotify_TrelloAllOk;
        notice.icon = NoticeIconSuccess;
        break;
    // A refused token and a failed profile connection share one text.
    case teOnConnectToProfile:
    case teUnauthorized:
        notice.text = lng_frmNotify_TrelloErrProfile;
        break;
    case teOnGetData:
        notice.text = lng_frmNotify_TrelloErrData;
        break;
    case teCardNotFound:
        notice.text = lng_frmNotify_TrelloErrCard;
        break;
    case teOnWriteData:
        notice.text = lng_frmNotify_TrelloWriteErr;
        break;
    }
    return notice;
}

TrelloNotice TrelloCardsNotice(int failed) {
    // Any positive count reports the write error; zero or a negative count reports success.
    if (failed > 0)
        return {QStringLiteral("Trello"), lng_frmNotify_TrelloWriteErr, NoticeIconFailure};
    return {QStringLiteral("Trello"), lng_frmNotify_TrelloWriteOk, NoticeIconSuccess};
}
