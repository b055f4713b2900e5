#pragma once

#include "core/tasks/TaskEnums.h"
#include "lang/DateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

class TZB_ColorLabel;
class TZB_Task;

// A change request for one task: the window, the rules and Trello fill in what changes and the
// task applies it (TZB_Task::ApplySettings).
class TZB_TaskSettings {
public:
    QString UID;
    QString Title;
    QString Client = QStringLiteral("CLG0");
    QString Category = QStringLiteral("CTG0");
    QString Link;
    DateTime PlanToComplete;
    std::int32_t TimeLimit = 0;
    TTaskRepeat TaskRepeat = tsk_rp_None;
    bool Important = false;
    bool DontStopOnIdle = false;
    bool DontSync = false;
    bool SetCreated = false;
    DateTime SetCreatedDT;
    bool SetCompleted = false;
    DateTime SetCompletedDT; // zero reopens the task
    bool SetNewText = false;
    bool AddItToList = false;
    bool UpdateAttData = false;
    bool RulesUpdate = false;
    bool SetMemo = false;
    QByteArray SetMemoMS;
    bool SetAtt = false;
    QByteArray SetAttMS; // an "AttData" stream
    bool SetSData = false;
    QByteArray SetSDataMS; // an "SData" stream
    QList<TZB_ColorLabel*> AddLabels;
    bool SetIsTrelloTask = false;
    TZB_Task* PrevTaskUID = nullptr; // the task a renewal copy follows
    QString SetGroupUID;
};
