/*
 * Tests the image links and text links kept in a TQVL_Controls registry, driving them with the
 * pointer helpers and recording opened URLs through a replaced opener. Image links move among four
 * image indexes according to hover, press, active and enabled state. Activating or deactivating a
 * link also clears the other links of its group. Text links open their file link before they call
 * their event, change opacity under the pointer, place their label beside the glyph, can be looked
 * up by a non-empty name, and are freed with their registry. The static glyph and label button
 * helpers and the menu separator are tested last.
 */
#include "ui/controls/Controls.h"

#include "platform/ShellOpen.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/ui/main/PointerEvents.h"
#include "ui/controls/WidgetOpacity.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QUrl>

namespace {

// Image indices of the image links below: normal, active, pressed, hover.
constexpr int kNormal = 10;
// The four indexes are all different, so CurrentImageIndex alone tells which state a link is
// showing.
constexpr int kActive = 11;
constexpr int kPressed = 12;
constexpr int kHover = 13;

class ControlsTest : private GuiApplicationFirst, public testing::Test {
protected:
    void SetUp() override {
        // The opener only records the URL and reports success; TearDown clears it again so the
        // next test starts without it.
        SetUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }

    void TearDown() override {
        SetUrlOpener({});
        // This is the same call that, further below, lets a freed link actually disappear, so any
        // work a test leaves pending is finished here.
        pointer::Settle();
    }

    // Every link shares the four index constants and the panel as parent; click defaults to an
    // empty event.
    TQVL_ImgLink* NewImgLink(NotifyEvent click = {}) {
        auto* link = new TQVL_ImgLink(registry, kNormal, kActive, kPressed, kHover, std::move(click));
        link->InsertIn(&panel);
        return link;
    }

    QWidget panel;
    TQVL_Controls registry;
    QList<QUrl> opened;
};

TEST_F(ControlsTest, ImageLinkClicksOnButtonDownAndFollowsThePointer) {
    QList<QObject*> clicks;
    TQVL_ImgLink* link = NewImgLink([&](QObject* sender) { clicks.append(sender); });
    Glyph* glyph = link->Image();
    EXPECT_EQ(link->CurrentImageIndex(), kNormal);

    pointer::Enter(glyph);
    EXPECT_EQ(link->CurrentImageIndex(), kHover);
    // The click fires on button down, with the link itself as sender, and the link shows the
    // pressed image at once.
    pointer::Press(glyph);
    EXPECT_EQ(clicks, QList<QObject*>{link});
    EXPECT_EQ(link->CurrentImageIndex(), kPressed);
    // Still pressed: coming back over the glyph does not show the hover image.
    pointer::Enter(glyph);
    EXPECT_EQ(link->CurrentImageIndex(), kPressed);
    // Released outside: leaving already restored the default image.
    pointer::Leave(glyph);
    EXPECT_EQ(link->CurrentImageIndex(), kNormal);
    // Releasing at (-5, -5), outside the glyph, neither clicks a second time nor changes the
    // image.
    pointer::Release(glyph, QPointF(-5, -5));
    EXPECT_EQ(link->CurrentImageIndex(), kNormal);
    EXPECT_EQ(clicks.size(), 1);

    link->SetActive(true);
    pointer::Enter(glyph);
    pointer::Leave(glyph);
    // An active link returns to its active image, not to the normal one, after the pointer leaves.
    EXPECT_EQ(link->CurrentImageIndex(), kActive);
}

TEST_F(ControlsTest, ActivatingALinkDeactivatesOnlyItsOwnGroup) {
    // Links 0 to 2 share group 1, link 3 is alone in group 2 and link 4 has group -1. With 1, 3
    // and 4 active, activating link 0 clears only 1 and 2. The tag is each link's position.
    const int groups[] = {1, 1, 1, 2, -1};
    QList<TQVL_ImgLink*> links;
    for (int group : groups) {
        TQVL_ImgLink* link = NewImgLink();
        link->SetTagAndGroup(int(links.size()), group);
        links.append(link);
    }
    for (int i : {1, 3, 4})
        links[i]->SetActive(true);

    links[0]->SetActive(true);
    const bool expected[] = {true, false, false, true, true};
    for (qsizetype i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i]->Active(), expected[i]) << i;
        EXPECT_EQ(links[i]->CurrentImageIndex(), expected[i] ? kActive : kNormal) << i;
    }
    EXPECT_EQ(links[3]->Tag(), 3);

    // Deactivating a member also clears the rest of its group.
    links[2]->SetActive(false);
    EXPECT_FALSE(links[0]->Active());
    EXPECT_TRUE(links[3]->Active());
}

