/*
 * Builds, places, times and frees the popup notifications. The manager makes each TQVL_NotifyItem,
 * which creates its own window and link, sets it up as one of three kinds, asks PopupLayout for a
 * place among the open popups and shows it. While any popup is open, a 10-second rebuild timer
 * lays them all out again. An item closes through its window: the Closing signal stops its timers,
 * frees its link and hands it to the manager. The manager moves it to the remove list, remembers
 * its place briefly for PopupAt, and the 5-second clean timer deletes it. Shutdown instead
 * disposes all open items at once.
 */
#include "ui/notify/Notify.h"

#include "ui/controls/Controls.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/PaintedIcons.h"
#include "ui/controls/PointerWatcher.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/logic/main/PopupLayout.h"
#include "ui/notify/NotifyPopupWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

TQVL_Notify* NotifyManager = nullptr;

namespace {

// Added to the default height for popups with a link: 130 + 16 = 146 pixels with the defaults.
constexpr int kLinkExtraHeight = 16;
// Heights of the message area for popups without and with a link.
constexpr int kSimpleTextHeight = 70;
constexpr int kLinkTextHeight = 90;
constexpr int kCountdownTicks = 240; // 240 ticks of 250 ms: one minute
// How long a press where a popup just closed still counts as aimed at it.
constexpr int kClosedPopupGraceMs = 1000;
const QColor kLinkColour(0x9F, 0xD0, 0xFF);

} // namespace

// ---- one popup ----

TQVL_NotifyItem::TQVL_NotifyItem(TQVL_Notify& manager) : QObject(&manager), manager_(manager) {
    // The size comes from the manager's defaults; afterwards only SetHeight changes it, and only
    // the height.
    size_ = QSize(manager_.fDefaultWidth, manager_.fDefaultHeight);
    fForm = new NotifyPopupWindow(size_.width(), size_.height());

    Glyph* close = fForm->CloseGlyph();
    // Index -1, the default, falls back to a painted cross. Any other index uses the image list
    // given to SetTopPanel.
    if (manager_.fTopPanelCloseIndex == -1) {
        ImageList cross;
        cross.Set(0, PaintedCloseGlyph());
        close->SetImages(cross);
        close->SetImageIndex(0);
    } else {
        close->SetImages(manager_.fILTopPanel);
        close->SetImageIndex(manager_.fTopPanelCloseIndex);
    }
    // The glyph rests at 0.3 and goes to 1.0 under the pointer. When the pointer leaves it drops
    // to 0.6, so it never returns to 0.3 after the first hover.
    close->SetOpacity(0.3);
    auto* closeWatcher = PointerWatcher::Of(close);
    connect(closeWatcher, &PointerWatcher::Entered, close, [close] { close->SetOpacity(1.0); });
    connect(closeWatcher, &PointerWatcher::Left, close, [close] { close->SetOpacity(0.6); });
    connect(closeWatcher, &PointerWatcher::Clicked, this, &TQVL_NotifyItem::CloseGlyphClick);

    fForm->Icon()->SetImages(manager_.fILIconst);

    // The link's callback holds a guarded pointer, so a click that arrives after the item is
    // deleted does nothing.
    QPointer<TQVL_NotifyItem> self(this);
    fLink = new TQVL_TextLink(manager_.links_, -1, 16, QStringLiteral("A"), [self](QObject*) {
        if (self)
            self->LinkClick();
    });
    fLink->SetCursorHand(true);
    fLink->InsertIn(fForm->Content());
    fLink->SetPosition(60, 64);
    QPalette linkPalette = fLink->Label()->palette();
    linkPalette.setColor(QPalette::WindowText, kLinkColour);
    fLink->Label()->setPalette(linkPalette);

    // fTimer counts down the seconds until the popup closes itself; fTimerArc moves the countdown
    // ring four times a second.
    fTimer.setInterval(1000);
    connect(&fTimer, &QTimer::timeout, this, &TQVL_NotifyItem::ShowTimerTick);
    fTimerArc.setInterval(250);
    connect(&fTimerArc, &QTimer::timeout, this, &TQVL_NotifyItem::CountdownTimerTick);

    // The show timer starts only on the window's first show, so the seconds count from when the
    // popup is visible.
    connect(fForm, &NotifyPopupWindow::FirstShown, this, &TQVL_NotifyItem::WindowShownFirst);
    connect(fForm, &NotifyPopupWindow::Closing, this, &TQVL_NotifyItem::WindowClosing);
}

