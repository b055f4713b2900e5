#include "online/UpdateChecker.h"
#include "tests/support/FakeUpdateServer.h"
#include "tests/support/TestApplication.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Behaviour = FakeUpdateServer::Behaviour;

// 16 bytes repeated 100 times gives a 1600-byte body, so Size values of 1599 or 1601 in the tables
// miss it by exactly one byte.
const QByteArray kInstaller = QByteArray("installer bytes ").repeated(100);
// The hex digits are upper case here, while the index reader lower-cases hashes. A match therefore
// shows that the comparison does not depend on letter case.
const QByteArray kInstallerHashLine =
    "Sha256=" + QCryptographicHash::hash(kInstaller, QCryptographicHash::Sha256).toHex().toUpper() + "\n";

// Listed as the first base so the core application exists before ::testing::Test and every fixture
// member, including the checker, are constructed. Bases are built in declaration order and members
// after them.
struct CoreApplicationFirst {
    CoreApplicationFirst() { EnsureCoreApplication(); }
};

// A checker with the application and beta items against the fake server, with short timeouts.
class UpdateCheckerTest : public CoreApplicationFirst, public ::testing::Test {
protected:
    // These limits are kept well under RunUntil's 10-second guard, so hanging and endless routes
    // end through the checker's own timeouts rather than the guard.
    static UpdateNetLimits ShortLimits() {
        UpdateNetLimits limits;
        limits.transferTimeout = 300ms;
        limits.checkTimeout = 1500ms;
        limits.downloadTimeout = 1500ms;
        limits.downloadMarginBytes = 1024;
        return limits;
    }

    // Items are added in this order, so Item(0) is the Application item and Item(1) the Beta item,
    // as App() and Beta() expect. The Update folder is not created here; the download tests rely
    // on the download making it.
    UpdateCheckerTest() : checker(ShortLimits()) {
        const std::pair<QString, QString> items[] = {{u"Application"_s, u"App.exe"_s},
                                                     {u"Beta"_s, u"Beta.exe"_s}};
        for (const auto& [section, file] : items) {
            auto item = std::make_unique<TQVL_UpdateItem>(ShortLimits());
            item->SetVersion(u"2.12.3.4"_s);
            item->SetIniSection(section);
            item->SetSaveTo(dir.filePath(u"Update/"_s + file));
            // Captures this, so the counters must outlive the checker. Being declared after them,
            // the checker is destroyed first.
            item->SetOn_DownloadFinished([this](TQVL_UpdateItem*) { ++downloadsFinished; });
            checker.AddItem(std::move(item));
        }
        // Each check must report through this callback exactly once, or not at all for silent
        // checks, as the tests count it.
        checker.SetOn_CheckFinished([this] { ++checksFinished; });
        checker.SetIniUrl(server.Url("/zorbatik/zorbatik.ini"));
    }

    TQVL_UpdateItem& App() { return *checker.Item(0); }
    TQVL_UpdateItem& Beta() { return *checker.Item(1); }

    // Runs the event loop until `done` holds; a guard ends a test that would wait for ever.
    template <typename Done> static bool RunUntil(Done done) {
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        guard.start(10000);
        poll.start(5);
        // If done already holds, the loop is not entered at all. Otherwise the 5 ms poll or the
        // guard ends it.
        if (!done())
            loop.exec();
        // Re-evaluated after the loop, so a guard timeout yields false and the caller's ASSERT
        // fails instead of the test hanging.
        return done();
    }

    // An ASSERT inside a void helper returns only from the helper; the calling test continues
    // after a failed wait.
    void Check(bool silent = false) {
        checker.CheckForUpdate(silent);
        ASSERT_TRUE(RunUntil([this] { return !checker.Active(); }));
    }

    void Index(const QByteArray& text) { server.SetRoute("/zorbatik/zorbatik.ini", 200, text); }

    // An offer of kInstaller with its hash unless another hash line is given.
    QByteArray AppIndex(qint64 size, const QByteArray& hashLine = kInstallerHashLine) const {
        return "[Application]\nVersion=2.12.3.5\nDate=05032024\nSize=" + QByteArray::number(size) +
               "\nFileUrl=" + server.Url("/app.bin").toUtf8() + "\n" + hashLine;
    }

    void DownloadApp() {
        // Waits for the count to pass its value from before the call, so this works even when
        // earlier loop cases already raised it.
        const int before = downloadsFinished;
        App().Download();
        ASSERT_TRUE(RunUntil([&] { return downloadsFinished > before; }));
        EXPECT_FALSE(App().NowDownload());
    }

