#pragma once

#include "core/tasks/CheckList.h"
#include "core/tasks/Task.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

// Check lists written as text for tables: "Home: milk bread* | Work: mail" is the list "Home"
// with the items "milk" and "bread" (ticked) and the list "Work" with "mail"; "Empty:" is a list
// without items.
namespace checklist_text {

inline void Fill(TZB_Task& task, const QString& text) {
    task.ClearCheckLists();
    for (const QString& part : text.split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(u':');
        auto list = std::make_unique<TZB_CheckList>();
        list->SetTitle(part.left(colon).trimmed());
        for (const QString& word : part.mid(colon + 1).split(u' ', Qt::SkipEmptyParts)) {
            auto item = std::make_unique<TZB_CheckItem>();
            item->IsChecked = word.endsWith(u'*');
            item->SetTitle(item->IsChecked ? word.chopped(1) : word);
            list->Items.push_back(std::move(item));
        }
        task.fCheckLists.push_back(std::move(list));
    }
    task.ChkLst_UpdateValue(false, true, false, 0);
}

inline QString Describe(const TZB_Task& task) {
    QStringList parts;
    for (const auto& list : task.fCheckLists) {
        QString part = list->Title() + u':';
        for (const auto& item : list->Items) {
            part += u' ' + item->Title();
            if (item->IsChecked)
                part += u'*';
        }
        parts << part;
    }
    return parts.join(u" | ");
}

inline TZB_CheckList* List(const TZB_Task& task, const QString& title) {
    for (const auto& list : task.fCheckLists)
        if (list->Title() == title)
            return list.get();
    return nullptr;
}

inline TZB_CheckItem* Item(const TZB_Task& task, const QString& title) {
    for (const auto& list : task.fCheckLists)
        for (const auto& item : list->Items)
            if (item->Title() == title)
                return item.get();
    return nullptr;
}

} // namespace checklist_text

#ifndef ZB_TESTS_QSTRING_PRINTER
#define ZB_TESTS_QSTRING_PRINTER
// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
#endif
