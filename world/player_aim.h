// The mech's aim and the small angle routines its legs share with the enemy
// legs and wheels.
//
// The arm gun aims along PlayerAimAngle (1024 units per turn, 0 right, 256
// down). In mouse mode it follows the game's cursor, which trails the
// pointer by the mouse sensitivity; in pad mode it follows the direction
// inputs and drives a virtual cursor that the camera reads. The aim never
// rests exactly on the vertical (256 or 768), and while the mech turns it
// stays on the side the mech is turning to.
#pragma once

#include <cstdint>

// One frame of aiming; the world step calls it while ControlMode is 0 and
// it does nothing in the other modes.
void UpdatePlayerAim();

// Keeps the aim on the turning side and off the exact vertical, and gives
// the blade's hit rings the facing's sign.
void ClampAimAngle();

// Advances a wheel or leg angle by a speed at a radius: the faster and the
// smaller, the larger the step. Nothing while the speed is 0.
void RotateBySpeed(int16_t radius, int16_t* angle, double speed);

// The leg or joint picture for an angle. A facing below 2 faces left. In
// walk mode the five walk pictures 6 and 8-11 are chosen (the base frame is
// ignored); otherwise the base frame or its neighbour on either side.
int16_t SelectAimFrame(int16_t facing, int16_t baseFrame, int16_t angle, bool walkMode);
