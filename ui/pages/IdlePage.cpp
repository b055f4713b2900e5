/*
 * Runs the idle countdown page. Open clears the stop time, sets the waiting text and restarts
 * IdleCountdown; StartCountdown starts the timer. Each tick advances the countdown and redraws the
 * number and arc, and at zero stops the running task and swaps the text and buttons. The timer
 * stops itself once the page is no longer the visible one, and Release stops it on close.
 * ConfirmChecks later hands the saved stop time to RestoreIdleCut only once the countdown has
 * finished.
 */
#include "ui/pages/IdlePage.h"

#include "core/store/TaskStore.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/main/IdleRestore.h"
#include "ui/logic/main/MainWindowEvents.h"
#include "ui/main/NTEvents.h"
#include "ui/pages/IdleArc.h"

#include <QFont>
#include <QLabel>

namespace {

constexpr int kFaceLeft = 194;
constexpr int kFaceTop = 10;
constexpr int kFaceSize = 112; // the 102-pixel arc with room for its pen
constexpr int kTextMargin = 40;
// Text starts 15 pixels under the face: 10 + 112 + 15 = 137.
constexpr int kTextTop = kFaceTop + kFaceSize + 15;

} // namespace

IdlePage::IdlePage(TfrmForms& form, QWidget* page) : form_(form), page_(page) {
    page_->resize(PageSize());
    arcInactive_ = new IdleArc(page_);
    arcInactive_->setObjectName(QStringLiteral("arcInactive"));
    arcInactive_->setGeometry(kFaceLeft, kFaceTop, kFaceSize, kFaceSize);

    lblInactiveTimer = new QLabel(page_);
    lblInactiveTimer->setObjectName(QStringLiteral("lblInactiveTimer"));
    // Same geometry as the arc, so the centred number sits in the middle of the ring.
    lblInactiveTimer->setGeometry(kFaceLeft, kFaceTop, kFaceSize, kFaceSize);
    lblInactiveTimer->setAlignment(Qt::AlignCenter);
    QFont big = lblInactiveTimer->font();
    big.setPointSize(40);
    lblInactiveTimer->setFont(big);

    lblInactiveText = new QLabel(page_);
    lblInactiveText->setObjectName(QStringLiteral("lblInactiveText"));
    lblInactiveText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInactiveText->setWordWrap(true);
    PlaceText();

    tmrInactive.setInterval(IdleCountdown::kTickMs);
    QObject::connect(&tmrInactive, &QTimer::timeout, page_, [this] { tmrInactiveTimer(); });
}

void IdlePage::PlaceText() {
    const int width = PageSize().width() - 2 * kTextMargin;
    // The height comes from heightForWidth, so the wrapped text gets as many lines as it needs;
    // PlaceText runs again after each text change.
    lblInactiveText->setGeometry(kTextMargin, kTextTop, width, lblInactiveText->heightForWidth(width));
}

void IdlePage::ShowCounter() {
    lblInactiveTimer->setText(QString::number(countdown_.SecondsShown()));
    arcInactive_->SetEndAngle(countdown_.ArcEndAngle());
}

void IdlePage::Open() {
    // Cleared so ConfirmChecks cannot reuse a stop time from an earlier countdown.
    fAttDTAutoStop = DateTime();
    lblInactiveText->setText(lng_frmNotify_TaskAutoStopText);
    PlaceText();
    countdown_.Start();
    ShowCounter();
}

void IdlePage::StartCountdown() {
    tmrInactive.start();
}

void IdlePage::Release() {
    tmrInactive.stop();
}

void IdlePage::tmrInactiveTimer() {
    // Closed, replaced, or its layer hidden some other way: the countdown ends unanswered.
    if (form_.VisiblePage() != this || page_->isHidden()) {
        tmrInactive.stop();
        return;
    }
    // Tick returns true on the tick that reaches zero; the display is refreshed on every tick
    // either way.
    const bool reachedZero = countdown_.Tick();
    ShowCounter();
    if (!reachedZero)
        return;
    // The timer is stopped before the task is stopped, so the stop happens once.
    tmrInactive.stop();
    StopRunningTask();
    lblInactiveText->setText(lng_frmNotify_TaskAutoStopped);
    PlaceText();
    form_.SetButtons(lng_frmDlg_btnWorking, lib_lng_btn_Close);
}

void IdlePage::StopRunningTask() {
    if (!TaskStore)
        return;
    // Taken before the stop; null when no task is active.
    const TZB_Attempt* running = TaskStore->fActiveTask ? TaskStore->fActiveAtt : nullptr;
    // With NTEvents present the stop goes through its auto-stop handler and today's total is
    // refreshed; without it the store stops the active task itself.
    if (NTEvents) {
        NTEvents->NT_TaskAutoStop();
        NTEvents->NT_UpdateTimeToday();
    } else {
        TaskStore->StopActiveTask(true);
    }
    // Read after the stop, which moves the begin back when the clock went back during the run.
    fAttDTAutoStop = StoppedAttemptBegin(*TaskStore, running);
}

bool IdlePage::ConfirmChecks() {
    // "Cancel" during the countdown: the page closes and the task keeps running.
    if (!countdown_.Finished())
        return true;
    // "I was working": the task stays stopped, its attempt gets the cut time back.
    if (!TaskStore)
        return true;
    // The cut runs from the saved stop time to now. Today's total and the main window are
    // refreshed only when a task comes back and NTEvents exists.
    TZB_Task* task = RestoreIdleCut(*TaskStore, fAttDTAutoStop, CurrentClock().Now());
    if (task && NTEvents) {
        NTEvents->NT_UpdateTimeToday();
        if (MainWindowEvents* window = NTEvents->Window())
            window->TaskModified(task);
    }
    // Confirm never fails on this page.
    return true;
}
