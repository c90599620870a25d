/*
 * Runs one coin store popup: it builds the layout and a table of offers, starts purchases or
 * rewarded videos from the row buttons, and shows the outcome. storePopupCreate has to come before
 * openStorePopup, which subscribes to purchase events and queues the popup. The table asks for
 * sizes and cells, and rowAt answers both from the lists of StorePopupManager. Purchase results
 * come back through TransactionStatusChanged, which answers for the manager's active store alone.
 * Callbacks that may outlive the store keep its serial and look it up with findKept.
 */
#include "economy/StorePopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/BaseMediaPlayer.h"
#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "app/WelcomeScreen.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "economy/InAppPurchases.h"
#include "economy/MediationManager.h"
#include "economy/Monetizing.h"
#include "economy/PurchaseStatusPopup.h"
#include "economy/VideoAds.h"
#include "economy/Wallet.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/extension/TableView.h"
#include "engine/ui/extension/TableViewCell.h"
#include "level/ArcadeLevelLayer.h"
#include "map/EventMapLayer.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/ErrorPopup.h"
#include "popups/PopUpManager.h"
#include "popups/WidgetText.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;
using eng::extension::TableView;
using eng::extension::TableViewCell;

// The kind is half of the key under which a built cell is kept in cells_. ROW_EMPTY stands for an
// index past the last offer and comes without an item.
enum RowKind { ROW_BEGINNER = 0, ROW_BUNDLE = 1, ROW_PACK = 2, ROW_EMPTY = 3 };

bool isMapLayer(int layer) {
    return layer == ELevelsMap || layer == EChallengeMap || layer == EZavaviRiraMap;
}

eng::ui::Widget* child(const eng::Node* root, const char* name) {
    // A null root gives null, so a lookup can follow a failed layout load without a separate test.
    return root ? eng::ui::Widget::seekWidgetByName(root, name) : nullptr;
}

// The drawn size in the parent's units: a content size of 200 by 100 at scale 0.5 gives 100 by 50.
// Null gives a zero size, which the measuring methods treat as not measured yet.
eng::Size scaledSize(const eng::Node* node) {
    if (!node)
        return eng::Size();
    const eng::Size size = node->getContentSize();
    return eng::Size(size.width * node->getScaleX(), size.height * node->getScaleY());
}

// A position is relative to the node's parent, so the parent converts it; nodes in different
// containers can then be compared by height. The node must not be null.
float worldY(const eng::Node* node) {
    const eng::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()).y : node->getPositionY();
}

// The level scene's coins bar slides in while the store shows.
void slideLevelCoinsBarIn() {
    if (auto* level = SceneLayer::runningAs<puzzle::ArcadeLevelLayer>())
        level->MoveCoinsBar(false, false);
}

// The running event map when the store belongs to it (the Revovo Razuv map in its mode, the Zavavi
// Rira map in its); null otherwise.
puzzle::EventMapLayer* eventMapOfStore(int layer) {
    const int mode = puzzle::SharedMembers::getInstance()->gameMode;
    if ((mode == 2 && layer == EChallengeMap) || (mode == 3 && layer == EZavaviRiraMap))
        return SceneLayer::runningAs<puzzle::EventMapLayer>();
    return nullptr;
}

// The loading screen shows a restore's result itself.
bool loadingScreenShowsRestore() {
    return SceneLayer::runningAs<classic::WelcomeScreen>() != nullptr;
}

void showBanner(bool show) {
    if (show)
        MediationManager::getInstance()->showBanner();
    else
        MediationManager::getInstance()->hideBanner();
}

}  // namespace

StorePopup* StorePopup::create() {
    auto* popup = new StorePopup();
    popup->autorelease();
    return popup;
}

// Counts up from 1, so a new store gets a different number from a freed one even if it lands at
// the same address.
int StorePopup::nextSerial() {
    static int serial = 0;
    return ++serial;
}

// Walks the manager's slots from ECurrentLayer to EArcadeMap, which needs those enumerators to be
// contiguous. Null means that the manager no longer keeps the store, and a late callback must then
// leave it alone.
StorePopup* StorePopup::findKept(int serial) {
    StorePopupManager* store = StorePopupManager::getInstance();
    for (int layer = ECurrentLayer; layer <= EArcadeMap; ++layer) {
        StorePopup* popup = store->getPointerByType(static_cast<ELayersType>(layer));
        if (popup && popup->serial_ == serial)
            return popup;
    }
    return nullptr;
}

