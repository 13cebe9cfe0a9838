/*
 * Checks the game model's states, counters, end of level, saving, loading and field table, and the
 * defaults of the globals asset. The fixture turns the model's events into one ordered list of
 * strings, so a test compares what was raised, in which order and with which field values in a
 * single step. Tests set fields directly, which raises nothing and saves nothing, then call an
 * operation and compare the events, the fields and the text of the save file. Where a table of
 * cases shares one model, the loop must restore the fields and clear the list before the operation
 * under test.
 */
#include "game/Models/GameModel.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "game/Kernel/JsonSerializer.h"
#include "game/Kernel/SaveMeEx.h"
#include "game/Models/GlobalsModel.h"
#include "support/TempDataFolder.h"

namespace Models {
// Test failures name states instead of numbers.
void PrintTo(GameState state, std::ostream* os) {
    // A value outside the enumeration has no name and prints as its number. GoogleTest finds this
    // function by argument-dependent lookup, so it has to stay in the namespace of GameState.
    const std::string* name = engine::enumInfoOf<GameState>().nameOf(static_cast<int64_t>(state));
    *os << (name ? *name : std::to_string(static_cast<int>(state)));
}
} // namespace Models

namespace {

using Models::GameModel;
using Models::GameState;
using Strings = std::vector<std::string>;

// Takes named states only: unlike PrintTo, it dereferences the name without a fallback.
std::string stateName(GameState s) {
    return *engine::enumInfoOf<GameState>().nameOf(static_cast<int64_t>(s));
}

// Shortens the six decimals of std::to_string: 0.5 gives "0.500000" and then "0.5", while 1 gives
// "1.000000", then "1." and finally "1". The erasing stops at the decimal point, so zeros before
// it stay.
std::string number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

// The ends of the int32_t range, 2147483647 and -2147483648, which appear as text in the expected
// events.
constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
constexpr int32_t kBottom = std::numeric_limits<int32_t>::min();

// Walked to prove that finishing a level is refused outside Game. A new state has to be added here
// by hand to be covered.
constexpr GameState kAllStates[] = {
    GameState::Loading,
    GameState::StartMenu,
    GameState::TutorialStep1Started,
    GameState::TutorialStep1Completed,
    GameState::TutorialStep1Failed,
    GameState::TutorialStep2Started,
    GameState::TutorialStep2Completed,
    GameState::TutorialStep2Failed,
    GameState::Game,
    GameState::LevelCompleted,
    GameState::LevelFailed,
    GameState::ItemUnlocked,
    GameState::Advertisement,
    GameState::Shop,
    GameState::Unknown,
};

// A game model named like the shipped asset in a temporary data folder, with every event recorded as
// "<event>[(<argument>)] <the field it reports, read inside the handler>".
class GameModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests look for the save under this name, as GameModel.save.
        model->setName("GameModel");
        GameModel& m = *model;
        // The handlers read the field when the event arrives, not later, so an operation that
        // raised before assigning would record the old value and fail.
        listening.push_back(m.StateChangedEvent.connect([this, &m] { note("State " + stateName(m.State)); }));
        listening.push_back(
            m.LevelChangedEvent.connect([this, &m] { note("Level " + std::to_string(m.Level)); }));
        listening.push_back(
            m.ProgressChangedEvent.connect([this, &m] { note("Progress " + number(m.Progress)); }));
        listening.push_back(
            m.ScoreChangedEvent.connect([this, &m](int32_t v) { note(withArg("Score", v, m.Score)); }));
        listening.push_back(
            m.MoneyChangedEvent.connect([this, &m](int32_t v) { note(withArg("Money", v, m.Money)); }));
        listening.push_back(m.LevelMoneyChangedEvent.connect(
            [this, &m](int32_t v) { note(withArg("LevelMoney", v, m.LevelMoney)); }));
        listening.push_back(m.HighScoreReachedEvent.connect(
            [this, &m] { note("HighScore " + std::to_string(m.BestScore)); }));
    }

    // Shows the event's argument beside the resulting field: adding 5 to a score of 3 is recorded
    // as "Score(5) 8".
    static std::string withArg(const char* name, int32_t arg, int32_t field) {
        return std::string(name) + "(" + std::to_string(arg) + ") " + std::to_string(field);
    }
    void note(std::string entry) {
        // Captures the save as it is while the event is being raised, which tells whether a save
        // came before or after that event.
        if (withFile) {
            entry += " | " + file();
        }
        events.push_back(std::move(entry));
        // Runs after the entry is stored, so the hook can look at events.back() to see which event
        // it is in.
        if (onEvent) {
            onEvent();
        }
    }
    std::string file() const { return folder.readOr("GameModel.save"); }

    // The model in the middle of a level: LevelMoney 25, Money 100, Level 4.
    void playing() {
        // Plain assignments, so no event is raised and no file is written. BestScore is left as it
        // was; a test that depends on it sets it itself.
        model->State = GameState::Game;
        model->Score = 3;
        model->Progress = 0.5f;
        model->LevelMoney = 25;
        model->Money = 100;
        model->Level = 4;
        model->LevelMul = 7;
    }

    // Declared before the model, so the folder exists before the model is built and is destroyed
    // after it.
    testing_support::TempDataFolder folder;
    std::unique_ptr<GameModel> model = std::make_unique<GameModel>();
    Strings events;
    // When set, entries end in " | " and the content of the save at that moment.
    bool withFile = false;
    // Optional hook called after an event is recorded; empty means none.
    std::function<void()> onEvent;
    // Declared last and so destroyed first, while the model and the list that the handlers use
    // still exist.
    std::vector<engine::Connection> listening;
};

} // namespace

