#pragma once

#include <QString>
#include <QStringView>

// An identifier is a three-letter kind, the date stamp of its creation and four random digits:
// 21 characters. The second letter "L" marks the client tree, the third letter "F" a folder.
inline constexpr QStringView IdKindTask = u"TSK";
inline constexpr QStringView IdKindGroup = u"GRP";
inline constexpr QStringView IdKindClientFolder = u"CLF";
inline constexpr QStringView IdKindClient = u"CLG";
inline constexpr QStringView IdKindCategoryFolder = u"CTF";
inline constexpr QStringView IdKindCategory = u"CTG";
inline constexpr QStringView IdKindRule = u"TRL";
inline constexpr QStringView IdKindSchedulerElement = u"CRN";

// Fixed identifiers of the blank and default entries.
inline constexpr QStringView FixedIdClientFolder = u"CLF0";
inline constexpr QStringView FixedIdClient = u"CLG0";
inline constexpr QStringView FixedIdCategoryFolder = u"CTF0";
inline constexpr QStringView FixedIdCategory = u"CTG0";
inline constexpr QStringView FixedIdGroup = u"GRP0";

inline constexpr qsizetype UniqueIdLength = 21;

// Prefix + stamp of CurrentClock().Now() + four random digits. Two calls in the same second
// differ only in the digits: callers repeat while the result is already taken.
QString MakeUniqueID(QStringView prefix);
