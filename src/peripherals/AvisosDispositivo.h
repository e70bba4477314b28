#pragma once

#include "Rotinas.h"

class QWidget;

// Shows a device warning as the station always has: a modal warning box with an OK button, through the
// modal runner. Nothing for an empty warning.
void MostraAvisoDispositivo(QWidget *janela, const AvisoDispositivo &aviso);
