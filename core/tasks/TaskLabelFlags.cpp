/*
 * Converts a task's colour labels to and from a 30-character string of '0' and '1' flags, with one
 * position for each base colour and shade. It also replaces a task's label list only when the new
 * one differs.
 */
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"

namespace {

constexpr int kColorCount = 10;
constexpr int kFlagCount = 30;

// Positions, counted from 0: the base labels, then the light ones, then the dark ones, each in
// TLabelColors order.
int FlagPosition(TLabelColors color) {
    // A colour whose base is lcNone has no position. For example, base 3 gives 3, its light shade
    // gives 13 and its dark shade 23.
    const TLabelColors base = BaseColorOf(color);
    if (base == lcNone)
        return -1;
    switch (ShadeOf(color)) {
    case LabelShade::Light:
        return kColorCount + base;
    case LabelShade::Dark:
        return 2 * kColorCount + base;
    case LabelShade::Base:
    default:
        return base;
    }
}

TLabelColors ColorAtPosition(int position) {
    // This is the inverse of FlagPosition: position 23 gives base 3 in group 2, which is Dark.
    const auto base = static_cast<TLabelColors>(position % kColorCount);
    const int group = position / kColorCount;
    return ColorWithShade(base, group == 0   ? LabelShade::Base
                                : group == 1 ? LabelShade::Light
                                             : LabelShade::Dark);
}

} // namespace

QString TZB_Task::LabelColor_SimpleToStr() const {
    QString flags(kFlagCount, u'0');
    // Null labels and lcNone colours set nothing, and two labels of one colour set the same flag
    // once.
    for (const TZB_ColorLabel* label : fLabColors) {
        if (!label)
            continue;
        const int position = FlagPosition(label->Color);
        if (position >= 0)
            flags[position] = u'1';
    }
    return flags;
}

void TZB_Task::LabelColor_SimpleFromStr(QStringView WhatColors) {
    fLabColors.clear();
    // A string shorter than 10 characters leaves the task without labels.
    if (WhatColors.size() < kColorCount)
        return;
    // A 10-character string carries the base labels only; a shorter-than-full one reads its
    // missing positions as "0".
    const int last = WhatColors.size() == kColorCount ? kColorCount : kFlagCount;
    for (int position = 0; position < last; ++position) {
        if (position >= WhatColors.size() || WhatColors[position] != u'1')
            continue;
        // A colour with no label object is skipped.
        if (TZB_ColorLabel* label = ColorLabelOf(ColorAtPosition(position)))
            fLabColors.append(label);
    }
}

bool LabelColors_SetNew(TZB_Task& nTask, const QList<TZB_ColorLabel*>& nNewLab) {
    // When the sizes match and every new label is already present, the lists count as equal
    // regardless of order and nothing changes. The function answers true only when it replaced the
    // list.
    if (nTask.fLabColors.size() == nNewLab.size()) {
        bool allThere = true;
        for (TZB_ColorLabel* label : nNewLab)
            if (!nTask.fLabColors.contains(label)) {
                allThere = false;
                break;
            }
        if (allThere)
            return false;
    }
    nTask.fLabColors = nNewLab;
    return true;
}
