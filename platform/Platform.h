#pragma once
// The platform and advert bridge: the game-side ends of the host application.
//
// - GamePlatform.h: the store channel the build runs on.
// - CmdManager.h, CmdExecutors.h: the interpreter of the host's text commands ("SetPlatform
//   Harmony", "Reward true", "EyePanel false", "SetOrientation 1") and its executors.
// - AutoAdSettings.h: the persistent holder of channel and orientation; the host addresses its
//   `Receiver` method on the scene object "AutoAdSettings".
// - AdEventManager.h: callbacks waiting for the host's advert answers under string ids.
// - PlatformHarmony.h: platform operations as calls of named methods on the host activity.
// - AdFramework.h: the small advert framework those pieces call (GameEntry, AdUtils, AutoEvent,
//   NativeMsgReceiver, EyeManager).
// - AdComponents.h: static advert facades and the tiny advert, scene-loading and loading-panel
//   components that scenes carry.
//
// Rules every caller keeps:
// - Everything runs on the engine's main thread; host text arrives there through the World's
//   frame start (engine/host).
// - Host commands never throw out of CmdManager::Execute: a bad line ends as one error line.
// - Host calls never throw out of PlatformHarmony: a failed call is logged and reads as false, 0
//   or no text. The one exception is Quit with a first argument that is not a number.
// - RegisterPlatformTypes() (PlatformTypes.h) before a scene naming these components loads.
#include "platform/AdComponents.h"
#include "platform/AdEventManager.h"
#include "platform/AdFramework.h"
#include "platform/AutoAdSettings.h"
#include "platform/CmdExecutors.h"
#include "platform/CmdManager.h"
#include "platform/GamePlatform.h"
#include "platform/PlatformHarmony.h"
#include "platform/PlatformTypes.h"
