/*
 * Builds a vertically scrolling level map and keeps only the part near the screen in the scene
 * tree. setMapScrollView must run first: it sizes the container, turns the levels into position
 * records and sorts those into horizontal bands. Each scroll event then attaches the bands near
 * the screen, building a level's button on first use, and detaches the others with their buttons
 * kept for later. Stars, coins, the marker and its aura hang on the container rather than on a
 * band, so they stay when a band goes. Positions are worked out from the container height without
 * the clouds on top, and level indices count from zero while button tags and printed numbers count
 * from one.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DefaultRezedoMenuItem.h"
#include "board/LevelCase.h"
#include "board/LevelsFactory.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/extension/ScrollView.h"
#include "engine/ui/menu/Menu.h"
#include "map/LazyNodeMap.h"
#include "map/LevelsMapLayer.h"

// The scrolling map: sections, bands, level records and buttons, stars, the marker, coins.

namespace puzzle {

namespace {

const char* const kTrailImage = "map_trail.jpg";
const char* const kCloudsImage = "coming_soon_clouds.png";
const char* const kAuraImage = "level_burron_aura.png";
const char* const kOpenButton = "level_btn.png";
const char* const kLockedButton = "level_btn_off.png";
const char* const kButtonFont = "level_btn_numbers.fnt";
const char* const kCoinFrame = "coin_map_idle_00.png";
// Added to each entry of kLevelPlaces before scaling: at scale 1 the first place (400, 1730)
// becomes (345, 1665).
const eng::Vec2 kPlaceOffset(-55.f, -65.f);
constexpr float kButtonFrameSize = 202.f;
constexpr int kStarTagBase = 100000;
constexpr int kColourCount = 16;
constexpr int kLevelsPerColour = 20;
constexpr int kCoinFrames = 71;
constexpr float kCoinFrameSeconds = 0.017f;

// The frame is a fixed 202 by 202 square whatever the texture's real size, so label positions and
// scales can be derived from kButtonFrameSize. Returns null when the texture can't be loaded, and
// callers then build no button.
eng::SpriteFrame* wholeFrame(const char* file) {
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(file);
    return texture
               ? eng::SpriteFrame::create(texture, eng::Rect(0.f, 0.f, kButtonFrameSize, kButtonFrameSize))
               : nullptr;
}

// Sixteen chars hold any 32-bit int with its sign and terminator.
std::string numberText(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    return text;
}

// The number label sits at the frame's centre, 1.8 times its own scale.
void placeNumberLabel(eng::Node* button) {
    if (eng::Node* label = button->getChildByTag(DefaultRezedoMenuItem::LABEL_TAG)) {
        label->setPosition(0.5f * kButtonFrameSize, 0.5f * kButtonFrameSize);
        // The factor applies to the current scale, so this may run once per label: a second call
        // would give 3.24 times. UpdateMenuItemForLevel therefore sets the position by itself.
        label->setScale(label->getScale() * 1.8f);
    }
}

}  // namespace

// Places inside one trail section, in unscaled trail image units, with y measured down from the
// section's top. The first place has the largest y, so levels climb from the bottom. Indexing is
// by level modulo kLevelsPerSection, which must not exceed the number of places.
const eng::Vec2 LevelsMapLayer::kLevelPlaces[kLevelPlaceCount] = {
    {400.f, 1730.f}, {440.f, 1505.f}, {652.f, 1423.f}, {846.f, 1303.f}, {818.f, 1085.f},
    {614.f, 1000.f}, {420.f, 937.f},  {312.f, 780.f},  {280.f, 600.f},  {480.f, 520.f},
    {600.f, 340.f},  {686.f, 260.f},  {440.f, 202.f},  {200.f, 115.f}};

// Zero-based index of the furthest open level: a level is locked when its index is greater than
// this. It comes from LevelsFactory, while levelCount_, the number of levels on the map, comes
// from LevelCase.
int LevelsMapLayer::greatestLevel() const {
    return LevelsFactory::getInstance()->GetGreatestLevel();
}

// Zero until the clouds exist, so height formulas that subtract it also work before they are added
// or when their image is missing.
float LevelsMapLayer::cloudsHeight() const {
    return clouds_ ? clouds_->getBoundingBox().size.height : 0.f;
}

// The order matters: the trail size gives the section scale, that gives the container height, and
// the level records are computed from this height. The clouds come afterwards because they make
// the container taller.
void LevelsMapLayer::setMapScrollView() {
    eng::Director* director = eng::Director::getInstance();
    const eng::Size visible = director->getVisibleSize();
    const eng::Size window = director->getWinSize();
    SharedMembers* members = SharedMembers::getInstance();

    container_.reset(eng::Node::create());
    if (eng::Sprite* background = eng::Sprite::create(SharedFiles::getInstance()->GetMainBackgroundImage())) {
        const eng::Size size = background->getContentSize();
        // The larger ratio covers the whole window, cropping one direction if the proportions
        // differ. The background belongs to the layer and not to the container, so it doesn't
        // scroll.
        if (size.width > 0 && size.height > 0)
            background->setScale(std::max(window.height / size.height, window.width / size.width));
        background->setAnchorPoint(eng::Vec2(0.f, 0.f));
        background->setPosition(0.f, 0.f);
        addChild(background, 0);
        background_ = background;
    }

    // This sprite is never added to the scene; it supplies the trail's size and a texture shared
    // by the section pictures. Without it the visible size stands in, so the layout still works.
    eng::Sprite* templ = eng::Sprite::create(kTrailImage);
    eng::Size trailSize = templ ? templ->getContentSize() : eng::Size(visible.width, visible.height);
    if (trailSize.width <= 0 || trailSize.height <= 0)
        trailSize = eng::Size(visible.width, visible.height);
    if (!templ)
        ENG_LOGW("map", "the trail image %s is missing: the map shows no trail", kTrailImage);
    sectionScale_ = visible.width / trailSize.width;
    if (templ) {
        templ->setScale(sectionScale_);
        templ->setAnchorPoint(eng::Vec2(0.f, 0.f));
    }
    // Whole units only, the fraction is dropped. setUpLevelButtons and GetHatPos both multiply
    // this value by sectionScale_, so they agree on the step between sections.
    members->mapTrailHeight = static_cast<int>(trailSize.height);
    const float sectionHeight = trailSize.height * sectionScale_;

    levelCount_ = LevelCase::getInstance()->GetGreatestLevel();
    // Integer division counts whole sections only, so the level count is expected to be a multiple
    // of kLevelsPerSection.
    sectionCount_ = levelCount_ / kLevelsPerSection;
    // With 3 sections of 2000 and a visible height of 1500, the height is 300 + 6000 = 6300.
    container_->setContentSize(
        eng::Size(visible.width, 0.2f * visible.height + sectionCount_ * sectionHeight));

    scrollView_ = eng::extension::ScrollView::create(visible, container_.get());
    scrollView_->setDirection(eng::extension::ScrollView::Direction::VERTICAL);
    scrollView_->setBounceable(false);
    scrollView_->setDelegate(this);
    addChild(scrollView_);
    scrollView_->setTouchEnabled(true);

    // Room for three stars on each level, and at least one so that the capacity isn't zero on an
    // empty map.
    starBatch_ = eng::SpriteBatchNode::create(SharedFiles::getInstance()->GetLevelStarImage(),
                                              std::max(1, 3 * levelCount_));

    // Fills points_, which setUpLevelButtons reads for each record.
    FillLevelsPlaceDictionary(sectionScale_);
    members->greatestLevelSnapshot = greatestLevel();
    setUpLevelButtons(sectionScale_);

    bands_.clear();
    const float containerHeight = container_->getContentSize().height;
    // Bands tile the container from y = 0, and the last may reach past its top: a height of 6300
    // with sections of 2000 gives bands at 0, 2000, 4000 and 6000.
    for (float y = 0.f; y < containerHeight; y += sectionHeight) {
        Band band;
        band.rect = eng::Rect(0.f, y, window.width, sectionHeight);
        // The node is given no position, only the rect says where the band lies. Button positions
        // can thus be container coordinates, which the stars and the marker use too.
        band.node.reset(eng::Node::create());
        band.node->setContentSize(eng::Size(window.width, sectionHeight));
        band.node->setAnchorPoint(eng::Vec2(0.f, 0.f));
        eng::Menu* menu = eng::Menu::create();
        menu->setPosition(0.f, 0.f);
        band.node->addChild(menu, 40, kBandMenuTag);
        bands_.push_back(std::move(band));
    }

    // The extra section below the first band, then the counted ones.
    const eng::Size templSize = trailSize;
    // The section keeps the unscaled trail size and is scaled as a whole, so the picture inside is
    // fitted to the unscaled size. Sections that aren't counted get no picture here.
    auto addSection = [&](float y, bool counted) {
        LazyNodeMap* section = LazyNodeMap::create(kTrailImage);
        section->setContentSize(templSize);
        section->setScale(visible.width / templSize.width);
        section->setAnchorPoint(eng::Vec2(0.f, 0.f));
        section->setPosition(0.f, y);
        if (counted && templ)
            if (eng::Sprite* picture = eng::Sprite::createWithTexture(templ->getTexture())) {
                picture->setAnchorPoint(eng::Vec2(0.f, 0.f));
                picture->setScale(templSize.width / picture->getContentSize().width,
                                  templSize.height / picture->getContentSize().height);
                section->addChild(picture, 1);
            }
        container_->addChild(section, 0);
        sections_.push_back(section);
    };
    // With a section height of 2000 this one runs from -1600 to 400, where the first counted
    // section begins. It takes index 0 in sections_, so counted section i is at i + 1.
    addSection(-0.8f * sectionHeight, false);
    for (int i = 0; i < sectionCount_; ++i)
        addSection(0.2f * sectionHeight + sectionScale_ * trailSize.height * i, true);

    addComingSoonClouds(templ);

    // A record whose rect crosses a band border goes into both bands. attachBand copes with that
    // by skipping a button that already has a parent.
    for (size_t r = 0; r < records_.size(); ++r)
        for (Band& band : bands_)
            if (band.rect.intersectsRect(records_[r].rect))
                band.levels.push_back(static_cast<int>(r));

    // Lower bands are drawn over higher ones, and the stars over all bands: with 4 bands the
    // orders are 4, 3, 2, 1 and 5 for the stars. attachBand reads the order back from the node.
    const int n = static_cast<int>(bands_.size());
    for (int k = 0; k < n; ++k) bands_[k].node->setLocalZOrder(n - k);
    container_->addChild(starBatch_, n + 1);
}

// Makes the container taller by the scaled cloud height and pins the clouds to the new top. The
// level records keep their positions, since y counts from the bottom.
void LevelsMapLayer::addComingSoonClouds(eng::Sprite* templ) {
    eng::Sprite* clouds = eng::Sprite::create(kCloudsImage);
    if (!clouds)
        return;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::Size size = container_->getContentSize();
    const eng::Size cloudSize = clouds->getContentSize();
    clouds->setScale(size.width / cloudSize.width);
    const float height = cloudSize.height * clouds->getScaleY();
    size.height += height;
    container_->setContentSize(size);
    clouds->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    clouds->setPosition(size.width / 2, size.height);
    clouds->setVisible(true);
    if (templ)
        if (eng::Sprite* under = eng::Sprite::createWithTexture(templ->getTexture())) {
            under->setAnchorPoint(eng::Vec2(0.5f, 0.f));
            under->setPosition(cloudSize.width / 2, 0.f);
            // A child inherits the clouds' scale, so that is divided out. With a visible width of
            // 1000, clouds 500 wide and a trail 2000 wide, the clouds scale by 2 and this sprite
            // by 0.25, which shows it 1000 wide.
            under->setScale((visible.width / under->getContentSize().width) / (size.width / cloudSize.width));
            clouds->addChild(under, -1);
        }
    container_->addChild(clouds);
    clouds_ = clouds;
    // The same node is handed over again now that its height has grown since the scroll view was
    // created.
    scrollView_->setContainer(container_.get());
}

void LevelsMapLayer::FillLevelsPlaceDictionary(float scale) {
    points_.clear();
    for (const eng::Vec2& place : kLevelPlaces)
        points_.push_back(eng::Vec2((place.x + kPlaceOffset.x) * scale, (place.y + kPlaceOffset.y) * scale));
}

// Computes a record per level without building its button. One template button for level 0 is
// measured, and its size and scale serve for all records, locked ones included.
void LevelsMapLayer::setUpLevelButtons(float scale) {
    const int greatest = greatestLevel();
    records_.clear();
    buttons_.assign(static_cast<size_t>(std::max(0, levelCount_)), nullptr);
    builtButtons_ = 0;
    if (levelCount_ <= 0)
        return;
    eng::RefPtr<DefaultRezedoMenuItem> templ(GetMenuItemForLevel(0, greatest, 1.5f * scale));
    const eng::Rect box = templ.get() ? templ->getBoundingBox() : eng::Rect(0.f, 0.f, 1.f, 1.f);
    const float scaleX = templ.get() ? templ->getScaleX() : 1.f;
    const float scaleY = templ.get() ? templ->getScaleY() : 1.f;
    const float height = container_->getContentSize().height;
    const float trail = static_cast<float>(SharedMembers::getInstance()->mapTrailHeight) * sectionScale_;
    records_.reserve(static_cast<size_t>(levelCount_));
    for (int i = 0; i < levelCount_; ++i) {
        LevelMeta record;
        const eng::Vec2& p = points_[static_cast<size_t>(i % kLevelsPerSection)];
        const int section = i / kLevelsPerSection;
        record.posX = static_cast<int>(box.size.width / 2 + p.x);
        // Section 0 lies at the bottom, so the most trail heights are subtracted for it. With
        // height 6300, 3 sections and a trail of 2000, level 0 starts from 6300 - 4000 = 2300,
        // then goes down by p.y and half a button.
        record.posY =
            static_cast<int>(height - box.size.height / 2 - trail * (sectionCount_ - 1 - section) - p.y);
        record.rect = eng::Rect(static_cast<float>(record.posX), static_cast<float>(record.posY),
                                box.size.width, box.size.height);
        record.scaleX = scaleX;
        record.scaleY = scaleY;
        record.locked = i > greatest;
        record.unlocked = !record.locked;
        record.index = i;
        record.number = i + 1;
        record.frame = GetLevelButtonSprite(i + 1);
        records_.push_back(std::move(record));
    }
    buttonSize_ = records_.front().rect.size.width;
}

// Twenty levels share a colour and the sixteen colours repeat: numbers 1 to 20 give plinvar1.png,
// 21 gives plinvar2.png and 321 is back at plinvar1.png. If a frame isn't in the cache, the number
// moves on until the next colour: 25 without plinvar2.png reaches 41 and tries plinvar3.png.
std::string LevelsMapLayer::GetLevelButtonSprite(int number) {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // One full cycle of the colours at most; a set without any coloured frame gets the plain one.
    for (int tries = 0; tries < kColourCount * kLevelsPerColour; ++tries, ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "plinvar%d.png",
                      ((number - 1) / kLevelsPerColour) % kColourCount + 1);
        if (frames->getSpriteFrameByName(name))
            return name;
    }
    return kOpenButton;
}

DefaultRezedoMenuItem* LevelsMapLayer::GetMenuItemForLevel(int index, int greatest, float scale) {
    const bool locked = index > greatest;
    eng::SpriteFrame* frame = wholeFrame(locked ? kLockedButton : kOpenButton);
    if (!frame)
        return nullptr;
    // Makes an open button 95 and a locked one 90 units wide at scale 1. With scale 1.5 an open
    // button gets 95 / 202 * 1.5, about 0.705, and is 142.5 wide.
    const float s = (locked ? 90.f : 95.f) / frame->getRect().size.width * scale;
    DefaultRezedoMenuItem* button = DefaultRezedoMenuItem::menuWithFileImageFramesWithText(
        frame, frame, s, s, [this](eng::Ref* sender) { LevelClicked(sender); }, false, numberText(index + 1),
        kButtonFont, eng::Color3B::WHITE);
    if (!button)
        return nullptr;
    button->setEnabled(!locked);
    placeNumberLabel(button);
    button->setTag(index + 1);
    return button;
}

// Returns the button already built for this level, or a new one that the caller must store in
// buttons_ and add to a menu; attachBand does both. Null means an index out of range or a failed
// image or button.
DefaultRezedoMenuItem* LevelsMapLayer::GetMenuByData(const LevelMeta& record) {
    if (record.index < 0 || record.index >= static_cast<int>(buttons_.size()))
        return nullptr;
    if (DefaultRezedoMenuItem* built = buttons_[static_cast<size_t>(record.index)])
        return built;
    // Reads unlocked and not locked, because setButtonDataActive changes only unlocked. A level
    // opened before its button exists is therefore built open.
    const bool locked = !record.unlocked;
    eng::SpriteFrame* frame = wholeFrame(locked ? kLockedButton : kOpenButton);
    if (!frame)
        return nullptr;
    DefaultRezedoMenuItem* button = DefaultRezedoMenuItem::menuWithFileImageFramesWithText(
        frame, frame, record.scaleX, record.scaleY, [this](eng::Ref* sender) { LevelClicked(sender); }, false,
        numberText(record.number), kButtonFont, eng::Color3B::WHITE);
    if (!button)
        return nullptr;
    button->setEnabled(!locked);
    button->setPosition(static_cast<float>(record.posX), static_cast<float>(record.posY));
    button->setTag(record.number);
    placeNumberLabel(button);
    return button;
}

DefaultRezedoMenuItem* LevelsMapLayer::getLevelButton(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<size_t>(index)]
                                                                   : nullptr;
}

// Adds only the stars that are missing, so it can be called again after a better result. Places
// are offsets from the button, multiplied by its scale: at scale 0.7 the first star sits 42.7 to
// the left and 59.5 up.
void LevelsMapLayer::repositionStars(eng::Node* button, eng::SpriteBatchNode* batch, int index) {
    const int stars = SharedMembers::getInstance()->GetLevelsStars(index);
    if (stars < 1 || !button || !batch)
        return;
    struct StarPlace {
        float dx, dy, rotation;
        int z;
    };
    static const StarPlace kPlaces[3] = {
        {-61.f, 85.f, -25.f, 1}, {0.f, 105.f, 0.f, 2}, {61.f, 85.f, 25.f, 1}};
    const eng::Vec2 p = button->getPosition();
    const float s = button->getScaleX();
    for (int k = 1; k <= 3 && k <= stars; ++k) {
        // Ten tags per level keep the stars of different levels apart: the second star of index 7
        // gets 100072.
        const int tag = 10 * index + kStarTagBase + k;
        if (batch->getChildByTag(tag))
            continue;
        eng::Sprite* star = eng::Sprite::create(SharedFiles::getInstance()->GetLevelStarImage());
        if (!star)
            return;
        const StarPlace& place = kPlaces[k - 1];
        star->setScale(s * 0.85f);
        star->setPosition(p.x + s * place.dx, p.y + s * place.dy);
        star->setRotation(place.rotation);
        batch->addChild(star, place.z, tag);
    }
}

// Turns an existing button into an open one. A level whose button hasn't been built is left alone,
// so its record must be opened through setButtonDataActive instead.
void LevelsMapLayer::UpdateMenuItemForLevel(int index) {
    DefaultRezedoMenuItem* button = getLevelButton(index);
    if (!button)
        return;
    eng::SpriteFrame* frame = wholeFrame(kOpenButton);
    if (!frame)
        return;
    button->changeImageFramesAndText(frame, frame, button->getBaseScaleX(), button->getBaseScaleY(), false,
                                     numberText(index + 1));
    button->setEnabled(true);
    // The label stays the same node with its new text: only its place is set again.
    if (eng::Node* label = button->getChildByTag(DefaultRezedoMenuItem::LABEL_TAG))
        label->setPosition(0.5f * kButtonFrameSize, 0.5f * kButtonFrameSize);
    repositionStars(button, starBatch_, index);
}

// An index outside the records is clamped, so it opens the nearest end of the map. A button that
// already exists doesn't change.
void LevelsMapLayer::setButtonDataActive(int index) {
    if (records_.empty())
        return;
    index = std::clamp(index, 0, static_cast<int>(records_.size()) - 1);
    records_[static_cast<size_t>(index)].unlocked = true;
}

void LevelsMapLayer::scrollViewDidScroll(eng::extension::ScrollView* view) {
    onMapScrolled(view);
}

void LevelsMapLayer::onMapScrolled(eng::extension::ScrollView* view) {
    if (bands_.empty())
        return;
    hideDeadline_ = eng::Clock::nowSeconds();
    // A null view refreshes the bands without hiding the menu or asking for its return.
    if (view) {
        if (!menuReturnBlocked_)
            showPending_ = true;
        HideMenu();
    }
    for (LazyNodeMap* section : sections_)
        if (!section->isLoaded())
            section->forceLoad();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // The container moves down as the player climbs, so its negated y is the screen's lower edge
    // in container coordinates: a position of -2500.7 gives 2500.
    const eng::Rect screen(0.f, std::trunc(-container_->getPositionY()), visible.width, visible.height);
    const int n = static_cast<int>(bands_.size());
    for (int k = 0; k < n; ++k) {
        Band& band = bands_[static_cast<size_t>(k)];
        // Extends the band downwards by 30 percent of its height while the top stays: a band from
        // 2000 to 4000 counts from 1400.
        eng::Rect grown = band.rect;
        grown.origin.y -= 0.3f * grown.size.height;
        grown.size.height *= 1.3f;
        // Testing the neighbours' rects keeps one band ready on either side of the screen. At the
        // ends of the list the band stands in for its missing neighbour.
        const eng::Rect& above = bands_[static_cast<size_t>(k + 1 < n ? k + 1 : k)].rect;
        const eng::Rect& below = bands_[static_cast<size_t>(k < 2 ? 0 : k - 1)].rect;
        const bool near =
            screen.intersectsRect(grown) || screen.intersectsRect(above) || screen.intersectsRect(below);
        if (near) {
            if (!band.node->getParent())
                attachBand(k);
            if (friendsLoaded_)
                addFriendStacks(k);
        } else if (band.attached) {
            band.attached = false;
            // The band holds its own reference to the node, so the node and its buttons outlive
            // the removal and can be added again.
            band.node->removeFromParentAndCleanup(false);
        }
    }
}

// Expects a band node without a parent. The first visit builds the buttons; later visits find them
// still in the menu and skip them, so stars and coins are handled only for buttons added in this
// call.
void LevelsMapLayer::attachBand(int k) {
    Band& band = bands_[static_cast<size_t>(k)];
    band.attached = true;
    container_->addChild(band.node.get(), band.node->getLocalZOrder());
    eng::Node* menu = band.node->getChildByTag(kBandMenuTag);
    justBuilt_.clear();
    for (int r : band.levels) {
        DefaultRezedoMenuItem* button = GetMenuByData(records_[static_cast<size_t>(r)]);
        if (!button || button->getParent())
            continue;
        // Records are stored in level order, so a record's position in records_ is also its index
        // in buttons_.
        if (!buttons_[static_cast<size_t>(r)]) {
            buttons_[static_cast<size_t>(r)] = button;
            ++builtButtons_;
        }
        menu->addChild(button);
        repositionStars(button, starBatch_, r);
        justBuilt_.push_back(r);
    }
    updateCoinsOnMap(justBuilt_);
}

// Stricter than onMapScrolled: bands kept only as neighbours are detached too, and the matching
// trail sections are released. The last band is never dropped here. The next scroll event loads
// released sections and attaches nearby bands again.
void LevelsMapLayer::updateActiveNodes(float /*dt*/) {
    if (bands_.empty())
        return;
    const int sections = std::max(1, sectionCount_);
    const float bandHeight =
        (container_->getContentSize().height - cloudsHeight()) / static_cast<float>(sections);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const eng::Rect screen(0.f, std::trunc(-container_->getPositionY()), visible.width, visible.height);
    const int n = static_cast<int>(bands_.size());
    for (int k = 0; k + 1 < n; ++k) {
        const eng::Rect rect(0.f, bandHeight * static_cast<float>(k), visible.width,
                             bands_[static_cast<size_t>(k)].rect.size.height);
        if (rect.intersectsRect(screen))
            continue;
        Band& band = bands_[static_cast<size_t>(k)];
        if (band.node->getParent()) {
            band.node->removeFromParentAndCleanup(false);
            band.attached = false;
        }
        if (static_cast<size_t>(k) < sections_.size())
            sections_[static_cast<size_t>(k)]->releaseViewLoad();
    }
}

