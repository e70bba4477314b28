#pragma once

#include "TParametrizacaoPeriferico.h"

#include <QString>

// The station's device settings as the plant database holds them: read when a screen that uses the
// devices is shown, and the scale port a detection found written back. The devices themselves only get
// the settings as a value and report a found port; the database is the screens' business.

// The station's device settings for a company, a work station name and a scale item (0: the station's
// default item). Always returns a record: at its defaults when the plant has no row for the station.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int codigoEmpresa, const QString &nomeEstacao, int itemBalanca);

// Stores the scale port of the settings' scale item in the plant database (a blank name stores nothing).
void GravaPortaSerialBalanca(TParametrizacaoPeriferico parametro, const QString &nomePorta);
