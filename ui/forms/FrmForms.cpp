/*
 * Runs the frame shared by the dialog pages of TfrmForms: a title bar with a close glyph, a
 * three-button bar, a callout for refused values, key handling for fields, and a countdown that
 * holds back the first button. Pages are registered into pages_ and shown one at a time by
 * ShowPage. ShowPage either stacks title bar, page and button bar at fixed positions and asks
 * DialogHost to size the dialog, or lets a page with margins follow the host window through an
 * event filter. HideAllDialogs prepares for a new page. Every close path (bottom buttons, close
 * glyph, Esc) ends in dlg_Close, which hands the clicked button's record to the visible page
 * before releasing it and closing the host.
 */
#include "ui/forms/FrmForms.h"

#include "core/log/Log.h"
#include "lang/LangTexts.h"
#include "ui/controls/Controls.h"
#include "ui/controls/Glyph.h"
#include "ui/forms/FrmCatCli.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/NTEvents.h"
#include "ui/notify/Notify.h"
#include "ui/pages/DialogFrameBars.h"
#include "ui/pages/DialogFrameCallout.h"
#include "ui/pages/DialogFrameKeys.h"
#include "ui/pages/DialogFrameStyle.h"
#include "ui/pages/DialogHostWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include <QPointer>

#include <memory>
#include <utility>

TfrmForms* frmForms = nullptr;

TfrmForms::TfrmForms(QWidget* parent)
    : PageHostForm(QStringLiteral("frmForms"),
                   {
                       QStringLiteral("lyReport"),
                       QStringLiteral("lySvod"),
                       QStringLiteral("lySetText"),
                       QStringLiteral("lyRestore"),
                       QStringLiteral("lyLang"),
                       QStringLiteral("lyComboBox"),
                       QStringLiteral("lyExtRestore"),
                       QStringLiteral("lyTwoComboBox"),
                       QStringLiteral("lyTwoEditBox"),
                       QStringLiteral("lyColorLabelsName"),
                       QStringLiteral("lyColorLabelSet"),
                       QStringLiteral("lyGroupEdit"),
                       QStringLiteral("lyLimits"),
                       QStringLiteral("lyAtt"),
                       QStringLiteral("lyTextDialog"),
                       QStringLiteral("lyBottomButtons"),
                       QStringLiteral("lyTopView"),
                       QStringLiteral("lyInactive"),
                   },
                   parent) {
    frmForms = this;
    BuildFrame();
    // Runs after BuildFrame because it sets the tooltip on glyCloseDialog_, which BuildFrame
    // creates.
    f_SetLang();
}

TfrmForms::~TfrmForms() {
    // Cleared only while it still names this instance, so destroying another form leaves a newer
    // form's pointer in place.
    if (frmForms == this)
        frmForms = nullptr;
}

void TfrmForms::f_SetLang() {
    glyCloseDialog_->setToolTip(lng_frmHint_Hide);
    // The pages built so far; one built later takes the texts of then.
    for (const auto& page : pages_)
        page->SetLang();
}

// ---- the frame ----

DialogHostWindow* DialogHost = nullptr;

namespace {

using namespace Qt::StringLiterals;

constexpr int kTitleHeight = DialogFrameBars::kTitleHeight;
constexpr int kButtonBarHeight = DialogFrameBars::kButtonBarHeight;

// The pages of the other forms that share the host; an opener of this form hides them.
const QStringList& OtherFormsPages() {
    static const QStringList names = {u"lyFullCatCliBlock"_s, u"lyWizardFull"_s, u"lyTRichView"_s,
                                      u"lyCharts"_s};
    return names;
}

} // namespace

