// The cross-promotion feed against a scripted web backend, and the more-games screens: entry
// links after their short wait, the exit dialog's answers, named hyperlinks, the slide show.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "ads/more_games.h"
#include "ads/web_text_file_checker.h"
#include "ads_fixture.h"
#include "core/game_settings.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui_widgets.h"
#include "platform/web.h"

namespace rl::test {
namespace {

// Answers each address after a number of polls (frames), with a body or an error.
class ScriptedWeb : public WebBackend, public FrameService {
 public:
  // The defaults let a test write just a body, which then arrives without an error at the first
  // poll.
  struct Answer {
    Answer(std::string b = "", std::string e = "", int f = 1)
        : body(std::move(b)), error(std::move(e)), frames(f) {}
    std::string body;
    std::string error;
    int frames;
  };
  // Keyed by the exact address, so even a doubled slash has to match what the feed asks for.
  std::map<std::string, Answer> answers;
  // Addresses in the order they were started, whether or not an answer exists. Tests that repeat a
  // round clear it themselves.
  std::vector<std::string> asked;

  // An address with no entry gets a 404 at the first poll. The answer is copied here, so changing
  // the map later does not affect a request already under way.
  void Start(std::shared_ptr<WebRequest> r) override {
    asked.push_back(r->url());
    auto it = answers.find(r->url());
    Answer a = it != answers.end() ? it->second : Answer{"", "HTTP 404", 1};
    pending.push_back({std::move(r), a, a.frames});
  }
  // Each call takes one off every countdown: frames = 1 completes at the first poll, 10 at the
  // tenth. An empty error means status 200, any other 404. Finished requests are erased in the
  // same call, so none completes twice.
  void Poll() override {
    for (auto& p : pending)
      if (--p.left <= 0)
        p.request->Complete(p.answer.error, p.answer.error.empty() ? 200 : 404, p.answer.body);
    std::erase_if(pending, [](const Pending& p) { return p.left <= 0; });
  }
  // Steps the countdowns through the world's frame service hook, which is why the fixture adds
  // this object as a service.
  void OnInput() override { Poll(); }

 private:
  struct Pending {
    std::shared_ptr<WebRequest> request;
    Answer answer;
    int left;
  };
  std::vector<Pending> pending;
};

// Counts how often the feed opens its target. The feed is handed only the game object, so the
// method is registered under its name and that string has to stay as it is.
class Popup : public Component {
  RL_COMPONENT(Popup)
 public:
  int opened = 0;
  void ref_OpenPoPUP() { ++opened; }
  static void Describe(TypeBuilder<Popup>& t) { t.Op("ref_OpenPoPUP", &Popup::ref_OpenPoPUP); }
};
RL_REGISTER(Popup);

// Sends the feed's server and its connectivity check to made-up addresses that the scripted
// backend answers, so what a test puts in the answers map decides what the feed sees.
class CrossPromotionTest : public AdsTest {
 protected:
  CrossPromotionTest() {
    SetCrossPromotionServer("http://promo.test");
    SetConnectivityCheckUrl("http://ping.test/");
    Web::SetBackend(&web);
    world.AddService(&web);
  }
  // The backend is a member and dies right after this body, so both the world and Web have to let
  // go of it here.
  ~CrossPromotionTest() override {
    world.RemoveService(&web);
    Web::SetBackend(nullptr);
  }

  // Builds a new feed with its picture and popup and points the fixture's members at them. The
  // batch stays open until the return, so it spans both the creation and the wiring. Answers
  // should be in place before the call.
  WebTextFileChecker* StartFeed() {
    World::Batch batch(world);
    GameObject* go = GameObject::Create("Feed");
    feed = go->AddComponent<WebTextFileChecker>();
    feed->img = GameObject::Create("Picture")->AddComponent<ui::Image>();
    popup = GameObject::Create("Popup")->AddComponent<Popup>();
    feed->target = popup->gameObject();
    return feed;
  }
  // Serves the link and picture of game n, but the count is 3 whatever n is. Each call also writes
  // the count and the ping again, so a test that wants other values for them must set them
  // afterwards. ServeGame(0) is used where mainly the ping answer is needed.
  void ServeGame(int n, int countFrames = 1) {
    web.answers["http://ping.test/"] = {"ok", "", 10};  // answers after the count
    web.answers["http://promo.test/gamelinks/gamecount.txt"] = {"3\n", "", countFrames};
    // The doubled slash belongs to the address of the game files, while the count's address has a
    // single one.
    const std::string game = "http://promo.test//gamelinks/game" + std::to_string(n);
    web.answers[game + "/gameurl.txt"] = {"https://store.test/game" + std::to_string(n)};
    web.answers[game + "/gameimage.jpg"] = {PngBytes()};
  }
  static std::string PngBytes() {
    // A 1 x 1 PNG (red), as a server would send it.
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
        0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x08,
        0xd7, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xdd, 0x8d,
        0xb0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The length is passed explicitly because the data holds zero bytes, and a plain C string
    // would end at the first of them.
    return std::string(reinterpret_cast<const char*>(png), sizeof png);
  }
  bool Asked(const std::string& url) const {
    return std::find(web.asked.begin(), web.asked.end(), url) != web.asked.end();
  }

