#pragma once

#include "lang/DateTime.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum TQVL_CroneType {
    ctOnce,   // due at a given moment
    ctMinute, // due a given number of minutes after each start
    ctDay,    // due every day at the time of day of ctOnce_DT
};

// Called with the element's sender identifier when the element is due.
using TQVL_CroneAction = std::function<void(const QString& senderId)>;

// The parameters of a new element.
struct TQVL_CroneSettings {
    QString UID; // empty: the scheduler gives a new "CRN" one
    bool IsSystem = false;
    bool Enabled = true;
    TQVL_CroneType WhatType = ctOnce;
    TQVL_CroneAction NT_Action;
    // What the element is for (a task's identifier, say). Elements keep an identifier rather than
    // a pointer, so one that outlives its object can never reach freed memory.
    QString SenderID;
    std::int32_t ctMin_Interval = 5; // minutes, 1 to 999
    DateTime ctOnce_DT;              // ctOnce: the due time; ctDay: its time of day
    bool RemoveAfterAction = false;
};

// One timed action. The scheduler owns it; pointers to it stay valid until it is removed.
class TQVL_CroneElement {
public:
    const QString& UID() const { return fUID; }
    bool IsSystem() const { return fSystem; }
    bool Enabled() const { return fEnabled; }
    // Waiting for its due time.
    bool Active() const { return fActive; }
    TQVL_CroneType Type() const { return fType; }
    const QString& SenderID() const { return fSenderID; }
    std::int32_t ctMin_Interval() const { return fctMin_Interval; }
    DateTime ctOnce_DT() const { return fctOnce_DT; }
    // The due time of the current wait.
    DateTime DT_Action() const { return fDT_Action; }
    // The checks are at their last, one-second pace.
    bool DontCheckInterval() const { return fDontCheckInterval; }
    bool RemoveAfterAction() const { return fRemoveAfterAction; }
    bool NowOnAction() const { return fNowOnAction; }
    // The pause between two checks of the current wait: 5 min, 1 min, 30 s or 1 s.
    int IntervalMs() const { return fIntervalMs; }
    // When the next check is due, in absolute milliseconds.
    std::int64_t NextCheckUtcMs() const { return fNextCheckUtcMs; }

private:
    friend class TQVL_Crone;

    void Start();
    void AdjustInterval();
    void PlanNextCheck();
    bool CheckIsDue(std::int64_t nowUtcMs) const;

    QString fUID;
    bool fSystem = false;
    bool fEnabled = false;
    bool fActive = false;
    TQVL_CroneType fType = ctOnce;
    TQVL_CroneAction fNT_Action;
    QString fSenderID;
    std::int32_t fctMin_Interval = 5;
    DateTime fctOnce_DT;
    DateTime fDT_Action;
    bool fDontCheckInterval = false;
    bool fRemoveAfterAction = false;
    bool fNowOnAction = false;
    bool fRemoved = false; // taken out of the list (possibly while its action ran)
    int fIntervalMs = 0;
    std::int64_t fNextCheckUtcMs = 0;
};

// The scheduler: runs timed actions. Each element checks its due time at a pace that quickens as
// the moment nears, so an element due in hours costs a check every five minutes and still fires
// within about a second of its time. One timer serves all elements: it is armed for the earliest
// check any of them wants.
class TQVL_Crone : public QObject {
    Q_OBJECT
public:
    explicit TQVL_Crone(QObject* parent = nullptr);
    ~TQVL_Crone() override;

    // Creates, registers and starts an element; answers it.
    TQVL_CroneElement* NewCrone(const TQVL_CroneSettings& nSettings);
    // The first created element of a sender; nullptr when none.
    TQVL_CroneElement* GetCroneBySender(const QString& nSender) const;
    TQVL_CroneElement* GetCroneByUID(const QString& nUID) const;
    // Takes the element out and frees it. Null, an unknown element, and one running its own
    // self-removing action are left alone (the latter goes when its action returns).
    void RemoveCrone(TQVL_CroneElement* nCrone);
    // RemoveCrone on every element of a sender.
    void RemoveCronesOfSender(const QString& nSender);

    qsizetype Count() const { return static_cast<qsizetype>(fItems.size()); }
    TQVL_CroneElement* At(qsizetype index) const { return fItems.at(static_cast<size_t>(index)).get(); }
    // The earliest check any waiting element wants (absolute milliseconds); empty when none waits.
    std::optional<std::int64_t> NextCheckUtcMs() const;

    // The timer's handler: checks every element whose check is due, and acts on those past their
    // due time. After the wall clock was set, either way, it checks every element.
    void TimerTick();
    // The timer counts elapsed time, so a wall clock set forward would reach an element only at
    // its next planned check, minutes late. Called often (the running clock's tick): when the
    // wall clock was set since the last check, checks every element now; otherwise nothing.
    void FollowClockStep();

private:
    void DoAction(const std::shared_ptr<TQVL_CroneElement>& element);
    void Erase(const TQVL_CroneElement* element);
    void ArmTimer();
    // Wall clock minus elapsed time, against what the last check saw.
    std::int64_t WallAheadMs() const;
    bool WallClockStepped() const;

    // Shared so an element survives its own removal while its action runs.
    std::vector<std::shared_ptr<TQVL_CroneElement>> fItems;
    QTimer fTimer;
    std::int64_t fWallAheadMs = 0; // as the last check saw it
};

// The one scheduler of the program.
extern TQVL_Crone* Crone;

// The day change runs at 23:59:59: today's, or tomorrow's once today's has begun, so an element
// re-armed from its own action never lands on the moment that just fired.
DateTime NextDayChangeDue(DateTime now);

// A self-removing one-shot element due at `due`.
TQVL_CroneElement* NewOnceCrone(TQVL_Crone& crone, DateTime due, TQVL_CroneAction action,
                                const QString& senderId = QString());
