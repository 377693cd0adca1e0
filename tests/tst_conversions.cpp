/*
 * Checks the text and number conversions. isNumeric and toNumber agree on the same inputs:
 * optional blanks or tabs around, one sign, digits with at most one point, while commas,
 * exponents, hex, non-breaking spaces and non-ASCII digits are rejected. Rounding is half to even,
 * and toInt32 rounds first, then checks the 32-bit range. format00 pads to two digits with zeros,
 * formatAt2 pads to width two with spaces, and properCase capitalizes each whitespace-separated
 * word. Each conversion is a pure function, so every row stands alone.
 */
#include "platform/Conversions.h"

#include <QTest>
#include <cmath>
#include <limits>

// The number, rounding and display conversions shared by the game, the lists
// and the settings file.
class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void isNumeric_data();
    void isNumeric();
    void toNumber_data();
    void toNumber();
    void roundHalfEven_data();
    void roundHalfEven();
    void roundHalfEvenKeepsNonFinite();
    void toInt32_data();
    void toInt32();
    void format00_data();
    void format00();
    void formatAt2_data();
    void formatAt2();
    void properCase_data();
    void properCase();
};

void TestConversions::isNumeric_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");

    QTest::newRow("digits") << "12" << true;
    QTest::newRow("leading zero") << "08" << true;
    QTest::newRow("blanks around") << "  3 " << true;
    QTest::newRow("tabs around") << "\t3\t" << true;
    QTest::newRow("plus sign") << "+3" << true;
    QTest::newRow("minus sign") << "-3" << true;
    QTest::newRow("decimal part") << "1.5" << true;
    QTest::newRow("trailing point") << "1." << true;
    QTest::newRow("leading point") << ".5" << true;
    QTest::newRow("signed leading point") << "-.5" << true;
    // Four hundred nines are still numeric. Length alone never rejects text, and toNumber_data
    // shows the value overflowing to infinity.
    QTest::newRow("many digits") << QString(400, u'9') << true;

    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks only") << "   " << false;
    QTest::newRow("point only") << "." << false;
    QTest::newRow("sign only") << "-" << false;
    QTest::newRow("two signs") << "+-3" << false;
    // A blank is allowed only around the whole text, not between the sign and the digits.
    QTest::newRow("blank after sign") << "- 3" << false;
    QTest::newRow("blank inside") << "1 2" << false;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("comma decimal") << "1,5" << false;
    QTest::newRow("group separator") << "1,000" << false;
    QTest::newRow("exponent") << "1e3" << false;
    QTest::newRow("hexadecimal") << "0x10" << false;
    QTest::newRow("letter") << "a" << false;
    QTest::newRow("trailing letter") << "12a" << false;
    QTest::newRow("non-breaking space") << QStringLiteral("\u00a012") << false;
    QTest::newRow("arabic-indic digit") << QStringLiteral("\u0661") << false;
}

void TestConversions::isNumeric() {
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(conv::isNumeric(text), numeric);
    // Accepting text and converting it must agree row for row, so a text isNumeric accepts never
    // fails toNumber.
    QCOMPARE(conv::toNumber(text).has_value(), numeric);
}

void TestConversions::toNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("integer") << "42" << 42.0;
    QTest::newRow("blanks") << " 7 " << 7.0;
    QTest::newRow("negative") << "-2.25" << -2.25;
    QTest::newRow("plus") << "+2.5" << 2.5;
    QTest::newRow("trailing point") << "3." << 3.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("leading zeros") << "0011" << 11.0;
    // Too large for a double gives infinity, not a failure, with the sign kept.
    QTest::newRow("too many digits")
        << QString(400, u'9') << std::numeric_limits<double>::infinity();
    QTest::newRow("too many digits, negative")
        << u'-' + QString(400, u'9') << -std::numeric_limits<double>::infinity();
    // A value too small for a double comes back as zero, still as a success.
    QTest::newRow("too small to tell from zero") << "0." + QString(400, u'0') + "1" << 0.0;
}

void TestConversions::toNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    const std::optional<double> number = conv::toNumber(text);
    QVERIFY(number.has_value());
    QCOMPARE(*number, value);
}

void TestConversions::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");

    // Exact halves go to the even neighbour, so 0.5 gives 0 and 2.5 gives 2, while other fractions
    // round to the nearest.
    QTest::newRow("0.5 to 0") << 0.5 << 0.0;
    QTest::newRow("1.5 to 2") << 1.5 << 2.0;
    QTest::newRow("2.5 to 2") << 2.5 << 2.0;
    QTest::newRow("3.5 to 4") << 3.5 << 4.0;
    QTest::newRow("-0.5 to 0") << -0.5 << 0.0;
    QTest::newRow("-1.5 to -2") << -1.5 << -2.0;
    QTest::newRow("-2.5 to -2") << -2.5 << -2.0;
    QTest::newRow("2.4 down") << 2.4 << 2.0;
    QTest::newRow("2.6 up") << 2.6 << 3.0;
    QTest::newRow("-2.6 down") << -2.6 << -3.0;
    QTest::newRow("whole") << 7.0 << 7.0;
    // The largest double below one half must round down to 0, not be treated as a half.
    QTest::newRow("just below a half") << 0.49999999999999994 << 0.0;
    // 2147483647.5 lies between an odd and an even whole number and goes to the even one,
    // 2147483648.
    QTest::newRow("large half") << 2147483647.5 << 2147483648.0;
}

void TestConversions::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(conv::roundHalfEven(value), rounded);
}

