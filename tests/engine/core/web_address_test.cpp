// Every address the game fetches or opens passes one check: the settings, the command line and
// links from the cross-promotion server alike.
#include <gtest/gtest.h>

#include <string>

#include "platform/application.h"
#include "platform/web.h"

namespace rl {
namespace {

TEST(WebAddress, OnlyCleanHttpAndHttpsAddressesPass) {
  struct Case {
    std::string url;
    // For a refused address this is a fragment looked for inside the message, so the full wording
    // can change as long as the fragment stays.
    const char* problem;  // empty: accepted
  } cases[] = {
      {"https://store.test/app?id=1&x=%20y", ""},
      {"http://10.0.0.5:8080/gamelinks", ""},
      {"HTTP://Store.Test/Path", ""},  // the scheme in any case
      {"hTtPs://store.test", ""},
      {"https://store.test/caf\xc3\xa9", ""},  // well-formed UTF-8 is kept
      {"", "empty"},
      {"ftp://store.test/", "http:// or https://"},
      {"file:///etc/passwd", "http:// or https://"},
      {"javascript:alert(1)", "http:// or https://"},
      {"https:/store.test", "http:// or https://"},
      {" https://store.test", "space"},
      {"https://store.test/a b", "space"},
      {"https://store.test/ # staging", "space"},
      {"https://store.test/\n", "control character"},
      {"https://store.test/\r\nX-Header: 1", "control character"},
      {std::string("https://store.test/\0x", 20), "control character"},
      {"https://store.test/\x7f", "control character"},
      {"https://store.test/\xff", "UTF-8"},
      {"https://store.test/\xc3", "UTF-8"},              // cut short
      {"https://store.test/\xc0\xaf", "UTF-8"},          // overlong '/'
      {"https://store.test/\xed\xa0\x80", "UTF-8"},      // a surrogate
      {"https://store.test/\xf4\x90\x80\x80", "UTF-8"},  // past U+10FFFF
      {"https://", "names no host"},
      {"https:///path", "names no host"},
      {"https://@/", "not a web address"},
      {"https://store.test:99999/", "not a web address"},
      {"https://" + std::string(4096, 'a'), "bytes long"},
  };
  for (const Case& c : cases) {
    // The message and the yes-or-no answer are checked together for each case: an empty message
    // has to go with true, and a message with false.
    const std::string problem = Web::WebAddressProblem(c.url);
    if (*c.problem == 0) {
      EXPECT_EQ(problem, "") << c.url;
      EXPECT_TRUE(Web::IsWebAddress(c.url)) << c.url;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos)
          << c.url.substr(0, 40) << ": " << problem;
      EXPECT_FALSE(Web::IsWebAddress(c.url)) << c.url.substr(0, 40);
    }
  }
  // The scheme takes 8 bytes, so 8 + 4088 reaches 4096 and still passes, while the last table
  // entry comes to 4104 and is refused.
  EXPECT_TRUE(Web::IsWebAddress("https://" + std::string(4088, 'a')));  // 4096 bytes in all
}

TEST(WebAddress, TheLinkOpenerUsesTheSameCheck) {
  // The list of opened addresses is shared by the process, so it is emptied before the test and
  // again after it.
  Application::ResetForTests();
  Application::OpenURL("HTTPS://store.test/upper");
  Application::OpenURL("https://store.test/a\nb");
  Application::OpenURL("https://store.test/" + std::string(100000, 'x'));
  Application::OpenURL("https://store.test/\xfe");
  // The three refused links, with a line break, excessive length and a broken byte, leave no
  // entry, and the accepted one is kept with its scheme as written.
  EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"HTTPS://store.test/upper"});
  Application::ResetForTests();
}

}  // namespace
}  // namespace rl
