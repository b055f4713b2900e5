#pragma once

#include <QtGlobal>

// What the settings file may hold. The program keeps its rules and its Trello boards under the
// caps below, and the reader's limits are set from what the writers produce under them, so
// every file the program writes is read back whole.

// Rules: the rules editor refuses a new rule past this many; a file holding more loads the first.
inline constexpr qsizetype kMaxRules = 1000;
// Trello boards kept in the mirror: boards past this many are left out (logged).
inline constexpr qsizetype kMaxTrelloBoards = 1000;

// Cards in the card cache, a section of its own (six keys at most) each: the writer stops there.
inline constexpr qsizetype kMaxCachedTrelloCards = 100000;

// Sections: a rule writes two ("Rule_Settings_", "Rule_Values_"), a board two (its lists and its
// labels); the fixed sections are some twenty; groups and client and category folders write one
// each, and get the room left.
inline constexpr qsizetype kSettingsFixedSections = 100;
inline constexpr qsizetype kSettingsGroupAndFolderSections = 10000;
inline constexpr qsizetype kSettingsMaxSections =
    kSettingsFixedSections + 2 * kMaxRules + 2 * kMaxTrelloBoards + kSettingsGroupAndFolderSections;

// Keys: a rule writes two and two per trigger, a board three and two per list and three per label.
// The budget gives a rule fifty triggers and a board a hundred lists and a hundred labels, and
// as much again for the groups, clients, categories, excluded cards and waiting write-backs.
inline constexpr qsizetype kSettingsRuleKeys = kMaxRules * (2 + 2 * 50);
inline constexpr qsizetype kSettingsBoardKeys = kMaxTrelloBoards * (3 + 2 * 100 + 3 * 100);
inline constexpr qsizetype kSettingsMaxKeys = 2 * (kSettingsRuleKeys + kSettingsBoardKeys);
