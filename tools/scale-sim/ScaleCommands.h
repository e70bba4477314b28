#pragma once

#include <QString>

class ScaleEmitter;

// One line of the simulator's command language (stdin or a script):
//   place <kg> | remove | show <kg> [stable|unstable] | noise [bytes] | overload [frames]
//   | split [frames] | fps <n> | quit
// Returns an empty text when done, else what was wrong. quit sets *quit.
QString runScaleCommand(ScaleEmitter &emitter, const QString &line, bool *quit);
