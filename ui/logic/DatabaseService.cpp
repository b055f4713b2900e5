/*
 * Runs the store's database service, then posts a simple notice that it has completed.
 */
#include "ui/logic/DatabaseService.h"

#include "core/Notifier.h"
#include "core/TaskStore.h"
#include "lang/LangTexts.h"

void RunDatabaseServiceAndTell(TZB_Main& store, Notifier& notifier) {
    store.RunDBService();
    notifier.New_Simple(lng_frmDlg_DBServiceTitle, lng_frmNotify_DBServiceCompleted, 0);
}
