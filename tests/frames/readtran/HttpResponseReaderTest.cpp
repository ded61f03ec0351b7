/*
 * Tests a streaming HTTP response reader that takes bytes through feed(), tracks a State (Reading,
 * Done, TooLarge or Malformed), and exposes the status, headers and a body capped at a size limit.
 * Each table case runs twice on a fresh reader, once fed whole and once one byte per feed, and
 * both runs must reach the same state. Cases where the server closes the connection end with
 * finish(), which gives the final state. A second test checks that header lookup ignores case and
 * that values come back trimmed.
 */
#include "frames/readtran/HttpResponseReader.h"

#include <gtest/gtest.h>

namespace {

using State = HttpResponseReader::State;

// The limit is kept small so size refusals are cheap to provoke: a 17-byte read-to-end body is one
// byte over, and so are chunks of 9 and 8 bytes (9 + 8 = 17 > 16).
constexpr qsizetype kLimit = 16;

struct Case {
    const char* name;
    QByteArray response;
    bool closed;  // the server ends the connection after these bytes
    State state;
    QByteArray body;  // when Done
    // Checked only when the state is Done; the empty response sets 0 because no status line was
    // ever read.
    int status = 200;
};

// Fed byte by byte, feeding stops as soon as the state leaves Reading, so bytes after Done or a
// refusal are never seen. Closed cases call finish(), which ends a read-to-end body as Done and
// turns a body cut short into Malformed.
State run(HttpResponseReader& reader, const Case& c, bool byteByByte) {
    if (byteByByte) {
        for (qsizetype i = 0; i < c.response.size() && reader.state() == State::Reading; ++i) {
            reader.feed(c.response.sliced(i, 1));
        }
    } else {
        reader.feed(c.response);
    }
    return c.closed ? reader.finish() : reader.state();
}

}  // namespace

// Each response is read whole and one byte at a time: how the bytes arrive changes nothing.
TEST(HttpResponseReader, ReadsLengthChunkedAndToEndBodiesAndRefusesWhatItMust) {
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    const Case cases[] = {
        {"content length", ok + "Content-Length: 5\r\n\r\nHola!", false, State::Done, "Hola!"},
        {"bytes past the length ignored", ok + "Content-Length: 2\r\n\r\nHola", false, State::Done,
         "Ho"},
        {"empty body", ok + "Content-Length: 0\r\n\r\n", false, State::Done, ""},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, State::Done, "", 204},
        {"to the end", ok + "\r\nHola", true, State::Done, "Hola"},
        {"to the end, still open", ok + "\r\nHola", false, State::Reading, ""},
        {"chunked with extension and trailer",
         ok + "Transfer-Encoding: chunked\r\n\r\n4;x=y\r\nHola\r\n3\r\n, a\r\n0\r\nX-T: 1\r\n\r\n",
         false, State::Done, "Hola, a"},
        {"chunk size with upper-case hex and leading zeros",
         ok + "Transfer-Encoding: Chunked\r\n\r\n000A\r\n0123456789\r\n0\r\n\r\n", false,
         State::Done, "0123456789"},
        {"interim answer first",
         "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 1\r\n\r\nx", false, State::Done,
         "x"},
        {"error status keeps its body", "HTTP/1.1 500 Oops\r\nContent-Length: 3\r\n\r\nbad", false,
         State::Done, "bad", 500},
        // Refused for size, as soon as the size shows.
        {"length over the limit", ok + "Content-Length: 209715200\r\n\r\nabc", false,
         State::TooLarge, ""},
        {"length of 30 digits", ok + "Content-Length: " + QByteArray(30, '9') + "\r\n\r\n", false,
         State::TooLarge, ""},
        {"to the end over the limit", ok + "\r\n" + QByteArray(17, 'x'), false, State::TooLarge,
         ""},
        {"chunk size 7fffffffffffffff",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: "
         "chunked\r\n\r\n7fffffffffffffff\r\nabc\r\n0\r\n\r\n",
         false, State::TooLarge, ""},
        {"chunk size past 64 bits",
         ok + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray(40, 'f') + "\r\n", false,
         State::TooLarge, ""},
        {"chunks adding up over the limit",
         ok + "Transfer-Encoding: chunked\r\n\r\n9\r\n123456789\r\n8\r\n12345678\r\n", false,
         State::TooLarge, ""},
        // Malformed.
        {"not http", "SSH-2.0-OpenSSH\r\n\r\n", false, State::Malformed, ""},
        {"status not a number", "HTTP/1.1 2xx OK\r\n\r\n", false, State::Malformed, ""},
        {"length not a number", ok + "Content-Length: 12abc\r\n\r\n", false, State::Malformed, ""},
        {"two different lengths", ok + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", false,
         State::Malformed, ""},
        {"cut short", ok + "Content-Length: 10\r\n\r\nHola", true, State::Malformed, ""},
        {"chunk size not hex", ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", false,
         State::Malformed, ""},
        {"empty chunk size", ok + "Transfer-Encoding: chunked\r\n\r\n\r\n", false, State::Malformed,
         ""},
        {"no line end after chunk data",
         ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nabcd\r\n0\r\n\r\n", false, State::Malformed,
         ""},
        {"chunk size line without end",
         ok + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray(2000, '0'), false, State::Malformed,
         ""},
        {"chunked cut short", ok + "Transfer-Encoding: chunked\r\n\r\n4\r\nHo", true,
         State::Malformed, ""},
        {"header without end", ok + QByteArray(70 * 1024, 'h'), false, State::Malformed, ""},
        {"nothing at all", "", true, State::Malformed, "", 0},
    };
    for (const Case& c : cases) {
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? ", byte by byte" : ", at once"));
            HttpResponseReader reader(kLimit);
            // The same expected state for both feeding modes shows that where the chunk boundaries
            // fall does not affect the outcome.
            EXPECT_EQ(run(reader, c, byteByByte), c.state);
            // Holds for every case, refusals included, so a refused body never keeps more than the
            // limit in memory.
            EXPECT_LE(reader.body().size(), kLimit);
            if (c.state == State::Done) {
                EXPECT_EQ(reader.body(), c.body);
                EXPECT_EQ(reader.status(), c.status);
            }
        }
    }
}

TEST(HttpResponseReader, HeadersAreFoundByLowerCaseName) {
    HttpResponseReader reader(kLimit);
    reader.feed("HTTP/1.1 307 Temporary Redirect\r\nLOCATION:  http://x/y \r\n\r\n");
    EXPECT_EQ(reader.finish(), State::Done);
    EXPECT_EQ(reader.status(), 307);
    EXPECT_EQ(reader.header("location"), "http://x/y");
    EXPECT_TRUE(reader.header("content-length").isEmpty());
}
