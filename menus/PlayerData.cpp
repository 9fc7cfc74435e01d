/*
 * Copies the settings holder's values into a save record and describes the record's fields in one
 * table. The table pairs a stored name and file type with a pointer to member, so SaveSystem can
 * write and read records in a loop without naming a field. A new setting therefore needs a field,
 * an initializer here, a table row and a higher MemberCount.
 */
#include "menus/PlayerData.h"

#include "menus/DataToSave.h"

using engine::nrbf::PrimitiveType;

// Takes a snapshot: later changes to the holder don't reach the record. A field left out of this
// list would compile and keep its header default, so qualityIndex, for example, would be saved as
// 2 whatever the player chose.
PlayerData::PlayerData(const DataToSave& data)
    : vsync(data.vsync),
      occlusionCulling(data.occlusionCulling),
      resolutionIndex(data.resolutionIndex),
      fullscreen(data.fullscreen),
      qualityIndex(data.qualityIndex),
      sensitivity(data.sensitivity),
      invertMouseXAxis(data.invertMouseXAxis),
      invertMouseYAxis(data.invertMouseYAxis),
      masterVolume(data.masterVolume),
      musicVolume(data.musicVolume),
      sfxVolume(data.sfxVolume),
      ambianceVolume(data.ambianceVolume),
      playerChosenLanguage(data.playerChosenLanguage),
      passedCinematicOnce(data.passedCinematicOnce),
      finishedTheGame(data.finishedTheGame),
      firstTry(data.firstTry),
      killRizevi(data.killRizevi),
      scarecrow(data.scarecrow),
      nukedEnding(data.nukedEnding),
      scapeEnding(data.scapeEnding) {}

// In a row, the primitive type must match the type of the field it points to, because writing
// takes the value from the field and the type from the row. Too many rows for MemberCount fail to
// compile, but too few leave entries with an empty name and a null member pointer.
const std::array<PlayerData::Member, PlayerData::MemberCount>& PlayerData::Members() {
    // The order is the file's member order: changing it makes older save files unreadable.
    static const std::array<Member, MemberCount> members{{
        {"vsync", PrimitiveType::Boolean, &PlayerData::vsync},
        {"occlusionCulling", PrimitiveType::Boolean, &PlayerData::occlusionCulling},
        {"resolutionIndex", PrimitiveType::Int32, &PlayerData::resolutionIndex},
        {"fullscreen", PrimitiveType::Boolean, &PlayerData::fullscreen},
        {"qualityIndex", PrimitiveType::Int32, &PlayerData::qualityIndex},
        {"sensitivity", PrimitiveType::Single, &PlayerData::sensitivity},
        {"invertMouseXAxis", PrimitiveType::Boolean, &PlayerData::invertMouseXAxis},
        {"invertMouseYAxis", PrimitiveType::Boolean, &PlayerData::invertMouseYAxis},
        {"masterVolume", PrimitiveType::Single, &PlayerData::masterVolume},
        {"musicVolume", PrimitiveType::Single, &PlayerData::musicVolume},
        {"sfxVolume", PrimitiveType::Single, &PlayerData::sfxVolume},
        {"ambianceVolume", PrimitiveType::Single, &PlayerData::ambianceVolume},
        {"playerChosenLanguage", PrimitiveType::Int32, &PlayerData::playerChosenLanguage},
        {"passedCinematicOnce", PrimitiveType::Boolean, &PlayerData::passedCinematicOnce},
        {"finishedTheGame", PrimitiveType::Boolean, &PlayerData::finishedTheGame},
        {"firstTry", PrimitiveType::Boolean, &PlayerData::firstTry},
        {"killRizevi", PrimitiveType::Boolean, &PlayerData::killRizevi},
        {"scarecrow", PrimitiveType::Boolean, &PlayerData::scarecrow},
        {"nukedEnding", PrimitiveType::Boolean, &PlayerData::nukedEnding},
        {"scapeEnding", PrimitiveType::Boolean, &PlayerData::scapeEnding},
    }};
    // The table is built on the first call, and later calls return the same one.
    return members;
}
