#pragma once

#include "lang/DateTime.h"

class TZB_Attempt;
class TZB_Main;
class TZB_Task;

// The begin that `stopped`, the attempt that ran until a stop just now, kept through that stop:
// the key by which "I was working" finds the attempt. The stop moves the begin when the wall
// clock was set during the run, so the begin read before it may name no attempt at all. Zero
// when the stop dropped the attempt or nothing ran, unless the store kept the dropped attempt for
// the answer. `stopped` is only compared, never read.
DateTime StoppedAttemptBegin(const TZB_Main& store, const TZB_Attempt* stopped);

// "I was working": the attempt of the last active task that began at `stoppedBegin` gets back
// the time the idle stop cut, running until `now`. It ends no later than 23:59:59 of the day it
// began, so that an answer after midnight never makes one attempt span two days, and before the
// next attempt of the same task, so that it never overlaps a run started meanwhile. The task is
// marked modified. An attempt the idle stop erased but kept for the answer (a clock step had left
// it shorter than the cut) comes back first. Answers the task, or nullptr when the attempt is gone
// (nothing ran, the task was deleted, or the cut dropped the attempt as too short).
TZB_Task* RestoreIdleCut(TZB_Main& store, DateTime stoppedBegin, DateTime now);
