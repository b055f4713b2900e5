#pragma once

#include "ui/controls/ImageList.h"

#include <QStyledItemDelegate>

class AttemptListModel;

// Paints the attempts list: a header is its group's caption (35 high); an attempt row (46 high)
// is its state glyph, its length, a thin line, its start and a separator along the bottom.
class AttemptRowDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kHeaderHeight = 35;
    static constexpr int kAttemptHeight = 46;
    // The places of an attempt row's parts, left to right.
    static constexpr QRect kGlyph{8, 14, 18, 18};
    static constexpr QRect kLength{34, 0, 88, kAttemptHeight};
    static constexpr QRect kLine{130, 8, 1, kAttemptHeight - 16};
    // Wide enough for a date with seconds in the program's font.
    static constexpr QRect kStart{139, 0, 160, kAttemptHeight};

    AttemptRowDelegate(const AttemptListModel& model, const ImageList& images, QObject* parent);
    void SetImages(const ImageList& images) { images_ = images; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const AttemptListModel& model_;
    ImageList images_;
};
