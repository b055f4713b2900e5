#pragma once

#include <QString>

class TZB_Main;
class TZB_Task;

// Creates the task typed into the new-task field: the title is stored as typed, a title of only
// blanks creates nothing (null). The task joins the main-list order at its end, which is the
// default group's block; `orderChanged` tells whether the order needs saving.
TZB_Task* CreateTaskFromEntry(TZB_Main& store, const QString& title, bool* orderChanged = nullptr);
