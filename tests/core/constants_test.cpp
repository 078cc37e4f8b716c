// The settings accessor: stored switches, sensitivity, and one accessor per run.
#include "core/constants.h"
#include "core/game_controller.h"
#include "core_fixture.h"
#include "platform/scene.h"

namespace rl::test {
namespace {

class ConstantsTest : public CoreTest {
 protected:
  Constants* Accessor() { return GameObject::Create("Constants")->AddComponent<Constants>(); }
};

TEST_F(ConstantsTest, FreshStoreHasSoundAndMusicOnAndDefaultSensitivity) {
  Constants* c = Accessor();
  EXPECT_TRUE(c->_Get_Sound_Status());
  EXPECT_TRUE(c->_Get_Music_Status());
  EXPECT_FLOAT_EQ(c->_Get_Sensitivity_Bar(), 0.15f);
  EXPECT_FALSE(Constants::isDialougeScreen);
  EXPECT_FALSE(Constants::isValidPurchase);
}

TEST_F(ConstantsTest, SwitchesStoreAtMostOneAndCountOnlyZeroAsOn) {
  struct Case {
    int given, stored;
    bool on;
  };
  Constants* c = Accessor();
  // The setters cap at one but have no lower bound, so 5 is stored as 1 while -1 is stored as it
  // is. The getters test for exactly 0, which makes a stored 1 mean off.
  for (Case k : {Case{5, 1, false}, Case{1, 1, false}, Case{0, 0, true}, Case{-1, -1, false}}) {
    c->_Set_Sound_Status(k.given);
    EXPECT_EQ(StoredInt("SoundValue"), k.stored) << "sound " << k.given;
    EXPECT_EQ(c->_Get_Sound_Status(), k.on) << "sound " << k.given;
    c->_Set_Music_Status(k.given);
    EXPECT_EQ(StoredInt("MusicValue"), k.stored) << "music " << k.given;
    EXPECT_EQ(c->_Get_Music_Status(), k.on) << "music " << k.given;
  }
}

TEST_F(ConstantsTest, StoredValuesNeverWrittenByTheGameCountAsOff) {
  // Writing through Prefs goes round the setters' cap, so the getters really meet 2 and 7.
  Prefs::SetInt("SoundValue", 2);
  Prefs::SetInt("MusicValue", 7);
  Constants* c = Accessor();
  EXPECT_FALSE(c->_Get_Sound_Status());
  EXPECT_FALSE(c->_Get_Music_Status());
}

TEST_F(ConstantsTest, SensitivityIsStoredAsAFloat) {
  Constants* c = Accessor();
  c->_Set_Sensitivity_Bar(0.6f);
  // The raw entry shows which kind was stored; the getter alone would not prove that the key holds
  // a float.
  auto raw = Prefs::GetRaw("Rotation_Sensitivity");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->kind, PrefKind::Float);
  EXPECT_FLOAT_EQ(c->_Get_Sensitivity_Bar(), 0.6f);
}

TEST_F(ConstantsTest, FirstAccessorRegistersAndASecondSceneLosesItsOwn) {
  // The two scenes give their accessors different object names, so the lookups below can tell
  // which one survived.
  Scenes::Register("Consent", [] { GameObject::Create("Constants")->AddComponent<Constants>(); });
  Scenes::Register("Menu",
                   [] { GameObject::Create("Constants (menu)")->AddComponent<Constants>(); });
  world.LoadSceneNow(0);
  Constants* first = GameObject::Find("Constants")->GetComponent<Constants>();
  EXPECT_EQ(Game_Controller::Instance()->ref_Constants.get(), first);
  EXPECT_EQ(Constants::_instance.get(), first);

  ASSERT_TRUE(Scenes::LoadScene("Menu"));
  world.Frame(1.0 / 60);  // the load happens at the end of this frame
  world.Frame(1.0 / 60);  // and the duplicate's removal at the end of the next
  EXPECT_EQ(GameObject::Find("Constants (menu)"), nullptr);
  // The first accessor's object outlives the scene that created it, and both registrations must
  // still point at it.
  ASSERT_NE(GameObject::Find("Constants"), nullptr);
  EXPECT_EQ(Game_Controller::Instance()->ref_Constants.get(), first);
  EXPECT_EQ(Constants::_instance.get(), first);
}

TEST_F(ConstantsTest, ClassWideMembersAreDescribed) {
  const TypeInfo* type = TypeRegistry::Find("Constants");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(type->FindStatic("isDialougeScreen"), nullptr);
  // Setting the flag through the type's description must change the real static. A static belongs
  // to no single object, so the test puts it back to false itself instead of leaving true behind.
  ASSERT_TRUE(type->FindStatic("isValidPurchase")->set(Value(true)));
  EXPECT_TRUE(Constants::isValidPurchase);
  Constants::isValidPurchase = false;
  // _instance needs a live accessor to point at; its described value is then the name of that
  // accessor's object.
  Accessor();
  EXPECT_EQ(type->FindStatic("_instance")->get(), Value("Constants"));
}

}  // namespace
}  // namespace rl::test
