/*
 * Runs the store's database service, then posts a simple notification that it has completed.
 */
#include "ui/logic/main/DatabaseService.h"

#include "core/store/Notifier.h"
#include "core/store/TaskStore.h"
#include "lang/LangTexts.h"

void RunDatabaseServiceAndTell(TZB_Main& store, Notifier& notifier) {
    store.RunDBService();
    notifier.New_Simple(lng_frmDlg_DBServiceTitle, lng_frmNotify_DBServiceCompleted, 0);
}