// The popup can remain on its parent after this object is gone, so its callbacks are dropped and
// the table is cut off from its data source and delegate. Otherwise a later close or scroll would
// call into freed memory.
StorePopup::~StorePopup() {
    InAppPurchases::getInstance()->RemoveObserver(this);
    if (BasePopUp* popup = popup_.get()) {
        popup->SetCloseCallback(nullptr);
        popup->SetOpenCallBackFunc(nullptr);
    }
    if (table_.get()) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

BasePopUp* StorePopup::getPopup() const {
    return popup_.get();
}

bool StorePopup::isLive() const {
    return StorePopupManager::getInstance()->getActivePointer() == this;
}

eng::Node* StorePopup::popupParent() const {
    // The popup leaves its parent when it closes, and loses it when the parent goes first.
    return popup_ ? popup_->getParent() : nullptr;
}

bool StorePopup::isSmallSizeStore() const {
    return !isMapLayer(layer_);
}

void StorePopup::storePopupCreate(eng::Node* parent, ELayersType layer, int from) {
    StorePopupManager* store = StorePopupManager::getInstance();
    bundleSize_ = beginnerSize_ = packSize_ = eng::Size();
    built_ = true;
    activeRows_ = store->getTotalActiveItems();
    // Keeps the offer count of the first build; later builds leave it alone once it is not 0. The
    // first row's height and the banner in moreOffersClicked depend on it.
    if (firstBuildActive_ == 0)
        firstBuildActive_ = activeRows_;
    layer_ = layer;
    from_ = from;
    fromOtherThanCoins_ = from != STORE_FROM_COINS_BUTTON;
    // Counts the full lists, whereas activeRows_ counts active offers. It sets the number of table
    // cells and is also the highest tag that BuyClicked accepts.
    rows_ = static_cast<int>(store->getBeginnerItems().size() + store->getBundleItems().size() +
                             store->getCoinsItems().size());
    // A store that already has its table keeps its popup, buttons and table; the counts, layer and
    // origin above are still renewed.
    if (table_)
        return;

    BasePopUp* popup =
        BasePopUp::CreateCentral(parent, "coins_shop_fs.json", "", nullptr, nullptr, false, true, false);
    if (!popup) {
        ENG_LOGW("economy", "the coin store's layout cannot be built; no store");
        return;
    }
    popup_.reset(popup);
    parent->addChild(popup, 100);
    popup->SetCloseCallback([this] { onPopupClosed(); });
    popup->SetOpenCallBackFunc([] { slideLevelCoinsBarIn(); });

    closeBtn_ = popup->getChildByName("x_btn");
    moreOffersBtn_ = popup->getChildByName("more_offers_btn");
    // Ties a button to a member handler. A button that the layout lacks is skipped, so the store
    // works without it.
    const auto bind = [this](eng::ui::Widget* button, void (StorePopup::*handler)(eng::Ref*, Touch)) {
        if (!button)
            return;
        button->setTouchEnabled(true);
        button->addTouchEventListener(
            [this, handler](eng::Ref* sender, Touch type) { (this->*handler)(sender, type); });
    };
    bind(closeBtn_, &StorePopup::XBtnClicked);
    bind(moreOffersBtn_, &StorePopup::moreOffersClicked);
    titleImg_.reset(popup->getChildByName("title_img"));

    // Rows must be measured before the table loads, since tableCellSizeForIndex hands out these
    // sizes.
    setTableCells();
    refreshBalance();
    eng::ui::Widget* panel = popup->getChildByName("currency_panel");
    // Opened from another popup, the store hides its balance. Once it is gone, STORE_FROM_POPUP
    // brings the ad banner back, except on the map layers, where no callback is set, and
    // STORE_FROM_LEVEL_POPUP hides the banner. The callback captures a plain bool, so it does not
    // need the store to exist.
    if (from == STORE_FROM_POPUP || from == STORE_FROM_LEVEL_POPUP) {
        if (panel)
            panel->setVisible(false);
        const bool show = from == STORE_FROM_POPUP;
        if (!show || !isMapLayer(layer))
            popup->SetAfterPopupLKilledCallback([show] { showBanner(show); });
    } else if (panel) {
        panel->setVisible(true);
    }
    // Sets rowsShown_ and the button's visibility, which rowAt and the row heights read, so it
    // must come before the table is filled.
    setMoreOfferVisibility(false);

    eng::ui::Widget* holder = popup->getChildByName("shop_items");
    if (!holder) {
        ENG_LOGW("economy", "coins_shop_fs has no \"shop_items\"; the store shows no rows");
        return;
    }
    table_.reset(TableView::create(this, holder->getContentSize()));
    table_->setDirection(eng::extension::ScrollView::Direction::VERTICAL);
    table_->setTouchEnabled(true);
    table_->setTag(kTableTag);
    table_->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table_->setDelegate(this);
    if (isSmallSizeStore() && moreOffersBtn_)
        moreOffersBtn_->setScale(table_->getScale());
    table_->reloadData();
    holder->addChild(table_.get(), 10);
}

void StorePopup::hideAllSpecialBannersPlacements() {
    MediationManager* ads = MediationManager::getInstance();
    for (int placement : {1, 3, 2, 0}) ads->changeVisibilityToSpecificAd(placement, false);
}

void StorePopup::openStorePopup(bool pushNow) {
    hideAllSpecialBannersPlacements();
    if (isSmallSizeStore())
        showBanner(false);
    closing_ = false;
    // The observer is the manager's active store, so the manager must already hold this one as
    // active for it to hear purchase results.
    InAppPurchases::getInstance()->AddObserver(StorePopupManager::getInstance()->getActivePointer());
    const int active = StorePopupManager::getInstance()->getTotalActiveItems();
    // Cells are kept by kind and index, so after a change in the number of offers a kept cell
    // could show the wrong item. They are dropped before the table reloads, and the list goes back
    // to two leading rows.
    if (active != activeRows_) {
        activeRows_ = active;
        rowsShown_ = 2;
        cells_.clear();
        if (table_)
            table_->reloadData();
    }
    if (BasePopUp* popup = getPopup()) {
        if (pushNow)
            PopUpManager::getInstance()->PushImmediately(ECurrentLayer, popup);
        else
            PopUpManager::getInstance()->Push(static_cast<ELayersType>(layer_), popup);
        // Nothing else may be showing to open the queue's front.
        PopUpManager::getInstance()->CheckPopups();
    }
    // A purchase left without an answer in an earlier showing would otherwise keep BuyClicked
    // refusing taps.
    purchaseInFlight_ = false;
}

void StorePopup::onPopupClosed() {
    if (isLive())
        InAppPurchases::getInstance()->RemoveObserver(this);
    // A closed store is no longer the live one: its rows and buttons go with the popup.
    built_ = false;
    // Gives the event map its buttons back; for a store that does not belong to the running event
    // map the pointer is null and nothing happens.
    if (puzzle::EventMapLayer* map = eventMapOfStore(layer_))
        map->enableOrDisableButtons(true);
}

// Unsubscribes before closing, so a result that arrives during the close does not reach this
// store. A popup that is not open is left alone, which lets a second call pass without effect.
void StorePopup::closeStore() {
    InAppPurchases::getInstance()->RemoveObserver(this);
    BasePopUp* popup = getPopup();
    if (popup && popup->isOpen())
        popup->CloseWithPresetCallback();
}

// The flag speaks of the offers, not of the button. False, in a store not opened from the coins
// button, collapses the list: with 5 active offers rowsShown_ becomes 2 and the button appears. In
// the other cases rowsShown_ is 5 and the button is hidden.
void StorePopup::setMoreOfferVisibility(bool visible) {
    const bool collapsed = !visible && fromOtherThanCoins_;
    rowsShown_ = collapsed ? 2 : activeRows_;
    if (!moreOffersBtn_)
        return;
    moreOffersBtn_->setVisible(collapsed);
    moreOffersBtn_->setEnabled(collapsed);
    moreOffersBtn_->setTouchEnabled(collapsed);
}

// --- Buttons -----------------------------------------------------------------------------------

void StorePopup::XBtnClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED || !isLive() || closing_)
        return;
    // Blocks further taps on the close and buy buttons while the popup closes; openStorePopup
    // clears it for the next showing.
    closing_ = true;
    closeStore();
}

