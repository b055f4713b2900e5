#pragma once

#include "ui/logic/board/BoardCardLayout.h"
#include "ui/logic/list/TaskRowDisplay.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemModel;
class TZB_Task;

// Paints the cards of a board column: the top band with the link, the time, the warning and the
// star; the title; the bottom band with the marks and at most ten label pills. Display values
// are cached per task and refreshed when the column's model reports a change.
class BoardCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using ContextSource = std::function<DisplayContext()>;

    explicit BoardCardDelegate(QObject* parent = nullptr);

    // Where the running task and its attempt come from; by default the task store.
    void SetContextSource(ContextSource source);
    // Follows the model's changes; call once the view has its model.
    void AttachModel(QAbstractItemModel* model);
    void ClearCache();

    // The values the next paint of this task uses.
    const TaskRowDisplay& DisplayOf(const TZB_Task& task) const;
    // The card's layout at the given width of the column.
    BoardCardLayout LayoutOf(const TZB_Task& task, const QFont& font, int width) const;

    // The card's face inside its entry, and the star's place for the view's hit test.
    static QRect CardRect(const QRect& entry);
    static QRect StarRect(const QRect& entry);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DisplayContext Context() const;
    TaskRowDisplay& RowOf(const TZB_Task& task) const;
    void OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    ContextSource contextSource_;
    QPointer<QAbstractItemModel> model_;
    QList<QMetaObject::Connection> modelConnections_;
    mutable QHash<QString, TaskRowDisplay> cache_;
};
