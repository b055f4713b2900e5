#pragma once

#include "ui/logic/panels/CheckListRows.h"

#include <QAbstractListModel>

#include <vector>

// The check-list tab's rows for its view. Taking new rows changes only what differs: rows that
// stand for the same lists and items stay (with their selection and the scroll position), so the
// running clock's refreshes cost nothing and disturb nothing.
class CheckListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1, TickedRole, EditedRole };

    explicit CheckListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // Answers whether a row's height may have changed (rows came or went, a text changed, the
    // edited row changed).
    bool SetRows(const std::vector<CheckListRow>& rows, int editedRow);
    const CheckListRow* RowAt(int row) const;
    int EditedRow() const { return editedRow_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<CheckListRow> rows_;
    int editedRow_ = -1;
};
