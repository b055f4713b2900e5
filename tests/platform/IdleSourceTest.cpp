#include "platform/DBusIdleSource.h"
#include "platform/GuardedIdleSource.h"
#include "platform/IdleSourceFactory.h"
#include "platform/X11IdleSource.h"

#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>
#include <ostream>
#include <vector>

// Readable failure messages; static so it cannot clash with another test file's printer.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // A null value unsets the variable for the scope; the destructor restores the old value or
    // unsets it again if it was not set before.
    ScopedEnv(const char* name, const QByteArray* value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        old_ = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    // Not copyable, so the restore runs exactly once.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Exports GetIdletime as a D-Bus method once registered with ExportAllSlots. The atomic lets the
// test thread change the answer while the service thread reads it.
class FakeMutterIdleMonitor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
public:
    std::atomic<quint64> idleMs{0};
public Q_SLOTS:
    quint64 GetIdletime() { return idleMs; }
};

// QDBusContext provides sendErrorReply; with refuse set, the caller gets an error instead of the
// returned value.
class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    std::atomic<uint> idleMs{0};
    // GNOME owns this service but answers the idle call with an error.
    std::atomic<bool> refuse{false};
public Q_SLOTS:
    uint GetSessionIdleTime() {
        if (refuse)
            sendErrorReply(QDBusError::NotSupported, QStringLiteral("Not implemented"));
        return idleMs;
    }
};

const QString MutterService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString MutterPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString ScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");

// A private message bus with its own daemon, a connection that serves the fake desktop
// services from a thread of its own (the source's calls block the test's thread), and a
// connection for the source under test.
class PrivateBusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override {
        // The config, the socket folder and the daemon all live in this temporary folder, so
        // nothing touches the user's session bus.
        ASSERT_TRUE(dir_.isValid());
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // No service directories: nothing on this machine can be started on the test bus.
        file.write(
            QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                           "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                           "<allow receive_sender=\"*\"/>"
                           "<allow own=\"*\"/></policy></busconfig>\n")
                .arg(dir_.path())
                .toUtf8());
        file.close();

        // With --print-address the daemon writes its bus address as the first line of output,
        // which the loop below waits for.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address"),
                       QStringLiteral("--nofork"), QStringLiteral("--nopidfile")});
        ASSERT_TRUE(daemon_.waitForStarted(5000)) << "dbus-daemon did not start";
        while (!daemon_.canReadLine())
            ASSERT_TRUE(daemon_.waitForReadyRead(5000)) << "dbus-daemon printed no address";
        const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();

        // Connection names are process-wide, so each test uses new names. Reusing a name could
        // hand back an earlier test's connection.
        static int counter = 0;
        ++counter;
        serverName_ = QStringLiteral("idle-test-server-%1").arg(counter);
        clientName_ = QStringLiteral("idle-test-client-%1").arg(counter);
        server_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, serverName_));
        client_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, clientName_));
        ASSERT_TRUE(server_->isConnected());
        ASSERT_TRUE(client_->isConnected());

        serviceThread_.start();
        mutter_.moveToThread(&serviceThread_);
        screenSaver_.moveToThread(&serviceThread_);
    }

    // Connections are released and disconnected by name before the service thread stops and the
    // daemon is ended, with a kill if it is still running after 5 s.
    void TearDown() override {
        server_.reset();
        client_.reset();
        QDBusConnection::disconnectFromBus(serverName_);
        QDBusConnection::disconnectFromBus(clientName_);
        serviceThread_.quit();
        serviceThread_.wait();
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000))
            daemon_.kill();
    }

    void ServeMutter() {
        // The object path is registered before the well-known name, so a client that sees the name
        // can reach the object.
        ASSERT_TRUE(server_->registerObject(MutterPath, &mutter_, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server_->registerService(MutterService));
    }
    void ServeScreenSaver(const QString& path) {
        ASSERT_TRUE(server_->registerObject(path, &screenSaver_, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server_->registerService(ScreenSaverService));
    }

    QDBusConnection& Client() { return *client_; }

    FakeMutterIdleMonitor mutter_;
    FakeScreenSaver screenSaver_;
    std::unique_ptr<QDBusConnection> server_;

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QThread serviceThread_;
    QString serverName_;
    QString clientName_;
    std::unique_ptr<QDBusConnection> client_;
};

} // namespace

