/*
 * Shows one of two pages in a single list widget and raises signals for what the user does on
 * them: Trello boards with a sync switch each, or excluded cards with a remove glyph each. Each
 * row is a list item that keeps its key (board id or card link) in Qt::UserRole, and the row
 * widget holds the same key as a property. The Show methods rebuild the list and record which page
 * it shows. The Refresh methods do nothing on the other page, and otherwise rebuild in the order
 * RefreshedRowKeys gives from the old and new keys. A filter on the list's viewport opens the row
 * menu on a right press, and the menu only acts on the excluded-cards page.
 */
#include "ui/panels/TrelloPagesPanel.h"

#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/LeftClick.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 40;
constexpr qreal kGlyphOpacity = 0.6;
// Property name under which each row widget carries its key, next to the item's UserRole data.
const char* const kKeyProperty = "TrelloKey";

QLabel* TitleLabel(QWidget* row, const QString& title) {
    auto* label = new QLabel(row);
    label->setObjectName(QStringLiteral("LabelTitle"));
    // Card and board titles come from Trello: shown as written, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(title);
    // The ignored horizontal policy lets a long title shrink to the row's width instead of
    // widening the row.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

TrelloPagesPanel::TrelloPagesPanel(QWidget* parent) : SidePanel(parent) {}

void TrelloPagesPanel::BuildBlocks() {
    lstBoxTrelloDop = new QListWidget(this);
    lstBoxTrelloDop->setObjectName(QStringLiteral("lstBoxTrelloDop"));
    lstBoxTrelloDop->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstBoxTrelloDop->setFrameShape(QFrame::NoFrame);
    // Room for at least eight rows: 8 × 40 = 320 pixels.
    lstBoxTrelloDop->setMinimumHeight(8 * kRowHeight);
    // Mouse presses on a list arrive at its viewport, so the filter sits there and sees right
    // presses before the list handles them.
    lstBoxTrelloDop->viewport()->installEventFilter(this);
    // The list goes to the top of the panel's column and takes its spare height; nothing is
    // inserted when the layout is not a QVBoxLayout.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(0, lstBoxTrelloDop, 1);

    ppTrelloDopCards = new QMenu(this);
    ppTrelloDopCards->setObjectName(QStringLiteral("ppTrelloDopCards"));
    lblTrelloDopRemove = ppTrelloDopCards->addAction(QString(), this, [this] {
        // All selected links go out in one signal; with nothing selected, no signal is sent.
        const QStringList links = SelectedKeys();
        if (!links.isEmpty())
            emit removeLinks(links);
    });
    lblTrelloDopRemove->setObjectName(QStringLiteral("lblTrelloDopRemove"));
    lblTrelloDopOutdated = ppTrelloDopCards->addAction(QString(), this, [this] { emit removeOutdated(); });
    lblTrelloDopOutdated->setObjectName(QStringLiteral("lblTrelloDopOutdated"));
}

void TrelloPagesPanel::ApplyLanguage() {
    lblTrelloDopRemove->setText(lng_frmMain_TrelloRemoveCard);
    lblTrelloDopOutdated->setText(lng_frmMain_TrelloRemoveOutdated);
}

void TrelloPagesPanel::SetIcons(const ImageList& images) {
    SidePanel::SetIcons(images);
    // Kept so that rows added later get the same images; glyphs already in the list are updated
    // below.
    images_ = images;
    for (Glyph* glyph : lstBoxTrelloDop->findChildren<Glyph*>())
        glyph->SetImages(images_);
}

void TrelloPagesPanel::Clear() {
    lstBoxTrelloDop->clear();
}

void TrelloPagesPanel::AddBoardRow(const TrelloBoardRow& row) {
    auto* item = new QListWidgetItem(lstBoxTrelloDop);
    // RowKeys, SelectedKeys and ItemOf read the item's UserRole data, not the row widget.
    item->setData(Qt::UserRole, row.boardId);
    item->setToolTip(row.boardId);
    item->setSizeHint({0, kRowHeight});
    auto* widget = new QWidget(lstBoxTrelloDop);
    widget->setProperty(kKeyProperty, row.boardId);
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(8, 0, 8, 0);
    auto* sync = new QCheckBox(widget);
    sync->setObjectName(QStringLiteral("SwitchSync"));
    sync->setProperty("style", QStringLiteral("smallswitch"));
    sync->setChecked(row.syncOn);
    const QString id = row.boardId;
    // The id is captured by value, so the signal names its own board even after the list is
    // rebuilt.
    connect(sync, &QCheckBox::toggled, this, [this, id](bool on) { emit boardSwitched(id, on); });
    line->addWidget(sync);
    line->addWidget(TitleLabel(widget, row.title), 1);
    lstBoxTrelloDop->setItemWidget(item, widget);
}

void TrelloPagesPanel::AddExcludedRow(const TrelloExcludedRow& row) {
    auto* item = new QListWidgetItem(lstBoxTrelloDop);
    item->setData(Qt::UserRole, row.link);
    item->setToolTip(row.link);
    item->setSizeHint({0, kRowHeight});
    auto* widget = new QWidget(lstBoxTrelloDop);
    widget->setProperty(kKeyProperty, row.link);
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(8, 0, 8, 0);
    line->addWidget(TitleLabel(widget, row.title), 1);
    auto* remove = new Glyph(widget);
    remove->setObjectName(QStringLiteral("TrelloTasksRemove"));
    remove->SetImages(images_);
    remove->SetImageIndex(kRemoveImage);
    remove->SetOpacity(kGlyphOpacity);
    remove->setFixedSize(24, 24);
    remove->setCursor(Qt::PointingHandCursor);
    const QString link = row.link;
    // One glyph removes only its own card, whatever else is selected.
    OnLeftClick(remove, [this, link] { emit removeLinks({link}); });
    line->addWidget(remove);
    lstBoxTrelloDop->setItemWidget(item, widget);
}

void TrelloPagesPanel::ShowBoards(const QList<TrelloBoardRow>& rows) {
    // page_ is set before the rows are built, because the Refresh methods and OpenRowMenu check
    // it.
    page_ = Page::Boards;
    Clear();
    for (const TrelloBoardRow& row : rows)
        AddBoardRow(row);
}

void TrelloPagesPanel::ShowExcludedCards(const QList<TrelloExcludedRow>& rows) {
    page_ = Page::ExcludedCards;
    Clear();
    for (const TrelloExcludedRow& row : rows)
        AddExcludedRow(row);
}

void TrelloPagesPanel::RefreshBoards(const QList<TrelloBoardRow>& rows) {
    if (page_ != Page::Boards)
        return;
    QStringList now;
    for (const TrelloBoardRow& row : rows)
        now.append(row.boardId);
    // RefreshedRowKeys decides the new order from the shown keys and the fresh ones. Each returned
    // key is mapped back to its row through its position in now; for example, key "b" at now[1]
    // builds rows[1].
    const QStringList keys = RefreshedRowKeys(RowKeys(), now);
    Clear();
    for (const QString& key : keys)
        AddBoardRow(rows[now.indexOf(key)]);
}

void TrelloPagesPanel::RefreshExcludedCards(const QList<TrelloExcludedRow>& rows) {
    if (page_ != Page::ExcludedCards)
        return;
    QStringList now;
    for (const TrelloExcludedRow& row : rows)
        now.append(row.link);
    // The selection is read before Clear drops it, and is restored below for the keys that still
    // have a row.
    const QStringList selected = SelectedKeys();
    const QStringList keys = RefreshedRowKeys(RowKeys(), now);
    Clear();
    for (const QString& key : keys)
        AddExcludedRow(rows[now.indexOf(key)]);
    for (const QString& key : selected) {
        // ItemOf returns null for a card that is no longer listed, so its selection is dropped.
        if (QListWidgetItem* item = ItemOf(key))
            item->setSelected(true);
    }
}

QStringList TrelloPagesPanel::RowKeys() const {
    QStringList keys;
    for (int i = 0; i < lstBoxTrelloDop->count(); ++i)
        keys.append(lstBoxTrelloDop->item(i)->data(Qt::UserRole).toString());
    return keys;
}

QStringList TrelloPagesPanel::SelectedKeys() const {
    QStringList keys;
    for (int i = 0; i < lstBoxTrelloDop->count(); ++i) {
        if (lstBoxTrelloDop->item(i)->isSelected())
            keys.append(lstBoxTrelloDop->item(i)->data(Qt::UserRole).toString());
    }
    return keys;
}

// Linear scan that returns the first item whose key matches, or null when none does.
QListWidgetItem* TrelloPagesPanel::ItemOf(const QString& key) const {
    for (int i = 0; i < lstBoxTrelloDop->count(); ++i) {
        if (lstBoxTrelloDop->item(i)->data(Qt::UserRole).toString() == key)
            return lstBoxTrelloDop->item(i);
    }
    return nullptr;
}

void TrelloPagesPanel::OpenRowMenu(int row, const QPoint& globalPos) {
    if (page_ != Page::ExcludedCards)
        return;
    // A negative row means the press missed every row.
    QListWidgetItem* item = row >= 0 ? lstBoxTrelloDop->item(row) : nullptr;
    if (item) {
        // The row joins the selection only when it was in it; otherwise it is selected alone.
        if (!item->isSelected()) {
            lstBoxTrelloDop->clearSelection();
            item->setSelected(true);
        }
    } else {
        lstBoxTrelloDop->clearSelection();
    }
    // Removing the selection is only offered over a row, because outside the rows the selection
    // was just cleared; removing outdated cards stays available.
    lblTrelloDopRemove->setEnabled(item != nullptr);
    // Clears the active action, so the menu opens with no entry highlighted.
    ppTrelloDopCards->setActiveAction(nullptr);
    ppTrelloDopCards->popup(globalPos);
}

bool TrelloPagesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstBoxTrelloDop->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // The press position is in viewport coordinates, which is what itemAt expects.
        QListWidgetItem* item = lstBoxTrelloDop->itemAt(press->position().toPoint());
        const int row = item ? lstBoxTrelloDop->row(item) : -1;
        if (press->button() == Qt::RightButton) {
            OpenRowMenu(row, press->globalPosition().toPoint());
            // Returning true consumes the right press, so the list does not change its selection
            // on its own.
            return true;
        }
        // A left press on empty space clears the selection, and the press still goes on to the
        // list.
        if (press->button() == Qt::LeftButton && row < 0)
            lstBoxTrelloDop->clearSelection();
    }
    return SidePanel::eventFilter(watched, event);
}