    QString Target() const { return dir.filePath(u"Update/App.exe"_s); }
    // The download is written to this sibling file first; the tests check it never survives a
    // finished download unless the final move fails.
    QString Temp() const { return Target() + u".tmp"_s; }

    // Members are destroyed in reverse order, so the checker goes before the server and the folder
    // it writes into.
    QTemporaryDir dir;
    FakeUpdateServer server;
    TQVL_Update checker;
    int checksFinished = 0;
    int downloadsFinished = 0;
};

TEST_F(UpdateCheckerTest, ChecksReportWhatTheIndexOffers) {
    struct Case {
        const char* name;
        QByteArray index;
        TQVL_Error error;
        bool app;
        bool beta;
    };
    const Case cases[] = {
        {"an update, no beta section", "[Application]\nVersion=2.12.3.5\n", erNone, true, false},
        {"the same version", "[Application]\nVersion=2.12.3.4\n[Beta]\nVersion=2.12.3.4\n", erNone, false,
         false},
        {"a beta update only", "[Application]\nVersion=2.12.3.4\n[Beta]\nVersion=2.13.0.1\n", erNone, false,
         true},
        {"no known key", "[Application]\nNotes=soon\n[Other]\nVersion=9.9.9.9\n", erDownloadData, false,
         false},
        {"garbage", QByteArray("\x00\xff[=]\n\x01\x02 Version 9\n", 16), erDownloadData, false, false},
        {"absurd numbers", "[Application]\nVersion=99999.-1.x.7\nSize=-12\n", erNone, false, false},
    };
    // The same checker runs every case, so each case resets the callback count and relies on each
    // check replacing the previous result.
    for (const Case& c : cases) {
        Index(c.index);
        checksFinished = 0;
        Check();
        EXPECT_EQ(checker.CheckError(), c.error) << c.name;
        EXPECT_EQ(App().UpdateAvailable(), c.app) << c.name;
        EXPECT_EQ(Beta().UpdateAvailable(), c.beta) << c.name;
        EXPECT_EQ(checksFinished, 1) << c.name;
    }
    // After the last case the Beta section was absent, and its offered version reads as all zeros,
    // shown as "0.0".
    EXPECT_EQ(Beta().NewVersionText(), u"0.0"_s); // the last index had no beta section
}

TEST_F(UpdateCheckerTest, FailedRequestsEndAsACheckError) {
    struct Case {
        const char* name;
        FakeUpdateServer::Route route;
    };
    // Whether the failure is a status, a timeout, a size limit or a refused redirect, each case
    // must surface as the same erDownloadData with one report and no update offered.
    const Case cases[] = {
        {"404", {404, "[Application]\nVersion=9.9.9.9\n", Behaviour::Reply, {}}},
        {"a server that never answers", {200, {}, Behaviour::Hang, {}}},
        {"a huge index", {200, QByteArray(2 * 1024 * 1024, ' '), Behaviour::Reply, {}}},
        {"an index that never ends", {200, {}, Behaviour::Endless, {}}},
        {"a redirect to another scheme", {302, {}, Behaviour::Reply, "ftp://127.0.0.1/zorbatik.ini"}},
        {"a redirect to plain http elsewhere",
         {302, {}, Behaviour::Reply, "http://example.org/zorbatik.ini"}},
    };
    for (const Case& c : cases) {
        server.SetRoute("/zorbatik/zorbatik.ini", c.route);
        checksFinished = 0;
        Check();
        EXPECT_EQ(checker.CheckError(), erDownloadData) << c.name;
        EXPECT_FALSE(App().UpdateAvailable()) << c.name;
        EXPECT_EQ(checksFinished, 1) << c.name;
    }
}

TEST_F(UpdateCheckerTest, ARedirectOnTheSameSchemeIsFollowed) {
    server.SetRoute("/zorbatik/zorbatik.ini", {301, {}, Behaviour::Reply, server.Url("/moved.ini").toUtf8()});
    server.SetRoute("/moved.ini", 200, "[Application]\nVersion=3.0\n");
    Check();
    EXPECT_EQ(checker.CheckError(), erNone);
    EXPECT_TRUE(App().UpdateAvailable());
}

