/*
 * Checks a bubble's state, the look that follows from it, and the lists and counts its board keeps
 * about it. Most tests set a state through the bubble's setters, then read back the frame names of
 * its sprite and overlays and the board's lists. Bubbles come from two sources with different
 * ownership: those from makeBall are off the board and the test releases them, while those from
 * createBallAt belong to the TestBoard. Countdown and armour tests must install the managers
 * before using them. Sounds are checked through the calls the substitute host records.
 */
#include <functional>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "board/Ball.h"
#include "board/BallFixture.h"
#include "board/TrackableSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "host/substitute/SubstituteHost.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/TurnRezedoManager.h"

using puzzle::Ball;
using puzzle::BoardProtocol;

namespace {

// The class name under which the host records sound calls; tests look up its playSoundEffect calls
// to count them.
constexpr const char* kSound = "plinvaro/zirir/tools/NativeSound";

using BallList = const std::vector<Ball*>& (BoardProtocol::*)() const;

// One colour code with the frame name expected for each variant. A code with no separate half or
// colour-blind picture repeats its plain name, as 7 does with dark.png, and 42 shows that an
// unlisted code falls back to none.png.
struct FrameCase {
    int colour;
    const char* plain;
    const char* half;
    const char* colourBlind;
};

// Every colour code's frames in variants 0, 1 and 2.
const FrameCase kFrameCases[] = {
    {0, "none.png", "none.png", "none.png"},
    {1, "darkblue.png", "darkblue_half.png", "darkblue_cb.png"},
    {2, "pink.png", "pink_half.png", "pink_cb.png"},
    {3, "lightblue.png", "lightblue_half.png", "lightblue_cb.png"},
    {4, "yellow.png", "yellow_half.png", "yellow_cb.png"},
    {5, "green.png", "green_half.png", "green_cb.png"},
    {6, "red.png", "red_half.png", "red_cb.png"},
    {7, "dark.png", "dark.png", "dark.png"},
    {8, "multicolor.png", "multicolor.png", "multicolor.png"},
    {9, "diamond.png", "diamond.png", "diamond.png"},
    {10, "transparent.png", "transparent.png", "transparent.png"},
    {11, "transparent.png", "transparent.png", "transparent.png"},
    {12, "none.png", "none.png", "none.png"},
    {13, "cloud.png", "cloud.png", "cloud.png"},
    {995, "bucket_bomb.png", "bucket_bomb.png", "bucket_bomb.png"},
    {42, "none.png", "none.png", "none.png"},
};

// One bubble state as data: how to switch it on and off, which overlay it must bring up, and what
// that overlay shows. When part is not 0 the overlay holds several sprites, and frame names the
// one to look at; winged, for example, is checked on its closed wing.
struct StateCase {
    const char* name;
    std::function<void(Ball&)> set;
    std::function<void(Ball&)> clear;
    Ball::Overlay overlay;
    int part;  // 0: the overlay itself is the sprite
    const char* frame;
    int z;
    BallList list;  // null: the state keeps no board list
};

// Each row starts from a bubble of colour 1 and must undo itself completely through clear, because
// the next row runs on the same board and expects its list to hold just its own bubble.
const StateCase kStateCases[] = {
    {"ice", [](Ball& b) { b.SetIceLevel(1); }, [](Ball& b) { b.SetIceLevel(0); }, Ball::OVERLAY_ICE, 0,
     "warp.png", 8, &BoardProtocol::GetIceRezedos},
    {"slime", [](Ball& b) { b.SetIsSlime(true); }, [](Ball& b) { b.SetIsSlime(false); }, Ball::OVERLAY_SLIME,
     0, "slime.png", 10, nullptr},
    {"slime bomb", [](Ball& b) { b.SetIsSlimeBomb(true); }, [](Ball& b) { b.SetIsSlimeBomb(false); },
     Ball::OVERLAY_SLIME_BOMB, 0, "slime_bomb.png", 11, &BoardProtocol::GetSlimeBombRezedos},
    {"water", [](Ball& b) { b.SetSpreadingType(1); }, [](Ball& b) { b.SetSpreadingType(0); },
     Ball::OVERLAY_WATER, 0, "water.png", 12, &BoardProtocol::GetSpreadingRezedos},
    {"snow", [](Ball& b) { b.SetIsSnow(true); }, [](Ball& b) { b.SetIsSnow(false); }, Ball::OVERLAY_SNOW, 0,
     "ice_spread.png", 9, nullptr},
    {"fire", [](Ball& b) { b.SetIsCandy(true); }, [](Ball& b) { b.SetIsCandy(false); }, Ball::OVERLAY_FIRE, 0,
     "fire_overlay.png", 5, nullptr},
    {"winged", [](Ball& b) { b.SetIsGravity(true); }, [](Ball& b) { b.SetIsGravity(false); },
     Ball::OVERLAY_WINGS, Ball::PART_WING_CLOSED, "snitch_close.png", 4, &BoardProtocol::GetGravityRezedos},
    {"turret", [](Ball& b) { b.SetTurretRadius(2); }, [](Ball& b) { b.SetTurretRadius(0); },
     Ball::OVERLAY_EYE, 0, "laser_eye.png", 3, &BoardProtocol::GetTurretRezedos},
    {"colouring bomb", [](Ball& b) { b.SetIsColoringBomb(true); },
     [](Ball& b) { b.SetIsColoringBomb(false); }, Ball::OVERLAY_COLOR_BOMB, Ball::PART_COLOR_BOMB_BASE,
     "color_bomb.png", 7, &BoardProtocol::GetColorBombRezedos},
    {"randomiser", [](Ball& b) { b.SetIsColorRandomizer(true); },
     [](Ball& b) { b.SetIsColorRandomizer(false); }, Ball::OVERLAY_PAINT, Ball::PART_PAINT_BALL,
     "paint_ball.png", 7, nullptr},
    {"mini bomb", [](Ball& b) { b.SetIsMiniBomb(true); }, [](Ball& b) { b.SetIsMiniBomb(false); },
     Ball::OVERLAY_SEISMIC, Ball::PART_SEISMIC, "seismic.png", 6, nullptr},
    {"binary on", [](Ball& b) { b.SetBinaryStone(1); }, [](Ball& b) { b.SetBinaryStone(0); },
     Ball::OVERLAY_BINARY, Ball::PART_BINARY_ON, "binary_stone_on.png", 15,
     &BoardProtocol::GetBinaryStoneRezedos},
    {"disco", [](Ball& b) { b.SetDiscoColor(4); }, [](Ball& b) { b.SetDiscoColor(0); }, Ball::OVERLAY_DISCO,
     Ball::PART_DISCO_COLOR, "yellow.png", 14, &BoardProtocol::GetDiscoRezedos},
    {"black hole",
     [](Ball& b) {
         // The black hole is a colour and not a flag, so its overlay appears and goes with
         // updateSprite, after the colour is set. Colour 12 has none.png as its own frame, which
         // leaves the overlay to carry the look.
         b.SetColor(12);
         b.updateSprite();
     },
     [](Ball& b) {
         b.SetColor(1);
         b.updateSprite();
     },
     Ball::OVERLAY_BLACK_HOLE, 0, "black_hole.png", 13, nullptr},
};

class BallTest : public BallFixture {};

// Tests the name lookup by itself first, then the same table through a real sprite and its
// overlays, so a failure in the first loop points to the lookup and one in the second alone to
// updateSprite.
TEST_F(BallTest, FramesOfEveryColourAndVariant) {
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(Ball::GetAnimationAtlasName(c.colour, 0), c.plain);
        EXPECT_EQ(Ball::GetAnimationAtlasName(c.colour, 1), c.half);
        EXPECT_EQ(Ball::GetAnimationAtlasName(c.colour, 2), c.colourBlind);
    }
    // Variant 5 gives the colouring bomb's frame even for codes whose other variants are none.png.
    EXPECT_EQ(Ball::GetAnimationAtlasName(12, 5), "color_bomb.png");
    EXPECT_EQ(Ball::GetAnimationAtlasName(42, 5), "color_bomb.png");

