#pragma once
// How the table and the balls feel under gravity 9.81. The physics multiplies
// the friction and the restitution of the two materials in a contact, so the
// pairs come out as: ball-ball restitution 0.93, ball-cushion 0.78, ball-bed
// friction 0.2 (enough to make a pushed ball roll rather than slide).
// Bullet limits rolling friction on two fixed axes separately, which curves
// a ball rolling at a slant; so it is kept tiny (drag slows the balls) and is
// there for the spinning friction it brings along, which stops a ball spinning
// on the spot.
#include "core/Physics.h"

namespace cueless::materials {

inline constexpr PhysicsMaterial kBall{
    .friction = 0.5f, .restitution = 0.9644f, .rollingFriction = 0.0005f, .spinningFriction = 0.01f};
inline constexpr PhysicsMaterial kCloth{
    .friction = 0.4f, .restitution = 0.4f, .rollingFriction = 0.0f, .spinningFriction = 0.01f};
// Ice: the ball slides far and hardly slows.
inline constexpr PhysicsMaterial kIce{
    .friction = 0.04f, .restitution = 0.4f, .rollingFriction = 0.0f, .spinningFriction = 0.002f};
// Cushions, rails and frame. Low friction: a rolling ball's spin against the
// cushion face would otherwise lift it off the bed.
inline constexpr PhysicsMaterial kCushion{
    .friction = 0.1f, .restitution = 0.81f, .rollingFriction = 0.0f, .spinningFriction = 0.0f};
inline constexpr PhysicsMaterial kMetal{
    .friction = 0.1f, .restitution = 0.6f, .rollingFriction = 0.0f, .spinningFriction = 0.0f};
inline constexpr PhysicsMaterial kPocketCup{
    .friction = 0.3f, .restitution = 0.2f, .rollingFriction = 0.0f, .spinningFriction = 0.0f};
inline constexpr PhysicsMaterial kRoomFloor{
    .friction = 0.5f, .restitution = 0.3f, .rollingFriction = 0.02f, .spinningFriction = 0.02f};

inline constexpr float kObjectBallDrag = 0.4f;           // v <- v / (1 + drag * dt)
inline constexpr float kBallMaxAngularVelocity = 25.0f;  // radians/s
inline constexpr float kBallMass = 1.0f;

}  // namespace cueless::materials
