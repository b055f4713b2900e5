/*
 * Paints the task list's full and slim task rows, group headers and month headers, reading each
 * row's kind, task and group from the model's roles. Painting a task goes through RowOf, which
 * keeps one TaskRowDisplay per task identifier and describes the task again only when the shape or
 * the running task changed. Model signals keep that cache current: time-only refreshes update just
 * the time, other changes re-describe cached rows, resets and layout changes drop everything, and
 * removed rows drop their tasks. The look follows a DisplayContext from a supplied source or from
 * the global store and filter, and a fixed shape overrides both. Group headers show an open-task
 * count from a supplied source or from one cached pass over the store.
 */
#include "ui/list/TaskRowDelegate.h"

#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "ui/list/RowGlyphs.h"
#include "ui/list/RowPainting.h"
#include "ui/list/TaskListModel.h"
#include "ui/list/TaskRefresh.h"
#include "ui/logic/list/TaskListBuilder.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QPainter>

#include <limits>

namespace {

// Every read goes through the model's roles, so these work on any model that answers them as
// TaskListModel does; an absent task or group reads as null.
TaskListEntryKind KindOf(const QModelIndex& index) {
    return static_cast<TaskListEntryKind>(index.data(TaskListModel::EntryKindRole).toInt());
}

TZB_Task* TaskOf(const QModelIndex& index) {
    return index.data(TaskListModel::TaskRole).value<TZB_Task*>();
}

TZB_Group* GroupOf(const QModelIndex& index) {
    return index.data(TaskListModel::GroupRole).value<TZB_Group*>();
}

// kInk colours text, kOver a plan or limit that is over, and kHeaderLine the rule after a header's
// title.
const QColor kInk(0xE3, 0xE7, 0xED);
const QColor kOver(0xFF, 0x8A, 0x65);
const QColor kHeaderLine(0x65, 0x6C, 0x71);

constexpr qreal kMarkOpacity = 0.75;
constexpr qreal kTextOpacity = 0.6;
constexpr qreal kCompletedOpacity = 0.65;
constexpr qreal kStarOffOpacity = 0.35;

// The display keeps its colours as 32-bit ARGB words, alpha included.
QColor Argb(std::uint32_t argb) {
    return QColor::fromRgba(argb);
}

// Draws a short text whose vertical centre is cy, starting at x; answers its width.
int DrawShortText(QPainter* p, const QString& text, int x, int cy, const QColor& colour, qreal opacity) {
    const QFontMetrics metrics = p->fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    const qreal saved = p->opacity();
    p->setOpacity(saved * opacity);
    p->setPen(colour);
    p->drawText(QRect(x, cy - metrics.height() / 2, width + 1, metrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    p->setOpacity(saved);
    return width;
}

// Lays out the marks of a row's bottom line from `left` along the centre line cy and, given a
// painter, draws them. Each mark is a glyph and, when it has one, a text; a mark that would end
// beyond `right` starts a new line 24 lower. Answers the lines used, 0 without marks.
int LayOutMarks(QPainter* p, const QFontMetrics& metrics, const TaskRowDisplay& d, int left, int cy,
                int right) {
    // The first mark never wraps, however wide; later marks wrap only when they would cross
    // `right`. PaintRow passes the largest int, so there all marks stay on one line.
    int x = left;
    int lines = 0;
    auto mark = [&](RowGlyph glyph, const QString* text, bool over) {
        const int glyphWidth = RowGlyphSide(glyph);
        // A mark with text is glyph, 6 px gap, text, and every mark is followed by 12 px. Example:
        // glyph side g and a text 30 px wide give width g + 36, and the next mark starts g + 48
        // further right.
        const int width = glyphWidth + (text ? 6 + metrics.horizontalAdvance(*text) : 0);
        if (lines == 0) {
            lines = 1;
        } else if (x + width > right) {
            x = left;
            cy += 24;
            ++lines;
        }
        // Without a painter nothing is drawn and only the line count comes back.
        if (p) {
            // Glyphs sit 7 px above the centre line; marks that are over draw at full opacity with
            // kOver text.
            DrawRowGlyph(p, glyph, x, cy - 7, over ? 1.0 : kMarkOpacity);
            if (text)
                DrawShortText(p, *text, x + glyphWidth + 6, cy, over ? kOver : kInk,
                              over ? 1.0 : kTextOpacity);
        }
        x += width + 12;
    };
    // The marks always come in this order: checklist, memo, link, repeat, plan, limit.
    if (!d.checkListText.isEmpty())
        mark(RowGlyph::CheckList, &d.checkListText, false);
    if (d.hasMemo)
        mark(RowGlyph::Memo, nullptr, false);
    if (d.link != RowLinkMark::None)
        mark(d.link == RowLinkMark::Trello ? RowGlyph::LinkTrello : RowGlyph::LinkWeb, nullptr, false);
    if (d.repeats)
        mark(RowGlyph::Repeat, nullptr, false);
    if (!d.planText.isEmpty())
        mark(RowGlyph::PlanToComplete, &d.planText, d.planOver);
    if (!d.limitText.isEmpty())
        mark(RowGlyph::TimeLimit, &d.limitText, d.limitOver);
    return lines;
}

// Rounded label pills from (x, y), `perLine` to a line, `step` apart; a narrow row squeezes them
// so that all of them stay visible. A faint rim keeps dark labels visible on the dark face.
void DrawPills(QPainter* p, const TaskRowDisplay& d, int x, int y, int right, int width, int step,
               int perLine) {
    if (d.pillCount == 0)
        return;
    // Example of squeezing: with 3 pills, step 65 and 150 px of room, 195 exceeds 150, so step
    // becomes 50 and width 50 - 12 = 38. The room leaves 28 px for the +N text when some labels
    // are not shown.
    const int perRow = std::min(d.pillCount, perLine);
    const int room = right - x - (d.labelsNotShown > 0 ? 28 : 0);
    if (perRow * step > room && perRow > 0) {
        step = std::max(10, room / perRow);
        width = std::max(6, step - step / 4);
    }
    p->setPen(QPen(QColor(255, 255, 255, 40), 1));
    const int firstX = x;
    for (int n = 0; n < d.pillCount; ++n) {
        // Every perLine pills a new line starts 24 px lower, back at the first x.
        if (n > 0 && n % perLine == 0) {
            x = firstX;
            y += 24;
        }
        p->setBrush(Argb(d.pillColors[static_cast<std::size_t>(n)]));
        p->drawRoundedRect(QRectF(x + 0.5, y + 0.5, width - 1, 5), 2.5, 2.5);
        x += step;
    }
    // The +N text follows the last pill, centred 3 px below the pills' top.
    if (d.labelsNotShown > 0) {
        const QString more = u'+' + QString::number(d.labelsNotShown);
        DrawShortText(p, more, x, y + 3, kInk, kTextOpacity);
    }
}

// The warning left of the star; answers the x left of both.
int DrawStarAndWarning(QPainter* p, const TaskRowDisplay& d, const QRect& star) {
    // A star draws on every full row, at full strength only for an important task.
    DrawRowGlyph(p, RowGlyph::Star, star.x(), star.y(), d.important ? 1.0 : kStarOffOpacity);
    int x = star.x();
    // With no warning the answer is the star's own x.
    if (d.warning()) {
        x -= 6 + RowGlyphSide(RowGlyph::Warning);
        DrawRowGlyph(p, RowGlyph::Warning, x, star.y(), 1.0);
    }
    return x;
}

void PaintSelectionBackground(QPainter* p, const QStyleOptionViewItem& option, const QRect& rect,
                              bool running) {
    // Selection wins over the running tint, which wins over hover; an idle row gets no fill.
    if (option.state & QStyle::State_Selected)
        p->fillRect(rect, [&] {
            QColor c = option.palette.color(QPalette::Highlight);
            c.setAlpha(90);
            return c;
        }());
    else if (running)
        p->fillRect(rect, QColor(0x3B, 0x82, 0xC4, 45));
    else if (option.state & QStyle::State_MouseOver)
        p->fillRect(rect, QColor(255, 255, 255, 10));
}

// What full and slim rows share under their content: the selection or running tint, the faded
// look of a completed task (left on the painter) and the block colour strip at the left.
void PaintRowGround(QPainter* p, const QStyleOptionViewItem& option, const TaskRowDisplay& d) {
    const QRect& r = option.rect;
    PaintSelectionBackground(p, option, r, d.running);
    // The opacity is not reset here: everything painted later in the row fades too, until paint
    // restores the painter.
    if (d.completed)
        p->setOpacity(kCompletedOpacity);
    // The strip is 6 px wide and stops 1 px short of the top and the bottom.
    p->fillRect(QRect(r.left(), r.top() + 1, 6, r.height() - 2), Argb(d.blockColor));
}

void PaintSeparator(QPainter* p, const QRect& rect) {
    const qreal saved = p->opacity();
    // A 1 px line on the row's bottom edge at a tenth of the current opacity.
    p->setOpacity(saved * 0.1);
    p->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), Qt::white);
    p->setOpacity(saved);
}

} // namespace

