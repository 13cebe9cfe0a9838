#include <string>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "game/Bot/AutoPlayer.h"
#include "game/GameBoot.h"
#include "support/GameFlowFixture.h"

namespace {

class BotLevel : public GameFlow {};

// The shipped game, booted on its first level (two enemies in the open, the tutorial zone between them
// and the start) with the bot playing it from the start menu, as `--autoplay --level Level1` does.
TEST_F(BotLevel, TheBotPlaysTheFirstLevelFromTheStartMenuToAVictory) {
    engine::LogCapture log;
    ASSERT_NE(game::startGame(rt(), 1), nullptr);
    Bot::AutoPlayer& bot = Bot::AutoPlayer::of(rt());
    bot.setOn(true);
    for (int frame = 0; frame < 60 * 40 && !bot.lastResult(); ++frame) {
        frames(1);
    }
    ASSERT_TRUE(bot.lastResult()) << "state " << static_cast<int>(model().State);
    EXPECT_EQ(bot.lastResult()->outcome, Bot::AutoPlayer::Outcome::Won)
        << Bot::AutoPlayer::describe(*bot.lastResult());
    EXPECT_EQ(model().State, Models::GameState::LevelCompleted);
    EXPECT_TRUE(log.contains("Bot: Level1 won after "));
}

} // namespace
