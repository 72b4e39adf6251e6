/*
 * Shows the sum of two amounts, balance and pending reward, through one smooth counter. The
 * sources push changes into OnMoneyChange and OnMoneyRewardChange, which store their part and
 * retarget the counter; UpdateMoney then moves it and rewrites the label.
 */
#include "gui/widgets/MoneyViewer.h"

#include "core/utilities/StringParser.h"

#include <utility>

namespace Common::BaseLogic::UI {

void MoneyViewer::Init(const AddMoneyFunc& onAddMoneyListenerFunc, RemoveMoneyAction onRemoveMoneyListenerAction,
                       const AddRewardFunc& onAddRewardMoneyListenerFunc,
                       RemoveRewardAction onRemoveRewardMoneyListenerAction) {
    OnRemoveMoneyListenerAction = std::move(onRemoveMoneyListenerAction);
    OnRemoveRewardMoneyListenerAction = std::move(onRemoveRewardMoneyListenerAction);
    _money = onAddMoneyListenerFunc ? onAddMoneyListenerFunc(this) : 0;
    _reward = onAddRewardMoneyListenerFunc ? onAddRewardMoneyListenerFunc(this) : 0;
    // Both parts are read before this, so a balance of 1000 with a reward of 250 starts at 1250
    // without counting up.
    _smoothIntChanger.Init(_money + _reward);
    WriteLabel();
}

void MoneyViewer::UpdateMoney() {
    if (_smoothIntChanger.UpdateValue()) {
        WriteLabel();
    }
}

void MoneyViewer::OnMoneyChange(std::int64_t newMoney, std::int64_t /*oldMoney*/) {
    _money = newMoney;
    SetTarget();
}

void MoneyViewer::OnMoneyRewardChange(std::int64_t newReward) {
    _reward = newReward;
    SetTarget();
}

void MoneyViewer::SetTarget() {
    if (_isFastCounter) {
        _smoothIntChanger.Init(_money + _reward);
        WriteLabel();
    } else {
        // Sets the target alone; the label stays as it is until UpdateMoney takes a step.
        _smoothIntChanger.SetNewValue(_money + _reward);
    }
}

void MoneyViewer::WriteLabel() {
    if (_moneyText) {
        _moneyText->set_text(Utilities::StringParser::GetShortMoney(_smoothIntChanger.CurValue()));
    }
}

void MoneyViewer::OnDestroy() {
    // The member is emptied before the call, so a second OnDestroy finds nothing to remove.
    if (auto remove = std::exchange(OnRemoveMoneyListenerAction, {})) {
        remove(this);
    }
    if (auto remove = std::exchange(OnRemoveRewardMoneyListenerAction, {})) {
        remove(this);
    }
}

} // namespace Common::BaseLogic::UI
