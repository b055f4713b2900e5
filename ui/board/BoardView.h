#pragma once

#include "core/store/BoardMoves.h"
#include "ui/logic/board/BoardLayout.h"

#include <QHash>
#include <QScrollArea>

#include <vector>

class BoardColumnWidget;
class QHBoxLayout;
class QMimeData;

// The board's widgets: the columns side by side in a horizontally scrolling area. It reports
// presses, double clicks, star clicks, the column menu and drops; the board object decides.
class BoardView : public QScrollArea {
    Q_OBJECT
public:
    explicit BoardView(QWidget* parent = nullptr);

    // Makes the columns match `columns`: a group keeps its column widget (and its scroll place),
    // new groups get one, gone groups lose theirs, and the order follows.
    void Sync(const std::vector<BoardColumn>& columns);
    void Clear();
    // Forgets every card's cached display values (after a full rebuild).
    void ForgetDisplayValues();

    const std::vector<BoardColumnWidget*>& Columns() const { return columns_; }
    BoardColumnWidget* ColumnOf(const TZB_Group* group) const { return byGroup_.value(group, nullptr); }
    BoardColumnWidget* ColumnOfTask(const TZB_Task* task) const;

    // The column holding the selection (the one last pressed); null after a rebuild.
    BoardColumnWidget* CurrentColumn() const { return current_; }
    // Makes `column` current; the previous current column loses its selection.
    void SetCurrentColumn(BoardColumnWidget* column);
    // While one lives, selection changes of the columns are not reported (bulk work, or work
    // that reports the change itself).
    class Quiet {
    public:
        explicit Quiet(BoardView& board) : board_(board) { ++board_.quiet_; }
        ~Quiet() { --board_.quiet_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        BoardView& board_;
    };
    QList<TZB_Task*> SelectedTasks() const;
    // Selects the tasks' cards in their column, which becomes current and is scrolled to.
    void SelectTasks(const QList<TZB_Task*>& tasks);
    // Selects the task's card alone, leaving the focus and the scroll places alone; false when
    // the board has no card for it.
    bool KeepSelected(const TZB_Task* task);
    // Selects the cards in the group's column, which becomes current, without a report of the
    // change; `current` stays the column's current card when it is among them, else the first
    // does. Leaves the focus and the scroll places alone; nothing without cards.
    void KeepSelected(const TZB_Group* group, const std::vector<TZB_Task*>& cards, const TZB_Task* current);
    // Scrolls the board to the column of `group`, when it has one.
    void ShowColumnOf(const TZB_Group* group);

    void RefreshTask(const TZB_Task* task, bool onlyTime);
    void RefreshAll();
    // Takes every column's title and colour again: a language change renames the default group.
    void RefreshHeaders();
    void RemoveTask(const TZB_Task* task);

    // What a drag carries: the dragged card or column header.
    static QString MimeType();
    static QMimeData* MimeFor(const BoardItem& source);
    BoardItem SourceOf(const QMimeData* mime) const;
    // The card, header or column under a point of `widget` (a card list's viewport or a header).
    BoardItem ItemAt(QObject* widget, const QPoint& pos) const;
    // The card, header or column under a point of the screen, in the board as it stands now;
    // nothing outside the board's visible part.
    BoardItem ItemAtGlobal(const QPoint& globalPos) const;

signals:
    // A press on a card (task set) or the empty part of a column (task null).
    void cardPressed(BoardColumnWidget* column, int row, Qt::MouseButton button, bool ctrl,
                     const QPoint& globalPos);
    void headerPressed(BoardColumnWidget* column, Qt::MouseButton button);
    void released(const QPoint& globalPos);
    // The pointer moved over a card list or a header with a button held.
    void pointerMoved(const QPoint& globalPos);
    void cardDoubleClicked(TZB_Task* task);
    void starClicked(TZB_Task* task);
    void groupMenuRequested(TZB_Group* group, const QPoint& globalPos);
    void dropped(const BoardItem& source, const BoardItem& target);
    // The selection of the current column changed by itself (keys, a selection made in code);
    // a column that gains a selection becomes the current one.
    void selectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BoardColumnWidget* MakeColumn(TZB_Group* group);
    BoardColumnWidget* ColumnOfWidget(QObject* widget) const;
    bool CardsEvent(BoardColumnWidget* column, QEvent* event);
    bool DragEvent(QObject* watched, QEvent* event);
    void ColumnSelectionChanged(BoardColumnWidget* column);

    QWidget* strip_;
    QHBoxLayout* stripLayout_;
    std::vector<BoardColumnWidget*> columns_;
    QHash<const TZB_Group*, BoardColumnWidget*> byGroup_;
    BoardColumnWidget* current_ = nullptr;
    int quiet_ = 0;
};