TEST_F(GameModelTest, ConstructionAndResetValues) {
    EXPECT_EQ(model->State, GameState::Unknown);
    EXPECT_EQ(model->Progress, 0.0f);
    // A new model has multiplier 0, while Reset gives 1; the two starting points are not the same.
    EXPECT_EQ(model->LevelMul, 0);
    EXPECT_EQ(model->Score + model->Money + model->BestScore + model->Level + model->LevelMoney, 0);

    playing();
    model->BestScore = 12;
    model->Reset();
    EXPECT_EQ(model->State, GameState::Unknown);
    EXPECT_EQ(model->Progress, 0.0f);
    EXPECT_EQ(model->Score, 0);
    EXPECT_EQ(model->Money, 0);
    EXPECT_EQ(model->Level, 0);
    EXPECT_EQ(model->LevelMoney, 0);
    EXPECT_EQ(model->LevelMul, 1);
    // Reset leaves the best score alone, and it neither raises events nor saves.
    EXPECT_EQ(model->BestScore, 12);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(file(), "<none>");
}

TEST_F(GameModelTest, StateOperationsAssignThenRaiseEvenWhenTheStateStays) {
    // operation, state it enters, whether it first resets Score, Progress and LevelMoney
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*op)(GameModel&);
        GameState state;
        bool resets;
    } cases[] = {
        {"LoadLevel", [](GameModel& m) { m.LoadLevel(); }, GameState::Loading, true},
        {"StartMenu", [](GameModel& m) { m.StartMenu(); }, GameState::StartMenu, true},
        {"BeginGame", [](GameModel& m) { m.BeginGame(6); }, GameState::Game, true},
        {"BeginTutorialStep1", [](GameModel& m) { m.BeginTutorialStep1(); }, GameState::TutorialStep1Started,
         false},
        {"BeginTutorialStep2", [](GameModel& m) { m.BeginTutorialStep2(); }, GameState::TutorialStep2Started,
         false},
        {"FinishTutorialStep1", [](GameModel& m) { m.FinishTutorialStep1(); }, GameState::Game, false},
        {"FinishTutorialStep2", [](GameModel& m) { m.FinishTutorialStep2(); }, GameState::Game, false},
        {"FailTutorialStep1", [](GameModel& m) { m.FailTutorialStep1(); }, GameState::Game, false},
        {"FailTutorialStep2", [](GameModel& m) { m.FailTutorialStep2(); }, GameState::Game, false},
        {"StartAdvertisement", [](GameModel& m) { m.StartAdvertisement(); }, GameState::Advertisement, false},
        {"Unlock", [](GameModel& m) { m.Unlock(); }, GameState::ItemUnlocked, false},
        {"Shop", [](GameModel& m) { m.Shop(); }, GameState::Shop, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        playing();
        // No case in the table enters LevelFailed, so the first call is a real change of state and
        // the second a repeat.
        model->State = GameState::LevelFailed;
        events.clear();
        // Twice: the second call finds the model already in the state and must raise all the same.
        c.op(*model);
        c.op(*model);
        // The resets come before the state event, and the second call raises them again although
        // the fields are already zero.
        const Strings resets = {"Score(0) 0", "Progress 0", "LevelMoney(0) 0"};
        Strings once = c.resets ? resets : Strings{};
        once.push_back("State " + stateName(c.state));
        Strings twice = once;
        twice.insert(twice.end(), once.begin(), once.end());
        EXPECT_EQ(events, twice);
        EXPECT_EQ(model->State, c.state);
        // Score 3, Progress 0.5 and LevelMoney 25 are the values from playing(), kept by the
        // operations that do not reset.
        EXPECT_EQ(model->Score, c.resets ? 0 : 3);
        EXPECT_EQ(model->Progress, c.resets ? 0.0f : 0.5f);
        EXPECT_EQ(model->LevelMoney, c.resets ? 0 : 25);
        EXPECT_EQ(model->Money, 100);
        // Holds for BeginGame(6) as well: its argument does not become the level.
        EXPECT_EQ(model->Level, 4);
        EXPECT_EQ(model->LevelMul, 7);
        // None of these operations writes the save.
        EXPECT_EQ(file(), "<none>");
    }
}

