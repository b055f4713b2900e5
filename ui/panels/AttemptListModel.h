#pragma once

#include "ui/logic/panels/AttemptRows.h"

#include <QAbstractListModel>

#include <vector>

// The rows of the attempts list: group headers and attempts. Texts are made when a row is
// drawn, so a task with many thousands of attempts costs only its visible rows.
class AttemptListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void SetRows(std::vector<AttemptRow> rows);
    const AttemptRow* RowAt(int row) const;
    // The row of `attempt`, or -1.
    int RowOfAttempt(const TZB_Attempt* attempt) const;
    // The attempt's row is drawn again (its state or values changed).
    void RefreshAttempt(const TZB_Attempt* attempt);

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the header's caption, or the attempt's start.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<AttemptRow> rows_;
};
