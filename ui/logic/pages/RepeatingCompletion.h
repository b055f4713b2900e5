#pragma once

class TZB_Task;

// "Yes" to the question about completing a repeating task, asked for the state the entry that
// asked named (`complete`: completed, otherwise open). The task stops repeating, through a change
// request applied with saving, so that it takes that state without a next occurrence; true: the
// caller now gives it that state. A task already in it (the period check, a rule or a scan
// completed it while the menu or the question was open) is left as it is, its repetition kept:
// false.
bool EndRepetitionForAnswer(TZB_Task& task, bool complete);
