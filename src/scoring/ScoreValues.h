#pragma once
// Every figure the score is made of, each with its one name: the point value
// of each event the rules judge (flow/Rules.h), the finish bonuses and the
// applause. ScoreManager's fields start from these and take them again at
// every level's first frame, whatever the level data held.

namespace cueless::scoreValues {

// Points of each event; negative is a foul. Contacts of the player's ball:
constexpr int kYellowHit = 0;
constexpr int kRedHit = -2;
constexpr int kOffBlackHit = -10;  // the black (or the 9) before it is on
constexpr int kOnBlackHit = 0;
constexpr int kOnUSRegularHit = 0;
constexpr int kOffUSRegularHit = -5;  // 9 Ball: a numbered ball that is not on
constexpr int kOn9BallHit = 0;
constexpr int kOff9BallHit = -10;
// The player's ball lost:
constexpr int kPlayerPocketed = -10;
constexpr int kPlayerOffTable = -10;
// Pots:
constexpr int kYellowPocketed = 10;
constexpr int kRedPocketed = -5;
constexpr int kOffBlackPocketed = -10;
constexpr int kOnBlackPocketed = 10;
constexpr int kOnUSRegularPocketed = 10;
constexpr int kOffUSRegularPocketed = -5;
constexpr int kOn9BallPocketed = 20;
constexpr int kOff9BallPocketed = -10;
// Object balls off the table:
constexpr int kYellowOffTable = -5;
constexpr int kRedOffTable = -5;
constexpr int kBlackOffTable = -10;
constexpr int kUSRegularOffTable = -5;
constexpr int kAny9BallOffTable = -10;

// The finish bonuses, by the rung of each ladder the level reached (the
// thresholds are HighScores' of the mode). Points.
constexpr int kLowShotsGold = 50;
constexpr int kLowShotsSilver = 40;
constexpr int kLowShotsBronze = 30;
constexpr int kNoFoulsGold = 25;
constexpr int kNoFoulsSilver = 20;
constexpr int kNoFoulsBronze = 15;
constexpr int kFastClearGold = 25;
constexpr int kFastClearSilver = 20;
constexpr int kFastClearBronze = 15;

// The applause of a finish, by the badge of its final score. Volume, 0 to 1.
constexpr float kApplauseGoldVolume = 1.0f;    // clapping and cheering
constexpr float kApplauseSilverVolume = 1.0f;  // medium clapping
constexpr float kApplauseBronzeVolume = 0.66f;
constexpr float kApplauseFaintVolume = 0.33f;  // below bronze, above 0

}  // namespace cueless::scoreValues
