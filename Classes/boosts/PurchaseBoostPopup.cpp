/*
 * Sells one boost product for coins and applies it to the level or map that opened the popup. The
 * static Create builds the popup and attaches it to its parent, and Open refreshes panel, coins,
 * price and pack size. A tap on the buy button asks the wallet, whose answer arrives in
 * OnPurchaseResult. Only a bought status leads on to grant, then to the opener's result callback,
 * then to closing. The popup is also a wallet delegate from a successful Create until its
 * destructor, which keeps the coins label current.
 */
#include "boosts/PurchaseBoostPopup.h"

#include <string>

#include "app/BaseMediaPlayer.h"
#include "app/myutils.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "economy/InAppPurchases.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/TextBMFont.h"
#include "level/ArcadeLevelLayer.h"
#include "map/LevelsMapLayer.h"
#include "online/FireBase.h"
#include "popups/WidgetText.h"
#include "rules/ArcadeRezedosMode.h"

namespace {

constexpr const char* kModule = "boosts";
// Matches the layout's names boost1_panel to boost7_panel; a further panel needs a higher count
// here to be hidden.
constexpr int kPanelCount = 7;
constexpr int kExtraShots = 10;

void playSound(const char* file) {
    BaseMediaPlayer::getInstance()->playSoundEffect(file, false);
}

}  // namespace

// The panel numbers do not follow the order of the products. The level and map variants of super
// aim and super swap share a panel, and an unknown product gives an empty name, for which no panel
// is shown.
std::string PurchaseBoostPopup::PanelFor(int product) {
    switch (product) {
        case EXTRA_SHOTS:
            return "boost7_panel";
        case FIREBALL:
            return "boost2_panel";
        case MULTICOLOR_BALL:
            return "boost3_panel";
        case DEATHROW_BALL:
            return "boost4_panel";
        case COTTON:
            return "boost1_panel";
        case SUPER_AIM:
        case SUPER_AIM_MAP:
            return "boost6_panel";
        case SUPER_SWAP:
        case SUPER_SWAP_MAP:
            return "boost5_panel";
        default:
            return "";
    }
}

PurchaseBoostPopup* PurchaseBoostPopup::Create(eng::Node* parent, PopupDirection direction, int product,
                                               Callback closeCallback, ResultCallback resultCallback,
                                               const std::string& source, int flag, BasePopUp** owner) {
    // Construction only allocates; the member Create does the work that can fail and reports it.
    auto* popup = new PurchaseBoostPopup();
    if (!popup->Create(parent, "boost_shop.json", direction, product, "x_btn", std::move(closeCallback),
                       std::move(resultCallback), source, flag, owner)) {
        // Gives up the reference held since `new`, as the popup was never handed to a parent.
        popup->release();
        return nullptr;
    }
    // Hands the creation reference to the pool; from here on the parent's child list keeps the
    // popup alive.
    popup->autorelease();
    parent->addChild(popup, 100);
    return popup;
}

PurchaseBoostPopup::~PurchaseBoostPopup() {
    // Set only after the base was built and the delegate added, so a popup whose Create failed
    // removes nothing.
    if (registered_)
        Wallet::getInstance()->RemoveDelegate(this);
}

bool PurchaseBoostPopup::Create(eng::Node* parent, const std::string& layout, PopupDirection direction,
                                int product, const std::string& cancelName, Callback closeCallback,
                                ResultCallback resultCallback, const std::string& /*source*/, int /*flag*/,
                                BasePopUp** owner) {
    // The coins bar slides out before the opener's close callback runs.
    Callback wrapped = [this, closeCallback = std::move(closeCallback)] {
        // Evaluated when the popup closes, not here, so parent_ is set by then. Under the map the
        // lookup gives null and the bar is left alone.
        if (auto* level = parent_.get<puzzle::ArcadeLevelLayer>())
            level->MoveCoinsBar(true, false);
        if (closeCallback)
            closeCallback();
    };
    // Must come first: the widget lookups below need the loaded layout, and a failure here leaves
    // no delegate behind.
    if (!BasePopUp::Create(parent, layout, direction, cancelName, std::move(wrapped), owner, false, false,
                           false, false, eng::Vec2(), nullptr))
        return false;
    Wallet::getInstance()->AddDelegate(this);
    registered_ = true;
    resultCallback_ = std::move(resultCallback);
    product_ = product;
    parent_ = parent;
    priceLabel_ = dynamic_cast<eng::ui::TextBMFont*>(getChildByName("boost_price_font"));
    showPrice();
    eng::ui::Widget* buy = getChildByName("buy_btn");
    myutils::ResetButtonPressedState(buy);
    showProductPanel();
    if (eng::ui::Widget* currency = getChildByName("currency_panel"))
        currency->setVisible(false);
    if (buy) {
        buy->addTouchEventListener(
            myutils::MakeTouchCallback(this, &PurchaseBoostPopup::PurchaseButtonClicked));
        buy->setTouchEnabled(true);
    } else {
        ENG_LOGW(kModule, "%s has no \"buy_btn\"; nothing can be bought", layout.c_str());
    }
    // Puts the button in its ready state, the counterpart of PurchasingAction; OnPurchaseResult
    // calls it again for each answer.
    BeforePurchasingAction("buy_btn", nullptr);
    initVideoBtnPanel();
    return true;
}

