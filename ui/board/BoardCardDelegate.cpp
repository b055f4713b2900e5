/*
 * Paints the cards of a board column and caches each card's display values (TaskRowDisplay) under
 * the task's UID. RowOf fills the cache on first use. RowOf also describes a card again when the
 * running task has changed. OnDataChanged updates cached cards that the model reports as changed,
 * and a model reset empties the cache. sizeHint and paint both get their geometry from LayoutOf,
 * so the reported height and the painted bands come from the same measurement. The static CardRect
 * and StarRect give the card's geometry to the view for hit tests.
 */
#include "ui/board/BoardCardDelegate.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/list/RowGlyphs.h"
#include "ui/list/RowPainting.h"
#include "ui/list/TaskRefresh.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QColor kInk(0xE3, 0xE7, 0xED);
const QColor kOver(0xFF, 0x8A, 0x65);
const QColor kCardFace(0x2E, 0x34, 0x3D);
const QColor kRunningFace(0x2A, 0x46, 0x63);

// The opacities are fractions that multiply the painter's current opacity. For example, a
// completed card at 0.65 draws its dim text at 0.65 × 0.55 ≈ 0.36.
constexpr qreal kMarkOpacity = 0.75;
constexpr qreal kTextOpacity = 0.55;
constexpr qreal kCompletedOpacity = 0.65;
constexpr qreal kStarOffOpacity = 0.35;
// The card sits in its entry with 4 pixels on every side.
constexpr int kCardMargin = 4;

TZB_Task* TaskOf(const QModelIndex& index) {
    // Returns null for an entry whose TaskRole holds no task.
    return index.data(BoardColumnModel::TaskRole).value<TZB_Task*>();
}

QFont SmallFont(const QFont& base) {
    // One point smaller than the view's font. It is used both to paint the bands and to measure
    // them in LayoutOf, so measured widths match the drawn text.
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() - 1);
    return font;
}

// A one-line text whose top is y.
void DrawText(QPainter* p, const QString& text, int x, int y, const QColor& colour, qreal opacity) {
    // The box is the text's advance plus one pixel wide and one font height tall, so single-line
    // text is not clipped. The opacity is multiplied into the saved value and then put back, which
    // keeps an outer opacity, such as a completed card's, in effect.
    const QFontMetrics metrics = p->fontMetrics();
    const qreal saved = p->opacity();
    p->setOpacity(saved * opacity);
    p->setPen(colour);
    p->drawText(QRect(x, y, metrics.horizontalAdvance(text) + 1, metrics.height()),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    p->setOpacity(saved);
}

RowGlyph GlyphOf(CardMark mark) {
    // PlanToComplete, like any value not listed, ends at the final return.
    switch (mark) {
    case CardMark::CheckList:
        return RowGlyph::CheckList;
    case CardMark::Memo:
        return RowGlyph::Memo;
    case CardMark::Repeat:
        return RowGlyph::Repeat;
    case CardMark::TimeLimit:
        return RowGlyph::TimeLimit;
    case CardMark::PlanToComplete:
        break;
    }
    return RowGlyph::PlanToComplete;
}

const QString* TextOf(const TaskRowDisplay& d, CardMark mark) {
    // The result points into d, so it lives only as long as d. Memo and Repeat marks draw a glyph
    // without text.
    switch (mark) {
    case CardMark::CheckList:
        return &d.checkListText;
    case CardMark::TimeLimit:
        return &d.limitText;
    case CardMark::PlanToComplete:
        return &d.planText;
    case CardMark::Memo:
    case CardMark::Repeat:
        break;
    }
    return nullptr;
}

bool IsOver(const TaskRowDisplay& d, CardMark mark) {
    // Only the time-limit and planned-completion marks can be over.
    return (mark == CardMark::TimeLimit && d.limitOver) || (mark == CardMark::PlanToComplete && d.planOver);
}

} // namespace

BoardCardDelegate::BoardCardDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QRect BoardCardDelegate::CardRect(const QRect& entry) {
    // Example: an entry at (0,0) sized 324×100 gives a card at (4,4) sized 316×92.
    return entry.adjusted(kCardMargin, kCardMargin, -kCardMargin, -kCardMargin);
}

