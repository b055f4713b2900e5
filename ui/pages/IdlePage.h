#pragma once

#include "lang/DateTime.h"
#include "ui/logic/pages/IdleCountdown.h"
#include "ui/pages/DialogPage.h"

#include <QTimer>

class IdleArc;
class QLabel;
class TfrmForms;

// The idle page ("lyInactive"): a minute's countdown after which the running task is stopped with
// the idle time cut. "Cancel" during the countdown keeps the task running; after the stop,
// "I was working" gives the attempt its time back and "Close" keeps the cut. It acts itself and
// leaves no results.
class IdlePage final : public DialogPage {
public:
    IdlePage(TfrmForms& form, QWidget* page);

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {500, 225}; }
    bool ConfirmChecks() override;
    // Stops the countdown: the page closed or another page replaced it.
    void Release() override;

    // A full minute on the clock and the waiting texts; the opener then shows the page and
    // starts the timer.
    void Open();
    void StartCountdown();
    // One half second of the countdown (the timer's handler).
    void tmrInactiveTimer();

    bool Stopped() const { return countdown_.Finished(); }
    const IdleCountdown& Countdown() const { return countdown_; }
    const QTimer& Timer() const { return tmrInactive; }
    // The begin the attempt the countdown stopped kept through the stop; zero before the stop,
    // when none ran or when the stop dropped it for good.
    DateTime fAttDTAutoStop;

    QLabel* lblInactiveTimer = nullptr;
    QLabel* lblInactiveText = nullptr;

private:
    void StopRunningTask();
    void ShowCounter();
    void PlaceText();

    TfrmForms& form_;
    QWidget* page_;
    IdleArc* arcInactive_ = nullptr;
    IdleCountdown countdown_;
    QTimer tmrInactive;
};