TEST_F(ControlsTest, LinksWithoutAGroupDoNotAffectEachOther) {
    // Neither link gets SetTagAndGroup, and their default group does not tie them together.
    TQVL_ImgLink* first = NewImgLink();
    TQVL_ImgLink* second = NewImgLink();
    first->SetActive(true);
    second->SetActive(true);
    EXPECT_TRUE(first->Active());
    EXPECT_TRUE(second->Active());
}

TEST_F(ControlsTest, DisabledImageLinkIgnoresThePointerAndShowsItsNormalImage) {
    int clicks = 0;
    TQVL_ImgLink* link = NewImgLink([&](QObject*) { ++clicks; });
    link->SetActive(true);
    pointer::Enter(link->Image());
    // Disabling drops both the active state and the hover state and shows the normal image; hit
    // testing then fails, so pointer events no longer reach the glyph.
    link->SetEnabled(false);

    EXPECT_FALSE(link->Active());
    EXPECT_EQ(link->CurrentImageIndex(), kNormal);
    EXPECT_FALSE(HitTest(link->Image()));
    pointer::Enter(link->Image());
    pointer::Press(link->Image());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(link->CurrentImageIndex(), kNormal);

    // Enabled again it reacts once per event, not once per time it was enabled.
    link->SetEnabled(true);
    // Enabling a second time adds no second handler: one press still counts exactly one click.
    link->SetEnabled(true);
    pointer::Press(link->Image());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, TextLinkClickOpensItsFileThenCallsTheEventWithItsObject) {
    QObject task;
    QList<QObject*> clicks;
    auto* link = new TQVL_TextLink(
        registry, 3, 16, QStringLiteral("<a href='x'>Open</a>"),
        [&](QObject* sender) { clicks.append(sender); }, &task);
    link->InsertIn(&panel);
    // The label is plain text, so the anchor markup is shown literally and never reaches the label
    // as a link.
    EXPECT_EQ(link->Label()->textFormat(), Qt::PlainText);
    link->SetOpenFileLink(QStringLiteral("https://trello.com/c/abc"));

    pointer::Click(link->Image());
    pointer::Settle();
    // The file link goes through the URL opener first; the event then receives the object given at
    // construction, not the link.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://trello.com/c/abc"))});
    EXPECT_EQ(clicks, QList<QObject*>{&task});

    // A missing event keeps the previous event and its object.
    QObject other;
    // An empty event is ignored, and so is the object passed with it, so a later Click still
    // reports &task.
    link->SetOnClick({}, &other);
    link->Click();
    EXPECT_EQ(clicks, (QList<QObject*>{&task, &task}));
}

TEST_F(ControlsTest, TextLinkBrightensUnderThePointerAndHides) {
    auto* link = new TQVL_TextLink(registry, 3, 16, QStringLiteral("Edit"));
    link->InsertIn(&panel);
    // At rest the glyph sits at 0.8 opacity; hovering the label raises both parts to 1.0, and
    // leaving returns the label to 0.8.
    EXPECT_DOUBLE_EQ(WidgetOpacity(link->Image()), 0.8);
    pointer::Enter(link->Label());
    EXPECT_DOUBLE_EQ(WidgetOpacity(link->Image()), 1.0);
    EXPECT_DOUBLE_EQ(WidgetOpacity(link->Label()), 1.0);
    pointer::Leave(link->Label());
    EXPECT_DOUBLE_EQ(WidgetOpacity(link->Label()), 0.8);

    link->Hide();
    // Hide hides the glyph and the label together and takes the glyph out of hit testing; Show
    // brings the resting opacity of 0.8 back.
    EXPECT_TRUE(link->Image()->isHidden());
    EXPECT_TRUE(link->Label()->isHidden());
    EXPECT_FALSE(HitTest(link->Image()));
    link->Show();
    EXPECT_FALSE(link->Image()->isHidden());
    EXPECT_FALSE(link->Label()->isHidden());
    EXPECT_DOUBLE_EQ(WidgetOpacity(link->Image()), 0.8);
}

