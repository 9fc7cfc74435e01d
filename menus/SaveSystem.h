#pragma once
// SaveSystem: reads and writes the save file, path() = persistent data directory + "/data.Murel",
// through the virtual file store. The file holds one MS-NRBF message whose root object is a
// PlayerData of the library LibraryName.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "menus/PlayerData.h"

class DataToSave;

class SaveSystem {
public:
    SaveSystem() = delete;

    static constexpr std::string_view LibraryName = "Assembly-CSharp";
    static constexpr std::string_view ClassName = "PlayerData";

    // Computed on first use from the current World's persistent data path, then kept.
    static const std::string& path();

    // Replaces the whole file with the holder's record. Failures of the store reach the caller.
    static void SaveData(const DataToSave& data);
    static void SaveData(const PlayerData& record);
    // The stored record; nothing (after the error "Save file not found in " + path) when there is
    // no file, and nothing without a message when the stored object is not a PlayerData. A file
    // that cannot be decoded throws (engine::nrbf::NrbfFormatError or engine::Error).
    static std::optional<PlayerData> LoadPlayer();
    // Removes the file; the store fails when there is none.
    static void DeletePlayerData();
    // How many times this process has written the record (a benchmark tells the frames that
    // wrote it from the others).
    static std::uint64_t WritesMade();

    // The file's bytes for a record, and back.
    static std::vector<std::uint8_t> Serialize(const PlayerData& record);
    static std::optional<PlayerData> Deserialize(std::span<const std::uint8_t> bytes);
};
