/*
 * Shows a balance that first comes as the answer to registering the listener and afterwards
 * through OnMoneyChange; both paths store it and rewrite the text.
 */
#include "menu/TopBarMoneyLabel.h"

#include "core/utilities/StringParser.h"

namespace Common::BaseLogic::UI {

void TopBarMoneyLabel::Init(const AddMoneyListenerFunc& onAddMoneyListenerFunc,
                            RemoveMoneyListenerAction onRemoveMoneyListenerAction) {
    OnDestroy(); // a second Init leaves no listener behind in the old source
    _onRemoveMoneyListenerAction = std::move(onRemoveMoneyListenerAction);
    _money = onAddMoneyListenerFunc ? onAddMoneyListenerFunc(this) : 0;
    Write();
}

void TopBarMoneyLabel::OnDestroy() {
    // The action is taken out before it runs, so an explicit OnDestroy followed by the destructor
    // removes the listener only once.
    if (auto remove = std::exchange(_onRemoveMoneyListenerAction, nullptr)) remove(this);
}

void TopBarMoneyLabel::OnMoneyChange(std::int64_t newMoney, std::int64_t) {
    _money = newMoney;
    Write();
}

void TopBarMoneyLabel::Write() {
    if (auto* t = _moneyText.get()) t->set_text(Utilities::StringParser::GetShortMoney(_money));
}

} // namespace Common::BaseLogic::UI
