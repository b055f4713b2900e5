/*
 * Tests the popup notices that TQVL_Notify stacks above the bottom right corner of a fixed 1920 by
 * 1040 desktop. Each test creates popups through New_Simple, New_WithLink or New_Timer and
 * inspects the items and their windows. Instead of waiting on real timers, it calls the show,
 * countdown, rebuild and clean tick methods by hand. URLs go to a recording opener rather than the
 * desktop, and pointer::Settle is run wherever queued clicks or deferred frees must finish before
 * a check. Closed items wait in a list until a clean tick frees them.
 */
#include "ui/notify/Notify.h"

#include "platform/ShellOpen.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/ui/main/PointerEvents.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/PaintedIcons.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Returned by the desktop source set in SetUp, so every position below is measured against this
// rectangle.
const QRect kDesktop(0, 0, 1920, 1040);
// 1920 - 16 - 320 = 1584: a popup 320 wide whose right edge sits 16 pixels in from the desktop's
// right edge.
constexpr int kColumnX = 1920 - 16 - 320;

// Base classes are constructed in the order listed and before any member, so GuiApplicationFirst
// is built before links and notify.
class NotifyTest : private GuiApplicationFirst, public testing::Test {
protected:
    void SetUp() override {
        notify.SetDesktopSource([] { return kDesktop; });
        // Records each URL and reports success, so no real browser or file viewer is started.
        SetUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }

    void TearDown() override {
        // The opener captures this fixture, so it is cleared before the fixture is destroyed.
        SetUrlOpener({});
        pointer::Settle();
    }

    // QList::value returns nullptr for a missing index, so an empty list fails the EXPECT and
    // returns null instead of reading out of range.
    TQVL_NotifyItem* Only() {
        EXPECT_EQ(notify.Items().size(), 1);
        return notify.Items().value(0);
    }

    TQVL_Controls links;
    // notify keeps a reference to links, so links is declared first to be built before notify and
    // destroyed after it.
    TQVL_Notify notify{links};
    QList<QUrl> opened;
};

TEST_F(NotifyTest, ModelPopupShowsTitleAndTextAsWritten) {
    // The notice goes through the current-notifier path, and the notifier is cleared right after
    // so no later code reaches this fixture's notify.
    SetCurrentNotifier(&notify);
    CurrentNotifier().New_Simple(QStringLiteral("<b>x</b>"), QStringLiteral("Task <i>A</i>\n\nstarted"), 0);
    SetCurrentNotifier(nullptr);

    NotifyPopupWindow* window = Only()->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    auto* title = window->findChild<QLabel*>(QStringLiteral("fTopLabel"));
    auto* text = window->findChild<QLabel*>(QStringLiteral("fLabel"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("<b>x</b>"));
    // Plain text format makes the markup show as typed rather than as bold or italic.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(text->text(), QStringLiteral("Task <i>A</i>\n\nstarted"));
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    // It must never take the keyboard from the window the user types in.
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    // 320 by 130 is the base size of a simple popup; later tests treat anything taller than 130 as
    // grown.
    EXPECT_EQ(window->size(), QSize(320, 130));
    // A simple popup has no link, so its link label stays hidden.
    EXPECT_TRUE(Only()->Link()->Label()->isHidden());
}

TEST_F(NotifyTest, EachLineOfTheTextShowsOnItsOwnLine) {
    // The start and stop notices end their lines with carriage returns.
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"Write the report\r\rTask tracking has started.",
         {u"Write the report"_s, QString(), u"Task tracking has started."_s}},
        {"Stopped.\r\rAttempt: 5 min\rTotal: 1 h",
         {u"Stopped."_s, QString(), u"Attempt: 5 min"_s, u"Total: 1 h"_s}},
        {"One\r\nTwo\nThree", {u"One"_s, u"Two"_s, u"Three"_s}},
        {"<b>Bold</b>\rplain", {u"<b>Bold</b>"_s, u"plain"_s}},
    };
    // Each lone \r and each \r\n becomes one line break, so "Stopped.\r\rAttempt: 5 min\rTotal: 1
    // h" gives four lines, the second of them empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        notify.New_Simple(u"Title"_s, QString::fromUtf8(c.text), 6);
        NotifyPopupWindow* window = notify.Items().last()->Window();
        ASSERT_NE(window, nullptr);
        QLabel* text = window->Text();
        EXPECT_EQ(text->text().split(QLatin1Char('\n')), c.lines);
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
    }
}

