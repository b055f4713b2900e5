#pragma once

#include "core/tasks/ColorLabel.h"
#include "ui/logic/trello/TrelloTaskActions.h"

#include <QFrame>

#include <array>
#include <functional>

class QLabel;

// The callout beside the task editor's "Add" pill: one box per colour label the task may still
// take, in the colour's own fill, captioned with the label's title. A click on a box closes the
// callout and hands its colour on. Ten boxes, "CL1" to "CL10", in the label pattern's order.
class ColorLabelCallout : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;

    explicit ColorLabelCallout(QWidget* parent);

    // Lays the boxes of `choices` out and opens at `globalPos`; with no choice nothing opens.
    // `chosen` gets the colour of the box clicked.
    bool Open(const QList<CardLabelChoice>& choices, QPoint globalPos,
              std::function<void(TLabelColors)> chosen);

private:
    QWidget* cpColorLabelAdd = nullptr;
    std::array<QWidget*, 10> boxes_{};
    std::array<QLabel*, 10> captions_{};
    std::function<void(TLabelColors)> chosen_;
};
