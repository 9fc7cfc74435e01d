/*
 * Checks an in-memory byte stream, and the text writer and reader that work on top of it. Reads,
 * writes and seeks share one position, so the text tests set it back to 0 before reading what was
 * just written. Failing calls are judged by the kind of error they raise and by the stream's
 * contents staying as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/Stream.h"

using namespace engine;

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(MemoryStreamTest, ReadsWritesSeeksAndCutsLikeAGrowableBuffer) {
    MemoryStream s;
    s.Write(std::string_view("hello"));
    EXPECT_EQ(s.Position(), 5);
    // 5 - 2 = 3, so the next write replaces "lo" with "p!" and the length stays 5.
    EXPECT_EQ(s.Seek(-2, SeekOrigin::End), 3);
    s.Write(std::string_view("p!"));
    EXPECT_EQ(Text(s.Bytes()), "help!");
    s.Seek(2, SeekOrigin::Current);  // past the end: the gap reads as zeros after the next write
    // The position is 5 + 2 = 7, so this write leaves zeros at 5 and 6 and makes the length 8.
    s.Write(std::string_view("x"));
    EXPECT_EQ(s.Bytes(), (std::vector<std::uint8_t>{'h', 'e', 'l', 'p', '!', 0, 0, 'x'}));

    s.SetPosition(1);
    std::uint8_t buf[3];
    EXPECT_EQ(s.Read(buf), 3u);
    EXPECT_EQ(std::string(buf, buf + 3), "elp");
    // The read above moved the position from 1 to 4, which now lies beyond the new end.
    s.SetLength(2);
    EXPECT_EQ(s.Position(), 2) << "cutting below the position moves it to the end";
    // Reading at the end returns a count of zero and does not throw.
    EXPECT_EQ(s.Read(buf), 0u);
    // 2 - 3 = -1 lies before the start, which is an IOError, while a negative length is an
    // argument error.
    EXPECT_THROW(s.Seek(-3, SeekOrigin::Current), IOError);
    EXPECT_THROW(s.SetLength(-1), ArgumentOutOfRangeError);
}

// Calls that would leave the stream in an impossible state fail with the engine's own error
// kinds (never an overflow or an allocation failure) and change nothing.
TEST(MemoryStreamTest, OutOfRangeMovesAndGrowthFailCleanly) {
    // Added to a position of 2 or a length of 5, this would overflow std::int64_t, so the range
    // has to be checked without relying on the sum.
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* what;
        std::function<void(MemoryStream&)> call;
        const char* error;
    };
    const Case cases[] = {
        {"seek to the largest offset from the position", [](MemoryStream& s) { s.Seek(max, SeekOrigin::Current); },
         "range"},
        {"seek to the largest offset from the end", [](MemoryStream& s) { s.Seek(max, SeekOrigin::End); }, "range"},
        {"seek to the smallest offset from the end", [](MemoryStream& s) { s.Seek(min, SeekOrigin::End); }, "io"},
        {"seek from an unknown origin", [](MemoryStream& s) { s.Seek(0, static_cast<SeekOrigin>(7)); }, "argument"},
        {"seek to 2^40 and write",
         [](MemoryStream& s) {
             // The seek itself must throw: the position is still expected to be 2 afterwards.
             s.Seek(std::int64_t{1} << 40, SeekOrigin::Begin);
             s.Write(std::string_view("x"));
         },
         "range"},
        {"position at 2^40", [](MemoryStream& s) { s.SetPosition(std::int64_t{1} << 40); }, "range"},
        {"length of 2^40", [](MemoryStream& s) { s.SetLength(std::int64_t{1} << 40); }, "range"},
        {"write past the largest length",
         [](MemoryStream& s) {
             // Seeking to the largest length is allowed; the one byte written after it is what
             // fails.
             s.Seek(MemoryStream::MaxLength, SeekOrigin::Begin);
             s.Write(std::string_view("x"));
         },
         "io"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream s;
        s.Write(std::string_view("hello"));
        // A position away from both ends makes an unwanted move to either of them visible.
        s.SetPosition(2);
        std::string error = "none";
        // Handlers are tried from the top, so the more specific argument error comes before the
        // general one.
        try {
            c.call(s);
        } catch (const ArgumentOutOfRangeError&) {
            error = "range";
        } catch (const ArgumentError&) {
            error = "argument";
        } catch (const IOError&) {
            error = "io";
        } catch (const std::exception& e) {
            error = std::string("other: ") + e.what();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(s.Length(), 5);
        EXPECT_EQ(Text(s.Bytes()), "hello");
        // That case is left out because its seek succeeds and moves the position before the write
        // fails.
        if (std::string_view(c.what) != "write past the largest length") EXPECT_EQ(s.Position(), 2);
    }
}

TEST(TextStreamTest, WriterAndReaderRoundTripUtf8Lines) {
    auto s = std::make_shared<MemoryStream>();
    {
        StreamWriter w(s);
        w.Write("第一行");
        w.WriteLine();
        w.WriteLine("second");
        EXPECT_EQ(s->Length(), 0) << "buffered until flushed";
    }  // destruction flushes into the stream
    EXPECT_EQ(Text(s->Bytes()), "第一行\nsecond\n");

    s->SetPosition(0);
    StreamReader r(s);
    EXPECT_EQ(r.ReadLine(), "第一行");
    EXPECT_EQ(r.ReadLine(), "second");
    // The final newline ends the second line and does not begin an empty third one.
    EXPECT_EQ(r.ReadLine(), std::nullopt);
    EXPECT_TRUE(r.EndOfStream());
}

TEST(TextStreamTest, ReaderRecognisesByteOrderMarks) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Each case holds the same text in another encoding. The mark selects the decoder and is not
    // part of the result; without a mark the bytes are read as UTF-8.
    const Case cases[] = {
        {"utf-8", {0xEF, 0xBB, 0xBF, 'a', '\r', '\n', 0xE6, 0x96, 0x87}},
        {"utf-16 le", {0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 0x87, 0x65}},
        {"utf-16 be", {0xFE, 0xFF, 0, 'a', 0, '\r', 0, '\n', 0x65, 0x87}},
        {"none", {'a', '\r', '\n', 0xE6, 0x96, 0x87}},
    };
    for (auto& c : cases) {
        auto s = std::make_shared<MemoryStream>();
        s->Write(c.bytes);
        s->SetPosition(0);
        StreamReader r(s);
        // Unlike reading by lines, this keeps the line ending as stored, including the carriage
        // return.
        EXPECT_EQ(r.ReadToEnd(), "a\r\n文") << c.what;
    }
}

}  // namespace
