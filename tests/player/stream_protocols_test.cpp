// Both player hosts playing the stream protocols of the catalogue's addresses end to end, on
// 127.0.0.1: rtsp:// through a relay fed by ffmpeg, mms:// from a small MMSH server.
#include <gtest/gtest.h>

#include "player_fixture.h"
#include "test_mmsh_server.h"
#include "test_rtsp_relay.h"

using namespace player_test;
using test_media::Kind;

namespace {

class StreamProtocolTest : public testing::TestWithParam<HostKind> {};

// Names each instance after its host, so a test reads as
// Hosts/StreamProtocolTest.PlaysAnRtspStream/Wmp or .../Rm.
std::string HostName(const testing::TestParamInfo<HostKind>& info) {
    return info.param == HostKind::Wmp ? "Wmp" : "Rm";
}

// Fails if the host is not playing within WaitFor's default wait or has counted any error; the
// message then carries the url, the state and the status text.
void ExpectPlays(CPlayerViewerBase& host, const QString& url) {
    host.Open(url, false);
    EXPECT_TRUE(WaitFor([&] { return host.GetPlayState() == PlayingState(); }))
        << url.toStdString() << ": state " << host.GetPlayState() << ", status "
        << host.GetStatusText().toStdString();
    EXPECT_EQ(host.GetErrorCount(), 0);
}

TEST_P(StreamProtocolTest, PlaysAnRtspStream) {
    // Skipped rather than failed where the relay program is not installed; the MMS case needs no
    // outside program besides ffmpeg.
    if (!CTestRtspRelay::IsAvailable())
        GTEST_SKIP() << CTestRtspRelay::kRelayProgram << " is not installed";
    // The long clip is made once and then reused; an empty path means ffmpeg failed.
    const QString clip = test_media::LongPath(Kind::Wmv);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the clip";
    CTestRtspRelay relay;
    ASSERT_TRUE(relay.Start(clip)) << relay.Error().toStdString();
    auto host = MakeHost(GetParam(), HeadlessEngine(10000));
    ExpectPlays(*host, relay.Url());
}

TEST_P(StreamProtocolTest, PlaysAnMmsStream) {
    const QString clip = test_media::LongPath(Kind::Wmv);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the clip";
    CTestMmshServer server(clip);
    ASSERT_TRUE(server.Start());
    auto host = MakeHost(GetParam(), HeadlessEngine());
    ExpectPlays(*host, server.Url());
    // The server counts each answered request, so at least one shows that the player fetched the
    // stream from it.
    EXPECT_GE(server.Requests(), 1);
}

INSTANTIATE_TEST_SUITE_P(Hosts, StreamProtocolTest, testing::Values(HostKind::Wmp, HostKind::Rm),
                         HostName);

}  // namespace
