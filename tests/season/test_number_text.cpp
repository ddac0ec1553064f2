// The one reader of number texts, through both of its readings: the value a
// digit field holds and the whole magnitude a number box shows.
#include "season/number_text.h"
#include "season/settings_access.h"

#include <QTest>

using namespace kestrel;

namespace kestrel::test {

// Each row runs one text through the 16-bit and the 8-bit reader and compares both readings, so
// the two cannot drift apart unnoticed.
class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    // The field value keeps its sign and is 0 outside -32768 to 32767. The shown text drops the
    // sign and has no such limit, which is why the two columns differ in many rows.
    void readings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("field");     // DigitFieldValue
        QTest::addColumn<QString>("shown"); // WholeMagnitudeText
        QTest::newRow("empty") << "" << 0 << "0";
        QTest::newRow("plain digits") << "07" << 7 << "7";
        QTest::newRow("blanks, tabs and line feeds anywhere") << " 1\t2\n3 " << 123 << "123";
        QTest::newRow("letters") << "ab" << 0 << "0";
        QTest::newRow("leading number taken") << "3x4" << 3 << "3";
        QTest::newRow("minus") << "-5" << -5 << "5";
        QTest::newRow("plus") << "+5" << 5 << "5";
        QTest::newRow("blank after the sign") << "- 5" << -5 << "5";
        // One sign is taken; the second is no digit, so no number is found.
        QTest::newRow("two signs") << "+-5" << 0 << "0";
        QTest::newRow("point alone") << "." << 0 << "0";
        QTest::newRow("fraction only") << ".4" << 0 << "0";
        // The readings round a half differently: the field goes to the even neighbour, 2, and the
        // shown text goes up to 3. With 3.5 both arrive at 4.
        QTest::newRow("half of an even number") << "2.5" << 2 << "3";
        QTest::newRow("half of an odd number") << "3.5" << 4 << "4";
        QTest::newRow("negative half") << "-2.5" << -2 << "3";
        // Anything beyond the exact half rounds up, so the digits after it may not be dropped
        // before rounding.
        QTest::newRow("a little over half") << "2.5000001" << 3 << "3";
        QTest::newRow("half of zero") << "0.5" << 0 << "1";
        QTest::newRow("below half") << "3.49" << 3 << "3";
        QTest::newRow("exponent") << "1E2" << 100 << "100";
        // D works as an exponent letter like E: 12 times 0.1 is 1.2, which rounds to 1.
        QTest::newRow("lower-case D exponent") << "12d-1" << 1 << "1";
        QTest::newRow("negative exponent past the digits") << "5E-2" << 0 << "0";
        QTest::newRow("exponent without digits") << "7E" << 7 << "7";
        QTest::newRow("exponent without a number") << "E5" << 0 << "0";
        QTest::newRow("largest field") << "32767" << 32767 << "32767";
        QTest::newRow("smallest field") << "-32768" << -32768 << "32768";
        // The range is checked after rounding: 32767.5 becomes 32768, which no longer fits a
        // field.
        QTest::newRow("rounds past the largest field") << "32767.5" << 0 << "32768";
        QTest::newRow("too large for a field") << "9E9" << 0 << "9000000000";
        // The shown text stops at 1000 zeros, so a short input cannot ask for a text of any
        // length.
        QTest::newRow("huge exponent") << "1E99999" << 0 << "1" + QString(1000, '0');
        QTest::newRow("longer than any integer") << "12345678901234567890123" << 0 << "12345678901234567890123";
        QTest::newRow("leading zeros") << "00000000000000000042" << 42 << "42";
        QTest::newRow("hexadecimal") << "&H1F" << 31 << "31";
        QTest::newRow("hexadecimal lower case, blanks inside") << "& h 1f" << 31 << "31";
        QTest::newRow("octal") << "&O17" << 15 << "15";
        QTest::newRow("octal stops at 8") << "&O18" << 1 << "1";
        // Four hexadecimal digits are read as a signed 16-bit pattern, so FFFF is -1 and its
        // magnitude is 1.
        QTest::newRow("16-bit pattern") << "&HFFFF" << -1 << "1";
        QTest::newRow("16-bit lowest") << "&H8000" << -32768 << "32768";
        // Five digits are beyond the 16-bit pattern, so the value stays positive and is too large
        // for a field.
        QTest::newRow("wider than 16 bits") << "&H10000" << 0 << "65536";
        QTest::newRow("32-bit pattern") << "&HFFFFFFFE" << -2 << "2";
        // The low 32 bits of 1000000007 are 00000007.
        QTest::newRow("wider than 32 bits keeps the low bits") << "&H1000000007" << 7 << "7";
        QTest::newRow("prefix without digits") << "&H" << 0 << "0";
        QTest::newRow("ampersand alone is no prefix") << "&17" << 0 << "0";
        QTest::newRow("sign before a prefix") << "-&H5" << 0 << "0";
    }
    void readings()
    {
        QFETCH(QString, text);
        QFETCH(int, field);
        QFETCH(QString, shown);
        QCOMPARE(DigitFieldValue(ReadNumberText(QStringView(text))), field);
        QCOMPARE(WholeMagnitudeText(ReadNumberText(QStringView(text))), shown);
        // The 8-bit reading of the same text, and the digit field reader of the loaders.
        const QByteArray latin = text.toLatin1();
        // The view points into the bytes of latin and does not own them, so latin has to stay
        // alive until the last check.
        const std::string_view bytes(latin.constData(), static_cast<std::size_t>(latin.size()));
        QCOMPARE(DigitFieldValue(ReadNumberText(bytes)), field);
        QCOMPARE(WholeMagnitudeText(ReadNumberText(bytes)), shown);
        QCOMPARE(ValField(bytes), field);
    }

    void nonAsciiIsNoDigit()
    {
        QCOMPARE(WholeMagnitudeText(ReadNumberText(QStringView(u"4\u0663"))), QStringLiteral("4"));
        // The literal is split so that the hexadecimal escape ends before the 1. The first byte is
        // a superscript two in Latin-1 and must stop the reading instead of counting as a digit.
        QCOMPARE(ValField(std::string_view("\xb2" "1")), 0);
    }
};

} // namespace kestrel::test

QTEST_GUILESS_MAIN(kestrel::test::TestNumberText)
#include "test_number_text.moc"
