#include "text/SecretDetector.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A private-key block of exactly length clusters, each filler cluster made of
// filler's code units.
QString privateKeyBlock(qsizetype length, QStringView filler = u"A")
{
    const QString begin = u"-----BEGIN RSA PRIVATE KEY-----\n"_s;
    const QString end = u"\n-----END RSA PRIVATE KEY-----"_s;
    return begin + filler.toString().repeated(length - begin.size() - end.size()) + end;
}

} // namespace

class SecretDetectorTest final : public QObject {
    Q_OBJECT

private slots:
    void isSecret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("secret");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("prose") << u"Meeting moved to Thursday, 3 pm."_s << false;

        QTest::newRow("private key, 4000") << u"\n  "_s + privateKeyBlock(4000) + u"\n"_s << true;
        QTest::newRow("private key, 4001") << privateKeyBlock(4001) << false;
        QTest::newRow("private key, 4000 clusters in 7900 code units")
            << privateKeyBlock(4000, u"e\u0301") << true;
        QTest::newRow("public key")
            << u"-----BEGIN PUBLIC KEY-----\nMIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA\n"
               "-----END PUBLIC KEY-----"_s
            << false;

        QTest::newRow("bare link with a token")
            << u"https://example.com/cb?token=abcdefghijklmnop"_s << false;
        QTest::newRow("link after a word") << u"see https://example.com/cb?token=abcdefghijklmnop"_s << true;

        // A match for each pattern: one that does not compile is left out silently.
        const QString upper = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"_s;
        const QString mixed = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"_s;
        QTest::newRow("AKIA 16") << u"AKIA"_s + upper.first(16) << true;
        QTest::newRow("ASIA 16") << u"ASIA"_s + upper.first(16) << true;
        QTest::newRow("sk- 20") << u"sk-"_s + mixed.first(20) << true;
        QTest::newRow("rk_live_ 16") << u"rk_live_"_s + mixed.first(16) << true;
        QTest::newRow("ghp_ 36") << u"ghp_"_s + mixed.first(36) << true;
        QTest::newRow("github_pat_ 30") << u"github_pat_"_s + mixed.first(29) + u"_"_s << true;
        QTest::newRow("gho_ 30") << u"gho_"_s + mixed.first(30) << true;
        QTest::newRow("xoxb- 10") << u"xoxb-123-456-ab"_s << true;
        QTest::newRow("AIza 35") << u"AIza"_s + mixed.first(33) + u"-_"_s << true;
        QTest::newRow("ya29. 1") << u"ya29.x"_s << true;
        QTest::newRow("jwt") << u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOjF9.c2ln"_s << true;
        QTest::newRow("jwt, two parts") << u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOjF9"_s << false;
        QTest::newRow("bearer, any case") << u"bEaReR\t"_s + mixed.first(20) << true;
        QTest::newRow("apikey:8") << u"ApiKey:12345678"_s << true;
        QTest::newRow("token without separator") << u"token abcdefghijk"_s << false;

        QTest::newRow("card, blanks") << u"4111 1111 1111 1111"_s << true;
        QTest::newRow("card, fails Luhn") << u"4111 1111 1111 1112"_s << false;
        QTest::newRow("12 digits passing Luhn") << u"123456789015"_s << false;
        QTest::newRow("card among numbers") << u"order 1234 5678, card 5500005555555559 thanks"_s << true;
        QTest::newRow("card in Arabic-Indic digits") << u"٤١١١١١١١١١١١١١١١"_s << true;
    }

    void isSecret()
    {
        QFETCH(QString, text);
        QFETCH(bool, secret);
        QCOMPARE(SecretDetector::isSecret(text), secret);
    }

    // The two checks the detector is built on, at their own edges.
    void helpers_data()
    {
        QTest::addColumn<bool>("url");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        const bool url = true;
        const bool luhn = false;
        QTest::newRow("url: https") << url << u"https://example.com/a?b=c"_s << true;
        QTest::newRow("url: other scheme") << url << u"ssh://host"_s << false;
        QTest::newRow("url: no scheme") << url << u"www.example.com"_s << false;
        QTest::newRow("url: blank inside") << url << u"https://example.com x"_s << false;
        QTest::newRow("url: line separator") << url << u"https://example.com\u2028x"_s << false;
        QTest::newRow("luhn: valid") << luhn << u"79927398713"_s << true;
        QTest::newRow("luhn: invalid") << luhn << u"79927398710"_s << false;
        QTest::newRow("luhn: empty") << luhn << QString() << true;
        QTest::newRow("luhn: letter") << luhn << u"7992a398713"_s << false;
        QTest::newRow("luhn: Arabic-Indic") << luhn << u"٧٩٩٢٧٣٩٨٧١٣"_s << true;
        QTest::newRow("luhn: mathematical, outside the BMP") << luhn << u"𝟕𝟗𝟗𝟐𝟕𝟑𝟗𝟖𝟕𝟏𝟑"_s << true;
    }

    void helpers()
    {
        QFETCH(bool, url);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(url ? SecretDetector::looksLikeURL(text) : SecretDetector::passesLuhn(text), expected);
    }
};

QTEST_GUILESS_MAIN(SecretDetectorTest)
#include "tst_secretdetector.moc"
