#pragma once
// The interface toolkit as the game sees it (see ui_core.h for the element
// model, coordinates and bindings).
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/screen.h"
#include "platform/ui_controls.h"
#include "platform/ui_core.h"
#include "platform/ui_language.h"
#include "platform/ui_widgets.h"