bool LevelsMapLayer::isBandAttached(int band) const {
    return band >= 0 && band < static_cast<int>(bands_.size()) && bands_[static_cast<size_t>(band)].attached;
}

eng::Node* LevelsMapLayer::getBandNode(int band) const {
    return band >= 0 && band < static_cast<int>(bands_.size()) ? bands_[static_cast<size_t>(band)].node.get()
                                                               : nullptr;
}

// Gives the point one and a half button sizes above the level's recorded position, for square
// buttons. Subtracting the clouds restores the height the records were computed from. An index off
// the map is clamped, and without records the result is the origin.
eng::Vec2 LevelsMapLayer::GetHatPos(int index) const {
    if (records_.empty() || points_.empty())
        return eng::Vec2();
    index = std::clamp(index, 0, levelCount_ - 1);
    const eng::Vec2& p = points_[static_cast<size_t>(index % kLevelsPerSection)];
    const int section = index / kLevelsPerSection;
    const float height = container_->getContentSize().height - cloudsHeight();
    const float trail = static_cast<float>(SharedMembers::getInstance()->mapTrailHeight) * sectionScale_;
    return eng::Vec2(p.x + buttonSize_ / 2,
                     height - trail * static_cast<float>(sectionCount_ - 1 - section) - p.y + buttonSize_);
}

