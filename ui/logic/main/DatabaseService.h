#pragma once

class Notifier;
class TZB_Main;

// The database service the user asked for, then the notification that it is done.
void RunDatabaseServiceAndTell(TZB_Main& store, Notifier& notifier);
