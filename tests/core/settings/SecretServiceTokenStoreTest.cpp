#include "core/settings/SecretServiceTokenStore.h"

#include "core/log/Log.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/TokenScrambler.h"
#include "lang/IniDocument.h"

#include "tests/support/FakeSecretStore.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString Token = u"a1b2c3d4e5f6token"_s;
const QString TokenSecret = u"secret-Ж-0099"_s;

class TokenStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogSink([this](const QString& line) { log.append(line); });
        SetSettingsSaveHandler([this](TSaveSettings kind) { saves.append(kind); });
    }
    void TearDown() override {
        SetSettingsSaveHandler({});
        SetLogSink({});
        for (const QString& line : log) {
            EXPECT_FALSE(line.contains(Token)) << line.toStdString();
            EXPECT_FALSE(line.contains(TokenSecret)) << line.toStdString();
        }
    }

    static bool FileHoldsTokens(const IniDocument& ini) {
        return ini.ValueExists(u"Trello"_s, u"Tkn"_s) || ini.ValueExists(u"Trello"_s, u"TknScrt"_s);
    }
    // What a signed-in client leaves in the file besides the tokens.
    static void WriteProfile(IniDocument& ini) {
        ini.WriteString(u"Trello"_s, u"CanWrite"_s, u"1"_s);
        ini.WriteString(u"Trello"_s, u"Username"_s, u"Ann Example"_s);
        ini.WriteString(u"Trello"_s, u"User"_s, u"ann"_s);
        ini.WriteString(u"Trello"_s, u"UserID"_s, u"U1"_s);
    }
    static TrelloSignIn ProfileNames() { return TrelloSignIn{{}, {}, u"Ann Example"_s, u"ann"_s, u"U1"_s}; }

    // Loads as the start-up does and asks for the stored sign-in; what came, if anything.
    void LoadAndFetch(SecretServiceTokenStore& tokens) {
        QString token = u"x"_s, tokenSecret = u"y"_s;
        tokens.LoadTokens(ini, token, tokenSecret);
        EXPECT_TRUE(token.isEmpty());
        EXPECT_TRUE(tokenSecret.isEmpty());
        tokens.FetchStoredSignIn([this](const TrelloSignIn& signIn) { fetched.append(signIn); });
    }

    FakeSecretStore service;
    SecretServiceTokenStore store{&service};
    IniDocument ini;
    QStringList log;
    QList<TSaveSettings> saves;
    QList<TrelloSignIn> fetched;
};

TEST_F(TokenStoreTest, SignInGoesIntoTheServiceFirstAndTheFileOnlyWhenTheServiceFails) {
    store.SaveTokens(ini, Token, TokenSecret);
    // Nothing waits for the service, and the file is not touched while it is asked.
    EXPECT_EQ(service.Waiting(), 1);
    EXPECT_FALSE(FileHoldsTokens(ini));
    EXPECT_TRUE(saves.isEmpty());

    service.AnswerAll();
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenName), Token);
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenSecretName), TokenSecret);

    const int requests = service.Requests();
    saves.clear();
    store.SaveTokens(ini, Token, TokenSecret);
    EXPECT_FALSE(FileHoldsTokens(ini));
    EXPECT_FALSE(store.FallbackInUse());
    EXPECT_EQ(service.Requests(), requests) << "unchanged tokens are not written again";
    EXPECT_TRUE(log.isEmpty());

    // A backup of the file leaves out tokens the service holds (an older copy in the file, say).
    IniDocument copy;
    copy.WriteString(u"Trello"_s, u"Tkn"_s, ScrambleString(Token));
    copy.WriteString(u"Trello"_s, u"TknScrt"_s, ScrambleString(TokenSecret));
    copy.WriteString(u"Trello"_s, u"User"_s, u"ann"_s);
    store.LeaveOutOfBackup(copy);
    EXPECT_FALSE(FileHoldsTokens(copy));
    EXPECT_EQ(copy.ReadString(u"Trello"_s, u"User"_s), u"ann"_s);

    // A changed token the service refuses: the next save, which the answer asks for, puts it into
    // the file; backups keep it there, as nothing else holds it.
    service.available = false;
    store.SaveTokens(ini, Token + u"2"_s, TokenSecret);
    EXPECT_FALSE(FileHoldsTokens(ini));
    service.AnswerAll();
    EXPECT_EQ(saves, QList<TSaveSettings>{ssTrello});
    store.SaveTokens(ini, Token + u"2"_s, TokenSecret);
    EXPECT_TRUE(store.FallbackInUse());
    EXPECT_EQ(UnscrambleString(ini.ReadString(u"Trello"_s, u"Tkn"_s)), Token + u"2"_s);
    IniDocument fallbackCopy = ini;
    store.LeaveOutOfBackup(fallbackCopy);
    EXPECT_TRUE(FileHoldsTokens(fallbackCopy));
}

