#pragma once

#include <cstdint>

#include "engine/core/objects/Handle.h"
#include "engine/ui/UiText.h"
#include "game/Views/HyperView.h"

namespace Views {

// The coin counter, visible in Game and Shop: banked coins plus the coins of the running level, in the
// short kilo format. The text follows both money events in every state, hidden or not.
class CoinCounterView : public HyperView {
    ENGINE_TYPE(CoinCounterView, Views::HyperView)

public:
    engine::Handle<engine::UiText> Text;

    // Subscribes to the state, money and level money events, in that order.
    void OnStart() override;
    // Unsubscribes from the same three, in the same order.
    void OnDestroy() override;

    // The handler of MoneyChangedEvent and LevelMoneyChangedEvent; the amount they carry is not a total,
    // so it is ignored and the fields are read instead.
    void GameModelOnMoneyChangedEvent(int32_t obj);

    static void describe(engine::TypeBuilder<CoinCounterView>& t);

protected:
    bool ShowsIn(Models::GameState state) const override;
    void OnShow() override;

private:
    void Refresh();
};

} // namespace Views