TQVL_NotifyItem::~TQVL_NotifyItem() {
    Dispose();
}

void TQVL_NotifyItem::SetHeight(int height) {
    size_.setHeight(height);
    if (fForm)
        fForm->SetPopupHeight(height);
}

void TQVL_NotifyItem::MoveTo(QPoint place) {
    fPosX = place.x();
    fPosY = place.y();
    if (fForm)
        fForm->move(place);
}

void TQVL_NotifyItem::WindowShownFirst() {
    if (fShowSeconds != -1)
        fTimer.start();
}

void TQVL_NotifyItem::ShowTimerTick() {
    --fShowSeconds;
    // Closes when the count reaches zero or below. With 7 seconds, the seventh tick closes the
    // popup; a count of 0 closes it on the first tick.
    if (fShowSeconds > 0)
        return;
    fTimer.stop();
    Close();
}

void TQVL_NotifyItem::CountdownTimerTick() {
    if (manager_.fShutdown) {
        fTimerArc.stop();
        return;
    }
    --fArcTicks;
    // The sweep grows as the ticks fall. With 240 ticks, after the 60th tick 180 remain, and the
    // sweep is 360 - 180/240*360 = 90 degrees. The check against zero keeps the division safe.
    if (fForm && fArcStartCount > 0)
        fForm->Ring()->SetSweep(360 - qRound(double(fArcTicks) / fArcStartCount * 360));
    if (fArcTicks > 0)
        return;
    fTimerArc.stop();
    // The handler may free this item; the guarded pointer keeps Close from running on a freed
    // object.
    QPointer<TQVL_NotifyItem> alive(this);
    // The handler is copied out before the call, so it stays valid even if the item holding it is
    // freed during the call.
    if (const NotifyEvent handler = fNTOnTimerArcEnd)
        handler(this);
    if (alive)
        Close();
}

void TQVL_NotifyItem::LinkClick() {
    QPointer<TQVL_NotifyItem> alive(this);
    // The handler gets the sender given at creation, or null if that object has since been
    // deleted.
    if (const NotifyEvent handler = fNTOnLinkClick)
        handler(fLinkSender.data());
    // The handler may have shut the program down and freed this popup.
    if (!alive || manager_.links_.NowDestroy())
        return;
    Close();
}

void TQVL_NotifyItem::CloseGlyphClick() {
    if (manager_.fShutdown)
        return;
    Close();
}

// Only asks the window to close; the clean-up runs in WindowClosing, on the window's Closing
// signal. Once the window is gone, this does nothing.
void TQVL_NotifyItem::Close() {
    if (fForm)
        fForm->close();
}

void TQVL_NotifyItem::WindowClosing() {
    fTimer.stop();
    fTimerArc.stop();
    if (fLink) {
        fLink->RemoveAndFree();
        fLink = nullptr;
    }
    // The window frees itself once its close is done.
    fForm = nullptr;
    // From here the manager holds the item in its remove list until the clean timer deletes it.
    manager_.ItemClosed(this);
}

void TQVL_NotifyItem::Dispose() {
    fTimer.stop();
    fTimerArc.stop();
    if (fLink) {
        fLink->RemoveAndFree();
        fLink = nullptr;
    }
    if (fForm) {
        // The window's signals are cut from the item first, so nothing from the window reaches an
        // item that is being freed. The window is then deleted later, from the event loop.
        disconnect(fForm, nullptr, this, nullptr);
        fForm->hide();
        fForm->deleteLater();
        fForm = nullptr;
    }
}

// ---- the manager ----

TQVL_Notify::TQVL_Notify(TQVL_Controls& links, QObject* parent)
    : QObject(parent), fILIconst(PaintedNotifyIcons()), links_(links) {
    // Present and ItemClosed start these timers. The clean timer stops after one run, and the
    // rebuild timer stops once no popup is open.
    fCleanTimer.setInterval(5000);
    connect(&fCleanTimer, &QTimer::timeout, this, &TQVL_Notify::CleanTimerTick);
    fRebuildTimer.setInterval(10000);
    connect(&fRebuildTimer, &QTimer::timeout, this, &TQVL_Notify::RebuildTimerTick);
}

