/*
 * Maps roles in the puzzle mode to asset names, so one file can serve several roles and a role can
 * change its file by one edit. The getters with a body here return string literals, which last as
 * long as the program, so the pointers may be kept. Those without a body choose among variants,
 * and of them GetDiscoSound alone hands back a std::string of the caller's own. The single piece
 * of state is the pop-the-top picture, set from outside and returned unchanged.
 */
#pragma once

#include <string>

namespace puzzle {

// The puzzle mode's asset names: sounds under "sounds_ogg/", fonts under "fonts/", sprite sheets,
// images and particle descriptions by bare name. Each constant getter returns a static text.
//
// Ownership: a process-wide singleton created on first use and never destroyed. Game thread only
// (the variant getters draw from rand()).
class SharedFiles {
public:
    // The constructor is private, so this is the one way to reach the object, and every caller
    // shares the same instance and with it the same popTheTopImage_.
    static SharedFiles* getInstance();

    // Variants: a random one of three shots, seven pops, three rescues, three bucket charges.
    const char* GetShootingSound() const;
    // Each call draws anew and may repeat the last pop. Where the same sound is needed twice, for
    // instance to preload and then play it, keep the returned pointer instead of calling again.
    const char* GetExplodeSound() const;
    const char* GetRescueSound() const;
    const char* GetBucketChargeSound() const;
    // "disco_rezedo1" .. "disco_rezedo3" at random.
    std::string GetDiscoSound() const;
    // By index: short shots cycle over three; bells 0..7 are bell1..bell8 (bell8 beyond);
    // stars 1, 2, else 3; prizes 1 collect, 2 in, 3 open, else in.
    const char* GetShortShootingSound(int index) const;
    // Counts from 0, unlike the star and prize getters, which count from 1. A negative index also
    // gets bell8, so a running counter can be passed without a range check.
    const char* GetBellSound(int index) const;
    // Index 0 or a negative one gets star3, as 4 and above do, so a zero-based star number has to
    // be raised by one first.
    const char* GetStarSound(int index) const;
    const char* GetStarMidSound(int index) const;
    // Zero, negative and large indexes share the answer for 2, so a wrong index yields a valid
    // name rather than null and shows no error.
    const char* GetTournamentPrizeSounds(int index) const;
    // The pop-the-top picture chosen elsewhere; null until set. The text must outlive its use.
    const char* GetPopTheTopImage() const { return popTheTopImage_; }
    // Keeps the pointer, not a copy of the text. A literal is fine; the c_str() of a temporary
    // std::string would dangle as soon as the statement ends. Passing null puts the getter back to
    // its unset answer.
    void SetPopTheTopImage(const char* image) { popTheTopImage_ = image; }

