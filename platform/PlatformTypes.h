#pragma once
// Registers the platform layer's types with the reflection layer (components, executors, the
// command interfaces, enums, execution orders). Safe to call again.
namespace AdEvent {
void RegisterPlatformTypes();
}
