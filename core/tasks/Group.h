#pragma once

#include "core/tasks/ColorLabel.h"

#include <QString>

#include <cstdint>

class TZB_Main;
extern TZB_Main* TaskStore;

// A section of the list view or a column of the board. The store owns the groups; the list and
// the board keep their own widgets for each group.
class TZB_Group {
public:
    // Blue block colours with colour lcNone, empty title, not closed.
    TZB_Group() = default;
    TZB_Group(const TZB_Group&) = delete;
    TZB_Group& operator=(const TZB_Group&) = delete;

    // Makes a group and appends it to the store's groups; an empty nUID gets a new identifier no
    // group has, the colour name "random" one of the ten colours. nullptr without a store.
    static TZB_Group* CreateFast(const QString& nUID, const QString& nTitle, const QString& nColor,
                                 bool bClosedOnStart, TZB_Main* store = TaskStore);

    TLabelColors fColor = lcNone;
    std::uint32_t fColorBlock = 0xFF0079BF; // left block of its open tasks
    std::uint32_t fColorGroup = 0xFF0067A3; // darker: left block of its completed tasks
    QString fTitle;                         // at most 50 characters; empty for the default group
    QString fColorString = QStringLiteral("blue");
    QString fUID;
    bool fClosed = false;
    bool fClosedOnStart = false;

    // Name, colour and both block colours from the colour name (exact, lower case); any other
    // name gives "none" with black blocks.
    void SetColor(const QString& nColor);
    // Cut to 50 characters, no dots.
    void SetTitle(const QString& nTitle);
};

// The ten colour names a group can have, in the order "random" picks from.
inline constexpr int GroupColorCount = 10;
QString GroupColorName(int index);
