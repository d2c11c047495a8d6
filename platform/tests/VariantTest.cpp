// Variant: the kind each constructor gives, and every conversion as a reader of a
// database column uses it, including the texts that are not numbers.

#include <platform/Exception.h>
#include <platform/Variant.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using platform::DateTime;
using platform::Variant;
using Kind = Variant::Kind;

// The vector parameter fixes how a braced list at a call site is read: `arrayOf({Variant(1)})` is
// a list of elements and cannot be taken as arguments for another Variant constructor.
Variant arrayOf(std::vector<Variant> values) {
    return Variant(std::move(values));
}

// The name goes only into the failure trace. The expected isNull() and isUnassigned() need no
// columns, because they follow from the kind.
struct KindCase {
    const char* name;
    Variant value;
    Kind kind;
    bool numeric;
    bool empty;
};

// Numeric is a matter of kind, not of convertibility: the string "7", a Boolean and a date-time
// all convert to numbers elsewhere in these tests, yet isNumeric() is false for them. Empty covers
// both Unassigned and Null.
TEST(VariantTest, EachConstructorGivesItsKind) {
    const KindCase rows[] = {
        {"default", Variant(), Kind::Unassigned, false, true},
        {"null", Variant::null(), Kind::Null, false, true},
        {"int32", Variant(std::int32_t{7}), Kind::Int32, true, false},
        {"int64", Variant(std::int64_t{7}), Kind::Int64, true, false},
        {"double", Variant(7.0), Kind::Double, true, false},
        {"bool", Variant(true), Kind::Boolean, false, false},
        {"string", Variant(std::string("7")), Kind::String, false, false},
        {"c-string", Variant("7"), Kind::String, false, false},
        {"date-time", Variant(DateTime{7.0}), Kind::DateTime, false, false},
        {"array", arrayOf({Variant(1)}), Kind::Array, false, false},
    };
    for (const KindCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value.kind(), row.kind);
        EXPECT_EQ(row.value.isNumeric(), row.numeric);
        EXPECT_EQ(row.value.isEmpty(), row.empty);
        // Run on every row, these two checks also show that Null and Unassigned do not answer to
        // each other's question, although isEmpty() is true for both.
        EXPECT_EQ(row.value.isNull(), row.kind == Kind::Null);
        EXPECT_EQ(row.value.isUnassigned(), row.kind == Kind::Unassigned);
    }
}

// The text is compared byte for byte, so the rows also fix the capital in "True" and the absence
// of a trailing ".0" on whole doubles.
struct TextCase {
    const char* name;
    Variant value;
    std::string text;
};

// An array gives an empty text rather than its joined elements, and a date-time gives its day
// number rather than a calendar date. Strings come back unchanged, with quotes neither doubled nor
// removed.
TEST(VariantTest, ToStringReadsNoValueAndArraysAsEmpty) {
    const TextCase rows[] = {
        {"unassigned", Variant(), ""},
        {"null", Variant::null(), ""},
        {"array", arrayOf({Variant("a"), Variant(2)}), ""},
        {"int32", Variant(std::int32_t{-42}), "-42"},
        {"int64", Variant(std::int64_t{9000000000}), "9000000000"},
        {"double-fraction", Variant(1.5), "1.5"},
        {"double-shortest", Variant(0.1), "0.1"},
        {"double-whole", Variant(3.0), "3"},
        {"double-negative", Variant(-0.25), "-0.25"},
        {"true", Variant(true), "True"},
        {"false", Variant(false), "False"},
        {"string", Variant("Größe 'x'"), "Größe 'x'"},
        {"empty-string", Variant(""), ""},
        {"date-time", Variant(DateTime{45000.5}), "45000.5"},
    };
    for (const TextCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value.toString(), row.text);
    }
}

// Each double goes to text, into a String variant and back through the parser. This guards the
// shortest form used by toString(): 0.1 may be written as "0.1", but 1.0 / 3.0 needs enough digits
// to give the same bits again.
TEST(VariantTest, DoubleTextReadsBackTheSameValue) {
    for (double value : {0.1, 1.0 / 3.0, 123456789.125, -1e-300, 6.02214076e23}) {
        SCOPED_TRACE(value);
        // EXPECT_EQ is deliberate here, since EXPECT_DOUBLE_EQ would accept a result a few units
        // in the last place away.
        EXPECT_EQ(Variant(Variant(value).toString()).toDouble(), value);
    }
}

