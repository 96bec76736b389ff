/*
 * Checks the Tiger hash against fixed message and digest pairs, both through the one-shot Hash and
 * through a Tiger object fed by Update and closed by Finish. PublishedForm turns the digest words
 * into the hex text that the expected strings use, and BytesOf views a test string as bytes, so
 * every check compares two strings and a failure prints both.
 */
#include "feeds/Tiger.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace quillan {

namespace {

// Views the string's characters as bytes in place, so the string must outlive the span; each use
// here passes the span straight into a call within the same expression.
std::span<const std::byte> BytesOf(const std::string& text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// The digest as the published test vectors print it: each word's bytes lowest first.
std::string PublishedForm(const Tiger::Digest& digest) {
    // Each word gives 16 hex digits, lowest byte first: a word of 0x0102 becomes "0201" followed
    // by twelve zeros.
    std::string hex;
    for (const uint64_t word : digest) {
        for (int index = 0; index < 8; ++index) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02x", unsigned((word >> (8 * index)) & 0xFF));
            hex += pair;
        }
    }
    return hex;
}

// Repeats the digits 0 to 9, so Digits(12) is "012345678901": a message of any length with known
// content.
std::string Digits(size_t count) {
    std::string text;
    for (size_t index = 0; index < count; ++index) {
        text.push_back(char('0' + index % 10));
    }
    return text;
}

struct Vector {
    std::string message;
    std::string digest;
};

// With 64-byte blocks and an 8-byte length field, 55 bytes plus the padding byte and the length
// exactly fill one block, while 56 bytes push the length into a second block; 119 and 120 sit at
// the same edge one block later.
const Vector kVectors[] = {
    {"", "3293ac630c13f0245f92bbb1766e16167a4e58492dde73f3"},
    {"a", "77befbef2e7ef8ab2ec8f93bf587a7fc613e247f5f247809"},
    {"abc", "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93"},
    {"message digest", "d981f8cb78201a950dcf3048751e441c517fca1aa55a29f6"},
    {"abcdefghijklmnopqrstuvwxyz", "1714a472eee57d30040412bfcc55032a0b11602ff37beee9"},
    {"Tiger", "dd00230799f5009fec6debc838bb6a27df2b9d6f110c7937"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-",
     "f71c8583902afb879edfe610f82c0d4786a3a534504486b5"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZ=abcdefghijklmnopqrstuvwxyz+0123456789",
     "48ceeb6308b87d46e95d656112cdf18d97915f9765658957"},
    {"Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham, proceedings of Fast Software "
     "Encryption 3, Cambridge, 1996.",
     "631abdd103eb9a3d245b6dfd4d77b257fc7439501d1568dd"},
    // Lengths around the padding limits: the length field fits the last block or needs another.
    {Digits(55), "da1338256c9951247ae1e79d3e3295891304c456c1f4c2cf"},
    {Digits(56), "b076d8b8ba27e6cb6422804b568e74c7c3ee0e129bf47eaa"},
    {Digits(63), "e95602273253fb19131cb7dbd6c945345d5ed2327ac2d6f7"},
    {Digits(64), "4577e4bb3a933bd31123b22ad78c38ef6137458d1f83b09b"},
    {Digits(65), "f52650ebc839b94eb301f6ab314aec846a8e6db0f2f622f1"},
    {Digits(119), "b2047efe0fce6930cea0a2afd0ba03f2f3c7fb099d383612"},
    {Digits(120), "588d12c6dfb7f5ef2a3415941893d11fbb29ba2f23bd1969"},
};

} // namespace

TEST(TigerTest, MatchesThePublishedVectors) {
    for (const auto& vector : kVectors) {
        EXPECT_EQ(PublishedForm(Tiger::Hash(BytesOf(vector.message))), vector.digest)
            << "length " << vector.message.size();
    }
}

// One million bytes is exactly 15625 blocks of 64, so the padding goes into a block of its own
// after them.
TEST(TigerTest, MillionLettersA) {
    const std::string message(1000000, 'a');
    EXPECT_EQ(PublishedForm(Tiger::Hash(BytesOf(message))),
              "6db0e2729cbead93d715c6a7d36302e9b3cee0d2bc314b41");
}

TEST(TigerTest, PiecewiseUpdatesGiveTheSameDigest) {
    const std::string message = Digits(1000);
    const Tiger::Digest whole = Tiger::Hash(BytesOf(message));
    // Sizes below, at and above the 64-byte block make Update carry partial blocks between calls;
    // with 333 the pieces are 333, 333, 333 and a last piece of 1, because the final subspan is
    // cut to what remains.
    for (const size_t pieceSize : {size_t(1), size_t(7), size_t(63), size_t(64), size_t(65), size_t(333)}) {
        Tiger tiger;
        for (size_t offset = 0; offset < message.size(); offset += pieceSize) {
            tiger.Update(BytesOf(message).subspan(offset, std::min(pieceSize, message.size() - offset)));
        }
        EXPECT_EQ(tiger.Finish(), whole) << "pieces of " << pieceSize;
    }
}

// Finish must reset the state, since the second digest is compared with the digest of "abc" alone.
TEST(TigerTest, FinishStartsANewMessage) {
    Tiger tiger;
    tiger.Update(BytesOf("something else"));
    tiger.Finish();
    tiger.Update(BytesOf("abc"));
    EXPECT_EQ(PublishedForm(tiger.Finish()), "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93");
}

} // namespace quillan
