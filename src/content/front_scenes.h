#pragma once
// The scenes in front of the menu and the loading screens: the first scene's consent dialog and
// ad layer, the splash, and the loading screen a menu or panel shows to leave its scene.
#include <string>

#include <glm/vec3.hpp>

namespace rl {

/// The colour behind the scenes in front of the menu (consent, splash, loading screens): what a
/// window can show at once, before the first scene is ready.
glm::vec3 FrontSceneBackdrop();

class GameObject;

/// Lays the game's world (the picture drawn at start-up) over a full-window background, under
/// a dark veil that keeps every text over it readable.
void WorldBackdrop(GameObject* background);

/// The ad layer: made once (it then lives for the whole run) and wired to the game's facade.
void BuildAdLayer();

/// For runs that start past the first scene (--mission/--level, --scene): the ad layer, started
/// with the answer stored on an earlier launch, without asking.
void PrepareDirectStart();

/// The consent dialog of the first scene (asked once), its backdrop and the privacy button.
/// Outside the first scene the privacy button (which reopens the dialog) is placed on
/// `privacyParent` when one is given, else in the dialog's own corner.
void BuildConsentDialog(GameObject* privacyParent = nullptr);

/// The splash scene: a title and a bar that fills, then the menu.
void BuildSplashScene();

/// A hidden loading screen under `canvas` that, once shown, loads `nextScene` with its bar and
/// percentage; show it (loadingScene::Open) to leave the scene.
GameObject* BuildLoadingScreen(GameObject* canvas, const std::string& nextScene);

}  // namespace rl