    // The sprite shows them: plain frame, half of the secondary colour, colour-blind mark.
    classic::Settings::getInstance()->SetColorblind(true);
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.colour);
        Ball* ball = makeBall(c.colour);
        // The secondary colour must differ from the main one: it is 5 for the other codes and 2
        // for code 5, which gives green_half.png or pink_half.png.
        ball->SetSecondaryColor(c.colour == 5 ? 2 : 5);
        ball->updateSprite();
        EXPECT_EQ(frameOf(ball->GetSprite()), c.plain);
        EXPECT_EQ(frameOf(static_cast<eng::Sprite*>(ball->GetOverlay(Ball::OVERLAY_HALF))),
                  c.colour == 5 ? "pink_half.png" : "green_half.png");
        EXPECT_EQ(frameOf(static_cast<eng::Sprite*>(ball->GetOverlay(Ball::OVERLAY_COLOR_BLIND))),
                  c.colourBlind);
        // Secondary colour 0 means none, and the refresh must remove the half overlay itself, not
        // just hide it.
        ball->SetSecondaryColor(0);
        ball->updateSprite();
        EXPECT_EQ(ball->GetOverlay(Ball::OVERLAY_HALF), nullptr);
        ball->release();
    }
}

// Several codes share a tint: 8 to 11 have one grey, while 0, 12, 13 and the unlisted 42 have the
// lighter default. The streamed code tells which one failed inside a loop.
TEST_F(BallTest, ColourTints) {
    EXPECT_EQ(Ball::GetColor(1), puzzle::COLOR_DARKBLUE_RGB);
    EXPECT_EQ(Ball::GetColor(6), (eng::Color3B{218, 6, 6}));
    EXPECT_EQ(Ball::GetColor(7), (eng::Color3B{170, 168, 138}));
    for (int code : {8, 9, 10, 11}) EXPECT_EQ(Ball::GetColor(code), (eng::Color3B{198, 198, 198})) << code;
    EXPECT_EQ(Ball::GetColor(995), (eng::Color3B{255, 255, 255}));
    for (int code : {0, 12, 13, 42}) EXPECT_EQ(Ball::GetColor(code), (eng::Color3B{220, 220, 220})) << code;
}

