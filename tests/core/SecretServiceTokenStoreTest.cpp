/*
 * Checks SecretServiceTokenStore. It keeps the Trello token and token secret in a SecretStore, and
 * falls back to scrambled values in the settings file when the store does not answer. A fake store
 * keeps its secrets in a hash, counts writes and removes, and answers Unavailable to every call
 * while its flag is off. The fixture routes the log into a list and fails any line that holds
 * either secret, so every path is checked for leaking them, the fallback included.
 */
#include "core/SecretServiceTokenStore.h"

#include "core/Log.h"
#include "core/SecretStore.h"
#include "core/TokenScrambler.h"
#include "lang/IniDocument.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FakeSecretStore final : public SecretStore {
public:
    bool available = true;
    QHash<QString, QString> secrets;
    int writes = 0;
    int removes = 0;

    Status Read(const QString& name, QString& value) override {
        // The output is cleared first, so a caller never keeps an old value after Unavailable or
        // NotFound.
        value.clear();
        if (!available)
            return Status::Unavailable;
        if (!secrets.contains(name))
            return Status::NotFound;
        value = secrets.value(name);
        return Status::Ok;
    }
    Status Write(const QString& name, const QString& value) override {
        if (!available)
            return Status::Unavailable;
        // Only calls that reach the store are counted, so the counts show whether a save actually
        // wrote or removed anything.
        ++writes;
        secrets.insert(name, value);
        return Status::Ok;
    }
    Status Remove(const QString& name) override {
        if (!available)
            return Status::Unavailable;
        ++removes;
        secrets.remove(name);
        return Status::Ok;
    }
};

const QString Token = u"a1b2c3d4e5f6token"_s;
// The secret holds a letter beyond Latin-1, so the log check covers text past ASCII.
const QString TokenSecret = u"secret-Ж-0099"_s;

class TokenStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogSink([this](const QString& line) { log.append(line); });
    }
    void TearDown() override {
        // Clearing the sink first stops the lambda, which captures this, from being called after
        // the fixture is gone.
        SetLogSink({});
        for (const QString& line : log) {
            EXPECT_FALSE(line.contains(Token)) << line.toStdString();
            EXPECT_FALSE(line.contains(TokenSecret)) << line.toStdString();
        }
    }

    static bool FileHoldsTokens(const IniDocument& ini) {
        // Either key present in the Trello section counts, whatever its value.
        return ini.ValueExists(u"Trello"_s, u"Tkn"_s) || ini.ValueExists(u"Trello"_s, u"TknScrt"_s);
    }

    FakeSecretStore service;
    // Members are built in declaration order, so the fake store exists before the token store that
    // points to it.
    SecretServiceTokenStore store{&service};
    IniDocument ini;
    QStringList log;
};

TEST_F(TokenStoreTest, KeepsTheTokensInTheServiceAndNotInTheFile) {
    ini.WriteString(u"Trello"_s, u"User"_s, u"someone"_s);
    store.SaveTokens(ini, Token, TokenSecret);
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenName), Token);
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenSecretName), TokenSecret);
    // The tokens go only to the store. The file gains neither key, keeps its other Trello values,
    // and nothing is logged.
    EXPECT_FALSE(FileHoldsTokens(ini));
    EXPECT_EQ(ini.ReadString(u"Trello"_s, u"User"_s), u"someone"_s);
    EXPECT_FALSE(store.FallbackInUse());
    EXPECT_TRUE(log.isEmpty());

    // The next run reads them back; unchanged values are not written again.
    SecretServiceTokenStore nextRun(&service);
    QString token, tokenSecret;
    nextRun.LoadTokens(ini, token, tokenSecret);
    EXPECT_EQ(token, Token);
    EXPECT_EQ(tokenSecret, TokenSecret);
    // A second store object stands for a new run. Saving the values it loaded leaves the write
    // count unchanged, while a changed token is written.
    const int writes = service.writes;
    nextRun.SaveTokens(ini, Token, TokenSecret);
    EXPECT_EQ(service.writes, writes);
    nextRun.SaveTokens(ini, Token + u"2"_s, TokenSecret);
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenName), Token + u"2"_s);
}