void StorePopup::moreOffersClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    StorePopupManager* store = StorePopupManager::getInstance();
    // Refills the manager's lists with the full set of offers. The counts are taken again after it
    // and before reloadData, because the table's questions about cells and sizes are answered from
    // them.
    store->initStore(STORE_FROM_ALL);
    activeRows_ = store->getTotalActiveItems();
    rowsShown_ = activeRows_;
    rows_ = static_cast<int>(store->getBeginnerItems().size() + store->getBundleItems().size() +
                             store->getCoinsItems().size());
    if (moreOffersBtn_) {
        moreOffersBtn_->setVisible(false);
        moreOffersBtn_->setEnabled(false);
        moreOffersBtn_->setTouchEnabled(false);
    }
    if (firstBuildActive_ == 5)
        showBanner(true);
    // The same kind and index may now mean another offer, so the old cells go before the table
    // asks again.
    cells_.clear();
    if (table_)
        table_->reloadData();
}

// Tells whether a row's button has been scrolled to the height of the close button. The reach is a
// third of the close button's drawn height: 90 at scale 1 gives 30, so a vertical distance of 30
// or less counts. Horizontal distance is not looked at.
bool StorePopup::IsItXbtnClicked(eng::ui::Widget* button) const {
    if (!closeBtn_)
        return false;
    const eng::Node* closeParent = closeBtn_->getParent();
    const float parentScale = closeParent ? closeParent->getScaleY() : 1.f;
    const float reach = closeBtn_->getContentSize().height * closeBtn_->getScaleY() * parentScale / 3.f;
    return std::fabs(worldY(button) - worldY(closeBtn_)) <= reach;
}

