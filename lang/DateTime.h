#pragma once

#include <cstdint>
#include <optional>

class QDateTime;

// A stored moment: local wall-clock time with millisecond precision, counted from
// 30 December 1899 00:00:00, which is also the "not set" value. All arithmetic is plain
// integer work: no time-zone lookups, so parsing years of attempts stays cheap.
class DateTime {
public:
    static constexpr std::int64_t MsPerSecond = 1000;
    static constexpr std::int64_t MsPerMinute = 60 * MsPerSecond;
    static constexpr std::int64_t MsPerHour = 60 * MsPerMinute;
    static constexpr std::int64_t MsPerDay = 24 * MsPerHour;

    constexpr DateTime() = default;

    static constexpr DateTime FromMs(std::int64_t msSinceEpoch) { return DateTime(msSinceEpoch); }
    // Day number 0 is 30 December 1899.
    static constexpr DateTime FromDayNumber(std::int64_t day) { return DateTime(day * MsPerDay); }
    // Empty when the parts form no valid date and time (month 13, day 0, year 0, hour 24, ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);
    // Takes the wall-clock fields of a QDateTime as they are (no conversion).
    static DateTime FromQDateTime(const QDateTime& value);

    static bool IsValidDate(int year, int month, int day);
    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);

    constexpr std::int64_t Ms() const { return ms_; }
    constexpr bool IsZero() const { return ms_ == 0; }
    // Days since the epoch, rounded down, so times before the epoch land on their own day.
    constexpr std::int64_t DayNumber() const {
        return ms_ >= 0 ? ms_ / MsPerDay : -((-ms_ + MsPerDay - 1) / MsPerDay);
    }
    constexpr std::int64_t MsOfDay() const { return ms_ - DayNumber() * MsPerDay; }

    int Year() const;
    int Month() const;
    int Day() const;
    constexpr int Hour() const { return static_cast<int>(MsOfDay() / MsPerHour); }
    constexpr int Minute() const { return static_cast<int>(MsOfDay() / MsPerMinute % 60); }
    constexpr int Second() const { return static_cast<int>(MsOfDay() / MsPerSecond % 60); }
    constexpr int Millisecond() const { return static_cast<int>(MsOfDay() % MsPerSecond); }
    // 1 = Monday ... 7 = Sunday.
    constexpr int DayOfWeek() const {
        // Day 0 (30 Dec 1899) was a Saturday.
        const std::int64_t d = (DayNumber() + 5) % 7;
        return static_cast<int>(d < 0 ? d + 7 : d) + 1;
    }
    void DecodeDate(int& year, int& month, int& day) const;

    constexpr DateTime AddMs(std::int64_t ms) const { return DateTime(ms_ + ms); }
    constexpr DateTime AddSeconds(std::int64_t seconds) const { return AddMs(seconds * MsPerSecond); }
    constexpr DateTime AddMinutes(std::int64_t minutes) const { return AddMs(minutes * MsPerMinute); }
    constexpr DateTime AddDays(std::int64_t days) const { return AddMs(days * MsPerDay); }
    // Keeps the day of month where it exists, else takes the month's last day (31 Jan + 1 month = 28/29 Feb).
    DateTime AddMonths(int months) const;

    constexpr DateTime StartOfDay() const { return FromDayNumber(DayNumber()); }
    constexpr DateTime Date() const { return StartOfDay(); }
    constexpr std::int64_t TimeOfDayMs() const { return MsOfDay(); }

    // The value as a day count with the time as fraction (the spreadsheet serial date).
    constexpr double ToSerial() const { return static_cast<double>(ms_) / static_cast<double>(MsPerDay); }
    QDateTime ToQDateTime() const;

    // Spelled out rather than <=>: Qt 6.4's moc cannot parse <compare>, and this header reaches it.
    constexpr bool operator==(const DateTime& o) const { return ms_ == o.ms_; }
    constexpr bool operator!=(const DateTime& o) const { return ms_ != o.ms_; }
    constexpr bool operator<(const DateTime& o) const { return ms_ < o.ms_; }
    constexpr bool operator<=(const DateTime& o) const { return ms_ <= o.ms_; }
    constexpr bool operator>(const DateTime& o) const { return ms_ > o.ms_; }
    constexpr bool operator>=(const DateTime& o) const { return ms_ >= o.ms_; }

private:
    constexpr explicit DateTime(std::int64_t ms) : ms_(ms) {}
    std::int64_t ms_ = 0;
};

// Whole seconds between two moments of the same wall clock (b - a).
constexpr std::int64_t SecondsBetween(DateTime a, DateTime b) {
    return (b.Ms() - a.Ms()) / DateTime::MsPerSecond;
}
