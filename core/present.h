// The end of every frame: the frame's sound effects start, the 640x480
// picture is stretched to the real screen when that is larger or of another
// shape, the screenshot key is read, frames per second are counted, window
// messages are handled, the picture is flipped and cleared, and the frame
// waits until its 17 milliseconds are up.
#pragma once

// The game draws a 640x480 picture; the 1024x768 mode shows it stretched.
inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 480;
inline constexpr int kHiResWidth = 1024;
inline constexpr int kHiResHeight = 768;

// Ends a frame. flushSounds starts the sound effects requested this frame
// (every screen loop passes true; only the "NOW LOADING" frames pass false).
// Returns false once the window has been closed (the frame is still shown)
// or while a display restart is pending, else true.
bool PresentFrame(bool flushSounds);

// Flip, count and wait. The period runs from the end of one wait to the end
// of the next, so a frame that took longer than the period is not made up.
bool FlipAndPaceFrame();

// Prepares the next frame's draw target: in the 1024x768 and squeezed modes
// every frame is drawn into the 640x480 off-screen picture, filled black.
void SelectFrameRenderTarget();

// An x of the 1024x768 (or 640x480) screen squeezed toward its centre for
// 16:10 (by a sixth) and 16:9 (by a quarter); unchanged for 4:3.
int ScaleXForAspectMode(int x);
// Tells the platform the ASPECT RATIO setting's screen shape and where the
// picture lies on the screen (squeezed as above), so that the pointer reads
// the picture pixel the present draws under it.
void ShowPictureAtAspect();
// Draws a picture stretched into the rectangle, the x edges squeezed as above.
void DrawExtendGraphAspect(int x1, int y1, int x2, int y2, int picture, bool transparent);
