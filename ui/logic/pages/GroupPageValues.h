#pragma once

#include <QString>

class QRandomGenerator;
class TZB_Group;

// What the group page shows when it opens and hands to the dispatcher when it is confirmed.
struct GroupPageValues {
    QString title;
    QString color; // one of the ten colour names
    bool closedOnStart = false;
    bool operator==(const GroupPageValues&) const = default;
};

// A new group (`edited` null): the new-group title, a colour drawn from `random`, not collapsed.
// An edited group: its title, its colour ("blue" when it has none of the ten) and its flag.
GroupPageValues GroupPageOpening(const TZB_Group* edited, QRandomGenerator& random);

// One of the ten colour names, each with the same chance.
QString RandomGroupColor(QRandomGenerator& random);

// The colour the page marks for a group's colour name: "blue" for "none" or any name that is not
// one of the ten.
QString GroupColorShown(const QString& colorName);

// A title of blanks alone names nothing; any other title is taken as typed.
bool GroupTitleAccepted(const QString& title);

// The result slots as the page closes: after the first button the values go on as typed;
// any other close confirms nothing.
void WriteGroupPageResults(const QString& button, const GroupPageValues& values);
