#pragma once

#include "core/tasks/SimpleUID.h"
#include "lang/DateTime.h"

#include <QString>
#include <QStringList>

#include <variant>

class QComboBox;
class TZB_Category;
class TZB_Group;
class TZB_Task;

// What a combo-box page chose, or the group being edited: a group, a task or an identifier record
// (a Trello board, list or label).
using DialogObject = std::variant<std::monostate, TZB_Group*, TZB_Task*, TZB_SimpleUID>;

inline bool HasDialogObject(const DialogObject& object) {
    return !std::holds_alternative<std::monostate>(object);
}

// The dialog kinds (values of DialogKind): which page is open and what closing it does.
namespace DialogKinds {
inline constexpr int None = 0; // a page without effects of its own
inline constexpr int ClientChooser = 5;
inline constexpr int CategoryChooser = 6;
inline constexpr int ClientRule = 7;       // the rules page: a new client rule
inline constexpr int CategoryRule = 8;     // and a new category rule
inline constexpr int ClientTrigger = 9;    // the rules page: a client trigger added or edited
inline constexpr int CategoryTrigger = 10; // and a category trigger
inline constexpr int SearchClient = 11;    // the task list's client filter
inline constexpr int SearchCategory = 12;  // the task list's category filter
inline constexpr int ReportClient = 13;    // the chooser opened from the report page's client row
inline constexpr int ReportCategory = 14;  // and from its category row
inline constexpr int TrelloLabelTrigger = 15;
inline constexpr int TrelloListTrigger = 16;
inline constexpr int TrelloBoardTrigger = 17;
inline constexpr int TitleTrigger = 18;
inline constexpr int ListTitleTrigger = 19;
inline constexpr int TrelloSignOut = 20;  // the Trello menu's sign-out question
inline constexpr int TrelloNewTasks = 21; // the Trello menu's question about tasks from cards
inline constexpr int Limits = 22;
inline constexpr int Reset = 23;
inline constexpr int UnreadableDatabase = 24;
inline constexpr int MassReplaceClient = 25;
inline constexpr int MassReplaceCategory = 26;
inline constexpr int Attempt = 27;
inline constexpr int Idle = 28;
inline constexpr int ClientEditor = 29;
inline constexpr int CategoryEditor = 30;
inline constexpr int Restore = 31;
inline constexpr int DeleteTasks = 32;
inline constexpr int CompleteRepeating = 33;
inline constexpr int RemoveRule = 34;
inline constexpr int NoteEditor = 35;
inline constexpr int MoveAttempt = 36;
inline constexpr int DatabaseService = 37;
inline constexpr int LabelPattern = 38;
inline constexpr int Group = 39;
inline constexpr int GroupRule = 40;
inline constexpr int CreateCards = 41;
inline constexpr int SelectedTasksClient = 42;
inline constexpr int SelectedTasksCategory = 43;
inline constexpr int MoveToGroup = 44;
inline constexpr int LimitsOfSelected = 45;
} // namespace DialogKinds

// The dialog layer's shared state: the kind of the page now open, where a nested chooser returns
// to, and the result slots a closing page fills for the dispatcher.
extern int DialogKind;       // 5 to 45, or 0 for a page without effects; kept after the page closes
extern int DialogReturnMode; // 0, or 1 to 7 while a nested chooser is open; 0 whenever the layer closes
extern bool DialogResultOK;
extern QString DialogResultText; // the text, the archive path, "Yes"/"No", the label pattern, the group title
extern QString DialogResultText2;   // the group page's colour name
extern int DialogResultInt;         // attempt seconds, or the time limit in minutes
extern DateTime DialogResultTime;   // attempt editor: the start (time part)
extern DateTime DialogResultDate;   // attempt editor: the date (date part)
extern DateTime DialogResultPlanDT; // limits page: the plan date and time; zero for none
extern TZB_Category* DialogResultCatCli;
extern DialogObject DialogResultObject;
extern bool DialogGroupSelected;
extern bool DialogGroupClosedOnStart;
extern bool DialogEditExisting;
extern QStringList DialogExcludeList; // values the open page must not accept or offer
extern QComboBox* DialogComboBox;
extern QComboBox* DialogComboBox1;
extern QComboBox* DialogComboBox2;

// The exact answer of a question page's first button.
inline const QString DialogYes = QStringLiteral("Yes");
inline const QString DialogNo = QStringLiteral("No");

// Back to the state before the first dialog (for tests and a fresh main window).
void ResetDialogState();
