#pragma once

#include <QList>
#include <QWidget>

#include <vector>

class BoardCardDelegate;
class BoardColumnHeader;
class BoardColumnModel;
class QListView;
class TZB_Group;
class TZB_Task;

// One column of the board: its header over a list of painted cards.
class BoardColumnWidget : public QWidget {
    Q_OBJECT
public:
    // The column with its margins: 4 on either side of a 324-wide column.
    static constexpr int ItemWidth = 332;

    BoardColumnWidget(TZB_Group* group, bool isDefaultGroup, QWidget* parent = nullptr);

    TZB_Group* Group() const;
    BoardColumnHeader* Header() const { return header_; }
    QListView* Cards() const { return cards_; }
    BoardColumnModel* Model() const { return model_; }
    BoardCardDelegate* Painter() const { return painter_; }

    // The card row under a point of the card list's viewport; -1 for the empty part.
    int RowAt(const QPoint& viewportPos) const;
    TZB_Task* TaskAt(int row) const;
    // Selected rows, ascending, and their tasks top to bottom.
    std::vector<int> SelectedRows() const;
    QList<TZB_Task*> SelectedTasks() const;
    void SelectRows(const std::vector<int>& rows);
    void ClearSelection();

private:
    BoardColumnHeader* header_;
    QListView* cards_;
    BoardColumnModel* model_;
    BoardCardDelegate* painter_;
};
