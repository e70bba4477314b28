#pragma once

#include <QString>
#include <exception>

#include <QVariant>

class Param;
struct TEtiqueta;
struct TContextoEtiqueta;

// The database writes of a label request: the production lot and its companions, slaughter lots, shelf
// position, cancellation of a label's writes, the slaughter record's printed mark and the second-copy
// marks. They run on the thread that owns the connection, under the context's database name; each group
// of statements that must stand or fall together runs in one transaction.

// Records the lot of the current label (only when the label is valid): the lot row, the earlier lot's
// reprocessing exit, the internal labels and the automatic production log; sets idLoteEntradaGerado and,
// once committed, the context's loteEntradaGravado. On a
// database error nothing of it stays written: the message is shown (font 12, error sound), the label is
// cancelled with "05-" plus that message and ExceptionHook::Abort ends the request.
void GeraLoteEntrada(TEtiqueta &etiqueta, TContextoEtiqueta &contexto);

// Adds the request's slaughter lots to the current label's lot (only when the label is valid), then empties
// the list so later labels of the request record none. On a database error none of them stays written:
// message, cancellation with "06-" plus the message, ExceptionHook::Abort.
void GravaLoteAbate(TEtiqueta &etiqueta, TContextoEtiqueta &contexto);

// Puts the box on the next shelf position of its scope ("P" product shelves, "A" loose shelves). False
// after cancelling the label with "01-" plus the error's message (no message shown); the label is then
// no longer valid.
bool AlocaPrateleira(TEtiqueta &etiqueta, TContextoEtiqueta &contexto);

// Undoes the current label's shelf, lot and reprocessing writes and commits: only the lot this label's lot
// step recorded (the context's loteEntradaGravado), never an earlier label's. The lot is deleted with the
// plant's cancellation variables set, so the database's own logic knows the deletion is a cancelled
// print and why (motivo). The reprocessing exit is reversed only when this label recorded it and it has
// not been reversed yet. Database errors reach the caller.
void CancelaEtiqueta(TEtiqueta &etiqueta, TContextoEtiqueta &contexto, const QString &motivo);

// Marks the slaughter records of the carcass badge's first four characters, slaughter date and company as
// printed, or, for a second copy, those already printed as second copy by the session's user.
void MarcaRegistroAbate(TEtiqueta etiqueta, const TContextoEtiqueta &contexto);

// Second copy of a box: flags its lot and logs the copy with its reason and station.
void MarcaSegundaVia(const TEtiqueta &etiqueta, const TContextoEtiqueta &contexto);
// The second copy was not printed: the lot's flag goes back to 0 (the log row stays).
void DesmarcaSegundaVia(const TEtiqueta &etiqueta, const TContextoEtiqueta &contexto);

// A request value bound as a number: Null when the Variant holds none.
void ParametroFloat(Param &parametro, const QVariant &valor);
// The text of a failure as the operator reads it (the database's own message for a statement).
QString TextoErro(const std::exception &erro);
// A number written the shortest way, with the module's decimal separator.
QString TextoDecimal(double valor);