QRect BoardCardDelegate::StarRect(const QRect& entry) {
    const QRect card = CardRect(entry);
    const int side = RowGlyphSide(RowGlyph::Star);
    // The star is a square whose right edge sits 4 px inside the card's right edge. The +1 is
    // there because QRect::right() is left + width − 1. It is centred vertically in the top band.
    return QRect(card.right() - 4 - side + 1, card.top() + (BoardCardLayout::TopBand - side) / 2, side, side);
}

void BoardCardDelegate::SetContextSource(ContextSource source) {
    // The cached values were described with the old context, so they are dropped.
    contextSource_ = std::move(source);
    ClearCache();
}

void BoardCardDelegate::AttachModel(QAbstractItemModel* model) {
    // Only the connections this delegate made are cut, and the cache starts empty for the new
    // model.
    for (const QMetaObject::Connection& connection : std::as_const(modelConnections_))
        disconnect(connection);
    modelConnections_.clear();
    ClearCache();
    model_ = model;
    if (!model)
        return;
    modelConnections_ << connect(model, &QAbstractItemModel::dataChanged, this,
                                 &BoardCardDelegate::OnDataChanged);
    modelConnections_ << connect(model, &QAbstractItemModel::modelReset, this,
                                 &BoardCardDelegate::ClearCache);
}

void BoardCardDelegate::ClearCache() {
    cache_.clear();
}

DisplayContext BoardCardDelegate::Context() const {
    DisplayContext context;
    // A set context source wins. Otherwise the global TaskStore supplies the running task, if it
    // exists. Either way the shape is always Card.
    if (contextSource_) {
        context = contextSource_();
    } else if (TaskStore) {
        context.runningTask = TaskStore->ActiveTask();
        context.runningAttemptSeconds = TaskStore->GetActiveAttSec();
    }
    context.shape = RowShape::Card;
    return context;
}

TaskRowDisplay& BoardCardDelegate::RowOf(const TZB_Task& task) const {
    // The context is taken on every call, so the running check below sees the store's current
    // task.
    const DisplayContext context = Context();
    auto it = cache_.find(task.fUID);
    if (it == cache_.end())
        it = cache_.insert(task.fUID, Describe(task, context));
    else if (it->running != (&task == context.runningTask))
        *it = Describe(task, context); // the stopwatch moved on without a card change reaching us
    // The reference points into cache_ and holds only until the cache changes next.
    return *it;
}

const TaskRowDisplay& BoardCardDelegate::DisplayOf(const TZB_Task& task) const {
    return RowOf(task);
}

void BoardCardDelegate::OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                      const QList<int>& roles) {
    // The change range is walked row by row in the same parent. A row without a task is skipped.
    if (!model_ || !topLeft.isValid())
        return;
    const bool onlyTime = IsTimeOnlyRefresh(roles);
    const DisplayContext context = Context();
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const TZB_Task* task = TaskOf(model_->index(row, 0, topLeft.parent()));
        if (!task)
            continue;
        auto it = cache_.find(task->fUID);
        if (it == cache_.end())
            continue; // never painted: described on its first paint
        if (onlyTime)
            UpdateTimeOnly(*it, *task, context);
        else if (TaskRowDisplay fresh = Describe(*task, context); !(fresh == *it))
            *it = std::move(fresh);
    }
}