TEST_F(BallTest, EachStateShowsItsOverlayAndKeepsItsBoardList) {
    TestBoard board;
    for (const StateCase& c : kStateCases) {
        SCOPED_TRACE(c.name);
        // Every pass uses cell (0, 0) again. The bubbles of earlier passes stay attached to the
        // board until it is destroyed, so a list that was not emptied by clear would show up here
        // as an extra entry.
        Ball* ball = board.createBallAt(0, 0, false);
        ball->SetColor(1);
        c.set(*ball);
        eng::Node* overlay = ball->GetOverlay(c.overlay);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getLocalZOrder(), c.z);
        // Part 0 means that the overlay node is itself the sprite, hence the cast; otherwise the
        // sprite is looked up inside the overlay.
        const eng::Sprite* shown =
            c.part ? ball->GetOverlayPart(c.overlay, static_cast<Ball::OverlayPart>(c.part))
                   : static_cast<eng::Sprite*>(overlay);
        EXPECT_EQ(frameOf(shown), c.frame);
        if (c.list) {
            // The table holds a pointer to the board's getter, called here on this board.
            // Comparing the whole list also catches a bubble that was added twice.
            EXPECT_EQ((board.*c.list)(), std::vector<Ball*>{ball});
        }
        c.clear(*ball);
        EXPECT_EQ(ball->GetOverlay(c.overlay), nullptr);
        if (c.list) {
            EXPECT_TRUE((board.*c.list)().empty());
        }
    }
}