// One 32-bit expectation serves both integer conversions, so a row belongs here only if its result
// fits 32 bits.
struct IntegerCase {
    const char* name;
    Variant value;
    std::int32_t expected;
};

// Doubles round half away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding half to even
// would give 2 and -2. Strings with a fraction follow the same rule. A date-time drops its time of
// day instead, so 45000.75 gives 45000 and not 45001. The lowest value is written as -2147483647 -
// 1 because 2147483648 does not fit a 32-bit int literal.
TEST(VariantTest, ToInt32ConvertsEveryKind) {
    const IntegerCase rows[] = {
        {"unassigned", Variant(), 0},
        {"null", Variant::null(), 0},
        {"array", arrayOf({Variant(5)}), 0},
        {"int32", Variant(std::int32_t{-17}), -17},
        {"int64-in-range", Variant(std::int64_t{2147483647}), 2147483647},
        {"int64-lowest", Variant(std::int64_t{-2147483648LL}), -2147483647 - 1},
        {"double-rounds-half-away", Variant(2.5), 3},
        {"double-negative-half", Variant(-2.5), -3},
        {"double-below-half", Variant(2.49), 2},
        {"true", Variant(true), 1},
        {"false", Variant(false), 0},
        {"string", Variant("42"), 42},
        {"string-blanks", Variant(" \t42 "), 42},
        {"string-plus", Variant("+7"), 7},
        {"string-minus", Variant("-3"), -3},
        {"string-fraction-rounds-like-double", Variant("2.5"), 3},
        {"string-exponent", Variant("1e3"), 1000},
        {"date-time-whole-days", Variant(DateTime{45000.75}), 45000},
    };
    for (const IntegerCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value.toInt32(), row.expected);
        EXPECT_EQ(row.value.toInt64(), row.expected);
    }
}

// Whole-number texts must not pass through a double on the way. A double has 53 bits of precision,
// so 9223372036854775807 would become 9223372036854775808, one past the limit.
TEST(VariantTest, ToInt64KeepsTheFullRange) {
    EXPECT_EQ(Variant("9223372036854775807").toInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Variant("-9223372036854775808").toInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Variant(std::int64_t{-9000000000}).toInt64(), -9000000000LL);
    // 9e15 lies below 2^53 (9007199254740992), so the double holds it exactly and the result can
    // be compared without rounding.
    EXPECT_EQ(Variant(9e15).toInt64(), 9000000000000000LL);
}

// There is no expected value because every row must throw; which conversions must do so is decided
// by the test that uses the rows.
struct FailureCase {
    const char* name;
    Variant value;
};

// The integer and string rows sit one step past the limits, for example 2147483648 against a
// maximum of 2147483647, so an off-by-one in the range check shows up.
TEST(VariantTest, ToInt32ThrowsOutOfRange) {
    const FailureCase rows[] = {
        {"int64-above", Variant(std::int64_t{2147483648LL})},
        {"int64-below", Variant(std::int64_t{-2147483649LL})},
        {"double-above", Variant(3e9)},
        {"string-above", Variant("2147483648")},
        {"string-below", Variant("-2147483649")},
    };
    for (const FailureCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW((void)row.value.toInt32(), platform::Exception);
        // The same value must pass as 64 bits, which proves that the throw above comes from the
        // 32-bit range and not from a failed parse.
        EXPECT_NO_THROW((void)row.value.toInt64());
    }
    // EXPECT_THROW checks only the type, so the message is read in a handler. FAIL() keeps the
    // test from passing when nothing is thrown.
    try {
        (void)Variant(std::int64_t{3000000000LL}).toInt32();
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "3000000000 is out of range for a 32-bit integer");
    }
}

