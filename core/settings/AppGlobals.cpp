/*
 * Defines the shared settings values and state flags with their start-up defaults. AppStarting
 * begins true and the other state flags false.
 */
#include "core/settings/AppGlobals.h"

bool st_ntf_OnStart = true;
bool st_ntf_OnStop = true;
bool st_ntf_OnTimeToComplete = true;
bool st_Kanban = false;
bool st_AppBetaCheck = false;
bool st_CreateNewTasks = false;
DateTime st_LastUpdateCheck;

bool AppStarting = true;
bool AppClosing = false;
bool NoSaveOnClose = false;
bool RestartOnClose = false;
bool HiddenToTray = false;
bool DBCreateFailed = false;
bool DBOpenFailed = false;

bool NowUseKanban = false;
