// The real window's start with the Trello token kept in a secret service that answers late.
#include "core/log/Log.h"
#include "core/settings/SecretServiceTokenStore.h"
#include "core/settings/SecretStore.h"
#include "core/settings/Settings.h"
#include "core/trello/TrelloConsumer.h"
#include "core/trello/TrelloData.h"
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

} // namespace
