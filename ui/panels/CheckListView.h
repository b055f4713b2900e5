#pragma once

#include "ui/list/FitWidthListView.h"

// The check-list tab's list: tells when its rows were laid out again, so the in-place edit can
// follow its row.
class CheckListView : public FitWidthListView {
    Q_OBJECT
public:
    using FitWidthListView::FitWidthListView;

signals:
    void laidOut();

protected:
    void updateGeometries() override {
        FitWidthListView::updateGeometries();
        emit laidOut();
    }
};
