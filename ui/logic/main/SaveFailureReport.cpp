/*
 * Marks each file failing or saved, and tells of a failure only once until both files save again.
 */
#include "ui/logic/main/SaveFailureReport.h"

bool SaveFailureReport::Failed(File file, const QString& reason) {
    (file == File::Database ? databaseFailing_ : settingsFailing_) = true;
    reason_ = reason;
    if (told_)
        return false;
    told_ = true;
    return true;
}

void SaveFailureReport::Saved(File file) {
    (file == File::Database ? databaseFailing_ : settingsFailing_) = false;
    if (!Failing())
        told_ = false;
}