// Asking the service may make the desktop offer to create a wallet: loading never asks it, and
// without a signed-in profile nothing asks it at all.
TEST_F(TokenStoreTest, OnlyASignedInProfileWithoutFileTokensIsReadFromTheService) {
    struct Case {
        const char* name;
        bool profile;
        bool fileTokens;
        int expectedReads;
        int expectedWrites; // tokens the file holds are moved into the service
    };
    const Case cases[] = {
        {"signed out", false, false, 0, 0},
        {"tokens in the file", true, true, 0, 2},
        {"tokens in the service", true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSecretStore caseService;
        caseService.secrets.insert(SecretServiceTokenStore::TokenName, Token);
        caseService.secrets.insert(SecretServiceTokenStore::TokenSecretName, TokenSecret);
        SecretServiceTokenStore tokens(&caseService);
        IniDocument file;
        file.WriteString(u"Trello"_s, u"CanWrite"_s, u"1"_s);
        file.WriteString(u"Trello"_s, u"Username"_s, QString());
        if (c.profile)
            file.WriteString(u"Trello"_s, u"UserID"_s, u"U1"_s);
        if (c.fileTokens) {
            file.WriteString(u"Trello"_s, u"Tkn"_s, ScrambleString(Token));
            file.WriteString(u"Trello"_s, u"TknScrt"_s, ScrambleString(TokenSecret));
        }

        QString token, tokenSecret;
        tokens.LoadTokens(file, token, tokenSecret);
        EXPECT_EQ(caseService.Requests(), 0);
        EXPECT_EQ(token, c.fileTokens ? Token : QString());

        int arrived = 0;
        tokens.FetchStoredSignIn([&arrived](const TrelloSignIn&) { ++arrived; });
        EXPECT_EQ(caseService.reads, c.expectedReads);
        EXPECT_EQ(arrived, 0) << "never inside the call";
        caseService.AnswerAll();
        EXPECT_EQ(arrived, c.expectedReads);
        EXPECT_EQ(caseService.writes, c.expectedWrites);
        EXPECT_EQ(caseService.removes, 0);
    }
}

TEST_F(TokenStoreTest, TheStoredSignInArrivesLaterWithTheProfile) {
    WriteProfile(ini);
    service.secrets.insert(SecretServiceTokenStore::TokenName, Token);
    service.secrets.insert(SecretServiceTokenStore::TokenSecretName, TokenSecret);

    LoadAndFetch(store);
    EXPECT_TRUE(fetched.isEmpty());
    EXPECT_TRUE(store.AwaitingTokens());
    // A save meanwhile keeps the profile in the file, though the client is still signed out.
    EXPECT_EQ(store.SignInToKeep(TrelloSignIn()), ProfileNames());

    service.AnswerAll();
    TrelloSignIn expected = ProfileNames();
    expected.token = Token;
    expected.tokenSecret = TokenSecret;
    EXPECT_EQ(fetched, QList<TrelloSignIn>{expected});
    EXPECT_FALSE(store.AwaitingTokens());
    EXPECT_EQ(store.SignInToKeep(expected), expected);

    // What the service holds is not written back.
    store.SaveTokens(ini, Token, TokenSecret);
    EXPECT_EQ(service.writes, 0);
    EXPECT_FALSE(FileHoldsTokens(ini));
    EXPECT_TRUE(log.isEmpty());

    // Asking again reads nothing more.
    store.FetchStoredSignIn([this](const TrelloSignIn& signIn) { fetched.append(signIn); });
    EXPECT_EQ(service.Waiting(), 0);
}

// A service that is missing, refuses or does not answer leaves the client signed out for the
// run, with a log line; the profile stays for the next start, and the service is not asked
// again in this run.
TEST_F(TokenStoreTest, AServiceThatCannotBeReadLeavesTheClientSignedOutAndLosesNothing) {
    struct Case {
        const char* name;
        bool installed;
    };
    for (const Case& c : {Case{"unavailable", true}, Case{"no service at all", false}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        fetched.clear();
        FakeSecretStore caseService;
        caseService.available = false;
        caseService.secrets.insert(SecretServiceTokenStore::TokenName, Token);
        caseService.secrets.insert(SecretServiceTokenStore::TokenSecretName, TokenSecret);
        SecretServiceTokenStore tokens(c.installed ? &caseService : nullptr);
        WriteProfile(ini);

        LoadAndFetch(tokens);
        caseService.AnswerAll();
        EXPECT_TRUE(fetched.isEmpty());
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].contains(u"could not be read"_s)) << log[0].toStdString();
        EXPECT_EQ(tokens.SignInToKeep(TrelloSignIn()), ProfileNames());

        // Saving the signed-out client neither writes nor removes anything, and asks nothing.
        caseService.available = true;
        const int requests = caseService.Requests();
        tokens.SaveTokens(ini, QString(), QString());
        tokens.FetchStoredSignIn([this](const TrelloSignIn& signIn) { fetched.append(signIn); });
        EXPECT_EQ(caseService.Requests(), requests);
        EXPECT_EQ(caseService.secrets.value(SecretServiceTokenStore::TokenName), Token);
        EXPECT_FALSE(FileHoldsTokens(ini));
    }
}