// Infinities pass through with their sign, and NaN stays NaN.
void TestConversions::roundHalfEvenKeepsNonFinite() {
    const double infinity = std::numeric_limits<double>::infinity();
    QCOMPARE(conv::roundHalfEven(infinity), infinity);
    QCOMPARE(conv::roundHalfEven(-infinity), -infinity);
    QVERIFY(std::isnan(conv::roundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

void TestConversions::toInt32_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << "12" << true << 12;
    QTest::newRow("blanks") << "  12  " << true << 12;
    QTest::newRow("negative") << "-12" << true << -12;
    // Rounding comes before the range check: 2.5 gives 2 and 1.5 gives 2.
    QTest::newRow("half to even down") << "2.5" << true << 2;
    QTest::newRow("half to even up") << "1.5" << true << 2;
    QTest::newRow("negative half") << "-0.5" << true << 0;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << true << std::numeric_limits<int>::min();
    QTest::newRow("rounds down into range") << "2147483647.4" << true << 2147483647;
    // -2147483648.5 rounds to the even -2147483648, which is the int minimum, so it converts.
    QTest::newRow("half below smallest rounds to even, in range")
        << "-2147483648.5" << true << std::numeric_limits<int>::min();
    // 2147483647.5 rounds to 2147483648, one past the int maximum, so the conversion fails.
    QTest::newRow("half above largest rounds to even, out of range")
        << "2147483647.5" << false << 0;
    QTest::newRow("one above largest") << "2147483648" << false << 0;
    QTest::newRow("one below smallest") << "-2147483649" << false << 0;
    QTest::newRow("three thousand million") << "3000000000" << false << 0;
    // Text that becomes infinity in toNumber fails here instead of wrapping.
    QTest::newRow("too many digits") << QString(400, u'9') << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    // Text that is not numeric gives no value, and the value column is unused on these rows.
    QTest::newRow("word") << "FAIL" << false << 0;
}

void TestConversions::toInt32() {
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(int, value);
    const std::optional<std::int32_t> number = conv::toInt32(text);
    QCOMPARE(number.has_value(), converts);
    if (converts)
        QCOMPARE(*number, value);
}

void TestConversions::format00_data() {
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QString>("text");

    // Fewer than two digits get a leading zero.
    QTest::newRow("0") << 0LL << "00";
    QTest::newRow("1") << 1LL << "01";
    QTest::newRow("9") << 9LL << "09";
    QTest::newRow("10") << 10LL << "10";
    QTest::newRow("100") << 100LL << "100";
    // The sign goes before the zero padding, so -1 gives -01, and longer values are kept whole.
    QTest::newRow("-1") << -1LL << "-01";
    QTest::newRow("-123") << -123LL << "-123";
    // The smallest long long, whose magnitude has no positive counterpart, still prints all its
    // digits.
    QTest::newRow("smallest") << std::numeric_limits<qlonglong>::min() << "-9223372036854775808";
}

void TestConversions::format00() {
    QFETCH(qlonglong, value);
    QFETCH(QString, text);
    QCOMPARE(conv::format00(value), text);
}

void TestConversions::formatAt2_data() {
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QString>("text");

    // Right-aligned to width two with spaces. Values of two or more characters, minus sign
    // included, are not padded.
    QTest::newRow("1") << 1LL << " 1";
    QTest::newRow("3") << 3LL << " 3";
    QTest::newRow("12") << 12LL << "12";
    QTest::newRow("100") << 100LL << "100";
    QTest::newRow("0") << 0LL << " 0";
    QTest::newRow("-1") << -1LL << "-1";
    QTest::newRow("-12") << -12LL << "-12";
}

void TestConversions::formatAt2() {
    QFETCH(qlonglong, value);
    QFETCH(QString, text);
    QCOMPARE(conv::formatAt2(value), text);
}

void TestConversions::properCase_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cased");

    // The first letter of each word is upper-cased and the rest lower-cased, so "jEAN-pIERRE"
    // gives "Jean-pierre".
    QTest::newRow("two words") << "anne marie"
                               << "Anne Marie";
    QTest::newRow("all upper") << "PAUL"
                               << "Paul";
    QTest::newRow("mixed") << "jEAN-pIERRE"
                           << "Jean-pierre";
    QTest::newRow("accented first letter") << QStringLiteral("éric") << QStringLiteral("Éric");
    QTest::newRow("accented inside") << QStringLiteral("HÉLÈNE") << QStringLiteral("Hélène");
    // Whitespace runs are kept as they are, and tabs and newlines also start new words.
    QTest::newRow("spaces kept") << "  anne   marie "
                                 << "  Anne   Marie ";
    QTest::newRow("tab and newline separate words") << "a\tb\nc"
                                                    << "A\tB\nC";
    // A word starting with a digit keeps it, and its later letters are lower-cased.
    QTest::newRow("digits first") << "2eme joueur"
                                  << "2eme Joueur";
    QTest::newRow("apostrophe is no separator") << "o'neil"
                                                << "O'neil";
    QTest::newRow("empty") << ""
                           << "";
    // A letter written as a surrogate pair is cased as one character, both when upper-cased at a
    // word start and when lower-cased inside.
    QTest::newRow("letter outside the basic plane")
        << QStringLiteral("\U00010428x \U00010400Y") << QStringLiteral("\U00010400x \U00010400y");
}

void TestConversions::properCase() {
    QFETCH(QString, text);
    QFETCH(QString, cased);
    QCOMPARE(conv::properCase(text), cased);
}

// None of these functions needs an application object, so the tests run without one.
QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
