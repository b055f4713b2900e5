/*
 * Holds the client or category pair chosen for a mass replacement across chooser round trips.
 * ChooserFor tells a chooser which return mode to answer with, and StoreChosen files that answer
 * in the matching slot. Apply runs the replacement once both sides are set and differ. Any kind
 * other than the client kind is treated as the category kind.
 */
#include "ui/logic/pages/MassReplaceChoice.h"

#include "core/store/Notifier.h"
#include "core/store/TaskStore.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"

namespace {

// The return modes tie each chooser answer to one of the four slots, so ChooserFor and StoreChosen
// must agree on them.
constexpr int kClientSourceMode = 2;
constexpr int kClientTargetMode = 3;
constexpr int kCategorySourceMode = 4;
constexpr int kCategoryTargetMode = 5;
constexpr int kPopupIcon = 0;

bool IsClientKind(int kind) {
    return kind == DialogKinds::MassReplaceClient;
}

} // namespace

void MassReplaceChoice::Clear() {
    fMassClient1.clear();
    fMassClient2.clear();
    fMassCategory1.clear();
    fMassCategory2.clear();
}

const QString& MassReplaceChoice::Identifier(int kind, Side side) const {
    if (IsClientKind(kind))
        return side == Side::Source ? fMassClient1 : fMassClient2;
    return side == Side::Source ? fMassCategory1 : fMassCategory2;
}

bool MassReplaceChoice::SameOnBothSides(int kind) const {
    return Identifier(kind, Side::Source) == Identifier(kind, Side::Target);
}

bool MassReplaceChoice::Ready(int kind) const {
    return !Identifier(kind, Side::Source).isEmpty() && !Identifier(kind, Side::Target).isEmpty() &&
           !SameOnBothSides(kind);
}

MassReplaceChoice::ChooserRequest MassReplaceChoice::ChooserFor(int kind, Side side) const {
    ChooserRequest request;
    request.isClient = IsClientKind(kind);
    const bool source = side == Side::Source;
    if (request.isClient)
        request.returnMode = source ? kClientSourceMode : kClientTargetMode;
    else
        request.returnMode = source ? kCategorySourceMode : kCategoryTargetMode;
    request.current = Identifier(kind, side);
    // The other side's choice is excluded so that the chooser cannot offer the same item for both
    // sides; an empty other side excludes nothing.
    const QString& other = Identifier(kind, source ? Side::Target : Side::Source);
    if (!other.isEmpty())
        request.excluded.append(other);
    return request;
}

bool MassReplaceChoice::StoreChosen(int returnMode, const QString& uid) {
    QString* slot = nullptr;
    switch (returnMode) {
    case kClientSourceMode:
        slot = &fMassClient1;
        break;
    case kClientTargetMode:
        slot = &fMassClient2;
        break;
    case kCategorySourceMode:
        slot = &fMassCategory1;
        break;
    case kCategoryTargetMode:
        slot = &fMassCategory2;
        break;
    default:
        return false;
    }
    // A known mode with an empty uid still returns true, so the caller treats the answer as
    // handled even though the slot keeps its earlier value.
    if (!uid.isEmpty())
        *slot = uid;
    return true;
}

int MassReplaceChoice::Apply(int kind) const {
    // Also returns -1 when no store exists, and then shows no popup.
    if (!Ready(kind) || !TaskStore)
        return -1;
    const bool isClient = IsClientKind(kind);
    const int count =
        TaskStore->ReplaceCategory(isClient, Identifier(kind, Side::Source), Identifier(kind, Side::Target));
    CurrentNotifier().New_Simple(isClient ? lng_frmDlg_TitleReplaceClient : lng_frmDlg_TitleReplaceCategory,
                                 FormatText(lng_frmNotify_ReplacingInTasks, {count}), kPopupIcon);
    return count;
}
