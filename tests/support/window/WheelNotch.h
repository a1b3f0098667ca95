#pragma once
// The mouse wheel of the window tests. wxUIActionSimulator has no wheel, so a notch is made
// the way the X server makes it for a real mouse: a press and release of button 4 (away from
// the user) or 5 (towards the user) through the XTest extension, wherever the pointer is, with
// whatever keys are held down. Kept apart from the X headers, whose macros clash with ours.
namespace tessaro::test {

// False when the X server could not be reached.
bool WheelNotch(bool towardsUser);

}  // namespace tessaro::test
