/*
 * Runs the stored callback after every hide of this Qt::Popup frame, whatever closed it.
 */
#include "ui/controls/ClosingPopup.h"

ClosingPopup::ClosingPopup(QWidget* parent, std::function<void()> closed)
    : QFrame(parent, Qt::Popup), closed_(std::move(closed)) {}

void ClosingPopup::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (closed_)
        closed_();
}
