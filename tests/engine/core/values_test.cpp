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
    t.Field("enemies", &Wave::enemies).Field("delay", &Wave::delay).Field("spawns", &Wave::spawns);
  }
};

enum class Mood { none = 0, happy = 1, aggressive = 2 };

class Described : public Component {
  RL_COMPONENT(Described)
 public:
  Mood mood = Mood::happy;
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
  for (const char* bad : {"", "tru", "[1,", "{\"a\" 1}", "1 2", "\"open"})
    EXPECT_FALSE(Value::ParseJson(bad)) << bad;
  EXPECT_EQ(Value::ParseJson("\"\\u00e9\"")->asString(), "\xc3\xa9");
  EXPECT_EQ(Value(0.15f).ToJson(), "0.15");
}

TEST(Values, DescribedFieldsOperationsAndStatics) {
  World world;
  auto* go = GameObject::Create("d");
  auto* d = go->AddComponent<Described>();
  const TypeInfo* t = TypeRegistry::Find("Described");
  ASSERT_EQ(t, &d->type());
  EXPECT_EQ(t->FindField("mood")->get(static_cast<Component*>(d)).ToJson(), "1");
  EXPECT_EQ(t->FindField("waves")->get(static_cast<Component*>(d)).ToJson(),
            "[{\"enemies\":3,\"delay\":1.5,\"spawns\":[1,2]}]");
  EXPECT_EQ(t->FindField("friendObj")->get(static_cast<Component*>(d)).ToJson(), "null");
  auto* other = GameObject::Create("Other");
  EXPECT_TRUE(t->FindField("friendObj")->set(static_cast<Component*>(d), Value("Other")));
  EXPECT_EQ(d->friendObj.get(), other);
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
