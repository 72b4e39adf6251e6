#pragma once
// TopBarMoneyLabel: the money counter of the top bar in its plainest form: a text label that
// shows the player's balance in the short money form and is rewritten whenever the balance
// changes. It keeps the counter's calls (Init, UpdateMoney, OnDestroy) so that the top bar can
// take the animated MoneyViewer in its place without other changes.
//
// Valid use: Init() once after the label is set; OnDestroy() when the owning screen goes, so the
// money source no longer holds this listener.

#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "persistence/DataManager.h"

#include <cstdint>
#include <functional>

namespace Common::BaseLogic::UI {

class TopBarMoneyLabel : public Data::IMoneyListener {
public:
    // Registers a money listener and answers the present balance.
    using AddMoneyListenerFunc = std::function<std::int64_t(Data::IMoneyListener*)>;
    using RemoveMoneyListenerAction = std::function<void(Data::IMoneyListener*)>;

    engine::Ref<engine::ui::Text> _moneyText; // set in the screen's layout

    TopBarMoneyLabel() = default;
    // The money source holds a pointer to this record: it must not move.
    TopBarMoneyLabel(const TopBarMoneyLabel&) = delete;
    TopBarMoneyLabel& operator=(const TopBarMoneyLabel&) = delete;
    ~TopBarMoneyLabel() override { OnDestroy(); }

    void Init(const AddMoneyListenerFunc& onAddMoneyListenerFunc, RemoveMoneyListenerAction onRemoveMoneyListenerAction);
    // Called by the owning screen every frame; the plain label has nothing to count.
    void UpdateMoney() {}
    void OnDestroy();

    void OnMoneyChange(std::int64_t newMoney, std::int64_t oldMoney) override;

    [[nodiscard]] std::int64_t Money() const { return _money; }

private:
    void Write();

    RemoveMoneyListenerAction _onRemoveMoneyListenerAction;
    std::int64_t _money = 0;
};

} // namespace Common::BaseLogic::UI
