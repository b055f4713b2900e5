// The real window's start with the Trello token kept in a secret service that answers late.
#include "core/log/Log.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/SecretServiceTokenStore.h"
#include "core/settings/SecretStore.h"
#include "core/settings/Settings.h"
#include "core/settings/TokenScrambler.h"
#include "core/trello/TrelloConsumer.h"
#include "core/trello/TrelloData.h"
#include "lang/IniDocument.h"
#include "online/TrelloClient.h"
#include "ui/main/FrmMain.h"

#include "tests/support/FakeSecretStore.h"
#include "tests/support/WindowTestBase.h"

#include <QFile>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Both with the application's API key: its secret is in the service too.
const QByteArray SignedOutFile = "\xEF\xBB\xBF[Main]\r\nTrelloApiKey=k3y\r\n\r\n"
                                 "[Trello]\r\nCanWrite=1\r\nUsername=\r\nUser=\r\nUserID=\r\n\r\n";
const QByteArray SignedInFile =
    "\xEF\xBB\xBF[Main]\r\nTrelloApiKey=k3y\r\n\r\n"
    "[Trello]\r\nCanWrite=1\r\nUsername=Ann Example\r\nUser=ann\r\nUserID=U1\r\n\r\n";

class StartupTrelloSignInTest : public WindowTestBase {
protected:
    void SetUp() override {
        WindowTestBase::SetUp();
        Settings->SetTrelloTokenStore(&tokens);
        // The one service every secret of the program is read from, as the program installs it.
        SetSecretStore(&service);
        service.secrets.insert(SecretServiceTokenStore::TokenName, u"tok"_s);
        service.secrets.insert(SecretServiceTokenStore::TokenSecretName, u"sec"_s);
        service.secrets.insert(TrelloConsumerSecretName(), u"consumer"_s);
    }
    void TearDown() override {
        SetSecretStore(nullptr);
        WindowTestBase::TearDown();
    }

