#pragma once

#include "PacketFramer.h"
#include "Rotinas.h"
#include "TParametrizacaoPeriferico.h"
#include "U_RotinaBalanca.h"

#include <QObject>
#include <QTimer>

class QSerialPort;
class QTcpSocket;

// The station's scale: a serial line (ComPortBalanca) or a TCP connection (ssClientBalanca), the framer
// that cuts its byte stream into scale strings (ComDataPacketBalanca, the same for both lines) and the
// parser that reads them (TBalanca).
//
// Each read is framed and only its newest complete string is handed on (quadro): older strings of the
// same read are already out of date. A string too short to hold the weight field is never handed on.
// le() parses a string and emits peso.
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

    explicit ScaleDevice(QObject *parent = nullptr);
    ~ScaleDevice() override;

    QSerialPort *porta() const { return m_porta; }
    QTcpSocket *cliente() const { return m_cliente; }
    PacketFramer *pacote() const { return m_pacote; }
    TBalanca &balanca() { return *m_parser; }
    // Parses with a parser of the caller's (the station's objBalanca, created with its screen) instead
    // of the device's own; null goes back to the device's own.
    void usaBalanca(TBalanca *parser) { m_parser = parser ? parser : &m_balanca; }
    const TParametrizacaoPeriferico &parametros() const { return m_parametro; }

    // The station's settings: the parser's seven settings, the framing characters, which line to use.
    void configura(const TParametrizacaoPeriferico &parametro);
    // Opens the configured line (serial with its port detection, or TCP with its connection check).
    // What the operator must be told comes back, in order; nothing is shown here.
    QList<AvisoDispositivo> abre();
    // Closes the line and stops watching it.
    void fecha();
    bool aberta() const;
    bool estaPerdida() const { return m_perdida; }

    // Bytes as they came off the line: framed, and the newest complete string handed on.
    void alimenta(const QByteArray &dados);
    // Parses one scale string; emits peso.
    void le(const QString &texto);
    // True when the string is long enough to hold the weight field the settings name.
    bool quadroCompleto(const QString &texto) const;

    void setSilencioMaximoMs(int ms) { m_silencio.setInterval(ms); }
    void setIntervaloReconexaoMs(int ms) { m_reconexao.setInterval(ms); }

signals:
    void quadro(const QString &texto);
    void peso(double peso, bool estavel);
    void perdida();
    void recuperada();

private:
    void leLinha();
    void perde();
    QString motivoDaPerda() const;
    void reabre();
    void silencio();
    bool serial() const;
    bool rede() const;

    QSerialPort *m_porta = nullptr;
    QTcpSocket *m_cliente = nullptr;
    PacketFramer *m_pacote = nullptr;
    TBalanca m_balanca;
    TBalanca *m_parser = &m_balanca;
    TParametrizacaoPeriferico m_parametro;
    QTimer m_silencio;
    QTimer m_reconexao;
    bool m_vigiando = false; // opened by abre(): losses count
    bool m_ouvida = false;   // strings have come in since it was (re)opened
    bool m_perdida = false;
    bool m_conectouAgora = false; // a TCP connection made since the last reconnection try
};