TEST_F(GameModelTest, VictoryBanksTheLevelMoneyAndSavesAtEachStep) {
    playing();
    // Equal to the best score of 0, so no HighScore event gets in between.
    model->Score = 0;
    withFile = true;
    model->FinishLevel(true, 1);
    // The entries show the order of work. The level goes from 4 to 5 and is saved before its
    // event; the money event already sees 125 in the model while the file still has 100; the money
    // is saved before the state event.
    EXPECT_EQ(events, (Strings{
                          R"(Level 5 | {"Level":5,"Money":100})",
                          R"(Money(25) 125 | {"Level":5,"Money":100})",
                          R"(State LevelCompleted | {"Level":5,"Money":125})",
                      }));
    EXPECT_EQ(model->Level, 5);
    EXPECT_EQ(model->Money, 125);
    // The multiplier given to FinishLevel replaces the 7 from playing().
    EXPECT_EQ(model->LevelMul, 1);
    // Banking does not empty LevelMoney here, unlike TransferLevelMoney, so the amount earned can
    // still be read after the level.
    EXPECT_EQ(model->LevelMoney, 25);
    EXPECT_EQ(model->State, GameState::LevelCompleted);
    EXPECT_EQ(file(), R"({"Level":5,"Money":125})");
}

TEST_F(GameModelTest, FinishLevelSavesOnceMoreAfterTheStateChange) {
    // The file is removed while StateChangedEvent is raised, so only the last save can bring it back.
    onEvent = [this] {
        // rfind with position 0 matches at the start of the text only, so this asks whether the
        // latest entry is a state event.
        if (events.back().rfind("State ", 0) == 0) {
            std::filesystem::remove(folder.path() / "GameModel.save");
        }
    };
    for (const bool victory : {true, false}) {
        SCOPED_TRACE(victory);
        playing();
        model->Score = 0;
        model->FinishLevel(victory, 2);
        // Victory banks 2 x 25 on top of 100, giving 150, and raises the level. Defeat writes the
        // file too, with level and money unchanged.
        EXPECT_EQ(file(), victory ? R"({"Level":5,"Money":150})" : R"({"Level":4,"Money":100})");
    }
}