    void WriteSettings(const QByteArray& bytes) {
        QFile file(dir_.filePath(u"appdata/Quintavel Zorbatik/Zorbatik.ini"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Starts the window on a file with a signed-in profile; the start runs to its end while the
    // service has not answered.
    void StartWithoutWaiting() {
        WriteSettings(SignedInFile);
        // Fires only if something runs the event loop inside the start.
        bool timerFired = false;
        const QObject timerScope;
        QTimer::singleShot(0, &timerScope, [&timerFired] { timerFired = true; });

        TfrmMain& window = OpenWindow();
        EXPECT_EQ(service.Requests(), 0) << "not while the window is made";
        window.FormShow();

        EXPECT_TRUE(window.Startup().FirstShowDone());
        // The token and the consumer secret: a signed-in client signs its requests with both.
        EXPECT_EQ(service.Waiting(), 2);
        EXPECT_EQ(SignIn(), TrelloSignIn());
        EXPECT_FALSE(timerFired);
        // The start pointed the log at its file; the lines from here on come to the test.
        SetLogSink([this](const QString& line) { log.append(line); });
    }

    static TrelloSignIn SignIn() { return Settings->Trello().Snapshot().signIn; }

    FakeSecretStore service;
    SecretServiceTokenStore tokens{&service};
    QStringList log;
};

TEST_F(StartupTrelloSignInTest, WithoutASignedInProfileTheStartNeverAsksTheService) {
    WriteSettings(SignedOutFile);
    TfrmMain& window = OpenWindow();
    window.FormShow();
    service.AnswerAll();

    EXPECT_EQ(service.Requests(), 0) << "neither the token nor the consumer secret";
    EXPECT_EQ(SignIn(), TrelloSignIn());
    ASSERT_TRUE(TrelloClient);
    EXPECT_FALSE(TrelloClient->HasConsumer());
}

TEST_F(StartupTrelloSignInTest, WithAProfileTheStartGoesOnAndTheSignInArrivesLater) {
    StartWithoutWaiting();
    service.AnswerAll();
    EXPECT_EQ(SignIn(), (TrelloSignIn{u"tok"_s, u"sec"_s, u"Ann Example"_s, u"ann"_s, u"U1"_s}));
    ASSERT_TRUE(TrelloClient);
    EXPECT_TRUE(TrelloClient->HasConsumer());
    EXPECT_TRUE(log.filter(u"Trello token"_s).isEmpty()) << log.join(u'\n').toStdString();
}

TEST_F(StartupTrelloSignInTest, AnUnavailableServiceLeavesTheClientSignedOutWithALogLine) {
    service.available = false;
    StartWithoutWaiting();
    service.AnswerAll();
    EXPECT_EQ(SignIn(), TrelloSignIn());
    EXPECT_EQ(log.filter(u"could not be read"_s).size(), 1) << log.join(u'\n').toStdString();
    EXPECT_EQ(service.Waiting(), 0) << "asked once, not again";
}

// A run whose keyring did not answer in time (it first had to be created, and its prompt outlasted
// the wait) left the token, the token secret and the consumer secret in the settings file. The
// next start moves them into the keyring; the file lets go of each only once the keyring has
// confirmed it, so a keyring that fails again loses nothing.
enum class KeyringAtStart { Answers, Unavailable, TimesOutThenLands, TimesOutForGood };

struct FileSecretsCase {
    const char* name;
    KeyringAtStart keyring;
    bool moved;
};

class SecretsTheFileHolds : public StartupTrelloSignInTest,
                            public ::testing::WithParamInterface<FileSecretsCase> {
protected:
    static QByteArray FileWithSecrets() {
        return "\xEF\xBB\xBF[Main]\r\nTrelloApiKey=k3y\r\nTrelloSecret=" +
               ScrambleString(u"consumer"_s).toLatin1() +
               "\r\n\r\n[Trello]\r\nCanWrite=1\r\nTkn=" + ScrambleString(u"tok"_s).toLatin1() +
               "\r\nTknScrt=" + ScrambleString(u"sec"_s).toLatin1() +
               "\r\nUsername=Ann Example\r\nUser=ann\r\nUserID=U1\r\n\r\n";
    }
    // Saves the parts that hold secrets and reads back what the file keeps of them.
    QStringList SecretsInTheFile() {
        Settings->AddTask(ssMain);
        Settings->AddTask(ssTrello);
        EXPECT_TRUE(Settings->SaveIt());
        IniDocument ini;
        EXPECT_TRUE(ini.LoadFromFile(dir_.filePath(u"appdata/Quintavel Zorbatik/Zorbatik.ini"_s)));
        QStringList kept;
        if (!UnscrambleString(ini.ReadString(u"Main"_s, TrelloSecretInFileName())).isEmpty())
            kept.append(u"consumer"_s);
        if (!UnscrambleString(ini.ReadString(u"Trello"_s, u"Tkn"_s)).isEmpty())
            kept.append(u"tok"_s);
        if (!UnscrambleString(ini.ReadString(u"Trello"_s, u"TknScrt"_s)).isEmpty())
            kept.append(u"sec"_s);
        return kept;
    }
    QStringList SecretsInTheKeyring() const {
        QStringList kept;
        for (const QString& name : {TrelloConsumerSecretName(), SecretServiceTokenStore::TokenName,
                                    SecretServiceTokenStore::TokenSecretName})
            if (service.secrets.contains(name))
                kept.append(service.secrets.value(name));
        return kept;
    }
};

TEST_P(SecretsTheFileHolds, MoveIntoTheKeyringAtStartOnceItConfirms) {
    const FileSecretsCase& c = GetParam();
    const QStringList all{u"consumer"_s, u"tok"_s, u"sec"_s};
    service.secrets.clear();
    service.available = c.keyring != KeyringAtStart::Unavailable;
    WriteSettings(FileWithSecrets());
    TfrmMain& window = OpenWindow();
    EXPECT_EQ(service.Requests(), 0) << "not while the window is made";
    window.FormShow();
    EXPECT_GT(service.Waiting(), 0) << "secrets to write: the keyring is asked at start";
    // The client signs in with what the file holds, whatever the keyring does.
    ASSERT_TRUE(TrelloClient);
    EXPECT_TRUE(TrelloClient->Connected());
    EXPECT_TRUE(TrelloClient->HasConsumer());
    EXPECT_EQ(SecretsInTheFile(), all) << "nothing leaves the file while the keyring is asked";

    if (c.keyring == KeyringAtStart::TimesOutThenLands || c.keyring == KeyringAtStart::TimesOutForGood) {
        while (service.TimeOutOne()) {
        }
        EXPECT_EQ(SecretsInTheFile(), all) << "nothing leaves the file on a time-out";
        if (c.keyring == KeyringAtStart::TimesOutThenLands)
            service.LandLate(); // the user has answered the keyring's prompt
    }
    service.AnswerAll();

    EXPECT_EQ(SecretsInTheFile(), c.moved ? QStringList() : all);
    EXPECT_EQ(SecretsInTheKeyring(), c.moved ? all : QStringList());
    EXPECT_EQ(SignIn(), (TrelloSignIn{u"tok"_s, u"sec"_s, u"Ann Example"_s, u"ann"_s, u"U1"_s}));
    EXPECT_TRUE(TrelloClient->HasConsumer());
}

INSTANTIATE_TEST_SUITE_P(
    Keyring, SecretsTheFileHolds,
    ::testing::Values(FileSecretsCase{"Answers", KeyringAtStart::Answers, true},
                      FileSecretsCase{"Unavailable", KeyringAtStart::Unavailable, false},
                      FileSecretsCase{"TimesOutThenLands", KeyringAtStart::TimesOutThenLands, true},
                      FileSecretsCase{"TimesOutForGood", KeyringAtStart::TimesOutForGood, false}),
    [](const ::testing::TestParamInfo<FileSecretsCase>& param) { return std::string(param.param.name); });

} // namespace