TEST_F(TokenStoreTest, ATokenTheServiceNoLongerHoldsEndsTheProfile) {
    WriteProfile(ini);
    LoadAndFetch(store);
    service.AnswerAll();

    EXPECT_TRUE(fetched.isEmpty());
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(u"not found"_s));
    // The file forgets the profile, so the next start asks nothing.
    EXPECT_EQ(saves, QList<TSaveSettings>{ssTrello});
    EXPECT_EQ(store.SignInToKeep(TrelloSignIn()), TrelloSignIn());
}

TEST_F(TokenStoreTest, ASignInWhileTheStoredOneIsReadWins) {
    WriteProfile(ini);
    service.secrets.insert(SecretServiceTokenStore::TokenName, u"old"_s);
    service.secrets.insert(SecretServiceTokenStore::TokenSecretName, u"old secret"_s);
    LoadAndFetch(store);

    store.SaveTokens(ini, Token, TokenSecret);
    service.AnswerAll();

    EXPECT_TRUE(fetched.isEmpty()) << "the late answer must not undo the new sign-in";
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenName), Token);
    EXPECT_EQ(store.SignInToKeep(TrelloSignIn()), TrelloSignIn());
}

TEST_F(TokenStoreTest, WithoutAServiceTheFileKeepsTheTokensAndTheServiceIsAskedOnce) {
    service.available = false;
    store.SaveTokens(ini, Token, TokenSecret);
    service.AnswerAll();
    store.SaveTokens(ini, Token, TokenSecret);
    EXPECT_EQ(service.Requests(), 1) << "a service that failed is not asked at every save";
    EXPECT_TRUE(store.FallbackInUse());
    const QString storedToken = ini.ReadString(u"Trello"_s, u"Tkn"_s);
    EXPECT_FALSE(storedToken.contains(Token));
    EXPECT_EQ(UnscrambleString(storedToken), Token);
    EXPECT_EQ(UnscrambleString(ini.ReadString(u"Trello"_s, u"TknScrt"_s)), TokenSecret);
    EXPECT_EQ(log.size(), 1) << "the fallback is logged once per run";

    SecretServiceTokenStore noServiceAtAll(nullptr);
    QString token, tokenSecret;
    noServiceAtAll.LoadTokens(ini, token, tokenSecret);
    EXPECT_EQ(token, Token);
    EXPECT_EQ(tokenSecret, TokenSecret);
}

