// The level scene's part of the boosts, the bucket and the out-of-moves offer: what set-up,
// restart and destruction tell them, and the nodes the bucket hands over.
#include "boosts/BoostManager.h"
#include "boosts/BucketManager.h"
#include "boosts/OutOfMovesManager.h"
#include "level/ArcadeLevelLayer.h"
#include "rules/ArcadeRezedosMode.h"

namespace puzzle {

// Registers this layer and its mode with the shared managers as plain pointers, so
// tearDownBoostsAndBucket has to take them back before the layer goes.
void ArcadeLevelLayer::setUpBoostsAndBucket() {
    BoostManager* boosts = BoostManager::getInstance();
    boosts->SetArcadeLevelLayerPointer(this);
    boosts->SetArcadeRezedosModePointer(arcadeMode_.get());
    OutOfMovesManager::getInstance()->setParent(this);
    BucketManager* bucket = BucketManager::getInstance();
    bucket->LoadAllVariablesFromFireBase();
    bucket->ResetUsedSuperBoostTimes();
    if (bucket->SwitchIsActive())
        bucket->InitManagerVariables(this);
}

// The mode pointer is taken again from arcadeMode_, since one kept from a replaced mode would
// dangle. setParent follows resetData so that the reset cannot clear the new parent.
void ArcadeLevelLayer::restartBoostsAndBucketPointers() {
    BoostManager::getInstance()->SetArcadeRezedosModePointer(arcadeMode_.get());
    OutOfMovesManager::getInstance()->resetData();
    OutOfMovesManager::getInstance()->setParent(this);
}

void ArcadeLevelLayer::restartBucket() {
    BucketManager* bucket = BucketManager::getInstance();
    bucket->ResetUsedSuperBoostTimes();
    // The old bucket goes before a new one is set up. If the switch is off, an active bucket is
    // removed and none replaces it.
    if (bucket->IsBucketActive())
        bucket->DeleteAllInstance();
    if (bucket->SwitchIsActive())
        bucket->InitManagerVariables(this);
}

// Each manager is cleared only while it still points at this layer. A newer level scene may have
// registered itself before this one is destroyed, and its pointers must survive.
void ArcadeLevelLayer::tearDownBoostsAndBucket() {
    BoostManager* boosts = BoostManager::getInstance();
    if (boosts->GetArcadeLevelLayer() == this) {
        boosts->SetArcadeLevelLayerPointer(nullptr);
        boosts->SetArcadeRezedosModePointer(nullptr);
    }
    OutOfMovesManager* offer = OutOfMovesManager::getInstance();
    if (offer->getLayer() == this)
        offer->clearSprites();
    BucketManager* bucket = BucketManager::getInstance();
    if (bucket->GetLayerNode() == this)
        bucket->DeleteAllInstance();
}

void ArcadeLevelLayer::SetBucketNodes(eng::ProgressTimer* fillBar, eng::MenuItemSprite* button) {
    bucketFillBar_ = fillBar;
    bucketButton_ = button;
}

}  // namespace puzzle
