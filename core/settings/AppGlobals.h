#pragma once

#include "lang/DateTime.h"

// Settings values that several parts read; the settings store loads and saves them.
extern bool st_ntf_OnStart;
extern bool st_ntf_OnStop;
extern bool st_ntf_OnTimeToComplete;
extern bool st_Kanban;
extern bool st_AppBetaCheck;
extern bool st_CreateNewTasks;
extern DateTime st_LastUpdateCheck;

// Application state flags.
extern bool AppStarting;
extern bool AppClosing;
extern bool NoSaveOnClose;
extern bool RestartOnClose;
extern bool HiddenToTray;
extern bool DBCreateFailed;
extern bool DBOpenFailed;

// True while the board view is shown (its planned-completion texts use short weekday names).
// The board view sets it.
extern bool NowUseKanban;