void PurchaseBoostPopup::showProductPanel() {
    // Hides every panel before showing one, so repeated calls from Create and Open end with the
    // same picture. For SUPER_SWAP_MAP only boost5_panel stays visible.
    for (int i = 1; i <= kPanelCount; ++i) {
        if (eng::ui::Widget* panel = getChildByName("boost" + std::to_string(i) + "_panel"))
            panel->setVisible(false);
    }
    const std::string name = PanelFor(product_);
    if (eng::ui::Widget* panel = name.empty() ? nullptr : getChildByName(name))
        panel->setVisible(true);
}

void PurchaseBoostPopup::showPrice() {
    if (priceLabel_)
        priceLabel_->setString(std::to_string(Wallet::getInstance()->GetProductPrice(product_)));
}

void PurchaseBoostPopup::showCoins(int coins) {
    eng::Node* parent = parent_.get<eng::Node>();
    // Each link of the lookup may be missing, in which case nothing is written.
    eng::Node* bar = parent ? parent->getChildByTag(kCoinsBarTag) : nullptr;
    if (eng::Node* label = bar ? bar->getChildByTag(kCoinsLabelTag) : nullptr)
        setWidgetText(dynamic_cast<eng::ui::Widget*>(label), std::to_string(coins));
}

void PurchaseBoostPopup::initVideoBtnPanel() {
    if (eng::ui::Widget* panel = getChildByName("video_boost_panel")) {
        // Disabled as well as hidden, so that the panel takes no input either.
        panel->setEnabled(false);
        panel->setVisible(false);
    }
}

void PurchaseBoostPopup::Open(OpenSelector selector) {
    showProductPanel();
    eng::ui::Widget* amount = getChildByName("pack_amount_font");
    // Hidden up front for extra shots; the pack size check further down shows it again only for an
    // amount above 1.
    if (product_ == EXTRA_SHOTS && amount)
        amount->setVisible(false);
    BasePopUp::Open(std::move(selector));
    if (parent_) {
        // The label gets its value before the bar is moved in, so no old count is seen.
        showCoins(Wallet::getInstance()->GetCoinsCount());
        if (auto* level = parent_.get<puzzle::ArcadeLevelLayer>())
            level->MoveCoinsBar(false, false);
    }
    // Read again on opening, because the price may have changed since Create.
    showPrice();
    const int n = InAppPurchases::getInstance()->GetProductAmount(product_);
    // A pack of 3 reads "x3". For a single item the label is left as it was.
    if (amount && n > 1) {
        amount->setVisible(true);
        setWidgetText(amount, std::string("x").append(std::to_string(n)));
    }
}

void PurchaseBoostPopup::PurchaseButtonClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    // A tap sends several touch events; acting on the final one alone keeps it to a single
    // purchase request.
    if (type != eng::ui::Widget::TouchEventType::ENDED)
        return;
    eng::ui::Widget* buy = getChildByName("buy_btn");
    // Still opening (or not open): the press only loses its highlight.
    if (!isOpen() || getNumberOfRunningActions() > 0) {
        if (buy)
            buy->setHighlighted(false);
        return;
    }
    playSound(puzzle::SharedFiles::getInstance()->GetMenuButtonSound());
    PurchasingAction("buy_btn", nullptr);
    // The callback holds a reference, so the popup stays alive until the wallet has answered, even
    // if it is removed from its parent meanwhile.
    eng::RefPtr<PurchaseBoostPopup> self(this);
    Wallet::getInstance()->BuyProduct(
        product_, [self](ECoinsPurchaseStatus status) { self->OnPurchaseResult(status); });
}