void StorePopup::BuyClicked(eng::Ref* sender, Touch type) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (type != Touch::ENDED || !button || !isLive() || closing_ || purchaseInFlight_)
        return;
    const int tag = button->getTag();
    if (tag < 0 || tag > rows_)
        return;
    // A tap at the height of the close button is taken as a wish to close, so it starts no
    // purchase.
    if (IsItXbtnClicked(button)) {
        XBtnClicked(closeBtn_, Touch::ENDED);
        return;
    }
    if (titleImg_.get()) {
        // The limit lies a quarter of the title's drawn height below its position: a title at 1000
        // with height 80 puts it at 980, and a button above 980 is ignored.
        const float titleHeight = titleImg_.get()->getContentSize().height * titleImg_.get()->getScaleY();
        if (worldY(button) > worldY(titleImg_.get()) - titleHeight / 4.f)
            return;  // the row is scrolled under the title
    }
    if (puzzle::SharedMembers::getInstance()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(
            puzzle::SharedFiles::getInstance()->GetMenuButtonSound(), false);
    // Set before Buy, because a result that arrives during the call clears it; set afterwards, it
    // would stay on and block later taps.
    purchaseInFlight_ = true;
    if (InAppPurchases::getInstance()->Buy(StorePopupManager::getInappProductNameById(tag)))
        return;
    purchaseInFlight_ = false;
    // Must be read before closeStore: a closed popup has left its parent, and the error popup
    // would have nowhere to go.
    eng::Node* parent = popupParent();
    closeStore();
    if (!parent)
        return;
    if (ErrorPopup* error = ErrorPopup::Create(
            parent, "Purchase Error", "Please try again later", [] {}, false, true)) {
        PopUpManager::getInstance()->PushImmediately(ECurrentLayer, error);
        PopUpManager::getInstance()->CheckPopups();
        error->release();
    }
}

void StorePopup::rvStoreClicked(eng::Ref* sender, Touch type) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    const auto action = actionTags_.find(button);
    if (type != Touch::ENDED || !button || action == actionTags_.end() || action->second == 0)
        return;
    int rowType = 0;
    VideoType video = 5;
    const char* placement = "UNKNOWN";
    // The cases mirror getActionTagByName: "SUPER BUNDLE" gives 150 there, which leads here to
    // BUNDLE_SUPER and video 25. A new video bundle needs an entry in both; an unlisted tag keeps
    // the defaults above.
    switch (action->second) {
        case 50:
            rowType = BUNDLE_BEGINNER, video = 23, placement = "BEGINNER'S BUNDLE";
            break;
        case 250:
            rowType = BUNDLE_SHOOTER, video = 24, placement = "SHOOTER BUNDLE";
            break;
        case 150:
            rowType = BUNDLE_SUPER, video = 25, placement = "SUPER BUNDLE";
            break;
        default:
            break;
    }
    ENG_LOGI("economy", "%s rvStoreClicked trying to show Video with placement [%s].", "StorePopup",
             placement);
    // Held by serial: the video may end after the store is gone, and is still reported then.
    const int serial = serial_;
    const std::string name = placement;
    VideoAds::getInstance()->Show(
        placement, video,
        [serial, name, rowType] {
            const bool skipped = VideoAds::getInstance()->getSkiped();
            ENG_LOGI("economy",
                     "%s rvStoreClicked video ended callback. Video placement is [%s]. Video skippes id [%s]",
                     "StorePopup", name.c_str(), skipped ? "true" : "false");
            // The report comes before the refresh, so the row's new text is taken from the counter
            // as it stands after the report. It is made even when the store is gone.
            Monetizing::getInstance()->onRvVideoShownOnStore(name, skipped);
            if (StorePopup* store = findKept(serial))
                store->refreshVideoRow(rowType);
        },
        layer_);
}