// Needs marker_ to exist; setUpHatWithBear creates it before calling.
void LevelsMapLayer::SetHatPos(int index) {
    const eng::Vec2 at = GetHatPos(index);
    // The bob moves from where each of its steps starts: it starts again from the new place.
    marker_->stopAllActions();
    marker_->setPosition(at.x, at.y - 0.9f * marker_->getBoundingBox().size.height);
    // The four moves add up to zero, so the marker swings 3 units either way every 1.6 seconds
    // without drifting.
    marker_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveBy::create(0.4f, eng::Vec2(0.f, -3.f)), eng::MoveBy::create(0.4f, eng::Vec2(0.f, 3.f)),
         eng::MoveBy::create(0.4f, eng::Vec2(0.f, 3.f)), eng::MoveBy::create(0.4f, eng::Vec2(0.f, -3.f))})));
    if (aura_.get())
        aura_->setPosition(at.x, at.y - 1.5f * buttonSize_);
}

void LevelsMapLayer::setUpHatWithBear(float /*dt*/, bool recentre) {
    if (records_.empty())
        return;
    SharedMembers* members = SharedMembers::getInstance();
    if (!marker_) {
        marker_ = eng::Sprite::create(SharedFiles::getInstance()->GetBearInHatImage());
        if (!marker_)
            return;
        marker_->setScale(0.6f * buttonSize_ / marker_->getContentSize().width);
        container_->addChild(marker_, 1001);
    }
    // The last played level wins if there is one. Otherwise the first build or a recentre takes
    // the furthest open level, and later calls take the current level, less one to make it an
    // index.
    int level;
    if (members->lastPlayedLevel >= 0)
        level = members->lastPlayedLevel;
    else if (!mapBuilt_ || recentre)
        level = greatestLevel();
    else
        level = std::max(0, LevelsFactory::getInstance()->GetCurrentLevel() - 1);
    markerLevel_ = std::clamp(level, 0, levelCount_ - 1);
    SetHatPos(markerLevel_);

    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const float markerY =
        recentre ? marker_->getPositionY() : GetHatPos(LevelsFactory::getInstance()->GetCurrentLevel() - 1).y;
    const float height = container_->getContentSize().height - cloudsHeight();
    // Centres the marker on the screen, but stops where the levels end below the clouds. With a
    // visible height of 1000 and a map of 6000, a marker at 3000 gives -2500, and one at 5800
    // gives -5000 and not -5300.
    const float offset = std::max(visible.height / 2 - markerY, -(height - visible.height));
    // A negative target is applied only if it lies further up the map: from -3000 a target of
    // -2500 leaves the view where it is.
    if (offset >= 0.f || offset < container_->getPositionY())
        scrollView_->setContentOffset(eng::Vec2(0.f, offset), false);
}

