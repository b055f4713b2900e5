/*
 * Builds the group page's opening values and writes its confirmed values into the shared dialog
 * result slots. GroupColorShown falls back to "blue" for any name outside the colour list.
 * WriteGroupPageResults always sets DialogResultOK first, then decides whether the other slots
 * change.
 */
#include "ui/logic/pages/GroupPageValues.h"

#include "core/tasks/Group.h"
#include "lang/LangTexts.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/pages/TextValueCheck.h"

#include <QRandomGenerator>

GroupPageValues GroupPageOpening(const TZB_Group* edited, QRandomGenerator& random) {
    if (!edited)
        return {lng_Group_NewGroupTitle, RandomGroupColor(random), false};
    return {edited->fTitle, GroupColorShown(edited->fColorString), edited->fClosedOnStart};
}

QString RandomGroupColor(QRandomGenerator& random) {
    return GroupColorName(random.bounded(GroupColorCount));
}

QString GroupColorShown(const QString& colorName) {
    for (int i = 0; i < GroupColorCount; ++i) {
        if (GroupColorName(i) == colorName)
            return colorName;
    }
    // A stored name that no index of GroupColorName produces, an empty one included, is shown as
    // blue.
    return QStringLiteral("blue");
}

bool GroupTitleAccepted(const QString& title) {
    return CheckTextValue(title, {}, true) == TextValueProblem::None;
}

void WriteGroupPageResults(const QString& button, const GroupPageValues& values) {
    // On any button but "1", only the OK flag is written, and the text slots keep whatever they
    // held before.
    DialogResultOK = button == QLatin1StringView("1");
    if (!DialogResultOK)
        return;
    DialogResultText = values.title;
    DialogResultText2 = values.color;
    DialogGroupClosedOnStart = values.closedOnStart;
}
