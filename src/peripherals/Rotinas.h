#pragma once

#include "NumberFormat.h" // SomenteNumeros
#include "TParametrizacaoPeriferico.h"

#include <QString>

class QObject;
class QSerialPort;
class QTcpSocket;
class PacketFramer;

// Peripheral routines of the station: its device settings from the plant database, and the scale and
// reader ports (serial line or TCP) opened, checked, closed and found from them. They keep no state;
// the components passed in are the station's own. They never show anything: what the operator must be
// told comes back as an AvisoDispositivo, which the screen shows (MostraAvisoDispositivo).

// A device problem for the operator: its kind, the full text and the caption it is shown with.
struct AvisoDispositivo
{
    enum Tipo {
        Nenhum,
        PortaIndisponivel,       // serial port missing or busy
        FalhaAberturaRede,       // the TCP scale could not even be asked to connect
        DispositivoDesconhecido, // neither a serial port nor a TCP client
        RedeIndisponivel,        // the TCP scale did not connect in time
        BalancaNaoLocalizada,    // port detection heard no scale
        ArquivoPortasRecusado,   // PORT.INI not the station user's own, or writable by others
    };
    Tipo tipo = Nenhum;
    QString texto;

    explicit operator bool() const { return tipo != Nenhum; }
    bool operator==(const AvisoDispositivo &) const = default;
    // ".:: Advertência ::." for the device warnings, "Aviso" for the detection's.
    QString titulo() const;
};

// The station's device settings for a company, a work station name and a scale item (0: the station's
// default item). Always returns a record: at its defaults when the plant has no row for the station.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int codigoEmpresa, const QString &nomeEstacao, int itemBalanca);


inline QString SubstituiCaractere(const QString &texto, QChar de, QChar para)
{
    QString r = texto;
    r.replace(de, para);
    return r;
}

// The module's temporary folder (PORT.INI, print files), created if missing, private to the station's
// user (mode 0700), always ending with a separator; empty only when no private folder can be made.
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
bool AbrePortaBalanca(QObject *componente, TParametrizacaoPeriferico parametro, AvisoDispositivo *aviso = nullptr);
// Opens the first barcode reader on a QSerialPort and frames its codes with the packet component.
bool AbrePortaLeitor(QObject *componente, PacketFramer *pacote, TParametrizacaoPeriferico parametro, AvisoDispositivo *aviso = nullptr);
// Closes a serial port (remembering its settings in PORT.INI) or a TCP client, if open.
void FechaPorta(QObject *componente);

// The serial component's settings in the port settings file: section named after the component,
// keys Port, BaudRate (CustomBaudRate), StopBits, DataBits, Parity, FlowControl. A blank folder is the
// module temporary folder. A file that is not the station user's own, or that others may write, is
// neither read nor written (it could point the station at any device): false, and the warning.
bool GravaConfiguracaoPorta(QSerialPort *componente, const QString &pasta, const QString &arquivo, AvisoDispositivo *aviso = nullptr);
bool LeConfiguracaoPorta(QSerialPort *componente, const QString &pasta, const QString &arquivo, AvisoDispositivo *aviso = nullptr);
// Reads port settings from the text of a port settings file (what LeConfiguracaoPorta does once the
// file has passed its checks).
void LeConfiguracaoPortaTexto(QSerialPort *componente, const QByteArray &conteudo);

// True when the TCP scale connected within the check's wait; the warning otherwise.
bool VerificaConexaoBalancaIP(QTcpSocket *cliente, AvisoDispositivo *aviso = nullptr);
// Moves the component to the port and returns the first text arriving within about 125 ms.
QString LePortaSerial(QSerialPort *componente, const QString &nomePorta);
// When the settings ask for it, finds the COM port the scale is talking on and stores it. A search that
// hears no scale leaves the component closed and stores nothing.
void DetectaPortaSerialBalanca(TParametrizacaoPeriferico parametro, QSerialPort *componente, AvisoDispositivo *aviso = nullptr);
// Stores the scale port of the settings' scale item in the plant database.
void GravaPortaSerialBalanca(TParametrizacaoPeriferico parametro, const QString &nomePorta);
