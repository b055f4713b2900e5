#pragma once

#include "ui/logic/list/ListDoubleClick.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QListView;
class QWidget;
class QWindow;
class RowStarClicks;
class TaskListModel;

// The task list's double clicks. Every left press notes the row it hit, before the star, the
// group arrow or the selection take the press; the double click the platform sends in place of
// the next press goes to that row, wherever it shows by then, and to nothing when it is gone.
// While a row waits, the list's window hands its presses, double clicks and releases over first,
// so that a second press the side panel now stands under is still the row's.
class ListDoubleClicks : public QObject, private ListRowsHost {
    Q_OBJECT
public:
    ListDoubleClicks(QListView* list, TaskListModel* model, const RowStarClicks* stars,
                     std::function<void(const ListDoubleClickTarget&)> doubleClicked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ViewportEvent(QEvent* event);
    bool WindowEvent(QEvent* event);
    // The list's window is watched only while a row waits.
    void Watch();
    int RowOfTask(const QString& uid) const override;
    int RowOfGroup(const QString& uid) const override;

    QListView* list_;
    // Compared without asking the list, which may be half destroyed when its viewport sends its
    // last events.
    QPointer<QWidget> viewport_;
    QPointer<QWindow> window_; // the window watched, while a row waits
    TaskListModel* model_;
    const RowStarClicks* stars_;
    std::function<void(const ListDoubleClickTarget&)> doubleClicked_;
    ListDoubleClick pressed_;
};