// NaN needs its own row: it compares false with both limits, so a check of the form "below minimum
// or above maximum" lets it through. Infinity and 1e19 are caught by an ordinary comparison, the
// maximum being about 9.22e18.
TEST(VariantTest, ToInt64ThrowsBeyondItsRange) {
    const FailureCase rows[] = {
        {"string-above", Variant("9223372036854775808")},
        {"string-far-above", Variant("99999999999999999999")},
        {"double-above", Variant(1e19)},
        {"double-infinity", Variant(std::numeric_limits<double>::infinity())},
        {"double-nan", Variant(std::nan(""))},
        {"string-exponent-above", Variant("1e30")},
    };
    for (const FailureCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW((void)row.value.toInt64(), platform::Exception);
        EXPECT_THROW((void)row.value.toInt32(), platform::Exception);
    }
}

// An empty or blank string throws, while a null gives 0, so the two are not interchangeable for a
// reader. Hexadecimal, "inf" and "nan" are forms that strtod accepts and that must be refused
// here. "+-5" guards against removing a leading plus and then parsing the rest as -5.
TEST(VariantTest, NonNumberStringsThrow) {
    const FailureCase rows[] = {
        {"empty", Variant("")},
        {"blanks", Variant("  ")},
        {"word", Variant("abc")},
        {"trailing-text", Variant("12abc")},
        {"inner-blank", Variant("1 2")},
        {"sign-only", Variant("-")},
        {"plus-minus", Variant("+-5")},
        {"double-plus", Variant("++5")},
        {"double-minus", Variant("--5")},
        {"hexadecimal", Variant("0x10")},
        {"infinity", Variant("inf")},
        {"nan", Variant("nan")},
        {"decimal-comma", Variant("1,5")},
        {"exponent-without-digits", Variant("1e")},
    };
    for (const FailureCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW((void)row.value.toInt32(), platform::Exception);
        EXPECT_THROW((void)row.value.toInt64(), platform::Exception);
        EXPECT_THROW((void)row.value.toDouble(), platform::Exception);
        // toBool() belongs in this list because texts other than true and false are read as
        // numbers, and these are not numbers either.
        EXPECT_THROW((void)row.value.toBool(), platform::Exception);
    }
    try {
        (void)Variant("abc").toInt32();
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "'abc' is not a valid integer value");
    }
    // The wording names the type asked for, so the same text "abc" gives a different message than
    // toInt32() does.
    try {
        (void)Variant("abc").toDouble();
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "'abc' is not a valid floating point value");
    }
}

struct DoubleCase {
    const char* name;
    Variant value;
    double expected;
};

// A date-time keeps its fraction here, unlike in the integer conversions: 45000.25 stays 45000.25.
// Arrays give 0 even when their only element is a number.
TEST(VariantTest, ToDoubleConvertsEveryKind) {
    const DoubleCase rows[] = {
        {"unassigned", Variant(), 0.0},
        {"null", Variant::null(), 0.0},
        {"array", arrayOf({Variant(1.5)}), 0.0},
        {"int32", Variant(std::int32_t{-4}), -4.0},
        {"int64", Variant(std::int64_t{9000000000}), 9e9},
        {"double", Variant(0.125), 0.125},
        {"true", Variant(true), 1.0},
        {"string", Variant("1.5"), 1.5},
        {"string-blanks-and-plus", Variant(" +2.25\t"), 2.25},
        {"string-leading-point", Variant("-.5"), -0.5},
        {"string-exponent", Variant("2.5E-3"), 0.0025},
        {"date-time", Variant(DateTime{45000.25}), 45000.25},
    };
    for (const DoubleCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(row.value.toDouble(), row.expected);
    }
    // The text is a well-formed number but exceeds the largest double, about 1.8e308; it must
    // throw instead of turning into infinity.
    EXPECT_THROW((void)Variant("1e999").toDouble(), platform::Exception);
}

// The application runs under the user's locale; numbers in values always use ".".
TEST(VariantTest, ParsingIgnoresTheDecimalCommaOfTheLocale) {
    // With a null name setlocale only queries. The result is copied because later calls may
    // overwrite the string it points to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* commaLocale = nullptr;
    // Systems spell and install locales differently, so the first name that works is used. A
    // failed setlocale returns null and leaves the locale as it was, which is why the skip below
    // has nothing to restore.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "sv_SE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            commaLocale = name;
            break;
        }
    if (!commaLocale)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Both results are stored and the locale is put back before the checks, so the comparisons run
    // under the earlier locale. A parser that followed a comma locale would stop at the point and
    // read "1.5" as 1.
    const double value = Variant("1.5").toDouble();
    const std::int32_t rounded = Variant("2.5").toInt32();
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(rounded, 3);
}

