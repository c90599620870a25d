#pragma once

#include <map>
#include <string>
#include <utility>

#include "economy/ITransactionObserver.h"
#include "economy/StorePopupManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "engine/ui/extension/TableViewDataSource.h"
#include "engine/ui/extension/TableViewDelegate.h"

class BasePopUp;
namespace eng {
class Node;
namespace extension {
class TableView;
class TableViewCell;
}  // namespace extension
}  // namespace eng

// The coin store on screen: the "coins_shop_fs" popup with a table of rows (the beginner bundle,
// the bundles, the coin packs) chosen by the catalogue. A buy button starts the host's purchase;
// a bundle the video store offers plays videos instead. It observes purchase results while it is
// open and is the live store; the coins of a purchase are credited by the content delivery, so
// the popup only shows the result and the new balance.
//
// Ownership: an engine object held by the catalogue's layer map; the popup (its layout) is owned
// by its parent once added; the title image is held. Threading: game thread only.
class StorePopup : public eng::Ref,
                   public eng::extension::TableViewDataSource,
                   public eng::extension::TableViewDelegate,
                   public ITransactionObserver {
public:
    // Tags of the table and of the level scene's coins bar.
    static constexpr int kTableTag = 12313;
    static constexpr int kCoinsBarTag = 4311;
    static constexpr float NEW_STORE_BUY_BTN_SCALE = 0.7f;
    static constexpr float NEW_STORE_PRICE_FONT_SCALE = 1.4f;

    // A new, empty store popup (autoreleased).
    static StorePopup* create();
    ~StorePopup() override;

    // Builds the popup over `parent` for `layer`, opened from `from`.
    void storePopupCreate(eng::Node* parent, ELayersType layer, int from);
    // Shows it; `pushNow` hands it to the popup queue at once.
    void openStorePopup(bool pushNow);

    void XBtnClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void moreOffersClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void BuyClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void rvStoreClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    void TransactionStatusChanged(const int& product, const ETransactionStatus& status) override;

    ssize_t numberOfCellsInTableView(eng::extension::TableView* table) override;
    eng::Size tableCellSizeForIndex(eng::extension::TableView* table, ssize_t idx) override;
    eng::extension::TableViewCell* tableCellAtIndex(eng::extension::TableView* table, ssize_t idx) override;
    // 2 the beginner row, 1 a bundle row, 3 otherwise.
    int getItemTypeByIndex(ssize_t idx) const;

    // "BEGINNER'S BUNDLE" 50, "SUPER BUNDLE" 150, "SHOOTER BUNDLE" 250, anything else 0.
    static int getActionTagByName(const std::string& name);
    static const char* getPriceFormat() { return "Watch %d Ads"; }
    // True unless the layer is one of the map scenes (1, 5, 6).
    bool isSmallSizeStore() const;
    void setMoreOfferVisibility(bool visible);

    bool isBuilt() const { return built_; }
    bool isPurchaseInFlight() const { return purchaseInFlight_; }
    bool isClosing() const { return closing_; }
    int getRowsShown() const { return rowsShown_; }
    int getActiveRows() const { return activeRows_; }
    BasePopUp* getPopup() const;
    eng::extension::TableView* getTable() const { return table_.get(); }
    // Leaves the purchase observers and closes the popup if open.
    void closeStore();
    // The store of `serial` while the catalogue keeps it; null once it is gone.
    static StorePopup* findKept(int serial);

private:
    struct Row {
        int kind;               // 0 beginner, 1 bundle, 2 coin pack, 3 empty
        const StoreItem* item;  // the catalogue's row; null for an empty cell
    };

    StorePopup() = default;
    static int nextSerial();

    // What row `idx` of the table shows.
    Row rowAt(ssize_t idx) const;
    bool isLive() const;
    // The node the popup is on; null once it closed or its parent went.
    eng::Node* popupParent() const;
    void onPopupClosed();
    void refreshVideoRow(int rowType);
    void setBeginner();
    void setBundles();
    void setPacks();
    void setTableCells();
    eng::Node* makeRow(const StoreItem& item, int kind);
    eng::ui::Widget* getBuyBtn(eng::ui::Widget* row) const;
    eng::ui::Widget* getPriceTxt(eng::ui::Widget* row) const;
    void setPriceOrTextOnBundleBuyButton(eng::ui::Widget* row, const StoreItem& item);
    void setClickEventOnBundleBuyButton(eng::ui::Widget* row, const StoreItem& item);
    void rescaleInappBtnAndPrice(eng::ui::Widget* row);
    bool IsItXbtnClicked(eng::ui::Widget* button) const;
    void hideAllSpecialBannersPlacements();
    void refreshBalance();
    void showStatus(bool success);

    int cellsServed_ = 0;
    bool closing_ = false;
    eng::Size bundleSize_;
    eng::Size beginnerSize_;
    eng::Size packSize_;
    int firstBuildActive_ = 0;
    int rows_ = 0;
    int activeRows_ = 0;
    eng::ui::Widget* moreOffersBtn_ = nullptr;
    int rowsShown_ = 0;
    eng::RefPtr<eng::ui::Widget> titleImg_;
    eng::ui::Widget* closeBtn_ = nullptr;
    int from_ = 0;
    bool fromOtherThanCoins_ = false;
    std::map<std::pair<int, int>, eng::RefPtr<eng::Node>> cells_;  // by (row kind, row index)
    bool purchaseInFlight_ = false;
    eng::RefPtr<BasePopUp> popup_;     // held; its callbacks are cleared when this goes
    const int serial_ = nextSerial();  // tells this store from one made later at the same address
    int layer_ = 0;
    bool built_ = false;
    eng::RefPtr<eng::extension::TableView> table_;  // held: closing the popup drops its children
    float packBuyScale_ = 0.f;
    std::map<const eng::Ref*, int> actionTags_;  // a video bundle's buy button to its action tag
};
