// Packed DOS date-times, local-time text, and the injectable clock.

#include <platform/Clock.h>
#include <platform/DosDateTime.h>
#include <platform/Exception.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <time.h>

namespace {

using platform::DateTimeParts;

// Sets TZ for one test; localtime_r only looks at TZ again after tzset().
class ScopedTimeZone {
public:
    // The variable must be in the environment before tzset runs, which is why the member is set in
    // the initialiser and tzset is called in the body.
    explicit ScopedTimeZone(const char* zone) : m_env(std::in_place, "TZ", zone) { ::tzset(); }
    ~ScopedTimeZone() {
        // Ends the override before tzset reads TZ again. Left to the normal destruction of
        // members, it would end after this body, and the C library would keep the test's zone.
        m_env.reset();
        ::tzset();
    }

private:
    // Optional so that the destructor can end the override early, at a chosen point.
    std::optional<testsupport::ScopedEnv> m_env;
};

// 2021-03-04 10:20:31 UTC.
constexpr std::time_t kMoment = 1614853231;

// The high 16 bits hold the date as year - 1980, month and day; the low 16 bits hold hour, minute
// and seconds halved. For 2021-03-04 10:20:30 that is 41, 3, 4 and 10, 20, 15. The earliest moment
// has month 1 and day 1, so it packs to 0x00210000 and not to 0.
TEST(DosDateTimeTest, PacksFieldsIntoTheirBits) {
    struct Case {
        const char* name;
        DateTimeParts parts;
        std::uint32_t packed;
    };
    const Case cases[] = {
        {"first-moment", {1980, 1, 1, 0, 0, 0}, 0x00210000u},
        {"every-field",
         {2021, 3, 4, 10, 20, 30},
         (41u << 25 | 3u << 21 | 4u << 16) | (10u << 11 | 20u << 5 | 15u)},
        {"last-moment", {2107, 12, 31, 23, 59, 58}, 0xFF9FBF7Du},
        {"leap-day", {2024, 2, 29, 12, 0, 0}, (44u << 25 | 2u << 21 | 29u << 16) | 12u << 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t packed = platform::encodeDosDateTime(c.parts);
        // The packed value is signed and turns negative for late years, so it is compared as
        // unsigned bits.
        EXPECT_EQ(static_cast<std::uint32_t>(packed), c.packed);
        EXPECT_EQ(platform::decodeDosDateTime(packed), c.parts);
    }
}

// Seconds are stored in steps of two: 59 is halved to 29 and reads back as 58. A leap second of 60
// also becomes 58, because 30 steps would read back as the invalid second 60. Dates outside 1980
// to 2107 move to the nearest end, time of day included.
TEST(DosDateTimeTest, ClampsToTheRangeAndRoundsOddSecondsDown) {
    struct Case {
        const char* name;
        DateTimeParts parts;
        DateTimeParts decoded;
    };
    const Case cases[] = {
        {"odd-second", {2000, 6, 15, 8, 9, 59}, {2000, 6, 15, 8, 9, 58}},
        {"one-second", {2000, 6, 15, 8, 9, 1}, {2000, 6, 15, 8, 9, 0}},
        {"leap-second", {2016, 12, 31, 23, 59, 60}, {2016, 12, 31, 23, 59, 58}},
        {"before-1980", {1979, 12, 31, 23, 59, 59}, {1980, 1, 1, 0, 0, 0}},
        {"long-before-1980", {1601, 7, 1, 12, 0, 0}, {1980, 1, 1, 0, 0, 0}},
        {"after-2107", {2108, 1, 1, 0, 0, 0}, {2107, 12, 31, 23, 59, 58}},
        {"year-2044-sets-the-sign-bit", {2044, 1, 1, 0, 0, 0}, {2044, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::decodeDosDateTime(platform::encodeDosDateTime(c.parts)), c.decoded);
    }
    // 2044 - 1980 is 64, and 64 << 25 is the top bit of 32. Code that orders packed values as
    // signed numbers would therefore put 2044 before 1980.
    EXPECT_LT(platform::encodeDosDateTime({2044, 1, 1, 0, 0, 0}), 0);
}

// A year out of range is clamped, but an impossible month, day or time throws. 2100 is divisible
// by 100 and not by 400, so it has no February 29. Second 60 is still accepted as a leap second,
// which makes 61 the first one refused.
TEST(DosDateTimeTest, FieldsOutOfRangeAreRefused) {
    struct Case {
        const char* name;
        DateTimeParts parts;
    };
    const Case cases[] = {
        {"month-0", {2000, 0, 1, 0, 0, 0}},
        {"month-13", {2000, 13, 1, 0, 0, 0}},
        {"day-0", {2000, 1, 0, 0, 0, 0}},
        {"april-31", {2000, 4, 31, 0, 0, 0}},
        {"february-29-of-2100", {2100, 2, 29, 0, 0, 0}},
        {"hour-24", {2000, 1, 1, 24, 0, 0}},
        {"minute-60", {2000, 1, 1, 0, 60, 0}},
        {"second-61", {2000, 1, 1, 0, 0, 61}},
        {"negative-second", {2000, 1, 1, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(platform::encodeDosDateTime(c.parts), platform::Exception);
    }
}

TEST(DosDateTimeTest, FileTimesAndTextAreInLocalTime) {
    testsupport::TempFolder folder;
    std::string path = folder.write("a.java", "class A {}");
    // utimensat takes the access time first and the modification time second; both get the same
    // whole second.
    const timespec times[2] = {{kMoment, 0}, {kMoment, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    struct Case {
        const char* zone;
        DateTimeParts local;
        const char* text;
    };
    // In a POSIX TZ string the offset is what must be added to local time to reach UTC, so its
    // sign looks reversed: EAST-02 is two hours ahead (12:20:31) and WEST+11 eleven behind, on the
    // day before. The packed form loses the odd second and gives 30, the text keeps 31.
    const Case cases[] = {
        {"UTC0", {2021, 3, 4, 10, 20, 30}, "2021-03-04 10:20:31"},
        {"EAST-02", {2021, 3, 4, 12, 20, 30}, "2021-03-04 12:20:31"},
        {"WEST+11", {2021, 3, 3, 23, 20, 30}, "2021-03-03 23:20:31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // Must be in force before the conversions below, and is undone at the end of each round,
        // so the next zone starts from the original setting.
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(platform::decodeDosDateTime(platform::dosDateTimeOfFile(path)), c.local);
        EXPECT_EQ(platform::dosDateTimeOfTime(kMoment), platform::dosDateTimeOfFile(path));
        EXPECT_EQ(platform::formatLocalTime(kMoment), c.text);
    }
}

TEST(DosDateTimeTest, AFileTimeOutsideTheRangeIsClamped) {
    testsupport::TempFolder folder;
    ScopedTimeZone zone("UTC0");
    struct Case {
        const char* name;
        std::time_t mtime;
        DateTimeParts decoded;
    };
    // The second time is 2200-01-01 00:00 UTC, which needs a time_t wider than 32 bits.
    const Case cases[] = {
        {"1970", 0, {1980, 1, 1, 0, 0, 0}},
        {"2200", 7258118400, {2107, 12, 31, 23, 59, 58}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder.write(c.name, "x");
        const timespec times[2] = {{c.mtime, 0}, {c.mtime, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        EXPECT_EQ(platform::decodeDosDateTime(platform::dosDateTimeOfFile(path)), c.decoded);
    }
}

TEST(DosDateTimeTest, FormatPadsEveryField) {
    // The expected text is in UTC, so the zone is fixed to keep the result independent of the
    // machine.
    ScopedTimeZone zone("UTC0");
    // 2001-02-03 04:05:06 UTC.
    EXPECT_EQ(platform::formatLocalTime(981173106), "2001-02-03 04:05:06");
}

TEST(DosDateTimeTest, AMissingFileThrowsNamingThePath) {
    testsupport::TempFolder folder;
    std::string path = folder.file("missing.java");
    try {
        (void)platform::dosDateTimeOfFile(path);
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_NE(e.message().find(path), std::string::npos) << e.message();
    }
}

using std::chrono::seconds;
using std::chrono::system_clock;

TEST(ClockTest, SetFixedFixesNowUntilCleared) {
    const platform::Clock::TimePoint fixed{seconds(kMoment)};
    platform::Clock::setFixed(fixed);
    EXPECT_EQ(platform::Clock::now(), fixed);
    EXPECT_EQ(platform::Clock::fixed(), fixed);
    // The fixed time outlives this function unless it is cleared, and would then be seen by later
    // tests.
    platform::Clock::clearFixed();
    EXPECT_FALSE(platform::Clock::fixed().has_value());
    // With the fixed time gone the real clock answers, which is well past the moment in 2021.
    EXPECT_NE(platform::Clock::now(), fixed);
}

TEST(ClockTest, FixedClockGuardsNestAndRestore) {
    const platform::Clock::TimePoint outerTime{seconds(1000)};
    const platform::Clock::TimePoint innerTime{seconds(2000)};
    {
        platform::FixedClock outer(outerTime);
        {
            platform::FixedClock inner(innerTime);
            EXPECT_EQ(platform::Clock::now(), innerTime);
            inner.advance(seconds(5));
            // Advancing moves the fixed time by the given step, here from 2000 to 2005 seconds; no
            // real time passes.
            EXPECT_EQ(platform::Clock::now(), innerTime + seconds(5));
        }
        // The inner guard puts back the time it found, not the real clock, so guards can be
        // nested.
        EXPECT_EQ(platform::Clock::now(), outerTime);
        outer.set(innerTime);
        EXPECT_EQ(platform::Clock::now(), innerTime);
    }
    // The outer guard found no fixed time and leaves none behind.
    EXPECT_FALSE(platform::Clock::fixed().has_value());
}

} // namespace
