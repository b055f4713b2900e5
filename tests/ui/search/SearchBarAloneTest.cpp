#include "ui/controls/Glyph.h"
#include "ui/search/CompletedPagerBar.h"
#include "ui/search/SearchBar.h"
#include "ui/search/SearchBarHost.h"

#include "tests/support/TestGuiApplication.h"
#include "tests/ui/main/PointerEvents.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Writes down what the bar asks for, each with the page the bar holds at that moment.
class RecordingSearchHost : public SearchBarHost {
public:
    bool completedView = false;
    const SearchBar* bar = nullptr;
    QStringList calls;

    bool CompletedViewShown() const override { return completedView; }
    void SearchChanged() override { Record(u"search"_s); }
    void PeriodChosen() override { Record(u"period"_s); }
    void FocusListRequested() override { Record(u"list"_s); }
    void PageChosen() override { Record(u"page"_s); }
    void ChooseClientOrCategory(bool category, const QString& current) override {
        Record(u"choose %1 [%2]"_s.arg(category ? u"category"_s : u"client"_s, current));
    }

private:
    void Record(const QString& what) { calls.append(u"%1@%2"_s.arg(what).arg(bar->Page())); }
};

// The bar on its own, open, under a plain widget that also holds its pager.
class SearchBarAloneTest : public GuiApplicationFirst, public ::testing::Test {
public:
    // The cases of a table act through these.
    void Open(bool completedView) {
        host_.completedView = completedView;
        bar_.Toggle();
        ASSERT_FALSE(bar_.isHidden());
        // A completed view of 250 tasks, left on page 2.
        bar_.ListBuilt(completedView, 250);
        if (completedView) {
            Child<QPushButton>(u"btnAmoPagRight"_s)->click();
            ASSERT_EQ(host_.calls, QStringList{u"page@2"_s});
        }
        host_.calls.clear();
    }

    template <typename T = QWidget> T* Child(const QString& name) const {
        T* child = root_.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }

    void Key(int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(bar_.Field(), &press);
    }

    void ClickGlyph(const QString& name) { pointer::Click(Child<Glyph>(name)); }

protected:
    RecordingSearchHost host_;
    QWidget root_;
    SearchBar bar_{host_, &root_, &root_};

    void SetUp() override {
        host_.bar = &bar_;
        // Closed, as the window starts it.
        bar_.hide();
    }
};

