#pragma once

#include "core/tasks/Attempt.h"
#include "core/tasks/CheckList.h"
#include "core/tasks/KeptColumn.h"
#include "core/tasks/TaskAttempts.h"
#include "core/tasks/TaskEnums.h"
#include "lang/DateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TZB_ColorLabel;
class TZB_Group;
class TZB_TaskSettings;

// One task with everything the user keeps about it. Owned by the task store; owns its attempts,
// check lists and note. Fields are plain data: the store, the database and the change request
// read and write them directly.
class TZB_Task {
public:
    TZB_Task();
    ~TZB_Task();
    TZB_Task(const TZB_Task&) = delete;
    TZB_Task& operator=(const TZB_Task&) = delete;

    std::int64_t fAllSec = 0;   // seconds of all counted attempts
    std::int32_t fAttCount = 0; // number of counted attempts
    TaskAttempts fAttempts;
    QString fCategory;
    QString fClient;
    bool fCompleted = false;
    DateTime fDT_Completed;
    DateTime fDT_Created;
    DateTime fDT_AttBegin; // earliest of the creation time and the counted attempts' begins
    DateTime fDT_AttEnd;   // latest of the same
    QString fDescription;  // plain-text preview of the note
    bool fDontStopOnIdle = false;
    bool fDontSync = false;
    bool fHaveMemo = false;
    bool fImportant = false;
    QList<TZB_ColorLabel*> fLabColors; // not owned: the labels belong to the label pack
    DateTime fLastAtt;
    QString fLink;
    TLinkType fLinkType = lnk_Invalid;
    QByteArray fMS_Memo;
    bool fNeedToSave = false;
    bool fNeedToSaveMemo = false;
    DateTime fPlanToComplete; // whole minutes, zero = none
    TTaskRepeat fTaskRepeat = tsk_rp_None;
    std::int32_t fTimeLimit = 0; // minutes, 0 = none
    QString fTitle;
    QString fUID;
    std::uint32_t fLeftBlockColor = 0xFF0079BF;
    std::uint32_t fLeftBlockCompletedColor = 0xFF0067A3;
    bool fLimitIsOver = false;
    bool fLimitDTIsOver = false;
    bool fHaveCrone = false;
    DateTime fCroneDue; // the due time the held element was made for
    QString fUserUID;
    bool fIsTrelloTask = false;
    QString fGroupID; // empty for the default group
    std::int32_t fChkLst_All = 0;
    std::int32_t fChkLst_Completed = 0;
    QString fTXT_TimeLimit;
    QString fTXT_PlanToComplete;
    QString fTXT_TotalTime;
    QString fTXT_Title; // the title with its repetition period
    std::vector<std::unique_ptr<TZB_CheckList>> fCheckLists;
    // The stored "SData" column when it did not read whole: kept until the values change.
    KeptColumn fDamagedSData;

    // Totals from the attempts; the running attempt is never counted.
    void UpdateDataFromAtt();
    // The same for a task the store does not hold yet, given its running attempt (if any).
    void UpdateDataFromAtt(const TZB_Attempt* running);
    // Seconds of the finished, undeleted attempts begun within [nDT_Begin, nDT_End].
    std::int64_t GetTimeBetweenDT(DateTime nDT_Begin, DateTime nDT_End) const;
    // The same for one day, kept from the last call while the day, the running attempt and the
    // attempts are the same, so that today's total need not walk every attempt of every task.
    // A change to the attempts is followed by UpdateDataFromAtt, which the totals need anyway.
    std::int64_t SecondsWithinDay(DateTime dayBegin, DateTime dayEnd) const;
    // The completion time an automatic completion gives the task.
    DateTime GetDTCompleted() const;
    // The four display texts, in the language applied last.
    void SetText();

    // Change requests.
    std::unique_ptr<TZB_TaskSettings> GetSettings() const;
    void ApplySettings(TZB_TaskSettings& nSet, bool NeedSave);
    void ValidateData();

    // The 30-character label flag string, and the labels from one.
    QString LabelColor_SimpleToStr() const;
    void LabelColor_SimpleFromStr(QStringView WhatColors);

    void ClearCheckLists();
    QString ChkLst_GetString() const;
    void ChkLst_UpdateValue(bool IsCompleted, bool IsFullUpdate, bool UpdateText, std::int32_t iValue);

    // Takes the note from the note editor.
    void SetRichView(const QByteArray& nMem, const QString& nNewDesk);
    // Recomputes the limit flags and keeps the due-time element.
    void SetLimits();
    // Drops the due-time element the task holds, if any.
    void RemoveTaskCrone();

    // Puts the task into a group (nullptr: the default group) and takes the group's block colours.
    void SetGroup(const TZB_Group* nWhatGroup, bool bNeedRepaint, bool bSetModified);

    bool IsRunning() const;
    const TZB_Attempt* RunningAttempt() const;

private:
    struct DaySeconds {
        DateTime dayBegin;
        DateTime dayEnd;
        const TZB_Attempt* running = nullptr;
        std::uint64_t attemptChanges = 0;
        std::int64_t seconds = 0;
        bool known = false;
    };
    std::uint64_t attemptChanges_ = 0; // counted by UpdateDataFromAtt
    mutable DaySeconds daySeconds_;
};

// The link kind of a link; the link may get "http://" in front.
TLinkType LinkKindOf(QString& link);

// Replaces a task's labels when the set differs; answers whether it did.
bool LabelColors_SetNew(TZB_Task& nTask, const QList<TZB_ColorLabel*>& nNewLab);

// Renews a repeating task that was completed (the task store's repetition routine).
class TZB_RepeatTask {
public:
    TZB_Task* NowTask = nullptr;
    TZB_Task* PrevTask = nullptr;
};
