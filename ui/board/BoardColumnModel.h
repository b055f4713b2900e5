#pragma once

#include <QAbstractListModel>
#include <QHash>

#include <vector>

class TZB_Group;
class TZB_Task;

// The cards of one board column, top to bottom. Cards refresh one at a time; a new card list
// resets the model only when it differs.
class BoardColumnModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TaskRole = Qt::UserRole + 1 };

    explicit BoardColumnModel(TZB_Group* group, QObject* parent = nullptr);

    TZB_Group* Group() const { return group_; }
    const std::vector<TZB_Task*>& Cards() const { return cards_; }
    // Answers whether the cards changed.
    bool SetCards(std::vector<TZB_Task*> cards);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    TZB_Task* TaskAt(int row) const;
    int RowOfTask(const TZB_Task* task) const { return rows_.value(task, -1); }

    // One dataChanged for the task's card; only its time when onlyTime. Nothing without a card.
    void RefreshTask(const TZB_Task* task, bool onlyTime);
    void RefreshAll();
    void RemoveTask(const TZB_Task* task);

private:
    void Reindex();

    TZB_Group* group_;
    std::vector<TZB_Task*> cards_;
    QHash<const TZB_Task*, int> rows_;
};