// Brings a bundle's row up to date after its video. The row is found by the tag that makeRow gave
// it, so rowType must be the item's type. Text and click handler are both set again, because the
// bundle may have stopped offering videos and then goes back to its price and BuyClicked.
void StorePopup::refreshVideoRow(int rowType) {
    StorePopupManager* store = StorePopupManager::getInstance();
    const StoreItem item = store->getStoreBundle(rowType, true);
    for (const auto& [key, cell] : cells_) {
        if (key.first != ROW_BEGINNER && key.first != ROW_BUNDLE)
            continue;
        auto* row = dynamic_cast<eng::ui::Widget*>(cell.get()->getChildByTag(rowType));
        if (!row)
            continue;
        setPriceOrTextOnBundleBuyButton(row, item);
        setClickEventOnBundleBuyButton(row, item);
        if (eng::ui::Widget* price = getPriceTxt(row)) {
            // The price may have been rescaled when the row was built, so its own scale is read
            // first and the last step of the animation returns to it.
            const float scaleX = price->getScaleX();
            const float scaleY = price->getScaleY();
            price->runAction(eng::Sequence::create(
                {eng::FadeOut::create(0.1f), eng::FadeIn::create(0.1f), eng::ScaleTo::create(0.2f, 3.f),
                 eng::ScaleTo::create(0.2f, 0.5f, 2.5f), eng::ScaleTo::create(0.2f, scaleX, scaleY)}));
        }
    }
}

// --- Purchase results --------------------------------------------------------------------------

void StorePopup::showStatus(bool success) {
    // A closed popup has no parent, and then no result is shown. The status popup hangs on that
    // parent and not on the store, so its callback finds the store by serial.
    eng::Node* parent = popupParent();
    if (!parent)
        return;
    const int serial = serial_;
    PurchaseStatusPopup* status = PurchaseStatusPopup::Create(
        parent, success,
        [serial, success] {
            if (StorePopup* store = findKept(serial))
                store->closeStore();
            if (!success)
                LogManager::LogMessage("quorvix_in_app_ai",
                                       "TransactionStatusChanged TRANS_FAILED calling RemoveObserver");
        },
        false, false, POPUP_HORIZONTAL);
    if (!status)
        return;
    PopUpManager::getInstance()->PushImmediately(ECurrentLayer, status);
    PopUpManager::getInstance()->CheckPopups();
}

void StorePopup::TransactionStatusChanged(const int& product, const ETransactionStatus& status) {
    // Only the live store answers: a dropped one would show a second result.
    if (!isLive())
        return;
    StorePopupManager* store = StorePopupManager::getInstance();
    if (product == RESTORE_PURCHASES && (status == TRANSACTION_PURCHASED || status == TRANSACTION_FAILED)) {
        // The loading screen shows its own restore result.
        if (!loadingScreenShowsRestore())
            store->OpenRestorePurchasePopup(status == TRANSACTION_PURCHASED);
        return;
    }
    // The range test relies on the order of the product enum. A cancel or a failed restore counts
    // for any product, the other results for the store's own products. Whatever is turned away
    // here leaves purchaseInFlight_ as it was, so a foreign product does not unlock the buy
    // buttons.
    const bool storeProduct = product >= BEGINNER_BUNDLE && product <= XL_COINS_PACK;
    const bool anyProduct = status == TRANSACTION_CANCELLED || status == TRANSACTION_RESTORE_FAILED;
    if (!anyProduct && !(storeProduct && (status == TRANSACTION_FAILED || status == TRANSACTION_PURCHASED ||
                                          status == TRANSACTION_RESTORED)))
        return;
    purchaseInFlight_ = false;
    // A purchase or a restore goes on to the balance refresh below. Failures return after their
    // popup, and a cancel, which falls to the default, does no more than unlock the buy buttons.
    switch (status) {
        case TRANSACTION_FAILED:
            showStatus(false);
            return;
        case TRANSACTION_PURCHASED:
            showStatus(true);
            break;
        case TRANSACTION_RESTORED:
            store->OpenRestorePurchasePopup(true);
            break;
        case TRANSACTION_RESTORE_FAILED:
            store->OpenRestorePurchasePopup(false);
            return;
        default:
            return;
    }
    // The coins were credited when the content was granted; here only the balance shown follows.
    refreshBalance();
    if (puzzle::EventMapLayer* map = eventMapOfStore(layer_))
        map->UpdateStoreCoinsCount();
}

