// The settings store with the token store that keeps the Trello token in the secret service.
#include "core/settings/SecretServiceTokenStore.h"

#include "tests/core/settings/SettingsFixture.h"
#include "tests/support/FakeSecretStore.h"

using namespace Qt::StringLiterals;

namespace {

class SettingsTrelloTokenTest : public SettingsFixture {
protected:
    // The next start: fresh objects, this run's token store, the file read.
    void Start() {
        MakeFresh();
        settings->SetTrelloTokenStore(&tokens);
        settings->LoadMain();
    }

    FakeSecretStore service;
    SecretServiceTokenStore tokens{&service};
};

TEST_F(SettingsTrelloTokenTest, AFileOfASignedOutClientNeverAsksTheService) {
    // Every Trello save writes "CanWrite", also for a client that never signed in.
    settings->SetTrelloTokenStore(&tokens);
    settings->AddTask(ssTrello);
    ASSERT_TRUE(settings->SaveIt());
    ASSERT_TRUE(ReadIniDoc().ValueExists(u"Trello"_s, u"CanWrite"_s));

    Start();
    tokens.FetchStoredSignIn([](const TrelloSignIn&) { ADD_FAILURE() << "nothing to read"; });
    settings->AddTask(ssTrello);
    ASSERT_TRUE(settings->SaveIt());
    service.AnswerAll();

    EXPECT_EQ(service.Requests(), 0);
    EXPECT_EQ(trello->mirror.signIn, TrelloSignIn());
}

TEST_F(SettingsTrelloTokenTest, ASaveBeforeTheTokenHasComeKeepsTheProfile) {
    WriteIni("\xEF\xBB\xBF[Trello]\r\nCanWrite=1\r\nUsername=Ann\r\nUser=ann\r\nUserID=U1\r\n\r\n");
    service.secrets.insert(SecretServiceTokenStore::TokenName, u"tok"_s);
    service.secrets.insert(SecretServiceTokenStore::TokenSecretName, u"sec"_s);

    Start();
    EXPECT_EQ(service.Requests(), 0) << "loading never waits for the service";
    EXPECT_EQ(trello->mirror.signIn, TrelloSignIn());

    settings->AddTask(ssTrello);
    ASSERT_TRUE(settings->SaveIt());
    const IniDocument saved = ReadIniDoc();
    EXPECT_EQ(saved.ReadString(u"Trello"_s, u"Username"_s), u"Ann"_s);
    EXPECT_EQ(saved.ReadString(u"Trello"_s, u"User"_s), u"ann"_s);
    EXPECT_EQ(saved.ReadString(u"Trello"_s, u"UserID"_s), u"U1"_s);
    EXPECT_EQ(service.Requests(), 0);

    // So the next start still finds the profile and reads its token.
    Start();
    QList<TrelloSignIn> arrived;
    tokens.FetchStoredSignIn([&arrived](const TrelloSignIn& signIn) { arrived.append(signIn); });
    service.AnswerAll();
    EXPECT_EQ(arrived, (QList<TrelloSignIn>{TrelloSignIn{u"tok"_s, u"sec"_s, u"Ann"_s, u"ann"_s, u"U1"_s}}));
}

} // namespace
