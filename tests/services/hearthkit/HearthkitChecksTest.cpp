/*
 * Checks two text validators on a Hearthkit made through makeKit: IsEmailAddress against accepted
 * and rejected addresses, a length cap, a null pointer and inputs that must not stall it, and
 * IsDigits against plain, signed, padded, non-ASCII and over-long text. Each call returns 1 or 0.
 */
#include "KitHandle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

TEST(HearthkitChecks, EmailAddresses)
{
    auto kit = makeKit();
    // The cases fix the rules: a top-level domain of two to nine letters, no dot or underscore at
    // either end of the local part, no hyphen at either end of a domain label, ASCII only, no plus
    // sign, and a cap that 246 bytes meets and 255 bytes exceeds.
    const struct { std::string text; int expected; } cases[] = {
        {"a@b.cd", 1},
        {"first.last-x_y@mail-1.example.org", 1},
        {"A9@sub_1.domain.MUSEUMXYZ", 1},         // nine-letter top-level domain
        {"a@b.c", 0},                              // one letter
        {"a@b.abcdefghij", 0},                     // ten letters
        {"a@b.cd ", 0},                            // trailing blank
        {" a@b.cd", 0},
        {"a.@b.cd", 0}, {".a@b.cd", 0}, {"_a@b.cd", 0}, {"a_@b.cd", 0},
        {"a..b@c.de", 1},                          // inner marks may repeat
        {"a@-b.cd", 0}, {"a@b-.cd", 0}, {"a@b..cd", 0}, {"a@.cd", 0}, {"a@b.c1", 0},
        {"a@b.c.de", 1}, {"a@b.de.", 0},
        {"ab.cd", 0}, {"a@@b.cd", 0}, {"a@b@c.de", 0}, {"@b.cd", 0}, {"a@", 0}, {"", 0},
        {"ä@b.cd", 0}, {"a+b@c.de", 0}, {"a@b.cd\n", 0},
        {std::string(240, 'a') + "@bb.cd", 1},     // 246 bytes
        {std::string(250, 'a') + "@b.cd", 0},      // 255 bytes: over the cap
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit->IsEmailAddress(c.text.c_str()), c.expected) << c.text;
    EXPECT_EQ(kit->IsEmailAddress(nullptr), 0);
}

TEST(HearthkitChecks, HostileEmailTextIsAnsweredQuickly)
{
    auto kit = makeKit();
    // Long runs that end in a character that cannot match, so a matcher that backtracks through
    // every split of the run would stall instead of answering 0.
    const std::string hostile[] = {std::string(40, 'a') + "!", std::string(40, 'a') + "@" + std::string(40, 'a') + "!",
                                   "a" + std::string(60, '-') + "@" + std::string(60, 'a') + ".c"};
    const auto start = std::chrono::steady_clock::now();
    for (const auto& text : hostile)
        EXPECT_EQ(kit->IsEmailAddress(text.c_str()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));  // a hang guard, not a timing
}

TEST(HearthkitChecks, Digits)
{
    auto kit = makeKit();
    // Only ASCII digits count, so Arabic-Indic digits fail, and 254 characters pass while 255
    // fail.
    const struct { std::string text; int expected; } cases[] = {
        {"123", 1}, {"0", 1}, {"12a", 0}, {"", 0}, {" 1", 0}, {"1 ", 0}, {"-1", 0}, {"١٢", 0},
        {std::string(254, '7'), 1}, {std::string(255, '7'), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit->IsDigits(c.text.c_str()), c.expected) << c.text;
    EXPECT_EQ(kit->IsDigits(nullptr), 0);
}
