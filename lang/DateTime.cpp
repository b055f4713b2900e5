/*
 * Converts between DateTime's millisecond count from 1899-12-30 and civil year, month and day
 * using pure integer arithmetic. DaysFromCivil and CivilFromDays count days from 1970-01-01.
 * EpochOffsetDays shifts those counts to DateTime's epoch, and every conversion in either
 * direction goes through that pair. Time of day is never touched by the date arithmetic and is
 * added back afterwards.
 */
#include "lang/DateTime.h"

#include <QDateTime>

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian), after H. Hinnant's public-domain algorithm.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so February and its leap day fall at the end of the counted
    // year.
    y -= m <= 2;
    // Floor division into 400-year eras of 146097 days, which keeps negative years on the correct
    // side.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March, where 153 days span five months.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant moves the count from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil: it splits the count into era, year of era and day of the
// March-based year, then maps that back to month and day.
constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next civil year.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t EpochOffsetDays = DaysFromCivil(1899, 12, 30);
// This pins the epoch: 1970-01-01 is DateTime day 25569.
static_assert(EpochOffsetDays == -25569);

} // namespace

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool DateTime::IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    if (!IsValidDate(year, month, day))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    const std::int64_t dayNumber =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - EpochOffsetDays;
    // Example: 1970-01-01 gives 0 - (-25569) = day 25569, multiplied by MsPerDay, plus the time of
    // day.
    return DateTime(dayNumber * MsPerDay + hour * MsPerHour + minute * MsPerMinute + second * MsPerSecond +
                    millisecond);
}

void DateTime::DecodeDate(int& year, int& month, int& day) const {
    const Civil c = CivilFromDays(DayNumber() + EpochOffsetDays);
    year = c.year;
    month = c.month;
    day = c.day;
}

int DateTime::Year() const {
    return CivilFromDays(DayNumber() + EpochOffsetDays).year;
}

int DateTime::Month() const {
    return CivilFromDays(DayNumber() + EpochOffsetDays).month;
}

int DateTime::Day() const {
    return CivilFromDays(DayNumber() + EpochOffsetDays).day;
}

DateTime DateTime::AddMonths(int months) const {
    int y = 0, m = 0, d = 0;
    DecodeDate(y, m, d);
    const int total = y * 12 + (m - 1) + months;
    // Floor division, so a negative month total still gives a month from 1 to 12; total -1 gives
    // year -1 and month 12.
    const int ny = total >= 0 ? total / 12 : -((-total + 11) / 12);
    const int nm = total - ny * 12 + 1;
    // The day is clamped to the new month's length. Example: 31 Jan 2024 plus 1 gives total 24289,
    // which is year 2024, month 2, day 29.
    const int nd = d < DaysInMonth(ny, nm) ? d : DaysInMonth(ny, nm);
    const std::int64_t dayNumber =
        DaysFromCivil(ny, static_cast<unsigned>(nm), static_cast<unsigned>(nd)) - EpochOffsetDays;
    // The time of day carries over unchanged.
    return DateTime(dayNumber * MsPerDay + MsOfDay());
}

DateTime DateTime::FromQDateTime(const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time();
    const auto result = FromParts(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                                  time.second(), time.msec());
    // Parts that FromParts rejects, such as an invalid date or a year past 9999, give the zero
    // value, which means "not set".
    return result.value_or(DateTime());
}

QDateTime DateTime::ToQDateTime() const {
    int y = 0, m = 0, d = 0;
    DecodeDate(y, m, d);
    return QDateTime(QDate(y, m, d), QTime(Hour(), Minute(), Second(), Millisecond()));
}