// Needs the marker, whose width sets the aura's scale. The aura is created once, and later calls
// only move it to the furthest open level.
void LevelsMapLayer::setLevelAura() {
    if (records_.empty() || !marker_)
        return;
    if (!aura_.get()) {
        eng::Sprite* aura = eng::Sprite::create(kAuraImage);
        if (!aura)
            return;
        aura_.reset(aura);
        const float base = 0.6f * buttonSize_ / marker_->getContentSize().width;
        aura->setScale(base);
        container_->addChild(aura);
        // The value base is both a scale and a duration in seconds. At 0.3 the aura doubles and
        // fades out in 0.3 seconds, waits 0.15, and the two zero-length actions restore it for the
        // next round.
        aura->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::Spawn::create({eng::ScaleTo::create(base, 2 * base), eng::FadeTo::create(base, 0)}),
             eng::DelayTime::create(base / 2), eng::ScaleTo::create(0.f, base),
             eng::FadeTo::create(0.f, 255)})));
    }
    const eng::Vec2 at = GetHatPos(greatestLevel());
    aura_->setPosition(at.x, at.y - 1.5f * buttonSize_);
}

void LevelsMapLayer::scrollToSpecificLevel(int level, bool force) {
    if (!scrollView_)
        return;
    const int sections = std::max(1, sectionCount_);
    const float levelHeight = (container_->getContentSize().height - cloudsHeight()) /
                              static_cast<float>(sections) / static_cast<float>(kLevelsPerSection);
    // Levels up to 4 show the bottom of the map. With 150 units per level, level 10 gives -900.
    const float target = -static_cast<float>(std::max(level, 4) - 4) * levelHeight;
    // Unless forced, a move of one level height or less is skipped, so the view doesn't jump for
    // small differences.
    if (force || std::fabs(target - scrollView_->getContentOffset().y) > levelHeight)
        scrollView_->setContentOffset(eng::Vec2(0.f, target), false);
}

