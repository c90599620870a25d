/*
 * Scales, anchors and positions the nodes of the menu and level screens, and works out the ball
 * width that fits the board. A typical placement checks its nodes with present(), copies what it
 * needs from the reference node's box, then gives place() a scale and a function that returns the
 * position. The reference must already be in place when a node is laid out against it, because its
 * box is read once and later moves are not followed. Ball size, rows and columns come from the
 * shared classic members, and GetBallWidth() may raise the row count there, which
 * PositionLevelsGameBG() then reads.
 */
#include "classic/ITestResPositioner.h"

#include "board/SharedMembers.h"
#include "classic/SharedMembers.h"
#include "economy/MediationManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/menu/Menu.h"
#include "engine/ui/menu/MenuItemSprite.h"

namespace classic {
namespace {

// Anchors as fractions of the node's size, with y growing upwards: the chosen point of the node is
// what lands on the computed position.
const eng::Vec2 kCentre(0.5f, 0.5f);
const eng::Vec2 kMidTop(0.5f, 1.f);
const eng::Vec2 kMidBottom(0.5f, 0.f);

// A layout step needs its node (and reference); a missing one is logged and nothing changes.
bool present(const eng::Node* node, const char* operation) {
    if (node)
        return true;
    ENG_LOGW("classic", "%s: no node to place", operation);
    return false;
}

// target / size, 1 for a node without that size.
float ratio(float target, float size) {
    // A 1280 wide picture on a 640 wide view gives 0.5. The test keeps a node with a zero content
    // size from causing a division by zero.
    return size > 0.f ? target / size : 1.f;
}

// The window's width, read anew on each call; visibleWidth is a separate value held by the
// positioner.
float winWidth() {
    return eng::Director::getInstance()->getWinSize().width;
}

float bannerHeight() {
    return static_cast<float>(MediationManager::getInstance()->getBannerHeight(false));
}

// Reads the puzzle namespace's singleton. The unqualified SharedMembers used elsewhere in this
// file is the classic one, a different object, so the qualifier matters.
bool puzzleModeSet() {
    return puzzle::SharedMembers::getInstance()->gameMode != 0;
}

// Read at each call, so a node placed before ballSize changes keeps its old layout until it is
// placed again.
float diameter() {
    return SharedMembers::getInstance()->ballSize;
}

// A box's origin is its lower left corner, so the sum is the y of its upper edge.
float top(const eng::Rect& box) {
    return box.origin.y + box.size.height;
}

// The placed node's scale, then its anchor (kept when null), then its position from `at`, which
// may read the scaled node's bounding box.
template <class At>
void place(eng::Node* node, float scaleX, float scaleY, const eng::Vec2* anchor, At at) {
    // The scale has to come first, because the box handed to `at` must have the final size. That
    // box still has the origin of the old position, so the functions passed in use only its size.
    node->setScale(scaleX, scaleY);
    if (anchor)
        node->setAnchorPoint(*anchor);
    node->setPosition(at(node->getBoundingBox()));
}

// Shorthand for one scale on both axes and an anchor that is always set; the beams call the longer
// form to keep their own anchor.
template <class At>
void place(eng::Node* node, float scale, const eng::Vec2& anchor, At at) {
    place(node, scale, scale, &anchor, at);
}

// A boost cell `widths` reference widths to the right, its y from its own height.
void placeCellAfter(eng::Node* node, eng::Node* ref, float widths, const char* operation) {
    // The checks stop at the first missing node, so one warning is logged even when both are null.
    if (!present(node, operation) || !present(ref, operation))
        return;
    const eng::Rect refBox = ref->getBoundingBox();
    // Only the reference's width counts, not its x. With both cells 50 wide, `widths` 1.2 puts the
    // centre at 60 + 25 = 85 and the left edge at 60; `widths` 3 puts the left edge at 150. Both
    // lower edges line up.
    place(node, ref->getScale(), kCentre, [refBox, widths](const eng::Rect& box) {
        return eng::Vec2(refBox.size.width * widths + box.size.width * 0.5f,
                         refBox.origin.y + box.size.height * 0.5f);
    });
}

}  // namespace

// Scales linearly from 23 at a width of 320; a width of 480 gives 34.5.
float ITestResPositioner::GetMenuButtonFontSize() const {
    return visibleWidth * 23.f / 320.f;
}

float ITestResPositioner::GetBallWidth(bool fitHeight, eng::Node* bottom) const {
    SharedMembers* members = SharedMembers::getInstance();
    const bool modeSet = puzzleModeSet();
    const float k = modeSet ? 1.f : 0.85f;
    const float widthFit = winWidth() / (k * members->columnsCount + 2.f);
    // Written as a negation so that NaN returns here too. The loop below needs a positive width
    // fit, since the height fit shrinks towards zero as rows are added but would not drop below
    // it.
    if (!fitHeight || !(widthFit > 0.f))
        return widthFit;
    const float b = bottom ? bottom->getPosition().y : bannerHeight();
    const float c = modeSet ? 2.f : -1.3f;
    // Example for game mode 0 with 11 columns, a 320 x 480 view and b = 0: the width fit is 320 /
    // 11.35 = 28.2. At 21 rows the height fit is 480 / 16.55 = 29.0, too large; at 22 rows it is
    // 480 / 17.4 = 27.6 and is returned.
    for (;;) {
        const float rows = k * members->rowsCount + c;
        // Too few rows for any height (a non-positive divisor) never fit: they grow like rows
        // that are too large.
        const float heightFit = (visibleHeight - b) / rows;
        if (rows > 0.f && heightFit <= widthFit)
            return heightFit;
        if (modeSet)
            return widthFit;
        // The raised count stays in the shared members after the return, so the board's rows
        // change with the ball width, and a later call starts from the new count. Nothing here
        // lowers it again.
        ++members->rowsCount;
    }
}

// --- The menu screen ------------------------------------------------------------------------------

void ITestResPositioner::PositionHelloWorldSceneCloseButton(eng::Node* node) const {
    if (!present(node, "PositionHelloWorldSceneCloseButton"))
        return;
    const eng::Size& size = node->getContentSize();
    // Uses the unscaled content size and leaves the anchor alone: an unscaled node with a centred
    // anchor ends up flush with the lower right corner of the visible area.
    node->setPosition(originX + visibleWidth - size.width / 2, originY + size.height / 2);
}

// Shares its layout with the level screen, so a change to PositionLevelsTop() moves the menu's sky
// and clouds as well.
void ITestResPositioner::PositionMenuSky(eng::Node* node) const {
    PositionLevelsTop(node);
}

void ITestResPositioner::PositionMenuGrey(eng::Node* node) const {
    PositionLevelsInGameBottom(node);
}

void ITestResPositioner::PositionMenuSkyClouds(eng::Node* node) const {
    PositionLevelsTop(node);
}

void ITestResPositioner::PositionMenuSkyClouds2(eng::Node* node) const {
    if (!present(node, "PositionMenuSkyClouds2"))
        return;
    // One full view width to the right of where PositionMenuSkyClouds() puts its node. On a 320
    // wide view that one covers x 0 to 320 and this one 320 to 640, so the two join edge to edge.
    place(node, ratio(visibleWidth, node->getContentSize().width), kMidTop,
          [this](const eng::Rect&) { return eng::Vec2(visibleWidth * 1.5f, visibleHeight); });
}

void ITestResPositioner::PositionMenuButtom(eng::Node* node) const {
    PositionLevelsInGameBottom(node);
}

void ITestResPositioner::PositionMenuMiddle(eng::Node* node) const {
    if (!present(node, "PositionMenuMiddle"))
        return;
    // The centre sits at 5/9 of the height: 500 on a 900 high view.
    place(node, ratio(visibleWidth, node->getContentSize().width), kCentre, [this](const eng::Rect&) {
        return eng::Vec2(visibleWidth / 2, visibleHeight / 2 + visibleHeight / 18);
    });
}

void ITestResPositioner::PositionMenuBaloon(eng::Sprite* sprite, float scale) const {
    eng::Node* node = sprite;
    if (!present(node, "PositionMenuBaloon"))
        return;
    place(node, scale, kCentre,
          [this](const eng::Rect&) { return eng::Vec2(visibleWidth / 2 * 0.9f, visibleHeight * 0.85f); });
}

void ITestResPositioner::PositionMenuSpin1(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionMenuSpin1") || !present(ref, "PositionMenuSpin1"))
        return;
    node->setAnchorPoint(kCentre);
    const eng::Size& size = ref->getContentSize();
    // Fractions of the reference's unscaled content size, which makes this a point in the
    // reference's own space: the node has to be its child to land on the right spot. A 1024 wide
    // reference gives x = 818. The node's scale is left as it was.
    node->setPosition(size.width * 0.7988281f, size.height * 0.8053786f);
}

void ITestResPositioner::PositionMenuSpin2(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionMenuSpin2") || !present(ref, "PositionMenuSpin2"))
        return;
    node->setAnchorPoint(kCentre);
    const eng::Size& size = ref->getContentSize();
    node->setPosition(size.width * 0.90625f, size.height * 0.8379335f);
}

// --- The level screen -----------------------------------------------------------------------------

void ITestResPositioner::PositionLevelBackground(eng::Node* node) const {
    // Moves the node only; its scale and anchor stay as the caller set them.
    if (present(node, "PositionLevelBackground"))
        node->setPosition(visibleWidth / 2, visibleHeight / 2);
}

void ITestResPositioner::PositionLevelsTop(eng::Node* node) const {
    if (!present(node, "PositionLevelsTop"))
        return;
    // Fits the width and hangs the node from the top edge. The height follows from the same scale,
    // so the picture keeps its proportions.
    place(node, ratio(visibleWidth, node->getContentSize().width), kMidTop,
          [this](const eng::Rect&) { return eng::Vec2(visibleWidth / 2, visibleHeight); });
}

void ITestResPositioner::PositionLevelsTopVilon(eng::Node* node) const {
    PositionLevelsTop(node);
}

void ITestResPositioner::PositionLevelsBottom(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsBottom") || !present(ref, "PositionLevelsBottom"))
        return;
    // Takes the reference's height as the y, not its upper edge, so the node stands on the
    // reference only when that one starts at y 0, as PositionLevelsInGameBottom() leaves it.
    const float y = ref->getBoundingBox().size.height;
    place(node, ratio(visibleWidth, node->getContentSize().width), kMidBottom,
          [this, y](const eng::Rect&) { return eng::Vec2(visibleWidth / 2, y); });
}

void ITestResPositioner::PositionLevelsInGameBottom(eng::Node* node) const {
    if (!present(node, "PositionLevelsInGameBottom"))
        return;
    place(node, ratio(visibleWidth, node->getContentSize().width), kMidBottom,
          [this](const eng::Rect&) { return eng::Vec2(visibleWidth / 2, 0.f); });
}

void ITestResPositioner::PositionLevelsCannonBack(eng::Node* node) const {
    if (!present(node, "PositionLevelsCannonBack"))
        return;
    // One sixth of the view's width, standing on the bottom edge.
    place(node, ratio(visibleWidth, node->getContentSize().width) / 6, kMidBottom,
          [this](const eng::Rect&) { return eng::Vec2(visibleWidth / 2, 0.f); });
}

void ITestResPositioner::PositionLevelsCannonFront(eng::Node* node) const {
    if (!present(node, "PositionLevelsCannonFront"))
        return;
    place(node, ratio(winWidth(), node->getContentSize().width) / 10, kCentre, [this](const eng::Rect& box) {
        // With a height of 50 the centre is at 25 when the puzzle mode is set, which puts the
        // lower edge at 0. Otherwise it is at 40, lifting the lower edge to 15. The banner's
        // height is added on top of either.
        float y = box.size.height * (puzzleModeSet() ? 0.5f : 0.8f);
        if (SharedMembers::getInstance()->bannerFlag)
            y += bannerHeight();
        return eng::Vec2(visibleWidth / 2, y);
    });
}

void ITestResPositioner::PositionLevelsCannonMiddle(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsCannonMiddle") || !present(ref, "PositionLevelsCannonMiddle"))
        return;
    const float refHeight = ref->getBoundingBox().size.height;
    // Sized by height to three ball diameters. With a diameter of 28 it is 84 high and its centre
    // is 10.5 above the reference's height, so 31.5 of it reaches below that line.
    place(node, ratio(diameter() * 3, node->getContentSize().height), kCentre,
          [this, refHeight](const eng::Rect& box) {
              return eng::Vec2(visibleWidth / 2, refHeight + box.size.height * 0.125f);
          });
}

void ITestResPositioner::PositionLevelsGameBG(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsGameBG") || !present(ref, "PositionLevelsGameBG"))
        return;
    const SharedMembers* members = SharedMembers::getInstance();
    const float d = members->ballSize;
    const eng::Size& size = node->getContentSize();
    const float y = ref->getPosition().y;
    // The axes are scaled separately so the picture covers the board whatever its proportions. For
    // 11 columns, 22 rows and a diameter of 28 it becomes 11.6 x 28 = 324.8 wide and 21.2 x 28 =
    // 593.6 high, standing on the reference's position.
    place(node, ratio((members->columnsCount + 0.6f) * d, size.width),
          ratio(d * (members->rowsCount - 1) + d * 0.2f, size.height), &kMidBottom,
          [this, y](const eng::Rect&) { return eng::Vec2(visibleWidth / 2, y); });
}

void ITestResPositioner::PositionLevelsGoldTop(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsGoldTop") || !present(ref, "PositionLevelsGoldTop"))
        return;
    const eng::Rect refBox = ref->getBoundingBox();
    place(node, ratio(visibleWidth, node->getContentSize().width), kCentre,
          [this, refBox](const eng::Rect& box) {
              // Brings the upper edges of both nodes to the same height.
              return eng::Vec2(visibleWidth / 2, top(refBox) - box.size.height * 0.5f);
          });
}

void ITestResPositioner::PositionLevelsGoldBottom(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsGoldBottom") || !present(ref, "PositionLevelsGoldBottom"))
        return;
    const eng::Rect refBox = ref->getBoundingBox();
    // A half turn on one axis alone mirrors the picture instead of rotating it. It is set before
    // place() so that the measured box already includes it.
    node->setRotationSkewX(180.f);
    place(node, ratio(visibleWidth, node->getContentSize().width), kCentre,
          [this, refBox](const eng::Rect& box) {
              // Leaves a quarter of the node's height below the reference's lower edge.
              return eng::Vec2(visibleWidth / 2, refBox.origin.y + box.size.height * 0.25f);
          });
}

void ITestResPositioner::PositionLevelsLeftBeam(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsLeftBeam") || !present(ref, "PositionLevelsLeftBeam"))
        return;
    const eng::Rect refBox = ref->getBoundingBox();
    const float scale = ratio(refBox.size.height * 0.9f, node->getContentSize().height);
    // The null anchor keeps the node's own, so whatever point that is meets the middle of the
    // reference's left edge.
    place(node, scale, scale, nullptr, [refBox](const eng::Rect&) {
        return eng::Vec2(refBox.origin.x, refBox.origin.y + refBox.size.height * 0.5f);
    });
}

void ITestResPositioner::PositionLevelsRightBeam(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsRightBeam") || !present(ref, "PositionLevelsRightBeam"))
        return;
    const eng::Rect refBox = ref->getBoundingBox();
    const float scale = ratio(refBox.size.height * 0.9f, node->getContentSize().height);
    // Mirrored, unlike the left beam, and tied to the right edge; the 90 % height rule is the same
    // and has to change in both.
    node->setRotationSkewY(180.f);
    place(node, scale, scale, nullptr, [refBox](const eng::Rect&) {
        return eng::Vec2(refBox.origin.x + refBox.size.width, refBox.origin.y + refBox.size.height * 0.5f);
    });
}

void ITestResPositioner::PositionLevelsBear(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsBear") || !present(ref, "PositionLevelsBear"))
        return;
    const float refWidth = ref->getBoundingBox().size.width;
    // The reference gives the scale, doubled here, and the sideways shift. The y of half its own
    // height stands the node on the bottom edge.
    place(node, ref->getScale() * 2, kCentre, [this, refWidth](const eng::Rect& box) {
        return eng::Vec2(visibleWidth / 2 - refWidth * 0.25f, box.size.height * 0.5f);
    });
}

void ITestResPositioner::PositionLevelsGirrafe(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsGirrafe") || !present(ref, "PositionLevelsGirrafe"))
        return;
    place(node, ref->getScale() * 2, kCentre, [this](const eng::Rect& box) {
        return eng::Vec2(visibleWidth / 2 + box.size.width, box.size.height * 0.5f);
    });
}

void ITestResPositioner::PositionLevelsLifeBaloons(const std::vector<eng::Node*>& /*balloons*/,
                                                   eng::Node* /*ref*/) const {}

void ITestResPositioner::PositionLevelsBoostMenu(eng::Menu* menu, eng::Node* ref, float padding) const {
    if (!present(menu, "PositionLevelsBoostMenu") || !present(ref, "PositionLevelsBoostMenu"))
        return;
    menu->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    menu->setPosition(ref->getPosition());
    // The items side by side, centred on the menu's origin, `padding` x 0.125 apart.
    const float gap = padding * 0.125f;
    // Two items 60 wide with a padding of 80 have a gap of 10 and a total of 130. The row starts
    // at -65 and the positions become -35 and 35, which are the items' centres when their anchors
    // are centred.
    float width = 0.f;
    for (const eng::Node* item : menu->getChildren())
        width += item->getContentSize().width * item->getScaleX();
    // An empty menu is handled apart because size() is unsigned, and taking 1 from 0 would wrap to
    // a huge number of gaps.
    width += gap * (menu->getChildren().empty() ? 0.f : static_cast<float>(menu->getChildren().size() - 1));
    float x = -width / 2;
    for (eng::Node* item : menu->getChildren()) {
        const float itemWidth = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + itemWidth / 2, 0.f);
        x += itemWidth + gap;
    }
}

