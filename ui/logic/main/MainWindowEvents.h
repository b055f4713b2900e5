#pragma once

#include <QString>

#include <functional>

class TZB_Task;

// What the event handler object asks of the main window. The window implements it and hands
// itself to NTEvents when it sets the application to work; tests use a recording fake.
class MainWindowEvents {
public:
    virtual ~MainWindowEvents() = default;

    // Shows today's total in the header (lblTimeTodaySec); the text is set only when it differs.
    virtual void ShowTimeToday(const QString& text) = 0;
    // Tray image, taskbar overlay, header glyph and labels for the current running state.
    virtual void RefreshRunningState() = 0;
    // Refreshes the running attempt's time in the header.
    virtual void RefreshActiveTaskTime() = 0;
    // Refreshes the active-task header (title and glyph of the running or last task).
    virtual void RefreshActiveTaskHeader() = 0;
    // A task changed outside the editor; the editor reloads it when it shows that task.
    virtual void TaskModified(TZB_Task* task) = 0;
    // Opens the idle countdown page.
    virtual void OpenIdlePage() = 0;
    // Brings the main window to the foreground, restoring it when minimised or hidden.
    virtual void BringToFront() = 0;
    // A popup with a link that stays until closed; a click on the link runs onClick.
    virtual void ShowLinkNotice(const QString& title, const QString& text, const QString& linkText, int icon,
                                int linkIcon, std::function<void()> onClick) = 0;
    // Hands a downloaded update to the user (never runs it); nothing was installed, so the
    // program keeps running.
    virtual void InstallUpdate(const QString& file) = 0;
};