    // Sound effects.
    const char* GetStartBSound() const { return "sounds_ogg/start_b.ogg"; }
    const char* GetLowMovesSound() const { return "sounds_ogg/low_moves.ogg"; }
    const char* GetAddMovesSound() const { return "sounds_ogg/add_moves.ogg"; }
    const char* GetSlidBSound() const { return "sounds_ogg/slide_b.ogg"; }
    const char* GetBuyBSound() const { return "sounds_ogg/buy_b.ogg"; }
    const char* GetInGameStartSound() const { return "sounds_ogg/in_game_start.ogg"; }
    const char* GetRezedoDropSound() const { return "sounds_ogg/rezedo_drop.ogg"; }
    const char* GetLoseSound() const { return "sounds_ogg/lose.ogg"; }
    const char* GetBombLoadSound() const { return "sounds_ogg/bomb_l.ogg"; }
    const char* GetFireBallLoadSound() const { return "sounds_ogg/fireball_l.ogg"; }
    const char* GetSmallSwishInSound() const { return "sounds_ogg/small_swish_in.ogg"; }
    const char* GetSmallSwishOutSound() const { return "sounds_ogg/small_swish_out.ogg"; }
    const char* GetSuperAimSound() const { return "sounds_ogg/super_aim.ogg"; }
    const char* GetSuperSwapSound() const { return "sounds_ogg/super_swap.ogg"; }
    // The text must match the packaged asset letter for letter, so correct the spelling of
    // recive_coins here only together with the file's own name.
    const char* GetSurpriseSound() const { return "sounds_ogg/recive_coins.ogg"; }
    const char* GetRezedoClearSound() const { return "sounds_ogg/rezedo_clear.ogg"; }
    const char* GetRezedoShakeSound() const { return "sounds_ogg/rezedo_shake.ogg"; }
    const char* GetSwitchSound() const { return "sounds_ogg/switch.ogg"; }
    const char* GetChainsSound() const { return "sounds_ogg/chains.ogg"; }
    const char* GetSlimeRezedoSound() const { return "sounds_ogg/slime_rezedo.ogg"; }
    const char* GetNumberRezedoSound() const { return "sounds_ogg/number_rezedo.ogg"; }
    const char* GetStoneFormSound() const { return "sounds_ogg/stone_form.ogg"; }
    const char* GetWaterFormSound() const { return "sounds_ogg/water_form.ogg"; }
    const char* GetWaterSplashSound() const { return "sounds_ogg/water_splash.ogg"; }
    const char* GetIceFormSound() const { return "sounds_ogg/ice_form.ogg"; }
    const char* GetcloudHitSound() const { return "sounds_ogg/cloud_hit.ogg"; }
    const char* GetRandomMineSound() const { return "sounds_ogg/random_mine.ogg"; }
    const char* GetPaintBombSound() const { return "sounds_ogg/paint_bomb.ogg"; }
    const char* GetBinaryStoneOpenSound() const { return "sounds_ogg/binary_open.ogg"; }
    const char* GetBinaryStoneCloseSound() const { return "sounds_ogg/binary_close.ogg"; }
    const char* GetSlimeBombSound() const { return "sounds_ogg/slime_bomb.ogg"; }
    const char* GetSeismicRezedoSound() const { return "sounds_ogg/seismic_rezedo.ogg"; }
    const char* GetShieldHitSound() const { return "sounds_ogg/shield_hit.ogg"; }
    const char* GetShieldSmashSound() const { return "sounds_ogg/shield_smash.ogg"; }
    const char* GetBlackHoleSound() const { return "sounds_ogg/black_hole.ogg"; }
    const char* GetCottonExplodeSound() const { return "sounds_ogg/bomb_f.ogg"; }
    // The capital C matters: asset lookups on Android are case-sensitive, so combo.ogg would be a
    // different file there. The same goes for Win.ogg and Lost.ogg below.
    const char* GetComboSound() const { return "sounds_ogg/Combo.ogg"; }
    const char* GetBallApearSound() const { return "sounds_ogg/connect.ogg"; }
    const char* GetMenuButtonSound() const { return "sounds_ogg/next_b.ogg"; }
    const char* GetCloseBSound() const { return "sounds_ogg/close_b.ogg"; }
    const char* GetTurretFireSound() const { return "sounds_ogg/turret_fire.ogg"; }
    const char* GetTurretHitSound() const { return "sounds_ogg/turret_hit.ogg"; }
    const char* GetSwishInSound() const { return "sounds_ogg/swish_in.ogg"; }
    const char* GetSwishOutSound() const { return "sounds_ogg/swish_out.ogg"; }
    const char* GetFireBallSound() const { return "sounds_ogg/fireball_f.ogg"; }
    const char* GetMineApearSound() const { return "sounds_ogg/mine_hit.ogg"; }
    const char* GetPowerupFireBallSound() const { return "sounds_ogg/fireball_a.ogg"; }
    const char* GetPowerupBombSound() const { return "sounds_ogg/bomb_a.ogg"; }
    const char* GetWingFlySound() const { return "sounds_ogg/wing_fly.ogg"; }
    const char* GetWingLandSound() const { return "sounds_ogg/wing_land.ogg"; }
    const char* GetFireRezedoSound() const { return "sounds_ogg/fire_rezedo.ogg"; }
    const char* GetLeverPulledSound() const { return "sounds_ogg/handle.ogg"; }
    const char* GetBucketBombExpSound() const { return "sounds_ogg/bucket_exp.ogg"; }
    const char* GetBucketBombShootSound() const { return "sounds_ogg/bucket_shoot.ogg"; }
    const char* GetBucketBombIdleSound() const { return "sounds_ogg/bucket_loop.ogg"; }
    const char* GetBucketClaimSound() const { return "sounds_ogg/bucket_l.ogg"; }

    // Music.
    const char* GetMainBackgroundMusic() const { return "sounds_ogg/map_bg.ogg"; }
    const char* GetInGameBackgroundMusic() const { return "sounds_ogg/bg.ogg"; }
    const char* GetWinningBackgroundMusic() const { return "sounds_ogg/Win.ogg"; }
    const char* GetLosingBackgroundMusic() const { return "sounds_ogg/Lost.ogg"; }

    // Fonts.
    const char* GetRezedoScoreFont() const { return "fonts/QTVagaRound.ttf"; }
    // Same font file as GetRezedoScoreFont. Two getters let one kind of text change its font
    // without the other.
    const char* GetMenuButtonFont() const { return "fonts/QTVagaRound.ttf"; }

