#pragma once

#include <QString>

// Whether the user is told that the data are not reaching the disk. A save that fails says so
// once, with its reason, however many saves fail after it; once every file saves again, the
// next failure is told again. While a file fails, its save is tried again every few seconds.
class SaveFailureReport {
public:
    enum class File { Database, SettingsFile };

    // How soon a failed save is tried again: room made on a full disk takes the data within
    // seconds, not at the next two-minute save, and a kill meanwhile loses no more than that.
    static constexpr int RetryIntervalMs = 3000;

    // A save of `file` failed: true when the user is to be told now.
    bool Failed(File file, const QString& reason);
    // A save of `file` succeeded.
    void Saved(File file);

    bool Failing() const { return databaseFailing_ || settingsFailing_; }
    // Whether the last save of `file` failed, so it is to be tried again.
    bool Failing(File file) const { return file == File::Database ? databaseFailing_ : settingsFailing_; }
    // The reason of the newest failure.
    const QString& Reason() const { return reason_; }

private:
    bool databaseFailing_ = false;
    bool settingsFailing_ = false;
    bool told_ = false;
    QString reason_;
};