// Runs one bubble through the limits and side effects of its setters. The steps build on each
// other, as states set early stay on unless a later step clears them.
TEST_F(BallTest, StateRules) {
    TestBoard board;
    Ball* ball = board.createBallAt(1, 2, false);

    // The radius is kept within 1 to 5, so 0 becomes 1 and 9 becomes 5.
    ball->SetSlimeBombRadius(0);
    EXPECT_EQ(ball->GetSlimeBombRadius(), 1);
    ball->SetSlimeBombRadius(9);
    EXPECT_EQ(ball->GetSlimeBombRadius(), 5);

    // Going from level 1 to 2 must not list the bubble a second time. The ribbon shows at level 2
    // and is hidden, not removed, on the way back to 1.
    ball->SetIceLevel(1);
    ball->SetIceLevel(2);
    EXPECT_EQ(board.GetIceRezedos().size(), 1u);
    EXPECT_TRUE(ball->GetOverlayPart(Ball::OVERLAY_ICE, Ball::PART_RIBBON)->isVisible());
    ball->SetIceLevel(1);
    EXPECT_FALSE(ball->GetOverlayPart(Ball::OVERLAY_ICE, Ball::PART_RIBBON)->isVisible());

    // Water and snow exclude each other: setting snow resets the spreading type to 0 and takes the
    // bubble off the spreading list.
    ball->SetSpreadingType(1);
    ball->SetIsSnow(true);
    EXPECT_EQ(ball->GetSpreadingType(), 0);
    EXPECT_TRUE(board.GetSpreadingRezedos().empty());

    // Value 2 is the off stone. Both parts exist in the overlay and only their visibility changes.
    ball->SetBinaryStone(2);
    EXPECT_FALSE(ball->GetOverlayPart(Ball::OVERLAY_BINARY, Ball::PART_BINARY_ON)->isVisible());
    EXPECT_TRUE(ball->GetOverlayPart(Ball::OVERLAY_BINARY, Ball::PART_BINARY_OFF)->isVisible());

    // The counter alone decides membership of the turn list; no manager is installed here.
    ball->SetTurnRezedoCounter(3);
    EXPECT_EQ(board.GetTurnRezedos(), std::vector<Ball*>{ball});
    ball->SetTurnRezedoCounter(0);
    EXPECT_TRUE(board.GetTurnRezedos().empty());

    // A cloud keeps its colour off the board and is colour 13 on it.
    Ball* loose = makeBall(4);
    loose->SetIsCloud(true);
    EXPECT_EQ(loose->GetColor(), 4);
    loose->release();
    ball->SetColor(4);
    ball->SetIsCloud(true);
    EXPECT_EQ(ball->GetColor(), 13);
    EXPECT_EQ(board.GetCloudRezedos(), std::vector<Ball*>{ball});
}

// States set before the bubble has a board must be entered when it is attached, and taken out
// again when it is detached.
TEST_F(BallTest, SetBoardKeepsCountsAndLists) {
    TestBoard board;
    Ball* ball = makeBall(3);
    ball->SetSecondaryColor(5);
    ball->SetIsBomb(true);
    ball->SetTurretRadius(1);
    ball->SetBoard(&board);
    // The main and the secondary colour count once each, so a bubble of 3 and 5 adds one to both.
    EXPECT_EQ(board.GetBoardColors(), (std::map<int, int>{{3, 1}, {5, 1}}));
    EXPECT_EQ(board.getBallFromUID(ball->GetUID()), ball);
    EXPECT_EQ(board.GetBombRezedos(), std::vector<Ball*>{ball});
    EXPECT_EQ(board.GetTurretRezedos(), std::vector<Ball*>{ball});

    // Recolouring moves the count from 3 to 6. The entry for 3 disappears and is not left at zero,
    // which matters because the whole map is compared.
    ball->SetColor(6);
    EXPECT_EQ(board.GetBoardColors(), (std::map<int, int>{{5, 1}, {6, 1}}));

    ball->SetBoard(nullptr);
    EXPECT_TRUE(board.GetBoardColors().empty());
    EXPECT_TRUE(board.GetBombRezedos().empty());
    EXPECT_TRUE(board.GetTurretRezedos().empty());
    ball->release();
}

