/*
 * Shows and hides the popup object and registers both operations under the names that messages and
 * button bindings use; with no popup to resolve, either call does nothing.
 */
#include "ads/cross_promotion_popup.h"

namespace rl {

void CrossPromotionPopup::ref_OpenPoPUP() {
  if (GameObject* p = popup.get()) p->SetActive(true);
}

void CrossPromotionPopup::Close() {
  if (GameObject* p = popup.get()) p->SetActive(false);
}

void CrossPromotionPopup::Describe(TypeBuilder<CrossPromotionPopup>& t) {
  t.Field("popup", &CrossPromotionPopup::popup)
      .Op("ref_OpenPoPUP", &CrossPromotionPopup::ref_OpenPoPUP)
      .Op("Close", &CrossPromotionPopup::Close);
}

RL_REGISTER(CrossPromotionPopup);

}  // namespace rl