// Only the full row has a star: 12 px in from the right edge, centred 24 px below the top, the
// title band's middle. The slim row and the card get an empty rect, which contains no point, so
// IsOnStar answers false for them.
QRect TaskRowDelegate::ImportantStarRect(const QRect& entry, RowShape shape) {
    const int side = RowGlyphSide(RowGlyph::Star);
    switch (shape) {
    case RowShape::Row:
        return QRect(entry.right() - 12 - side + 1, entry.top() + 24 - side / 2, side, side);
    case RowShape::SlimRow:
    case RowShape::Card: // the board's own delegate paints cards
        break;
    }
    return {};
}

QRect TaskRowDelegate::GroupArrowRect(const QRect& entry) {
    // The arrow sits 16 px from the left, centred vertically, placed by the collapsed glyph's side
    // whichever arrow draws.
    const int side = RowGlyphSide(RowGlyph::ArrowCollapsed);
    return QRect(entry.left() + 16, entry.top() + entry.height() / 2 - side / 2, side, side);
}

bool TaskRowDelegate::IsOnStar(const QModelIndex& index, const QRect& entry, const QPoint& pos) const {
    const TZB_Task* task = KindOf(index) == TaskListEntryKind::Task ? TaskOf(index) : nullptr;
    // Goes through RowOf, so a task not yet painted is described here, in the shape the current
    // context gives.
    return task && ImportantStarRect(entry, RowOf(*task).display.shape).contains(pos);
}

