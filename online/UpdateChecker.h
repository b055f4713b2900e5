#pragma once

#include "core/update/UpdateSeam.h"
#include "online/UpdateVersion.h"

#include <QCryptographicHash>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

// How long the version check and a download may take, and how far a download may run past the
// size the index gives.
struct UpdateNetLimits {
    std::chrono::milliseconds transferTimeout{30000};    // no byte for this long ends a request
    std::chrono::milliseconds checkTimeout{30000};       // the whole index request
    std::chrono::milliseconds downloadTimeout{1800000};  // a whole installer download
    qint64 downloadMarginBytes = 64 * 1024;              // past Size + margin the download stops
    qint64 maxInstallerBytes = 2LL * 1024 * 1024 * 1024; // a larger "Size" is not believed
};

// https only; plain http only to a loopback host (the tests' fake server).
bool MayFetchUpdateFrom(const QUrl& url);

// One updatable item: its installed version, what the index offers, and the download of the
// installer to a fixed file. Network calls run on the thread that owns the item, without an
// inner event loop; the end of a download is reported through On_DownloadFinished.
class TQVL_UpdateItem final : public QObject, public UpdateItemSeam {
public:
    explicit TQVL_UpdateItem(UpdateNetLimits limits = {}, QObject* parent = nullptr);
    ~TQVL_UpdateItem() override;

    void SetVersion(const QString& nValue) { fVersion.SetFromString(nValue); }
    const TQVL_Version& Version() const { return fVersion; }
    const TQVL_Version& NewVersion() const { return fNewVersion; }
    void SetIniSection(const QString& section) { fIniSection = section; }
    const QString& IniSection() const { return fIniSection; }
    // Also tightens the folder of `path` when an earlier version left it open to others (it is
    // named at every start); a folder that is not there is not made.
    void SetSaveTo(const QString& path);
    bool NowDownload() const { return fNowDownload; }
    void SetOn_DownloadFinished(std::function<void(TQVL_UpdateItem*)> handler) {
        fOn_DownloadFinished = std::move(handler);
    }

    // What the last check found (the checker sets it).
    void SetOffer(const TQVL_Version& offered, const QString& sha256);

    // UpdateItemSeam
    bool UpdateAvailable() const override { return fUpdateAvailable; }
    QString NewVersionText() const override { return fNewVersion.GetTextVersion(); }
    DateTime NewVersionDate() const override { return fNewVersion.DT; }
    TQVL_Error DownloadError() const override { return fDownloadError; }
    QString SaveTo() const override { return fSaveTo; }
    // Unless a download runs: fetch the offered installer into SaveTo + ".tmp", and only when it
    // is whole and matches the index's size and hash, put it in place of SaveTo. An offer without
    // a hash is not fetched. The folder is made private to the user.
    void Download() override;

private:
    QString TempPath() const { return fSaveTo + QStringLiteral(".tmp"); }
    void OnReadyRead();
    void OnFinished();
    void Finish(TQVL_Error error, const QString& problem = QString());
    void Abort(TQVL_Error error, const QString& problem);
    void DropReply();

    TQVL_Version fVersion;
    TQVL_Version fNewVersion;
    QString fIniSection;
    bool fUpdateAvailable = false;
    QString fSaveTo;
    bool fNowDownload = false;
    TQVL_Error fDownloadError = erNone;
    std::function<void(TQVL_UpdateItem*)> fOn_DownloadFinished;

    UpdateNetLimits limits_;
    QString sha256_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    QPointer<QNetworkReply> reply_;
    QFile temp_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    qint64 received_ = 0;
    TQVL_Error abortedWith_ = erNone;
    QString abortProblem_;
    QTimer whole_;
};

// The version checker: reads the update index and tells each item what is offered. One check at
// a time, on the owning thread, without an inner event loop; its end is reported through
// On_CheckFinished (always for a check the user asked for; for a silent one only when an item
// the user wants has an update).
class TQVL_Update final : public QObject, public UpdateCheckerSeam {
public:
    explicit TQVL_Update(UpdateNetLimits limits = {}, QObject* parent = nullptr);
    ~TQVL_Update() override;

    // The checker owns its items, in the order added; a null item is ignored.
    void AddItem(std::unique_ptr<TQVL_UpdateItem> fItem);
    TQVL_UpdateItem* Item(qsizetype index) const;
    // The index address; empty means no check is made.
    void SetIniUrl(const QString& url) { fIniUrl = url; }
    const QString& IniUrl() const { return fIniUrl; }
    bool Active() const { return fActive; }
    void SetOn_CheckFinished(std::function<void()> handler) { fOn_CheckFinished = std::move(handler); }
    // Which items a silent check may offer; without it every item counts.
    void SetWanted(std::function<bool(const TQVL_UpdateItem&)> wanted) { wanted_ = std::move(wanted); }

    // UpdateCheckerSeam
    TQVL_Error CheckError() const override { return fCheckError; }
    bool IsSetUp() const override { return !fIniUrl.trimmed().isEmpty(); }
    void CheckForUpdate(bool bSilence) override;
    // The first and second items: the application and its beta build.
    UpdateItemSeam* ItemApp() const override { return Item(0); }
    UpdateItemSeam* ItemBeta() const override { return Item(1); }

private:
    void OnFinished();
    void Finish(TQVL_Error error, const QString& problem = QString());

    bool fActive = false;
    std::vector<std::unique_ptr<TQVL_UpdateItem>> fItems;
    QString fIniUrl;
    TQVL_Error fCheckError = erNone;
    std::function<void()> fOn_CheckFinished;

    UpdateNetLimits limits_;
    std::function<bool(const TQVL_UpdateItem&)> wanted_;
    bool silent_ = false;
    bool tooLarge_ = false;
    bool timedOut_ = false;
    std::unique_ptr<QNetworkAccessManager> manager_;
    QPointer<QNetworkReply> reply_;
    QTimer whole_;
};
