/*
 * Holds the check-list rows for a list view and answers the view's questions about them. SetRows
 * swaps in a new set by keeping the equal rows at both ends, removing the differing middle and
 * inserting the new middle, each inside Qt's begin/end notifications. It then overwrites kept rows
 * whose title or tick changed and sends one dataChanged over them. The edited row is a model-wide
 * index, so EditedRole depends on editedRow_ rather than on the row itself.
 */
#include "ui/panels/CheckListModel.h"

#include <algorithm>

bool CheckListModel::SetRows(const std::vector<CheckListRow>& rows, int editedRow) {
    const std::size_t oldCount = rows_.size();
    const std::size_t newCount = rows.size();
    std::size_t prefix = 0;
    // Example: old A B C D and new A X D give prefix 1, then suffix 1 (D), so B and C are removed
    // at row 1 and X is inserted there.
    while (prefix < oldCount && prefix < newCount && rows_[prefix] == rows[prefix])
        ++prefix;
    std::size_t suffix = 0;
    // The suffix is limited to what the prefix left, so the two never overlap: old A A and new A
    // give prefix 1 and suffix 0, removing one row.
    while (suffix < oldCount - prefix && suffix < newCount - prefix &&
           rows_[oldCount - 1 - suffix] == rows[newCount - 1 - suffix])
        ++suffix;
    const int first = static_cast<int>(prefix);
    const std::size_t removed = oldCount - prefix - suffix;
    const std::size_t added = newCount - prefix - suffix;
    bool resized = removed > 0 || added > 0;
    if (removed > 0) {
        beginRemoveRows({}, first, first + static_cast<int>(removed) - 1);
        rows_.erase(rows_.begin() + first, rows_.begin() + first + static_cast<std::ptrdiff_t>(removed));
        endRemoveRows();
    }
    if (added > 0) {
        beginInsertRows({}, first, first + static_cast<int>(added) - 1);
        rows_.insert(rows_.begin() + first, rows.begin() + first,
                     rows.begin() + first + static_cast<std::ptrdiff_t>(added));
        endInsertRows();
    }
    // The rows kept may show another text or tick now.
    int changedFrom = -1;
    int changedTo = -1;
    // After the splice rows_ has newCount rows. When the edited row moves, both its old and its
    // new index are rewritten and reported, so both repaint with their new EditedRole.
    for (std::size_t i = 0; i < newCount; ++i) {
        const bool edited = static_cast<int>(i) == editedRow || static_cast<int>(i) == editedRow_;
        if (rows_[i].title != rows[i].title || rows_[i].ticked != rows[i].ticked ||
            (edited && editedRow != editedRow_)) {
            // An edited row's height comes from EditedRole in the delegate, so moving the edit
            // counts as a possible resize even when no text changed.
            resized |= rows_[i].title != rows[i].title || edited;
            rows_[i] = rows[i];
            changedFrom = changedFrom < 0 ? static_cast<int>(i) : changedFrom;
            changedTo = static_cast<int>(i);
        }
    }
    editedRow_ = editedRow;
    // A single signal spans from the first to the last changed row, unchanged rows between them
    // included.
    if (changedFrom >= 0)
        emit dataChanged(index(changedFrom), index(changedTo));
    return resized;
}

const CheckListRow* CheckListModel::RowAt(int row) const {
    // Any row out of range, including the -1 used for "no edited row", gives null.
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return nullptr;
    return &rows_[static_cast<std::size_t>(row)];
}

int CheckListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant CheckListModel::data(const QModelIndex& index, int role) const {
    const CheckListRow* row = RowAt(index.row());
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row->title;
    case KindRole:
        return static_cast<int>(row->kind);
    case TickedRole:
        return row->ticked;
    case EditedRole:
        return index.row() == editedRow_;
    default:
        return {};
    }
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex& index) const {
    const CheckListRow* row = RowAt(index.row());
    // Spacers get no flags, so they cannot be selected or clicked.
    if (!row || row->kind == CheckListRowKind::Spacer)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