TaskRowDelegate::TaskRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TaskRowDelegate::SetContextSource(ContextSource source) {
    contextSource_ = std::move(source);
    // Cached rows were described under the old context, whose shape and running task they keep, so
    // all of them drop.
    ClearCache();
}

void TaskRowDelegate::SetGroupCountSource(GroupCountSource source) {
    // Counts come straight from this source when one is set, so nothing cached needs clearing.
    groupCountSource_ = std::move(source);
}

void TaskRowDelegate::SetShape(std::optional<RowShape> shape) {
    shape_ = shape;
    // A new shape changes how every cached row was described, so all of them drop.
    ClearCache();
}

void TaskRowDelegate::AttachModel(QAbstractItemModel* model) {
    // The previous model's connections go before anything else, and the cache and counts drop with
    // them.
    for (const QMetaObject::Connection& connection : std::as_const(modelConnections_))
        disconnect(connection);
    modelConnections_.clear();
    ClearCache();
    model_ = model;
    if (!model)
        return;
    modelConnections_ << connect(model, &QAbstractItemModel::dataChanged, this,
                                 &TaskRowDelegate::OnDataChanged);
    modelConnections_ << connect(model, &QAbstractItemModel::modelReset, this, &TaskRowDelegate::ClearCache);
    modelConnections_ << connect(model, &QAbstractItemModel::layoutChanged, this,
                                 &TaskRowDelegate::ClearCache);
    // Inserted rows only make the group counts stale; new tasks are described when first painted.
    modelConnections_ << connect(model, &QAbstractItemModel::rowsInserted, this,
                                 [this] { groupCountsValid_ = false; });
    // Rows of deleted tasks leave nothing behind that a new task could be shown with.
    modelConnections_ << connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                                 [this](const QModelIndex& parent, int first, int last) {
                                     // This runs before the rows go, while their indexes still
                                     // answer the task role.
                                     groupCountsValid_ = false;
                                     for (int row = first; row <= last; ++row)
                                         if (const TZB_Task* task = TaskOf(model_->index(row, 0, parent)))
                                             cache_.remove(task->fUID);
                                 });
}

