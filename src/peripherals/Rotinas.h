#pragma once

#include "TParametrizacaoPeriferico.h"

#include <QString>

class QObject;
class QSerialPort;
class QTcpSocket;
class PacketFramer;

// Peripheral routines of the station: its device settings from the plant database, and the scale and
// reader ports (serial line or TCP) opened, checked, closed and found from them. They keep no state;
// the components passed in are the station's own.

// The station's device settings for a company, a work station name and a scale item (0: the station's
// default item). Always returns a record: at its defaults when the plant has no row for the station.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int codigoEmpresa, const QString &nomeEstacao, int itemBalanca);

// The digits of a text, in order; everything else dropped.
inline QString SomenteNumeros(const QString &texto)
{
    QString digitos;
    digitos.reserve(texto.size());
    for (const QChar c : texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos.append(c);
    }
    return digitos;
}

inline QString SubstituiCaractere(const QString &texto, QChar de, QChar para)
{
    QString r = texto;
    r.replace(de, para);
    return r;
}

// The module's temporary folder, created if missing, always ending with a separator.
QString PastaTemporaria();

// The port name the plant database uses for a serial component (COM1); the component itself is set to
// the device that name maps to on this machine.
QString PortaComponente(const QSerialPort *componente);
void DefinePortaComponente(QSerialPort *componente, const QString &nomePorta);

// Host and port a TCP scale client was pointed at.
QString HostCliente(const QTcpSocket *cliente);
int PortaCliente(const QTcpSocket *cliente);
void DefineEnderecoCliente(QTcpSocket *cliente, const QString &host, int porta);

// True when the port's device exists and nobody, in this program or another, holds it open.
bool PortaSerialExiste(const QString &nomePorta);

// Opens the scale on a QSerialPort or a QTcpSocket. True only when a serial port was opened: a TCP
// connection completes later (see VerificaConexaoBalancaIP).
bool AbrePortaBalanca(QObject *componente, TParametrizacaoPeriferico parametro);
// Opens the first barcode reader on a QSerialPort and frames its codes with the packet component.
bool AbrePortaLeitor(QObject *componente, PacketFramer *pacote, TParametrizacaoPeriferico parametro);
// Closes a serial port (remembering its settings in PORT.INI) or a TCP client, if open.
void FechaPorta(QObject *componente);

// The serial component's settings in the port settings file: section named after the component,
// keys Port, BaudRate (CustomBaudRate), StopBits, DataBits, Parity, FlowControl. A blank folder is the
// module temporary folder.
void GravaConfiguracaoPorta(QSerialPort *componente, const QString &pasta, const QString &arquivo);
void LeConfiguracaoPorta(QSerialPort *componente, const QString &pasta, const QString &arquivo);

// True when the TCP scale connected within the check's wait; warns otherwise.
bool VerificaConexaoBalancaIP(QTcpSocket *cliente);
// Moves the component to the port and returns the first text arriving within about 125 ms.
QString LePortaSerial(QSerialPort *componente, const QString &nomePorta);
// When the settings ask for it, finds the COM port the scale is talking on and stores it.
void DetectaPortaSerialBalanca(TParametrizacaoPeriferico parametro, QSerialPort *componente);
// Stores the scale port of the settings' scale item in the plant database.
void GravaPortaSerialBalanca(TParametrizacaoPeriferico parametro, const QString &nomePorta);
