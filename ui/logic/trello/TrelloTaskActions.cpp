/*
 * Turns tasks and Trello cards into the choices, editor views and write-back requests the UI
 * needs. Every write-back starts from WriteBackOf, which fills in the task's UID and the card UID
 * from the task's link; a public helper then sets one flagged field: the title, the due date or
 * the card's whole label list. Label edits change the task and the card in place together: the
 * task's colour labels in fLabColors, and the card's colours in ZB_Labels and label IDs in Labels.
 * A board label maps to a colour label through its ZB_Label colour, and LabelPack, when present,
 * supplies pill colours and fallback titles.
 */
#include "ui/logic/trello/TrelloTaskActions.h"

#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "ui/logic/pages/LabelPatternMarks.h"

bool CreateCardsOffered(const QList<TZB_Task*>& selected, bool signedIn) {
    if (!signedIn || selected.isEmpty())
        return false;
    // Several tasks are always offered; a single task is offered only when its link type is not
    // Trello. The empty check above keeps first() valid.
    return selected.size() > 1 || selected.first()->fLinkType != lnk_Trello;
}

QList<ChoiceItem> TrelloSyncBoardItems(const QList<TTrelloBoard>& boards) {
    QList<ChoiceItem> items;
    for (const TTrelloBoard& board : boards) {
        // Only boards marked for active sync are listed. Each item's UID pairs the board ID with
        // its title.
        if (board.ActiveSync)
            items.append({board.Title, TrelloBoardChoiceImage, TZB_SimpleUID{board.ID, board.Title}});
    }
    return items;
}

namespace {

TTrelloWrite WriteBackOf(const TZB_Task& task) {
    TTrelloWrite write;
    write.TaskUID = task.fUID;
    // The task's fLink serves as the card UID. The write carries no change until a caller sets one
    // of its flags.
    write.CardUID = task.fLink;
    return write;
}

TTrelloWrite LabelsWriteBack(const TZB_Task& task, const TTrelloCard& card) {
    TTrelloWrite write = WriteBackOf(task);
    write.SetLabels = true;
    // Sends the card's entire list of label IDs, so callers must update card.Labels before
    // building this.
    write.LabelIDs = card.Labels;
    return write;
}

} // namespace

TTrelloWrite TitleWriteBack(const TZB_Task& task, const QString& title) {
    TTrelloWrite write = WriteBackOf(task);
    write.TitleSet = true;
    write.TitleString = title;
    return write;
}

TTrelloWrite DueWriteBack(const TZB_Task& task, DateTime due) {
    TTrelloWrite write = WriteBackOf(task);
    write.PlanToCompleteSet = true;
    write.PlanToCompleteDT = due;
    return write;
}

std::optional<TTrelloWrite> PlanWriteBack(const TZB_Task& task, const TTrelloCard* card) {
    // With no card, or with due dates already equal, there is nothing to send. Otherwise the
    // task's plan date goes out as the card's new due date.
    if (!card || card->DateDue == task.fPlanToComplete)
        return std::nullopt;
    return DueWriteBack(task, task.fPlanToComplete);
}

std::vector<std::unique_ptr<TZB_CheckList>> CheckListsFromTrello(const QList<TrelloCheckListReply>& replies) {
    std::vector<std::unique_ptr<TZB_CheckList>> lists;
    // One check list per reply, in reply order; each list's items keep their reply order and done
    // state.
    lists.reserve(static_cast<std::size_t>(replies.size()));
    for (const TrelloCheckListReply& reply : replies) {
        auto list = std::make_unique<TZB_CheckList>();
        list->ID = reply.id;
        list->SetTitle(reply.title);
        for (const TrelloCheckItemReply& itemReply : reply.items) {
            auto item = std::make_unique<TZB_CheckItem>();
            item->ID = itemReply.id;
            item->SetTitle(itemReply.title);
            item->IsChecked = itemReply.done;
            list->Items.push_back(std::move(item));
        }
        lists.push_back(std::move(list));
    }
    return lists;
}

namespace {

std::uint32_t PillColor(TLabelColors color) {
    // The loaded label pack's block colour for this colour wins. Without a pack, or without a
    // match in it, the base colour block is used.
    const TZB_ColorLabel* colorLabel = LabelPack ? LabelPack->ByColor(color) : nullptr;
    return colorLabel ? colorLabel->ColorBlock : BaseColorBlock(color);
}

const TTrelloLabels* BoardLabelOf(const TTrelloBoard& board, TLabelColors color) {
    for (const TTrelloLabels& label : board.Labels) {
        // The first board label mapped to the colour is returned, so a later board label with the
        // same colour is never found here.
        if (label.ZB_Label == color)
            return &label;
    }
    return nullptr;
}

bool Carries(const TZB_Task& task, TLabelColors color) {
    for (const TZB_ColorLabel* label : task.fLabColors) {
        // Null entries in fLabColors are skipped.
        if (label && label->Color == color)
            return true;
    }
    return false;
}

} // namespace