void TaskRowDelegate::ClearCache() {
    cache_.clear();
    groupCountsValid_ = false;
}

DisplayContext TaskRowDelegate::Context() const {
    DisplayContext context;
    // A supplied source replaces the global store and filter entirely.
    if (contextSource_) {
        context = contextSource_();
    } else {
        if (TaskStore) {
            context.runningTask = TaskStore->ActiveTask();
            context.runningAttemptSeconds = TaskStore->GetActiveAttSec();
        }
        if (ViewOf(CurrentFilter) == TaskView::Completed)
            context.shape = RowShape::SlimRow; // the completed view shows title and time only
        else
            context.shape = RowShape::Row;
    }
    // A fixed shape overrides whichever source gave the context.
    if (shape_)
        context.shape = *shape_;
    return context;
}

TaskRowDelegate::CachedRow& TaskRowDelegate::RowOf(const TZB_Task& task) const {
    const DisplayContext context = Context();
    // Entries are keyed by the task's identifier, not by its address.
    auto it = cache_.find(task.fUID);
    if (it == cache_.end()) {
        // A new entry starts with an empty elided title and elidedWidth -1, the value this file
        // sets to drop a stored elision.
        it = cache_.insert(task.fUID, CachedRow{Describe(task, context), {}, -1});
    } else if (it->display.shape != context.shape || it->display.running != (&task == context.runningTask)) {
        // The board was switched or the stopwatch moved on without a row change reaching us.
        *it = CachedRow{Describe(task, context), {}, -1};
    }
    return *it;
}

const TaskRowDisplay& TaskRowDelegate::DisplayOf(const TZB_Task& task) const {
    return RowOf(task).display;
}

// A task never painted has no entry and answers false; otherwise the answer is UpdateTimeOnly's.
bool TaskRowDelegate::RefreshTimeOnly(const TZB_Task& task) {
    auto it = cache_.find(task.fUID);
    if (it == cache_.end())
        return false;
    return UpdateTimeOnly(it->display, task, Context());
}

void TaskRowDelegate::OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                    const QList<int>& roles) {
    if (!model_ || !topLeft.isValid())
        return;
    // The running clock refreshes the display text only; anything else may change every value.
    const bool onlyTime = IsTimeOnlyRefresh(roles);
    // A time-only refresh leaves the group counts alone; any other change marks them stale.
    if (!onlyTime)
        groupCountsValid_ = false;
    // The context is taken once for the whole range of rows.
    const DisplayContext context = Context();
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const TZB_Task* task = TaskOf(model_->index(row, 0, topLeft.parent()));
        if (!task)
            continue;
        auto it = cache_.find(task->fUID);
        if (it == cache_.end())
            continue; // never painted: described on its first paint
        if (onlyTime) {
            UpdateTimeOnly(it->display, *task, context);
            continue;
        }
        TaskRowDisplay fresh = Describe(*task, context);
        // The elision is kept unless the title itself changed, and the display is replaced only
        // when something differs.
        if (fresh.title != it->display.title)
            it->elidedWidth = -1;
        if (!(fresh == it->display))
            it->display = std::move(fresh);
    }
}

const TaskRowDelegate::Fonts& TaskRowDelegate::FontsFor(const QFont& base) const {
    // The fonts are rebuilt only when the base font changes. Example: a 9 pt base gives an 11 pt
    // title, an 8 pt small font and a 10 pt bold header.
    if (!fonts_ || fonts_->base != base) {
        Fonts fonts;
        fonts.base = base;
        fonts.title = base;
        fonts.title.setPointSizeF(base.pointSizeF() + 2);
        fonts.small = base;
        fonts.small.setPointSizeF(base.pointSizeF() - 1);
        fonts.header = base;
        fonts.header.setPointSizeF(base.pointSizeF() + 1);
        fonts.header.setBold(true);
        fonts_ = fonts;
        // Elisions were measured with the old title font, so all of them drop.
        for (CachedRow& row : cache_)
            row.elidedWidth = -1;
    }
    return *fonts_;
}

