#pragma once
// MoneyViewer: the money counter of a top bar. It follows the player's balance (plus a pending
// reward, when the game has one) by counting towards each new value, a fifth of the way per
// frame in whole units, and writes the amount in the short money form ("12.3K").
//
// A plain record kept by the screen that shows it, which must:
//   - call Init() once the label is set (it registers the viewer with its sources),
//   - call UpdateMoney() every frame, for the counter to move,
//   - call OnDestroy() when it is destroyed, so no source keeps a pointer to the viewer.
// The sources hold the viewer's address: it can be neither copied nor moved.

#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "persistence/DataManager.h"
#include "gui/widgets/IRewardListener.h"
#include "gui/widgets/SmoothChangers.h"

#include <cstdint>
#include <functional>

namespace Common::BaseLogic::UI {

class MoneyViewer : public Data::IMoneyListener, public IRewardListener {
public:
    // Register the viewer with a source and return the source's current value.
    using AddMoneyFunc = std::function<std::int64_t(Data::IMoneyListener*)>;
    using RemoveMoneyAction = std::function<void(Data::IMoneyListener*)>;
    using AddRewardFunc = std::function<std::int64_t(IRewardListener*)>;
    using RemoveRewardAction = std::function<void(IRewardListener*)>;

    MoneyViewer() = default;
    MoneyViewer(const MoneyViewer&) = delete;
    MoneyViewer& operator=(const MoneyViewer&) = delete;
    ~MoneyViewer() override = default;

    // [SECTION] set in the screen's asset
    engine::Ref<engine::ui::Text> _moneyText;
    bool _isFastCounter = false; // jump to new values at once instead of counting

    RemoveMoneyAction OnRemoveMoneyListenerAction;
    RemoveRewardAction OnRemoveRewardMoneyListenerAction; // may be empty

    // Registers with the sources (the reward ones may be empty: no reward part) and shows their
    // sum at once, without counting.
    void Init(const AddMoneyFunc& onAddMoneyListenerFunc, RemoveMoneyAction onRemoveMoneyListenerAction,
              const AddRewardFunc& onAddRewardMoneyListenerFunc = {},
              RemoveRewardAction onRemoveRewardMoneyListenerAction = {});
    // One step of the counter; rewrites the label when it moved.
    void UpdateMoney();
    void OnMoneyChange(std::int64_t newMoney, std::int64_t oldMoney) override;
    void OnMoneyRewardChange(std::int64_t newReward) override;
    // Unregisters from both sources (each once).
    void OnDestroy();

    [[nodiscard]] std::int64_t ShownValue() const { return _smoothIntChanger.CurValue(); }
    [[nodiscard]] std::int64_t TargetValue() const { return _money + _reward; }

private:
    void SetTarget();
    void WriteLabel();

    std::int64_t _money = 0;
    std::int64_t _reward = 0;
    SmoothInt64Changer _smoothIntChanger;
};

} // namespace Common::BaseLogic::UI
