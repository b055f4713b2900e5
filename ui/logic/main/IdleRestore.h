#pragma once

#include "lang/DateTime.h"

class TZB_Main;
class TZB_Task;

// The begin of the store's running attempt, the key by which "I was working" finds the attempt
// after the idle stop; zero when nothing runs.
DateTime RunningAttemptBegin(const TZB_Main& store);

// "I was working": the attempt of the last active task that began at `stoppedBegin` gets back
// the time the idle stop cut, running until `now`. It ends no later than 23:59:59 of the day it
// began, so that an answer after midnight never makes one attempt span two days, and before the
// next attempt of the same task, so that it never overlaps a run started meanwhile. The task is
// marked modified. Answers the task, or nullptr when the attempt is gone (nothing ran, the task
// was deleted, or the cut dropped the attempt as too short).
TZB_Task* RestoreIdleCut(TZB_Main& store, DateTime stoppedBegin, DateTime now);
