#pragma once

#include "PacketFramer.h"
#include "Rotinas.h"
#include "TParametrizacaoPeriferico.h"
#include "U_RotinaBalanca.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QSerialPort;
class QTcpSocket;

// The station's scale: a serial line (ComPortBalanca) or a TCP connection (ssClientBalanca), the framer
// that cuts its byte stream into scale strings (ComDataPacketBalanca, the same for both lines) and the
// parser that reads them (TBalanca). What comes out is weights: peso(weight, stable).
//
// Each read is framed and only its newest complete string is kept (quadro): older strings of the same
// read are already out of date. A string too short to hold the weight field is never kept. The kept
// string is read after the settings' wait (SLEEP, at most kEsperaMaximaMs, once per read: a string that
// comes meanwhile replaces it and does not restart the wait), and a string that falls due while the last
// weight is still being handled (an automatic confirmation's dialogs) waits for it, the newest only.
//
// Opening never waits on the thread: the TCP connection check and the serial port search run on timers,
// their warnings come as aviso(), a port found by the search as portaEncontrada() (the caller stores it),
// and aberturaConcluida() ends each abre().
//
// A scale that reports an error, drops its connection or goes silent after it had been sending is lost:
// perdida() once, then the device is reopened quietly every kIntervaloReconexaoMs until strings come in
// again (recuperada()).
class ScaleDevice : public QObject
{
    Q_OBJECT
public:
    // A continuously sending indicator puts out several strings a second; a few seconds without one is
    // a cable pulled or a scale switched off, not a pause.
    static constexpr int kSilencioMaximoMs = 5000;
    // Often enough that the scale is back soon after it is plugged in again, seldom enough that a missing
    // device costs the station next to nothing.
    static constexpr int kIntervaloReconexaoMs = 2000;
    // The wait before a string is read, never over this: a longer wait would only show a weight that is
    // no longer on the scale.
    static constexpr int kEsperaMaximaMs = 500;

    explicit ScaleDevice(QObject *parent = nullptr);
    ~ScaleDevice() override;

    QSerialPort *porta() const { return m_porta; }
    QTcpSocket *cliente() const { return m_cliente; }
    PacketFramer *pacote() const { return m_pacote; }
    const TParametrizacaoPeriferico &parametros() const { return m_parametro; }

    // The station's settings: the parser's seven settings, the framing characters, the wait, which line.
    void configura(const TParametrizacaoPeriferico &parametro);
    // Asked when a string falls due: false drops it unread (nobody weighs now), so the parser's counters
    // move only with the strings that are weighed. Without it every string is read.
    void setQuerPeso(std::function<bool()> querPeso) { m_querPeso = std::move(querPeso); }
    // Starts opening the configured line (serial with its port search, or TCP with its connection check)
    // and returns at once; see the class comment for what follows.
    void abre();
    // Closes the line and stops watching it; an opening under way ends without its signals.
    void fecha();
    bool aberta() const;
    bool abrindo() const { return m_abrindo; }
    bool estaPerdida() const { return m_perdida; }
    // Drops what the serial line holds unread: the next weight is one the scale sends afterwards.
    void limpaEntrada();

    // Bytes as they came off the line: framed, and the newest complete string kept.
    void alimenta(const QByteArray &dados);
    // True when the string is long enough to hold the weight field the settings name.
    bool quadroCompleto(const QString &texto) const;

    void setSilencioMaximoMs(int ms) { m_silencio.setInterval(ms); }
    void setIntervaloReconexaoMs(int ms) { m_reconexao.setInterval(ms); }

signals:
    void quadro(const QString &texto);
    void peso(double peso, bool estavel);
    void perdida();
    void recuperada();
    void aviso(const AvisoDispositivo &aviso);
    void portaEncontrada(const QString &nomePorta);
    void aberturaConcluida();

private:
    void leLinha();
    void guarda(const QString &texto);
    void lePendente();
    void le(const QString &texto);
    void avisa(const AvisoDispositivo &aviso);
    void verificaConexao();
    void deteccaoConcluida(const QString &portaNova, const AvisoDispositivo &aviso);
    void concluiAbertura();
    void perde();
    QString motivoDaPerda() const;
    void reabre();
    void silencio();
    bool serial() const;
    bool rede() const;

    QSerialPort *m_porta = nullptr;
    QTcpSocket *m_cliente = nullptr;
    PacketFramer *m_pacote = nullptr;
    SondaPortaSerial *m_sonda = nullptr;
    TBalanca m_balanca;
    TParametrizacaoPeriferico m_parametro;
    std::function<bool()> m_querPeso;
    QTimer m_espera;
    QTimer m_verificacao;
    QTimer m_silencio;
    QTimer m_reconexao;
    QString m_pendente;
    bool m_entregando = false; // a weight is being handled: strings that fall due wait
    bool m_abrindo = false;
    bool m_vigiando = false; // opened by abre(): losses count
    bool m_ouvida = false;   // strings have come in since it was (re)opened
    bool m_perdida = false;
    bool m_conectouAgora = false; // a TCP connection made since the last reconnection try
};
