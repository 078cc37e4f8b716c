// The player's gold, written in one place: paying and spending stay between 0 and the largest
// integer, doubling leaves no gold (and a stored debt) as it is, and a debt reads as no gold.
#include <climits>

#include "core/gold.h"
#include "core/pref_keys.h"
#include "core/stored_counts.h"
#include "core_fixture.h"
#include "platform/log.h"

namespace rl::test {
namespace {

constexpr int kUnset = -1000;  // "the key is absent" in the table below

class GoldTest : public CoreTest {
 protected:
  GoldTest() { stored_counts::ForgetWarnings(); }
};

TEST_F(GoldTest, PaysSpendsAndDoublesUnderTheGoldKey) {
  enum class Op { add, twice };
  struct Case {
    const char* what;
    int stored;
    Op op;
    int delta, held, kept;  // what the call answers, and what the store then holds
  };
  const Case cases[] = {
      {"a first reward", kUnset, Op::add, 500, 500, 500},
      {"a tally near the limit", INT_MAX - 100, Op::add, 500, INT_MAX, INT_MAX},
      {"a spend beyond the balance", 40, Op::add, -100, 0, 0},
      {"a reward onto a stored debt", -300, Op::add, 50, 50, 50},
      {"doubling", 21, Op::twice, 0, 42, 42},
      {"doubling near the limit", INT_MAX / 2 + 1, Op::twice, 0, INT_MAX, INT_MAX},
      {"doubling no gold", 0, Op::twice, 0, 0, 0},
      {"doubling a stored debt leaves it stored", -300, Op::twice, 0, 0, -300},
  };
  for (const Case& c : cases) {
    store_->Clear();
    if (c.stored != kUnset) Prefs::SetInt(pref_keys::kGold, c.stored);
    log::Capture quiet;
    EXPECT_EQ(c.op == Op::add ? gold::Add(c.delta) : gold::Double(), c.held) << c.what;
    EXPECT_EQ(StoredInt(pref_keys::kGold), c.kept) << c.what;
    EXPECT_EQ(gold::Held(), c.held) << c.what;
  }
}

}  // namespace
}  // namespace rl::test
