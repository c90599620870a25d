/*
 * Gives the classic mode's asset names one home, so callers need not spell paths themselves. The
 * getters return string literals and depend on nothing, apart from GetExplodeSound, which chooses
 * by pop index and experiment switch. Sounds sit under sounds_ogg/ and TrueType fonts under
 * fonts/, while images, plists and json files have no folder. No getter checks that its file
 * exists, so a wrong name first shows where the asset is loaded. An image, plist and json that
 * belong together come from separate getters and have to be changed together.
 */
#pragma once

namespace classic {

// The name of every sound, font, sprite sheet, armature and particle file of the classic mode, as
// asset paths relative to the resource root. The pop sound follows an experiment switch.
//
// Ownership: a process-wide singleton created on first use and never destroyed. The strings are
// constants. Game thread only.
class SharedFiles {
public:
    // The instance is a plain SharedFiles, so overriding the virtual getters in a subclass does
    // not change what callers get through here.
    static SharedFiles* getInstance();
    virtual ~SharedFiles() = default;

    // Belongs with CanonTeddyAnimation0.png from GetBearArmatureImage and
    // CanonTeddyAnimation0.plist from GetBearArmaturePlist, both declared much further down. The
    // json name lacks the 0 that the two sheet files carry.
    virtual const char* GetBearArmatureJson() const { return "CanonTeddyAnimation.ExportJson"; }
    virtual const char* GetBombExplodeSound() const { return "sounds_ogg/Explosion.ogg"; }
    // The sound of the n-th pop of a sequence: "sounds_ogg/bang.ogg" for every n, or with the
    // switch at 1 "sounds_ogg/pop1.ogg" for 0 and 1 up to "sounds_ogg/pop5.ogg", "pop6" for the rest.
    virtual const char* GetExplodeSound(int n) const;
    virtual const char* GetComboSound() const { return "sounds_ogg/magic_chime.ogg"; }
    virtual const char* GetBallApearSound() const { return "sounds_ogg/connect.ogg"; }
    virtual const char* GetShootingSound() const { return "sounds_ogg/start.ogg"; }
    // This and the multicolour explosion return the same clip as GetBombExplodeSound. Replacing
    // the file changes all three; to give one its own sound, change just its string.
    virtual const char* GetSuperBombExplodeSound() const { return "sounds_ogg/Explosion.ogg"; }
    virtual const char* GetMulticolorExplodeSound() const { return "sounds_ogg/Explosion.ogg"; }
    virtual const char* GetSniperShotSound() const { return "sounds_ogg/snipershot.ogg"; }
    virtual const char* GetFireBallSound() const { return "sounds_ogg/fireball_shoot.ogg"; }
    virtual const char* GetMineApearSound() const { return "sounds_ogg/mine_hit.ogg"; }
    // Shares newbomb.ogg with GetPowerupBombSound, so the two cannot be told apart by ear.
    // GetFireBallSound returns a different clip, fireball_shoot.ogg.
    virtual const char* GetPowerupFireBallSound() const { return "sounds_ogg/newbomb.ogg"; }
    virtual const char* GetRopeStrechSound() const { return "sounds_ogg/RopeStrech.ogg"; }
    virtual const char* GetPaperSound() const { return "sounds_ogg/Paper.ogg"; }
    virtual const char* GetStarSound() const { return "sounds_ogg/Star.ogg"; }
    virtual const char* Get5SecLeftSound() const { return "sounds_ogg/TikTok5s.ogg"; }
    virtual const char* GetPowerupBombSound() const { return "sounds_ogg/newbomb.ogg"; }
    virtual const char* GetMenuButtonSound() const { return "sounds_ogg/button.ogg"; }
    virtual const char* GetPageFlipSound() const { return "sounds_ogg/page-flip-20.ogg"; }
    virtual const char* GetClapSound() const { return "sounds_ogg/claps.ogg"; }
    virtual const char* GetIceExplodeSound() const { return "sounds_ogg/iceexplode.ogg"; }
    // Five music tracks start here: main, winning, losing, level and timed level. The digits are
    // part of the file names and must match the assets exactly.
    virtual const char* GetMainBackgroundMusic() const { return "sounds_ogg/ZintrelMainTheme110514.ogg"; }
    virtual const char* GetWinningBackgroundMusic() const { return "sounds_ogg/WinWithTheme110514.ogg"; }
    virtual const char* GetLosingBackgroundMusic() const { return "sounds_ogg/LostLoopWithTheme110514.ogg"; }
    virtual const char* GetLevelBackgroundMusic() const {
        return "sounds_ogg/ZintrelLevelNoMelody110514.ogg";
    }
    virtual const char* GetTimeLevelBackgroundMusic() const { return "sounds_ogg/TimeLevel110514.ogg"; }
    // Eight getters return this one typeface under separate names, so one kind of label can change
    // its font without touching the others. GetMovesFont and GetLevelMenuLifeFont differ: they
    // return png files.
    virtual const char* GetRezedoScoreFont() const { return "fonts/QTVagaRound.ttf"; }
    virtual const char* GetScoreFont() const { return "fonts/QTVagaRound.ttf"; }
    // A png and not a .ttf like its neighbours, so it cannot go to a loader that expects a
    // TrueType file.
    virtual const char* GetMovesFont() const { return "gamescreen_font.png"; }
    virtual const char* GetTimerFont() const { return "fonts/QTVagaRound.ttf"; }
    virtual const char* GetComboFont() const { return "fonts/QTVagaRound.ttf"; }
    virtual const char* GetLifeCountFont() const { return "fonts/QTVagaRound.ttf"; }
    virtual const char* GetLifeCountTimerFont() const { return "fonts/QTVagaRound.ttf"; }
    virtual const char* GetMenuButtonFont() const { return "fonts/QTVagaRound.ttf"; }
    virtual const char* GetBoostsFont() const { return "fonts/QTVagaRound.ttf"; }
    virtual const char* GetRezedoAuraImage() const { return "aura.png"; }
    // RezedosNode creates its bubbles batch from this image. The frame data with the same base
    // name comes from GetRezedosPlist, and the two must be replaced as a pair, because the frames
    // are positions inside this picture.
    virtual const char* GetRezedosImage() const { return "rezedo_animations_l320_480.png"; }
    // A jpg cannot hold transparency, so whatever is drawn beneath this picture is hidden.
    // GetOpacityBackgroundImage returns a png, which can.
    virtual const char* GetLevelBackgroundImage() const { return "bg.jpg"; }
    virtual const char* GetOpacityBackgroundImage() const { return "bgofgame.png"; }
    virtual const char* GetCannonImage() const { return "cannon.png"; }
    virtual const char* GetTargetImage() const { return "eyesight.png"; }
    virtual const char* GetTargetShadowImage() const { return "eyesight_shadow.png"; }
    // No getter in this class returns an image with the same base name. The same goes for
    // star_life.plist, end_world_buttons.plist, menu_music.plist and menu_sound.plist.
    virtual const char* GetLevelButtonPlist() const { return "plinvar.plist"; }
    virtual const char* GetLevelStarImage() const { return "level_button_star.png"; }
    virtual const char* GetLevelLockImage() const { return "lock.png"; }
    virtual const char* GetUserLifeImage() const { return "life_baloon.png"; }
    virtual const char* GetRopesImage() const { return "boost_rope.png"; }
    virtual const char* GetMenuPlayButtonImage() const { return "continue.png"; }
    virtual const char* GetMenuConnectToFacebookButtonImage() const { return "connect_welcome_btn.png"; }
    virtual const char* GetMenuSkyImage() const { return "sky.png"; }
    virtual const char* GetMenuSkyCloudsImage() const { return "sky_clouds.png"; }
    virtual const char* GetMenuGreyImage() const { return "gray_bg.png"; }
    virtual const char* GetMenuButtomImage() const { return "bottom_e.png"; }
    virtual const char* GetMenuMiddleImage() const { return "middle.png"; }
    virtual const char* GetMenuBloonImage() const { return "baloon.png"; }
    virtual const char* GetMenuSpin1Image() const { return "spin_1.png"; }
    virtual const char* GetMenuSpin2Image() const { return "spin_2.png"; }
    virtual const char* GetLevelsTopImage() const { return "gamescreen_bg_top_bottom.jpg"; }
    virtual const char* GetLevelsInGameBottomImage() const { return "bottom_in_game.png"; }
    virtual const char* GetLevelsCannonBackImage() const { return "cannon_back.png"; }
    virtual const char* GetLevelsCannonFrontImage() const { return "cannon_front.png"; }
    virtual const char* GetLevelsCannonMiddleImage() const { return "cannon_back_middle.png"; }
    // Pairs with cannons.png below. Take care not to mix these up with cannon.png from
    // GetCannonImage or cannon-hd.png from GetLevelsCannonImage, whose names differ by a few
    // characters.
    virtual const char* GetCannonsPlist() const { return "cannons.plist"; }
    virtual const char* GetCannonsImage() const { return "cannons.png"; }
    virtual const char* GetLevelsCannonImage() const { return "cannon-hd.png"; }
    virtual const char* GetAvatarsPlist() const { return "teddy_falling_inside.plist"; }
    virtual const char* GetAvatarsImage() const { return "teddy_falling_inside.png"; }
    // The matching ptc_sp.plist comes from GetBlastsPlist, near the end of the virtual getters.
    virtual const char* GetBlastsImage() const { return "ptc_sp.png"; }
    // The plist, image and json of this set share the base name top_glow exactly, with no digit
    // added to the sheet files as in the bear and giraffe sets.
    virtual const char* GetLampsPlist() const { return "top_glow.plist"; }
    virtual const char* GetLampsImage() const { return "top_glow.png"; }
    virtual const char* GetLampsJson() const { return "top_glow.ExportJson"; }
    // The same file as GetOpacityBackgroundImage, so new art for one also appears wherever the
    // other is used, unless the strings are split.
    virtual const char* GetLevelsGameBGImage() const { return "bgofgame.png"; }
    virtual const char* GetLevelsGoldTopImage() const { return "game_bg_top_gold.png"; }
    virtual const char* GetLevelsGoldBottomImage() const { return "game_bg_top_gold.png"; }
    virtual const char* GetLevelsTopVilonImage() const { return "game_bg_top_villon.png"; }
    virtual const char* GetLevelsBeamImage() const { return "beam.png"; }
    virtual const char* GetLevelsBearImage() const { return "bear.png"; }
    // The sheet files end in 0 while the json is CanonLeoAnimation.ExportJson, so one name cannot
    // be made from another by swapping the extension.
    virtual const char* GetLevelsGirrafeImage() const { return "CanonLeoAnimation0.png"; }
    virtual const char* GetLevelsGirrafeJson() const { return "CanonLeoAnimation.ExportJson"; }
    virtual const char* GetLevelsGirrafePlist() const { return "CanonLeoAnimation0.plist"; }
    virtual const char* GetLevelsLifeImage() const { return "heart.png"; }
    virtual const char* GetLevelsLifePlist() const { return "heart.plist"; }
    virtual const char* GetBearArmatureImage() const { return "CanonTeddyAnimation0.png"; }
    // One button has three pictures: empty, full and shine. The fireball boost follows the same
    // pattern, while the remaining boosts have a single button image each.
    virtual const char* GetBombBoostButtonImage() const { return "bomb_empty.png"; }
    virtual const char* GetBombBoostFullButtonImage() const { return "bomb_full.png"; }
    virtual const char* GetBombBoostShineButtonImage() const { return "bomb_shine.png"; }
    // Six getters return star.png: this one, the swap, multicolour and two life boosts, and
    // GetStarAchievedBarImage. Editing that picture changes them all; to give one its own art,
    // change its string.
    virtual const char* GetArmaggedonBoostButtonImage() const { return "star.png"; }
    virtual const char* GetFireBallBoostButtonImage() const { return "fireball_empty.png"; }
    virtual const char* GetFireBallBoostFullButtonImage() const { return "fireball_full.png"; }
    virtual const char* GetFireBallBoostShineButtonImage() const { return "fireball_shine.png"; }
    virtual const char* GetSniperBoostButtonImage() const { return "gamescreen_boosts_sniper.png"; }
    virtual const char* GetAddMoovesBoostButtonImage() const { return "gamescreen_boosts_shots.png"; }
    virtual const char* GetAddTimeBoostButtonImage() const { return "gamescreen_boosts_time.png"; }
    virtual const char* GetSwapBoostButtonImage() const { return "star.png"; }
    virtual const char* GetMulticolorBoostButtonImage() const { return "star.png"; }
    virtual const char* GetSuperBombBoostButtonImage() const { return "boost_bomb.png"; }
    virtual const char* GetAddOneLiveBoostButtonImage() const { return "star.png"; }
    virtual const char* GetAddFullLiveBoostButtonImage() const { return "star.png"; }
    virtual const char* GetFullBarImage() const { return "bar_fill.png"; }
    virtual const char* GetEmptyBarImage() const { return "bar_empty.png"; }
    // The three bar stars share one picture but keep separate getters, so each can get its own
    // later without a change to callers. The achieved star is a different file, star.png.
    virtual const char* GetStar1BarImage() const { return "star_bar.png"; }
    virtual const char* GetStar2BarImage() const { return "star_bar.png"; }
    virtual const char* GetStar3BarImage() const { return "star_bar.png"; }
    virtual const char* GetStarAchievedBarImage() const { return "star.png"; }
    virtual const char* GetTopBoostsImage() const { return "top_boosts.jpg"; }
    virtual const char* GetLargeBackBoostImage() const { return "boost_large_background.png"; }
    virtual const char* GetSmallBackBoostImage() const { return "boost_background.png"; }
    virtual const char* GetHatImage() const { return "hat.png"; }
    virtual const char* GetBearInHatImage() const { return "hat_teddy.png"; }
    virtual const char* GetHatGlowImage() const { return "hat_glow.png"; }
    // The sheet files have names in the short 8.3 style, cut to six letters and a tilde, while the
    // json keeps its long name. Nothing in the code links the three, so each string has to match
    // its asset as stored.
    virtual const char* GetLeoBlinkingImage() const { return "LEOBLI~10.png"; }
    virtual const char* GetLeoBlinkingPlist() const { return "LEOBLI~10.plist"; }
    virtual const char* GetLeoBlinkingJson() const { return "LeoBlinkingAnimation.ExportJson"; }
    // The sheet name is the json's base name, NewProject2, with a 0 added, as in
    // CanonLeoAnimation0. The 20 is therefore not a number of its own, and the json name below is
    // not a mismatch.
    virtual const char* GetRunningBearImage() const { return "NewProject20.png"; }
    virtual const char* GetRunningBearPlist() const { return "NewProject20.plist"; }
    virtual const char* GetRunningBearJson() const { return "NewProject2.ExportJson"; }
    // A single picture with no plist or json getter, unlike the running bear above, so code
    // written for the bear's set of three does not carry over.
    virtual const char* GetRunningBoyImage() const { return "boy_map.png"; }
    // Despite the 1 in the name there is no second sheet getter for this set: it has one image,
    // one plist and one json.
    virtual const char* GetShootingDucks1Image() const { return "SHOOTI~10.png"; }
    virtual const char* GetShootingDucks1Plist() const { return "SHOOTI~10.plist"; }
    virtual const char* GetShootingDucksJson() const { return "ShootingDucksAnimation.ExportJson"; }
    virtual const char* GetHitemRezedosSignImage() const { return "hit_em_sign.png"; }
    virtual const char* GetShopersDelightSignImage() const { return "shoppers_sign.png"; }
    virtual const char* GetToyBoothImage() const { return "TOYBOO~10.png"; }
    virtual const char* GetToyBoothPlist() const { return "TOYBOO~10.plist"; }
    virtual const char* GetToyBoothJson() const { return "ToyBoothAnimation.ExportJson"; }
    virtual const char* GetLanternImage() const { return "LANTER~10.png"; }
    virtual const char* GetLanternPlist() const { return "LANTER~10.plist"; }
    virtual const char* GetLanternJson() const { return "LanternAnimation.ExportJson"; }
    virtual const char* GetBullAttractionImage() const { return "BULLAT~10.png"; }
    virtual const char* GetBullAttractionPlist() const { return "BULLAT~10.plist"; }
    virtual const char* GetBullAttractionJson() const { return "BullAttractionAnimation.ExportJson"; }
    // The clown has two image and plist pairs, ~10 and ~11, but one json. Code that loads or
    // releases this set has to handle both pairs; the hammer and circus sets below are built the
    // same way.
    virtual const char* GetClown1Image() const { return "CLOWNA~10.png"; }
    virtual const char* GetClown1Plist() const { return "CLOWNA~10.plist"; }
    virtual const char* GetClown2Image() const { return "CLOWNA~11.png"; }
    virtual const char* GetClown2Plist() const { return "CLOWNA~11.plist"; }
    virtual const char* GetClownJson() const { return "ClownAnimation.ExportJson"; }
    virtual const char* GetHammer1Image() const { return "HAMMER~10.png"; }
    virtual const char* GetHammer1Plist() const { return "HAMMER~10.plist"; }
    virtual const char* GetHammer2Image() const { return "HAMMER~11.png"; }
    virtual const char* GetHammer2Plist() const { return "HAMMER~11.plist"; }
    virtual const char* GetHammerJson() const { return "HammerAttractionAnimation.ExportJson"; }
    virtual const char* GetCandyStallImage() const { return "CANDYS~10.png"; }
    virtual const char* GetCandyStallPlist() const { return "CANDYS~10.plist"; }
    virtual const char* GetCandyStallJson() const { return "CandyStallAnimation.ExportJson"; }
    virtual const char* GetJugglerImage() const { return "JUGGLE~10.png"; }
    virtual const char* GetJugglerPlist() const { return "JUGGLE~10.plist"; }
    virtual const char* GetJugglerJson() const { return "JugglerAnimation.ExportJson"; }
    virtual const char* GetCircus1Image() const { return "CIRCUS~10.png"; }
    virtual const char* GetCircus1Plist() const { return "CIRCUS~10.plist"; }
    virtual const char* GetCircus2Image() const { return "CIRCUS~11.png"; }
    virtual const char* GetCircus2Plist() const { return "CIRCUS~11.plist"; }
    virtual const char* GetCircusJson() const { return "CircusAnimation.ExportJson"; }
    // The getters spell Baloon with one l, while the json file name has two. Correcting the
    // spelling inside the string would point it at another file name.
    virtual const char* GetHotAirBaloonImage() const { return "HOTAIR~10.png"; }
    virtual const char* GetHotAirBaloonPlist() const { return "HOTAIR~10.plist"; }
    virtual const char* GetHotAirBaloonJson() const { return "HotAirBalloonAnimation.ExportJson"; }
    virtual const char* GetElephantImage() const { return "ELEPHA~10.png"; }
    virtual const char* GetElephantPlist() const { return "ELEPHA~10.plist"; }
    virtual const char* GetElephantJson() const { return "ElephantAnimation.ExportJson"; }
    virtual const char* GetSealImage() const { return "SEALAN~10.png"; }
    virtual const char* GetSealPlist() const { return "SEALAN~10.plist"; }
    virtual const char* GetSealJson() const { return "SealAnimation.ExportJson"; }
    virtual const char* GetAnimalShowSignImage() const { return "animal_sign.png"; }
    // The spelling airballon belongs to the asset's name, so the string and the file can only be
    // renamed together.
    virtual const char* GetLevelMapCloudsImage() const { return "clouds_for_airballon.png"; }
    virtual const char* GetWorldEndPlist() const { return "end_world_buttons.plist"; }
    virtual const char* GetLevelMenuLifeImage() const { return "lives_heart.png"; }
    virtual const char* GetLevelMenuTimerImage() const { return "timer_btn.png"; }
    virtual const char* GetLevelMenuTimerDotImage() const { return "timer_font_dot.png"; }
    // Another png font, used for the life count although its file name speaks of a timer. The dot
    // is not taken from here by name: GetLevelMenuTimerDotImage returns a separate picture.
    virtual const char* GetLevelMenuLifeFont() const { return "timer_font_3.png"; }
    virtual const char* GetInGameMenuBackImage() const { return "back_menu_icon.png"; }
    virtual const char* GetInGameSettingsImage() const { return "menu_settings.png"; }
    virtual const char* GetInGameMenuCloseImage() const { return "menu_close.png"; }
    virtual const char* GetInGameMenuOpenImage() const { return "menu_open.png"; }
    virtual const char* GetInGameMenuInfoImage() const { return "menu_info.png"; }
    // Music has a plist and separate on and off pictures, and the sound getters below mirror them.
    // A toggle therefore swaps between two names and needs both to be present.
    virtual const char* GetInGameMusicPlist() const { return "menu_music.plist"; }
    virtual const char* GetInGameMusicOnImage() const { return "music_on.png"; }
    virtual const char* GetInGameMusicOffImage() const { return "music_off.png"; }
    virtual const char* GetInGameSoundPlist() const { return "menu_sound.plist"; }
    virtual const char* GetInGameSoundOnImage() const { return "sound_on.png"; }
    virtual const char* GetInGameSoundOffImage() const { return "sound_off.png"; }
    // Frame data for the image from GetRezedosImage. A new sheet layout needs both files, or the
    // frames cut out the wrong parts of the picture.
    virtual const char* GetRezedosPlist() const { return "rezedo_animations_l320_480.plist"; }
    virtual const char* GetLevelStarPlist() const { return "star_life.plist"; }
    virtual const char* GetBearArmaturePlist() const { return "CanonTeddyAnimation0.plist"; }
    virtual const char* GetBlastsPlist() const { return "ptc_sp.plist"; }
    // The getters ending in Particle return .plist names just as the sprite sheet getters do, but
    // the contents are of another kind. The extension does not tell them apart, so go by the
    // method name when choosing a loader.
    virtual const char* GetStarsMovingParticle() const { return "moving_magic.plist"; }
    virtual const char* GetBurningParticle() const { return "burn_anim.plist"; }
    virtual const char* GetCircStarParticle() const { return "circ_stars.plist"; }
    virtual const char* GetStarsMagicParticle() const { return "new_star_spark.plist"; }
    virtual const char* GetBombShootParticle() const { return "cannon_blow.plist"; }
    // The needfix ending is part of the file name and has to stay in the string for as long as the
    // asset is called that.
    virtual const char* GetHeartParticle() const { return "hearts_change_needfix.plist"; }
    virtual const char* GetCannonChangeParticle() const { return "cannon_change.plist"; }
    virtual const char* GetWaterSplashParticle() const { return "water_splash.plist"; }

    // The getters from here on are not virtual. A subclass can hide them but not override them, so
    // a call through a SharedFiles pointer returns these strings whatever the object's real type.
    const char* GetCoinUseSound() const { return "sounds_ogg/coin_use.ogg"; }
    const char* GetCoinFoundSound() const { return "sounds_ogg/coin.ogg"; }
    const char* GetRegCannonParticle() const { return "reg_cannon.plist"; }
    // RezedosNode creates both of its snow batches from this one image while the game mode is 0.
    // Replacing it means replacing the plist below as well, which has the same base name.
    const char* GetSnowRezedosImage() const { return "rezedo_iceswampplanet.png"; }
    // Spelled Ge without the t, so a search for the Get form misses it, and correcting the name
    // means changing its callers too.
    const char* GeSnowRezedosPlist() const { return "rezedo_iceswampplanet.plist"; }

protected:
    // Protected, so outside code has to go through getInstance, while a subclass can still be
    // constructed.
    SharedFiles() = default;
};

}  // namespace classic