using DBusIdleSourceTest = PrivateBusTest;

TEST_F(DBusIdleSourceTest, AsksTheFirstServiceThatAnswers) {
    enum class ScreenSaver { None, FreedesktopPath, ShortPath, Refusing };
    struct Case {
        const char* what;
        bool mutter;
        ScreenSaver screenSaver;
        std::optional<std::int64_t> expectedMs;
        const char* expectedName;
    };
    // The Mutter service is preferred whenever it answers. A screen saver service is accepted at
    // either object path but not when it replies with an error, and with no working service the
    // source is unavailable with no time.
    const Case cases[] = {
        {"GNOME only", true, ScreenSaver::None, 123456, "GNOME idle monitor"},
        {"freedesktop path", false, ScreenSaver::FreedesktopPath, 4200, "freedesktop screen saver"},
        {"short path", false, ScreenSaver::ShortPath, 4200, "freedesktop screen saver"},
        {"GNOME before freedesktop", true, ScreenSaver::FreedesktopPath, 123456, "GNOME idle monitor"},
        {"GNOME with its refusing screen saver", true, ScreenSaver::Refusing, 123456, "GNOME idle monitor"},
        {"only a refusing screen saver", false, ScreenSaver::Refusing, std::nullopt, nullptr},
        {"nothing on the bus", false, ScreenSaver::None, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mutter_.idleMs = 123456;
        screenSaver_.idleMs = 4200;
        screenSaver_.refuse = c.screenSaver == ScreenSaver::Refusing;
        if (c.mutter)
            ServeMutter();
        if (c.screenSaver != ScreenSaver::None)
            ServeScreenSaver(c.screenSaver == ScreenSaver::ShortPath
                                 ? QStringLiteral("/ScreenSaver")
                                 : QStringLiteral("/org/freedesktop/ScreenSaver"));

        DBusIdleSource source(Client());
        EXPECT_EQ(source.IsAvailable(), c.expectedMs.has_value());
        EXPECT_EQ(source.IdleMs(), c.expectedMs);
        if (c.expectedName) {
            EXPECT_EQ(source.Name(), QString::fromUtf8(c.expectedName));
        }

        // Removing every name and both paths lets the next case start from an empty bus.
        server_->unregisterService(MutterService);
        server_->unregisterService(ScreenSaverService);
        server_->unregisterObject(MutterPath);
        server_->unregisterObject(QStringLiteral("/ScreenSaver"));
        server_->unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    }
}

TEST_F(DBusIdleSourceTest, FollowsTheServiceAndTurnsUnknownWhenItGoes) {
    ServeMutter();
    std::vector<QString> log;
    // The guard writes one log line each time the inner source stops or resumes answering.
    GuardedIdleSource source(std::make_unique<DBusIdleSource>(Client()),
                             [&log](const QString& line) { log.push_back(line); });

    mutter_.idleMs = 1000;
    EXPECT_EQ(source.IdleMs(), 1000);
    mutter_.idleMs = 250000;
    EXPECT_EQ(source.IdleMs(), 250000);

    // The desktop's monitor went away: unknown, never 0.
    server_->unregisterService(MutterService);
    // Once the service is gone the time is unknown, and asking again adds no second log line.
    EXPECT_EQ(source.IdleMs(), std::nullopt);
    EXPECT_EQ(source.IdleMs(), std::nullopt);

    ASSERT_TRUE(server_->registerService(MutterService));
    EXPECT_EQ(source.IdleMs(), 250000);
    EXPECT_EQ(log, (std::vector<QString>{
                       QStringLiteral("Idle detection paused: GNOME idle monitor stopped answering"),
                       QStringLiteral("Idle detection: GNOME idle monitor answers again")}));
}

TEST(GuardedIdleSource, PassesAnswersAndLogsOnlyChanges) {
    struct Step {
        std::optional<std::int64_t> inner;
        std::optional<std::int64_t> expected;
        int logLinesAfter;
    };
    // Each step gives the inner answer, the answer expected through the guard and the total log
    // lines so far; a negative time counts as no answer.
    const Step steps[] = {
        {0, 0, 0},                       // a real 0 is an answer
        {90000, 90000, 0},               //
        {std::nullopt, std::nullopt, 1}, // stops answering: one line
        {std::nullopt, std::nullopt, 1}, // still silent: no more lines
        {-5, std::nullopt, 1},           // nonsense counts as no answer
        {300000, 300000, 2},             // answers again: one line
        {310000, 310000, 2},
    };
    // The raw pointer is kept to change the answers after ownership passes to the guard, which
    // outlives every use here.
    auto* inner = new FakeIdleSource;
    int logLines = 0;
    GuardedIdleSource source(std::unique_ptr<IdleSource>(inner), [&logLines](const QString&) { ++logLines; });
    EXPECT_EQ(source.Name(), inner->Name());
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        inner->SetIdleMs(steps[i].inner);
        EXPECT_EQ(source.IdleMs(), steps[i].expected);
        EXPECT_EQ(logLines, steps[i].logLinesAfter);
    }
}

