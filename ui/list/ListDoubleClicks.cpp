#include "ui/list/ListDoubleClicks.h"

#include "core/store/TaskStore.h"
#include "ui/list/RowStarClicks.h"
#include "ui/list/TaskListModel.h"

#include <QListView>
#include <QMouseEvent>

ListDoubleClicks::ListDoubleClicks(QListView* list, TaskListModel* model, const RowStarClicks* stars,
                                   std::function<void(const ListDoubleClickTarget&)> doubleClicked)
    : QObject(list), list_(list), viewport_(list->viewport()), model_(model), stars_(stars),
      doubleClicked_(std::move(doubleClicked)) {
    viewport_->installEventFilter(this);
}

bool ListDoubleClicks::eventFilter(QObject* watched, QEvent* event) {
    if (!viewport_ || watched != viewport_)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        pressed_.Forget();
        return false;
    }
    if (type == QEvent::MouseButtonDblClick) {
        const ListDoubleClickTarget target = pressed_.DoubleClicked(*this);
        if (doubleClicked_)
            doubleClicked_(target);
        return true;
    }
    const QPoint pos = mouse->position().toPoint();
    const QModelIndex index = list_->indexAt(pos);
    ListPressSpot spot = ListPressSpot::Row;
    if (stars_ && stars_->StarTaskAt(pos))
        spot = ListPressSpot::Star;
    else if (stars_ && stars_->OnGroupArrow(pos))
        spot = ListPressSpot::Arrow;
    pressed_.Pressed(model_->EntryAt(index.isValid() ? index.row() : -1), spot);
    return false;
}

int ListDoubleClicks::RowOfTask(const QString& uid) const {
    return TaskStore ? model_->RowOfTask(TaskStore->GetTaskByUID(uid)) : -1;
}

int ListDoubleClicks::RowOfGroup(const QString& uid) const {
    return TaskStore ? model_->RowOfGroup(TaskStore->GetGroupByUID(uid)) : -1;
}
