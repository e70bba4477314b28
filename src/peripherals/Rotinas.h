#pragma once

#include "NumberFormat.h" // SomenteNumeros
#include "TParametrizacaoPeriferico.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QSerialPort;
class QTcpSocket;
class PacketFramer;

// Peripheral routines of the station: the scale and reader ports (serial line or TCP) opened, checked,
// closed and found from the device settings, which the caller hands in as a value. The components passed
// in are the station's own. Nothing here waits on the thread it runs on, and nothing is shown: what the
// operator must be told comes back as an AvisoDispositivo, which the screen shows (MostraAvisoDispositivo).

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

// The TCP scale's connection check, made once the connection has had kEsperaConexaoBalancaIPMs to
// complete (the caller waits for it with a timer, never on the thread): true when it is connected, the
// warning otherwise.
constexpr int kEsperaConexaoBalancaIPMs = 600;
bool VerificaConexaoBalancaIP(QTcpSocket *cliente, AvisoDispositivo *aviso = nullptr);

// The search for the serial port a scale is talking on. Each port is listened to for about
// kLeiturasPorPorta x kIntervaloLeituraMs by a timer, so the thread goes on handling its events meanwhile.
// The component is the scale's own: it ends on the port that answered, open, or closed when none did.
class SondaPortaSerial : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLeiturasPorPorta = 31;
    static constexpr int kIntervaloLeituraMs = 4;
    static constexpr int kUltimaPorta = 20; // COM1 to COM20

    explicit SondaPortaSerial(QSerialPort *componente, QObject *parent = nullptr);
    ~SondaPortaSerial() override;

    // Moves the component to the port, opens it and listens: lida() with the first text that arrives (at
    // most 1024 characters), empty when nothing came or the port is missing, busy or failed. The
    // component stays on that port, open if it opened.
    void LePortaSerial(const QString &nomePorta);
    // When the settings ask for it (detectar_porta_serial = 1): the component's own port is listened to,
    // then COM1 to COM20 in turn up to the first that delivers text, and concluida() ends the search.
    // False, and nothing follows, when the settings do not ask for it.
    bool DetectaPortaSerialBalanca(const TParametrizacaoPeriferico &parametro);
    // Stops listening; the component stays where it is.
    void cancela();
    bool ativa() const { return m_ouvindo || m_detectando; }

signals:
    void lida(const QString &texto);
    // portaNova: the port of the loop that answered, when the settings name another one (the caller
    // stores it); empty otherwise. aviso: set when no port answered.
    void concluida(const QString &portaNova, const AvisoDispositivo &aviso);

private:
    void le();
    void solta();
    void termina(const QString &texto);
    void proxima(const QString &texto);

    QPointer<QSerialPort> m_componente;
    QTimer m_relogio;
    int m_leituras = 0;
    bool m_ouvindo = false;
    bool m_sinaisBloqueados = false;
    bool m_detectando = false;
    int m_indice = 0; // 0: the component's own port; then COMn
    QString m_portaConfigurada;
};