TEST_F(GameModelTest, VictoryOutcomes) {
    // score, best score before, multiplier, level money; expected events; money and best score after
    const struct {
        // Only a score above the old best counts as a record: 9 against 2 raises HighScore, 2
        // against 2 does not.
        int32_t score, best, mul, levelMoney;
        // The number in brackets is level money times multiplier, held within int32_t, and the one
        // after it is the bank, held between 0 and the top. So 2 x -5 reports -10 and leaves 90,
        // while the lowest multiplier reports -2147483648 and leaves 0.
        Strings events;
        int32_t money, bestAfter;
    } cases[] = {
        {9, 2, 1, 25, {"Level 5", "HighScore 9", "Money(25) 125", "State LevelCompleted"}, 125, 9},
        {2, 2, 1, 25, {"Level 5", "Money(25) 125", "State LevelCompleted"}, 125, 2},
        {0, 0, 3, 10, {"Level 5", "Money(30) 130", "State LevelCompleted"}, 130, 0},
        {0, 0, 2, 0, {"Level 5", "Money(0) 100", "State LevelCompleted"}, 100, 0},
        {0, 0, 0, 25, {"Level 5", "Money(0) 100", "State LevelCompleted"}, 100, 0},
        {0, 0, 2, -5, {"Level 5", "Money(-10) 90", "State LevelCompleted"}, 90, 0},
        // A huge multiplier saturates the credited coins; the bank neither wraps nor goes below 0.
        {0, 0, kTop, 25, {"Level 5", "Money(2147483647) 2147483647", "State LevelCompleted"}, kTop, 0},
        {0, 0, kBottom, 25, {"Level 5", "Money(-2147483648) 0", "State LevelCompleted"}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "score " << c.score << " mul " << c.mul << " level money " << c.levelMoney);
        playing();
        // Set after playing(), which would overwrite the score and the level money.
        model->Score = c.score;
        model->BestScore = c.best;
        model->LevelMoney = c.levelMoney;
        // Drops the entries of the previous row; playing() itself adds none.
        events.clear();
        model->FinishLevel(true, c.mul);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(model->Money, c.money);
        EXPECT_EQ(model->BestScore, c.bestAfter);
        EXPECT_EQ(model->LevelMul, c.mul);
        const std::string best = c.bestAfter != 0 ? "\"BestScore\":" + std::to_string(c.bestAfter) + "," : "";
        // A field at its reset value (Money 0) is not written.
        const std::string money = c.money != 0 ? ",\"Money\":" + std::to_string(c.money) : "";
        // Fields are written in the order BestScore, Level, Money, so the first row expects
        // {"BestScore":9,"Level":5,"Money":125}.
        EXPECT_EQ(file(), "{" + best + "\"Level\":5" + money + "}");
    }
}

TEST_F(GameModelTest, DefeatOnlyChangesTheState) {
    playing();
    // Below the score of 3 from playing(), so a victory would set a new record here; the defeat
    // must not.
    model->BestScore = 1;
    model->FinishLevel(false, 0);
    EXPECT_EQ(events, Strings{"State LevelFailed"});
    EXPECT_EQ(model->Level, 4);
    EXPECT_EQ(model->Money, 100);
    // The multiplier of 0 passed in is ignored on defeat.
    EXPECT_EQ(model->LevelMul, 7);
    EXPECT_EQ(model->LevelMoney, 25);
    EXPECT_EQ(model->BestScore, 1);
    // A defeat still saves, and the fields set by hand reach the file with it.
    EXPECT_EQ(file(), R"({"BestScore":1,"Level":4,"Money":100})");
}

