#pragma once

#include <QString>

struct TEtiqueta;

// The box number of a production lot: the next value of the box sequence, written with the company's
// numbering mask and, when the company asks for it, followed by the line's factory code. Sets the
// request's codigoFabricaCodBar to the line's factory code. Never raises: any failure gives the empty
// text, and a number already drawn from the sequence is then lost.
QString GeraNumeroCaixa(TEtiqueta &etiqueta, const QString &databaseName);

// A box number from a drawn sequence value: the company's mask ("00000000" when it has none) and, when the
// company prints it (imprimeEmpresa 1), the factory code with the mask "000". Raises when the factory code
// must be printed and is not a number.
QString CompoeNumeroCaixa(double sequencial, const QString &formato, double imprimeEmpresa, const QString &codigoFabrica);

// Whether label number `etiquetaAtual` (1 for the first) of a request needs a new box number: never for
// an exempt request ("ISENTO", any case); otherwise when it has none or is not the first label.
bool PrecisaNumeroCaixa(const QString &numeroCaixa, int etiquetaAtual);