QSize TaskRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Every row spans the entry width; group and month headers share GroupHeaderHeight, and a task
    // row's height comes from its cached display.
    const int width = EntryWidth(option);
    const TZB_Task* task = KindOf(index) == TaskListEntryKind::Task ? TaskOf(index) : nullptr;
    if (!task)
        return QSize(width, GroupHeaderHeight);
    return QSize(width, RowHeightOf(RowOf(*task).display));
}

void TaskRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // Save and restore bracket each entry, which also undoes the completed fade and the clip to
    // the row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipRect(option.rect);
    switch (KindOf(index)) {
    case TaskListEntryKind::GroupHeader:
        if (const TZB_Group* group = GroupOf(index))
            PaintHeader(painter, option, *group, index.data(Qt::DisplayRole).toString());
        break;
    case TaskListEntryKind::MonthHeader:
        PaintMonthHeader(painter, option, index.data(Qt::DisplayRole).toString());
        break;
    case TaskListEntryKind::Task:
        if (const TZB_Task* task = TaskOf(index)) {
            CachedRow& row = RowOf(*task);
            switch (row.display.shape) {
            case RowShape::Row:
            case RowShape::Card: // never asked of the list: the board paints its own cards
                PaintRow(painter, option, row);
                break;
            case RowShape::SlimRow:
                PaintSlimRow(painter, option, row);
                break;
            }
        }
        break;
    }
    // The focus mark draws on every kind of row, 1 px inside its rect.
    PaintFocusMark(painter, option, option.rect.adjusted(1, 1, -1, -1), 4);
    painter->restore();
}

void TaskRowDelegate::PaintRow(QPainter* p, const QStyleOptionViewItem& option, CachedRow& row) const {
    const TaskRowDisplay& d = row.display;
    const Fonts& fonts = FontsFor(option.font);
    const QRect r = option.rect;
    PaintRowGround(p, option, d);

    // Title band: from 8 to 40, the star and the warning at its right.
    const int marksLeft = DrawStarAndWarning(p, d, ImportantStarRect(r, RowShape::Row));
    p->setFont(fonts.title);
    // The title runs from 14 px in to 12 px short of the star or warning, and its width never goes
    // below 0. Example: with marks at x 300 on a row starting at 0, the title gets 274 px.
    const int titleWidth = std::max(0, marksLeft - 12 - (r.left() + 14));
    p->setPen(kInk);
    p->drawText(QRect(r.left() + 14, r.top() + 8, titleWidth, 32), Qt::AlignLeft | Qt::AlignVCenter,
                row.ElidedTitle(fonts.title, titleWidth));

    // Bottom line: the marks from the left, the time spent at the right.
    p->setFont(fonts.base);
    const int lineCentre = r.top() + 49;
    LayOutMarks(p, p->fontMetrics(), d, r.left() + 20, lineCentre, std::numeric_limits<int>::max());
    const int timeWidth = p->fontMetrics().horizontalAdvance(d.timeText);
    // The time text ends 12 px from the right edge, with its glyph 6 px to its left; a running
    // task draws both at full strength, with white text.
    const int timeX = r.right() - 12 - timeWidth;
    DrawShortText(p, d.timeText, timeX, lineCentre, d.running ? QColor(Qt::white) : kInk,
                  d.running ? 1.0 : 0.8);
    DrawRowGlyph(p, RowGlyph::TimeSpent, timeX - 6 - RowGlyphSide(RowGlyph::TimeSpent), lineCentre - 7,
                 d.running ? 1.0 : kMarkOpacity);

    // Labels start 70 px below the top, 50 px wide and 65 px apart; DrawPills squeezes them when
    // the row is narrow.
    DrawPills(p, d, r.left() + 20, r.top() + 70, r.right() - 12, 50, 65, MaxLabelPills);
    PaintSeparator(p, r);
}