    // Images, sprite sheets and layouts' pictures.
    const char* GetRezedoAuraImage() const { return "aura.png"; }
    const char* GetRezedosHintImage() const { return "hint_a.png"; }
    // Goes with GetRezedosPlist: the plist gives the frames' places inside this picture, so the
    // two files have to be replaced together.
    const char* GetRezedosImage() const { return "rezedo_animations_l320_480.png"; }
    const char* GetRezedosPlist() const { return "rezedo_animations_l320_480.plist"; }
    const char* GetTargetImage() const { return "eyesight.png"; }
    const char* GetLevelButtonPlist() const { return "plinvar.plist"; }
    const char* GetLevelStarImage() const { return "new_star.png"; }
    const char* GetMenuButtomImage() const { return "bottom_e.png"; }
    const char* GetMainBackgroundImage() const { return "bg.jpg"; }
    // Shares bg.jpg with GetMainBackgroundImage, so a new picture in that file changes both
    // places; to change just one, return another name here.
    const char* GetLevelsTopImage() const { return "bg.jpg"; }
    const char* GetLevelsWoodenPartImage() const { return "wooden_part.png"; }
    const char* GetFullBarImage() const { return "bar_fill.png"; }
    const char* GetEmptyBarImage() const { return "bar_empty.png"; }
    // The three star marks use one picture. A caller that asks by star number keeps working if one
    // of them is given a picture of its own.
    const char* GetStar1BarImage() const { return "star_bar.png"; }
    const char* GetStar2BarImage() const { return "star_bar.png"; }
    const char* GetStar3BarImage() const { return "star_bar.png"; }
    // Bomb and fireball each have an empty, a full and a shine picture; a new boost needs the same
    // set of three to cover those states.
    const char* GetBombBoostButtonImage() const { return "bomb_empty.png"; }
    const char* GetBombBoostFullButtonImage() const { return "bomb_full.png"; }
    const char* GetBombBoostShineButtonImage() const { return "bomb_shine.png"; }
    const char* GetFireBallBoostButtonImage() const { return "fireball_empty.png"; }
    const char* GetFireBallBoostFullButtonImage() const { return "fireball_full.png"; }
    const char* GetFireBallBoostShineButtonImage() const { return "fireball_shine.png"; }
    const char* GetFireBallLanternTextImage() const { return "fire_ball.png"; }
    const char* GetBearInHatImage() const { return "hat_teddy.png"; }
    const char* GetLoadingImage() const { return "laoding_bar.png"; }
    const char* GetFacebookFrameImage() const { return "fb_friends_frame.png"; }
    const char* GetWifiImage() const { return "wifi_sign.png"; }
    const char* GetWifiXImage() const { return "wifi_x.png"; }
    const char* GetInGameMenuReplayImage() const { return "menu_replay.png"; }
    const char* GetInGamePuzzleMenuReplayImage() const { return "lose_win_popup_replay_btn.png"; }
    const char* GetInGameMenuBackImage() const { return "map_btn1.png"; }
    const char* GetInGameMenuCloseImage() const { return "menu_btn.png"; }
    const char* GetInGameMenuInfoImage() const { return "info_btn.png"; }
    // The three challenge getters have pictures of their own, none of them bg.jpg, so the event
    // look can change without touching the main background.
    const char* GetChallengeBackgroundImage() const { return "map_bg.jpg"; }
    const char* GetChallengeLevelsTopImage() const { return "event_bg.jpg"; }
    const char* GetChallengeCannonBackground() const { return "event_cannon.png"; }

    // Particle descriptions.
    const char* GetBurningParticle() const { return "burn_anim.plist"; }
    const char* GetStarsMagicParticle() const { return "new_star_spark.plist"; }
    const char* GetRegCannonParticle() const { return "reg_cannon.plist"; }
    const char* GetCircStarParticle() const { return "circ_stars.plist"; }
    const char* GetBombShootParticle() const { return "cotton_particle.plist"; }
    const char* GetCannonChangeParticle() const { return "cannon_change.plist"; }
    const char* GetStarsMovingParticle() const { return "moving_magic.plist"; }
    const char* GetWaterSplashParticle() const { return "water_splash.plist"; }

private:
    SharedFiles() = default;

    // Null until set, so a caller must check before building a sprite from it. The class does not
    // own the text and never frees it.
    const char* popTheTopImage_ = nullptr;
};

}  // namespace puzzle
