#pragma once

#include <functional>
#include <string>

#include "app/WeakRef.h"
#include "economy/ICoinsCountChanged.h"
#include "economy/Wallet.h"
#include "popups/BasePopUp.h"

namespace eng::ui {
class TextBMFont;
}

// What the boost purchase popup sells.
enum EPurchaseProduct : int {
    EXTRA_SHOTS = 1,
    FIREBALL = 5,
    MULTICOLOR_BALL = 6,
    DEATHROW_BALL = 8,
    COTTON = 15,  // the bomb
    SUPER_AIM = 18,
    SUPER_SWAP = 19,
    SUPER_AIM_MAP = 20,
    SUPER_SWAP_MAP = 21,
};

// Sells one item for coins ("boost_shop" layout): a bomb or a fireball in a level (bought as owned
// and loaded at once), the super aim or super swap in a level (switched on) or on a map (added to
// "super_aim_amount" / "super_swap_amount"), or ten extra shots in a level. It shows the item's
// panel, its price and the coin balance in the parent's coins bar (tags 4311 / 4312), spends the
// coins through the wallet, grants what was bought, reports the product to its opener and closes.
//
// Ownership: an engine object, the parent's child (z 100). It holds the parent only weakly: the
// parent owns it, so a strong hold would keep both alive for ever. Once the parent has gone its
// steps on the parent are skipped. Registered with the wallet while it lives. Game thread only.
class PurchaseBoostPopup : public BasePopUp, public ICoinsCountChanged {
public:
    static constexpr int kCoinsBarTag = 4311;
    static constexpr int kCoinsLabelTag = 4312;
    // Bombs and fireballs one purchase grants.
    static constexpr int CHALLENGE_BOMB_PACK_AMOUNT = 1;
    static constexpr int CHALLENGE_FIREBALL_PACK_AMOUNT = 1;

    using ResultCallback = std::function<void(int)>;

    // A new popup on `parent` from "boost_shop.json" with "x_btn" as its cancel button; null when
    // the layout cannot be built. `source` ("level", "map") and `flag` are not read.
    static PurchaseBoostPopup* Create(eng::Node* parent, PopupDirection direction, int product,
                                      Callback closeCallback, ResultCallback resultCallback,
                                      const std::string& source, int flag, BasePopUp** owner);
    ~PurchaseBoostPopup() override;

    void OnCoinsCountChanged(Wallet* wallet, const int& coins) override;
    virtual bool Create(eng::Node* parent, const std::string& layout, PopupDirection direction, int product,
                        const std::string& cancelName, Callback closeCallback, ResultCallback resultCallback,
                        const std::string& source, int flag, BasePopUp** owner);
    using BasePopUp::Create;
    void Open(OpenSelector selector = nullptr) override;

    // The buy button's touch listener.
    void PurchaseButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // The wallet's answer to the purchase.
    void OnPurchaseResult(ECoinsPurchaseStatus status);
    // Disables and hides "video_boost_panel" when the layout has it.
    void initVideoBtnPanel();

    int getProduct() const { return product_; }
    // The map keeps one popup per item and only changes its product between openings.
    void setProduct(int product) { product_ = product; }
    // The layout's panel that shows `product` ("" for none).
    static std::string PanelFor(int product);

protected:
    PurchaseBoostPopup() = default;

private:
    // Hides the seven panels and shows the product's.
    void showProductPanel();
    void showPrice();
    // The parent's coins-bar label shows `coins`.
    void showCoins(int coins);
    // What a paid product grants.
    void grant(int price);

    int product_ = 0;
    ResultCallback resultCallback_;
    WeakRef parent_;
    eng::ui::TextBMFont* priceLabel_ = nullptr;  // in the layout
    bool registered_ = false;
};
