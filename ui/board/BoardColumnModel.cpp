/*
 * Holds one board column's task pointers from top to bottom and exposes them as a Qt list model.
 * After every change, rows_ is rebuilt to map each task to its row, which lets RowOfTask answer
 * refreshes and removals without a search. SetCards compares the pointer vectors and skips the
 * reset when they are equal.
 */
#include "ui/board/BoardColumnModel.h"

#include "core/tasks/Task.h"
#include "lang/LangTexts.h"
#include "ui/list/TaskRefresh.h"

BoardColumnModel::BoardColumnModel(TZB_Group* group, QObject* parent)
    : QAbstractListModel(parent), group_(group) {}

bool BoardColumnModel::SetCards(std::vector<TZB_Task*> cards) {
    if (cards == cards_)
        return false;
    beginResetModel();
    cards_ = std::move(cards);
    Reindex();
    endResetModel();
    return true;
}

int BoardColumnModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(cards_.size());
}

TZB_Task* BoardColumnModel::TaskAt(int row) const {
    return row >= 0 && row < int(cards_.size()) ? cards_[size_t(row)] : nullptr;
}

QVariant BoardColumnModel::data(const QModelIndex& index, int role) const {
    TZB_Task* task = index.isValid() ? TaskAt(index.row()) : nullptr;
    if (!task)
        return {};
    if (role == Qt::DisplayRole)
        return task->fTitle.isEmpty() ? lng_frmMain_TaskNoname : task->fTitle;
    if (role == TaskRole)
        return QVariant::fromValue(task);
    return {};
}

void BoardColumnModel::RefreshTask(const TZB_Task* task, bool onlyTime) {
    const int row = RowOfTask(task);
    if (row < 0)
        return;
    const QModelIndex at = index(row);
    // An onlyTime refresh names a narrower set of roles.
    emit dataChanged(at, at, TaskRefreshRoles(onlyTime));
}

void BoardColumnModel::RefreshAll() {
    // An empty column emits nothing; otherwise one signal covers every card.
    if (!cards_.empty())
        emit dataChanged(index(0), index(int(cards_.size()) - 1));
}

void BoardColumnModel::RemoveTask(const TZB_Task* task) {
    const int row = RowOfTask(task);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    cards_.erase(cards_.begin() + row);
    Reindex();
    endRemoveRows();
}

void BoardColumnModel::Reindex() {
    rows_.clear();
    rows_.reserve(qsizetype(cards_.size()));
    for (int row = 0; row < int(cards_.size()); ++row)
        rows_.insert(cards_[size_t(row)], row);
}