void LevelsMapLayer::updateCoinsOnMap(const std::vector<int>& levels) {
    int found = eng::UserDefault::getInstance()->getIntegerForKey("last_level_found_coins", 0);
    // Levels below the furthest open one count as collected even if the stored value lags: with 5
    // stored and a furthest level of 9, coins start at level 9.
    found = std::max(found, greatestLevel() - 1);
    for (int level : levels) {
        if (level <= found || !coinLevels_.count(level) || coinSprites_.count(level))
            continue;
        eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName(kCoinFrame);
        if (!coin)
            return;
        coin->setBlendFunc(eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
        container_->addChild(coin, 999);
        coinSprites_[level] = coin;
        placeCoin(level, coin);
    }
}

void LevelsMapLayer::placeCoin(int level, eng::Sprite* coin) {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // The bounce is a relative move, so an old one must end before the coin is placed again.
    coin->stopAllActions();
    coin->setScale(0.05f * visible.width / coin->getContentSize().width);
    // Must be read after the scale is set, since the position and the bounce height both depend on
    // the scaled size.
    const float height = coin->getBoundingBox().size.height;
    const eng::Vec2 at = GetHatPos(level);
    coin->setPosition(at.x, at.y - 1.9f * height);
    std::vector<eng::SpriteFrame*> frames;
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    for (int i = 0; i < kCoinFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "coin_map_idle_%02d.png", i);
        if (eng::SpriteFrame* frame = cache->getSpriteFrameByName(name))
            frames.push_back(frame);
    }
    std::vector<eng::FiniteTimeAction*> parts;
    if (!frames.empty())
        parts.push_back(eng::Animate::create(eng::Animation::create(frames, kCoinFrameSeconds)));
    // The bounce lasts 0.459 + 0.748 = 1.207 seconds, the same as 71 frames of 0.017, so both
    // parts end together and the loop has no pause. Frames missing from the cache shorten only the
    // picture animation.
    parts.push_back(eng::Sequence::create(
        {eng::EaseInOut::create(eng::MoveBy::create(0.459f, eng::Vec2(0.f, 0.64f * height)), 0.5f),
         eng::EaseInOut::create(eng::MoveBy::create(0.748f, eng::Vec2(0.f, -0.64f * height)), 0.5f)}));
    coin->runAction(eng::RepeatForever::create(eng::Spawn::create(parts)));
}

// Compares with the stored value alone and hides collected coins without removing them, so the
// entries in coinSprites_ stay and updateCoinsOnMap won't create a second sprite for the same
// level.
void LevelsMapLayer::refreshCoinsOnMap() {
    const int found = eng::UserDefault::getInstance()->getIntegerForKey("last_level_found_coins", 0);
    for (auto& [level, coin] : coinSprites_) {
        coin->setVisible(level > found);
        if (level > found)
            placeCoin(level, coin);
    }
}

eng::Sprite* LevelsMapLayer::getCoinSprite(int level) const {
    auto it = coinSprites_.find(level);
    return it == coinSprites_.end() ? nullptr : it->second;
}

}  // namespace puzzle
