// The libcurl backend against a local server started by the test: text and pictures arrive,
// and a missing page, a refused connection, a junk answer or a non-web address each end the
// request with a clear error and no crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/web/web_service.h"
#include "http_test_server.h"
#include "platform/render.h"

namespace rl::test {
namespace {

// Members are destroyed in reverse order: the server's thread is joined first, then the web
// service goes, and the world it was installed in goes last.
class CurlWebTest : public ::testing::Test {
 protected:
  // Web::Get is given no world, so the test makes its own the current one.
  CurlWebTest() { world.MakeCurrent(); }

  /// Runs frames until the request is done (bounded; the server is local).
  void Finish(const std::shared_ptr<WebRequest>& r) {
    // Up to 2000 rounds with a sleep of a millisecond each, so a stuck request fails after some
    // seconds instead of hanging. A request that is already done runs no frame.
    for (int i = 0; i < 2000 && !r->isDone(); ++i) {
      world.Frame(1.0 / 60.0);
      if (!r->isDone()) usleep(1000);
    }
    // ASSERT leaves only this helper, so after a failure here the test body still goes on.
    ASSERT_TRUE(r->isDone()) << r->url();
  }

  World world;
  std::unique_ptr<WebService> web = InstallWeb(world, true);
  HttpTestServer server;
};

TEST_F(CurlWebTest, TextArrivesOnTheMainThreadInAFrame) {
  // The spaces and the line end are part of the body and must come back untrimmed.
  server.Ok("/gamelinks/gamecount.txt", " 3\n");
  auto r = Web::Get(server.base() + "/gamelinks/gamecount.txt");
  EXPECT_FALSE(r->isDone()) << "requests never finish inside Get";
  Finish(r);
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_EQ(r->text(), " 3\n");
  EXPECT_FALSE(r->texture()) << "text is not a picture";
}

TEST_F(CurlWebTest, APictureDecodes) {
  Image red;
  red.width = 2;
  red.height = 3;
  red.rgba.assign(2 * 3 * 4, 0);
  // Four bytes a pixel: setting the first and the fourth of each gives six opaque red pixels in 24
  // bytes.
  for (size_t i = 0; i < red.rgba.size(); i += 4) red.rgba[i] = red.rgba[i + 3] = 255;
  const auto file = std::filesystem::temp_directory_path() / "ridgeline-web-test.png";
  ASSERT_TRUE(WritePng(file.string(), red));
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::filesystem::remove(file);
  // PNG bytes are served under a .jpg name, so decoding has to go by the content. The server looks
  // paths up exactly, so a client that merged the double slash would get a 404.
  server.Ok("//gamelinks/game1/gameimage.jpg", bytes.str());

  auto r = Web::Get(server.base() + "//gamelinks/game1/gameimage.jpg");
  Finish(r);
  ASSERT_EQ(r->error(), "");
  std::optional<Image> picture = r->texture();
  // The optional must hold a picture before the lines below dereference it.
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->height, 3);
  EXPECT_EQ(picture->rgba[0], 255);
  EXPECT_EQ(server.asked().back(), "//gamelinks/game1/gameimage.jpg") << "the path is sent as is";
}

TEST_F(CurlWebTest, FailuresEndWithAClearError) {
  server.Status("/missing", 404);
  server.Raw("/junk", "\x01\x02 this is not HTTP at all \xff\xfe\r\n\r\n");
  server.Raw("/silent", "");
  server.Ok("/cut", "");
  // Promises 100 bytes and closes after 11. The part that did arrive must not show up in text().
  server.Raw("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a part");
  struct Case {
    std::string url;
    // An empty string is found in any text, so those cases ask only that there is some error.
    std::string errorHas;
  };
  // The cases run from bad answers, through a port where nothing listens, to addresses refused for
  // their scheme or characters. In the last one, the line break would otherwise start a header
  // line of its own.
  const std::vector<Case> cases = {
      {server.base() + "/missing", "HTTP 404"},
      {server.base() + "/junk", ""},
      {server.base() + "/silent", ""},
      {server.base() + "/cut", ""},
      {"http://127.0.0.1:1/nothing-listens-here", ""},
      {"file:///etc/passwd", "refused: expected an http:// or https:// address"},
      {"ftp://127.0.0.1/x", "refused: expected an http:// or https:// address"},
      {"http://127.0.0.1/a\r\nHost: other", "refused: the address holds a control character"},
  };
  for (const Case& c : cases) {
    auto r = Web::Get(c.url);
    Finish(r);
    EXPECT_NE(r->error(), "") << c.url;
    EXPECT_NE(r->error().find(c.errorHas), std::string::npos) << c.url << ": " << r->error();
    EXPECT_EQ(r->text(), "") << c.url;
    EXPECT_FALSE(r->texture()) << c.url;
  }
}

TEST_F(CurlWebTest, RequestsInFlightWhenTheServiceEndsAreCancelledNotLost) {
  server.Ok("/slow", "x");
  auto r = Web::Get(server.base() + "/slow");
  // The test still holds the request when its service is destroyed. It must end as done with an
  // error, or a caller polling isDone() would wait for ever.
  web.reset();
  EXPECT_TRUE(r->isDone());
  EXPECT_NE(r->error(), "");
  // With the service gone, Get still returns a request, finished without a frame. The null backend
  // in the next test differs: it fails a frame later.
  auto after = Web::Get(server.base() + "/slow");
  EXPECT_TRUE(after->isDone()) << "no backend: fails at once";
  EXPECT_NE(after->error(), "");
}

TEST(NullWeb, EveryRequestFailsAFrameLater) {
  World world;
  world.MakeCurrent();
  auto web = InstallWeb(world, false);
  // The request stays open until a frame has run, so callers see the same order of events as with
  // a real backend.
  auto r = Web::Get("https://example.com/");
  EXPECT_FALSE(r->isDone());
  world.Frame(1.0 / 60.0);
  ASSERT_TRUE(r->isDone());
  EXPECT_EQ(r->error(), "no network in this run");
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

TEST(LoopbackWeb, OnlyServersOnThisMachineAreReachedAndEveryRequestIsLogged) {
  struct Case {
    const char* url;
    bool loopback;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/x", true},
      {"HTTP://LOCALHOST/x", true},
      {"https://127.1.2.3/", true},
      {"http://[::1]:9/x", true},
      {"http://localhost", true},
      {"http://10.0.0.1/x", false},
      {"http://127.0.0.1.evil.org/", false},
      {"http://user@127.0.0.1/", false},
      {"http://localhost.evil.org/", false},
      {"http://1270.0.0.1/", false},
      {"http://127.0.0/", false},
      {"http://127.0.0.256/", false},
      {"file:///etc/passwd", false},
      {"http://example.org/?h=127.0.0.1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLoopbackAddress(c.url), c.loopback) << c.url;

  World world;
  world.MakeCurrent();
  // The returned service has to stay in scope for as long as requests are made.
  auto web = InstallLoopbackWeb(world);
  HttpTestServer server;
  server.Ok("/gamelinks/gamecount.txt", "2");
  // The log lives outside the world, so entries from earlier requests are dropped before the count
  // of two below.
  ForgetWebRequests();
  auto near = Web::Get(server.base() + "/gamelinks/gamecount.txt");
  auto far = Web::Get("http://192.0.2.1/gamelinks/gamecount.txt");
  EXPECT_TRUE(far->isDone()) << "refused at once, never sent";
  EXPECT_NE(far->error().find("only servers on this machine"), std::string::npos) << far->error();
  for (int i = 0; i < 2000 && !near->isDone(); ++i) {
    world.Frame(1.0 / 60.0);
    if (!near->isDone()) usleep(1000);
  }
  EXPECT_EQ(near->error(), "");
  EXPECT_EQ(near->text(), "2");
  // Entries stand in the order of asking, not of finishing: the refused request was done first and
  // is still second.
  const auto logged = RecentWebRequests();
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0]->url(), near->url());
  EXPECT_EQ(logged[1]->url(), far->url());
}

// A loopback-only run follows a redirect only while it stays on this machine: one that leads
// off it ends the request with an error naming the target, and nothing is fetched from there.
TEST(LoopbackWeb, RedirectsOffThisMachineAreRefusedAndTheRestFollowed) {
  World world;
  world.MakeCurrent();
  auto web = InstallLoopbackWeb(world);
  HttpTestServer server;
  // Written as a raw answer because a redirect needs a Location header, which Ok and Status do not
  // send.
  auto redirect = [&](const std::string& path, const std::string& to) {
    server.Raw(path, "HTTP/1.1 302 Found\r\nLocation: " + to +
                         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  };
  server.Ok("/gamelinks/gamecount.txt", "2");
  // One relative and one absolute target. /hop goes through /here, so two redirects in a row are
  // followed.
  redirect("/here", "/gamelinks/gamecount.txt");
  redirect("/hop", server.base() + "/here");
  redirect("/away", "http://192.0.2.1/gamelinks/gamecount.txt");
  redirect("/sly", "http://localhost.evil.org/x");
  redirect("/file", "file:///etc/passwd");
  // The first hop stays on this machine and only the second leaves it, so each target has to be
  // checked, not just the first.
  redirect("/later", server.base() + "/away");
  redirect("/loop", "/loop");
  struct Case {
    const char* path;
    // Compared as a prefix, so an entry may leave off the end of the message, as all but the first
    // refusal do.
    const char* error;  // empty: "2" arrives
  };
  const Case cases[] = {
      {"/here", ""},
      {"/hop", ""},
      {"/away",
       "refused: redirected to http://192.0.2.1/gamelinks/gamecount.txt, which is not on this "
       "machine (--net)"},
      {"/sly", "refused: redirected to http://localhost.evil.org/x, which is not on this machine"},
      {"/file", "refused: redirected to file:///etc/passwd, which is not a web address"},
      {"/later", "refused: redirected to http://192.0.2.1/gamelinks/gamecount.txt"},
      {"/loop", "too many redirects (more than 5)"},
  };
  for (const Case& c : cases) {
    auto r = Web::Get(server.base() + c.path);
    for (int i = 0; i < 4000 && !r->isDone(); ++i) {
      world.Frame(1.0 / 60.0);
      if (!r->isDone()) usleep(1000);
    }
    ASSERT_TRUE(r->isDone()) << c.path;
    if (*c.error) {
      // rfind from position 0 can match only at the start, which makes this a "begins with" check.
      EXPECT_EQ(r->error().rfind(c.error, 0), 0u) << c.path << ": " << r->error();
      EXPECT_EQ(r->text(), "") << c.path;
    } else {
      EXPECT_EQ(r->error(), "") << c.path;
      EXPECT_EQ(r->text(), "2") << c.path;
    }
  }
  const auto asked = server.asked();
  // No other path leads to /loop, so the count belongs to that one request. The sixth answer is a
  // redirect too, but it is not followed.
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "/loop"), 6) << "the first ask and 5 redirects";
}

}  // namespace
}  // namespace rl::test