EditorTrelloCard EditorCardOf(const TTrelloCard& card, const TTrelloBoard* board) {
    EditorTrelloCard shown;
    shown.due = card.DateDue;
    // Without a board the due date still shows but no pills do, because label titles and colours
    // come from the board.
    if (!board)
        return shown;
    for (const TTrelloLabels& label : board->Labels) {
        // The loop walks the board's labels, not the card's. Pills therefore follow board order,
        // and card label IDs the board does not know are never shown.
        if (!card.Labels.contains(label.ID))
            continue;
        shown.labels.append({label.Title, PillColor(label.ZB_Label)});
    }
    return shown;
}

std::optional<TTrelloWrite> TakeLabelOffCard(TZB_Task& task, TTrelloCard& card, const TTrelloBoard& board,
                                             int pill) {
    int index = -1;
    for (const TTrelloLabels& label : board.Labels) {
        // index counts only the board labels the card carries, so it matches the pill positions
        // from EditorCardOf. Because of short-circuiting, ++index runs only after contains()
        // passes. Example: board labels A, B, C, with the card carrying A and C: pill 0 is A and
        // pill 1 is C.
        if (!card.Labels.contains(label.ID) || ++index != pill)
            continue;
        const std::uint32_t color = PillColor(label.ZB_Label);
        for (qsizetype i = 0; i < task.fLabColors.size(); ++i) {
            // The task's label is matched by block colour, not by colour value, and only the first
            // match is removed.
            if (task.fLabColors[i] && task.fLabColors[i]->ColorBlock == color) {
                task.fLabColors.removeAt(i);
                break;
            }
        }
        // removeOne drops a single colour entry, whereas removeAll drops every copy of the label
        // ID.
        card.ZB_Labels.removeOne(label.ZB_Label);
        card.Labels.removeAll(label.ID);
        return LabelsWriteBack(task, card);
    }
    // Reached when pill is negative or past the last pill, or when the card carries none of the
    // board's labels.
    return std::nullopt;
}

QList<CardLabelChoice> CardLabelChoices(const TZB_Task& task, const TTrelloBoard& board) {
    QList<CardLabelChoice> choices;
    for (TLabelColors color : LabelPatternColors) {
        const TTrelloLabels* label = BoardLabelOf(board, color);
        // Skips colours the board has no label for and colours the task already carries. Choices
        // follow the order of LabelPatternColors.
        if (!label || Carries(task, color))
            continue;
        QString title = label->Title;
        if (title.isEmpty()) {
            // A board label without a name is offered by its colour's name.
            const TZB_ColorLabel* colorLabel = LabelPack ? LabelPack->ByColor(color) : nullptr;
            if (colorLabel)
                title = colorLabel->UserTitle.isEmpty() ? colorLabel->Title : colorLabel->UserTitle;
        }
        choices.append({color, title});
    }
    return choices;
}

QList<CardLabelChoice> OwnLabelChoices(const TZB_Task& task) {
    QList<CardLabelChoice> choices;
    for (TLabelColors color : LabelPatternColors) {
        const TZB_ColorLabel* label = LabelPack ? LabelPack->ByColor(color) : nullptr;
        if (!label || Carries(task, color))
            continue;
        // The user's title of the label is preferred over the pack's title.
        choices.append({color, label->UserTitle.isEmpty() ? label->Title : label->UserTitle});
    }
    return choices;
}

std::optional<TTrelloWrite> PutLabelOnCard(TZB_Task& task, TTrelloCard& card, const TTrelloBoard& board,
                                           TLabelColors color) {
    TZB_ColorLabel* colorLabel = LabelPack ? LabelPack->ByColor(color) : nullptr;
    // The task gets the colour label even when the board has no matching label. The pointer check
    // keeps the label from being added twice.
    if (colorLabel && !task.fLabColors.contains(colorLabel))
        task.fLabColors.append(colorLabel);
    const TTrelloLabels* label = BoardLabelOf(board, color);
    // When the board has no such label, the card is left as it is and nothing is sent, although
    // the task may already have gained the colour label above.
    if (!label)
        return std::nullopt;
    // Both guards keep repeated calls from adding duplicates, so the write-back's label list stays
    // free of repeats.
    if (!card.ZB_Labels.contains(color))
        card.ZB_Labels.append(color);
    if (!card.Labels.contains(label->ID))
        card.Labels.append(label->ID);
    return LabelsWriteBack(task, card);
}
