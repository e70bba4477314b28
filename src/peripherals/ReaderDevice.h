#pragma once

#include "PacketFramer.h"
#include "Rotinas.h"
#include "TParametrizacaoPeriferico.h"

#include <QObject>
#include <QTimer>

class QSerialPort;

// The station's serial barcode reader: its port (ComPortLeitor) and the framer that cuts the codes out
// of the line (ComDataPacketLeitor, framing texts not delivered). Emits each code as it comes.
//
// A reader is silent between codes, so only an error of its port (unplugged) counts as lost: perdido()
// once, then the port is reopened quietly every kIntervaloReconexaoMs until it opens (recuperado()).
class ReaderDevice : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervaloReconexaoMs = 2000;

    explicit ReaderDevice(QObject *parent = nullptr);

    QSerialPort *porta() const { return m_porta; }
    PacketFramer *pacote() const { return m_pacote; }

    void configura(const TParametrizacaoPeriferico &parametro) { m_parametro = parametro; }
    // Opens the reader's port from the settings; the warning for the operator, if any (nothing is shown).
    AvisoDispositivo abre();
    void fecha();
    bool aberta() const;
    bool estaPerdido() const { return m_perdido; }

    // While a code is handled the reader is deaf: what arrives meanwhile is dropped. ouve() listens again
    // with empty buffers.
    void surdo();
    void ouve();

    void setIntervaloReconexaoMs(int ms) { m_reconexao.setInterval(ms); }

signals:
    void codigo(const QString &texto);
    void perdido();
    void recuperado();

private:
    void perde();
    void reabre();

    QSerialPort *m_porta = nullptr;
    PacketFramer *m_pacote = nullptr;
    TParametrizacaoPeriferico m_parametro;
    QTimer m_reconexao;
    bool m_vigiando = false;
    bool m_perdido = false;
};