// A service that first has to create its keyring shows a prompt and ends the write only once the
// user has made it, after its time ran out: the tokens went into the file meanwhile. Once the
// service holds them they leave the file, and later sign-ins go to the service again. A late
// landing of tokens replaced meanwhile changes nothing.
TEST_F(TokenStoreTest, TokensThatReachTheServiceLateLeaveTheFile) {
    const auto saveAfterAnswers = [this](const QString& token) {
        saves.clear();
        store.SaveTokens(ini, token, TokenSecret);
        while (service.Waiting() > 0)
            service.TimeOutOne();
        if (!saves.isEmpty())
            store.SaveTokens(ini, token, TokenSecret);
    };
    saveAfterAnswers(Token);
    EXPECT_EQ(UnscrambleString(ini.ReadString(u"Trello"_s, u"Tkn"_s)), Token);
    EXPECT_TRUE(store.FallbackInUse());

    saves.clear();
    service.LandLate();
    service.AnswerAll(); // the token secret, asked once the token has landed
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenName), Token);
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenSecretName), TokenSecret);
    EXPECT_EQ(saves, QList<TSaveSettings>{ssTrello});
    store.SaveTokens(ini, Token, TokenSecret);
    EXPECT_FALSE(FileHoldsTokens(ini));
    EXPECT_FALSE(store.FallbackInUse());

    store.SaveTokens(ini, Token + u"2"_s, TokenSecret);
    EXPECT_EQ(service.Waiting(), 1) << "the service is asked again";
    service.AnswerAll();
    store.SaveTokens(ini, Token + u"2"_s, TokenSecret);
    EXPECT_FALSE(FileHoldsTokens(ini));
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenName), Token + u"2"_s);

    // Times out again; a newer sign-in goes into the file before the old write lands.
    saveAfterAnswers(Token + u"3"_s);
    saveAfterAnswers(Token + u"4"_s);
    EXPECT_EQ(UnscrambleString(ini.ReadString(u"Trello"_s, u"Tkn"_s)), Token + u"4"_s);
    service.LandLate();
    service.AnswerAll();
    store.SaveTokens(ini, Token + u"4"_s, TokenSecret);
    EXPECT_EQ(UnscrambleString(ini.ReadString(u"Trello"_s, u"Tkn"_s)), Token + u"4"_s)
        << "only the file holds the newest tokens";
    IniDocument backup = ini;
    store.LeaveOutOfBackup(backup);
    EXPECT_TRUE(FileHoldsTokens(backup));
}

TEST_F(TokenStoreTest, MovesLegacyFileValuesIntoTheServiceAtTheNextSave) {
    WriteProfile(ini);
    ini.WriteString(u"Trello"_s, u"Tkn"_s, ScrambleString(Token));
    ini.WriteString(u"Trello"_s, u"TknScrt"_s, ScrambleString(TokenSecret));
    // The file's values are the newest even when the service holds older ones.
    service.secrets.insert(SecretServiceTokenStore::TokenName, u"old"_s);
    service.secrets.insert(SecretServiceTokenStore::TokenSecretName, u"old secret"_s);

    QString token, tokenSecret;
    store.LoadTokens(ini, token, tokenSecret);
    EXPECT_EQ(token, Token);
    EXPECT_EQ(tokenSecret, TokenSecret);
    EXPECT_TRUE(FileHoldsTokens(ini)) << "loading changes nothing";
    EXPECT_EQ(service.Requests(), 0);

    store.SaveTokens(ini, token, tokenSecret);
    service.AnswerAll();
    store.SaveTokens(ini, token, tokenSecret);
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenName), Token);
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenSecretName), TokenSecret);
    EXPECT_FALSE(FileHoldsTokens(ini));
}

