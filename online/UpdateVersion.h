#pragma once

#include "lang/DateTime.h"

#include <QString>

#include <cstdint>

// One published version of an updatable item, as the update index describes it.
struct TQVL_Version {
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    std::uint16_t Release = 0;
    std::uint16_t Build = 0;
    DateTime DT;           // publication date; zero when unknown
    std::int64_t Size = 0; // the installer's size in bytes
    QString Url;           // the installer's address

    TQVL_Version() = default;
    // From four numbers joined by "."; no date, size or address.
    explicit TQVL_Version(const QString& nValue) { SetFromString(nValue); }

    // Cut at the first "." for Major, the next for Minor, the next for Release, the rest is
    // Build. A part whose "." is missing reads 0 and leaves the text to the next part ("2" is
    // 0.0.0.2). A part that is not a number from 0 to 65535 reads 0.
    void SetFromString(const QString& nValue);
    // "2.12.3.4"; "2.12.3" when Build is 0; "2.12" when Release is 0 too.
    QString GetTextVersion() const;
};

// True when `fNew` is strictly newer: Major, then Minor, then Release, then Build.
bool IsUpdateAvailable(const TQVL_Version& fNow, const TQVL_Version& fNew);
