// The terminal's rules without the window: typed numbers and their bytes,
// received bytes on the lines of the two receive memos, and the receive loop
// with its purge.
#include "kitfixture.h"
#include "kittool/kitterminal.h"

#include <gtest/gtest.h>

using kitterminal::Receiver;

namespace {

// The keys typed one after the other; the bytes that Enter sends.
std::vector<int> Typed(const std::string& keys, std::int32_t& typedNumber)
{
    std::vector<int> sent;
    for (char k : keys)
        if (const auto b = kitterminal::BinOutKey(k, typedNumber)) sent.push_back(*b);
    return sent;
}

// The receive memos' lines after the bytes, as they would read.
struct Shown {
    std::vector<std::string> bin, text;
};
Shown Receive(const std::vector<std::int32_t>& bytes)
{
    Receiver r;
    for (auto b : bytes) r.Take(b);
    return {kittest::SplitLines(r.TakeBinText()), kittest::SplitLines(r.TakeTextText())};
}

}  // namespace

TEST(TerminalKeys, TypedNumbersSendOneByteOnEnter)
{
    struct Case {
        const char* keys;
        std::vector<int> sent;
        std::int32_t left;  // TypedNumber afterwards
    };
    const Case cases[] = {
        {"65\r", {65}, 0},
        {"300\r", {255}, 0},
        {"\r", {0}, 0},
        {"123456789012\r", {255}, 0},
        {"99999999999999999999", {}, 255},  // saturated, never overflowed
        {"2x5\r", {25}, 0},                  // other keys change nothing
        {"7\r8\r", {7, 8}, 0},
        {"25", {}, 25},
    };
    for (const auto& c : cases) {
        std::int32_t typed = 0;
        EXPECT_EQ(Typed(c.keys, typed), c.sent) << c.keys;
        EXPECT_EQ(typed, c.left) << c.keys;
    }
}

TEST(TerminalReceive, BytesFillTheNumberAndTextLines)
{
    // "Hi", CR, LF: the CR stays on the line and starts the next; LF adds nothing.
    Shown hi = Receive({72, 105, 13, 10});
    EXPECT_EQ(hi.bin, (std::vector<std::string>{"72 105 13 10 "}));
    EXPECT_EQ(hi.text, (std::vector<std::string>{"Hi\r", ""}));

    // Eleven times 200 make 44 characters, more than 40: the twelfth starts a line.
    Shown big = Receive(std::vector<std::int32_t>(12, 200));
    ASSERT_EQ(big.bin.size(), 2u);
    EXPECT_EQ(big.bin[0].size(), 44u);
    EXPECT_EQ(big.bin[1], "200 ");

    // One digit: 21 bytes to a line.
    Shown small = Receive(std::vector<std::int32_t>(22, 5));
    ASSERT_EQ(small.bin.size(), 2u);
    EXPECT_EQ(small.bin[0].size(), 42u);
    EXPECT_EQ(small.bin[1], "5 ");

    // The 26th character on a text line makes the 27th start the next.
    Shown text = Receive(std::vector<std::int32_t>(27, 'a'));
    ASSERT_EQ(text.text.size(), 2u);
    EXPECT_EQ(text.text[0], std::string(26, 'a'));
    EXPECT_EQ(text.text[1], "a");

    // A failed read: "-1" and the character 255.
    Shown failed = Receive({-1});
    EXPECT_EQ(failed.bin, (std::vector<std::string>{"-1 "}));
    EXPECT_EQ(failed.text, (std::vector<std::string>{"\xFF"}));
}

TEST(TerminalReceive, LineIndexesCountAndClearStartsAgain)
{
    Receiver r;
    // Two full number lines of 11 and one begun; the 26 characters roll the
    // text line over once, then come two CRs.
    for (int i = 0; i < 26; ++i) r.Take(200);
    for (int b : {int('a'), 13, int('b'), 13}) r.Take(b);
    EXPECT_EQ(r.BinLine(), 2);
    EXPECT_EQ(r.TextLine(), 3);
    r.TakeBinText();
    EXPECT_EQ(r.TakeBinText(), "");  // handed out once

    r.Clear();
    EXPECT_EQ(r.BinLine(), 0);
    EXPECT_EQ(r.TextLine(), 0);
    for (int i = 0; i < 10; ++i) r.Take(200);
    EXPECT_EQ(r.BinLine(), 0);  // a fresh line holds ten again
}

class TerminalLoop : public kittest::KitFixture {};

TEST_F(TerminalLoop, TakesWhatWaitsAndPurgesAboveFiveHundred)
{
    auto& com3 = ports.Attach("COM3");
    ASSERT_EQ(PortOpen("COM3:9600,N,8,1"), 1);
    Receiver r;

    // 501 waiting: after the first is taken 500 wait, which is not above 500.
    com3.Reply(std::vector<std::uint8_t>(501, 7), 0);
    EXPECT_EQ(kitterminal::ReceiveWaiting(r), 501u);

    // 600 waiting: the first is shown, the rest are purged.
    com3.Reply(std::vector<std::uint8_t>(600, 7), 0);
    EXPECT_EQ(kitterminal::ReceiveWaiting(r), 1u);
    EXPECT_EQ(com3.Pending(), 0u);

    // Bytes still on their way are not waiting yet.
    com3.Reply({1, 2}, 5000000);
    EXPECT_EQ(kitterminal::ReceiveWaiting(r), 0u);
    clock.AdvanceMs(5);
    EXPECT_EQ(kitterminal::ReceiveWaiting(r), 2u);

    // No port: nothing waits, nothing is taken.
    PortClose();
    EXPECT_EQ(kitterminal::ReceiveWaiting(r), 0u);
}
