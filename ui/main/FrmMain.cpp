#include "ui/main/FrmMain.h"
#include "ui/main/AttemptsPanelWindowHost.h"
#include "ui/main/CheckListTabWindowHost.h"
#include "ui/main/RulesEditorWindowHost.h"
#include "ui/main/TaskEditorWindowHost.h"

#include "core/rules/RulesEngine.h"
#include "core/rules/RulesSeam.h"
#include "core/rules/RulesTrelloMirror.h"
#include "core/settings/Settings.h"
#include "core/store/IdleSource.h"
#include "core/store/TaskStore.h"
#include "lang/Clock.h"
#include "online/TrelloClient.h"
#include "online/TrelloJobs.h"
#include "online/UpdateChecker.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/HoverFade.h"
#include "ui/controls/LeftClick.h"
#include "ui/controls/PaintedPlace.h"
#include "ui/controls/StartButtonIcons.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/list/FitWidthListView.h"
#include "ui/list/ListDoubleClicks.h"
#include "ui/list/RowStarClicks.h"
#include "ui/list/TaskListModel.h"
#include "ui/list/TaskRowDelegate.h"
#include "ui/logic/main/WaitingRebuild.h"
#include "ui/logic/main/WindowPlacement.h"
#include "ui/logic/rules/TaskRulesApply.h"
#include "ui/main/DialogLayer.h"
#include "ui/main/NTEvents.h"
#include "ui/main/PopupCloseWatch.h"
#include "ui/notify/Notify.h"
#include "ui/notify/TrayIcon.h"
#include "ui/panels/SidePanelFrame.h"
#include "ui/search/CompletedPagerBar.h"
#include "ui/search/SearchBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QSessionManager>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmMain* frmMain = nullptr;

namespace {

constexpr int kClientWidth = 1060;
constexpr int kClientHeight = 590;
constexpr int kMinClientHeight = 540;
constexpr int kLeftColumnWidth = 56;
constexpr int kHeaderHeight = 72;

// The left column's link places, top to bottom; the views first, the tools below.
const char* const kLeftLinkNames[] = {"loFilter1", "loFilter2",  "loFilter3", "loFilter4",
                                      "loFilter5", "loSettings", "loFilter6", "loReport",
                                      "loCharts",  "loSvod",     "loMemo"};

// The window's own look on top of the application palette: a darker header and left column.
const QColor kHeaderBackground(0x17, 0x1A, 0x1F);
const QColor kLeftColumnBackground(0x19, 0x1C, 0x21);
const QColor kColumnEdge(0x2C, 0x32, 0x3B);
const QColor kTitleText(0xEE, 0xF1, 0xF5);
const QColor kMutedText(0x9A, 0xA4, 0xB2);
const char* const kTaskListStyleSheet = R"(
#lstBoxTasks { background: #1e2228; border: none; padding: 6px; }
#lstBoxTasks::item { padding: 9px 12px; border-radius: 6px; margin: 2px 4px; background: #252a31; }
#lstBoxTasks::item:selected { background: #2f4a66; }
)";

QLabel* NewLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // User and Trello data are shown as written, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QWidget* NewPlace(const QString& name, QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    return widget;
}

} // namespace

TfrmMain::TfrmMain(MainWindowSeams seams, QWidget* parent)
    : QMainWindow(parent), seams_(std::move(seams)),
      closing_(*this,
               seams_.trelloJobs ? *seams_.trelloJobs : static_cast<TrelloJobQueue&>(trelloJobsSeam_)) {
    frmMain = this;
    DialogHost = this;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quintavel Zorbatik"));
    BuildWidgets();

    tmrClose_.setObjectName(QStringLiteral("tmrClose"));
    tmrClose_.setInterval(CloseSequence::CloseTimerIntervalMs);
    connect(&tmrClose_, &QTimer::timeout, this, &TfrmMain::tmrCloseTimer);
    tmrAutobackup_.setObjectName(QStringLiteral("tmrAutobackup"));
    tmrAutobackup_.setInterval(30 * 60 * 1000);
    connect(&tmrAutobackup_, &QTimer::timeout, this, [] {
        if (Settings)
            Settings->SaveBackup();
    });
    tmrSaveRetry_ = new QTimer(this);
    tmrSaveRetry_->setObjectName(QStringLiteral("tmrSaveRetry"));
    tmrSaveRetry_->setSingleShot(true);
    tmrSaveRetry_->setInterval(SaveFailureReport::RetryIntervalMs);
    connect(tmrSaveRetry_, &QTimer::timeout, this, &TfrmMain::f_RetryFailedSaves);
    // The end of the desktop session closes the same way; a quit from elsewhere still closes.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { SessionEnding(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TfrmMain::CloseNow);

    startup_.FormCreate(*this);
}

