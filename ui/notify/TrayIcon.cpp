/*
 * Wraps a Qt system-tray icon and builds the program's tray menu. TTrayIcon keeps a shown flag so
 * that Show and Hide each act only when the state changes. UseMenu picks the context menu: the
 * menu given through SetMenu, else the icon's own popup menu when it has entries. Desktop
 * activations become calls to the click and double-click handlers, with the owner as sender.
 * Entries added to the icon's own menu call their handler with the action as sender, and each
 * addition re-runs UseMenu. TrayMenu holds two fixed entries whose text and image follow the
 * window's state and are refreshed each time the menu opens.
 */
#include "ui/notify/TrayIcon.h"

#include "core/settings/AppGlobals.h"
#include "lang/LangTexts.h"
#include "ui/controls/PaintedIcons.h"

#include <QAction>

namespace {

constexpr int kShowAppImage = 71;
constexpr int kTrayAppImage = 72;

// None, and any value the switch does not name, falls through to NoIcon.
QSystemTrayIcon::MessageIcon MessageIconOf(TTrayIcon::BalloonType type) {
    switch (type) {
    case TTrayIcon::BalloonType::Info:
        return QSystemTrayIcon::Information;
    case TTrayIcon::BalloonType::Warning:
        return QSystemTrayIcon::Warning;
    case TTrayIcon::BalloonType::Error:
        return QSystemTrayIcon::Critical;
    case TTrayIcon::BalloonType::None:
        break;
    }
    return QSystemTrayIcon::NoIcon;
}

} // namespace

// ---- tray icon ----

TTrayIcon::TTrayIcon(QObject* owner) : QObject(owner), tray_(AppResourceIcon(QStringLiteral("TrayDefault"))) {
    // The popup menu has no parent, so the destructor deletes it; the QPointer lets UseMenu and
    // the add methods test it for null.
    popupMenu_ = new QMenu();
    connect(&tray_, &QSystemTrayIcon::activated, this, &TTrayIcon::Activated);
}

TTrayIcon::~TTrayIcon() {
    Hide();
    delete popupMenu_.data();
}

bool TTrayIcon::IsAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::Show(const QString& ATip) {
    if (shown_)
        return;
    if (!ATip.trimmed().isEmpty())
        tray_.setToolTip(ATip);
    // The menu is chosen again on each showing, so entries added while hidden take effect.
    UseMenu();
    tray_.show();
    shown_ = true;
}

void TTrayIcon::Hide() {
    if (!shown_)
        return;
    tray_.hide();
    shown_ = false;
}

void TTrayIcon::SetNewIcon(const QIcon& nNewHicon) {
    tray_.setIcon(nNewHicon);
}

void TTrayIcon::SetMenu(QMenu* NewMenu) {
    menu_ = NewMenu;
    UseMenu();
}

void TTrayIcon::UseMenu() {
    // A menu set through SetMenu wins; the icon's own menu is used only once it has entries, so an
    // empty one never opens; with neither, the icon has no context menu.
    if (menu_)
        tray_.setContextMenu(menu_);
    else if (popupMenu_ && !popupMenu_->isEmpty())
        tray_.setContextMenu(popupMenu_);
    else
        tray_.setContextMenu(nullptr);
}

void TTrayIcon::ShowBalloon(const QString& ATitle, const QString& AText, BalloonType AType) {
    // While the icon is hidden the balloon is dropped without a trace.
    if (shown_)
        tray_.showMessage(ATitle, AText, MessageIconOf(AType));
}

QAction* TTrayIcon::AddMenuAction(const QString& AText, NotifyEvent AOnClick) {
    if (!popupMenu_)
        return nullptr;
    QAction* action = popupMenu_->addAction(AText);
    // The action is captured so the handler receives the clicked entry as sender; an empty handler
    // makes the click do nothing.
    connect(action, &QAction::triggered, this, [action, handler = std::move(AOnClick)] {
        if (handler)
            handler(action);
    });
    UseMenu();
    return action;
}

QAction* TTrayIcon::AddMenuToggle(const QString& AText, NotifyEvent AOnActivate, NotifyEvent AOnDeactivate,
                                  bool ADefaultValue) {
    if (!popupMenu_)
        return nullptr;
    QAction* action = popupMenu_->addAction(AText);
    action->setCheckable(true);
    action->setChecked(ADefaultValue);
    connect(
        action, &QAction::triggered, this,
        [action, onActivate = std::move(AOnActivate), onDeactivate = std::move(AOnDeactivate)](bool ticked) {
            // Qt flips the tick before triggered fires, so `ticked` is the new state: true calls
            // the activate handler, false the deactivate one.
            const NotifyEvent& handler = ticked ? onActivate : onDeactivate;
            if (handler)
                handler(action);
        });
    UseMenu();
    return action;
}

void TTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
    // The right button opens the context menu by itself.
    NotifyEvent handler;
    // Only Trigger and DoubleClick have handlers; any other reason leaves handler empty, and
    // nothing runs.
    if (reason == QSystemTrayIcon::Trigger)
        handler = onClick_;
    else if (reason == QSystemTrayIcon::DoubleClick)
        handler = onDoubleClick_;
    if (handler)
        handler(parent());
}

// ---- tray menu ----

TrayMenu::TrayMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("ppTrayMenu"));
    lblWinRestoreMin_ = addAction(QString());
    lblWinRestoreMin_->setObjectName(QStringLiteral("lblWinRestoreMin"));
    addSeparator();
    lblExitApp_ = addAction(QString());
    lblExitApp_->setObjectName(QStringLiteral("lblExitApp"));
    for (QAction* entry : {lblWinRestoreMin_, lblExitApp_}) {
        connect(entry, &QAction::triggered, this, [this, entry] {
            // The handler is read and copied at click time, so one set after construction applies,
            // and replacing it from inside the call does not destroy the running function.
            if (const NotifyEvent handler = onEntryClick_)
                handler(entry);
        });
    }
    // The restore entry is refreshed from the current HiddenToTray on every opening, so its text
    // matches where the window is.
    connect(this, &QMenu::aboutToShow, this, [this] { UpdateEntries(HiddenToTray); });
    UpdateEntries(HiddenToTray);
}

void TrayMenu::SetImages(const ImageList& images) {
    images_ = images;
    UpdateEntries(HiddenToTray);
}

void TrayMenu::UpdateEntries(bool hiddenToTray) {
    lblWinRestoreMin_->setText(hiddenToTray ? lib_lng_Global_ShowApp : lib_lng_Global_TrayApp);
    // One flag picks both the text and the image index, so the two always change together.
    lblWinRestoreMin_->setIcon(images_.Icon(hiddenToTray ? kShowAppImage : kTrayAppImage));
    lblExitApp_->setText(lib_lng_Global_CloseApp);
}