void TfrmForms::BuildFrame() {
    lyTopView_ = Page(u"lyTopView"_s);
    lyBottomButtons_ = Page(u"lyBottomButtons"_s);
    // Every direct child whose name starts with "ly" counts as a page layout, except the two frame
    // bars; PageLayout finds a page widget only if its name has that prefix.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != lyTopView_ && child != lyBottomButtons_ && child->objectName().startsWith(u"ly"_s))
            pageLayouts_.push_back(child);

    const DialogFrameBars::TitleBar title = DialogFrameBars::BuildTitleBar(lyTopView_);
    glyTitle_ = title.glyTitle;
    lblTitle_ = title.lblTitle;
    glyCloseDialog_ = title.glyCloseDialog;
    TQVL_Controls::FST_GlyButton(glyCloseDialog_, [this](QObject* sender) { glyCloseDialogClick(sender); });

    const DialogFrameBars::ButtonBar buttons = DialogFrameBars::BuildButtonBar(lyBottomButtons_);
    btnOne_ = buttons.btnOne;
    btnTwo_ = buttons.btnTwo;
    btnThr_ = buttons.btnThr;
    // Each lambda captures its own button, so the shared btnOneClick tells the three apart by
    // sender.
    for (QPushButton* button : {btnOne_, btnTwo_, btnThr_})
        connect(button, &QPushButton::clicked, this, [this, button] { btnOneClick(button); });

    callout_ = new DialogFrameCallout(this);
    keys_ = new DialogFrameKeys(
        [this](QWidget* field, DialogFieldKey key) {
            // Cancel and Next are mapped back to Qt keys, so watched fields and direct callers of
            // edSetTextKeyDown take the same path.
            return edSetTextKeyDown(field, key == DialogFieldKey::Cancel ? Qt::Key_Escape : Qt::Key_Return);
        },
        this);

    // One tick a second; each tick advances buttonDelay_ and rewrites btnOne's caption.
    tmrButton.setInterval(1000);
    connect(&tmrButton, &QTimer::timeout, this, &TfrmForms::tmrButtonTimer);

    DialogResultText.clear();
    DialogResultInt = 0;
    DialogResultTime = {};
    DialogResultDate = {};
    DialogResultOK = false;
}

void TfrmForms::SetPageImages(const ImageList& ilBlue18) {
    images_ = ilBlue18;
    glyTitle_->SetImages(ilBlue18);
    for (const auto& page : pages_)
        page->SetImages(ilBlue18);
}

QWidget* TfrmForms::PageLayout(const QString& name) const {
    for (QWidget* page : pageLayouts_)
        if (page->objectName() == name)
            return page;
    return nullptr;
}

