#pragma once

#include "ui/logic/list/TaskRowDisplay.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class QAbstractItemModel;
class TZB_Group;
class TZB_Task;

// Paints the task list's entries: task rows, the completed view's slim rows, group and month
// headers (the board's cards have a delegate of their own). Display values are cached per task identifier and
// refreshed when the model reports a change, so painting only draws.
class TaskRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using ContextSource = std::function<DisplayContext()>;
    // A group header's number of tasks; negative draws none.
    using GroupCountSource = std::function<int(const TZB_Group&)>;

    explicit TaskRowDelegate(QObject* parent = nullptr);

    // Where the running task and its attempt come from; by default the task store, with slim rows
    // in the completed view and rows otherwise.
    void SetContextSource(ContextSource source);
    // A fixed shape for every task entry; nullopt follows the context source again.
    void SetShape(std::optional<RowShape> shape);

    // By default a header counts the open tasks of its group in the task store.
    void SetGroupCountSource(GroupCountSource source);

    // Follows the model's changes; call once the view has its model.
    void AttachModel(QAbstractItemModel* model);
    void ClearCache();

    // The clock's refresh of one task: answers whether its time text changed (and so whether the
    // row needs a repaint). A task that was never painted has nothing to refresh.
    bool RefreshTimeOnly(const TZB_Task& task);

    // The values the next paint of this task uses (refreshed when stale).
    const TaskRowDisplay& DisplayOf(const TZB_Task& task) const;

    // Where the clickable marks are drawn inside an entry's rectangle, for the view's hit tests:
    // the importance star (none on slim rows) and a group header's collapse arrow.
    static QRect ImportantStarRect(const QRect& entry, RowShape shape);
    static QRect GroupArrowRect(const QRect& entry);
    // Whether a point inside a task entry's rectangle is on its star, in the shape it is drawn.
    bool IsOnStar(const QModelIndex& index, const QRect& entry, const QPoint& pos) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct CachedRow {
        TaskRowDisplay display;
        QString elidedTitle;
        int elidedWidth = -1;

        // The title cut to the width, worked out again only when the width changed.
        const QString& ElidedTitle(const QFont& font, int width) {
            if (elidedWidth != width) {
                elidedTitle = QFontMetrics(font).elidedText(display.title, Qt::ElideRight, width);
                elidedWidth = width;
            }
            return elidedTitle;
        }
    };
    struct Fonts {
        QFont base;
        QFont title;
        QFont small;
        QFont header;
    };

    DisplayContext Context() const;
    CachedRow& RowOf(const TZB_Task& task) const;
    const Fonts& FontsFor(const QFont& base) const;
    void OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    int GroupTaskCount(const TZB_Group& group) const;

    void PaintRow(QPainter* painter, const QStyleOptionViewItem& option, CachedRow& row) const;
    void PaintSlimRow(QPainter* painter, const QStyleOptionViewItem& option, CachedRow& row) const;
    void PaintHeader(QPainter* painter, const QStyleOptionViewItem& option, const TZB_Group& group,
                     const QString& title) const;
    void PaintMonthHeader(QPainter* painter, const QStyleOptionViewItem& option, const QString& text) const;

    ContextSource contextSource_;
    GroupCountSource groupCountSource_;
    std::optional<RowShape> shape_;
    QPointer<QAbstractItemModel> model_;
    QList<QMetaObject::Connection> modelConnections_;
    mutable QHash<QString, CachedRow> cache_;
    mutable std::optional<Fonts> fonts_;
    mutable QHash<QString, int> groupCounts_; // open tasks per group identifier
    mutable bool groupCountsValid_ = false;
};
