// The one bounded download against a server on 127.0.0.1: what it keeps, where it stops, and
// how each failure is told.
#include <gtest/gtest.h>

#include <QTimer>

#include <zlib.h>

#include <atomic>
#include <functional>

#include "support/http_test_server.h"
#include "platform/download.h"

namespace {

// Also the size DownloadFailureText reports as "1 MiB"; the bomb case and the exact-fit check are
// both built around it.
constexpr qint64 kCap = 1024 * 1024;

QByteArray Gzip(const QByteArray& data) {
    // Compresses in one deflate call with Z_FINISH; the buffer is deflateBound's worst case plus
    // slack so that single call can finish, and it is then cut to total_out.
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);  // +16: a gzip header
    QByteArray out(int(deflateBound(&z, uLong(data.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

class DownloadTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Start()); }

    // Fetches the path, keeping what the sink is given.
    DownloadResult Fetch(const QString& path) {
        // Cleared first so m_kept only ever holds the current fetch's pieces; the sink returns
        // true to keep the transfer going.
        m_kept.clear();
        return m_download.Fetch(QUrl(m_server.Url(path)), [this](QByteArrayView piece) {
            m_kept.append(piece);
            return true;
        });
    }

    CHttpTestServer m_server;
    CDownload m_download{2000, kCap};
    QByteArray m_kept;
};

TEST_F(DownloadTest, KeepsTheBodyInflatedFromItsEncodingOrItsGzipFile) {
    const QByteArray text = "#EXTM3U\n#EXTINF:-1,One\nhttp://one.example/live\n";
    m_server.Answer("/plain", 200, text);
    m_server.Answer("/encoded", 200, Gzip(text), "Content-Encoding: gzip\r\n");
    // qCompress prefixes its zlib stream with a four-byte length, which mid(4) strips to leave the
    // stream a deflate encoding carries.
    m_server.Answer("/deflated", 200, qCompress(text).mid(4), "Content-Encoding: deflate\r\n");
    m_server.Answer("/file.m3u.gz", 200, Gzip(text), "Content-Type: application/gzip\r\n");
    // Two gzip layers under a single encoding header, and two gzip members back to back with no
    // header, must both come out as the original text.
    m_server.Answer("/twice", 200, Gzip(Gzip(text)), "Content-Encoding: gzip\r\n");
    m_server.Answer("/members", 200, Gzip(text.left(10)) + Gzip(text.mid(10)));
    m_server.Redirect("/moved", "/hop");
    // A relative redirect followed by an absolute 301; finalUrl records where the chain ended.
    m_server.Redirect("/hop", m_server.Url("/plain"), 301);
    for (const char* path :
         {"/plain", "/encoded", "/deflated", "/file.m3u.gz", "/twice", "/members", "/moved"}) {
        SCOPED_TRACE(path);
        const DownloadResult result = Fetch(path);
        EXPECT_TRUE(result.Ok()) << DownloadFailureText(result, m_download, "it").toStdString();
        EXPECT_EQ(m_kept, text);
        // bytes counts the inflated body, not what travelled on the wire.
        EXPECT_EQ(result.bytes, text.size());
    }
    EXPECT_EQ(Fetch("/moved").finalUrl, QUrl(m_server.Url("/plain")));
}

TEST_F(DownloadTest, EachFailureIsToldByItsCause) {
    // A short timeout keeps the stall and silence cases quick and is what makes their texts read
    // 0.4 s.
    m_download.SetTimeoutMs(400);
    m_server.Answer("/missing", 404, "gone");
    m_server.Answer("/login", 401, "<html>sign in</html>");
    m_server.Redirect("/loop-a", "/loop-b");
    m_server.Redirect("/loop-b", "/loop-a");
    m_server.Redirect("/to-ftp", "ftp://files.example/list.m3u");
    // /chain0 through /chain11 each point one further, more hops than the limit allows, so the
    // chain fails before reaching its unanswered end.
    for (int i = 0; i < 12; ++i)
        m_server.Redirect(QStringLiteral("/chain%1").arg(i), QStringLiteral("/chain%1").arg(i + 1));
    // Both promise 1000 bytes and send far fewer; /reset then drops the connection while /stall
    // keeps it open and silent, which separates ConnectionLost from Stalled.
    m_server.ResetAfter("/reset", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n#EXTM3U\n");
    m_server.StallAfter("/stall", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n#EXTM3U\n");
    m_server.StaySilent("/silent");
    m_server.Answer("/damaged", 200, QByteArray::fromHex("1f8b0800000000000003") + "not gzip!",
                    "Content-Encoding: gzip\r\n");
    QByteArray numbers;
    // Varied text makes its gzip form long enough that half of it stops mid-stream; /cut has no
    // encoding header, so it is taken as gzip from its content and reported as ending early.
    for (int i = 0; i < 5000; ++i) numbers += QByteArray::number(i * 7919 % 10007) + ' ';
    const QByteArray numbersGzip = Gzip(numbers);
    m_server.Answer("/cut", 200, numbersGzip.left(numbersGzip.size() / 2));
    m_server.Answer("/brotli", 200, "xx", "Content-Encoding: br\r\n");
    const struct {
        const char* path;
        DownloadFailure failure;
        const char* text;
    } cases[] = {
        {"/missing", DownloadFailure::HttpError, "the server answered HTTP 404"},
        {"/login", DownloadFailure::HttpError,
         "the server answered HTTP 401 (the address needs a login, or is closed to this "
         "program)"},
        {"/loop-a", DownloadFailure::RedirectLoop, "the address redirects in a loop"},
        {"/to-ftp", DownloadFailure::UnsafeRedirect,
         "the address redirects to a less safe address (ftp://files.example/list.m3u)"},
        {"/chain0", DownloadFailure::TooManyRedirects, "the address redirects more than 10 times"},
        {"/reset", DownloadFailure::ConnectionLost,
         "the server closed or reset the connection before the end"},
        {"/stall", DownloadFailure::Stalled, "no data for 0.4 s (the connection stalled)"},
        {"/silent", DownloadFailure::TimedOut, "no answer for 0.4 s (timed out)"},
        {"/damaged", DownloadFailure::BadAnswer,
         "the answer could not be decoded (damaged gzip data)"},
        {"/cut", DownloadFailure::BadAnswer,
         "the answer could not be decoded (damaged gzip data (it ends early))"},
        {"/brotli", DownloadFailure::BadAnswer,
         "the answer could not be decoded (unknown content encoding br)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const DownloadResult result = Fetch(c.path);
        EXPECT_EQ(result.failure, c.failure);
        // None of these texts uses the name passed in; only the cause is spelled out.
        EXPECT_EQ(DownloadFailureText(result, m_download, "the list"), c.text);
    }
}

TEST_F(DownloadTest, AnUnreachableServerIsNamedAsSuch) {
    // With nothing listening, the failure is Unreachable rather than a timeout.
    m_server.Stop();
    const DownloadResult result = Fetch("/any");
    EXPECT_EQ(result.failure, DownloadFailure::Unreachable);
    EXPECT_TRUE(DownloadFailureText(result, m_download, "it")
                    .startsWith("the server could not be reached ("));
}

// The cap holds on the inflated bytes while they arrive: nothing past it is kept, and an
// answer that says beforehand it is larger is refused before any byte is kept.
TEST_F(DownloadTest, TheCapStopsBombsEndlessBodiesAndAnnouncedGiantsAtOnce) {
    const QByteArray bomb = Gzip(QByteArray(32 * kCap, '\0'));  // 32 KiB that inflate to 32 MiB
    m_server.Answer("/bomb", 200, bomb, "Content-Encoding: gzip\r\n");
    // The same bomb without an encoding header is still inflated as a gzip file and still caught
    // by the cap.
    m_server.Answer("/bomb.gz", 200, bomb);
    m_server.AnswerEndlessly("/endless");
    // 200 MiB is announced and then the body stalls, so only the announced length can end this
    // fetch as TooLarge.
    m_server.StallAfter("/giant", "HTTP/1.1 200 OK\r\nContent-Length: 209715200\r\n\r\n#EXTM3U\n");
    m_server.Answer("/fits", 200, QByteArray(kCap, 'x'));
    for (const char* path : {"/bomb", "/bomb.gz", "/endless", "/giant"}) {
        SCOPED_TRACE(path);
        const DownloadResult result = Fetch(path);
        EXPECT_EQ(result.failure, DownloadFailure::TooLarge);
        EXPECT_LE(m_kept.size(), kCap);
        EXPECT_EQ(DownloadFailureText(result, m_download, "the playlist"),
                  "the playlist is larger than 1 MiB");
    }
    // Fetch clears m_kept, so after the loop it holds what /giant delivered: nothing.
    EXPECT_TRUE(m_kept.isEmpty()) << "the announced giant was refused before its body";
    // The server counts what it pushed; staying under 8 MiB shows reading stopped soon after the
    // cap instead of draining the stream.
    EXPECT_LT(m_server.EndlessBytesSent(), 8 * kCap) << "the endless body was not read ahead";
    // Exactly kCap bytes is still accepted, so the limit is inclusive.
    EXPECT_TRUE(Fetch("/fits").Ok());
    EXPECT_EQ(m_kept.size(), kCap);
}

TEST_F(DownloadTest, CancelAndAFailingSinkStopItAndProgressIsReported) {
    m_server.StaySilent("/silent");
    std::atomic<bool> cancel{false};
    m_download.SetCancelFlag(&cancel);
    // The timer fires only from this thread's event loop, so this passes only if Fetch keeps
    // processing events while it waits.
    QTimer::singleShot(150, [&] { cancel = true; });
    EXPECT_EQ(Fetch("/silent").failure, DownloadFailure::Cancelled);
    // The flag stays true, so it is detached before the fetches below.
    m_download.SetCancelFlag(nullptr);

    m_server.Answer("/body", 200, QByteArray(300 * 1024, 'x'));
    qint64 lastReceived = 0;
    m_download.SetProgress([&](qint64 received, qint64) { lastReceived = received; });
    EXPECT_TRUE(Fetch("/body").Ok());
    // The last progress call reports the whole 300 KiB body.
    EXPECT_EQ(lastReceived, 300 * 1024);

    // A sink that returns false ends the fetch as WriteFailed; this call bypasses the fixture's
    // keeping sink.
    const DownloadResult refused =
        m_download.Fetch(QUrl(m_server.Url("/body")), [](QByteArrayView) { return false; });
    EXPECT_EQ(refused.failure, DownloadFailure::WriteFailed);
}

}  // namespace