TEST_F(GameModelTest, FinishLevelOutsideGameDoesNothing) {
    for (const GameState state : kAllStates) {
        if (state == GameState::Game) {
            continue;
        }
        SCOPED_TRACE(stateName(state));
        playing();
        model->State = state;
        // High enough to become the best score if either call got through.
        model->Score = 50;
        model->FinishLevel(true, 2);
        model->FinishLevel(false, 2);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(model->State, state);
        EXPECT_EQ(model->Level, 4);
        EXPECT_EQ(model->Money, 100);
        EXPECT_EQ(model->BestScore, 0);
        EXPECT_EQ(model->LevelMul, 7);
        EXPECT_EQ(file(), "<none>");
    }
    // So a second end-of-level report after a victory is harmless.
    playing();
    // The victory moves the state from Game to LevelCompleted, and the next call is turned away
    // for that reason.
    model->FinishLevel(true, 1);
    events.clear();
    model->FinishLevel(false, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(model->State, GameState::LevelCompleted);
}

TEST_F(GameModelTest, CounterOperations) {
    // operation (from Money 30, LevelMoney 0, Score 3, Level 0, StartMenu); events; file afterwards
    const struct {
        const char* name;
        void (*op)(GameModel&);
        // The argument reported is the amount asked for, even where the field stops at a limit:
        // removing 50 from 30 gives "Money(50) 0". Removing the lowest amount has to end at the
        // top although its negation does not fit int32_t. AddScore outside Game still raises its
        // event, with the score unchanged.
        Strings events;
        // Operations on money and level save; those on score and level money alone do not. When
        // the bank is emptied and the level is 0 too, no field is left to write and the file is
        // "{}".
        std::string file;
    } cases[] = {
        {"AddScore outside Game", [](GameModel& m) { m.AddScore(5); }, {"Score(5) 3"}, "<none>"},
        {"AddScore in Game",
         [](GameModel& m) {
             // Assigned directly, so the only event recorded is the one from AddScore.
             m.State = GameState::Game;
             m.AddScore(5);
         },
         {"Score(5) 8"},
         "<none>"},
        {"AddLevelMoney", [](GameModel& m) { m.AddLevelMoney(5); }, {"LevelMoney(5) 5"}, "<none>"},
        {"AddLevelMoney negative",
         [](GameModel& m) { m.AddLevelMoney(-5); },
         {"LevelMoney(-5) -5"},
         "<none>"},
        {"AddMoney", [](GameModel& m) { m.AddMoney(12); }, {"Money(12) 42"}, R"({"Money":42})"},
        {"AddMoney below zero stops at 0", [](GameModel& m) { m.AddMoney(-40); }, {"Money(-40) 0"}, "{}"},
        {"AddMoney past the top stops there",
         [](GameModel& m) { m.AddMoney(kTop); },
         {"Money(2147483647) 2147483647"},
         R"({"Money":2147483647})"},
        {"RemoveMoney of the lowest amount stops at the top",
         [](GameModel& m) { m.RemoveMoney(kBottom); },
         {"Money(-2147483648) 2147483647"},
         R"({"Money":2147483647})"},
        {"AddLevelMoney past the top stops there",
         [](GameModel& m) {
             // Already at the limit, so adding 5 must leave it there instead of wrapping to a
             // negative number.
             m.LevelMoney = kTop;
             m.AddLevelMoney(5);
         },
         {"LevelMoney(5) 2147483647"},
         "<none>"},
        {"AddLevelMoney past the bottom stops there",
         [](GameModel& m) {
             // The same at the lower end. Level money may be negative, so it stops at the lowest
             // value and not at 0 as the bank does.
             m.LevelMoney = kBottom;
             m.AddLevelMoney(-5);
         },
         {"LevelMoney(-5) -2147483648"},
         "<none>"},
        {"TransferLevelMoney past the top stops there",
         [](GameModel& m) {
             // The bank holds 30, so the sum passes the top and is cut to 2147483647.
             m.LevelMoney = kTop;
             m.TransferLevelMoney();
         },
         {"LevelMoney(0) 0", "Money(2147483647) 2147483647"},
         R"({"Money":2147483647})"},
        {"RemoveMoney", [](GameModel& m) { m.RemoveMoney(10); }, {"Money(10) 20"}, R"({"Money":20})"},
        {"RemoveMoney stops at 0", [](GameModel& m) { m.RemoveMoney(50); }, {"Money(50) 0"}, "{}"},
        {"RemoveMoney negative",
         [](GameModel& m) { m.RemoveMoney(-5); },
         {"Money(-5) 35"},
         R"({"Money":35})"},
        {"IncreaseLevel", [](GameModel& m) { m.IncreaseLevel(); }, {"Level 1"}, R"({"Level":1,"Money":30})"},
        {"TransferLevelMoney with none", [](GameModel& m) { m.TransferLevelMoney(); }, {}, R"({"Money":30})"},
        {"TransferLevelMoney negative",
         [](GameModel& m) {
             // An amount of zero or less is not transferred and raises nothing, yet the file is
             // written all the same.
             m.LevelMoney = -3;
             m.TransferLevelMoney();
         },
         {},
         R"({"Money":30})"},
        {"TransferLevelMoney",
         [](GameModel& m) {
             // LevelMoney is emptied and reported first, then the bank goes from 30 to 37.
             m.LevelMoney = 7;
             m.TransferLevelMoney();
         },
         {"LevelMoney(0) 0", "Money(7) 37"},
         R"({"Money":37})"},
        {"SetScore", [](GameModel& m) { m.SetScore(-4); }, {"Score(-4) -4"}, "<none>"},
        {"SetLevelMoney", [](GameModel& m) { m.SetLevelMoney(9); }, {"LevelMoney(9) 9"}, "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A save left by the previous row would hide that an operation writes none.
        std::filesystem::remove(folder.path() / "GameModel.save");
        // Clears what earlier rows changed, such as Level and LevelMoney, before the starting
        // values are set.
        model->Reset();
        model->State = GameState::StartMenu;
        model->Money = 30;
        model->Score = 3;
        // Comes after the setup, so the list holds only what the operation raises.
        events.clear();
        c.op(*model);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(file(), c.file);
    }
}

TEST_F(GameModelTest, ProgressIsClampedAndReadBack) {
    // value given, value stored
    const struct {
        // The stored values 0, 0.25 and 1 are exact in binary, so the comparisons below need no
        // tolerance.
        float in, stored;
    } cases[] = {{1.7f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        events.clear();
        model->SetProgress(c.in);
        EXPECT_EQ(model->Progress, c.stored);
        EXPECT_EQ(model->GetProgress(), c.stored);
        // The event reports the clamped value: 1.7 is recorded as "Progress 1".
        EXPECT_EQ(events, Strings{"Progress " + number(c.stored)});
    }
    // NaN is not clamped but stored as it is. It equals nothing, itself included, so the check
    // needs isnan.
    model->SetProgress(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(model->Progress));
}

TEST_F(GameModelTest, DisplayLevelIsTheOneBasedNumber) {
    // level, text shown
    const struct {
        // The text is the level plus one, and at the top it wraps round to the lowest number,
        // whereas the counters stop at their limits.
        int32_t level;
        const char* text;
    } cases[] = {
        {0, "1"}, {4, "5"}, {99, "100"}, {-1, "0"}, {std::numeric_limits<int32_t>::max(), "-2147483648"}};
    for (const auto& c : cases) {
        model->Level = c.level;
        EXPECT_EQ(model->DisplayLevel(), c.text);
        // GetLevel gives the stored zero-based number, not the one shown.
        EXPECT_EQ(model->GetLevel(), c.level);
    }
}

TEST_F(GameModelTest, LoadResetsThenReadsTheSavedFields) {
    playing();
    model->BestScore = 7;
    // Holds neither BestScore nor the fields of a running level, which tells apart what comes from
    // the file, from Reset and from before the load.
    folder.write("GameModel.save", R"({"Level":5,"Money":125})");
    Kernel::SaveMeEx::LoadMe(*model);
    EXPECT_EQ(model->Level, 5);
    EXPECT_EQ(model->Money, 125);
    // Not in the file and not touched by Reset: the value held before the load stays.
    EXPECT_EQ(model->BestScore, 7);
    EXPECT_EQ(model->State, GameState::Unknown);
    EXPECT_EQ(model->LevelMul, 1);
    EXPECT_EQ(model->LevelMoney, 0);
    EXPECT_EQ(model->Score, 0);
    // Loading fills the fields silently, so listeners are not told of the new values.
    EXPECT_TRUE(events.empty());

    // Leaves out Level and Money, so both must fall back to 0 instead of keeping the 5 and 125 of
    // the first load.
    folder.write("GameModel.save", R"({"BestScore":3,"State":8,"Score":4,"LevelMul":9})");
    Kernel::SaveMeEx::LoadMe(*model);
    EXPECT_EQ(model->BestScore, 3);
    EXPECT_EQ(model->Level, 0);
    EXPECT_EQ(model->Money, 0);
    // Public numeric fields are restored whether or not they are saved; enumerations never are.
    EXPECT_EQ(model->Score, 4);
    EXPECT_EQ(model->LevelMul, 9);
    EXPECT_EQ(model->State, GameState::Unknown);
}

TEST_F(GameModelTest, FieldTableServesFilesAndConsole) {
    const engine::TypeInfo& type = GameModel::staticType();
    // The model's type has to count as a HyperModel in the type table too, not just in C++.
    EXPECT_TRUE(type.isA(Kernel::HyperModel::staticType()));
    Strings settings;
    for (const auto& f : type.ownFields()) {
        // Collects the fields flagged as settings. The list is wider than the saved one below, and
        // the comparison fixes its order as well.
        if (f.has(engine::FieldFlag::Setting)) {
            settings.push_back(f.name);
        }
    }
    EXPECT_EQ(settings, (Strings{"State", "Progress", "Score", "LevelMul", "Money", "BestScore", "Level",
                                 "LevelMoney"}));
    Strings saved;
    Kernel::JsonSerializer serializer;
    // Asks the serializer itself which members it would save. Three are expected, in the order
    // they have in the file and not in that of the field table.
    for (const auto& m : serializer.GetMembers(type)) {
        saved.emplace_back(m.Name);
    }
    EXPECT_EQ(saved, (Strings{"BestScore", "Level", "Money"}));

    model->Level = 2;
    // A computed value can be read through the table like a stored one: level 2 shows as "3".
    EXPECT_EQ(type.findField("DisplayLevel")->get(*model), engine::Value(std::string("3")));
    // The model has not left its initial state, Unknown, whose number is 14.
    EXPECT_EQ(type.findField("State")->get(*model), engine::Value(engine::EnumValue{14}));

    // Operations that need no argument and can therefore be started by name alone; BeginGame and
    // FinishLevel take arguments and are not in the list.
    const char* operations[] = {"LoadLevel",
                                "StartMenu",
                                "BeginTutorialStep1",
                                "BeginTutorialStep2",
                                "FinishTutorialStep1",
                                "FinishTutorialStep2",
                                "FailTutorialStep1",
                                "FailTutorialStep2",
                                "StartAdvertisement",
                                "Unlock",
                                "Shop",
                                "IncreaseLevel",
                                "TransferLevelMoney",
                                "Reset"};
    for (const char* name : operations) {
        EXPECT_NE(type.findOperation(name), nullptr) << name;
    }
    // Invoking through the table must act on the object passed in, which the change of state
    // shows.
    type.findOperation("Shop")->invoke(*model);
    EXPECT_EQ(model->State, GameState::Shop);
    type.findOperation("Reset")->invoke(*model);
    // The multiplier of a new model is 0, so a 1 proves that Reset ran.
    EXPECT_EQ(model->LevelMul, 1);
}

TEST(GlobalsModel, DefaultsAndShippedAssets) {
    const Models::GlobalsModel fresh;
    EXPECT_EQ(fresh.WinMul, 3);
    EXPECT_FALSE(fresh.InterstitialEnabled);

    // The results are dropped; the calls make both types known before load() asks for them.
    Models::GlobalsModel::staticType();
    GameModel::staticType();
    // Started before the assets are opened, so that a failed load can show its first log line in
    // the assertion message.
    engine::LogCapture log;
    engine::Assets assets;
    const auto* globals = assets.load<Models::GlobalsModel>("Globals");
    ASSERT_NE(globals, nullptr) << (log.lines().empty() ? "" : log.texts()[0]);
    // The shipped file has to agree with the defaults in code checked above.
    EXPECT_EQ(globals->WinMul, 3);
    EXPECT_FALSE(globals->InterstitialEnabled);
    const auto* game = assets.load<GameModel>("GameModel");
    ASSERT_NE(game, nullptr) << (log.lines().empty() ? "" : log.texts()[0]);
    // The loaded model carries the asset's name, the same one the fixture gives its own model.
    EXPECT_EQ(game->name(), "GameModel");
    EXPECT_EQ(game->State, GameState::Unknown);
}