void TfrmForms::HideAllDialogs() {
    glyCloseDialog_->setEnabled(true);
    btnOne_->setEnabled(true);
    StopButtonDelay();
    callout_->Hide();
    // The replaced page gives back what it holds (timers, blocks) but is not dispatched.
    if (DialogPage* replaced = std::exchange(visiblePage_, nullptr))
        replaced->Release();
    // Other forms' pages are looked up by name among the direct children of whatever widget holds
    // lyTopView_; while it has no parent, none are hidden.
    if (QWidget* host = lyTopView_->parentWidget())
        for (const QString& name : OtherFormsPages())
            if (QWidget* page = host->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
                page->hide();
    lyTopView_->show();
    for (QWidget* page : pageLayouts_)
        page->hide();
    lyBottomButtons_->hide();
    fButtonClicked.clear();
}

void TfrmForms::dlg_SetTitle(const QString& nTitle, int nImgIndex) {
    lblTitle_->setText(nTitle);
    glyTitle_->SetImageIndex(nImgIndex);
}

void TfrmForms::SetButtons(const QString& one, const QString& two, const QString& thr) {
    // Example: SetButtons("OK") shows btnOne_ as "OK" and hides btnTwo_ and btnThr_, whose default
    // captions are empty.
    const std::pair<QPushButton*, const QString*> captions[] = {
        {btnOne_, &one}, {btnTwo_, &two}, {btnThr_, &thr}};
    for (const auto& [button, caption] : captions) {
        button->setText(*caption);
        button->setVisible(!caption->isEmpty());
    }
}

void TfrmForms::ShowPage(DialogPage* page, QWidget* focus, bool buttonBar) {
    if (!page)
        return;
    // An opener that skipped HideAllDialogs still replaces the page instead of stacking it.
    if (visiblePage_ && visiblePage_ != page) {
        visiblePage_->Release();
        visiblePage_->PageWidget()->hide();
    }
    visiblePage_ = page;
    QWidget* widget = page->PageWidget();
    const QSize size = page->PageSize();
    DialogFrameStyle::EnsureValidationRules(widget);
    // A page with valid margins and no button bar takes the window-following path and returns
    // before any fixed geometry is set.
    if (page->PageMargins().isValid() && !buttonBar) {
        lyTopView_->show();
        widget->show();
        lyBottomButtons_->hide();
        FollowWindow(widget, page->PageMargins());
        if (focus)
            focus->setFocus();
        return;
    }
    // The host has no layout of its own: the frame stacks title bar, page and button bar.
    lyTopView_->setGeometry(0, 0, size.width(), kTitleHeight);
    widget->setGeometry(0, kTitleHeight, size.width(), size.height());
    lyBottomButtons_->setGeometry(0, kTitleHeight + size.height(), size.width(), kButtonBarHeight);
    lyTopView_->show();
    widget->show();
    lyBottomButtons_->setVisible(buttonBar);
    if (DialogHost)
        DialogHost->ShowDialog(true, size.width(),
                               kTitleHeight + size.height() + (buttonBar ? kButtonBarHeight : 0));
    if (focus)
        focus->setFocus();
}

DialogPage* TfrmForms::VisiblePage() const {
    return visiblePage_;
}

void TfrmForms::RegisterPage(std::unique_ptr<DialogPage> page) {
    if (!page)
        return;
    DialogFrameStyle::EnsureValidationRules(page->PageWidget());
    // images_ holds whatever SetPageImages last stored; a page registered earlier gets the real
    // list when SetPageImages walks pages_.
    page->SetImages(images_);
    page->SetLang();
    pages_.push_back(std::move(page));
}

void TfrmForms::dlg_Close(QObject*) {
    StopButtonDelay();
    callout_->Hide();
    DialogResultText.clear();
    // Forgotten first: the dispatcher may open the next page from here.
    if (DialogPage* page = std::exchange(visiblePage_, nullptr)) {
        page->WriteResults(fButtonClicked);
        page->Release();
    }
    // The exclude list is cleared only after the page has written its results.
    DialogExcludeList.clear();
    // Without a host nothing is closed on screen, though the page has still been released.
    if (DialogHost)
        DialogHost->CloseDialog();
}

void TfrmForms::glyCloseDialogClick(QObject* sender) {
    if (!glyCloseDialog_->isEnabled())
        return;
    // Cancel, whatever an earlier page recorded.
    fButtonClicked.clear();
    // The chooser is a form of its own: its Cancel also ends an in-place edit and closes its
    // search bar, which the frame knows nothing of.
    if (frmCatCli && frmCatCli->PageShown()) {
        callout_->Hide();
        frmCatCli->btnCatCliCancelClick();
        return;
    }
    dlg_Close(sender);
}

void TfrmForms::btnOneClick(QObject* sender) {
    QString record;
    if (sender == btnOne_) {
        // Held back by the delay (or by its page): the button does not act.
        if (!btnOne_->isEnabled())
            return;
        // The page is captured before ConfirmChecks, so a check that opened another page is caught
        // by the comparison below.
        DialogPage* page = visiblePage_;
        if (page && !page->ConfirmChecks())
            return;
        // A check that opened another page has handed over to it.
        if (visiblePage_ != page)
            return;
        record = u"1"_s;
    } else if (sender == btnTwo_) {
        record = u"2"_s;
    } else if (sender == btnThr_) {
        record = u"3"_s;
    } else {
        return;
    }
    // The delay is stopped first, so btnOne's caption goes back to its plain text before the page
    // closes.
    StopButtonDelay();
    fButtonClicked = record;
    dlg_Close(nullptr);
}

void TfrmForms::dlg_SetButtonTimer() {
    if (!visiblePage_)
        return;
    // The caption to restore once the countdown ends; the button's present text is used when the
    // page offers none.
    delayCaption_ = visiblePage_->DelayedConfirmCaption();
    if (delayCaption_.isEmpty())
        delayCaption_ = btnOne_->text();
    buttonDelay_.Start();
    // One tick is run at once, so the countdown caption appears without waiting a second.
    tmrButtonTimer();
    tmrButton.start();
    // Stays disabled until a tick finds the delay over; btnOneClick ignores the button meanwhile.
    btnOne_->setEnabled(false);
}

void TfrmForms::tmrButtonTimer() {
    // A closed page or a delay already cancelled stops the timer and restores the caption.
    if (!visiblePage_ || !buttonDelay_.Held()) {
        StopButtonDelay();
        return;
    }
    const bool held = buttonDelay_.Tick();
    // Rewritten on every tick, including the last, where Caption gives the text shown once the
    // delay has ended.
    btnOne_->setText(buttonDelay_.Caption(delayCaption_));
    if (!held) {
        tmrButton.stop();
        btnOne_->setEnabled(true);
    }
}

void TfrmForms::StopButtonDelay() {
    // A delay cut short leaves the plain caption, not a frozen countdown.
    if (buttonDelay_.Held())
        btnOne_->setText(delayCaption_);
    buttonDelay_.Cancel();
    tmrButton.stop();
}

void TfrmForms::f_ShowInfo(const QString& text, QWidget* control) {
    callout_->ShowAt(text, control);
}

void TfrmForms::RefuseValue(QWidget* control, const QString& text) {
    if (!control)
        return;
    SetValidStyle(control, false);
    control->setFocus();
    // An empty text falls back to the generic invalid-value message.
    f_ShowInfo(text.isEmpty() ? lib_lng_Dlg_Text_InvalidValue : text, control);
}

void TfrmForms::SetValidStyle(QWidget* control, bool valid) {
    DialogFrameStyle::SetValid(control, valid);
}

void TfrmForms::WatchKeys(QWidget* field) {
    keys_->Watch(field);
}

bool TfrmForms::edSetTextKeyDown(QWidget* field, int key) {
    // Esc closes the page as cancelled, because fButtonClicked is emptied before dlg_Close writes
    // the results; any other key is left to the caller.
    switch (DialogFieldKeyOf(key)) {
    case DialogFieldKey::Cancel:
        fButtonClicked.clear();
        dlg_Close(field);
        return true;
    case DialogFieldKey::Next:
        // A field outside any chain swallows Enter rather than passing it to the window.
        if (QWidget* next = visiblePage_ ? visiblePage_->NextInChain(field) : nullptr)
            next->setFocus();
        return true;
    case DialogFieldKey::None:
        break;
    }
    return false;
}

void TfrmForms::f_ClearCombo(QComboBox* combo) {
    if (!combo)
        return;
    // Items carry their identifiers by value: removing them frees them.
    combo->setUpdatesEnabled(false);
    combo->clear();
    combo->setUpdatesEnabled(true);
}

void TfrmForms::FollowWindow(QWidget* page, QSize margins) {
    // Remembered so the event filter knows which page to re-place when its host resizes.
    marginPage_ = page;
    if (DialogHost)
        DialogHost->ShowDialog(false, margins.width(), margins.height());
    // Placed once the host has taken the page in and has its size.
    QWidget* host = page->parentWidget();
    if (host && host != this) {
        // Removed before it is installed, so repeated calls leave the form filtering the host
        // once; the form never filters itself.
        host->removeEventFilter(this);
        host->installEventFilter(this);
    }
    PlaceUnderTitle(page);
}

bool TfrmForms::eventFilter(QObject* watched, QEvent* event) {
    // Only a resize of the host of the visible margin page re-places it; marginPage_ is a
    // QPointer, so a destroyed page reads as null here.
    if (event->type() == QEvent::Resize && marginPage_ && marginPage_->isVisible() &&
        watched == marginPage_->parentWidget())
        PlaceUnderTitle(marginPage_);
    // The event is never consumed here; the base class decides what happens to it.
    return PageHostForm::eventFilter(watched, event);
}
