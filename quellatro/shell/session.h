// The session start: turns the player's choice into a running game.
#pragma once

/// 1 when the game is ready to run (AppState is then 10), 0 after a failure.
int StartSession();
/// Shows the next frame of the current video player, when one exists; the frame result or 0.
int PumpLoadingVideo();
