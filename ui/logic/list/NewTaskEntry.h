#pragma once

#include <QString>

class TQVL_Rules;
class TZB_Main;
class TZB_Task;

// Creates the task typed into the new-task field: the title is stored as typed, a title of only
// blanks creates nothing (null). The task joins the main-list order at its end, which is the
// default group's block; `orderChanged` tells whether the order needs saving. With `rules`, the
// new-task rules act on it first (never completing it), and it then moves to the group they
// name, to its top when it is important.
TZB_Task* CreateTaskFromEntry(TZB_Main& store, const QString& title, bool* orderChanged = nullptr,
                              const TQVL_Rules* rules = nullptr);