void StorePopup::refreshBalance() {
    if (BasePopUp* popup = getPopup())
        setWidgetText(popup->getChildByName("currency_font"),
                      std::to_string(Wallet::getInstance()->GetCoinsCount()));
}

// --- Rows --------------------------------------------------------------------------------------

eng::ui::Widget* StorePopup::getBuyBtn(eng::ui::Widget* row) const {
    // More than a lookup: when the layout has an ads button, it is shown and the plain one hidden.
    // Callers then tag, bind and scale the button returned, so they work on the visible one.
    if (eng::ui::Widget* ads = child(row, "buy_with_ads_btn")) {
        ads->setVisible(true);
        if (eng::ui::Widget* plain = child(row, "buy_btn"))
            plain->setVisible(false);
        return ads;
    }
    return child(row, "buy_btn");
}

eng::ui::Widget* StorePopup::getPriceTxt(eng::ui::Widget* row) const {
    // Same preference as getBuyBtn, so the text set belongs to the button in use.
    if (eng::ui::Widget* ads = child(row, "ad_amount"))
        return ads;
    return child(row, "price_front");
}

void StorePopup::setPriceOrTextOnBundleBuyButton(eng::ui::Widget* row, const StoreItem& item) {
    std::string text = item.price;
    if (Monetizing::getInstance()->shouldShowRvBundle(item.name)) {
        // The text from getPriceFormat serves as the format for the counter, so it must hold one
        // matching conversion. A result longer than 63 characters is cut.
        char watch[64];
        std::snprintf(watch, sizeof watch, getPriceFormat(),
                      Monetizing::getInstance()->getRvCounterOnBundle(item.name));
        text = watch;
    }
    setWidgetText(getPriceTxt(row), text);
}

void StorePopup::setClickEventOnBundleBuyButton(eng::ui::Widget* row, const StoreItem& item) {
    eng::ui::Widget* button = getBuyBtn(row);
    if (!button)
        return;
    // BuyClicked reads the product from this tag, so it is set whichever handler is chosen below.
    button->setTag(item.type);
    button->setTouchEnabled(true);
    // The button has an entry in actionTags_ while its bundle is offered for videos. Going back to
    // a purchase removes the entry, and rvStoreClicked does nothing for a button without one.
    if (Monetizing::getInstance()->shouldShowRvBundle(item.name)) {
        actionTags_[button] = getActionTagByName(item.name);
        button->addTouchEventListener([this](eng::Ref* sender, Touch type) { rvStoreClicked(sender, type); });
    } else {
        actionTags_.erase(button);
        button->addTouchEventListener([this](eng::Ref* sender, Touch type) { BuyClicked(sender, type); });
    }
}

// Multiplies the scales the row has now, so it must run once per row: a second run would apply the
// factors again. makeRow calls it for a fresh row, and refreshVideoRow, which reuses rows, does
// not. Without a connection the price keeps its layout scale.
void StorePopup::rescaleInappBtnAndPrice(eng::ui::Widget* row) {
    eng::ui::Widget* price = getPriceTxt(row);
    if (price) {
        price->setColor(eng::Color3B{0, 84, 19});
        if (ZintrelClient::ziHasInternetConnection())
            price->setScale(price->getScale() * NEW_STORE_PRICE_FONT_SCALE);
    }
    if (eng::ui::Widget* button = getBuyBtn(row))
        button->setScale(button->getScale() * NEW_STORE_BUY_BTN_SCALE);
}

int StorePopup::getActionTagByName(const std::string& name) {
    if (name == "BEGINNER'S BUNDLE")
        return 50;
    if (name == "SUPER BUNDLE")
        return 150;
    if (name == "SHOOTER BUNDLE")
        return 250;
    // 0 means no video action; rvStoreClicked ignores a tap that carries it.
    return 0;
}

void StorePopup::setTableCells() {
    setBeginner();
    setBundles();
    setPacks();
}