TEST_F(UpdateCheckerTest, SilentChecksSpeakOnlyOfWantedUpdates) {
    bool betaWanted = false;
    // The Application item is always wanted; the Beta item is wanted only while betaWanted is set.
    // The lambda reads the flag by reference at each check.
    checker.SetWanted([&](const TQVL_UpdateItem& item) { return &item != &Beta() || betaWanted; });
    struct Case {
        const char* name;
        QByteArray index;
        bool betaOn;
        int reported;
    };
    // A silent check reports only when a wanted item has an update. Errors and unwanted beta
    // updates stay quiet, so the expected counts are 0 or 1.
    const Case cases[] = {
        {"nothing new", "[Application]\nVersion=2.12.3.4\n", false, 0},
        {"an error", "[Application]\nNote=1\n", false, 0},
        {"an application update", "[Application]\nVersion=2.12.3.5\n", false, 1},
        {"a beta update, beta checks off", "[Beta]\nVersion=2.13.0.0\n", false, 0},
        {"a beta update, beta checks on", "[Beta]\nVersion=2.13.0.0\n", true, 1},
    };
    for (const Case& c : cases) {
        Index(c.index);
        betaWanted = c.betaOn;
        checksFinished = 0;
        Check(true);
        EXPECT_EQ(checksFinished, c.reported) << c.name;
    }
}

// An empty or blank address leaves the checker not set up. A non-https address counts as set up
// but is refused, so only the loud check reports an error.
TEST_F(UpdateCheckerTest, AnAddressThatIsNotHttpsOrNoAddressChecksNothing) {
    // No address is no set-up rather than a failed check; a refused address is an error.
    const struct {
        QString address;
        bool setUp;
        TQVL_Error error;
    } cases[] = {
        {u""_s, false, erNone},
        {u"   "_s, false, erNone},
        {u"http://example.org/zorbatik.ini"_s, true, erDownloadData},
        {u"file:///etc/passwd"_s, true, erDownloadData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        checker.SetIniUrl(c.address);
        EXPECT_EQ(checker.IsSetUp(), c.setUp);
        checksFinished = 0;
        // Both calls end synchronously: Active() is false at once, and the loud check has already
        // reported without any event loop running.
        checker.CheckForUpdate(true);
        EXPECT_FALSE(checker.Active());
        EXPECT_EQ(checksFinished, 0);
        checker.CheckForUpdate(false);
        EXPECT_FALSE(checker.Active());
        EXPECT_EQ(checker.CheckError(), c.error);
        EXPECT_EQ(checksFinished, 1);
    }
    // None of the addresses led to a request to the server.
    EXPECT_EQ(server.CountOf("/zorbatik/zorbatik.ini"), 0);
}

TEST_F(UpdateCheckerTest, ASecondCheckWhileOneRunsDoesNothing) {
    // The route hangs, so the only check ends through the 1500 ms check timeout. The second call
    // must be ignored while the first is active.
    server.SetRoute("/zorbatik/zorbatik.ini", {200, {}, Behaviour::Hang, {}});
    checker.CheckForUpdate(false);
    checker.CheckForUpdate(false);
    ASSERT_TRUE(RunUntil([this] { return !checker.Active(); }));
    EXPECT_EQ(checksFinished, 1);
    EXPECT_EQ(server.CountOf("/zorbatik/zorbatik.ini"), 1);
}

TEST_F(UpdateCheckerTest, AWholeDownloadTakesTheTargetsPlace) {
    Index(AppIndex(kInstaller.size()));
    server.SetRoute("/app.bin", 200, kInstaller);
    // An older file already sits at the target to show that a good download replaces it.
    QDir().mkpath(dir.filePath(u"Update"_s));
    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older installer");
    old.close();
    Check();
    ASSERT_TRUE(App().UpdateAvailable());
    DownloadApp();
    EXPECT_EQ(App().DownloadError(), erNone);
    QFile saved(Target());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), kInstaller);
    // The temporary file is gone and the new installer is not marked executable.
    EXPECT_FALSE(QFileInfo::exists(Temp()));
    EXPECT_FALSE(QFileInfo(Target()).isExecutable());
}