TEST_F(ControlsTest, TextLinkLabelSitsBesideItsGlyph) {
    for (const bool incTextLink : {false, true}) {
        registry.SetIncTextLink(incTextLink);
        auto* link = new TQVL_TextLink(registry, 3, 18, QStringLiteral("Link"));
        link->InsertIn(&panel);
        link->SetPosition(10, 20);
        EXPECT_EQ(link->Image()->pos(), QPoint(10, 20));
        // The label's x is the glyph position plus the glyph size plus a 6 pixel gap: at (10, 20)
        // with size 18 that is 34. The label keeps y = 20 when incTextLink is set and moves up to
        // 19 when it is not.
        EXPECT_EQ(link->Label()->pos(), QPoint(10 + 18 + 6, incTextLink ? 20 : 19)) << incTextLink;
    }
}

TEST_F(ControlsTest, TextLinksAreFoundByNameButNeverByAnEmptyOne) {
    auto* unnamed = new TQVL_TextLink(registry, 0, 16, QStringLiteral("a"));
    auto* named = new TQVL_TextLink(registry, 0, 16, QStringLiteral("b"));
    named->SetMyName(QStringLiteral("lnkTrello"));
    EXPECT_EQ(unnamed->MyName(), QString());
    // The unnamed link's name is empty, yet looking up an empty name still returns nullptr.
    EXPECT_EQ(registry.GetTextLinkByName(QString()), nullptr);
    EXPECT_EQ(registry.GetTextLinkByName(QStringLiteral("lnkTrello")), named);
    EXPECT_EQ(registry.GetTextLinkByName(QStringLiteral("lnkOther")), nullptr);
}

TEST_F(ControlsTest, RemovedLinksLeaveTheRegistryAndTheRestGoWithIt) {
    QPointer<TQVL_ImgLink> removed = NewImgLink();
    QPointer<Glyph> removedGlyph = removed->Image();
    QPointer<Glyph> keptGlyph;
    {
        // The local registry owns the link it is given: when the registry leaves scope, the link's
        // glyph is destroyed with it.
        TQVL_Controls local;
        auto* kept = new TQVL_TextLink(local, 0, 16, QStringLiteral("kept"));
        keptGlyph = kept->Image();
    }
    EXPECT_TRUE(keptGlyph.isNull());

    removed->RemoveAndFree();
    // RemoveAndFree takes the link out of the registry at once, but the link and its glyph are
    // only gone after Settle, so the deletion is deferred.
    EXPECT_TRUE(registry.ImgLinks().isEmpty());
    pointer::Settle();
    EXPECT_TRUE(removed.isNull());
    EXPECT_TRUE(removedGlyph.isNull());
}

TEST_F(ControlsTest, GlyphAndLabelButtonsFadeAndClick) {
    QList<QObject*> clicks;
    Glyph glyph(&panel);
    QLabel label(&panel);
    TQVL_Controls::FST_GlyButton(&glyph, [&](QObject* sender) { clicks.append(sender); });
    TQVL_Controls::FST_LabelButton(&label, [&](QObject* sender) { clicks.append(sender); });
    // Set again: the new event replaces the old one.
    TQVL_Controls::FST_LabelButton(&label, [&](QObject* sender) { clicks.append(sender); });

    for (QWidget* button : {static_cast<QWidget*>(&glyph), static_cast<QWidget*>(&label)}) {
        // Both helpers give the same 0.65 resting opacity, 1.0 under the pointer and 0.65 again
        // after the pointer leaves.
        EXPECT_DOUBLE_EQ(WidgetOpacity(button), 0.65);
        pointer::Enter(button);
        EXPECT_DOUBLE_EQ(WidgetOpacity(button), 1.0);
        pointer::Leave(button);
        EXPECT_DOUBLE_EQ(WidgetOpacity(button), 0.65);
        pointer::Click(button);
    }
    // Each button yields one entry with itself as sender; the label's second handler replaced its
    // first, so the label adds just one.
    EXPECT_EQ(clicks, (QList<QObject*>{&glyph, &label}));
}

TEST_F(ControlsTest, MenuSeparatorIsAThinRowThatCannotBeChosen) {
    QListWidget menu;
    menu.addItems({QStringLiteral("Show app"), QStringLiteral("Close app")});
    // The separator goes in at row 1 and pushes "Close app" down to row 2. The row is 2 pixels
    // high and has no item flags, so it cannot be selected.
    TQVL_Controls::FST_AddSeporatorToMenu(&menu, 1);
    ASSERT_EQ(menu.count(), 3);
    EXPECT_EQ(menu.item(2)->text(), QStringLiteral("Close app"));
    EXPECT_EQ(menu.item(1)->sizeHint().height(), 2);
    EXPECT_EQ(menu.item(1)->flags(), Qt::NoItemFlags);
}

} // namespace
