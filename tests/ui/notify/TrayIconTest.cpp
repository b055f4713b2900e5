/*
 * Tests the tray menu and the tray icon. TrayMenu refreshes its restore entry's text from the
 * HiddenToTray global on each aboutToShow, and it sends clicks on both entries to one handler with
 * the entry as sender. TTrayIcon is checked for icon swapping, for a Show that changes nothing
 * while the icon is already shown, for routing activations to click handlers with the owner as
 * sender, and for toggle entries added to its popup menu. The English common texts are loaded
 * before each test, and HiddenToTray is reset after it.
 */
#include "ui/notify/TrayIcon.h"

#include "core/settings/AppGlobals.h"
#include "lang/BuiltinLanguage.h"
#include "tests/support/TestGuiApplication.h"
#include "ui/controls/PaintedIcons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>

namespace {

// QIcon has no equality, so icons are compared as 32 by 32 images.
QImage Pixels(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage();
}

class TrayIconTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        // Loads the English texts that the expected menu captions are written in.
        SetCommonTextsEn();
    }
    // HiddenToTray is a global, so it is reset to keep its value from leaking into other tests.
    void TearDown() override { HiddenToTray = false; }
};

TEST_F(TrayIconTest, MenuOffersShowOrHideByWhereTheWindowIs) {
    struct Case {
        bool hiddenToTray;
        const char* restoreText;
    };
    // Running true, then false, then true again checks that the text changes in both directions,
    // each time on a fresh menu.
    for (const Case c : {Case{true, "Show app"}, Case{false, "Minimize to tray"}, Case{true, "Show app"}}) {
        TrayMenu menu;
        HiddenToTray = c.hiddenToTray;
        // Emitting the signal by hand runs the same refresh that opening the menu does.
        emit menu.aboutToShow();
        EXPECT_EQ(menu.objectName(), QStringLiteral("ppTrayMenu"));
        EXPECT_EQ(menu.RestoreEntry()->objectName(), QStringLiteral("lblWinRestoreMin"));
        EXPECT_EQ(menu.RestoreEntry()->text(), QString::fromUtf8(c.restoreText)) << c.hiddenToTray;
        EXPECT_EQ(menu.ExitEntry()->objectName(), QStringLiteral("lblExitApp"));
        EXPECT_EQ(menu.ExitEntry()->text(), QStringLiteral("Close app"));
    }
}

TEST_F(TrayIconTest, MenuEntriesShareOneHandlerWithThemselvesAsSender) {
    TrayMenu menu;
    QList<QObject*> senders;
    menu.SetOnEntryClick([&](QObject* sender) { senders.append(sender); });
    menu.ExitEntry()->trigger();
    menu.RestoreEntry()->trigger();
    EXPECT_EQ(senders, (QList<QObject*>{menu.ExitEntry(), menu.RestoreEntry()}));
}

TEST_F(TrayIconTest, RunningTaskSwitchesToTheActiveImage) {
    QObject owner;
    TTrayIcon tray(&owner);
    const QIcon idle = AppResourceIcon(QStringLiteral("TrayDefault"));
    const QIcon active = AppResourceIcon(QStringLiteral("TrayActive"));
    ASSERT_FALSE(idle.isNull());
    // The two icons must differ, or the swaps below would prove nothing.
    ASSERT_NE(Pixels(idle), Pixels(active));
    EXPECT_EQ(Pixels(tray.CurrentIcon()), Pixels(idle));

    tray.Show(QStringLiteral("Quintavel Zorbatik"));
    tray.SetNewIcon(active);
    EXPECT_EQ(Pixels(tray.CurrentIcon()), Pixels(active));
    tray.SetNewIcon(idle);
    EXPECT_EQ(Pixels(tray.CurrentIcon()), Pixels(idle));
}

TEST_F(TrayIconTest, SecondShowChangesNothingNotEvenTheTip) {
    QObject owner;
    TTrayIcon tray(&owner);
    EXPECT_FALSE(tray.IsShown());
    tray.Show(QStringLiteral("Quintavel Zorbatik"));
    // A second Show while the icon is shown keeps the first tip.
    tray.Show(QStringLiteral("Other"));
    EXPECT_TRUE(tray.IsShown());
    EXPECT_EQ(tray.Tip(), QStringLiteral("Quintavel Zorbatik"));

    tray.Hide();
    EXPECT_FALSE(tray.IsShown());
    // After Hide, a Show whose tip is only spaces still keeps the earlier tip.
    tray.Show(QStringLiteral("   "));
    EXPECT_EQ(tray.Tip(), QStringLiteral("Quintavel Zorbatik"));
}

TEST_F(TrayIconTest, ClicksReachTheirHandlersWithTheOwnerAsSender) {
    QObject owner;
    TTrayIcon tray(&owner);
    QList<QObject*> clicks;
    int doubleClicks = 0;
    tray.SetOnClick([&](QObject* sender) { clicks.append(sender); });
    tray.SetOnDoubleClick([&](QObject*) { ++doubleClicks; });

    tray.Activated(QSystemTrayIcon::Trigger);
    tray.Activated(QSystemTrayIcon::DoubleClick);
    // A context activation reaches neither handler; only the single Trigger counts as a click.
    tray.Activated(QSystemTrayIcon::Context);
    EXPECT_EQ(clicks, QList<QObject*>{&owner});
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(TrayIconTest, ToggleEntryFlipsItsTickAndCallsTheMatchingHandler) {
    QObject owner;
    TTrayIcon tray(&owner);
    QStringList calls;
    QAction* toggle = tray.AddMenuToggle(
        QStringLiteral("Notifications"), [&](QObject*) { calls.append(QStringLiteral("on")); },
        [&](QObject*) { calls.append(QStringLiteral("off")); }, true);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isChecked());
    // The entry starts ticked, so the first trigger unticks it and calls the off handler, and the
    // second calls on.
    toggle->trigger();
    toggle->trigger();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("off"), QStringLiteral("on")}));
    // The popup menu holds only the one toggle added here.
    EXPECT_EQ(tray.GetPopupMenu()->actions().size(), 1);
}

} // namespace
