#pragma once

#include "core/tasks/Category.h"
#include "ui/forms/FrmCatCli.h"

#include <QListWidget>
#include <QRadioButton>
#include <QTest>

namespace ChooserRows {

inline QListWidgetItem* RowOf(const TfrmCatCli& chooser, const TZB_Category* entry) {
    QListWidget* list = chooser.List();
    for (int i = 0; i < list->count(); ++i)
        if (TfrmCatCli::EntryOf(list->item(i)) == entry)
            return list->item(i);
    return nullptr;
}

inline QRadioButton* RadioOf(const TfrmCatCli& chooser, const TZB_Category* entry) {
    QListWidgetItem* row = RowOf(chooser, entry);
    QWidget* cell = row ? chooser.List()->itemWidget(row) : nullptr;
    return cell ? cell->findChild<QRadioButton*>(QStringLiteral("rb")) : nullptr;
}

// A left click on the item's row right of its title, as the window system delivers it: to the
// widget under the pointer, whose parents get what it leaves unused. Answers whether the pointer
// was on the item's button, right of its circle and text (false when the row is not shown).
inline bool ClickRightOfTitle(const TfrmCatCli& chooser, const TZB_Category* entry) {
    QListWidgetItem* row = RowOf(chooser, entry);
    QRadioButton* radio = RadioOf(chooser, entry);
    if (!row || !radio)
        return false;
    QWidget* viewport = chooser.List()->viewport();
    const QRect rect = chooser.List()->visualItemRect(row);
    // Clear of the move glyph at the row's right end.
    const QPoint at(rect.right() - 40, rect.center().y());
    QWidget* target = viewport->childAt(at);
    if (!target)
        target = viewport;
    const QPoint local = target->mapFrom(viewport, at);
    QTest::mouseClick(target, Qt::LeftButton, {}, local);
    return target == radio && local.x() > radio->fontMetrics().horizontalAdvance(radio->text()) + 40;
}

} // namespace ChooserRows
