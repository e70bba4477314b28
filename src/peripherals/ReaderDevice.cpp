#include "ReaderDevice.h"

#include "DeviceLog.h"

#include <QSerialPort>

ReaderDevice::ReaderDevice(QObject *parent) : QObject(parent)
{
    m_porta = new QSerialPort(this);
    m_porta->setObjectName(QStringLiteral("ComPortLeitor"));
    m_porta->setBaudRate(9600);
    DefinePortaComponente(m_porta, QStringLiteral("COM2"));
    m_pacote = new PacketFramer(this);
    m_pacote->setObjectName(QStringLiteral("ComDataPacketLeitor"));
    m_pacote->setIncludeStrings(false);
    m_pacote->setComPort(m_porta);
    m_reconexao.setInterval(kIntervaloReconexaoMs);
    connect(&m_reconexao, &QTimer::timeout, this, &ReaderDevice::reabre);
    connect(m_pacote, &PacketFramer::packet, this, &ReaderDevice::codigo);
    connect(m_porta, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError erro) {
        if (erro == QSerialPort::ResourceError || erro == QSerialPort::ReadError)
            perde();
    });
}

AvisoDispositivo ReaderDevice::abre()
{
    fecha();
    AvisoDispositivo aviso;
    if (AbrePortaLeitor(m_porta, m_pacote, m_parametro, &aviso))
        m_porta->clear(); // after opening: nothing read before counts
    m_vigiando = m_porta->isOpen();
    return aviso;
}

void ReaderDevice::fecha()
{
    m_vigiando = false;
    m_perdido = false;
    m_reconexao.stop();
    FechaPorta(m_porta);
    m_pacote->clear();
}

bool ReaderDevice::aberta() const
{
    return m_porta->isOpen();
}

void ReaderDevice::surdo()
{
    m_pacote->setComPort(nullptr);
}

void ReaderDevice::ouve()
{
    if (m_porta->isOpen())
        m_porta->clear();
    m_pacote->clear();
    m_pacote->setComPort(m_porta);
}

void ReaderDevice::perde()
{
    if (!m_vigiando || m_perdido)
        return;
    m_perdido = true;
    qCWarning(lcReader).noquote() << "reader lost:" << m_porta->errorString();
    if (m_porta->isOpen())
        m_porta->close();
    m_pacote->clear();
    m_reconexao.start();
    emit perdido();
}

void ReaderDevice::reabre()
{
    AvisoDispositivo ignorado;
    if (!AbrePortaLeitor(m_porta, m_pacote, m_parametro, &ignorado))
        return;
    m_porta->clear();
    m_perdido = false;
    m_reconexao.stop();
    qCInfo(lcReader) << "reader back";
    emit recuperado();
}
