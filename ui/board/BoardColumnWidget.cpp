/*
 * Builds one board column: its header above a list view of cards, with the column model and card
 * delegate owned by the widget. The delegate is attached to the model so its cache follows the
 * model's changes. The selection helpers translate between the view's selection model, the model's
 * rows and the tasks in them.
 */
#include "ui/board/BoardColumnWidget.h"

#include "ui/board/BoardCardDelegate.h"
#include "ui/board/BoardColumnHeader.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/list/FitWidthListView.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QVBoxLayout>

#include <algorithm>

BoardColumnWidget::BoardColumnWidget(TZB_Group* group, bool isDefaultGroup, QWidget* parent)
    : QWidget(parent), header_(new BoardColumnHeader(group, isDefaultGroup, this)),
      cards_(new FitWidthListView(this)), model_(new BoardColumnModel(group, this)),
      painter_(new BoardCardDelegate(this)) {
    // The width is fixed at the column's 324 px plus 4 px layout margins on either side.
    setFixedWidth(ItemWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    cards_->setObjectName(QStringLiteral("BoardColumnCards"));
    cards_->setFrameShape(QFrame::NoFrame);
    cards_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cards_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    cards_->setUniformItemSizes(false);
    cards_->setMouseTracking(true);
    cards_->setAcceptDrops(true);
    // Drops are accepted on the viewport as well as on the view.
    cards_->viewport()->setAcceptDrops(true);
    cards_->setModel(model_);
    cards_->setItemDelegate(painter_);
    // This runs after setModel, so the delegate follows the model's dataChanged and modelReset
    // from the start.
    painter_->AttachModel(model_);
    layout->addWidget(cards_, 1);
}

TZB_Group* BoardColumnWidget::Group() const {
    return model_->Group();
}

int BoardColumnWidget::RowAt(const QPoint& viewportPos) const {
    const QModelIndex index = cards_->indexAt(viewportPos);
    return index.isValid() ? index.row() : -1;
}

TZB_Task* BoardColumnWidget::TaskAt(int row) const {
    return model_->TaskAt(row);
}

std::vector<int> BoardColumnWidget::SelectedRows() const {
    std::vector<int> rows;
    // selectedIndexes comes in no set order, so the rows are sorted. This also keeps SelectedTasks
    // in top-to-bottom order.
    for (const QModelIndex& index : cards_->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<TZB_Task*> BoardColumnWidget::SelectedTasks() const {
    QList<TZB_Task*> tasks;
    for (int row : SelectedRows())
        if (TZB_Task* task = TaskAt(row))
            tasks.append(task);
    return tasks;
}

void BoardColumnWidget::SelectRows(const std::vector<int>& rows) {
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = model_->index(row, 0);
        selection.select(index, index);
    }
    // ClearAndSelect replaces the whole selection, so an empty row list clears it.
    cards_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void BoardColumnWidget::ClearSelection() {
    cards_->selectionModel()->clearSelection();
}
