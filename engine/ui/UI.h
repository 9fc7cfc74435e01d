#pragma once
// The engine's UI layer: canvases, UI rectangles, graphics and images, text, canvas groups,
// widgets (buttons, switches, sliders, drop-down lists) and the UI event dispatcher.
//
// Rules for callers:
//  - UI objects carry a RectTransform next to their Transform (graphics add one themselves);
//    placement goes through the RectTransform, whose anchored position is derived from the
//    Transform's local position.
//  - Screen points are pixels from the bottom-left corner (engine/view/Screen.h).
//  - Pointer input enters only through EventSystem (PointerDown/Move/Up/Cancel); it is
//    dispatched in the dispatcher's Update at execution order -1000.
//  - Widget values set from code raise the same change events as pointer input.
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
