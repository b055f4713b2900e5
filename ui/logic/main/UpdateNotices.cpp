/*
 * Turns checker and download results into notices with an optional link, and decides when silent
 * checks are due. CheckFinishedNotice tries its cases in a fixed order: not set up, check error,
 * application update, beta update, up to date. An offer fills its pattern with the version text
 * and the short date. The due tests compare whole days, in either direction.
 */
#include "ui/logic/main/UpdateNotices.h"

#include "core/update/UpdateSeam.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"

#include <QDateTime>
#include <QLocale>

#include <cstdlib>

namespace {

// The automatic checks are due at or past their day counts; the start-up check is due only
// strictly past its count.
constexpr std::int64_t BetaCheckDays = 3;
constexpr std::int64_t ReleaseCheckDays = 7;
constexpr std::int64_t StartUpCheckAfterDays = 5;

// An index without a date gives an empty date rather than 30/12/1899.
QString ShortDateText(DateTime date) {
    if (date.IsZero())
        return QString();
    return QLocale().toString(date.ToQDateTime().date(), QLocale::ShortFormat);
}

UpdateNotice OfferOf(const QString& pattern, UpdateItemSeam* item) {
    return {FormatText(pattern, {item->NewVersionText(), ShortDateText(item->NewVersionDate())}),
            lib_lng_Update_lnkDownload, LinkIconDownload, UpdateLinkAction::Download, item};
}

} // namespace

UpdateNotice CheckFinishedNotice(const UpdateCheckerSeam& checker, bool betaCheck) {
    if (!checker.IsSetUp())
        return {lib_lng_Update_NotSetUp, QString(), 0, UpdateLinkAction::None, nullptr};
    if (checker.CheckError() != erNone)
        return {lib_lng_Update_CheckError, lib_lng_Update_lnkRetry, LinkIconRetry,
                UpdateLinkAction::RetryCheck, nullptr};
    // The application item is asked first, so an available application update hides any beta one.
    if (UpdateItemSeam* app = checker.ItemApp(); app && app->UpdateAvailable())
        return OfferOf(lib_lng_Update_NewVersion, app);
    // The beta item is fetched even when betaCheck is off, but it is only offered when betaCheck
    // is on.
    if (UpdateItemSeam* beta = checker.ItemBeta(); betaCheck && beta && beta->UpdateAvailable())
        return OfferOf(lib_lng_Update_NewBetaVersion, beta);
    return {lib_lng_Update_Actual, QString(), 0, UpdateLinkAction::None, nullptr};
}

UpdateNotice DownloadFinishedNotice(UpdateItemSeam& item) {
    if (item.DownloadError() == erNone)
        return {lib_lng_Update_ReadyToInstall, lib_lng_Update_lnkInstall, LinkIconInstall,
                UpdateLinkAction::Install, &item};
    return {lib_lng_Update_DownloadError, lib_lng_Update_lnkRetry, LinkIconRetry, UpdateLinkAction::Download,
            &item};
}

// Truncating division: 6.9 days gives 6. llabs makes the order of a and b irrelevant, so a last
// check stamped in the future still counts its distance.
std::int64_t WholeDaysBetween(DateTime a, DateTime b) {
    return std::llabs(b.Ms() - a.Ms()) / DateTime::MsPerDay;
}

bool AutoUpdateCheckDue(DateTime lastCheck, DateTime now, bool betaCheck) {
    // With beta checks on, 3 days apart is due, while 2.9 days counts as 2 and is not.
    return WholeDaysBetween(lastCheck, now) >= (betaCheck ? BetaCheckDays : ReleaseCheckDays);
}

bool StartUpUpdateCheckDue(DateTime lastCheck, DateTime now) {
    // A last check exactly 5 days ago gives 5, which is not due; 6 days is due.
    return WholeDaysBetween(lastCheck, now) > StartUpCheckAfterDays;
}
