#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Event.h"
#include "game/Kernel/HyperModel.h"
#include "game/Models/GameState.h"

namespace Models {

// The single source of truth of the running game. It only keeps its fields consistent, raises change
// events and saves itself; the game controller decides when each operation runs. Every event is raised
// after the field it reports has been assigned. Money, BestScore and Level persist in the model file.
class GameModel : public Kernel::HyperModel {
    ENGINE_TYPE(GameModel, Kernel::HyperModel)

public:
    GameState State = GameState::Unknown;
    // Through the running level, 0 to 1.
    float Progress = 0.0f;
    int32_t Score = 0;
    // The multiplier applied to the level's coins at the last victory.
    int32_t LevelMul = 0;
    // Banked coins.
    int32_t Money = 0;
    // The highest score reached at a victory.
    int32_t BestScore = 0;
    // Zero-based index of the next level to play.
    int32_t Level = 0;
    // Coins collected in the running level, not yet banked.
    int32_t LevelMoney = 0;

    // Raised by every state-setting operation, also when the state stays the same.
    engine::Event<> StateChangedEvent;
    engine::Event<> LevelChangedEvent;
    engine::Event<> ProgressChangedEvent;
    // The new score (SetScore) or the amount added (AddScore).
    engine::Event<int32_t> ScoreChangedEvent;
    // The amount added, removed or moved; never the new total.
    engine::Event<int32_t> MoneyChangedEvent;
    // The new value (SetLevelMoney), the amount added (AddLevelMoney) or 0 (TransferLevelMoney).
    engine::Event<int32_t> LevelMoneyChangedEvent;
    engine::Event<> HighScoreReachedEvent;

    GameModel() = default;

    // The level number shown to the player: Level + 1 in decimal.
    std::string DisplayLevel() const;

    void SetScore(int32_t value);
    // Clamped to 0..1.
    void SetProgress(float value);
    void SetLevelMoney(int32_t value);

    // State operations: each assigns State, then raises StateChangedEvent. The first three also reset
    // Score, Progress and LevelMoney (with their events) before that.
    void LoadLevel();
    void StartMenu();
    // The level argument is not used.
    void BeginGame(int32_t level);
    void BeginTutorialStep1();
    void BeginTutorialStep2();
    void FinishTutorialStep1();
    void FinishTutorialStep2();
    void FailTutorialStep1();
    void FailTutorialStep2();
    void StartAdvertisement();
    void Unlock();
    void Shop();
    // Only in Game: a victory advances the level, may raise the best score and banks LevelMoney × mul;
    // either way the model enters LevelCompleted or LevelFailed and saves. Ignored in any other state, so
    // a second end-of-level report is harmless.
    void FinishLevel(bool victory, int32_t mul);

    // Counter operations. Amounts are not validated. Money and LevelMoney saturate at the ends of their
    // range instead of wrapping (Coins), and Money never goes below 0; Score and Level wrap.
    void IncreaseLevel();
    // Adds only in Game, but raises ScoreChangedEvent(value) in every state.
    void AddScore(int32_t value);
    void AddLevelMoney(int32_t value);
    void AddMoney(int32_t value);
    // Raises MoneyChangedEvent with the requested amount even when less was removed.
    void RemoveMoney(int32_t value);
    // Banks LevelMoney if there is any; saves in every case.
    void TransferLevelMoney();
    float GetProgress() const { return Progress; }
    int32_t GetLevel() const { return Level; }

    // Start values: Unknown, counters 0, LevelMul 1; BestScore is kept. Raises nothing.
    void Reset() override;

    static void describe(engine::TypeBuilder<GameModel>& t);

private:
    void setState(GameState state);
    void resetLevelCounters();
    void save();
};

} // namespace Models