struct BoolCase {
    const char* name;
    Variant value;
    bool expected;
};

// 1 << 40 has only zeros in its low 32 bits, so cutting it to 32 bits first would wrongly give
// false. "0.0" is false because the text is read as a number and not compared with "0". The words
// match in any case and with blanks around them.
TEST(VariantTest, ToBoolReadsNumbersAndTrueFalseTexts) {
    const BoolCase rows[] = {
        {"unassigned", Variant(), false},
        {"null", Variant::null(), false},
        {"true", Variant(true), true},
        {"false", Variant(false), false},
        {"int-zero", Variant(0), false},
        {"int-nonzero", Variant(-5), true},
        {"int64-nonzero", Variant(std::int64_t{1} << 40), true},
        {"double-zero", Variant(0.0), false},
        {"double-fraction", Variant(0.5), true},
        {"text-true", Variant("True"), true},
        {"text-upper-false", Variant(" FALSE "), false},
        {"text-mixed-true", Variant("tRuE"), true},
        {"text-one", Variant("1"), true},
        {"text-zero", Variant("0"), false},
        {"text-zero-fraction", Variant("0.0"), false},
    };
    for (const BoolCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value.toBool(), row.expected);
    }
    try {
        (void)Variant("Yes").toBool();
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "'Yes' is not a valid Boolean value");
    }
}

// A number counts as days and a text is parsed as such a number, so "45000.5" works while the
// calendar form "2024-01-01" throws. Null gives day 0.
TEST(VariantTest, ToDateTimeTakesDaysFromNumbers) {
    EXPECT_EQ(Variant(DateTime{45000.5}).toDateTime(), DateTime{45000.5});
    EXPECT_EQ(Variant(2.25).toDateTime(), DateTime{2.25});
    EXPECT_EQ(Variant(std::int32_t{3}).toDateTime(), DateTime{3.0});
    EXPECT_EQ(Variant("45000.5").toDateTime(), DateTime{45000.5});
    EXPECT_EQ(Variant::null().toDateTime(), DateTime{0.0});
    EXPECT_THROW((void)Variant("2024-01-01").toDateTime(), platform::Exception);
}

TEST(VariantTest, ArrayHoldsItsElementsAndOtherKindsHaveNone) {
    const Variant array = arrayOf({Variant(1), Variant("two"), Variant::null()});
    // ASSERT stops the test on a wrong size, since the lines below index the elements.
    ASSERT_EQ(array.array().size(), 3u);
    EXPECT_EQ(array.array()[0].toInt32(), 1);
    EXPECT_EQ(array.array()[1].toString(), "two");
    EXPECT_TRUE(array.array()[2].isNull());
    EXPECT_TRUE(Variant("x").array().empty());
    EXPECT_TRUE(Variant::null().array().empty());
}

// Nothing is converted before comparing: 1 differs from "1" and from true, although toInt32()
// gives 1 for all three. Unassigned and Null are both empty and still unequal. Arrays compare by
// their elements.
TEST(VariantTest, EqualityComparesKindAndValue) {
    EXPECT_EQ(Variant::null(), Variant::null());
    EXPECT_EQ(Variant(), Variant());
    EXPECT_NE(Variant(), Variant::null());
    EXPECT_EQ(Variant("a"), Variant(std::string("a")));
    EXPECT_NE(Variant("a"), Variant("A"));
    EXPECT_NE(Variant(1), Variant("1"));
    EXPECT_NE(Variant(1), Variant(true));
    EXPECT_EQ(Variant(2.5), Variant(2.5));
    EXPECT_EQ(arrayOf({Variant(1), Variant("x")}), arrayOf({Variant(1), Variant("x")}));
    EXPECT_NE(arrayOf({Variant(1)}), arrayOf({Variant(2)}));
}

} // namespace