TEST_F(TokenStoreTest, FallsBackToTheScrambledFileValuesWithoutAService) {
    service.available = false;
    // With the store unavailable, both saves fall back to the file. Saving twice shows that the
    // fallback line is not written again on each save.
    store.SaveTokens(ini, Token, TokenSecret);
    store.SaveTokens(ini, Token, TokenSecret);
    EXPECT_TRUE(store.FallbackInUse());
    const QString storedToken = ini.ReadString(u"Trello"_s, u"Tkn"_s);
    // The file holds the token only in scrambled form, yet UnscrambleString gives it back exactly.
    EXPECT_FALSE(storedToken.contains(Token));
    EXPECT_EQ(UnscrambleString(storedToken), Token);
    EXPECT_EQ(UnscrambleString(ini.ReadString(u"Trello"_s, u"TknScrt"_s)), TokenSecret);
    EXPECT_EQ(log.size(), 1) << "the fallback is logged once per run";

    // A store built over nullptr reads the scrambled file values just as one whose service is
    // unavailable does.
    SecretServiceTokenStore noServiceAtAll(nullptr);
    QString token, tokenSecret;
    noServiceAtAll.LoadTokens(ini, token, tokenSecret);
    EXPECT_EQ(token, Token);
    EXPECT_EQ(tokenSecret, TokenSecret);
}

TEST_F(TokenStoreTest, MovesLegacyFileValuesIntoTheServiceAtTheNextSave) {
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

    // Saving moves the values: the store's older tokens are replaced by the file's, and both keys
    // leave the file.
    store.SaveTokens(ini, token, tokenSecret);
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenName), Token);
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenSecretName), TokenSecret);
    EXPECT_FALSE(FileHoldsTokens(ini));
}

TEST_F(TokenStoreTest, AServiceThatDidNotAnswerAtStartLosesNothing) {
    service.secrets.insert(SecretServiceTokenStore::TokenName, Token);
    service.secrets.insert(SecretServiceTokenStore::TokenSecretName, TokenSecret);
    service.available = false;
    QString token = u"x"_s, tokenSecret = u"y"_s;
    // The store holds the tokens but does not answer, and the file is empty. Both outputs are
    // cleared rather than keeping x and y, and one line is logged.
    store.LoadTokens(ini, token, tokenSecret);
    EXPECT_TRUE(token.isEmpty());
    EXPECT_TRUE(tokenSecret.isEmpty());
    EXPECT_EQ(log.size(), 1);

    // Saving the signed-out client neither writes nor removes anything in the service.
    service.available = true;
    store.SaveTokens(ini, token, tokenSecret);
    EXPECT_EQ(service.writes + service.removes, 0);
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenName), Token);
    // The empty tokens are not written to the file either.
    EXPECT_FALSE(FileHoldsTokens(ini));
}

TEST_F(TokenStoreTest, RemovingTheProfileForgetsTheTokens) {
    store.SaveTokens(ini, Token, TokenSecret);
    // RemoveTokens deletes both names from the store.
    store.RemoveTokens();
    EXPECT_TRUE(service.secrets.isEmpty());
    // Signing in again with the same token writes it again.
    store.SaveTokens(ini, Token, TokenSecret);
    EXPECT_EQ(service.secrets.value(SecretServiceTokenStore::TokenName), Token);
}

TEST_F(TokenStoreTest, UnreadableFileValuesGiveASignedOutClient) {
    service.available = false;
    // Neither file value can be unscrambled and the store is unavailable, so loading gives empty
    // outputs rather than garbage.
    ini.WriteString(u"Trello"_s, u"Tkn"_s, u"!!not hex>"_s);
    ini.WriteString(u"Trello"_s, u"TknScrt"_s, u"!"_s);
    QString token = u"x"_s, tokenSecret = u"y"_s;
    store.LoadTokens(ini, token, tokenSecret);
    EXPECT_TRUE(token.isEmpty());
    EXPECT_TRUE(tokenSecret.isEmpty());
}

} // namespace
