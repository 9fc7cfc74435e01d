#pragma once
// murel-tool audio loudness FILE.wav [--check] [--quiet SCENE]...: measures a mix the game wrote
// with --audio-out, scene by scene (between its cue points): the integrated loudness (LUFS), the
// loudness range (LU), the true peak (dBTP), the samples at or above full scale and the longest
// stretch of silence (100 ms blocks below -60 dBFS). With --check it exits 1 when a scene breaks
// the mix's targets: true peak above -1 dBTP or a clipped sample anywhere; outside the scenes
// named by --quiet (menus, credits) and in scenes of 3 s or more also an integrated loudness
// outside -16 +/- 2 LUFS or a silence longer than 5 s.
#include "app/tool/ToolCommands.h"

namespace murel::tool {

// Exit codes: 0 measured (and within the targets with --check), 1 a file that cannot be read or
// a scene off target with --check.
void RegisterAudioCommands(CLI::App& app, Context& context);

}  // namespace murel::tool
