#pragma once

#include "ui/logic/pages/ChoicePageResults.h"

#include <QList>

class TZB_Main;
class TZB_Task;

// The tasks an attempt of `from` may move to, as the choice page lists them: every task of the
// store, in store order, that is neither `from` nor completed, by its display title.
QList<ChoiceItem> AttemptMoveTargets(const TZB_Main& store, const TZB_Task* from);