// Each row layout is measured once; its rows are built when the table asks for them.
void StorePopup::setBeginner() {
    // A height of 0 means not measured, so a layout that fails to load is tried again on the next
    // call. The loaded row serves for measuring and is not shown.
    if (beginnerSize_.height <= 0)
        if (eng::ui::Widget* row = eng::ui::LayoutReader::load("cs_fs_beginner_bundle.json"))
            beginnerSize_ = scaledSize(child(row, "beginner_bundle"));
}

void StorePopup::setBundles() {
    if (bundleSize_.height <= 0)
        if (eng::ui::Widget* row = eng::ui::LayoutReader::load("cs_fs_bundle_01.json"))
            bundleSize_ = scaledSize(child(row, "bundle_01"));
}

void StorePopup::setPacks() {
    if (packSize_.height <= 0)
        if (eng::ui::Widget* row = eng::ui::LayoutReader::load("cs_fs_item_01.json"))
            packSize_ = scaledSize(child(row, "item_01"));
}

// --- The table ---------------------------------------------------------------------------------

StorePopup::Row StorePopup::rowAt(ssize_t idx) const {
    // The row returned points into the manager's lists, so it must be used before they are filled
    // again.
    StorePopupManager* store = StorePopupManager::getInstance();
    const auto& beginners = store->getBeginnerItems();
    const auto& bundles = store->getBundleItems();
    const auto& packs = store->getCoinsItems();
    // The beginner row needs exactly one active beginner offer, and the front of that list must
    // then exist.
    const int beginner = store->getActivetBeginnerCount() == 1 && rowsShown_ > 0 ? 1 : 0;
    if (idx < beginner)
        return Row{ROW_BEGINNER, &beginners.front()};
    // rowsShown_ limits the beginner and bundle rows, and packs follow directly. With one
    // beginner, three bundles and rowsShown_ 2, the end is min(2, 4) = 2: index 0 is the beginner,
    // 1 the first bundle and 2 the first pack. With rowsShown_ 5 the end is 4, so the packs start
    // at index 4.
    const ssize_t bundleEnd = std::min<ssize_t>(rowsShown_, beginner + static_cast<ssize_t>(bundles.size()));
    if (idx < bundleEnd)
        return Row{ROW_BUNDLE, &bundles[static_cast<size_t>(idx - beginner)]};
    const ssize_t packIndex = idx - std::max<ssize_t>(bundleEnd, beginner);
    if (packIndex >= 0 && packIndex < static_cast<ssize_t>(packs.size()))
        return Row{ROW_PACK, &packs[static_cast<size_t>(packIndex)]};
    return Row{ROW_EMPTY, nullptr};
}

int StorePopup::getItemTypeByIndex(ssize_t idx) const {
    // An index past the offers gives 3, the same as a pack.
    const int kind = rowAt(idx).kind;
    return kind == ROW_BEGINNER ? 2 : kind == ROW_BUNDLE ? 1 : 3;
}

ssize_t StorePopup::numberOfCellsInTableView(TableView* /*table*/) {
    // One cell more than there are items, so the list can end in a blank row.
    return rows_ + 1;
}

eng::Size StorePopup::tableCellSizeForIndex(TableView* /*table*/, ssize_t idx) {
    const bool moreOffersShown = moreOffersBtn_ && moreOffersBtn_->isVisible();
    // A height of 0 folds a row away. With 5 active rows, index 5 is folded while the more offers
    // button shows; without the button it keeps a height and leaves blank space at the end, and
    // folding starts at index 6.
    if (moreOffersShown ? idx >= activeRows_ : idx > activeRows_)
        return eng::Size(packSize_.width, 0.f);
    const Row row = rowAt(idx);
    if (row.kind == ROW_BEGINNER || row.kind == ROW_BUNDLE) {
        eng::Size size = row.kind == ROW_BEGINNER ? beginnerSize_ : bundleSize_;
        // The first row is stretched to 1.3 times its height on the map layers, with fewer than
        // six active offers, or when the first build had five or fewer; otherwise it shrinks to
        // 0.9. A height of 200 becomes 260 or 180.
        if (idx == 0) {
            const bool tall =
                isMapLayer(layer_) || activeRows_ < 6 || (firstBuildActive_ <= 5 && layer_ != ELevelsMap);
            size.height *= tall ? 1.3f : 0.9f;
        }
        return size;
    }
    eng::Size size = packSize_;
    StorePopupManager* store = StorePopupManager::getInstance();
    const int current = store->getTotalActiveItems();
    const int upper = store->getActivetBeginnerCount() + store->getActiveBundlesCount();
    // One row gets extra height to set it off from those above: 100 becomes 160. While the
    // manager's count equals activeRows_, it is the row after the active beginner and bundles,
    // index 4 for one and three; once the counts differ, it is the row at rowsShown_.
    if ((idx == rowsShown_ && activeRows_ != current) || (idx == upper && activeRows_ == current))
        size.height *= 1.6f;
    return size;
}

