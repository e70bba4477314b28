#pragma once

#include <QString>
#include <optional>

// The carcass traceability code as text: "R", the 13-digit slaughter registration, the half ("1"/"A" or
// "2"/"B") and the piece type ("1" hindquarter, "2" plate, "3" forequarter). No widgets, no database:
// what the station reads is shaped and parsed here, once.
namespace EtiquetaCarcaca {

constexpr int kTamanho = 16;
constexpr int kDigitosRegistro = 13;

// A code as read, without the blanks and control characters around it (a stray NUL, STX or ETX).
QString semBrancos(const QString &lido);

// A manual code shorter than a label, filled with zeros after its prefix up to 16 characters: without an
// "R" or "A" prefix, "R" is put in front. Codes of 16 characters or more, and empty ones, stay as they are.
QString preencheZeros(const QString &codigo);

// Which part of the code's shape fails first, in the order the operator is told.
enum class Forma { Valida, Prefixo, Meia, Tipo };
Forma forma(const QString &etiqueta);

// The slaughter registration (characters 2 to 14): exactly 13 decimal digits, nothing else.
std::optional<qint64> registro(const QString &etiqueta);

// The half as a number: 1 for "1" or "A", 2 for "2" or "B" (the 15th character); nullopt otherwise.
std::optional<int> banda(const QString &etiqueta);

// One character that is a decimal digit, as its value; nullopt for anything else.
std::optional<int> digito(const QString &caractere);

// The 16th character read as a decimal digit; nullopt when it is no digit or missing.
std::optional<int> tipo(const QString &etiqueta);

// The half character written in the plant's standard: "N" numeric, "A" alphabetic; any other
// standard, or any other character, leaves it as it is.
QString meiaNoPadrao(const QString &meia, const QString &padrao);

} // namespace EtiquetaCarcaca