// Attaching a bubble lists it among the slime bombs by its flag. The radius is no test: it is 1
// once ever set (setNone sets it), slime bomb or not.
TEST_F(BallTest, OnlySlimeBombsJoinTheSlimeBombList) {
    TestBoard board;
    Ball* cleared = makeBall(2);
    // setNone leaves the radius at 1 with the flag off, the case where testing the radius would
    // list the bubble wrongly.
    cleared->setNone();
    ASSERT_EQ(cleared->GetSlimeBombRadius(), 1);
    cleared->SetBoard(&board);
    EXPECT_TRUE(board.GetSlimeBombRezedos().empty());

    Ball* bomb = makeBall(9);
    bomb->SetIsSlimeBomb(true);
    bomb->SetSlimeBombRadius(3);
    bomb->SetBoard(&board);
    EXPECT_EQ(board.GetSlimeBombRezedos(), std::vector<Ball*>{bomb});

    bomb->SetBoard(nullptr);
    EXPECT_TRUE(board.GetSlimeBombRezedos().empty());
    // These bubbles came from makeBall, so the board does not release them; the test detaches and
    // releases both.
    cleared->SetBoard(nullptr);
    cleared->release();
    bomb->release();
}

// Releasing an attached countdown bubble takes its counter label away and nothing more: the Ball
// is not turned into a diamond (the board would count a colour 9) and no stone sound plays.
TEST_F(BallTest, ReleasingACountdownBubbleRemovesOnlyItsLabel) {
    TestBoard board;
    board.installManagers();
    Ball* ball = makeBall(2);
    ball->SetBoard(&board);
    // The counter on the bubble and the label in the manager are separate, so a countdown needs
    // both calls.
    ball->SetTurnRezedoCounter(3);
    board.GetTurnRezedoManager()->addTurnRezedo(ball, 3);
    ASSERT_NE(board.GetTurnRezedoManager()->getCounterFontLabel(ball, false), nullptr);
    // The bubble came from makeBall and its sprite was not added to this node, so the one child is
    // the label.
    ASSERT_EQ(board.GetRezedosNode()->getChildrenCount(), 1u);

    // Released while still attached, with no SetBoard(nullptr) first. The board's count of colour
    // 2 is therefore expected to stand afterwards.
    ball->release();

    EXPECT_EQ(board.GetRezedosNode()->getChildrenCount(), 0u);
    EXPECT_EQ(board.GetOtherColors().count(9), 0u);
    EXPECT_EQ(board.GetBoardColors(), (std::map<int, int>{{2, 1}}));
    EXPECT_TRUE(host().callsTo(kSound, "playSoundEffect").empty());
}

// The drop and the pop take the label the same way: the bubble keeps its colour and counter.
TEST_F(BallTest, ExplodeAndFallTakeOnlyTheLabel) {
    TestBoard board;
    board.installManagers();
    for (bool falls : {false, true}) {
        SCOPED_TRACE(falls ? "fall" : "explode");
        // The two passes use columns 0 and 1, so the second bubble does not take the first one's
        // cell.
        Ball* ball = board.createBallAt(0, falls ? 1 : 0, false);
        ball->SetColor(4);
        ball->SetTurnRezedoCounter(2);
        board.GetTurnRezedoManager()->addTurnRezedo(ball, 2);
        if (falls)
            board.fallRezedo(ball);
        else
            board.explodeRezedo(ball);
        EXPECT_EQ(board.GetTurnRezedoManager()->getCounterFontLabel(ball, false), nullptr);
        EXPECT_EQ(ball->GetColor(), 4);
        EXPECT_EQ(ball->GetTurnRezedoCounter(), 2);
    }
    EXPECT_TRUE(host().callsTo(kSound, "playSoundEffect").empty());
}

