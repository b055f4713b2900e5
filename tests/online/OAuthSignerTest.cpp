/*
 * Checks OAuth 1.0 signing with HMAC-SHA1: building the signature base string from the method,
 * address and parameters, and signing it with the consumer and token secrets. It also covers
 * percent encoding, the Authorization header and reading token replies. The first two tests use
 * fixed request values whose base string and signatures are known in advance. The header test
 * passes its own nonce and timestamp, so the result does not depend on the clock or randomness.
 */
#include "online/OAuthSigner.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// RFC 5849, section 1.2: the signed photo request.
TEST(OAuthSignerTest, TheRfcPhotoRequestGetsItsSignature) {
    const QUrl url(u"http://photos.example.net/photos?file=vacation.jpg&size=original"_s);
    const OAuthParams protocol{
        {u"oauth_consumer_key"_s, u"dpf43f3p2l4k3l03"_s},
        {u"oauth_token"_s, u"nnpp935s01sl7vtp"_s},
        {u"oauth_signature_method"_s, u"HMAC-SHA1"_s},
        {u"oauth_timestamp"_s, u"137131202"_s},
        {u"oauth_nonce"_s, u"chapoH"_s},
    };
    // The query parameters are taken from the address itself; the last argument holds extra pairs
    // such as a form body, and is empty here.
    const QByteArray base = OAuthSignatureBase("GET", url, protocol, {});
    EXPECT_EQ(OAuthSignature(base, u"kd94hf93k423kf44"_s, u"pfkkdhi9sl3r4s00"_s),
              "MdpQcU8iPSUjWoN/UDMsK2sui9I=");
}

// RFC 5849, section 3.4.1.1: repeated names, encoded names and values, '+' in a form body, a
// name without a value.
TEST(OAuthSignerTest, TheRfcBaseStringIsBuiltExactly) {
    const QUrl url = QUrl::fromEncoded("http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b");
    const OAuthParams protocol{
        {u"oauth_consumer_key"_s, u"9djdj82h48djs9d2"_s},
        {u"oauth_token"_s, u"kkg2d1bg8f75shh5"_s},
        {u"oauth_signature_method"_s, u"HMAC-SHA1"_s},
        {u"oauth_timestamp"_s, u"137131201"_s},
        {u"oauth_nonce"_s, u"7d8f3e4a"_s},
    };
    // DecodeFormPairs turns "c2&a3=2+q" into c2 with an empty value and a3 with "2 q". In the base
    // string that space shows as %2520, because it is encoded once inside the pair and again with
    // the whole parameter string. The two a3 pairs sort by value: "2 q" before "a".
    const QByteArray base = OAuthSignatureBase("POST", url, protocol, DecodeFormPairs("c2&a3=2+q"));
    EXPECT_EQ(
        base,
        "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%"
        "26c%2540%3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_"
        "signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkg2d1bg8f75shh5");
    EXPECT_EQ(OAuthSignature(base, u"j49sk3j29djd"_s, u"dh893hdasih9"_s), "r6/TJjbCOr97/+UU0NsvSne7s5g=");
}

TEST(OAuthSignerTest, BaseAddressDropsDefaultPortsAndLowersSchemeAndHost) {
    // "get" is upper-cased, scheme and host are lowered, and 443 is dropped as the https default.
    // The path keeps its case, and with no parameters the string still ends in '&'.
    const QByteArray base = OAuthSignatureBase("get", QUrl(u"HTTPS://Api.Trello.COM:443/1/Cards"_s), {}, {});
    EXPECT_EQ(base, "GET&https%3A%2F%2Fapi.trello.com%2F1%2FCards&");
    // 8080 is not a default port, so it stays and its colon is encoded as %3A.
    EXPECT_EQ(OAuthSignatureBase("GET", QUrl(u"http://127.0.0.1:8080/x"_s), {}, {}),
              "GET&http%3A%2F%2F127.0.0.1%3A8080%2Fx&");
}

TEST(OAuthSignerTest, EncodingKeepsOnlyUnreservedCharacters) {
    // A space becomes %20, not '+', and ä is encoded as its two UTF-8 bytes.
    EXPECT_EQ(OAuthPercentEncode(u"a-b._~ +*/ä"_s), "a-b._~%20%2B%2A%2F%C3%A4");
}

TEST(OAuthSignerTest, TheHeaderCarriesEverySignedParameterOnce) {
    const OAuthCredentials credentials{u"key"_s, u"secret"_s, u"tok"_s, u"toksecret"_s};
    const QByteArray header =
        OAuthAuthorizationHeader("GET", QUrl(u"https://api.trello.com/1/members/me"_s), {}, credentials,
                                 {{u"oauth_verifier"_s, u"v 1"_s}}, u"n"_s, 5);
    EXPECT_TRUE(header.startsWith("OAuth "));
    for (const char* part : {"oauth_consumer_key=\"key\"", "oauth_token=\"tok\"", "oauth_nonce=\"n\"",
                             "oauth_timestamp=\"5\"", "oauth_verifier=\"v%201\"", "oauth_signature=\""})
        EXPECT_TRUE(header.contains(part)) << part;
    // Both secrets contain the word "secret", so this one check covers the consumer secret and the
    // token secret.
    EXPECT_FALSE(header.contains("secret"));
}

TEST(OAuthSignerTest, TokenRepliesAreReadByKey) {
    struct Case {
        QByteArray body;
        QString token;
        QString secret;
    };
    const Case cases[] = {
        {"oauth_token=t1&oauth_token_secret=s1", u"t1"_s, u"s1"_s},
        {"oauth_token_secret=s2&oauth_token=t2&oauth_callback_confirmed=true", u"t2"_s, u"s2"_s},
        {"oauth_token=t%2B3&oauth_token_secret=s%3D3&extra=x", u"t+3"_s, u"s=3"_s},
        {"oauth_token=t4", u"t4"_s, QString()},
        {"<html>error</html>", QString(), QString()},
        {"", QString(), QString()},
    };
    // Keys are found in any order and their values percent-decoded; unknown keys are ignored. A
    // missing key, or a body that is not a form, leaves an empty string.
    for (const Case& c : cases) {
        const OAuthTokenReply reply = ParseOAuthTokenReply(c.body);
        EXPECT_EQ(reply.token, c.token) << c.body.constData();
        EXPECT_EQ(reply.tokenSecret, c.secret) << c.body.constData();
    }
}

} // namespace
