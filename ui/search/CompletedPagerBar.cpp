/*
 * Builds and drives the pager of the completed view. The constructor lays out "<", five numbered
 * buttons with two "..." labels, and ">" in one centred row, and sends every button's click to
 * btnAmoPagLeftClick. ShowFor stores the task count and lets ComputeCompletedPager correct the
 * page and decide visibility, page numbers, dots and arrow states; it then marks the current
 * page's button. A click works out a target page, clamps it with ClampCompletedPage, and emits
 * pageChosen only when the page changed.
 */
#include "ui/search/CompletedPagerBar.h"

#include "ui/logic/search/CompletedPager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPagerHeight = 50;
constexpr int kPagerButtonWidth = 45;
constexpr int kPagerButtonHeight = 31;
constexpr int kPagerDotsWidth = 26;
constexpr int kPagerGap = 14;

// A numbered button keeps the page it opens in its tag.
constexpr const char* kTag = "Tag";
constexpr const char* kButtonStyle = "buttonstyle";

// Buttons are styled through the dynamic buttonstyle property: "buttonstyle_" for most buttons and
// "buttonstyle_on" for the current page.
const char* const kPagerStyleSheet = R"(
#pnlAmoListPag { background: #1e2228; border-top: 1px solid #2c323b; }
#lblAmoPagLeft, #lblAmoPagRight { color: #9aa4b2; }
QPushButton[buttonstyle="buttonstyle_"] { background: #252a31; color: #c9d1db; border: none; border-radius: 6px; }
QPushButton[buttonstyle="buttonstyle_on"] { background: #2f4a66; color: #ffffff; border: none; border-radius: 6px; }
QPushButton:disabled { color: #5b6470; }
)";

QPushButton* NewPagerButton(const QString& name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(kPagerButtonWidth, kPagerButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    // Every button starts in the plain style; ShowFor marks the current one.
    button->setProperty(kButtonStyle, u"buttonstyle_"_s);
    return button;
}

QLabel* NewPagerDots(const QString& name, QWidget* parent) {
    auto* label = new QLabel(u"..."_s, parent);
    label->setObjectName(name);
    label->setFixedWidth(kPagerDotsWidth);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void SetButtonStyle(QPushButton* button, bool current) {
    const QString style = current ? u"buttonstyle_on"_s : u"buttonstyle_"_s;
    // Returns early when the style is already right, so the re-polish below runs only on a real
    // change.
    if (button->property(kButtonStyle).toString() == style)
        return;
    button->setProperty(kButtonStyle, style);
    // A changed dynamic property takes effect in the style sheet only after a re-polish.
    button->style()->unpolish(button);
    button->style()->polish(button);
}

} // namespace

CompletedPagerBar::CompletedPagerBar(QWidget* parent) : QWidget(parent) {
    setObjectName(u"pnlAmoListPag"_s);
    setFixedHeight(kPagerHeight);
    // A plain QWidget paints its style-sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kPagerStyleSheet));
    // Starts hidden; ShowFor decides when the bar appears.
    hide();
    auto* centre = new QHBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* lypnlAmoListPag = new QWidget(this);
    lypnlAmoListPag->setObjectName(u"lypnlAmoListPag"_s);
    // The inner widget is centred, so the row of buttons stays in the middle whatever the bar's
    // width.
    centre->addWidget(lypnlAmoListPag, 0, Qt::AlignCenter);
    auto* row = new QHBoxLayout(lypnlAmoListPag);
    row->setContentsMargins(kPagerGap, 0, kPagerGap, 0);
    row->setSpacing(kPagerGap);

    btnAmoPagLeft = NewPagerButton(u"btnAmoPagLeft"_s, lypnlAmoListPag);
    btnAmoPagLeft->setText(u"<"_s);
    btnAmoPagFirst = NewPagerButton(u"btnAmoPagFirst"_s, lypnlAmoListPag);
    lblAmoPagLeft = NewPagerDots(u"lblAmoPagLeft"_s, lypnlAmoListPag);
    btnAmoPag2 = NewPagerButton(u"btnAmoPag2"_s, lypnlAmoListPag);
    btnAmoPag3 = NewPagerButton(u"btnAmoPag3"_s, lypnlAmoListPag);
    btnAmoPag4 = NewPagerButton(u"btnAmoPag4"_s, lypnlAmoListPag);
    lblAmoPagRight = NewPagerDots(u"lblAmoPagRight"_s, lypnlAmoListPag);
    btnAmoPagLast = NewPagerButton(u"btnAmoPagLast"_s, lypnlAmoListPag);
    btnAmoPagRight = NewPagerButton(u"btnAmoPagRight"_s, lypnlAmoListPag);
    btnAmoPagRight->setText(u">"_s);
    // Hidden elements leave no gap, so the shown ones line up in this order.
    for (QWidget* element :
         std::initializer_list<QWidget*>{btnAmoPagLeft, btnAmoPagFirst, lblAmoPagLeft, btnAmoPag2, btnAmoPag3,
                                         btnAmoPag4, lblAmoPagRight, btnAmoPagLast, btnAmoPagRight})
        row->addWidget(element);
    for (QPushButton* button :
         {btnAmoPagLeft, btnAmoPagFirst, btnAmoPag2, btnAmoPag3, btnAmoPag4, btnAmoPagLast, btnAmoPagRight})
        connect(button, &QPushButton::clicked, this, [this, button] { btnAmoPagLeftClick(button); });
}

void CompletedPagerBar::ShowFor(int taskCount) {
    taskCount_ = taskCount;
    // The kept page goes through ComputeCompletedPager, which may move it, for example when fewer
    // tasks leave fewer pages. The corrected page is stored back.
    const CompletedPager pager = ComputeCompletedPager(taskCount_, page_);
    page_ = pager.page;
    setVisible(pager.visible);
    if (!pager.visible)
        return;
    QPushButton* const numbered[5] = {btnAmoPagFirst, btnAmoPag2, btnAmoPag3, btnAmoPag4, btnAmoPagLast};
    for (int i = 0; i < 5; ++i) {
        QPushButton* button = numbered[i];
        const int page = pager.buttons[i];
        // A button whose page is 0 or less is hidden; its tag and text are still written.
        button->setVisible(page > 0);
        // A click on this button reads the tag as its target page.
        button->setProperty(kTag, page);
        button->setText(QString::number(page));
        // Only the button whose page equals the current page gets the "on" style.
        SetButtonStyle(button, page == pager.page);
    }
    lblAmoPagLeft->setVisible(pager.leftDots);
    lblAmoPagRight->setVisible(pager.rightDots);
    btnAmoPagLeft->setEnabled(pager.previousEnabled);
    btnAmoPagRight->setEnabled(pager.nextEnabled);
}

void CompletedPagerBar::btnAmoPagLeftClick(QObject* sender) {
    int page = page_;
    // The arrows step one page from the current page, and a numbered button jumps to its tag. A
    // null sender keeps the page, so only the clamp applies.
    if (sender == btnAmoPagLeft)
        --page;
    else if (sender == btnAmoPagRight)
        ++page;
    else if (sender)
        page = sender->property(kTag).toInt();
    // Clamped against the task count from the last ShowFor. When the result equals the current
    // page, nothing is emitted. The buttons are not repainted here; ShowFor does that.
    page = ClampCompletedPage(page, taskCount_);
    if (page == page_)
        return;
    // page_ changes before the signal, so Page() already returns the new page in the receiver.
    page_ = page;
    emit pageChosen();
}