void ITestResPositioner::PositionLevelsBostsBack(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsBostsBack") || !present(ref, "PositionLevelsBostsBack"))
        return;
    const eng::Rect refBox = ref->getBoundingBox();
    place(node, ratio(visibleWidth, node->getContentSize().width), kCentre,
          [this, refBox](const eng::Rect& box) {
              // Puts the lower edge one ball diameter below the reference's upper edge, so the two
              // overlap by that much.
              return eng::Vec2(visibleWidth / 2, top(refBox) + box.size.height * 0.5f - diameter());
          });
}

void ITestResPositioner::PositionLevelsRopes1(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsRopes1") || !present(ref, "PositionLevelsRopes1"))
        return;
    const float refTop = top(ref->getBoundingBox());
    // Four times as high as the space between the reference and the top of the view. A space of
    // 100 gives a height of 400 that starts at the reference's upper edge and runs 300 past the
    // top. The reference must end below the top of the view, as that space sets the scale.
    place(node, ratio(visibleHeight - refTop, node->getContentSize().height) * 4, kCentre,
          [this, refTop](const eng::Rect& box) {
              return eng::Vec2(visibleWidth * 0.25f, refTop + box.size.height * 0.5f);
          });
}

void ITestResPositioner::PositionLevelsRopes2(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsRopes2") || !present(ref, "PositionLevelsRopes2"))
        return;
    // Takes scale and y from the first rope and then changes x alone, so the pair stays
    // symmetrical at 1/4 and 3/4 of the width. The checks above have to stay, since setPositionX()
    // runs on the node after the call.
    PositionLevelsRopes1(node, ref);
    node->setPositionX(visibleWidth * 0.75f);
}