BoardCardLayout BoardCardDelegate::LayoutOf(const TZB_Task& task, const QFont& font, int width) const {
    const QFontMetrics metrics(SmallFont(font));
    // Example: a 324 px entry gives a 316 px card, and 314 px is passed to LayOutCard.
    const int cardWidth = width - 2 * kCardMargin;
    return LayOutCard(RowOf(task), cardWidth - 2,
                      [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
}

QSize BoardCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = EntryWidth(option);
    const TZB_Task* task = TaskOf(index);
    // An entry without a task gets zero height.
    if (!task)
        return QSize(width, 0);
    // The height is the laid-out card plus the 4 px margin above and below.
    return QSize(width, LayoutOf(*task, option.font, width).height + 2 * kCardMargin);
}

void BoardCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const TZB_Task* task = TaskOf(index);
    if (!task)
        return;
    const TaskRowDisplay& d = RowOf(*task);
    const BoardCardLayout layout = LayoutOf(*task, option.font, option.rect.width());
    const QRect card = CardRect(option.rect);
    // save and restore bracket the clip, font, pen and opacity changes so they do not leak into
    // the next entry.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setClipRect(option.rect);
    if (d.completed)
        p->setOpacity(kCompletedOpacity);

    PaintCardFace(p, option, card, d.running ? kRunningFace : kCardFace, d.running);

    // Top band: the link from x 7, the time after it; the star most-right, the warning left of it.
    const QFont small = SmallFont(option.font);
    p->setFont(small);
    // Centres glyph-sized marks vertically in the top band.
    const int glyphTop = card.top() + (BoardCardLayout::TopBand - BoardCardLayout::GlyphSide) / 2;
    int x = card.left() + 7;
    // The link glyph starts at x 7 on the card, and the time text moves right by the glyph's width
    // plus 12.
    if (d.link != RowLinkMark::None) {
        DrawRowGlyph(p, d.link == RowLinkMark::Trello ? RowGlyph::LinkTrello : RowGlyph::LinkWeb, x, glyphTop,
                     kMarkOpacity);
        x += BoardCardLayout::GlyphSide + 12;
    }
    const int textTop = card.top() + (BoardCardLayout::TopBand - p->fontMetrics().height()) / 2;
    // A running card shows its time in white at full opacity; other cards show it in kInk at
    // kTextOpacity.
    DrawText(p, d.timeText, x, textTop, d.running ? QColor(Qt::white) : kInk, d.running ? 1.0 : kTextOpacity);
    const QRect star = StarRect(option.rect);
    DrawRowGlyph(p, RowGlyph::Star, star.x(), star.y(), d.important ? 1.0 : kStarOffOpacity);
    if (d.warning())
        DrawRowGlyph(p, RowGlyph::Warning, star.x() - 6 - RowGlyphSide(RowGlyph::Warning), star.y(), 1.0);

    // Title band: wrapped by words, cut at the band's bottom.
    p->setFont(option.font);
    p->setPen(kInk);
    // The title is inset 8 px on either side and fills the band between the top and bottom bands.
    const QRect title(card.left() + 8, card.top() + BoardCardLayout::TopBand, card.width() - 16,
                      BoardCardLayout::TitleBand);
    DrawWrappedTitle(p, title, d.title);

    // Bottom band.
    p->setFont(small);
    const int bandTop = card.top() + BoardCardLayout::TopBand + BoardCardLayout::TitleBand;
    // Centres the small font's line on a glyph-high row.
    const int textNudge = (BoardCardLayout::GlyphSide - p->fontMetrics().height()) / 2;
    // Each mark's glyph and text positions come from the layout, relative to the card's left edge
    // and the bottom band's top. A mark that is over draws at full opacity, and its text is drawn
    // in kOver.
    for (const CardMarkPlace& mark : layout.marks) {
        const bool over = IsOver(d, mark.mark);
        DrawRowGlyph(p, GlyphOf(mark.mark), card.left() + mark.x, bandTop + mark.y,
                     over ? 1.0 : kMarkOpacity);
        if (const QString* text = TextOf(d, mark.mark))
            DrawText(p, *text, card.left() + mark.textX, bandTop + mark.textY + 2 + textNudge,
                     over ? kOver : kInk, over ? 1.0 : kTextOpacity);
    }
    // Pills get a faint white outline. The half-pixel offset and the size reduced by one keep the
    // 1 px pen on whole pixels.
    p->setPen(QPen(QColor(255, 255, 255, 40), 1));
    for (const CardPillPlace& pill : layout.pills) {
        p->setBrush(QColor::fromRgba(pill.color));
        p->drawRoundedRect(QRectF(card.left() + pill.x + 0.5, bandTop + pill.y + 0.5,
                                  BoardCardLayout::PillWidth - 1, BoardCardLayout::PillHeight - 1),
                           3, 3);
    }
    // A negative moreLabelsX means there is no "+N" count. Otherwise the count is centred
    // vertically on the pill row.
    if (layout.moreLabelsX >= 0)
        DrawText(p, u'+' + QString::number(d.labelsNotShown), card.left() + layout.moreLabelsX,
                 bandTop + layout.moreLabelsY + BoardCardLayout::PillHeight / 2 -
                     p->fontMetrics().height() / 2,
                 kInk, kTextOpacity);
    p->restore();
}
