#pragma once

#include <QListView>

// A top-to-bottom list whose entries are always exactly as wide as its viewport: it never
// scrolls sideways, and it lays its entries out again whenever the viewport's width changes (a
// vertical scroll bar coming or going, a resized window), so that size hints that follow the
// viewport's width are asked again.
class FitWidthListView : public QListView {
    Q_OBJECT
public:
    explicit FitWidthListView(QWidget* parent = nullptr);

protected:
    // Receives the viewport's resizes.
    void resizeEvent(QResizeEvent* event) override;
};
