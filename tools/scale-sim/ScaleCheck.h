#pragma once

#include "ScaleLayout.h"

#include <QList>

// The simulator checking itself through the station's own code: it serves its frames over TCP and a
// pseudo-terminal, opens both with the module's port routines, parses them with the module's scale
// parser and waits for each weight to arrive stable on both lines. Returns the process exit code.
int runScaleCheck(const ScaleLayout &layout, double fps, const QList<double> &weights);
