/*
 * Checks the dynamic value that carries data between JSON text and C++ fields. A described type
 * lists its fields, operations and statics by name; the tests look these up in its type
 * information, read them out as JSON, write to them and call them. Conversions report success as a
 * bool, and a refused value must leave its target as it was. The number cases run the same text
 * through several target types to show where each range ends.
 */
#include <gtest/gtest.h>

#include "probe.h"

namespace rl::test {
namespace {

struct Wave {
  RL_RECORD(Wave)
  int enemies = 0;
  float delay = 0;
  std::vector<int> spawns;
  static void Describe(TypeBuilder<Wave>& t) {
    // The order of these calls is the order of the keys in the JSON text, which the test below
    // compares literally.
    t.Field("enemies", &Wave::enemies).Field("delay", &Wave::delay).Field("spawns", &Wave::spawns);
  }
};

enum class Mood { none = 0, happy = 1, aggressive = 2 };

class Described : public Component {
  RL_COMPONENT(Described)
 public:
  Mood mood = Mood::happy;
  // One filled wave by default, so reading the field covers a list of records that itself holds a
  // list of numbers.
  std::vector<Wave> waves{Wave{3, 1.5f, {1, 2}}};
  Ref<GameObject> friendObj;
  static inline bool flag = false;
  int Add(int a, int b) { return a + b; }
  static void Describe(TypeBuilder<Described>& t) {
    t.Field("mood", &Described::mood)
        .Field("waves", &Described::waves)
        .Field("friendObj", &Described::friendObj)
        .Op("Add", &Described::Add)
        .Static("flag", &Described::flag);
  }
};
RL_REGISTER(Described);

TEST(Values, JsonTextRoundTrips) {
  // The texts are already in the writer's own form, with no spaces between tokens, so parsing and
  // writing must give back the same characters.
  const char* cases[] = {"null",
                         "true",
                         "-12",
                         "0.15",
                         "\"a \\\"b\\\"\\n\"",
                         "[1,\"x\",[]]",
                         "{\"k\":1,\"l\":[true]}"};
  for (const char* text : cases) {
    auto v = Value::ParseJson(text);
    ASSERT_TRUE(v) << text;
    EXPECT_EQ(v->ToJson(), text);
  }
  // The whole text has to be a single value: "1 2" fails for what follows the first number, the
  // others for being empty, cut short or lacking a colon.
  for (const char* bad : {"", "tru", "[1,", "{\"a\" 1}", "1 2", "\"open"})
    EXPECT_FALSE(Value::ParseJson(bad)) << bad;
  // The escape names one character, which is stored as its two UTF-8 bytes.
  EXPECT_EQ(Value::ParseJson("\"\\u00e9\"")->asString(), "\xc3\xa9");
  // Widened to a double, 0.15f is about 0.150000006; the text must still show the short form of
  // the float.
  EXPECT_EQ(Value(0.15f).ToJson(), "0.15");
}

TEST(Values, DescribedFieldsOperationsAndStatics) {
  World world;
  auto* go = GameObject::Create("d");
  auto* d = go->AddComponent<Described>();
  const TypeInfo* t = TypeRegistry::Find("Described");
  ASSERT_EQ(t, &d->type());
  // An enum is written as its number, and Mood::happy is 1.
  EXPECT_EQ(t->FindField("mood")->get(static_cast<Component*>(d)).ToJson(), "1");
  EXPECT_EQ(t->FindField("waves")->get(static_cast<Component*>(d)).ToJson(),
            "[{\"enemies\":3,\"delay\":1.5,\"spawns\":[1,2]}]");
  EXPECT_EQ(t->FindField("friendObj")->get(static_cast<Component*>(d)).ToJson(), "null");
  auto* other = GameObject::Create("Other");
  // A reference field can be set from text: the name is resolved to the object that carries it.
  EXPECT_TRUE(t->FindField("friendObj")->set(static_cast<Component*>(d), Value("Other")));
  EXPECT_EQ(d->friendObj.get(), other);
  // "angry" is not one of Mood's values, so the setter returns false.
  EXPECT_FALSE(t->FindField("mood")->set(static_cast<Component*>(d), Value("angry")));

  Value r;
  ASSERT_TRUE(d->CallOperation("Add", {Value(2), Value(40)}, &r));
  EXPECT_EQ(r.asInt(), 42);
  t->FindStatic("flag")->set(Value(true));
  EXPECT_TRUE(Described::flag);
  EXPECT_EQ(go->GetComponent("Described"), d);
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

TEST(Values, NumbersThatDoNotFitTheTypeAreRefused) {
  auto parse = [](const char* json) { return *Value::ParseJson(json); };
  struct Case {
    const char* json;
    // enumOk is compared with the std::int64_t conversion below, so it tells whether the number is
    // whole and fits 64 bits.
    bool int32, uint8, f32, enumOk;
  };
  // Being whole matters, not how the number is spelled: "3.0" fits the integers and "1.5" does
  // not. The float column ends near 3.4e38, which is why 3.5e38 is refused there.
  const Case cases[] = {
      {"2147483647", true, false, true, true},
      {"-2147483648", true, false, true, true},
      {"2147483648", false, false, true, true},             // int overflow
      {"99999999999", false, false, true, true},            // used to wrap to 1215752191
      {"99999999999999999999", false, false, true, false},  // beyond 64 bits
      {"255", true, true, true, true},
      {"256", true, false, true, true},
      {"-1", true, false, true, true},
      {"1.5", false, false, true, false},
      {"3.0", true, true, true, true},
      {"1e300", false, false, false, false},
      {"1e999", false, false, false, false},  // reads as infinity
      {"3.5e38", false, false, false, false},
  };
  for (const Case& c : cases) {
    // The targets start at 7, a value that appears in no case, so a write by a refused conversion
    // would show.
    std::int32_t i = 7;
    std::uint8_t u = 7;
    float f = 7;
    std::int64_t wide = 7;
    EXPECT_EQ(ValueTraits<std::int32_t>::From(parse(c.json), i), c.int32) << c.json;
    EXPECT_EQ(ValueTraits<std::uint8_t>::From(parse(c.json), u), c.uint8) << c.json;
    EXPECT_EQ(ValueTraits<float>::From(parse(c.json), f), c.f32) << c.json;
    EXPECT_EQ(ValueTraits<std::int64_t>::From(parse(c.json), wide), c.enumOk) << c.json;
    if (!c.int32) {
      EXPECT_EQ(i, 7) << c.json << ": a refused value leaves the field alone";
    }
  }
  glm::vec3 v{1, 2, 3};
  // One infinite component refuses the whole vector, and the string form is refused too; v must
  // still be (1, 2, 3) afterwards.
  EXPECT_FALSE(ValueTraits<glm::vec3>::From(parse("[1e999,0,0]"), v));
  EXPECT_FALSE(ValueTraits<glm::vec3>::From(parse("\"0,0,0\""), v));
  EXPECT_EQ(v, glm::vec3(1, 2, 3));
  EXPECT_TRUE(ValueTraits<glm::vec3>::From(parse("[4,5.5,-6]"), v));
  EXPECT_EQ(v, glm::vec3(4, 5.5f, -6));
  Mood m = Mood::happy;
  // 4294967296 is 2 to the 32nd, whose low 32 bits are zero. Cut down to an int it would pass for
  // Mood::none, so it has to be refused before narrowing.
  EXPECT_FALSE(ValueTraits<Mood>::From(parse("4294967296"), m));
  EXPECT_EQ(m, Mood::happy);
}

}  // namespace
}  // namespace rl::test
