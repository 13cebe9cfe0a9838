/*
 * Holds the progress of the game and announces its changes: an operation assigns fields, raises
 * the matching events and, where banked money or the level is concerned, saves. State changes go
 * through setState, except in Reset, which assigns silently. FinishLevel ties the parts together,
 * as it advances the level, records the best score, banks the coins and only then changes the
 * state. Listeners run inside these calls, so the order of assignments and events decides what
 * they see.
 */
#include "game/Models/GameModel.h"

#include <algorithm>

#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/SaveMeEx.h"
#include "game/Models/Coins.h"

namespace Models {

namespace {

// Counters wrap around like two's-complement integers instead of overflowing into undefined behaviour;
// the model does not validate amounts. Money does not wrap: it goes through Coins.
int32_t wrapped(int64_t v) {
    // The sum is made in 64 bits and cut down here: 2,147,483,647 + 1 becomes -2,147,483,648.
    return static_cast<int32_t>(v);
}

} // namespace

std::string GameModel::DisplayLevel() const {
    return std::to_string(wrapped(int64_t{Level} + 1));
}

void GameModel::SetScore(int32_t value) {
    Score = value;
    ScoreChangedEvent.raise(value);
}

void GameModel::SetProgress(float value) {
    // Clamped before the event, which carries no value, so a listener reading Progress gets the
    // held one: 1.2 is stored as 1.
    Progress = std::clamp(value, 0.0f, 1.0f);
    ProgressChangedEvent.raise();
}

void GameModel::SetLevelMoney(int32_t value) {
    LevelMoney = value;
    LevelMoneyChangedEvent.raise(value);
}

// The callers run this before setState, so listeners to these three events still see the previous
// State.
void GameModel::resetLevelCounters() {
    SetScore(0);
    SetProgress(0.0f);
    SetLevelMoney(0);
}

void GameModel::setState(GameState state) {
    State = state;
    StateChangedEvent.raise();
}

void GameModel::save() {
    Kernel::SaveMeEx::SaveMe(*this);
}

void GameModel::LoadLevel() {
    resetLevelCounters();
    setState(GameState::Loading);
}

void GameModel::StartMenu() {
    resetLevelCounters();
    setState(GameState::StartMenu);
}

void GameModel::BeginGame(int32_t /*level*/) {
    resetLevelCounters();
    setState(GameState::Game);
}

void GameModel::BeginTutorialStep1() {
    setState(GameState::TutorialStep1Started);
}
void GameModel::BeginTutorialStep2() {
    setState(GameState::TutorialStep2Started);
}
void GameModel::FinishTutorialStep1() {
    setState(GameState::Game);
}
void GameModel::FinishTutorialStep2() {
    setState(GameState::Game);
}
// Failing a tutorial step returns to Game exactly as finishing it does; a listener cannot tell the
// two apart by State.
void GameModel::FailTutorialStep1() {
    setState(GameState::Game);
}
void GameModel::FailTutorialStep2() {
    setState(GameState::Game);
}
void GameModel::StartAdvertisement() {
    setState(GameState::Advertisement);
}
void GameModel::Unlock() {
    setState(GameState::ItemUnlocked);
}
void GameModel::Shop() {
    setState(GameState::Shop);
}

void GameModel::FinishLevel(bool victory, int32_t mul) {
    // The first call leaves Game through setState, so this test is what stops a repeated report
    // from advancing the level and paying twice.
    if (State != GameState::Game) {
        return;
    }
    GameState next = GameState::LevelFailed;
    if (victory) {
        // Traced for a victory with Level 4, Money 100, LevelMoney 30 and mul 3: Level becomes 5,
        // 3 × 30 = 90 is banked and Money becomes 190. LevelMoney stays at 30 until an operation
        // resets or moves it.
        IncreaseLevel();
        // Strictly less, so equalling the best score raises no event.
        if (BestScore < Score) {
            BestScore = Score;
            HighScoreReachedEvent.raise();
        }
        LevelMul = mul;
        AddMoney(Coins::Product(mul, LevelMoney));
        next = GameState::LevelCompleted;
    }
    // Comes after the counters, so a listener to LevelCompleted already reads the next level's
    // index and the new Money.
    setState(next);
    // On a defeat this is the only save; a victory has already saved in IncreaseLevel and
    // AddMoney.
    save();
}

void GameModel::IncreaseLevel() {
    Level = wrapped(int64_t{Level} + 1);
    save();
    LevelChangedEvent.raise();
}

void GameModel::AddScore(int32_t value) {
    if (State == GameState::Game) {
        Score = wrapped(int64_t{Score} + value);
    }
    ScoreChangedEvent.raise(value);
}

void GameModel::AddLevelMoney(int32_t value) {
    // Widened before adding, so the sum cannot overflow on its way to the clamp. A negative amount
    // may take LevelMoney below 0, unlike Money.
    LevelMoney = Coins::Saturated(int64_t{LevelMoney} + value);
    LevelMoneyChangedEvent.raise(value);
}

void GameModel::AddMoney(int32_t value) {
    // A negative amount is taken off, down to 0 at most: Money 30 with -50 leaves 0, while the
    // event still carries -50.
    Money = Coins::Banked(int64_t{Money} + value);
    MoneyChangedEvent.raise(value);
    save();
}

void GameModel::RemoveMoney(int32_t value) {
    // With Money 30 and a value of 50, Money ends at 0 and listeners hear 50, so they should read
    // Money for the balance.
    Money = Coins::Banked(int64_t{Money} - value);
    MoneyChangedEvent.raise(value);
    save();
}

void GameModel::TransferLevelMoney() {
    if (LevelMoney > 0) {
        // The amount is remembered because LevelMoney is cleared before it is banked. Both fields
        // are final before either event, so no listener sees the coins in both places or in
        // neither.
        const int32_t moved = LevelMoney;
        LevelMoney = 0;
        Money = Coins::Banked(int64_t{Money} + moved);
        LevelMoneyChangedEvent.raise(0);
        MoneyChangedEvent.raise(moved);
    }
    save();
}

void GameModel::Reset() {
    State = GameState::Unknown;
    Progress = 0.0f;
    Score = 0;
    Money = 0;
    Level = 0;
    LevelMoney = 0;
    // Differs from the field's initial 0: a model that was never reset holds 0 until its first
    // victory.
    LevelMul = 1;
}

ENGINE_DEFINE_TYPE(GameModel)

void GameModel::describe(engine::TypeBuilder<GameModel>& t) {
    using engine::FieldFlag::SaveMe;
    using engine::FieldFlag::Setting;
    t.field("State", &GameModel::State, Setting);
    t.field("Progress", &GameModel::Progress, Setting);
    t.field("Score", &GameModel::Score, Setting);
    t.field("LevelMul", &GameModel::LevelMul, Setting);
    t.field("Money", &GameModel::Money, Setting | SaveMe);
    t.field("BestScore", &GameModel::BestScore, Setting | SaveMe);
    t.field("Level", &GameModel::Level, Setting | SaveMe);
    t.field("LevelMoney", &GameModel::LevelMoney, Setting);
    t.property<std::string>("DisplayLevel", &GameModel::DisplayLevel, nullptr);

    // The operations registered here take no arguments; BeginGame, FinishLevel and the ones that
    // take an amount are left out.
    t.operation("LoadLevel", &GameModel::LoadLevel);
    t.operation("StartMenu", &GameModel::StartMenu);
    t.operation("BeginTutorialStep1", &GameModel::BeginTutorialStep1);
    t.operation("BeginTutorialStep2", &GameModel::BeginTutorialStep2);
    t.operation("FinishTutorialStep1", &GameModel::FinishTutorialStep1);
    t.operation("FinishTutorialStep2", &GameModel::FinishTutorialStep2);
    t.operation("FailTutorialStep1", &GameModel::FailTutorialStep1);
    t.operation("FailTutorialStep2", &GameModel::FailTutorialStep2);
    t.operation("StartAdvertisement", &GameModel::StartAdvertisement);
    t.operation("Unlock", &GameModel::Unlock);
    t.operation("Shop", &GameModel::Shop);
    t.operation("IncreaseLevel", &GameModel::IncreaseLevel);
    t.operation("TransferLevelMoney", &GameModel::TransferLevelMoney);
}

} // namespace Models
