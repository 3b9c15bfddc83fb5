#pragma once
// The flight of the player's ball over another ball after a jump: it leaves
// the bed at `rise` units/s under gravity while the push holds its speed
// across, so how far before a ball it must take off follows from that speed.
// docs/AUTOPILOT.md describes the jump.
namespace cueless {

class JumpFlight {
 public:
  // No flight (nothing cleared) when `rise` cannot lift the ball a diameter.
  JumpFlight(float rise, float gravity, float ballRadius);

  bool clears() const { return up_ < down_; }
  // Seconds from take-off to the top of the flight.
  float apexTime() const { return apex_; }
  // The slowest speed across at which the ball is high enough over the whole
  // stretch where it would touch the ball it jumps.
  float slowestSpeed() const;
  // Distance before the jumped ball's centre for the top of the flight to be over it.
  float takeOff(float speed) const { return speed * apex_; }
  // The nearest take-off to the jumped ball that still clears it at this speed.
  float latestTakeOff(float speed) const { return speed * up_ + 2 * radius_; }
  // How far past the jumped ball's centre a take-off at takeOff(speed) comes down.
  float landingPast(float speed) const { return speed * apex_; }

 private:
  float radius_;
  float apex_;
  float up_ = 0, down_ = 0;  // seconds between which the ball is a diameter and a margin up
};

}  // namespace cueless
