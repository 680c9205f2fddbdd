#include "TransferTestSupport.h"

#include "platform/internet/Internet.h"
#include "platform/seams/TestSeams.h"
#include "support/HttpTestServer.h"
#include "transfer/Download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace tollivex {
namespace {

using test::HttpTestServer;

struct AnswerCase {
    const char* name;
    std::string answer; // raw bytes the server sends
    bool exists;
    std::string lastModified;
    float fileSize;
    std::string remoteName;
    std::string remoteType;
};

TEST(RequestInformation, SendsAHeadRequestOfVersion10WithTheFixedAgent)
{
    HttpTestServer server;
    server.Serve("/videos/clip.flv", std::string(5000, 'x'), {{"Content-Type", "video/x-flv"}});
    Download download;
    download.SetUrl(server.Url("/videos/clip.flv"));
    download.RequestInformation();

    ASSERT_EQ(server.RequestCount(), 1);
    const auto request = server.Requests()[0];
    EXPECT_EQ(request.requestLine, "HEAD /videos/clip.flv HTTP/1.0");
    EXPECT_EQ(request.Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 5.0; Windows NT; DigExt)");
    EXPECT_FALSE(request.HasHeader("Authorization"));
    EXPECT_TRUE(download.FileExists());
    EXPECT_EQ(download.FileSize(), 5000);
    EXPECT_EQ(download.RemoteFileType(), "x-flv");
    EXPECT_EQ(download.LastModified(), "Not Available");
}

TEST(RequestInformation, AddressFormsReachTheSamePath)
{
    HttpTestServer server;
    server.Serve("/a.flv", "12345");
    for (const std::string prefix : {"http://", "HTTP://", ""}) {
        Download download;
        download.SetUrl(prefix + server.HostAndPort() + "/a.flv");
        download.RequestInformation();
        EXPECT_EQ(download.FileSize(), 5) << prefix;
    }
    // No path: the server's root.
    server.Serve("/", "root");
    Download download;
    download.SetUrl(server.Url(""));
    download.RequestInformation();
    EXPECT_EQ(download.FileSize(), 4);
    for (const auto& request : server.Requests())
        EXPECT_EQ(request.method, "HEAD");
    EXPECT_EQ(server.Requests().back().target, "/");
}

TEST(RequestInformation, ReadsEveryKindOfAnswer)
{
    static const char kGarbage[] = "\x01\x02\xff\xfe garbage \0\0 more\r\n\r\n";
    const std::string big(1200 - 60, 'v');
    const AnswerCase cases[] = {
        {"full answer",
         "HTTP/1.1 200 OK\r\nLast-Modified: Tue, 04 Mar 2008 10:00:00 GMT\r\nContent-Length: 5000\r\n"
         "Content-Type: video/x-flv\r\nContent-Disposition: attachment; filename=\"clip.flv\"\r\n\r\n",
         true, "Tue, 04 Mar 2008 10:00:00 GMT", 5000, "\"clip.flv\"", "x-flv"},
        {"last-modified without the space", "HTTP/1.1 200 OK\r\nLast-Modified:Tue\r\nContent-Length: 0\r\n\r\n", true,
         "Not Available", 0, "", ""},
        {"404 of 1.1", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", false, "Not Available", -1, "", ""},
        {"404 of 1.0", "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n", false, "Not Available", -1, "", ""},
        {"404 in lower case", "HTTP/1.1 404 not found\r\nContent-Length: 0\r\n\r\n", false, "Not Available", -1, "",
         ""},
        // A refused request's length is its error page's, never the file's size.
        {"500 exists", "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n", true, "Not Available", -1, "", ""},
        {"405 with an error page", "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 77\r\n\r\n", true,
         "Not Available", -1, "", ""},
        {"size that is not a number",
         "HTTP/1.1 200 OK\r\nContent-Type: video/flv\r\nX-Length: 1\r\nContent-Length: abc\r\n\r\n", true,
         "Not Available", -1, "", "flv"},
        {"lines ended by LF alone", "HTTP/1.1 200 OK\nContent-Length: 7\nContent-Type: video/x-flv\n\n", true,
         "Not Available", 7, "", "x-flv"},
        {"1200-byte block of a 200: status code and size only",
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Type: video/x-flv\r\nX-Padding: " + big + "\r\n\r\n", true,
         "Not Available", 5, "", ""},
        {"1200-byte block of a 404", "HTTP/1.1 404 Not Found\r\nX-Padding: " + big + "\r\n\r\n", false, "Not Available",
         -1, "", ""},
        {"header line longer than the buffer", "HTTP/1.1 200 OK\r\nX-Long: " + std::string(5000, 'q') + "\r\n\r\n",
         true, "Not Available", -1, "", ""},
        {"binary garbage", std::string(kGarbage, sizeof kGarbage - 1), false, "Not Available", -1, "", ""},
        {"no answer at all", "", false, "Not Available", -1, "", ""},
    };
    HttpTestServer server;
    for (const auto& c : cases) {
        server.ServeRaw("/info", c.answer);
        Download download;
        download.SetUrl(server.Url("/info"));
        download.RequestInformation();
        EXPECT_EQ(download.FileExists(), c.exists) << c.name;
        EXPECT_EQ(download.LastModified(), c.lastModified) << c.name;
        EXPECT_EQ(download.FileSize(), c.fileSize) << c.name;
        EXPECT_EQ(download.RemoteFileName(), c.remoteName) << c.name;
        EXPECT_EQ(download.RemoteFileType(), c.remoteType) << c.name;
    }
}

TEST(RequestInformation, EveryRequestStartsFromFreshResults)
{
    HttpTestServer server;
    server.Serve(
        "/a.flv", "12345",
        {{"Content-Type", "video/x-flv"}, {"Last-Modified", "Mon"}, {"Content-Disposition", "filename=a.flv"}});
    Download download;
    download.SetUrl(server.Url("/a.flv"));
    download.RequestInformation();
    ASSERT_EQ(download.RemoteFileName(), "a.flv");
    ASSERT_TRUE(download.FileExists());

    // A second request that gets no request at all (no host) keeps nothing of the first.
    download.SetUrl("");
    download.RequestInformation();
    EXPECT_FALSE(download.FileExists());
    EXPECT_EQ(download.LastModified(), "Not Available");
    EXPECT_EQ(download.FileSize(), -1);
    EXPECT_EQ(download.RemoteFileName(), "");
    EXPECT_EQ(download.RemoteFileType(), "");

    // The status-code fallback does not carry the earlier name and type either.
    download.SetUrl(server.Url("/a.flv"));
    download.RequestInformation();
    ASSERT_EQ(download.RemoteFileType(), "x-flv");
    server.ServeRaw("/a.flv", "HTTP/1.1 200 OK\r\nX-Padding: " + std::string(1500, 'p') + "\r\n\r\n");
    download.RequestInformation();
    EXPECT_TRUE(download.FileExists());
    EXPECT_EQ(download.RemoteFileType(), "");
    EXPECT_EQ(download.RemoteFileName(), "");
}

TEST(RequestInformation, PortsInTheHostText)
{
    HttpTestServer server;
    server.Serve("/a.flv", "123");
    Download download;
    // The port after the host's colon is the one connected to.
    download.SetUrl("http://127.0.0.1:" + std::to_string(server.Port()) + "/a.flv");
    download.RequestInformation();
    EXPECT_EQ(download.FileSize(), 3);
    EXPECT_EQ(server.RequestCount(), 1);
    // Past 65535 the number names no port, not another one: nothing is asked.
    download.SetUrl("http://127.0.0.1:" + std::to_string(server.Port() + 65536) + "/a.flv");
    download.RequestInformation();
    EXPECT_FALSE(download.FileExists());
    EXPECT_EQ(server.RequestCount(), 1);

    // A secure link is asked over https at its own host and port (SecureLinkTest).

    // Nothing listening: the fallback finds no status.
    download.SetUrl("http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/a.flv");
    download.RequestInformation();
    EXPECT_FALSE(download.FileExists());
    EXPECT_EQ(download.FileSize(), -1);
}

TEST(RequestInformation, CredentialsOnlyWithAUserName)
{
    HttpTestServer server;
    // Asks for credentials until a request carries them.
    server.Route("/private.flv", [](const test::HttpTestRequest& request, test::HttpTestConnection& connection) {
        if (request.HasHeader("Authorization"))
            connection.Send(HttpTestServer::Response(200, "OK", "", {{"Content-Length", "9"}}));
        else
            connection.Send(
                HttpTestServer::Response(401, "Unauthorized", "", {{"WWW-Authenticate", "Basic realm=\"v\""}}));
    });
    Download download;
    download.SetUrl(server.Url("/private.flv"));
    download.SetSitePassword("secret");
    download.RequestInformation();
    for (const auto& request : server.Requests())
        EXPECT_FALSE(request.HasHeader("Authorization")); // a password without a user stays unused
    EXPECT_EQ(download.FileSize(), -1);

    download.SetSiteUser("viewer");
    download.RequestInformation();
    const auto requests = server.Requests();
    ASSERT_GE(requests.size(), 2u);
    // "viewer:secret" in Basic form.
    EXPECT_EQ(requests.back().Header("Authorization"), "Basic dmlld2VyOnNlY3JldA==");
    EXPECT_EQ(download.FileSize(), 9);
}

TEST(RequestInformation, AServerThatNeverAnswersEndsWithinTheStallTimeout)
{
    platform::SetTimeouts(2, 2);
    HttpTestServer server;
    server.Route("/silent",
                 [](const test::HttpTestRequest&, test::HttpTestConnection& connection) { connection.Pause(20000); });
    Download download;
    download.SetUrl(server.Url("/silent"));
    const auto start = std::chrono::steady_clock::now();
    download.RequestInformation();
    const auto waited = std::chrono::steady_clock::now() - start;
    platform::ResetTimeouts();
    EXPECT_FALSE(download.FileExists());
    EXPECT_EQ(download.FileSize(), -1);
    EXPECT_LT(waited, std::chrono::seconds(10));
}

TEST(RequestInformation, HostMappingSendsANamedHostToTheLoopback)
{
    HttpTestServer server;
    server.Serve("/clip.flv", "1234567");
    Download download;
    download.SetUrl("http://video.example.invalid/clip.flv");

    platform::SetHostMapping("video.example.invalid", server.Port());
    download.RequestInformation();
    platform::ClearHostMappings();
    EXPECT_EQ(download.FileSize(), 7);
    ASSERT_EQ(server.RequestCount(), 1);
    EXPECT_EQ(server.Requests()[0].Header("Host"), "video.example.invalid");

    // The same through the environment, as the demo sets it.
    const std::string map = "other.invalid=127.0.0.1:1, Video.Example.Invalid=127.0.0.1:" +
                            std::to_string(server.Port());
    setenv("TOLLIVEX_HOST_MAP", map.c_str(), 1);
    EXPECT_TRUE(platform::InternetConnected());
    download.RequestInformation();
    unsetenv("TOLLIVEX_HOST_MAP");
    EXPECT_EQ(download.FileSize(), 7);
    EXPECT_EQ(server.RequestCount(), 2);

    // Without the seam the name is not served from here.
    download.RequestInformation();
    EXPECT_EQ(server.RequestCount(), 2);
    EXPECT_EQ(download.FileSize(), -1);
}

TEST(RequestInformation, GoesDirectWhenTheEnvironmentNamesNoProxyCurlReads)
{
    // HTTP_PROXY in capitals is not read (a web server sets it for the programs it starts); empty ones name none.
    HttpTestServer server;
    HttpTestServer proxy;
    server.Serve("/a.flv", "12");
    setenv("HTTP_PROXY", proxy.Url("").c_str(), 1);
    setenv("http_proxy", "", 1);
    setenv("ALL_PROXY", "", 1);
    Download download;
    download.SetUrl(server.Url("/a.flv"));
    download.RequestInformation();
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    unsetenv("ALL_PROXY");
    EXPECT_EQ(download.FileSize(), 2);
    EXPECT_EQ(proxy.RequestCount(), 0);
}

} // namespace
} // namespace tollivex
