#pragma once

#include "ui/logic/list/ListDoubleClick.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QListView;
class QWidget;
class RowStarClicks;
class TaskListModel;

// The task list's double clicks. Every left press notes the row it hit, before the star, the
// group arrow or the selection take the press; the double click the platform sends in place of
// the next press goes to that row, wherever it shows by then, and to nothing when it is gone.
class ListDoubleClicks : public QObject, private ListRowsHost {
    Q_OBJECT
public:
    ListDoubleClicks(QListView* list, TaskListModel* model, const RowStarClicks* stars,
                     std::function<void(const ListDoubleClickTarget&)> doubleClicked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int RowOfTask(const QString& uid) const override;
    int RowOfGroup(const QString& uid) const override;

    QListView* list_;
    // Compared without asking the list, which may be half destroyed when its viewport sends its
    // last events.
    QPointer<QWidget> viewport_;
    TaskListModel* model_;
    const RowStarClicks* stars_;
    std::function<void(const ListDoubleClickTarget&)> doubleClicked_;
    ListDoubleClick pressed_;
};
