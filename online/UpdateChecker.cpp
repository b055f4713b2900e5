/*
 * Checks a remote index for newer versions and downloads verified installers. TQVL_Update fetches
 * the index, reads one section per added item, hands each item its offered version and hash, then
 * calls its callback. TQVL_UpdateItem downloads its installer into a temporary file beside the
 * target, counting and hashing the bytes as they arrive. Only a body whose size and SHA-256 both
 * match the index replaces the target. Both classes share StartGet, so a redirect is followed only
 * when it keeps the scheme and passes the address rule. Each class also runs a whole-request timer
 * on top of Qt's transfer timeout.
 */
#include "online/UpdateChecker.h"

#include "core/folders/OwnerOnlyFiles.h"
#include "core/log/Log.h"
#include "online/SecureAddress.h"
#include "online/UpdateIndex.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxRedirects = 5;

QString ForLog(const QUrl& url) {
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
}

// A request that follows only redirects we agree to, with TLS verification left on.
QNetworkReply* StartGet(QNetworkAccessManager& manager, const QUrl& url, std::chrono::milliseconds transfer,
                        QObject* context) {
    // Responses are neither read from nor saved to the cache, so every check and download goes to
    // the network.
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt's transfer timeout ends a request that stays silent this long; the classes' own timers
    // bound the total time.
    request.setTransferTimeout(static_cast<int>(transfer.count()));
    QNetworkReply* reply = manager.get(request);
    const QString scheme = url.scheme().toLower();
    // A redirect keeps the scheme and the address rules; anything else ends the request.
    QObject::connect(reply, &QNetworkReply::redirected, context, [reply, scheme](const QUrl& target) {
        if (target.scheme().toLower() == scheme && MayFetchUpdateFrom(target)) {
            emit reply->redirectAllowed();
            return;
        }
        ::LogIt(u"Update request: redirect refused"_s, ForLog(target));
        reply->abort();
    });
    return reply;
}

// 64 hex digits, lower case (the index reader lowers them).
bool IsSha256Hex(const QString& text) {
    // Upper-case digits are refused, which matches the lower-case text that toHex produces at the
    // final comparison.
    if (text.size() != 64)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

// A transport success with any status other than 200, including another 2xx, counts as a failure.
bool RepliedOk(QNetworkReply* reply) {
    return reply->error() == QNetworkReply::NoError &&
           reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

QString ProblemOf(QNetworkReply* reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A non-200 status is reported as its number (for example "status 404") in place of Qt's error
    // text.
    if (status.isValid() && status.toInt() != 200)
        return u"status "_s + QString::number(status.toInt());
    return reply->errorString();
}

} // namespace

bool MayFetchUpdateFrom(const QUrl& url) {
    return IsSecureOrLoopbackAddress(url);
}

// ---- the item ----

TQVL_UpdateItem::TQVL_UpdateItem(UpdateNetLimits limits, QObject* parent) : QObject(parent), limits_(limits) {
    // Bounds the whole download, independently of the per-transfer silence timeout.
    whole_.setSingleShot(true);
    connect(&whole_, &QTimer::timeout, this, [this] { Abort(erDownloadFile, u"download timed out"_s); });
}

TQVL_UpdateItem::~TQVL_UpdateItem() {
    fOn_DownloadFinished = nullptr;
    // A download in flight leaves a partial temporary file, which is removed here.
    if (fNowDownload) {
        DropReply();
        temp_.close();
        QFile::remove(TempPath());
    }
}

void TQVL_UpdateItem::SetOffer(const TQVL_Version& offered, const QString& sha256) {
    fNewVersion = offered;
    sha256_ = sha256;
    // Compares the installed version with the one offered.
    fUpdateAvailable = IsUpdateAvailable(fVersion, fNewVersion);
}

void TQVL_UpdateItem::SetSaveTo(const QString& path) {
    fSaveTo = path;
    // An empty target leaves the folder untouched; a folder that does not yet exist is made
    // owner-only later, by Download.
    if (path.trimmed().isEmpty())
        return;
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir())
        MakeOwnerOnlyProgramFolder(folder);
}