// Tokens the file holds (a run whose service did not answer in time put them there) are a secret
// to write: the start moves them into the service without waiting for a Trello save, and the file
// lets go of them only once the service has confirmed.
TEST_F(TokenStoreTest, TokensTheFileHoldsMoveIntoTheServiceAtStartOnceItAnswers) {
    enum class Answer { InTime, Unavailable, TimesOutThenLands, TimesOutForGood };
    struct Case {
        const char* name;
        Answer answer;
        bool leaveTheFile;
    };
    const Case cases[] = {
        {"the service answers", Answer::InTime, true},
        {"no service answers", Answer::Unavailable, false},
        {"the keyring is created after the wait", Answer::TimesOutThenLands, true},
        {"the prompt is never answered", Answer::TimesOutForGood, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSecretStore caseService;
        caseService.available = c.answer != Answer::Unavailable;
        SecretServiceTokenStore tokens(&caseService);
        IniDocument file;
        WriteProfile(file);
        file.WriteString(u"Trello"_s, u"Tkn"_s, ScrambleString(Token));
        file.WriteString(u"Trello"_s, u"TknScrt"_s, ScrambleString(TokenSecret));
        QString token, tokenSecret;
        tokens.LoadTokens(file, token, tokenSecret);
        saves.clear();

        int arrived = 0;
        tokens.FetchStoredSignIn([&arrived](const TrelloSignIn&) { ++arrived; });
        EXPECT_EQ(caseService.Waiting(), 1) << "asked at start";
        // A save while the service is asked keeps the file as it is.
        tokens.SaveTokens(file, token, tokenSecret);
        EXPECT_TRUE(FileHoldsTokens(file));
        if (c.answer == Answer::TimesOutThenLands || c.answer == Answer::TimesOutForGood) {
            while (caseService.Waiting() > 0)
                caseService.TimeOutOne();
            tokens.SaveTokens(file, token, tokenSecret);
            EXPECT_TRUE(FileHoldsTokens(file)) << "not before the service has confirmed";
            if (c.answer == Answer::TimesOutThenLands)
                caseService.LandLate();
        }
        caseService.AnswerAll();
        // Each answer asks for the save that decides.
        EXPECT_FALSE(saves.isEmpty());
        tokens.SaveTokens(file, token, tokenSecret);

        EXPECT_EQ(FileHoldsTokens(file), !c.leaveTheFile);
        EXPECT_EQ(UnscrambleString(file.ReadString(u"Trello"_s, u"Tkn"_s)),
                  c.leaveTheFile ? QString() : Token);
        EXPECT_EQ(caseService.secrets.value(SecretServiceTokenStore::TokenName),
                  c.leaveTheFile ? Token : QString());
        EXPECT_EQ(caseService.secrets.value(SecretServiceTokenStore::TokenSecretName),
                  c.leaveTheFile ? TokenSecret : QString());
        EXPECT_EQ(arrived, 0) << "the client has its tokens already";
        // A service that failed is not asked again in this run.
        const int requests = caseService.Requests();
        tokens.FetchStoredSignIn([](const TrelloSignIn&) {});
        tokens.SaveTokens(file, token, tokenSecret);
        caseService.AnswerAll();
        EXPECT_EQ(caseService.Requests(), requests);
    }
}

TEST_F(TokenStoreTest, RemovingTheProfileForgetsTheTokens) {
    store.SaveTokens(ini, Token, TokenSecret);
    service.AnswerAll();
    store.RemoveTokens();
    service.AnswerAll();
    EXPECT_TRUE(service.secrets.isEmpty());
    // Signing in again with the same token writes it again.
    store.SaveTokens(ini, Token, TokenSecret);
    service.AnswerAll();
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenName), Token);

    // A removal the service refuses is logged.
    service.available = false;
    store.RemoveTokens();
    service.AnswerAll();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(u"could not be removed"_s));
}

TEST_F(TokenStoreTest, UnreadableFileValuesGiveASignedOutClient) {
    ini.WriteString(u"Trello"_s, u"Tkn"_s, u"!!not hex>"_s);
    ini.WriteString(u"Trello"_s, u"TknScrt"_s, u"!"_s);
    QString token = u"x"_s, tokenSecret = u"y"_s;
    store.LoadTokens(ini, token, tokenSecret);
    EXPECT_TRUE(token.isEmpty());
    EXPECT_TRUE(tokenSecret.isEmpty());
    EXPECT_EQ(service.Requests(), 0);
}

TEST_F(TokenStoreTest, AnswersAfterTheStoreIsGoneAreDropped) {
    WriteProfile(ini);
    service.secrets.insert(SecretServiceTokenStore::TokenName, Token);
    service.secrets.insert(SecretServiceTokenStore::TokenSecretName, TokenSecret);
    {
        SecretServiceTokenStore shortLived(&service);
        LoadAndFetch(shortLived);
        shortLived.SaveTokens(ini, u"new"_s, u"new secret"_s);
    }
    service.AnswerAll();
    EXPECT_TRUE(fetched.isEmpty());
    EXPECT_TRUE(saves.isEmpty());
}

} // namespace
