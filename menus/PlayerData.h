#pragma once
// PlayerData: the save record, the twenty settings and milestones that the save file holds.
#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "engine/nrbf/Nrbf.h"

class DataToSave;
class SaveSystem;

class PlayerData {
public:
    explicit PlayerData(const DataToSave& data);

    bool vsync = true;
    bool occlusionCulling = true;
    std::int32_t resolutionIndex = 0;
    bool fullscreen = true;
    std::int32_t qualityIndex = 2;
    float sensitivity = 0.2f;
    bool invertMouseXAxis = false;
    bool invertMouseYAxis = false;
    float masterVolume = 0;
    float musicVolume = 0;
    float sfxVolume = 0;
    float ambianceVolume = 0;
    std::int32_t playerChosenLanguage = -1;
    bool passedCinematicOnce = false;
    bool finishedTheGame = false;
    bool firstTry = false;
    bool killRizevi = false;
    bool scarecrow = false;
    bool nukedEnding = false;
    bool scapeEnding = false;

    // One member of the record, in declaration order: its stored name, its primitive type in the
    // file and where it lives in the class.
    struct Member {
        std::string_view name;
        engine::nrbf::PrimitiveType type;
        std::variant<bool PlayerData::*, std::int32_t PlayerData::*, float PlayerData::*> field;
    };
    static constexpr std::size_t MemberCount = 20;
    static const std::array<Member, MemberCount>& Members();

private:
    // Only the file reader makes a record without a holder, and fills every member at once.
    friend class SaveSystem;
    PlayerData() = default;
};