TableViewCell* StorePopup::tableCellAtIndex(TableView* /*table*/, ssize_t idx) {
    ++cellsServed_;
    const Row row = rowAt(idx);
    // The kind belongs in the key because the same index can turn from a bundle into a pack when
    // rowsShown_ changes.
    const auto key = std::make_pair(row.kind, static_cast<int>(idx));
    auto it = cells_.find(key);
    // A cell is built on the first request and then handed out again while scrolling. A row
    // without an item, or whose layout fails to load, stays a blank cell.
    if (it == cells_.end()) {
        TableViewCell* cell = TableViewCell::create();
        cell->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        if (row.item) {
            if (eng::Node* content = makeRow(*row.item, row.kind))
                cell->addChild(content, 2);
        }
        it = cells_.emplace(key, eng::RefPtr<eng::Node>(cell)).first;
    }
    auto* cell = static_cast<TableViewCell*>(it->second.get());
    cell->setVisible(idx < activeRows_);
    // cellsServed_ grows with each request, so this holds when the last active row is also the
    // activeRows_-th request, as in a first pass from the top. For a button 100 high, four rows
    // put it at y 150 and five at y 55.
    if (idx == activeRows_ - 1 && cellsServed_ == activeRows_ && (activeRows_ == 4 || activeRows_ == 5) &&
        moreOffersBtn_) {
        const float height = moreOffersBtn_->getContentSize().height * moreOffersBtn_->getScaleY();
        moreOffersBtn_->setPositionY(height * (activeRows_ == 4 ? 1.5f : 0.55f));
    }
    return cell;
}

eng::Node* StorePopup::makeRow(const StoreItem& item, int kind) {
    const char* layout = kind == ROW_BEGINNER ? "cs_fs_beginner_bundle.json"
                         : kind == ROW_BUNDLE ? "cs_fs_bundle_01.json"
                                              : "cs_fs_item_01.json";
    eng::ui::Widget* row = eng::ui::LayoutReader::load(layout);
    if (!row) {
        ENG_LOGW("economy", "store row layout %s cannot be loaded", layout);
        return nullptr;
    }
    // refreshVideoRow finds the row by this tag; the buy button carries the same number for
    // BuyClicked.
    row->setTag(item.type);
    if (kind == ROW_PACK) {
        if (eng::ui::Widget* coins = child(row, "coins_txt")) {
            setWidgetText(coins, std::to_string(item.coins));
            // With the anchor on the left edge, a longer amount grows to the right and its start
            // stays put.
            coins->setAnchorPoint(eng::Vec2(0.f, 0.5f));
            coins->setPositionX(coins->getPositionX() * 0.8f);
        }
        setWidgetText(getPriceTxt(row), item.price);
        if (eng::ui::Widget* button = getBuyBtn(row)) {
            button->setTag(item.type);
            button->setTouchEnabled(true);
            button->addTouchEventListener([this](eng::Ref* sender, Touch type) { BuyClicked(sender, type); });
            // Read before rescaleInappBtnAndPrice runs below, so it holds the unscaled value of
            // the first pack button built.
            if (packBuyScale_ <= 0.f)
                packBuyScale_ = button->getScale();
        }
    } else {
        setWidgetText(child(row, "amount_txt_1"), std::to_string(item.coins));
        setWidgetText(child(row, "amount_txt_2"), std::to_string(item.bombs));
        setWidgetText(child(row, "amount_txt_3"), std::to_string(item.fireballs));
        setWidgetText(child(row, "bundle_title"), item.name);
        // A beginner row, or a bundle without an image name, keeps the picture of its layout.
        if (kind == ROW_BUNDLE && !item.image.empty())
            if (auto* image = dynamic_cast<eng::ui::ImageView*>(child(row, "bundle_img")))
                image->loadTexture(item.image);
        setPriceOrTextOnBundleBuyButton(row, item);
        setClickEventOnBundleBuyButton(row, item);
    }
    rescaleInappBtnAndPrice(row);
    row->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    row->setVisible(true);
    row->setTouchEnabled(false);
    return row;
}