void TQVL_UpdateItem::Download() {
    // A second call while downloading is ignored.
    if (fNowDownload)
        return;
    fNowDownload = true;
    fDownloadError = erNone;
    abortedWith_ = erNone;
    abortProblem_.clear();
    received_ = 0;
    hash_.reset();

    const QUrl url(fNewVersion.Url.trimmed(), QUrl::StrictMode);
    // Every early exit goes through Finish, so the busy flag is cleared and the callback always
    // runs.
    if (fSaveTo.trimmed().isEmpty() || fNewVersion.Url.trimmed().isEmpty())
        return Finish(erDownloadData, u"no target or no address"_s);
    if (!MayFetchUpdateFrom(url))
        return Finish(erDownloadData, u"address refused, not https"_s);
    // Without a believable size the download could never be accepted.
    if (fNewVersion.Size <= 0 || fNewVersion.Size > limits_.maxInstallerBytes)
        return Finish(erDownloadFileSize, u"the index gives no usable size"_s);
    // The size alone proves nothing about the bytes: without the hash nothing is fetched.
    if (!IsSha256Hex(sha256_))
        return Finish(erDownloadData, u"the index gives no usable hash"_s);

    const QString folder = QFileInfo(fSaveTo).absolutePath();
    if (!MakeOwnerOnlyProgramFolder(folder) || !QFileInfo(folder).isDir())
        return Finish(erCreateSourceFolder, u"folder not made"_s);

    // A leftover temporary file from an earlier attempt is removed before it is truncated and
    // reused.
    QFile::remove(TempPath());
    temp_.setFileName(TempPath());
    // Owner-only and never executable.
    if (!temp_.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !temp_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return Finish(erDownloadFile, u"temporary file not opened: "_s + temp_.errorString());

    if (!manager_)
        manager_ = std::make_unique<QNetworkAccessManager>();
    QNetworkReply* reply = StartGet(*manager_, url, limits_.transferTimeout, this);
    reply_ = reply;
    connect(reply, &QNetworkReply::readyRead, this, &TQVL_UpdateItem::OnReadyRead);
    connect(reply, &QNetworkReply::finished, this, &TQVL_UpdateItem::OnFinished);
    whole_.start(limits_.downloadTimeout);
}

void TQVL_UpdateItem::OnReadyRead() {
    // After an abort, later chunks are neither counted nor written.
    if (!reply_ || abortedWith_ != erNone || !reply_->isOpen())
        return;
    if (reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        // A non-200 body is drained so it never enters the hash or the file.
        reply_->readAll(); // an error page is not the installer
        return;
    }
    const QByteArray chunk = reply_->readAll();
    received_ += chunk.size();
    // Example: with an index size of 1000 and a margin of 100, the download is cut once more than
    // 1100 bytes have arrived; the exact size is checked when it ends.
    if (received_ > fNewVersion.Size + limits_.downloadMarginBytes)
        return Abort(erDownloadFileSize, u"download larger than the index says"_s);
    hash_.addData(chunk);
    if (temp_.write(chunk) != chunk.size())
        return Abort(erSaveFile, u"temporary file not written: "_s + temp_.errorString());
}

void TQVL_UpdateItem::Abort(TQVL_Error error, const QString& problem) {
    // Only the first reason is kept.
    if (abortedWith_ != erNone)
        return;
    abortedWith_ = error;
    abortProblem_ = problem;
    if (reply_)
        reply_->abort(); // finished follows
}

void TQVL_UpdateItem::OnFinished() {
    if (!reply_)
        return;
    // Reads any bytes still buffered before the reply is dropped.
    OnReadyRead();
    const bool ok = abortedWith_ == erNone && RepliedOk(reply_);
    const QString problem = abortedWith_ != erNone ? abortProblem_ : ProblemOf(reply_);
    DropReply();
    const bool flushed = temp_.flush();
    temp_.close();
    if (!ok || !flushed) {
        QFile::remove(TempPath());
        // An abort reports its own error; a good reply whose file did not flush reports
        // erSaveFile; any other failure reports erDownloadFile.
        const TQVL_Error error = abortedWith_ != erNone ? abortedWith_ : (ok ? erSaveFile : erDownloadFile);
        return Finish(error, ok ? u"temporary file not written"_s : problem);
    }
    // Both the counted bytes and the size on disk must equal the index's size.
    if (received_ != fNewVersion.Size || QFileInfo(TempPath()).size() != fNewVersion.Size) {
        QFile::remove(TempPath());
        return Finish(erDownloadFileSize, u"size differs from the index"_s);
    }
    if (QString::fromLatin1(hash_.result().toHex()) != sha256_) {
        QFile::remove(TempPath());
        return Finish(erDownloadFile, u"hash differs from the index"_s);
    }
    // The downloaded file stays as ".tmp" when the old installer cannot go.
    if (QFileInfo::exists(fSaveTo) || QFileInfo(fSaveTo).isSymLink()) {
        QFile::remove(fSaveTo);
        if (QFileInfo::exists(fSaveTo) || QFileInfo(fSaveTo).isSymLink())
            return Finish(erSaveFile, u"old installer not removed"_s);
    }
    if (!QFile::rename(TempPath(), fSaveTo) || !QFileInfo::exists(fSaveTo))
        return Finish(erSaveFile, u"installer not renamed"_s);
    Finish(erNone);
}

void TQVL_UpdateItem::DropReply() {
    whole_.stop();
    if (QNetworkReply* reply = reply_) {
        // reply_ is cleared and the signals are cut before abort, so the finished signal that
        // abort can raise does not re-enter OnFinished.
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        // Deleted later because this may run inside one of the reply's own signals.
        reply->deleteLater();
    }
}

void TQVL_UpdateItem::Finish(TQVL_Error error, const QString& problem) {
    fDownloadError = error;
    fNowDownload = false;
    if (error != erNone)
        ::LogIt(u"Update download failed: "_s + problem, fIniSection);
    if (fOn_DownloadFinished)
        fOn_DownloadFinished(this);
}

// ---- the checker ----

TQVL_Update::TQVL_Update(UpdateNetLimits limits, QObject* parent) : QObject(parent), limits_(limits) {
    whole_.setSingleShot(true);
    connect(&whole_, &QTimer::timeout, this, [this] {
        // The flag lets OnFinished report a timeout, not the generic cancel error that abort
        // leaves.
        timedOut_ = true;
        if (reply_)
            reply_->abort();
    });
}

TQVL_Update::~TQVL_Update() {
    fOn_CheckFinished = nullptr;
    whole_.stop();
    if (QNetworkReply* reply = reply_) {
        reply->disconnect(this);
        reply->abort();
        // Deleted at once: after the disconnect no slot of this object runs for the reply.
        delete reply;
    }
}

void TQVL_Update::AddItem(std::unique_ptr<TQVL_UpdateItem> fItem) {
    if (fItem)
        fItems.push_back(std::move(fItem));
}

TQVL_UpdateItem* TQVL_Update::Item(qsizetype index) const {
    // An index out of range gives nullptr.
    return index >= 0 && index < static_cast<qsizetype>(fItems.size())
               ? fItems[static_cast<size_t>(index)].get()
               : nullptr;
}

void TQVL_Update::CheckForUpdate(bool bSilence) {
    if (fActive)
        return;
    fActive = true;
    silent_ = bSilence;
    fCheckError = erNone;
    tooLarge_ = false;
    timedOut_ = false;
    const QString address = fIniUrl.trimmed();
    // An empty address ends the check with no error and no log.
    if (address.isEmpty()) {
        // Not an error: the check is not set up. Only a check the user asked for hears of it.
        fActive = false;
        if (!silent_ && fOn_CheckFinished)
            fOn_CheckFinished();
        return;
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!MayFetchUpdateFrom(url))
        return Finish(erDownloadData, u"index address refused, not https"_s);
    if (!manager_)
        manager_ = std::make_unique<QNetworkAccessManager>();
    QNetworkReply* reply = StartGet(*manager_, url, limits_.transferTimeout, this);
    reply_ = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // total is -1 while the length is unknown; the flag makes the abort happen once.
        if ((received > MaxUpdateIndexBytes || total > MaxUpdateIndexBytes) && !tooLarge_ && reply_) {
            tooLarge_ = true;
            reply_->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &TQVL_Update::OnFinished);
    whole_.start(limits_.checkTimeout);
}

void TQVL_Update::OnFinished() {
    QNetworkReply* reply = reply_;
    if (!reply)
        return;
    whole_.stop();
    reply_ = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    // The flags are tested before the status, because an aborted reply would otherwise show only a
    // cancel error.
    if (tooLarge_)
        return Finish(erDownloadData, u"index too large"_s);
    if (timedOut_)
        return Finish(erDownloadData, u"index request timed out"_s);
    if (!RepliedOk(reply))
        return Finish(erDownloadData, ProblemOf(reply));
    const QByteArray bytes = reply->readAll();
    if (bytes.size() > MaxUpdateIndexBytes)
        return Finish(erDownloadData, u"index too large"_s);

    // Sections are collected in the items' order, and the entries are matched back to the items by
    // index.
    QStringList sections;
    for (const auto& item : fItems)
        sections.append(item->IniSection());
    const UpdateIndexRead read = ReadUpdateIndex(bytes, sections);
    for (size_t i = 0; i < fItems.size(); ++i) {
        const UpdateIndexEntry& entry = read.entries[static_cast<qsizetype>(i)];
        fItems[i]->SetOffer(entry.version, entry.sha256);
    }
    // Success needs at least one key the index reader knows; the problem text is logged only when
    // the check fails.
    Finish(read.anyKnownKey ? erNone : erDownloadData, u"no known key in the index"_s);
}

void TQVL_Update::Finish(TQVL_Error error, const QString& problem) {
    fCheckError = error;
    fActive = false;
    if (error != erNone)
        ::LogIt(u"Version check failed: "_s + problem);
    // A check the user asked for always calls back; a silent one calls back only on success when
    // some item offers an update that wanted_ accepts, or any available update when wanted_ is
    // unset.
    bool offer = !silent_;
    if (silent_ && error == erNone) {
        for (const auto& item : fItems)
            offer = offer || (item->UpdateAvailable() && (!wanted_ || wanted_(*item)));
    }
    if (offer && fOn_CheckFinished)
        fOn_CheckFinished();
}
