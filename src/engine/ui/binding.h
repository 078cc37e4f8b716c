#pragma once
// Checks on authored bindings (see UiBinding), made where they can first fail:
// when a control is bound and when a scene has loaded.
#include "engine/core/world.h"
#include "platform/ui_core.h"

namespace rl::ui {

/// Logs an error naming the control and the action when the binding's text,
/// type, operation or argument cannot be carried out in any scene.
void LogIfUnresolvable(const Component& control, const UiBinding& binding);

/// Logs an error for each binding of the loaded scenes that cannot be carried
/// out (see UnresolvedBindings).
void LogUnresolvedBindings(const SceneInfo& scene);

}  // namespace rl::ui