TfrmMain::~TfrmMain() {
    tmrClose_.stop();
    tmrAutobackup_.stop();
    tmrSaveRetry_->stop();
    // A field of a side panel that still holds the focus commits its edit when it loses it; that
    // must happen while the panels' hosts exist, so the focus leaves now and the side column goes
    // before the members it reaches through them.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    delete sidePanels_;
    sidePanels_ = nullptr;
    pnlAllRight = nullptr;
    f_FreeLeftPanel();
    // The shared objects outlive the window; none may keep a way back to it.
    if (TaskStore && idleSource_)
        TaskStore->SetIdleSource(nullptr);
    if (NTEvents && NTEvents->Window() == this)
        NTEvents->SetMainWindow(nullptr);
    if (NTEvents && appUpdate_ && NTEvents->UpdateChecker() == appUpdate_.get())
        NTEvents->SetUpdateChecker(nullptr);
    if (NotifyManager)
        NotifyManager->SetShowMainForm({});
    if (DialogHost == this)
        DialogHost = nullptr;
    if (frmMain == this)
        frmMain = nullptr;
    tmrTrelloSync_.stop();
    if (rulesMirror_ && RulesEngine && RulesEngine->TrelloMirror() == rulesMirror_.get())
        RulesEngine->SetTrelloMirror(nullptr);
    rulesMirror_.reset();
    trelloJobsSeam_.target = nullptr;
    trelloJobs_.reset();
    if (trelloClient_) {
        if (Settings && &Settings->Trello() == trelloClient_.get())
            Settings->SetTrelloStore(nullptr);
        if (TrelloChoices == trelloClient_.get())
            TrelloChoices = nullptr;
        trelloClient_.reset();
    }
}

// ---- widgets ----

