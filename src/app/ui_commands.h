#pragma once
// The scenario driver's interface commands, the same in headless and windowed
// runs: they act through the interface's pointer router and input state, so
// the game hears them as it hears a player.
//
//   buttons               {"buttons":[{"path":P,"action":A,"interactable":B}, ...]}
//                         every shown button and toggle, top-most first; A is
//                         null for a control that calls no game operation
//   tap TARGET            press, one frame, release (the click): two frames
//   press TARGET          the driver's pointer goes down on it: one frame
//   release TARGET        that pointer comes up (a click if still shown): one frame
//   text OBJ              {"text":"OBJ","value":"..."}: what its Text shows
//   stick NAME X Y        the stick held at (X, Y) until stick-end: one frame
//   stick-end NAME        let go: one frame (its end notification included)
//   drag DX DY            a finger down on the look area, moved by (DX, DY)
//                         pixels in one frame, lifted: three frames
//   key NAME              the key down for one frame, up in the next: two frames
//                         ("key back" is the back key, Escape)
//
// TARGET is an object path, @Type, or an action "Component.operation(arg)":
// the first shown, interactable control whose click or pointer-down binding
// makes that call. Problems with the target (none, hidden, not interactable,
// not pressed) print {"error":...} naming it; a missing look area too.
namespace rl {

class ScriptDriver;

/// Adds the commands above to the driver.
void AddUiCommands(ScriptDriver& driver);

}  // namespace rl