// The counterpart of the two tests above: here the countdown really runs out, so the bubble must
// change and the sound must play.
TEST_F(BallTest, CountdownAtZeroTurnsIntoADiamond) {
    TestBoard board;
    board.installManagers();
    Ball* ball = board.createBallAt(0, 0, false);
    ball->SetColor(3);
    ball->SetTurnRezedoCounter(1);
    board.GetTurnRezedoManager()->addTurnRezedo(ball, 1);
    // Passing 0 to updateFontCount triggers the change: the colour goes from 3 to 9, the bubble's
    // own counter from 1 to 0, and the sprite is refreshed without a call from the test. Exactly
    // one sound is expected.
    board.GetTurnRezedoManager()->updateFontCount(ball, 0);
    EXPECT_EQ(ball->GetColor(), 9);
    EXPECT_EQ(ball->GetTurnRezedoCounter(), 0);
    EXPECT_EQ(frameOf(ball->GetSprite()), "diamond.png");
    EXPECT_EQ(host().callsTo(kSound, "playSoundEffect").size(), 1u);
}

// Copies one bubble with several states at once, in both modes of copyVisualFrom; taking over the
// frames and refreshing from the state must end in the same look.
TEST_F(BallTest, CopyTakesStateUidAndLook) {
    TestBoard board;
    board.installManagers();
    Ball* source = board.createBallAt(0, 0, false);
    source->SetColor(5);
    source->SetSecondaryColor(2);
    source->SetIceLevel(2);
    source->SetIsSlime(true);
    source->SetTurnRezedoCounter(4);
    // Armour is added through its manager and not a setter. With the value 1 it shows as
    // shield_broke.png, which the copy must show too.
    board.GetArmorRezedoManager()->addArmorRezedo(source, 1);
    source->updateSprite();

    for (bool copyFrames : {false, true}) {
        SCOPED_TRACE(copyFrames ? "frames" : "refresh");
        // The copy starts as colour 1, so a green frame can only come from the source. It ends up
        // with the source's UID but stays off the board.
        Ball* copy = makeBall(1);
        copy->copyVisualFrom(source, copyFrames);
        EXPECT_EQ(copy->GetUID(), source->GetUID());
        EXPECT_EQ(copy->GetColor(), 5);
        EXPECT_EQ(copy->GetSecondaryColor(), 2);
        EXPECT_EQ(copy->GetIceLevel(), 2);
        EXPECT_TRUE(copy->GetIsSlime());
        EXPECT_EQ(copy->GetTurnRezedoCounter(), 4);
        EXPECT_EQ(frameOf(copy->GetSprite()), "green.png");
        EXPECT_EQ(frameOf(static_cast<eng::Sprite*>(copy->GetOverlay(Ball::OVERLAY_HALF))), "pink_half.png");
        EXPECT_EQ(frameOf(static_cast<eng::Sprite*>(copy->GetOverlay(Ball::OVERLAY_ARMOR))),
                  "shield_broke.png");
        copy->release();
    }
}

// A bubble on the board taking the look of one that is not a cloud keeps the copied colour, also
// when it was a cloud itself.
TEST_F(BallTest, CopyOntoABoardBubbleKeepsTheColour) {
    TestBoard board;
    Ball* shot = makeBall(3);
    for (bool wasCloud : {false, true}) {
        SCOPED_TRACE(wasCloud ? "cloud" : "plain");
        // One landing bubble per column, so both are on the board at the end and both count in the
        // final map.
        Ball* landing = board.createBallAt(2, wasCloud ? 1 : 0, false);
        if (wasCloud)
            landing->SetIsCloud(true);
        landing->copyVisualFrom(shot, true);
        // A cloud on the board is forced to colour 13, so the copy has to clear the cloud flag for
        // colour 3 to hold.
        EXPECT_EQ(landing->GetColor(), 3);
        EXPECT_FALSE(landing->GetIsCloud());
    }
    EXPECT_TRUE(board.GetCloudRezedos().empty());
    // The two landed bubbles make the count 2; the shot has the same colour but no board, so it is
    // not counted.
    EXPECT_EQ(board.GetBoardColors(), (std::map<int, int>{{3, 2}}));
    shot->release();
}

