#include "ui/list/FitWidthListView.h"

#include <QResizeEvent>

FitWidthListView::FitWidthListView(QWidget* parent) : QListView(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void FitWidthListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // The entries were sized for the old width; a list laid out once would keep them so.
    if (event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout();
}
