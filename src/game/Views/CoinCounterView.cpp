/*
 * Keeps one label in step with the coins held in GameModel. Both money events and OnShow lead to
 * Refresh, which reads Money and LevelMoney afresh, so the result does not depend on which event
 * came first. Without a model or a text nothing is written.
 */
#include "game/Views/CoinCounterView.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "game/Models/Coins.h"
#include "game/Utils/IntEx.h"

namespace Views {

ENGINE_DEFINE_TYPE(CoinCounterView)

void CoinCounterView::describe(engine::TypeBuilder<CoinCounterView>& t) {
    t.field("Text", &CoinCounterView::Text);
}

void CoinCounterView::OnStart() {
    SubscribeStateChanged();
    if (GameModel) {
        GameModel->MoneyChangedEvent.subscribe(this, &CoinCounterView::GameModelOnMoneyChangedEvent);
        GameModel->LevelMoneyChangedEvent.subscribe(this, &CoinCounterView::GameModelOnMoneyChangedEvent);
    }
}

void CoinCounterView::OnDestroy() {
    UnsubscribeStateChanged();
    if (GameModel) {
        GameModel->MoneyChangedEvent.unsubscribe(this, &CoinCounterView::GameModelOnMoneyChangedEvent);
        GameModel->LevelMoneyChangedEvent.unsubscribe(this, &CoinCounterView::GameModelOnMoneyChangedEvent);
    }
}

void CoinCounterView::GameModelOnMoneyChangedEvent(int32_t) {
    Refresh();
}

bool CoinCounterView::ShowsIn(Models::GameState state) const {
    return state == Models::GameState::Game || state == Models::GameState::Shop;
}

void CoinCounterView::OnShow() {
    Refresh();
}

void CoinCounterView::Refresh() {
    if (Text && GameModel) {
        // The sum is formed in 64 bits before Saturated gets it: 2,000,000,000 + 2,000,000,000
        // makes 4,000,000,000, which an int32_t could not hold.
        Text->setText(Utils::IntEx::KiloFormat(
            Models::Coins::Saturated(int64_t{GameModel->Money} + GameModel->LevelMoney)));
    }
}

} // namespace Views
