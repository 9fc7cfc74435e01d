#pragma once
// The host's commands. Each takes no argument (it logs the current value) or one (it sets the
// value); two or more throw CmdException.
//
//   SetPlatform [NAME|NUMBER]   store channel of AutoAdSettings (GamePlatform, exact case);
//                               raises OnPlatformChanged with the new channel
//   Reward [true|false]         simulated rewards of the advert component (true: rewards at once,
//                               no reward badge)
//   EyePanel [true|false]       the eye-rest reminder
//   SetOrientation [INTEGER]    orientation of AutoAdSettings (0 landscape, 1 portrait)
#include "platform/CmdManager.h"
#include "platform/GamePlatform.h"
#include "platform/StaticEvent.h"

namespace AdEvent {

class SetPlatform : public ICmdExecutor {
public:
    // Subscribers receive the holder's channel after every change.
    static StaticEvent<GamePlatform> OnPlatformChanged;
    void Execute(const std::vector<std::string>& args) override;
};

class Reward : public ICmdExecutor {
public:
    void Execute(const std::vector<std::string>& args) override;
};

class EyePanel : public ICmdExecutor {
public:
    void Execute(const std::vector<std::string>& args) override;
};

class SetOrientation : public ICmdExecutor {
public:
    void Execute(const std::vector<std::string>& args) override;
};

}  // namespace AdEvent