TQVL_Notify::~TQVL_Notify() {
    // Uninstalls itself only if it is still the current notifier.
    if (&CurrentNotifier() == static_cast<Notifier*>(this))
        SetCurrentNotifier(nullptr);
    fCleanTimer.stop();
    fRebuildTimer.stop();
    const auto open = std::exchange(fItems, {});
    qDeleteAll(open);
    const auto closed = std::exchange(fRemove, {});
    qDeleteAll(closed);
}

// Without a test source, uses the primary screen's available area, or 1024 by 768 at the origin
// when there is no screen.
QRect TQVL_Notify::DesktopRect() const {
    if (desktopSource_)
        return desktopSource_();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return {0, 0, 1024, 768};
}

// The item is neither listed nor shown yet; each New_ method finishes setting it up and passes it
// to Present.
TQVL_NotifyItem* TQVL_Notify::NewItem(const QString& nTitle, const QString& nText, int textHeight) {
    auto* item = new TQVL_NotifyItem(*this);
    item->fForm->Title()->setText(nTitle);
    item->fForm->SetMessage(nText);
    item->fForm->SetTextHeight(textHeight);
    return item;
}

// The new popup is placed against the already open ones before it is added itself, so it is not
// counted as an obstacle.
void TQVL_Notify::Present(TQVL_NotifyItem* item) {
    QList<QRect> open;
    open.reserve(fItems.size());
    for (const TQVL_NotifyItem* other : std::as_const(fItems))
        open.append(QRect(other->Position(), other->Size()));
    item->MoveTo(PopupLayout::PlaceNewPopup(DesktopRect(), item->Size(), open, fStartFromTop));
    fItems.append(item);
    item->fForm->show();
    // The timers are started only when idle, since starting a running QTimer would restart its
    // interval with each new popup.
    if (!fCleanTimer.isActive())
        fCleanTimer.start();
    if (!fRebuildTimer.isActive())
        fRebuildTimer.start();
}

void TQVL_Notify::New_Simple(const QString& nTitle, const QString& nText, int nIcon) {
    TQVL_NotifyItem* item = NewItem(nTitle, nText, kSimpleTextHeight);
    // A longer text (a reason and a folder's path) makes the popup taller rather than lose its end,
    // within half the screen.
    const int extra =
        std::min(item->fForm->TextHeightNeeded() - kSimpleTextHeight, DesktopRect().height() / 2);
    // Example: a message needing 110 pixels gives extra = 40, so the message area becomes 110 and
    // the popup 130 + 40 = 170 tall. A message that fits in 70 changes nothing.
    if (extra > 0) {
        item->fForm->SetTextHeight(kSimpleTextHeight + extra);
        item->SetHeight(fDefaultHeight + extra);
    }
    item->fForm->Icon()->SetImageIndex(nIcon);
    item->fShowSeconds = fDefaultItemShow;
    item->fLink->Hide();
    Present(item);
}

void TQVL_Notify::New_WithLink(const QString& nTitle, const QString& nText, const QString& nLink, int nIcon,
                               int nLinkIcon, NotifyEvent nOnClick, QObject* nClickSender,
                               const QString& nOpenFile, int nSecToShow) {
    TQVL_NotifyItem* item = NewItem(nTitle, nText, kLinkTextHeight);
    // The link kinds are 16 pixels taller, give the message 90 pixels, and move the link to 64,
    // 74, below the text.
    item->SetHeight(fDefaultHeight + kLinkExtraHeight);
    item->fForm->Icon()->SetImageIndex(nIcon);
    item->fShowSeconds = nSecToShow;
    TQVL_TextLink* link = item->fLink;
    if (nClickSender)
        link->SetLinkObject(nClickSender);
    link->SetCaption(nLink);
    link->SetImageIndex(nLinkIcon);
    link->SetOpenFileLink(nOpenFile);
    // The click handler is held by the item, not the link, so LinkClick can close the popup after
    // calling it.
    item->fNTOnLinkClick = std::move(nOnClick);
    item->fLinkSender = nClickSender;
    link->SetPosition(64, 74);
    Present(item);
}

