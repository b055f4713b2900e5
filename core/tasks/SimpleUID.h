#pragma once

#include <QMetaType>
#include <QString>

// An identifier with its shown title: the data of chooser rows and combo items.
struct TZB_SimpleUID {
    QString UID;
    QString Title;

    static TZB_SimpleUID CreateFast(const QString& nUID, const QString& nTitle) { return {nUID, nTitle}; }

    bool operator==(const TZB_SimpleUID&) const = default;
};

Q_DECLARE_METATYPE(TZB_SimpleUID)
