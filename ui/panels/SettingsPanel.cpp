/*
 * Builds the settings panel's rows in blocks of one or two, using SidePanel's AddBlock and AddRow,
 * and gives each caption label an object name so it can be looked up by name. Rows with a real tag
 * report clicks through SidePanel's linkClicked. The rules editor and label rows are wired to the
 * panel's own signals instead. A faded version line is placed under the blocks. BuildBlocks must
 * run before ApplyLanguage can fill the texts. SetTrelloUser keeps the user name so a later
 * language change can rebuild the Trello caption.
 */
#include "ui/panels/SettingsPanel.h"

#include "core/update/ProgramVersion.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"
#include "ui/controls/LeftClick.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Pictures of ilBlue18 beside the rows.
namespace Icon {
constexpr int Rules = 61;    // lightning
constexpr int Labels = 34;   // bookmark
constexpr int Board = 33;    // board
constexpr int Trello = 13;   // card
constexpr int Mass = 23;     // pencil
constexpr int Client = 18;   // person
constexpr int Category = 17; // tag
constexpr int Language = 55; // globe
constexpr int Notify = 48;   // dialog mark
constexpr int Save = 65;     // floppy
constexpr int Service = 27;  // gear
constexpr int Update = 64;   // download
constexpr int Links = 24;    // open a link
} // namespace Icon

constexpr int kAppInfoGap = 16;  // from the last block to the version line
constexpr int kAppInfoLeft = 18; // the version line's x
// The version line is drawn at 60% opacity through a graphics effect.
constexpr qreal kAppInfoOpacity = 0.6;

// Returns the same label, so naming and assigning to a member fit in one expression.
QLabel* Named(QLabel* label, const char* name) {
    label->setObjectName(QLatin1StringView(name));
    return label;
}

} // namespace

// Nothing is built here; the rows come later, when SidePanel::Build calls BuildBlocks.
SettingsPanel::SettingsPanel(QWidget* parent) : SidePanel(parent) {}

QString SettingsPanel::VersionText() {
    // Uses pointer size to tell the build: 8-byte pointers give "64", anything else gives "32".
    const int bits = sizeof(void*) == 8 ? 64 : 32;
    return QStringLiteral("Quintavel Zorbatik %1  [%2 bit]").arg(ProgramVersion()).arg(bits);
}

