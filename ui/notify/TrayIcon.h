#pragma once

#include "ui/controls/ImageList.h"
#include "ui/notify/NotifyEvent.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class QAction;

// The program's icon in the desktop's notification area: clicks, a menu on the right button,
// the default or running-task image, balloons. Qt brings the icon back by itself when the
// desktop panel restarts.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    enum class BalloonType { None, Info, Warning, Error };

    // The owner (the main window) is the sender of the click events. The icon is not shown yet.
    explicit TTrayIcon(QObject* owner);
    // Removes the icon from the notification area.
    ~TTrayIcon() override;

    // Whether the desktop has a notification area now. Without one the window minimises where it
    // would hide to the tray.
    static bool IsAvailable();

    // Puts the icon into the notification area; a second call while shown changes nothing, not
    // even the tip. An empty or blank tip keeps the previous one.
    void Show(const QString& ATip);
    void Hide();
    bool IsShown() const { return shown_; }
    QString Tip() const { return tray_.toolTip(); }

    void SetNewIcon(const QIcon& nNewHicon);
    QIcon CurrentIcon() const { return tray_.icon(); }

    void SetOnClick(NotifyEvent AOnClick) { onClick_ = std::move(AOnClick); }
    void SetOnDoubleClick(NotifyEvent AOnDoubleClick) { onDoubleClick_ = std::move(AOnDoubleClick); }
    // The menu the right button opens; without one the icon's own menu, when it has entries.
    void SetMenu(QMenu* NewMenu);

    void ShowBalloon(const QString& ATitle, const QString& AText, BalloonType AType);

    QMenu* GetPopupMenu() const { return popupMenu_; }
    QAction* AddMenuAction(const QString& AText, NotifyEvent AOnClick);
    // A checkable entry: a click flips the tick and calls AOnActivate when it is now ticked,
    // else AOnDeactivate.
    QAction* AddMenuToggle(const QString& AText, NotifyEvent AOnActivate, NotifyEvent AOnDeactivate,
                           bool ADefaultValue);

    // What the desktop reports about the icon; public so tests drive it.
    void Activated(QSystemTrayIcon::ActivationReason reason);

private:
    void UseMenu();

    QSystemTrayIcon tray_;
    QPointer<QMenu> menu_;
    QPointer<QMenu> popupMenu_;
    NotifyEvent onClick_;
    NotifyEvent onDoubleClick_;
    bool shown_ = false;
};

// The tray icon's menu `ppTrayMenu`: "Show app" or "Minimize to tray" (by where the main window
// is), then "Close app". Both entries call one handler with the entry as sender.
class TrayMenu : public QMenu {
    Q_OBJECT
public:
    explicit TrayMenu(QWidget* parent = nullptr);

    QAction* RestoreEntry() const { return lblWinRestoreMin_; }
    QAction* ExitEntry() const { return lblExitApp_; }

    void SetOnEntryClick(NotifyEvent handler) { onEntryClick_ = std::move(handler); }
    // Images 71 (show) and 72 (to the tray) of the restore entry come from here.
    void SetImages(const ImageList& images);
    // Texts and image for the window's state; also run each time the menu opens (with HiddenToTray).
    void UpdateEntries(bool hiddenToTray);

private:
    QAction* lblWinRestoreMin_ = nullptr;
    QAction* lblExitApp_ = nullptr;
    ImageList images_;
    NotifyEvent onEntryClick_;
};

// The running-task mark on the taskbar button. Linux desktops share no such overlay, so this
// layer only remembers what the window asked for.
class TaskbarOverlay {
public:
    static bool IsSupported() { return false; }
    void SetOverlayIcon(const QIcon& icon) { icon_ = icon; }
    void ClearOverlay() { icon_ = QIcon(); }
    bool HasOverlay() const { return !icon_.isNull(); }

private:
    QIcon icon_;
};
