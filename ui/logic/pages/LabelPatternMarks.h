#pragma once

#include "core/tasks/ColorLabel.h"

#include <QList>
#include <QString>

class TZB_Task;

// The base colours in the order of the label pattern's characters (and of the label page's boxes).
inline constexpr TLabelColors LabelPatternColors[] = {
    lcYellow, lcBlue, lcRed, lcOrange, lcBlack, lcSky, lcPink, lcLime, lcGreen, lcPurple,
};

// The label page's starting pattern: "1" where at least one of `tasks` that is not a Trello task
// carries that base label, "0" elsewhere. Light and dark labels mark nothing.
QString LabelPatternMarksOf(const QList<TZB_Task*>& tasks);

// Whether "Edit labels" can open for the selection: a lone Trello task keeps its card's labels.
bool LabelPageOffered(const QList<TZB_Task*>& tasks);
