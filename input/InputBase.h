#pragma once
// The base of every control that posts to the input registry. A control registers itself
// once, when it is created on an active object (a control whose object is never activated
// never registers), and posts its neutral value (Release) whenever it is disabled or
// destroyed, so a control that disappears while held reads as released.
#include <string>

#include "engine/reflect/Value.h"
#include "engine/ui/UIBehaviour.h"

class InputBase : public engine::UIBehaviour {
public:
    // "<name> (<type>), InputKey: <key>"
    virtual std::string ToString() const;

    // The key this control posts under.
    virtual const std::string& InputKey() const = 0;
    virtual void SetInputKey(std::string key) = 0;

    // Creation is sealed: registration first, then OnAwake.
    void Awake() final;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Runs on creation right after registration.
    virtual void OnAwake() {}
    // Posts the control's neutral value (false for buttons and directions, zero for sticks).
    virtual void Release() = 0;
    void PostValue(const engine::Value& value);
};
