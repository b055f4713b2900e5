#pragma once

class TQVL_Rules;

// The completion rule that completes a task once its Trello card is archived.

// Some completion rule has the archived-card trigger.
bool HasArchivedCardRule(const TQVL_Rules& rules);

// Adds the rule unless one exists: every completion rule gets the trigger; when there is no
// completion rule, a new one with only that trigger is appended. True when anything changed.
bool EnsureArchivedCardRule(TQVL_Rules& rules);

// Every completion rule loses its first archived-card trigger. True when anything changed.
bool RemoveArchivedCardRule(TQVL_Rules& rules);