void PurchaseBoostPopup::OnPurchaseResult(ECoinsPurchaseStatus status) {
    // Done before the switch, so the button is usable again after the statuses that return early
    // and the player can retry.
    BeforePurchasingAction("buy_btn", nullptr);
    const int price = Wallet::getInstance()->GetProductPrice(product_);
    switch (status) {
        case COINS_PURCHASE_NO_CONNECTION:
            ShowError("No internet connection.", "Please check your internet \n connection and try again",
                      false);
            return;
        case COINS_PURCHASE_NOT_ENOUGH_COINS:
            // The popup stays open under the coin offer, and the price tells that offer how much
            // is needed.
            GetCoins(false, 0, price, false);
            return;
        case COINS_PURCHASE_BOUGHT:
            break;
        // Any other status grants nothing and leaves the popup open.
        default:
            return;
    }
    playSound(puzzle::SharedFiles::getInstance()->GetBuyBSound());
    // The product is applied before the opener hears of it, so the result callback already sees
    // the new state. Closing comes last.
    grant(price);
    if (resultCallback_)
        resultCallback_(product_);
    else
        ENG_LOGW(kModule, "product %d bought with no result callback", product_);
    CloseWithPresetCallback();
}

void PurchaseBoostPopup::grant(int price) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    const puzzle::SharedFiles* files = puzzle::SharedFiles::getInstance();
    eng::UserDefault* store = eng::UserDefault::getInstance();
    auto* level = parent_.get<puzzle::ArcadeLevelLayer>();
    // A missing key counts as 2, so the first -1 stores 1. The change is only set here; the flush
    // at the end of grant covers it.
    const auto addToStore = [store](const char* key, int n) {
        store->setIntegerForKey(key, store->getIntegerForKey(key, 2) + n);
    };
    switch (product_) {
        // COTTON is the bomb pack: it adds owned bombs, as FIREBALL below adds owned fireballs.
        case COTTON:
            BoostManager::getInstance()->BoosterPurchase(NAME_BOMB, TYPE_OWNED, CHALLENGE_BOMB_PACK_AMOUNT,
                                                         true);
            break;
        case FIREBALL:
            BoostManager::getInstance()->BoosterPurchase(NAME_FIREBALL, TYPE_OWNED,
                                                         CHALLENGE_FIREBALL_PACK_AMOUNT, true);
            break;
        case SUPER_AIM:
            // The wallet's purchase added one; switching it on takes it again.
            if (level)
                level->superAimActive(true, false);
            addToStore("super_aim_amount", -1);
            members->SetIsSuperAimActive(true);
            playSound(files->GetSuperAimSound());
            break;
        case SUPER_SWAP:
            if (level)
                level->superSwapActive(true, false);
            // Takes one from the stock for the swap just switched on, as with super aim above.
            addToStore("super_swap_amount", -1);
            members->superSwapActive = true;
            playSound(files->GetSuperSwapSound());
            break;
        case SUPER_AIM_MAP:
            puzzle::FireBase::getInstance()->send_On_purchase("super_aim_map", price);
            // Unlike the in-level case, the whole pack is added here and none is taken off,
            // although the aim is switched on too.
            addToStore("super_aim_amount", InAppPurchases::getInstance()->GetProductAmount(SUPER_AIM_MAP));
            members->SetIsSuperAimActive(true);
            playSound(files->GetSuperAimSound());
            if (auto* map = parent_.get<puzzle::LevelsMapLayer>())
                map->showBoughtPreBoost(product_);
            break;
        case SUPER_SWAP_MAP:
            puzzle::FireBase::getInstance()->send_On_purchase("super_swap_map", price);
            addToStore("super_swap_amount", InAppPurchases::getInstance()->GetProductAmount(SUPER_SWAP_MAP));
            members->superSwapActive = true;
            playSound(files->GetSuperSwapSound());
            if (auto* map = parent_.get<puzzle::LevelsMapLayer>())
                map->showBoughtPreBoost(product_);
            break;
        // Applies to the running level and is not stored: 3 moves left become 13. The level's
        // analytics record takes the price and the 10 shots.
        case EXTRA_SHOTS: {
            puzzle::FireBase* analytics = puzzle::FireBase::getInstance();
            analytics->send_On_purchase("extra_shots", price);
            puzzle::level_completed_struct* record = analytics->get_level_completed_struct();
            record->coinsSpent += price;
            record->tenShotBought = true;
            playSound(files->GetAddMovesSound());
            if (puzzle::ArcadeRezedosMode* mode = level ? level->ArcadeMode() : nullptr)
                mode->SetCurrentMoves(mode->GetCurrentMoves() + kExtraShots);
            record->extraShotMoves += kExtraShots;
            if (level)
                level->HideExtraShotsButton();
            break;
        }
        default:
            break;
    }
    // One flush for all branches, after the last write.
    store->flush();
}

void PurchaseBoostPopup::OnCoinsCountChanged(Wallet* /*wallet*/, const int& coins) {
    // Called by the wallet through the delegate registration, so the bar follows coin changes made
    // elsewhere too.
    showCoins(coins);
}
