/*
 * Defines the shared dialog state with its starting values and puts it back to them on reset.
 */
#include "ui/logic/pages/DialogState.h"

// Zero is the kind of a page without effects, so a reset state dispatches as a plain close.
int DialogKind = 0;
int DialogReturnMode = 0;
bool DialogResultOK = false;
QString DialogResultText;
QString DialogResultText2;
int DialogResultInt = 0;
DateTime DialogResultTime;
DateTime DialogResultDate;
DateTime DialogResultPlanDT;
TZB_Category* DialogResultCatCli = nullptr;
DialogObject DialogResultObject;
bool DialogGroupSelected = false;
bool DialogGroupClosedOnStart = false;
bool DialogEditExisting = false;
QStringList DialogExcludeList;
QComboBox* DialogComboBox = nullptr;
QComboBox* DialogComboBox1 = nullptr;
QComboBox* DialogComboBox2 = nullptr;

void ResetDialogState() {
    DialogKind = 0;
    DialogReturnMode = 0;
    DialogResultOK = false;
    DialogResultText.clear();
    DialogResultText2.clear();
    DialogResultInt = 0;
    DialogResultTime = {};
    DialogResultDate = {};
    DialogResultPlanDT = {};
    // Only the pointer is dropped; the category it named stays as it was.
    DialogResultCatCli = nullptr;
    DialogResultObject = {};
    DialogGroupSelected = false;
    DialogGroupClosedOnStart = false;
    DialogEditExisting = false;
    // The three combo-box pointers are not reset and keep whatever a page set.
    DialogExcludeList.clear();
}