void SettingsPanel::BuildBlocks() {
    QWidget* editors = AddBlock(2);
    // These two rows have handlers of their own: their tag is the task editor's plan link too.
    SidePanelRow rules = AddRow(editors, 0, Icon::Rules, kNoLinkTag);
    // AddRow got kNoLinkTag, so it connected no linkClicked. The Tag property is only overwritten
    // afterwards, and the click goes to the lambda below.
    rules.link->setProperty("Tag", kTagOwnHandler);
    OnLeftClick(rules.link, [this] { emit rulesEditorClicked(); });
    f_pnl_LabelRulesEditor = Named(rules.caption, "f_pnl_LabelRulesEditor");
    SidePanelRow labels = AddRow(editors, 1, Icon::Labels, kNoLinkTag);
    labels.link->setProperty("Tag", kTagOwnHandler);
    OnLeftClick(labels.link, [this] { emit labelEditorClicked(); });
    f_pnl_LabelColLabel = Named(labels.caption, "f_pnl_LabelColLabel");

    // The display style, Trello and mass editor rows each get a one-row block of their own.
    f_pnl_LabelKanban =
        Named(AddRow(AddBlock(1), 0, Icon::Board, kTagDisplayStyle).caption, "f_pnl_LabelKanban");
    f_pnl_LabelTrello = Named(AddRow(AddBlock(1), 0, Icon::Trello, kTagTrello).caption, "f_pnl_LabelTrello");
    f_pnl_MassEditor = Named(AddRow(AddBlock(1), 0, Icon::Mass, kTagMassEditor).caption, "f_pnl_MassEditor");

    QWidget* catCli = AddBlock(2);
    f_pnl_LabelOpenClient =
        Named(AddRow(catCli, 0, Icon::Client, kTagClientEditor).caption, "f_pnl_LabelOpenClient");
    f_pnl_LabelOpenCategory =
        Named(AddRow(catCli, 1, Icon::Category, kTagCategoryEditor).caption, "f_pnl_LabelOpenCategory");

    f_pnl_LabelLanguage =
        Named(AddRow(AddBlock(1), 0, Icon::Language, kTagLanguage).caption, "f_pnl_LabelLanguage");
    f_pnl_LabelNotifi =
        Named(AddRow(AddBlock(1), 0, Icon::Notify, kTagNotifications).caption, "f_pnl_LabelNotifi");

    QWidget* appData = AddBlock(2);
    f_pnl_LabelSaveAndRestore =
        Named(AddRow(appData, 0, Icon::Save, kTagSaveAndRestore).caption, "f_pnl_LabelSaveAndRestore");
    f_pnl_LabelOpenService =
        Named(AddRow(appData, 1, Icon::Service, kTagDatabaseService).caption, "f_pnl_LabelOpenService");

    QWidget* app = AddBlock(2);
    f_pnl_LabelUpdate = Named(AddRow(app, 0, Icon::Update, kTagAppUpdate).caption, "f_pnl_LabelUpdate");
    f_pnl_LabelLinks = Named(AddRow(app, 1, Icon::Links, kTagMakersLinks).caption, "f_pnl_LabelLinks");

    // The version line stands below the blocks, outside their stack's gap rules.
    f_pnl_LabelAppInfo = Named(new QLabel(this), "f_pnl_LabelAppInfo");
    f_pnl_LabelAppInfo->setTextFormat(Qt::PlainText);
    f_pnl_LabelAppInfo->setContentsMargins(kAppInfoLeft, 0, 0, 0);
    auto* faded = new QGraphicsOpacityEffect(f_pnl_LabelAppInfo);
    faded->setOpacity(kAppInfoOpacity);
    f_pnl_LabelAppInfo->setGraphicsEffect(faded);
    if (auto* stack = qobject_cast<QVBoxLayout*>(layout())) {
        // The last item of the SidePanel stack is the stretch, so this index inserts just ahead of
        // it and keeps the version line with the blocks at the top.
        const int beforeStretch = stack->count() - 1;
        // The spacing goes in first and the label right after it; both stay ahead of the stretch.
        stack->insertSpacing(beforeStretch, kAppInfoGap - 2 * kBlockGap);
        stack->insertWidget(beforeStretch + 1, f_pnl_LabelAppInfo);
    }
}

void SettingsPanel::SetTrelloUser(const QString& user) {
    trelloUser_ = user;
    // Before BuildBlocks the label is null; the name is still stored, and ApplyLanguage applies it
    // once the rows exist.
    if (f_pnl_LabelTrello)
        f_pnl_LabelTrello->setText(user.isEmpty() ? lng_frmMain_TrelloNotConnected
                                                  : FormatText(lng_frmMain_TrelloConnected, {user}));
}

void SettingsPanel::ApplyLanguage() {
    // All labels are created together in BuildBlocks, so a null first label means none exist yet.
    if (!f_pnl_LabelRulesEditor)
        return;
    f_pnl_LabelRulesEditor->setText(lng_frmMain_SettOpenRulesEditor);
    f_pnl_LabelColLabel->setText(lng_frmMain_OpenLabelsEditor);
    f_pnl_LabelKanban->setText(lng_frmMain_TaskDisplayStyle);
    // Re-runs the connected or not-connected choice so the Trello caption follows the new
    // language.
    SetTrelloUser(trelloUser_);
    f_pnl_MassEditor->setText(lng_frmMain_MassOperations);
    f_pnl_LabelOpenClient->setText(lng_frmMain_OpenClientEditor);
    f_pnl_LabelOpenCategory->setText(lng_frmMain_OpenCategoryEditor);
    f_pnl_LabelLanguage->setText(lng_frmMain_SettChangeLanguage);
    f_pnl_LabelNotifi->setText(lng_frmMain_SettNotifySettings);
    f_pnl_LabelSaveAndRestore->setText(lng_frmMain_SettSaveAndRestore);
    f_pnl_LabelOpenService->setText(lng_frmMain_RunDBService);
    f_pnl_LabelUpdate->setText(lng_frmMain_AppUpdate);
    f_pnl_LabelLinks->setText(lng_frmMain_AppLinks);
    f_pnl_LabelAppInfo->setText(VersionText());
}
