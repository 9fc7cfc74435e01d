#pragma once
// Menus, settings and saving: the settings holder (DataToSave), the save record (PlayerData) and
// its file (SaveSystem).
//
// Rules for callers:
//  - Settings and milestones are changed on DataToSave::Instance, then saved with its SaveData();
//    a save always rewrites the whole record.
//  - The save file lives only in the virtual file store (FileWebGL), never on the device's disk.
//  - Everything runs on the main thread.

// Registers the module's components with the reflection layer (after the audio types, which it
// registers too). Safe to call again.
void RegisterMenusTypes();