TEST_F(BallTest, SetNoneClearsEverything) {
    TestBoard board;
    Ball* ball = board.createBallAt(0, 0, false);
    ball->SetColor(6);
    ball->SetSecondaryColor(1);
    ball->SetIsBomb(true);
    ball->SetIsSlimeBomb(true);
    ball->SetTurretRadius(2);
    ball->SetDiscoColor(3);
    ball->SetIsCandy(true);
    ball->updateSprite();
    // Kept for comparison, since setNone with these arguments gives the bubble a new UID.
    const int uid = ball->GetUID();

    ball->setNone(true, true);

    EXPECT_NE(ball->GetUID(), uid);
    EXPECT_EQ(ball->GetColor(), 0);
    EXPECT_EQ(ball->GetSecondaryColor(), 0);
    EXPECT_FALSE(ball->GetIsCandy());
    // The cleared radius is 1, the lower limit, and not 0.
    EXPECT_EQ(ball->GetSlimeBombRadius(), 1);
    EXPECT_EQ(frameOf(ball->GetSprite()), "none.png");
    // Children may remain on the sprite, but none with a positive tag; the tag is printed to show
    // which one was left.
    for (const eng::Node* child : ball->GetSprite()->getChildren())
        EXPECT_LE(child->getTag(), 0) << child->getTag();
    // The bubble is still attached to the board, so setNone itself must take it out of the counts
    // and lists.
    EXPECT_TRUE(board.GetBoardColors().empty());
    EXPECT_TRUE(board.GetBombRezedos().empty());
    EXPECT_TRUE(board.GetSlimeBombRezedos().empty());
    EXPECT_TRUE(board.GetTurretRezedos().empty());
    EXPECT_TRUE(board.GetDiscoRezedos().empty());
}

// Colours 1 to 6 and the multicoloured 8 are destructible, until the delayed bomb flag overrides
// the colour. The other codes, among them empty 0 and cloud 13, are not.
TEST_F(BallTest, DestructibleColours) {
    for (int code : {1, 2, 3, 4, 5, 6, 8}) {
        Ball* ball = makeBall(code);
        EXPECT_TRUE(ball->isDestructible()) << code;
        ball->SetIsDelayedBomb(true);
        EXPECT_FALSE(ball->isDestructible()) << code;
        ball->release();
    }
    for (int code : {0, 7, 9, 10, 11, 12, 13, 995}) {
        Ball* ball = makeBall(code);
        EXPECT_FALSE(ball->isDestructible()) << code;
        ball->release();
    }
}

TEST_F(BallTest, ScoreShowsInTheThirdAncestorOnly) {
    eng::Scene* scene = runScene();
    // The chain is sprite, batch, boardNode, layer, which makes layer the third ancestor and the
    // node whose children are counted.
    eng::Node* layer = eng::Node::create();
    eng::Node* boardNode = eng::Node::create();
    eng::Node* batch = eng::Node::create();
    scene->addChild(layer);
    layer->addChild(boardNode);
    boardNode->addChild(batch);

    Ball* ball = makeBall(2);
    batch->addChild(ball->GetSprite());
    // A score of 0 adds nothing, so the layer still has just boardNode.
    ball->runScoreAnimation(0);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    ball->runScoreAnimation(120);
    // A score adds two nodes to the layer beside boardNode. The label is the last of them and
    // takes the tint of the bubble's colour, pink for 2.
    ASSERT_EQ(layer->getChildrenCount(), 3u);
    const auto* label = dynamic_cast<const eng::Label*>(layer->getChildren().back());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "120");
    EXPECT_EQ(label->getColor(), puzzle::COLOR_PINK_RGB);
    step(70);  // 0.6 s up, 0.4 s fading, then gone
    EXPECT_EQ(layer->getChildrenCount(), 1u);

    // Two ancestors only: nothing to show the score in, and nothing breaks.
    batch->removeChild(ball->GetSprite());
    boardNode->addChild(ball->GetSprite());
    ball->runScoreAnimation(50);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    ball->release();
}

}  // namespace
