#pragma once

#include "economy/ITransactionObserver.h"
#include "engine/scene/Layer.h"

namespace puzzle {

// The common body of the two weekly-event maps (ChallengeMapLayer, ZavaviRiraMapLayer): the
// background and trail, the coins and hearts panels, the week timer, the back way to the kept level
// map, the out-of-hearts popup and the purchase results. Each event supplies its own level buttons,
// reward and the few rules where the events differ, through the virtual hooks below.
//
// Ownership: an engine object owned by its scene; a new layer is built each time an event is
// entered or returned to. Game thread only.
class EventMapLayer : public eng::Layer, public ITransactionObserver {
public:
    // The layer type of this map's popups in the popup queue (5 or 6).
    virtual int popupLayerType() const = 0;

    // Refreshes the coins label from the wallet.
    virtual void UpdateStoreCoinsCount();
    // Enables or disables the map's panels (medal or chest panel, coins, hearts) together.
    virtual void enableOrDisableButtons(bool on);
    // Logs the purchase result; a completed purchase refreshes the coins label.
    void TransactionStatusChanged(const int& product, const ETransactionStatus& status) override;

protected:
    EventMapLayer() = default;
};

}  // namespace puzzle
