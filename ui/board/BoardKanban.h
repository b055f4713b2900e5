#pragma once

#include "core/store/BoardMoves.h"
#include "ui/logic/board/BoardPressHold.h"
#include "ui/logic/list/KeptSubjects.h"
#include "ui/logic/search/TaskSearch.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class BoardColumnWidget;
class BoardView;
class QLabel;
class QMimeData;
class QWidget;
class TZB_Group;
class TZB_Main;
class TZB_Task;

// The board view: while the setting is on and view 1 is current, the task list gives way to one
// column per group. It keeps the board, the main-list order and the tasks' groups in step when
// cards and columns are dragged, and follows the store's card refreshes.
class TZB_Kanban : public QObject {
    Q_OBJECT
public:
    // `list` is the task list the board stands in for; `board` is shown in its place.
    TZB_Kanban(QWidget* list, BoardView* board, QObject* parent = nullptr);
    ~TZB_Kanban() override;

    // The board setting is on and view 1 is current.
    static bool IsNeedToShowInKanban();
    static bool NowUseKanban();
    // Shows the board when it is wanted and asked for, the list otherwise.
    void SetMainListView(bool OnKanban);
    // Removes every column and card.
    void ClearAllLists();
    // Builds the board from the main-list order under the search; queues the order when
    // completed tasks left it. Nothing while the list is shown.
    void Rebuild(const TaskSearch& search);
    // Rebuilds from the order with the last search, keeping the columns' places.
    void Resync();

    // Follows the store's card refreshes, the running clock and deleted tasks.
    void SetStore(TZB_Main* store);
    void UpdateTasksLBItemValues(TZB_Task* task, bool onlyTime);

    BoardView* View() const { return board_; }
    // Scrolls the board to the column of `task`; while the left button holds a card, only once
    // the press ends, so the columns never move under a card that may be on its way, and after a
    // click on a card only once no second click can come, so that the board keeps still under a
    // double click.
    void ShowColumnOfTask(const TZB_Task* task);
    QList<TZB_Task*> SelectedTasks() const;

    // The board's own handlers.
    void ItemMouseDown(BoardColumnWidget* column, int row, Qt::MouseButton button, bool ctrl,
                       const QPoint& globalPos);
    void HeaderMouseDown(BoardColumnWidget* column, Qt::MouseButton button);
    // The release of the left button: a drag under way drops where the pointer lets go.
    void ItemMouseUp(const QPoint& globalPos);
    void TimerMouseDownTimer();
    // The platform's double-click interval since a left press on a card is over.
    void TimerSecondClickTimer();
    // A drop: moves a column or the selected cards of the source column. Answers whether
    // anything moved.
    bool ItemDragDrop(const BoardItem& source, const BoardItem& target);

    // The press-and-hold timer: 100 ms, one tick per press; tag 0 for a card, 1 for a header.
    QTimer fTimerMouseDown;
    int fTimerTag = 0;
    // Runs from a left press on a card until no second click can make it a double click.
    QTimer fTimerSecondClick;
    TZB_Task* fCurrentMouseDown = nullptr;
    TZB_Group* fCurrentMouseDownGroup = nullptr;

signals:
    // A double click on a card: on the card itself, or where the card stood when the click
    // began it (the editor the first click opens may cover it by the second).
    void cardDoubleClicked(TZB_Task* task);
    // The selection of the current column changed (the side panel follows it).
    void selectionChanged();
    // The cards followed the order; a column whose cards changed lost its selection.
    void resynced();

protected:
    // While a drag is under way: what ends it without a drop. While a second click may come: the
    // double click that the card's press began, wherever it lands.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The drag follows the pointer on the board itself, whatever the platform's drag service
    // does: the drop is found from where the button is let go, in the board as it stands then.
    void StartDrag(const BoardItem& source);
    void DragMoved(const QPoint& globalPos);
    // Ends the drag without a drop; answers what was dragged.
    std::unique_ptr<QMimeData> EndDrag();
    // Ends the drag without a drop and the press that held it: its release may never come here.
    void CancelDrag();
    bool DragEvent(QObject* watched, QEvent* event);
    bool SecondClickEvent(QObject* watched, QEvent* event);
    // The held press ended: the scroll that waited for it is done when no second click can come.
    void EndPress();
    void ScrollToWaited(const QString& taskUid);
    // The application's events are watched only while a drag or a double click may need them.
    void Watch();

    QPointer<QWidget> list_;
    BoardView* board_;
    QPointer<TZB_Main> store_;
    TaskSearch search_;
    BoardPressHold press_;
    std::unique_ptr<QMimeData> dragging_; // what the drag carries, while one is under way
    KeptTasks dragCards_;                 // the cards a card's drag took along at its start
    std::unique_ptr<QLabel> dragPicture_;
    bool watching_ = false;
    // The release of a card's double click: it ends the click, whatever it lands on.
    bool releaseTaken_ = false;
};

// The board object while a main window shows one.
extern TZB_Kanban* KanbanView;
