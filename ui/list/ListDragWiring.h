#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QListView;
class QMimeData;
class TaskListModel;

// Press-and-hold dragging in the task list: a left press on a row or header held for 100 ms
// starts a drag of that row; a drop on a row hands both rows to the window. The arrow of a group
// header toggles its section on a press. The decisions are the window's; this only translates
// events.
class ListDragWiring : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<bool()> dragAllowed;                      // view 1 shown as a list
        std::function<void(int targetRow, int sourceRow)> drop; // a drop of our own row
        std::function<void(int headerRow)> toggleSection;       // the header arrow's click
        std::function<void()> dragStarting;                     // the press became a drag
    };

    ListDragWiring(QListView* list, TaskListModel* model, Handlers handlers);

    // The dragged row as the drag carries it, and back; -1 for data that is not ours or a row
    // that is gone.
    QMimeData* MimeForRow(int row) const;
    int RowOfMime(const QMimeData* mime) const;

    QTimer& tmrMouseDown() { return tmrMouseDown_; }
    // 0 for a pressed task row, 1 for a pressed header.
    int PressTag() const { return pressTag_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The row of the group header whose arrow is under a point of the viewport, or -1.
    int ArrowRowAt(const QPoint& pos) const;
    void Press(int row);
    void Release();
    void StartDrag();
    QPixmap DragPicture(int row, bool withCount) const;

    QListView* list_;
    // Compared without asking the list, which may be half destroyed when its viewport sends its
    // last events.
    QPointer<QWidget> viewport_;
    TaskListModel* model_;
    Handlers handlers_;
    QTimer tmrMouseDown_;
    QPersistentModelIndex currentMouseDown_;
    int pressTag_ = 0;
    int arrowRow_ = -1; // the header whose arrow the left button went down on
};