void ITestResPositioner::PositionTopLights(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionTopLights") || !present(ref, "PositionTopLights"))
        return;
    const float refTop = top(ref->getBoundingBox());
    // Centred on the reference's upper edge, half above it and half below.
    place(node, ratio(visibleWidth, node->getContentSize().width), kCentre,
          [this, refTop](const eng::Rect&) { return eng::Vec2(visibleWidth / 2, refTop); });
}

void ITestResPositioner::PositionLevelsBostCell1(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsBostCell1") || !present(ref, "PositionLevelsBostCell1"))
        return;
    const eng::Rect refBox = ref->getBoundingBox();
    // The left edge touches x 0 and the node is centred vertically on the reference. The other two
    // cells go through placeCellAfter(), which lines up lower edges instead.
    place(node, ref->getScale(), kCentre, [refBox](const eng::Rect& box) {
        return eng::Vec2(box.size.width * 0.5f, refBox.origin.y + refBox.size.height * 0.5f);
    });
}

void ITestResPositioner::PositionLevelsBostCell2(eng::Node* node, eng::Node* ref) const {
    placeCellAfter(node, ref, 1.2f, "PositionLevelsBostCell2");
}

void ITestResPositioner::PositionLevelsBostCell3(eng::Node* node, eng::Node* ref) const {
    placeCellAfter(node, ref, 3.f, "PositionLevelsBostCell3");
}

void ITestResPositioner::PositionLevelsBostsDescTextCell(eng::Node* node, eng::Node* ref) const {
    if (!present(node, "PositionLevelsBostsDescTextCell") || !present(ref, "PositionLevelsBostsDescTextCell"))
        return;
    place(node, ref->getScale(), kCentre, [](const eng::Rect&) { return eng::Vec2(200.f, 400.f); });
}

}  // namespace classic
