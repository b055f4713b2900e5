#pragma once

#include "lang/DateTime.h"

#include <QString>

#include <cstdint>

class UpdateCheckerSeam;
class UpdateItemSeam;

// The version notices and when the silent check runs. Widget-free, so the choices can be
// checked against fake checker results.

inline constexpr int NoticeIconUpdate = 4;
inline constexpr int LinkIconRetry = 27;
inline constexpr int LinkIconDownload = 57;
inline constexpr int LinkIconInstall = 58;

// What a notice's link does when clicked.
enum class UpdateLinkAction {
    None,       // no link: the notice closes after the default time
    RetryCheck, // a new check that reports its result, as the check entry makes
    Download,   // download the item (a first try or a retry)
    Install,    // hand the downloaded item to the user
};

struct UpdateNotice {
    QString text;
    QString linkText;
    int linkIcon = 0;
    UpdateLinkAction action = UpdateLinkAction::None;
    UpdateItemSeam* item = nullptr; // the item the link acts on
};

// The notice at the end of a check. The application's own update wins over the beta build,
// which is offered only while beta checks are on. A checker without an index address says so.
UpdateNotice CheckFinishedNotice(const UpdateCheckerSeam& checker, bool betaCheck);
// The notice at the end of a download of `item`.
UpdateNotice DownloadFinishedNotice(UpdateItemSeam& item);

// Whole days between two moments, either way round.
std::int64_t WholeDaysBetween(DateTime a, DateTime b);
// The day change checks silently every 3 days while beta checks are on, else every 7.
bool AutoUpdateCheckDue(DateTime lastCheck, DateTime now, bool betaCheck);
// Start-up checks silently when more than 5 days have passed.
bool StartUpUpdateCheckDue(DateTime lastCheck, DateTime now);