void TQVL_Notify::New_Timer(const QString& nTitle, const QString& nText, const QString& nLink, int nLinkIcon,
                            NotifyEvent nOnClick, NotifyEvent nOnTimerEnd, QObject* nClickSender) {
    TQVL_NotifyItem* item = NewItem(nTitle, nText, kLinkTextHeight);
    item->SetHeight(fDefaultHeight + kLinkExtraHeight);
    // The countdown ring takes the icon's place; both sit at 16, 16, 32 by 32.
    item->fForm->Icon()->hide();
    // -1 keeps the show timer from starting. The countdown, 240 ticks of 250 ms, closes this popup
    // instead.
    item->fShowSeconds = -1;
    TQVL_TextLink* link = item->fLink;
    // The link calls the handler directly: a click does not close a timed popup.
    link->SetOnClick(std::move(nOnClick), nClickSender);
    link->SetCaption(nLink);
    link->SetImageIndex(nLinkIcon);
    link->SetPosition(64, 74);
    // The ring starts at one degree rather than empty.
    item->fForm->Ring()->SetSweep(1);
    item->fForm->Ring()->show();
    item->fForm->Ring()->raise();
    item->fNTOnTimerArcEnd = std::move(nOnTimerEnd);
    item->fArcTicks = kCountdownTicks;
    item->fArcStartCount = kCountdownTicks;
    item->fTimerArc.start();
    Present(item);
}

void TQVL_Notify::SetTopPanel(const ImageList& nIList, int nIndex) {
    fILTopPanel = nIList;
    fTopPanelCloseIndex = nIndex;
}

void TQVL_Notify::ItemClosed(TQVL_NotifyItem* item) {
    // An item not in the open list is ignored, so a second call for the same item cannot put it in
    // the remove list twice.
    if (!fItems.removeOne(item))
        return;
    // Expired places are dropped only here, on each close. PopupAt checks the expiry as well, so
    // stale entries never count.
    closedPlaces_.removeIf([](const ClosedPlace& closed) { return closed.until.hasExpired(); });
    closedPlaces_.append({QRect(item->Position(), item->Size()), QDeadlineTimer(kClosedPopupGraceMs)});
    fRemove.append(item);
    if (!fCleanTimer.isActive())
        fCleanTimer.start();
}

// An open popup counts only while its window exists and is visible; a closed one counts for 1000
// ms after it closed.
bool TQVL_Notify::PopupAt(QPoint globalPos) const {
    for (const TQVL_NotifyItem* item : fItems)
        if (item->fForm && item->fForm->isVisible() &&
            QRect(item->Position(), item->Size()).contains(globalPos))
            return true;
    for (const ClosedPlace& closed : closedPlaces_)
        if (!closed.until.hasExpired() && closed.place.contains(globalPos))
            return true;
    return false;
}

// Deletes every item closed so far and stops; the next ItemClosed starts the timer again. An item
// that closed just before a tick is deleted after less than 5 seconds.
void TQVL_Notify::CleanTimerTick() {
    const auto closed = std::exchange(fRemove, {});
    qDeleteAll(closed);
    fCleanTimer.stop();
}

void TQVL_Notify::RebuildTimerTick() {
    // With no popup open the timer stops until the next Present; otherwise all popups are placed
    // again, oldest first.
    if (fItems.isEmpty()) {
        fRebuildTimer.stop();
        return;
    }
    QList<QSize> sizes;
    sizes.reserve(fItems.size());
    for (const TQVL_NotifyItem* item : std::as_const(fItems))
        sizes.append(item->Size());
    const QList<QPoint> places = PopupLayout::LayOutPopups(DesktopRect(), sizes, fStartFromTop);
    for (qsizetype i = 0; i < fItems.size(); ++i)
        fItems[i]->MoveTo(places[i]);
}

void TQVL_Notify::Shutdown() {
    // The flag is set first so that later countdown ticks and close-glyph clicks return early.
    // Items are disposed without WindowClosing, so they never enter the remove list; deleteLater
    // frees them from the event loop.
    fShutdown = true;
    const auto open = std::exchange(fItems, {});
    for (TQVL_NotifyItem* item : open) {
        item->Dispose();
        item->deleteLater();
    }
}