// A notice's text shows whole: a long one (a reason and a deep folder) makes the popup taller,
// a short one leaves it at its own size.
TEST_F(NotifyTest, ALongTextMakesThePopupTallEnoughToShowItWhole) {
    const QString folder =
        u"/home/someone-with-a-long-name/.local/share/Quintavel Zorbatik/data/of/many/years"_s;
    const struct {
        const char* what;
        QString text;
        bool taller;
    } cases[] = {
        {"short", u"Task started."_s, false},
        {"a failed save",
         u"The data could not be saved: No space left on device. The program keeps trying; make room on "
         u"the disk that holds the data folder:\n"_s +
             folder,
         true},
        {"many lines", QString(u"line\n"_s).repeated(12), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        notify.New_Simple(u"Title"_s, c.text, 3);
        NotifyPopupWindow* window = notify.Items().last()->Window();
        ASSERT_NE(window, nullptr);
        QLabel* text = window->Text();
        // The label must be at least as tall as its text needs at its width, so no line is cut
        // off.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        EXPECT_LE(text->geometry().bottom(), window->Content()->height());
        // Only the long texts push the window past its base height of 130.
        EXPECT_EQ(window->height() > 130, c.taller);
        // The item's stored size matches its window, and stacking uses the item's size.
        EXPECT_EQ(notify.Items().last()->Size(), window->size());
    }
}

TEST_F(NotifyTest, EveryNoticePictureIsDrawn) {
    const struct {
        int index;
        const char* notice;
    } used[] = {
        {0, "task limit, database service, replacement"},
        {1, "backup written"},
        {2, "Trello done"},
        {3, "failure"},
        {4, "version check"},
        {5, "report ready"},
        {6, "task started"},
        {7, "task stopped"},
    };
    const ImageList& icons = notify.ILIcons();
    for (const auto& u : used) {
        SCOPED_TRACE(u.notice);
        EXPECT_FALSE(icons.Icon(u.index).isNull());
        notify.New_Simple(u"Title"_s, u"Text"_s, u.index);
        NotifyPopupWindow* window = notify.Items().last()->Window();
        ASSERT_NE(window, nullptr);
        const Glyph* icon = window->Icon();
        EXPECT_FALSE(icon->Images().Icon(icon->ImageIndex()).isNull());
    }
    // The table must list every icon index, so adding an icon without a row here fails this check.
    EXPECT_EQ(std::size(used), std::size_t(kNotifyIconCount));
    const auto pixels = [&icons](int index) { return icons.Icon(index).pixmap(32, 32).toImage(); };
    // QIcon has no equality, so both icons are drawn at 32 by 32 and their images compared.
    EXPECT_NE(pixels(6), pixels(7)) << "started and stopped must look different";
}

TEST_F(NotifyTest, PopupsStackUpwardsByTheirOwnHeights) {
    notify.New_Simple(QStringLiteral("1"), QString(), 0);
    notify.New_Simple(QStringLiteral("2"), QString(), 0);
    notify.New_WithLink(QStringLiteral("3"), QString(), QStringLiteral("Open"), 5, 44, {}, nullptr, QString(),
                        8);
    notify.New_Simple(QStringLiteral("4"), QString(), 0);

    // Bottom popup: 1040 - 52 - 130 = 858. Each popup above sits 16 pixels over the one below it:
    // 858 - 16 - 146 = 696 would be wrong, so the link popup is placed at 712 - 16 - 146 = 550 and
    // the last at 550 - 16 - 130 = 404.
    const QList<QPoint> expected = {{kColumnX, 858}, {kColumnX, 712}, {kColumnX, 550}, {kColumnX, 404}};
    ASSERT_EQ(notify.Items().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(notify.Items()[i]->Position(), expected[i]) << i;
        EXPECT_EQ(notify.Items()[i]->Window()->pos(), expected[i]) << i;
    }
    // A link popup is 146 tall, 16 more than a simple one, which is why the gap above it widens.
    EXPECT_EQ(notify.Items()[2]->Window()->height(), 146);
}

TEST_F(NotifyTest, SimplePopupClosesAfterSevenSecondsAndIsFreedLater) {
    notify.New_Simple(QStringLiteral("Stopping a task"), QStringLiteral("Stopped."), 0);
    QPointer<TQVL_NotifyItem> item = Only();
    QPointer<NotifyPopupWindow> window = item->Window();
    EXPECT_TRUE(item->ShowTimerActive());
    EXPECT_EQ(item->SecondsLeft(), 7);

    // Six ticks bring the count from 7 to 1 and leave the popup open; the seventh tick closes it.
    for (int second = 1; second < 7; ++second)
        item->ShowTimerTick();
    EXPECT_EQ(notify.Items().size(), 1);
    item->ShowTimerTick();

    EXPECT_TRUE(notify.Items().isEmpty());
    // A closed item leaves the list of shown items but waits among the closed items until a clean
    // tick frees it.
    EXPECT_EQ(notify.ClosedWaitingCount(), 1);
    EXPECT_FALSE(item->ShowTimerActive());
    pointer::Settle();
    // The window is freed once pending events run, while the item itself stays alive until the
    // clean tick.
    EXPECT_TRUE(window.isNull());

    EXPECT_TRUE(notify.CleanTimerActive());
    notify.CleanTimerTick();
    EXPECT_TRUE(item.isNull());
    EXPECT_EQ(notify.ClosedWaitingCount(), 0);
    // With nothing left waiting, the clean timer stops.
    EXPECT_FALSE(notify.CleanTimerActive());
}

TEST_F(NotifyTest, LinkPopupWithMinusOneSecondsNeverClosesByItself) {
    notify.New_WithLink(QStringLiteral("Update check"), QStringLiteral("New version"),
                        QStringLiteral("Download"), 4, 57, {}, nullptr, QString(), -1);
    TQVL_NotifyItem* item = Only();
    EXPECT_EQ(item->SecondsLeft(), -1);
    // -1 seconds means the show timer is never started, so only a close or a link click removes
    // the popup.
    EXPECT_FALSE(item->ShowTimerActive());

    NotifyPopupWindow* window = item->Window();
    EXPECT_EQ(window->size(), QSize(320, 146));
    EXPECT_EQ(window->Text()->height(), 90);
    TQVL_TextLink* link = item->Link();
    EXPECT_FALSE(link->Label()->isHidden());
    EXPECT_EQ(link->Label()->text(), QStringLiteral("Download"));
    // The link sits inside the taller 146-pixel window, at (64, 74), with the text area 90 high.
    EXPECT_EQ(link->Image()->pos(), QPoint(64, 74));
}

TEST_F(NotifyTest, ClosingInTheMiddleLeavesAGapUntilTheLayoutPass) {
    for (const char* title : {"1", "2", "3"})
        notify.New_Simple(QString::fromUtf8(title), QString(), 0);
    TQVL_NotifyItem* newest = notify.Items()[2];
    // Each new popup starts the rebuild timer that later re-lays the column.
    EXPECT_TRUE(notify.RebuildTimerActive());

    notify.Items()[1]->Close();
    ASSERT_EQ(notify.Items().size(), 2);
    // Closing does not move the others: the newest stays at 566, the third slot, until a rebuild
    // tick runs.
    EXPECT_EQ(newest->Window()->pos(), QPoint(kColumnX, 566));

    notify.RebuildTimerTick();
    // After the tick, the two remaining popups close the gap, and the newest moves down to 712.
    EXPECT_EQ(newest->Position(), QPoint(kColumnX, 712));
    EXPECT_EQ(newest->Window()->pos(), QPoint(kColumnX, 712));

    notify.Items()[0]->Close();
    newest->Close();
    notify.RebuildTimerTick();
    // Once no items remain, the rebuild tick stops its own timer.
    EXPECT_FALSE(notify.RebuildTimerActive());
}

TEST_F(NotifyTest, CloseGlyphClosesThePopup) {
    notify.New_Simple(QStringLiteral("Title"), QStringLiteral("Text"), 1);
    pointer::Click(Only()->Window()->CloseGlyph());
    EXPECT_TRUE(notify.Items().isEmpty());
    // A glyph close goes down the same path as a timed close, onto the waiting list.
    EXPECT_EQ(notify.ClosedWaitingCount(), 1);
}

TEST_F(NotifyTest, LinkClickOpensTheFileCallsTheHandlerAndCloses) {
    QObject reportItem;
    QList<QObject*> senders;
    notify.New_WithLink(
        QStringLiteral("Report"), QStringLiteral("Ready."), QStringLiteral("Open report"), 5, 44,
        [&](QObject* sender) { senders.append(sender); }, &reportItem,
        QStringLiteral("https://example.com/report"), 8);

    // A real click is queued, so the handler may free the popup that holds the link.
    pointer::Click(Only()->Link()->Label());
    // The handler has not run yet, because the click is queued until events are processed.
    EXPECT_TRUE(senders.isEmpty());
    pointer::Settle();

    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/report"))});
    EXPECT_EQ(senders, QList<QObject*>{&reportItem});
    EXPECT_TRUE(notify.Items().isEmpty());
    // Closing also removes the popup's text link from the shared controls.
    EXPECT_EQ(links.TextLinks().size(), 0);
}

TEST_F(NotifyTest, LinkClickKeepsThePopupWhileTheProgramCloses) {
    int clicks = 0;
    notify.New_WithLink(
        QStringLiteral("Update check"), QString(), QStringLiteral("Install!"), 4, 58,
        [&](QObject*) { ++clicks; }, nullptr, QString(), -1);
    // With SetDestroy called on the controls, a link click still runs the handler but the popup
    // stays listed.
    links.SetDestroy();
    Only()->LinkClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(notify.Items().size(), 1);
}

TEST_F(NotifyTest, CountdownRunsAMinuteThenCallsItsEventAndCloses) {
    QObject clickObject;
    QList<QObject*> ends;
    QList<QObject*> clicks;
    notify.New_Timer(
        QStringLiteral("Idle"), QStringLiteral("Stopping soon"), QStringLiteral("Cancel"), 27,
        [&](QObject* sender) { clicks.append(sender); }, [&](QObject* sender) { ends.append(sender); },
        &clickObject);
    TQVL_NotifyItem* item = Only();
    EXPECT_TRUE(item->CountdownActive());
    // The test name gives one minute for 240 ticks, so 120 ticks is half of it, and the ring has
    // swept 180 of its 360 degrees.
    EXPECT_EQ(item->CountdownTicksLeft(), 240);
    EXPECT_FALSE(item->ShowTimerActive());
    // A countdown popup shows the ring in place of the icon.
    EXPECT_TRUE(item->Window()->Icon()->isHidden());
    EXPECT_FALSE(item->Window()->Ring()->isHidden());

    // The link of a timed popup calls its handler directly and leaves the popup open.
    item->Link()->Click();
    EXPECT_EQ(clicks, QList<QObject*>{&clickObject});
    EXPECT_EQ(notify.Items().size(), 1);

    for (int tick = 0; tick < 120; ++tick)
        item->CountdownTimerTick();
    EXPECT_EQ(item->Window()->Ring()->Sweep(), 180);
    EXPECT_TRUE(ends.isEmpty());

    for (int tick = 0; tick < 120; ++tick)
        item->CountdownTimerTick();
    // The end handler gets the item as sender, not the object given for clicks.
    EXPECT_EQ(ends, QList<QObject*>{item});
    EXPECT_FALSE(item->CountdownActive());
    EXPECT_TRUE(notify.Items().isEmpty());
}

TEST_F(NotifyTest, ShutdownFreesEveryPopupAndIgnoresLateClicks) {
    notify.New_Simple(QStringLiteral("1"), QString(), 0);
    notify.New_Timer(QStringLiteral("2"), QString(), QStringLiteral("Cancel"), 27, {}, {}, nullptr);
    QPointer<TQVL_NotifyItem> simple = notify.Items()[0];
    QPointer<TQVL_NotifyItem> timed = notify.Items()[1];
    QPointer<NotifyPopupWindow> window = simple->Window();

    notify.Shutdown();
    EXPECT_TRUE(notify.Items().isEmpty());
    // Shutdown hides windows at once; they are freed only when pending events run.
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(timed->CountdownActive());

    // Events that were already on their way change nothing.
    pointer::Click(window->CloseGlyph());
    timed->CountdownTimerTick();
    // Late closes and ticks after Shutdown add nothing to the waiting list and do not restart the
    // countdown.
    EXPECT_EQ(notify.ClosedWaitingCount(), 0);
    EXPECT_FALSE(timed->CountdownActive());

    pointer::Settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(simple.isNull());
    EXPECT_TRUE(timed.isNull());
}

} // namespace
