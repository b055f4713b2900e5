/*
 * Holds the built rows for a list view. SetRows swaps all of them at once under a model reset,
 * while RefreshAttempt repaints a single row, found by its attempt pointer.
 */
#include "ui/panels/AttemptListModel.h"

#include <utility>

void AttemptListModel::SetRows(std::vector<AttemptRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

const AttemptRow* AttemptListModel::RowAt(int row) const {
    // Out-of-range rows, including the -1 of an invalid index, give null.
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return nullptr;
    return &rows_[static_cast<std::size_t>(row)];
}

int AttemptListModel::RowOfAttempt(const TZB_Attempt* attempt) const {
    if (!attempt)
        return -1;
    // A linear search by pointer identity that returns the first matching row. A null attempt
    // returns -1 before the search, so it never matches a row.
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row].attempt == attempt)
            return static_cast<int>(row);
    return -1;
}

void AttemptListModel::RefreshAttempt(const TZB_Attempt* attempt) {
    const int row = RowOfAttempt(attempt);
    if (row < 0)
        return;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

int AttemptListModel::rowCount(const QModelIndex& parent) const {
    // Only the root has children, which keeps the model a flat list.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant AttemptListModel::data(const QModelIndex& index, int role) const {
    const AttemptRow* row = RowAt(index.row());
    if (!row || !index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return row->IsHeader() ? AttemptBucketText(row->bucket) : AttemptStartText(*row->attempt);
    return {};
}