TEST_F(UpdateCheckerTest, ADownloadThatDoesNotMatchTheIndexLeavesNothing) {
    struct Case {
        const char* name;
        QByteArray index;
        FakeUpdateServer::Route route;
        TQVL_Error error;
    };
    // 64 hex digits in the right form that do not match the body, so this fails only after the
    // bytes are compared.
    const QByteArray wrongHash = "Sha256=" + QByteArray(64, 'a') + "\n";
    // The "absurd Size" value overflows and reads as -1, like a negative Size, giving
    // erDownloadFileSize. The short hash takes 63 of the 64 digits after the 7-character
    // "Sha256=". Problems with the index itself give erDownloadData, wrong received bytes give
    // erDownloadFile or erDownloadFileSize, and an endless body is cut off as a size error.
    const Case cases[] = {
        {"404", AppIndex(kInstaller.size()), {404, kInstaller, Behaviour::Reply, {}}, erDownloadFile},
        {"smaller than Size",
         AppIndex(kInstaller.size() + 1),
         {200, kInstaller, Behaviour::Reply, {}},
         erDownloadFileSize},
        {"larger than Size",
         AppIndex(kInstaller.size() - 1),
         {200, kInstaller, Behaviour::Reply, {}},
         erDownloadFileSize},
        {"no Size",
         "[Application]\nVersion=3.0\nFileUrl=" + server.Url("/app.bin").toUtf8() + "\n" + kInstallerHashLine,
         {200, kInstaller, Behaviour::Reply, {}},
         erDownloadFileSize},
        {"a negative Size", AppIndex(-5), {200, kInstaller, Behaviour::Reply, {}}, erDownloadFileSize},
        {"an absurd Size",
         AppIndex(0).replace("Size=0", "Size=99999999999999999999"),
         {200, kInstaller, Behaviour::Reply, {}},
         erDownloadFileSize},
        {"no hash", AppIndex(kInstaller.size(), {}), {200, kInstaller, Behaviour::Reply, {}}, erDownloadData},
        {"a hash that is not 64 hex digits",
         AppIndex(kInstaller.size(), "Sha256=" + kInstallerHashLine.mid(7, 63) + "\n"),
         {200, kInstaller, Behaviour::Reply, {}},
         erDownloadData},
        {"a hash mismatch",
         AppIndex(kInstaller.size(), wrongHash),
         {200, kInstaller, Behaviour::Reply, {}},
         erDownloadFile},
        {"a download that never ends",
         AppIndex(kInstaller.size()),
         {200, {}, Behaviour::Endless, {}},
         erDownloadFileSize},
        {"a server that never answers",
         AppIndex(kInstaller.size()),
         {200, {}, Behaviour::Hang, {}},
         erDownloadFile},
        {"a redirect to another scheme",
         AppIndex(kInstaller.size()),
         {302, {}, Behaviour::Reply, "ftp://127.0.0.1/app.bin"},
         erDownloadFile},
        {"an address that is not https",
         "[Application]\nVersion=3.0\nSize=10\nFileUrl=http://example.org/app.bin\n",
         {200, kInstaller, Behaviour::Reply, {}},
         erDownloadData},
    };
    // Each case runs a fresh check so the item takes the new offer. Every case must leave neither
    // the target nor the temporary file behind.
    for (const Case& c : cases) {
        Index(c.index);
        server.SetRoute("/app.bin", c.route);
        Check();
        DownloadApp();
        EXPECT_EQ(App().DownloadError(), c.error) << c.name;
        EXPECT_FALSE(QFileInfo::exists(Target())) << c.name;
        EXPECT_FALSE(QFileInfo::exists(Temp())) << c.name;
    }
}

TEST_F(UpdateCheckerTest, TheDownloadFolderIsMadePrivate) {
    // The group and other bits, all of which must end up cleared on the download folder.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions owner =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QString folder = dir.filePath(u"Update"_s);
    // The parent is made readable by others so the last check can show it keeps that bit.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), owner | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // A new folder, and one an earlier version left open to others.
    for (const bool existedOpen : {false, true}) {
        QDir(folder).removeRecursively();
        if (existedOpen) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(QFile::setPermissions(folder, owner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                          QFileDevice::ReadOther | QFileDevice::ExeOther));
        }
        Index(AppIndex(kInstaller.size()));
        server.SetRoute("/app.bin", 200, kInstaller);
        Check();
        DownloadApp();
        ASSERT_EQ(App().DownloadError(), erNone) << existedOpen;
        EXPECT_EQ(QFileInfo(folder).permissions() & others, QFileDevice::Permissions()) << existedOpen;
        EXPECT_EQ(QFileInfo(folder).permissions() & owner, owner) << existedOpen;
    }
    // The data folder above it is the user's and keeps what it had.
    EXPECT_TRUE(QFileInfo(dir.path()).permissions() & QFileDevice::ReadOther);
}

