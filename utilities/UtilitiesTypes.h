#pragma once
// Registers the scene utility components with the reflection layer (fields, the methods that
// event lists and delayed calls name). Safe to call again.
void RegisterUtilitiesTypes();
