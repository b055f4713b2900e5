/*
 * Turns the identifier a combo page chose into the object it names, and lists the second box of
 * the two-combo Trello page. Lookups go through the global task store and the global Trello choice
 * source, and when either is absent the result is empty rather than a failure.
 */
#include "ui/logic/pages/ChoicePageResults.h"

#include "core/store/TaskStore.h"
#include "core/trello/TrelloChoiceSource.h"

#include <optional>

namespace {

constexpr int kListImage = 66;
constexpr int kLabelImage = 34;

// A null pointer from a lookup leaves the result not found.
template <typename T> ChoiceResult Found(T* object) {
    if (!object)
        return {};
    return {DialogObject(object), true};
}

// Trello records come back as optional values and are kept by value in the result.
ChoiceResult Found(const std::optional<TZB_SimpleUID>& record) {
    if (!record)
        return {};
    return {DialogObject(*record), true};
}

} // namespace

ChoiceResult OneComboResult(int kind, const QString& uid) {
    switch (kind) {
    case DialogKinds::MoveToGroup:
    case DialogKinds::GroupRule:
        return TaskStore ? Found(TaskStore->GetGroupByUID(uid)) : ChoiceResult{};
    case DialogKinds::MoveAttempt:
        return TaskStore ? Found(TaskStore->GetTaskByUID(uid)) : ChoiceResult{};
    case DialogKinds::TrelloBoardTrigger:
        return TrelloChoices ? Found(TrelloChoices->FindBoardByID(uid)) : ChoiceResult{};
    default:
        return {};
    }
}

ChoiceResult TwoComboResult(int kind, const QString& uid) {
    // Both kinds here look up Trello, so without the source nothing is found.
    if (!TrelloChoices)
        return {};
    switch (kind) {
    case DialogKinds::TrelloListTrigger:
        return Found(TrelloChoices->FindListByID(uid));
    case DialogKinds::TrelloLabelTrigger:
        return Found(TrelloChoices->FindLabelByID(uid));
    default:
        return {};
    }
}

QList<ChoiceItem> TrelloSecondBoxItems(int kind, const QString& boardID, const QStringList& excluded) {
    QList<ChoiceItem> items;
    // The board must still be known before its lists or labels are read.
    if (!TrelloChoices || !TrelloChoices->FindBoardByID(boardID))
        return items;
    // Card creation offers the same lists as the list trigger.
    if (kind == DialogKinds::TrelloListTrigger || kind == DialogKinds::CreateCards) {
        for (const TrelloListRecord& list : TrelloChoices->BoardLists(boardID))
            if (!excluded.contains(list.id))
                items.append({list.title, kListImage, TZB_SimpleUID::CreateFast(list.id, list.title)});
    } else if (kind == DialogKinds::TrelloLabelTrigger) {
        for (const TrelloLabelRecord& label : TrelloChoices->BoardLabels(boardID)) {
            if (excluded.contains(label.id))
                continue;
            // A label without a title goes by its colour's name.
            const QString text =
                label.title.isEmpty() ? TrelloChoices->GetColorLabelString(label.color) : label.title;
            // The shown text also becomes the record's title, so a label named by its colour keeps
            // that name.
            items.append({text, kLabelImage, TZB_SimpleUID::CreateFast(label.id, text)});
        }
    }
    return items;
}
