#pragma once

#include "lang/DateTime.h"

#include <QList>

#include <functional>

class TZB_Task;

// Told of every task whose plan or limit is about to change, with its new plan date: the Trello
// client queues a write-back when the task's card has another due date.
using PlanChangeHook = std::function<void(const TZB_Task& task, DateTime newPlan)>;

// Gives each task the time limit (minutes, 0 for none) and the plan date (zero for none), each
// through a change request applied with saving. Tasks that already have both are left alone.
// Answers the tasks that changed.
QList<TZB_Task*> ApplyLimitsAndPlan(const QList<TZB_Task*>& tasks, DateTime plan, int limitMinutes,
                                    const PlanChangeHook& onPlanChange = {});
