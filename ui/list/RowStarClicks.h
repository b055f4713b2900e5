#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QListView;
class QPoint;
class QWidget;
class TZB_Task;

// The importance star of the task list's rows: a left press on it goes to the window's star
// handler instead of selecting or dragging the row, and the pointer shows a hand over it. The
// completed view's slim rows and the headers have no star. The hand shows over a group header's
// arrow too, which the list's press wiring toggles.
class RowStarClicks : public QObject {
    Q_OBJECT
public:
    RowStarClicks(QListView* list, std::function<void(TZB_Task*)> clicked);

    // The task whose star is under a point of the list's viewport, or null.
    TZB_Task* StarTaskAt(const QPoint& pos) const;
    // Whether a point of the viewport is on a group header's arrow.
    bool OnGroupArrow(const QPoint& pos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListView* list_;
    // Compared and used without asking the list, which may be half destroyed when its viewport
    // sends its last events.
    QPointer<QWidget> viewport_;
    std::function<void(TZB_Task*)> clicked_;
};

// The hand over a clickable star, the widget's own cursor elsewhere; set only when it changes.
void ShowStarCursor(QWidget* viewport, bool overStar);