TEST(X11IdleSource, WithoutADisplayIsUnavailableAndUnknown) {
    // With no DISPLAY the X11 source cannot connect, so it is unavailable and returns no time.
    ScopedEnv noDisplay("DISPLAY", nullptr);
    X11IdleSource source;
    EXPECT_FALSE(source.IsAvailable());
    EXPECT_EQ(source.IdleMs(), std::nullopt);
}

using IdleSourceFactoryTest = PrivateBusTest;

TEST_F(IdleSourceFactoryTest, PicksADBusServiceOrTurnsIdleDetectionOff) {
    // No DISPLAY, so X11 cannot be chosen and the factory falls back to the D-Bus services or
    // returns null with an "off" description.
    ScopedEnv noDisplay("DISPLAY", nullptr);
    mutter_.idleMs = 61000;
    screenSaver_.idleMs = 62000;
    struct Case {
        const char* what;
        bool wayland;
        bool mutter;
        bool screenSaver;
        std::optional<std::int64_t> expectedMs;
        const char* expectedDescription;
    };
    const Case cases[] = {
        {"Wayland with GNOME", true, true, true, 61000, "Idle detection: GNOME idle monitor"},
        {"X11 without a display", false, false, true, 62000, "Idle detection: freedesktop screen saver"},
        {"nothing answers", true, false, false, std::nullopt, "Idle detection off: no idle source answered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mutter)
            ServeMutter();
        if (c.screenSaver)
            ServeScreenSaver(QStringLiteral("/org/freedesktop/ScreenSaver"));

        QString description;
        // The description is filled in every case, including the one with no source.
        const std::unique_ptr<IdleSource> source = CreateIdleSource(c.wayland, Client(), &description);
        EXPECT_EQ(description, QString::fromUtf8(c.expectedDescription));
        ASSERT_EQ(source != nullptr, c.expectedMs.has_value());
        if (source) {
            EXPECT_EQ(source->IdleMs(), c.expectedMs);
        }

        server_->unregisterService(MutterService);
        server_->unregisterService(ScreenSaverService);
        server_->unregisterObject(MutterPath);
        server_->unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    }
}

// With a real X server: X11 wins on an X11 session, and is never asked on a Wayland one,
// where it would call a user who types into Wayland windows idle.
TEST_F(IdleSourceFactoryTest, UsesTheXServerOnlyOutsideWayland) {
    // Skipped on machines without Xvfb rather than failing.
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QProcess xvfb;
    // With -displayfd 1 Xvfb writes its display number to standard output once ready, and a colon
    // turns it into a DISPLAY value.
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    while (!xvfb.canReadLine())
        ASSERT_TRUE(xvfb.waitForReadyRead(10000)) << "Xvfb printed no display number";
    const QByteArray display = ':' + xvfb.readLine().trimmed();
    ScopedEnv withDisplay("DISPLAY", &display);
    ServeMutter();

    QString description;
    std::unique_ptr<IdleSource> source = CreateIdleSource(false, Client(), &description);
    EXPECT_EQ(description, QStringLiteral("Idle detection: X11 screen saver"));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IdleMs().has_value());

    // With the Wayland flag the X server is skipped even though it is reachable, and the Mutter
    // service is picked.
    source = CreateIdleSource(true, Client(), &description);
    EXPECT_EQ(description, QStringLiteral("Idle detection: GNOME idle monitor"));

    // Terminated, not killed, so Xvfb removes its lock file and socket.
    source.reset();
    xvfb.terminate();
    if (!xvfb.waitForFinished(5000))
        xvfb.kill();
}

#include "IdleSourceTest.moc"