// The folder is tightened as soon as the program names it (at every start), not only at the next
// download; naming a folder that is not there makes none.
TEST_F(UpdateCheckerTest, NamingTheDownloadFolderMakesAnOpenOnePrivate) {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions owner =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QString open = dir.filePath(u"Open"_s);
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_TRUE(QFile::setPermissions(open, owner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther));
    // A default-constructed item with no checker behind it; setting the save path alone must
    // already clear the other bits on an existing folder.
    TQVL_UpdateItem item;
    item.SetSaveTo(open + u"/App.exe"_s);
    EXPECT_EQ(QFileInfo(open).permissions() & others, QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(open).permissions() & owner, owner);

    const QString missing = dir.filePath(u"Missing"_s);
    // A missing folder is left missing; creating it is left to the download.
    item.SetSaveTo(missing + u"/App.exe"_s);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(UpdateCheckerTest, ATargetThatCannotBeReplacedKeepsTheDownload) {
    Index(AppIndex(kInstaller.size()));
    server.SetRoute("/app.bin", 200, kInstaller);
    // A folder with content where the installer goes cannot be removed as a file.
    ASSERT_TRUE(QDir().mkpath(Target() + u"/inside"_s));
    Check();
    DownloadApp();
    EXPECT_EQ(App().DownloadError(), erSaveFile);
    QFile kept(Temp());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), kInstaller);
}

TEST_F(UpdateCheckerTest, AFolderThatCannotBeMadeEndsTheDownload) {
    Index(AppIndex(kInstaller.size()));
    server.SetRoute("/app.bin", 200, kInstaller);
    // A plain file named Update blocks the folder. The download must stop with
    // erCreateSourceFolder before any request, as the zero count shows.
    QFile blocker(dir.filePath(u"Update"_s)); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Check();
    DownloadApp();
    EXPECT_EQ(App().DownloadError(), erCreateSourceFolder);
    EXPECT_EQ(server.CountOf("/app.bin"), 0);
}

TEST_F(UpdateCheckerTest, ASecondDownloadWhileOneRunsDoesNothing) {
    Index(AppIndex(kInstaller.size()));
    // The installer route hangs, so only the download timeout ends the first download. The
    // repeated Download() call must start no second request.
    server.SetRoute("/app.bin", {200, {}, Behaviour::Hang, {}});
    Check();
    App().Download();
    App().Download();
    ASSERT_TRUE(RunUntil([this] { return downloadsFinished == 1; }));
    EXPECT_EQ(server.CountOf("/app.bin"), 1);
}

TEST_F(UpdateCheckerTest, DestroyingMidRequestReportsNothingAndLeavesNoTemporaryFile) {
    server.SetRoute("/slow.ini", {200, {}, Behaviour::Hang, {}});
    server.SetRoute("/app.bin", {200, {}, Behaviour::Endless, {}});
    int reported = 0;
    const QString target = dir.filePath(u"Other/App.exe"_s);
    {
        // Both objects live only inside this block and are destroyed while their requests are
        // still running.
        TQVL_Update other(ShortLimits());
        other.SetOn_CheckFinished([&] { ++reported; });
        other.SetIniUrl(server.Url("/slow.ini"));
        other.CheckForUpdate(false);
        TQVL_UpdateItem item(ShortLimits());
        item.SetOn_DownloadFinished([&](TQVL_UpdateItem*) { ++reported; });
        item.SetSaveTo(target);
        TQVL_Version offered(u"3.0"_s);
        // A large declared size keeps the endless body within the allowed size while the test
        // waits for the first bytes.
        offered.Size = 1000000000;
        offered.Url = server.Url("/app.bin");
        // The offer and a hash of 64 hex digits are set directly, with no check needed before
        // Download().
        item.SetOffer(offered, QString(64, u'a'));
        item.Download();
        // Waiting until the temporary file has bytes ensures destruction happens mid-transfer, not
        // before it starts.
        ASSERT_TRUE(RunUntil([&] { return QFileInfo(target + u".tmp"_s).size() > 0; }));
    }
    // Nothing may arrive for the gone objects.
    QCoreApplication::processEvents();
    // Flushes queued events and any objects scheduled with deleteLater, so a late callback would
    // have run before the count is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(reported, 0);
    EXPECT_FALSE(QFileInfo::exists(target + u".tmp"_s));
}

} // namespace
