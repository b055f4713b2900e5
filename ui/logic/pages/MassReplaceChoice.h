#pragma once

#include "ui/logic/pages/DialogState.h"

#include <QString>
#include <QStringList>

// The mass-replace page's choice: which client (kind 25) or category (kind 26) replaces which in
// all tasks. The identifiers outlive the page while a chooser is open over it; only a first
// opening clears them.
class MassReplaceChoice {
public:
    enum class Side { Source, Target };

    // What the client or category chooser is opened with for one side.
    struct ChooserRequest {
        int returnMode = 0; // 2 client source, 3 client target, 4 category source, 5 category target
        bool isClient = true;
        QString current;      // preselected
        QStringList excluded; // the other side's choice, so both sides cannot be the same item
    };

    void Clear();

    // The side's identifier in the tree of `kind`.
    const QString& Identifier(int kind, Side side) const;
    // Both sides chosen and different: the replacement may run.
    bool Ready(int kind) const;
    // Both sides hold the same identifier (both empty counts as the same).
    bool SameOnBothSides(int kind) const;

    ChooserRequest ChooserFor(int kind, Side side) const;
    // Keeps what a chooser opened with `returnMode` (2 to 5) chose; an empty choice keeps the
    // earlier one. False for any other mode.
    bool StoreChosen(int returnMode, const QString& uid);

    // Replaces the source by the target in every task of the store and tells the count in a
    // popup; the count, or -1 when the choice is not ready.
    int Apply(int kind) const;

    QString fMassClient1;
    QString fMassClient2;
    QString fMassCategory1;
    QString fMassCategory2;
};
