/*
 * Maps the saved milestones onto trophy objects by position, once at start and again whenever the
 * switch is set.
 */
#include "menus/TrophyAchivementsManager.h"

#include "menus/DataToSave.h"

void TrophyAchivementsManager::Start() { CalculateTrophys(); }

void TrophyAchivementsManager::Update() {
    if (!recalculateTrophys) return;
    recalculateTrophys = false;
    CalculateTrophys();
}

void TrophyAchivementsManager::CalculateTrophys() {
    DataToSave* data = DataToSave::Instance();
    if (!data) return;
    const bool earned[] = {data->nukedEnding, data->firstTry, data->killRizevi, data->scarecrow, data->scapeEnding};
    // Both lengths bound the loop: with three trophies assigned, only the first three milestones
    // count. Unset entries are skipped.
    for (std::size_t i = 0; i < std::size(earned) && i < trophysToTunOn.size(); ++i)
        if (earned[i] && trophysToTunOn[i]) trophysToTunOn[i]->SetActive(true);
}