void TfrmMain::BuildWidgets() {
    auto* central = NewPlace(QStringLiteral("lyMain"), this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(BuildHeader());

    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(BuildLeftColumn());
    body->addWidget(BuildTaskArea(), 1);
    body->addWidget(BuildRightColumn());
    column->addLayout(body, 1);

    pnlPopups = NewPlace(QStringLiteral("pnlPopups"), central);
    pnlPopups->hide();
    BuildDialogLayer(central);
    setCentralWidget(central);
    central->installEventFilter(this);

    resize(kClientWidth, kClientHeight);
    setMinimumSize(kClientWidth, kMinClientHeight);
}

QWidget* TfrmMain::BuildHeader() {
    auto* header = new PaintedPlace(kHeaderBackground, Qt::BottomEdge, kColumnEdge, nullptr);
    header->setObjectName(QStringLiteral("lyHeader"));
    header->setFixedHeight(kHeaderHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 20, 10);
    row->setSpacing(14);

    lyStartButton = NewPlace(QStringLiteral("lyStartButton"), header);
    lyStartButton->setFixedSize(48, 48);
    auto* buttonBox = new QVBoxLayout(lyStartButton);
    buttonBox->setContentsMargins(0, 0, 0, 0);
    ilStartButtons = PaintedStartButtons();
    glyStartButton = new Glyph(lyStartButton);
    glyStartButton->setObjectName(QStringLiteral("glyStartButton"));
    glyStartButton->SetImages(ilStartButtons);
    glyStartButton->SetImageIndex(1);
    glyStartButton->SetOpacity(0.6);
    buttonBox->addWidget(glyStartButton);
    row->addWidget(lyStartButton);

    auto* task = new QVBoxLayout();
    task->setSpacing(2);
    lblActiveTaskName = NewLabel(QStringLiteral("lblActiveTaskName"), header);
    QFont titleFont = lblActiveTaskName->font();
    titleFont.setPointSize(16);
    lblActiveTaskName->setFont(titleFont);
    SetTextColour(lblActiveTaskName, kTitleText);
    lblActiveTaskName->setMinimumWidth(100);
    lblActiveTaskName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblTimeActiveTask = NewLabel(QStringLiteral("lblTimeActiveTask"), header);
    SetTextColour(lblTimeActiveTask, kMutedText);
    SetWidgetOpacity(lblTimeActiveTask, 0.6);
    task->addStretch();
    task->addWidget(lblActiveTaskName);
    task->addWidget(lblTimeActiveTask);
    task->addStretch();
    row->addLayout(task, 1);

    lyTimeToday = NewPlace(QStringLiteral("lyTimeToday"), header);
    auto* today = new QVBoxLayout(lyTimeToday);
    today->setContentsMargins(0, 0, 0, 0);
    today->setSpacing(2);
    lblTimeToday = NewLabel(QStringLiteral("lblTimeToday"), lyTimeToday);
    lblTimeTodaySec = NewLabel(QStringLiteral("lblTimeTodaySec"), lyTimeToday);
    SetTextColour(lblTimeToday, kMutedText);
    SetTextColour(lblTimeTodaySec, kTitleText);
    QFont totalFont = lblTimeTodaySec->font();
    totalFont.setPointSize(15);
    totalFont.setBold(true);
    lblTimeTodaySec->setFont(totalFont);
    lblTimeToday->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTimeTodaySec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    today->addStretch();
    today->addWidget(lblTimeToday);
    today->addWidget(lblTimeTodaySec);
    today->addStretch();
    row->addWidget(lyTimeToday);

    OnLeftClick(lblActiveTaskName, [this] { lblActiveTaskNameClick(); });
    FadeOnHover(glyStartButton, 0.6);
    f_BuildHeaderCommands();
    return header;
}

QWidget* TfrmMain::BuildLeftColumn() {
    auto* left = new PaintedPlace(kLeftColumnBackground, Qt::RightEdge, kColumnEdge, nullptr);
    left->setObjectName(QStringLiteral("lyLeftPanel"));
    left->setFixedWidth(kLeftColumnWidth);
    auto* links = new QVBoxLayout(left);
    links->setContentsMargins(8, 12, 8, 12);
    links->setSpacing(6);
    for (const char* name : kLeftLinkNames) {
        QWidget* place = NewPlace(QString::fromLatin1(name), left);
        place->setFixedSize(40, 36);
        links->addWidget(place);
        leftLinks_.append(place);
        // The tools sit apart from the views.
        if (place->objectName() == QLatin1StringView("loFilter5"))
            links->addSpacing(12);
    }
    links->addStretch();
    return left;
}

QWidget* TfrmMain::BuildTaskArea() {
    auto* area = NewPlace(QStringLiteral("lyTasks"), nullptr);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    lbSearchItem = new SearchBar(*this, area, area);
    column->addWidget(lbSearchItem);
    auto* search = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(search, &QShortcut::activated, this, &TfrmMain::acSearchExecute);
    taskListModel_ = new TaskListModel(this);
    lstBoxTasks = new FitWidthListView(area);
    lstBoxTasks->setObjectName(QStringLiteral("lstBoxTasks"));
    lstBoxTasks->setFrameShape(QFrame::NoFrame);
    // The list's own rules stay on the list: a style sheet polishes every widget below the one it is
    // set on, and the list has only its scroll bars below it.
    lstBoxTasks->setStyleSheet(QString::fromLatin1(kTaskListStyleSheet));
    lstBoxTasks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Headers and rows differ in height; a batched layout keeps ten thousand rows responsive.
    lstBoxTasks->setLayoutMode(QListView::Batched);
    lstBoxTasks->setBatchSize(200);
    lstBoxTasks->setModel(taskListModel_);
    auto* rowPainter = new TaskRowDelegate(lstBoxTasks);
    lstBoxTasks->setItemDelegate(rowPainter);
    rowPainter->AttachModel(taskListModel_);
    // Presses and double clicks follow this list's own selection rules, not the view's.
    lstBoxTasks->viewport()->installEventFilter(this);
    f_WireGroupsAndDrag();
    // Last, so that a press on a star neither selects nor drags its row.
    auto* stars = new RowStarClicks(lstBoxTasks, [this](TZB_Task* task) { f_TaskImageImpotantClick(task); });
    // Last of all, so that it notes every press before the star, the arrow or the selection take it.
    new ListDoubleClicks(lstBoxTasks, taskListModel_, stars,
                         [this](const ListDoubleClickTarget& target) { f_ListDoubleClick(target); });
    column->addWidget(lstBoxTasks, 1);
    column->addWidget(lbSearchItem->Pager());
    column->addWidget(BuildNewTaskBar(area));
    f_BuildTaskAreaKeys(area);
    return area;
}

QWidget* TfrmMain::BuildRightColumn() {
    sidePanels_ = new SidePanelFrame(nullptr);
    pnlAllRight = sidePanels_->Column();
    f_WireSidePanels();
    return sidePanels_;
}

void TfrmMain::BuildDialogLayer(QWidget* central) {
    // Covers the whole window while a dialog page is open; the pages sit in lyRealDialog, placed
    // by the page frame.
    dialogLayer_ = new DialogLayer(central);
    lyDialogBlack = dialogLayer_;
    lyRealDialog = dialogLayer_->RealDialog();
    connect(dialogLayer_, &DialogLayer::cancelRequested, this, &TfrmMain::rctBlackClick);
    f_WireRebuildWait();
}

// ---- Qt events ----

void TfrmMain::showEvent(QShowEvent* event) {
    // The first show comes before the window reaches the screen: it opens centred there.
    if (!firstShowQueued_ && !event->spontaneous() && !isMaximized() && !isFullScreen()) {
        if (const QScreen* on = screen())
            move(WindowPlacement::Centred(on->availableGeometry(), frameGeometry().size()));
    }
    QMainWindow::showEvent(event);
    // The first show runs from the event loop, once the window is on screen.
    if (!firstShowQueued_) {
        firstShowQueued_ = true;
        QMetaObject::invokeMethod(this, &TfrmMain::FormShow, Qt::QueuedConnection);
    }
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (closing_.Closed()) {
        event->accept();
        return;
    }
    if (!closing_.FormCloseQuery(CurrentClock().NowUtcMs())) {
        event->ignore();
        return;
    }
    closing_.FormClose();
    event->accept();
    if (seams_.quitProgram)
        seams_.quitProgram(0);
    else
        QCoreApplication::exit(0);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The dialog layer always covers the whole client area.
    if (watched == centralWidget() && event->type() == QEvent::Resize && lyDialogBlack)
        lyDialogBlack->setGeometry(centralWidget()->rect());
    if (f_TaskListEvent(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}