void TaskRowDelegate::PaintSlimRow(QPainter* p, const QStyleOptionViewItem& option, CachedRow& row) const {
    const TaskRowDisplay& d = row.display;
    const Fonts& fonts = FontsFor(option.font);
    const QRect r = option.rect;
    PaintRowGround(p, option, d);

    p->setFont(fonts.title);
    // The slim row has no star, so the title takes the full width less 14 px at the left and 12 px
    // at the right.
    const int titleWidth = std::max(0, r.width() - 14 - 12);
    p->setPen(kInk);
    p->drawText(QRect(r.left() + 14, r.top() + 5, titleWidth, 26), Qt::AlignLeft | Qt::AlignVCenter,
                row.ElidedTitle(fonts.title, titleWidth));
    p->setFont(fonts.base);
    // The time text is centred 14 px above the bottom edge, faded, with no glyph.
    DrawShortText(p, d.timeText, r.left() + 14, r.bottom() - 14, kInk, kTextOpacity);
    PaintSeparator(p, r);
}

void TaskRowDelegate::PaintHeader(QPainter* p, const QStyleOptionViewItem& option, const TZB_Group& group,
                                  const QString& title) const {
    const Fonts& fonts = FontsFor(option.font);
    const QRect r = option.rect;
    // A header shows only the selection tint, never the running or hover fill.
    if (option.state & QStyle::State_Selected) {
        QColor c = option.palette.color(QPalette::Highlight);
        c.setAlpha(90);
        p->fillRect(r, c);
    }
    const int centre = r.top() + r.height() / 2;
    p->fillRect(QRect(r.left(), r.top() + 1, 6, r.height() - 2), Argb(group.fColorGroup));
    const QRect arrow = GroupArrowRect(r);
    DrawRowGlyph(p, group.fClosed ? RowGlyph::ArrowCollapsed : RowGlyph::ArrowExpanded, arrow.x(), arrow.y(),
                 0.8);
    // The title starts 10 px right of the arrow, and each later piece adds its width plus 10.
    int x = arrow.right() + 1 + 10;

    p->setFont(fonts.header);
    x += DrawShortText(p, title, x, centre, kInk, 1.0) + 10;

    const int taskCount = GroupTaskCount(group);
    // A negative count means no count is known, and no pill draws.
    if (taskCount >= 0) {
        p->setFont(fonts.small);
        const QString count = QString::number(taskCount);
        // Example: a count 7 px wide needs 19 px, so the pill takes its 22 px minimum.
        const int width = std::max(p->fontMetrics().horizontalAdvance(count) + 12, 22);
        const QRectF pill(x, centre - 9, width, 18);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(255, 255, 255, 24));
        p->drawRoundedRect(pill, 9, 9);
        p->setPen(kInk);
        p->drawText(pill, Qt::AlignCenter, count);
        x += width + 10;
    }
    // The rule fills the rest of the row up to 4 px from the right, and only when there is room.
    if (x < r.right() - 4)
        p->fillRect(QRect(x, centre, r.right() - 4 - x, 1), kHeaderLine);
}

void TaskRowDelegate::PaintMonthHeader(QPainter* p, const QStyleOptionViewItem& option,
                                       const QString& text) const {
    const Fonts& fonts = FontsFor(option.font);
    const QRect r = option.rect;
    const int centre = r.top() + r.height() / 2;
    p->setFont(fonts.header);
    // The month header is the group header's text and rule, without the strip, arrow or count.
    const int x = r.left() + 14 + DrawShortText(p, text, r.left() + 14, centre, kInk, 0.8) + 10;
    if (x < r.right() - 4)
        p->fillRect(QRect(x, centre, r.right() - 4 - x, 1), kHeaderLine);
}

int TaskRowDelegate::GroupTaskCount(const TZB_Group& group) const {
    // A supplied source answers for every group and bypasses the cache.
    if (groupCountSource_)
        return groupCountSource_(group);
    // With neither a source nor a store the answer is -1, and the header shows no count.
    if (!TaskStore)
        return -1;
    if (!groupCountsValid_) {
        // One pass over the store, redone only after rows or tasks changed.
        groupCounts_.clear();
        // Counts the open tasks of the whole store by group identifier, whatever the current view
        // shows.
        for (const auto& task : TaskStore->fItems)
            if (!task->fCompleted)
                ++groupCounts_[task->fGroupID];
        groupCountsValid_ = true;
    }
    // The default group's tasks keep an empty group identifier.
    const bool isDefault = group.fUID == u"GRP0";
    return groupCounts_.value(isDefault ? QString() : group.fUID, 0);
}