// Every request reaches the host once, after the bar has set its own state (the page back to 1
// for a new search); what only the window does (the period, the list) is left to the host.
TEST_F(SearchBarAloneTest, TellsItsHostWhatTheUserAskedFor) {
    const struct {
        const char* name;
        bool completedView;
        std::function<void(SearchBarAloneTest&)> act;
        QStringList calls;
        bool open; // the bar afterwards
    } cases[] = {
        {"typing", true, [](SearchBarAloneTest& t) { t.Key(Qt::Key_A, u"a"_s); }, {}, true},
        {"Enter", true, [](SearchBarAloneTest& t) { t.Key(Qt::Key_Return); }, {u"search@1"_s}, true},
        {"Enter twice",
         true,
         [](SearchBarAloneTest& t) {
             t.Key(Qt::Key_Return);
             t.Key(Qt::Key_Enter);
         },
         {u"search@1"_s, u"list@1"_s},
         true},
        {"Enter, a letter, Enter",
         true,
         [](SearchBarAloneTest& t) {
             t.Key(Qt::Key_Return);
             t.Key(Qt::Key_A, u"a"_s);
             t.Key(Qt::Key_Return);
         },
         {u"search@1"_s, u"search@1"_s},
         true},
        {"Esc in the completed view", true, [](SearchBarAloneTest& t) { t.Key(Qt::Key_Escape); }, {}, true},
        {"Esc elsewhere",
         false,
         [](SearchBarAloneTest& t) { t.Key(Qt::Key_Escape); },
         {u"search@1"_s},
         false},
        {"a toggle",
         true,
         [](SearchBarAloneTest& t) { t.ClickGlyph(u"glyFilterImportant"_s); },
         {u"search@1"_s},
         true},
        {"the default client",
         true,
         [](SearchBarAloneTest& t) {
             t.ClickGlyph(u"glyFilterClient"_s);
             t.Child<QRadioButton>(u"rbCatCliDef"_s)->click();
         },
         {u"search@1"_s},
         true},
        {"a period",
         true,
         [](SearchBarAloneTest& t) { t.Child<QRadioButton>(u"rbFilterPeriodYear"_s)->click(); },
         {u"period@2"_s},
         true},
        {"clear in the completed view",
         true,
         [](SearchBarAloneTest& t) { t.ClickGlyph(u"glyFilterCancel"_s); },
         {u"period@1"_s},
         true},
        {"clear elsewhere",
         false,
         [](SearchBarAloneTest& t) { t.ClickGlyph(u"glyFilterCancel"_s); },
         {u"search@1"_s},
         true},
        {"the current page's button",
         true,
         [](SearchBarAloneTest& t) { t.Child<QPushButton>(u"btnAmoPag2"_s)->click(); },
         {},
         true},
        {"the first page's button",
         true,
         [](SearchBarAloneTest& t) { t.Child<QPushButton>(u"btnAmoPagFirst"_s)->click(); },
         {u"page@1"_s},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh bar state: closed, no search, page 1.
        if (!bar_.isHidden()) {
            host_.completedView = false;
            bar_.Toggle();
        }
        bar_.ResetPage();
        host_.calls.clear();
        ASSERT_NO_FATAL_FAILURE(Open(c.completedView));
        c.act(*this);
        EXPECT_EQ(host_.calls, c.calls);
        EXPECT_EQ(!bar_.isHidden(), c.open);
    }
}

// The search the list is built with changes only when the host applies the typed text, and
// choices in the bar show in it at once.
TEST_F(SearchBarAloneTest, TypedTextWaitsForTheBuildTogglesApplyAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Open(false));
    bar_.Field()->setText(u"rep"_s);
    EXPECT_TRUE(bar_.Search().text.isEmpty());
    EXPECT_EQ(bar_.ApplyTypedText().text, u"rep"_s);

    ClickGlyph(u"glyFilterZero"_s);
    ClickGlyph(u"glyFilterCategory"_s);
    Child<QRadioButton>(u"rbCatCliDef"_s)->click();
    const TaskSearch& search = bar_.Search();
    EXPECT_TRUE(search.shown);
    EXPECT_TRUE(search.onlyWithTime);
    EXPECT_TRUE(search.byCategory);
    EXPECT_EQ(search.category, u"CTG0"_s);
    EXPECT_FALSE(search.onlyImportant);

    // Closing forgets it all.
    bar_.Toggle();
    EXPECT_FALSE(bar_.Search().shown);
    EXPECT_TRUE(bar_.Field()->text().isEmpty());
    EXPECT_FALSE(bar_.Search().onlyWithTime);
    EXPECT_FALSE(bar_.Search().byCategory);
}

} // namespace

namespace {

// "Only selected client" asks the window for the chooser; what it answers becomes the filter,
// and a chooser closed without a choice keeps the filter there was.
TEST_F(SearchBarAloneTest, OneClientComesFromTheChooser) {
    ASSERT_NO_FATAL_FAILURE(Open(false));
    ClickGlyph(u"glyFilterClient"_s);
    Child<QRadioButton>(u"rbCatCliSome"_s)->click();
    EXPECT_EQ(host_.calls, QStringList{u"choose client []@1"_s});

    host_.calls.clear();
    bar_.ClientOrCategoryChosen(false, u"CLG202403120900004444"_s);
    EXPECT_TRUE(bar_.Search().byClient);
    EXPECT_EQ(bar_.Search().client, u"CLG202403120900004444"_s);
    EXPECT_EQ(host_.calls, QStringList{u"search@1"_s});

    host_.calls.clear();
    bar_.ClientOrCategoryChosen(false, QString());
    EXPECT_TRUE(bar_.Search().byClient);
    EXPECT_EQ(bar_.Search().client, u"CLG202403120900004444"_s);
    EXPECT_TRUE(host_.calls.isEmpty());

    bar_.ClientOrCategoryChosen(true, QString());
    EXPECT_FALSE(bar_.Search().byCategory) << "no category filter was set";
}

} // namespace