  ScriptedWeb web;
  // Both pointers belong to the latest StartFeed; after a round destroys the objects they must not
  // be used until the next call.
  WebTextFileChecker* feed = nullptr;
  Popup* popup = nullptr;
};

TEST_F(CrossPromotionTest, ACountOfThreePicksOneGameAndFetchesItsLinkAndPicture) {
  std::map<int, int> picked;
  // Enough rounds to see every game: with even, independent picks, the chance that one of three is
  // missed is about 3 * (2/3)^60, less than one in ten billion.
  for (int run = 0; run < 60; ++run) {
    web.asked.clear();
    // The pick is not known beforehand, so all three games need a link and a picture.
    for (int n = 1; n <= 3; ++n) ServeGame(n);
    StartFeed();
    Seconds(2.5);
    const int n = feed->selected_game;
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 3);
    ++picked[n];
    EXPECT_EQ(feed->total_games_Links, 3);
    const std::string game = "http://promo.test//gamelinks/game" + std::to_string(n);
    EXPECT_TRUE(Asked(game + "/gameurl.txt"));
    EXPECT_TRUE(Asked(game + "/gameimage.jpg"));
    EXPECT_EQ(feed->callLink, "https://store.test/game" + std::to_string(n));
    EXPECT_FALSE(feed->img->sprite.empty()) << "the picture is shown";
    EXPECT_EQ(popup->opened, 1);
    feed->OpenRealLink();
    EXPECT_EQ(Application::openedUrls().back(), feed->callLink);
    // Removes this round's feed and popup, so the next round's requests and popup count come from
    // its own objects alone.
    GameObject::DestroyNow(feed->gameObject());
    GameObject::DestroyNow(popup->gameObject());
  }
  // The keys were held to 1 to 3 above, so three entries mean that each game was picked.
  EXPECT_EQ(picked.size(), 3u) << "each of the three games comes up";
}

TEST_F(CrossPromotionTest, LinkAndPictureWaitForTheGameTheCountPicks) {
  // A server that holds only its real games (1 to 3), answering the count and the
  // connectivity check in either order and the count later than the link's first second.
  struct Case {
    int countFrames, pingFrames;
  };
  // The cases are count first, ping first, a late count with an early ping, and both late with the
  // ping last. At 60 frames a second, 90 polls are 1.5 seconds and 150 are 2.5.
  for (Case c : {Case{1, 10}, Case{10, 1}, Case{90, 1}, Case{90, 150}}) {
    web.asked.clear();
    for (int n = 1; n <= 3; ++n) ServeGame(n, c.countFrames);
    // Set after ServeGame, which puts the ping back to 10 polls on every call.
    web.answers["http://ping.test/"] = {"ok", "", c.pingFrames};
    StartFeed();
    Seconds(4.0);
    const std::string what = "count after " + std::to_string(c.countFrames) + ", ping after " +
                             std::to_string(c.pingFrames);
    const int n = feed->selected_game;
    ASSERT_GE(n, 1) << what;
    // Looks at the addresses asked and not at the results, because a request for game 0 would just
    // get a 404 and leave no other trace.
    for (const std::string& url : web.asked)
      EXPECT_EQ(url.find("game0/"), std::string::npos) << what << ": asked " << url;
    const std::string game = "http://promo.test//gamelinks/game" + std::to_string(n);
    EXPECT_TRUE(Asked(game + "/gameurl.txt")) << what;
    EXPECT_TRUE(Asked(game + "/gameimage.jpg")) << what;
    EXPECT_EQ(feed->callLink, "https://store.test/game" + std::to_string(n)) << what;
    EXPECT_EQ(popup->opened, 1) << what;
    GameObject::DestroyNow(feed->gameObject());
    GameObject::DestroyNow(popup->gameObject());
  }
}

TEST_F(CrossPromotionTest, CountsFromTheWebAreHeldAtAThousandGames) {
  struct Case {
    std::string body;
    int count;
  };
  // Covers the largest int, a number too long for any integer type, one just over the limit with
  // spaces around it, the limit itself, and two counts that pass through unchanged.
  for (const Case& c : {Case{"2147483647", 1000}, Case{"99999999999999999999999", 1000},
                        Case{" 1001\n", 1000}, Case{"1000", 1000}, Case{"7", 7}, Case{"0", 0}}) {
    web.asked.clear();
    // Only game 1 is served. Another pick gets a 404 for its link, which is enough here, since the
    // test checks only that the address was asked.
    ServeGame(1);
    web.answers["http://promo.test/gamelinks/gamecount.txt"] = {c.body};
    // In place before the feed starts, so that the warning about the count is caught.
    log::Capture quiet;
    StartFeed();
    Seconds(2.5);
    EXPECT_EQ(feed->total_games_Links, c.count) << c.body;
    EXPECT_GE(feed->selected_game, 1) << c.body;
    // For a count of 0 the bounds are 1 and max(0, 1) = 1, so game 1 is still picked and its link
    // asked for.
    EXPECT_LE(feed->selected_game, std::max(c.count, 1)) << c.body;
    EXPECT_TRUE(Asked(feed->get_gameLink_Url(feed->selected_game))) << c.body;
    // The warning goes with cutting the count down, not with reaching 1000: " 1001\n" warns,
    // "1000" does not.
    EXPECT_EQ(quiet.Contains("only the first 1000 are promoted"),
              c.count == 1000 && c.body != "1000")
        << c.body;
    GameObject::DestroyNow(feed->gameObject());
    GameObject::DestroyNow(popup->gameObject());
  }
}

TEST_F(CrossPromotionTest, AJunkCountStopsTheCountAndNothingIsPicked) {
  // Also serves files for game 0, so a mistaken request for them would succeed instead of hiding
  // behind a 404.
  ServeGame(0);
  web.answers["http://promo.test/gamelinks/gamecount.txt"] = {"<html>three</html>"};
  StartFeed();
  Seconds(3.0);
  EXPECT_EQ(feed->selected_game, 0);
  EXPECT_EQ(feed->total_games_Links, 0);
  // With no game picked there is no link and no picture to ask for.
  EXPECT_FALSE(Asked("http://promo.test//gamelinks/game0/gameurl.txt"));
  EXPECT_FALSE(Asked("http://promo.test//gamelinks/game0/gameimage.jpg"));
  EXPECT_EQ(popup->opened, 0);
}

// A count of zero and an unreadable count are different results: "0" gives 0, while an empty body
// gives no value. White space around the digits is accepted, but a sign is not, not even a plus.
TEST(CrossPromotionFeed, CountsAreWholeNumbersReadAsAtMostAThousandGames) {
  struct Case {
    const char* body;
    std::optional<int> count;
  } cases[] = {
      {"3", 3},
      {" 3\r\n", 3},
      {"0", 0},
      {"1000", 1000},
      {"1001", kMaxPromotedGames},
      {"2147483647", kMaxPromotedGames},  // adding one to it no longer overflows
      {"99999999999999999999999", kMaxPromotedGames},
      {"-1", std::nullopt},
      {"+3", std::nullopt},
      {"3 games", std::nullopt},
      {"", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseGameCount(c.body), c.count) << c.body;
}

// White space at the ends is trimmed, but inside the address it refuses the whole link. The scheme
// matches in either case and the address is kept as written.
TEST(CrossPromotionFeed, OnlyACleanWebAddressIsKeptAsTheLink) {
  struct Case {
    std::string body;
    std::optional<std::string> link;
  } cases[] = {
      {"https://store.test/game1", "https://store.test/game1"},
      {"  HTTPS://store.test/game1\n", "HTTPS://store.test/game1"},  // a text file's newline
      {"javascript:alert(1)", std::nullopt},
      {"https://store.test/a\nhttps://evil.test/", std::nullopt},
      {"https://store.test/a b", std::nullopt},
      {"https://store.test/\xff", std::nullopt},
      {"https://store.test/" + std::string(100000, 'x'), std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    std::string problem;
    // The message shows just the first 40 characters, because one body is over 100,000 long.
    EXPECT_EQ(ParseGameLink(c.body, problem), c.link) << c.body.substr(0, 40);
    // The problem text must be filled exactly when the link is refused, so callers can rely on
    // either one.
    EXPECT_EQ(problem.empty(), c.link.has_value()) << problem;
  }
}

TEST_F(CrossPromotionTest, AHugeCountPicksAGameInRangeAndABadLinkIsNotKept) {
  ServeGame(0);
  web.answers["http://promo.test/gamelinks/gamecount.txt"] = {"2147483647"};
  // Any of the thousand games may be picked, so each gets the bad link. Its line break sits in the
  // middle, where trimming the ends cannot remove it.
  for (int n = 1; n <= kMaxPromotedGames; ++n)
    web.answers["http://promo.test//gamelinks/game" + std::to_string(n) + "/gameurl.txt"] = {
        "https://store.test/x\r\nSet-Cookie: a"};
  StartFeed();
  Seconds(3.0);
  EXPECT_EQ(feed->total_games_Links, kMaxPromotedGames);
  EXPECT_GE(feed->selected_game, 1);
  EXPECT_LE(feed->selected_game, kMaxPromotedGames);
  EXPECT_EQ(feed->callLink, "");
  // With no link kept, the call must open nothing.
  feed->OpenRealLink();
  EXPECT_TRUE(Application::openedUrls().empty());
}

TEST_F(CrossPromotionTest, WithoutANetworkNothingIsShownAndTheEmptyLinkIsRefused) {
  // The count has no entry either, so asking for it would give a 404.
  web.answers["http://ping.test/"] = {"", "could not resolve host"};
  StartFeed();
  Seconds(3.0);
  EXPECT_FALSE(Asked("http://promo.test//gamelinks/game0/gameimage.jpg"));
  EXPECT_TRUE(feed->img->sprite.empty());
  EXPECT_EQ(popup->opened, 0);
  EXPECT_EQ(feed->callLink, "");
  feed->OpenRealLink();
  EXPECT_TRUE(Application::openedUrls().empty());
}

TEST_F(CrossPromotionTest, AJunkOrOversizedPictureIsNotShown) {
  // 4097 x 1 pixels: a few bytes on the wire, one pixel wider than any picture is decoded.
  const std::string path = ::testing::TempDir() + "wide_promo.png";
  // Four bytes to a pixel, so 4097 * 4 = 16388 bytes, all of the same value.
  ASSERT_TRUE(WritePng(path, Image{4097, 1, std::vector<std::uint8_t>(4097 * 4, 200)}));
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being read as a function
  // declaration.
  const std::string wide((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  for (const std::string& body : {std::string("not a picture"), wide}) {
    for (int n = 1; n <= 3; ++n) {
      ServeGame(n);
      // Replaces the good picture ServeGame has just set. The link stays good, so a popup that
      // fails to open is due to the picture alone.
      web.answers["http://promo.test//gamelinks/game" + std::to_string(n) + "/gameimage.jpg"] = {
          body};
    }
    log::Capture quiet;
    StartFeed();
    Seconds(3.0);
    EXPECT_TRUE(feed->img->sprite.empty()) << body.size() << " bytes";
    EXPECT_EQ(popup->opened, 0) << body.size() << " bytes";
    EXPECT_TRUE(quiet.Contains("PLEASE ADD IMAGE TO SERVER"));
    GameObject::DestroyNow(feed->gameObject());
    GameObject::DestroyNow(popup->gameObject());
  }
}

TEST_F(AdsTest, GameEntriesOpenTheirLinksAfterTheShortWaitEvenWithSoundOff) {
  Prefs::SetInt("SoundValue", 1);
  auto* hot = GameObject::Create("Hot")->AddComponent<HotGames>();
  // The iDs 7 and 3 match no position in the list, so a lookup by iD could not pass for one by
  // index.
  hot->ref_Hot_Games = {{"One", 7, "https://store.test/one"}, {"Two", 3, "https://store.test/two"}};
  auto* exit = GameObject::Create("Exit")->AddComponent<Exit_Screen>();
  exit->ref_Hot_Games = {{"Three", 0, "https://store.test/three"}};
  // Gives the new components a frame before the first click.
  Seconds(kFrame);

  hot->ButtonClicked(1);  // entry numbers count from 0; iD is not consulted
  Seconds(0.15);
  EXPECT_TRUE(Application::openedUrls().empty()) << "0.2 seconds first";
  Seconds(0.1);
  EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://store.test/two"});
  exit->ButtonClicked(0);
  // The exit screen's wait is shorter: its link is open after 0.12 seconds, while the hot games'
  // link was still waiting at 0.15.
  Seconds(0.12);
  EXPECT_EQ(Application::openedUrls().back(), "https://store.test/three");
  hot->ButtonClicked(5);  // no such entry: a warning, nothing opened
  Seconds(0.3);
  EXPECT_EQ(Application::openedUrls().size(), 2u);
}

TEST_F(AdsTest, ExitDialogNoHidesYesQuitsOthersDoNothing) {
  auto* exit = GameObject::Create("Exit")->AddComponent<Exit_Screen>();
  Seconds(kFrame);
  // The answers are case-sensitive, so neither this nor the next one counts as a button.
  exit->BaiscButton("yes");
  exit->BaiscButton("Maybe");
  Seconds(0.2);
  EXPECT_TRUE(exit->gameObject()->activeSelf());
  EXPECT_FALSE(Application::quitRequested());
  exit->BaiscButton("NO");
  Seconds(0.2);
  EXPECT_FALSE(exit->gameObject()->activeSelf());
  // NO has hidden the dialog, so it is shown again before YES is tried.
  exit->gameObject()->SetActive(true);
  exit->BaiscButton("YES");
  Seconds(0.2);
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(AdsTest, ATappedHyperlinkOpensTheFirstEntryOfItsName) {
  GameObject* go = GameObject::Create("Links");
  auto* text = go->AddComponent<ui::RichText>();
  text->text = "Read our <link=privacy>privacy notice</link>.";
  auto* href = go->AddComponent<HrefManager>();
  // Two entries share a name with different addresses, which shows that the first one wins.
  href->hyperLinkDetails = {{"privacy", "https://site.test/privacy"},
                            {"privacy", "https://site.test/other"}};
  Seconds(kFrame);
  text->onLinkClicked.Invoke("privacy");
  text->onLinkClicked.Invoke("terms");  // no entry of that name
  // Comparing the whole list also proves that "terms" opened nothing.
  EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://site.test/privacy"});
  go->SetActive(false);  // unsubscribed
  text->onLinkClicked.Invoke("privacy");
  EXPECT_EQ(Application::openedUrls().size(), 1u);
}

TEST_F(AdsTest, SlideShowIsBuiltFromThePicturesInOrderAndReportsTaps) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  GameObject* slides = GameObject::Create("Slides");
  slides->transform()->SetParent(canvas->transform(), false);
  auto* show = slides->AddComponent<ui::SlideShow>();
  // With autoPlay off, playing() further down can be true only because the show was started in
  // some other way.
  show->autoPlay = false;
  GameObject* prefab = GameObject::Create("Slide");
  prefab->transform()->SetParent(canvas->transform(), false);
  prefab->AddComponent<ui::RectTransform>()->sizeDelta = {300, 200};
  auto* prefabImage = prefab->AddComponent<ui::Image>();
  // The prefab serves as a template and stays hidden itself. It sits beside the slides object, not
  // under it, so it does not add to the child count.
  prefab->SetActive(false);
  auto* loader = GameObject::Create("Loader")->AddComponent<ImageLoader>();
  loader->imagePrefab = prefabImage;
  loader->slideSource = slides;
  loader->slideImageCollection = {"promo_a", "promo_b", "promo_c"};
  // Starts at -1 because 0 would be a valid slide.
  int tapped = -1;
  show->onSlideTapped.Add([&](int i) { tapped = i; });

  Seconds(kFrame);
  EXPECT_EQ(slides->transform()->childCount(), 0) << "a frame first";
  Seconds(kFrame * 2);
  ASSERT_EQ(slides->transform()->childCount(), 3);
  // Checking the middle slide shows that the order of the names is kept.
  EXPECT_EQ(slides->transform()->GetChild(1)->gameObject()->GetComponent<ui::Image>()->sprite,
            "promo_b");
  EXPECT_TRUE(show->playing());
  EXPECT_EQ(show->current(), 0);
  // The prefab was given no SelectImage here, so the slide got it while the show was built. Its
  // tap has to report the slide's position, 2 for the third.
  slides->transform()->GetChild(2)->gameObject()->GetComponent<SelectImage>()->OnSelectImage();
  EXPECT_EQ(tapped, 2);
}

}  // namespace
}  // namespace rl::test
