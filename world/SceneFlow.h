#pragma once
// Moving along the chain of story scenes, which follow each other in build order.

// Asks for the scene whose build index follows the active scene's; loaded at the end of the frame.
// Logs an error and loads nothing when there is no active scene or no scene after it.
void LoadNextSceneInBuildOrder();
