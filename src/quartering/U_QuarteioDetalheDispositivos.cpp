// The station's devices: the scale (serial or TCP), the label reader, the sounds and the printer port.
#include "U_QuarteioDetalhe.h"


#include "StationLog.h"
#include "AvisosDispositivo.h"
#include "EtiquetaCarcaca.h"
#include "ExceptionHook.h"
#include "FormatFloat.h"
#include "MediaPlayer.h"
#include "ModalRunner.h"
#include "NumEdit.h"
#include "NumberFormat.h"
#include "Panel.h"
#include "ReaderDevice.h"
#include "ScaleDevice.h"
#include "ParametrizacaoEstacao.h"
#include "U_QuarteioImpressora.h"

#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <QCoreApplication>

using ExceptionHook::guarded;
namespace {

QString kAdvertencia() { return QCoreApplication::translate("U_QuarteioDetalhe", ".:: Advertência ::."); }

// A warning that does not block: the operator goes on working (typing a code, lifting a piece) while
// the device is reopened, and it takes no focus from the field being typed in.
QMessageBox *avisoSemBloqueio(QWidget *dono, const QString &nome, const QString &texto)
{
    auto *caixa = new QMessageBox(QMessageBox::Warning, kAdvertencia(), texto, QMessageBox::Ok, dono);
    caixa->setObjectName(nome);
    caixa->setWindowModality(Qt::NonModal);
    caixa->setAttribute(Qt::WA_ShowWithoutActivating);
    return caixa;
}

} // namespace

void TF_QuarteioDetalhe::criaDispositivos()
{
    dispositivoBalanca = new ScaleDevice(this);
    dispositivoLeitor = new ReaderDevice(this);
    // Scale strings count only while a piece is weighed, on a station that has a scale at all.
    dispositivoBalanca->setQuerPeso([this] { return m_sessao->Pesando && parametroPeriferico.TerminalSemPortaSerial == 0; });

    msgBalancaPerdida = avisoSemBloqueio(this, QStringLiteral("msgBalancaPerdida"),
                                         QCoreApplication::translate("U_QuarteioDetalhe", "Comunicação com a Balança perdida! Verifique se a Balança está ligada e conectada "
                                                        "na Estação de Trabalho. A pesagem fica desativada até a Balança voltar; a "
                                                        "conexão é refeita automaticamente."));
    msgLeitorPerdido = avisoSemBloqueio(this, QStringLiteral("msgLeitorPerdido"),
                                        QCoreApplication::translate("U_QuarteioDetalhe", "Comunicação com o Leitor perdida! Verifique se o Leitor está conectado na "
                                                       "Estação de Trabalho. A conexão é refeita automaticamente; os códigos podem ser "
                                                       "digitados."));

    connect(dispositivoBalanca, &ScaleDevice::peso, this, guarded([this](double peso, bool estavel) { ProcessaLeituraBalanca(peso, estavel); }));
    connect(dispositivoBalanca, &ScaleDevice::aviso, this, guarded([this](const AvisoDispositivo &a) { MostraAvisoDispositivo(this, a); }));
    connect(dispositivoBalanca, &ScaleDevice::portaEncontrada, this,
            guarded([this](const QString &porta) { GravaPortaSerialBalanca(parametroPeriferico, porta); }));
    connect(dispositivoBalanca, &ScaleDevice::perdida, this, guarded([this] { balancaPerdida(); }));
    connect(dispositivoBalanca, &ScaleDevice::recuperada, this, guarded([this] { balancaRecuperada(); }));
    connect(dispositivoLeitor, &ReaderDevice::codigo, this, guarded([this](const QString &s) { codigoLido(s); }));
    connect(dispositivoLeitor, &ReaderDevice::perdido, msgLeitorPerdido, &QWidget::show);
    connect(dispositivoLeitor, &ReaderDevice::recuperado, msgLeitorPerdido, &QWidget::hide);
}

void TF_QuarteioDetalhe::FechaDispositivos()
{
    m_codigosPendentes.clear();
    if (parametroPeriferico.TerminalSemPortaSerial == 0 || parametroPeriferico.balancaComunicacao == QLatin1String("I"))
        dispositivoBalanca->fecha();
    msgBalancaPerdida->hide();
    FechaLeitor();
}

void TF_QuarteioDetalhe::AjustaSeparadores()
{
    // Weights read and show with "." whatever the machine's regional settings: the module's own number
    // routines and the formatting of the screens (the default locale) both follow.
    NumberFormat::setSeparators(QLatin1Char('.'), QLatin1Char(','));
    if (QLocale().decimalPoint() != QLatin1String(".") || QLocale().groupSeparator() != QLatin1String(","))
        QLocale::setDefault(QLocale::c());
}

void TF_QuarteioDetalhe::ConfiguraBalanca()
{
    dispositivoBalanca->configura(parametroPeriferico);
    dispositivoLeitor->configura(parametroPeriferico);
}

void TF_QuarteioDetalhe::AbreBalanca()
{
    // Returns at once: the connection check and the port search answer through the device's signals.
    dispositivoBalanca->abre();
}

void TF_QuarteioDetalhe::AbreLeitor()
{
    if (parametroPeriferico.TipoLeitor != QLatin1String("S"))
        return;
    // A lost reader already has its warning up and is being reopened on its own.
    if (dispositivoLeitor->estaPerdido())
        return;
    MostraAvisoDispositivo(this, dispositivoLeitor->abre());
}

void TF_QuarteioDetalhe::FechaLeitor()
{
    if (parametroPeriferico.TipoLeitor == QLatin1String("S"))
        dispositivoLeitor->fecha();
    msgLeitorPerdido->hide();
}

void TF_QuarteioDetalhe::codigoLido(const QString &codigo)
{
    // No reader code is handled in the middle of a scale reading.
    if (m_lendoBalanca) {
        m_codigosPendentes.append(codigo);
        return;
    }
    ComDataPacketLeitorPacket(codigo);
}

void TF_QuarteioDetalhe::balancaPerdida()
{
    // No weight is confirmed from a scale that cannot be heard; once it is back, the piece on it must be
    // lifted first (an empty-scale reading re-arms, as after a confirmation). The device has dropped the
    // string it held.
    confirmacao(false);
    m_sessao->Nova_Pesagem = false;
    m_sessao->peso_liquido = 0;
    mostraPesos(QString(), QString(), QString());
    if (!msgBalancaPerdida->isVisible())
        msgBalancaPerdida->show();
}

void TF_QuarteioDetalhe::balancaRecuperada()
{
    msgBalancaPerdida->hide();
}

void TF_QuarteioDetalhe::ProcessaLeituraBalanca(double peso, bool estavel)
{
    m_lendoBalanca = true;
    const auto fim = qScopeGuard([this] {
        m_lendoBalanca = false;
        if (!m_codigosPendentes.isEmpty())
            QTimer::singleShot(0, this, guarded([this] {
                while (!m_codigosPendentes.isEmpty() && !m_lendoBalanca)
                    ComDataPacketLeitorPacket(m_codigosPendentes.takeFirst());
            }));
    });
    AjustaSeparadores();
    LeituraGenerica(peso, estavel);
}

void TF_QuarteioDetalhe::LeituraGenerica(double G, bool estavel)
{
    if (!m_sessao->Pesando)
        return;
    try {
        double tara = 0;
        double N = G;
        try {
            tara = taraAtual();
            N = G - tara;
        } catch (...) {
            qCWarning(lcStation).noquote() << "tare not read, gross weight used:" << caughtReason();
            N = G;
        }
        // Kept to the scale's grams: the difference of two readings is not always a whole number of them
        // in binary (30.3 - 0.2 gives 30.0999...), and the limits and the record must see what is shown.
        N = std::round(N * 1000) / 1000;
        m_sessao->peso_liquido = N;
        const QString bruto = FormatFloat(QStringLiteral("###0.000"), G);
        const QString txtT = QStringLiteral("-") + FormatFloat(QStringLiteral("0.000"), tara);
        const QString liquido = FormatFloat(QStringLiteral("###0.000"), N);
        mostraPesos(bruto, txtT, liquido);

        if (estavel) {
            if (!m_sessao->Nova_Pesagem && (G == 0 || G <= m_sessao->PesoMinimoNovaPesagem)) {
                m_sessao->Nova_Pesagem = true;
                confirmacao(false);
            }
            if (G > 0) {
                if (m_sessao->Nova_Pesagem && G >= m_sessao->PesoMinimoNovaPesagem) {
                    confirmacao(true);
                    if (chkPesagemAuto->isChecked())
                        btnConfirma->click();
                } else {
                    confirmacao(false);
                }
            } else {
                mostraPesos(bruto, txtT, liquido);
            }
        } else {
            if (!m_sessao->Nova_Pesagem && G <= m_sessao->PesoMinimoNovaPesagem)
                m_sessao->Nova_Pesagem = true;
            confirmacao(false);
        }
    } catch (const ExceptionHook::Abort &) {
        throw;
    } catch (const std::exception &e) {
        ModalRunner::error(this, QCoreApplication::translate("U_QuarteioDetalhe", "Erro"),
                           QCoreApplication::translate("U_QuarteioDetalhe", "Erro na Rotina de Pesagem Genérica. Erro:%1").arg(QString::fromUtf8(e.what())));
    }
}

void TF_QuarteioDetalhe::ComDataPacketLeitorPacket(const QString &Str)
{
    m_sessao->CodBarra = EtiquetaCarcaca::semBrancos(Str).toUpper(); // as read, and upper-cased as a typed code is
    if (m_sessao->CodBarra.isEmpty())
        return;
    const bool serial = parametroPeriferico.TipoLeitor == QLatin1String("S");
    // The reader stays quiet while its code is handled; whatever arrives meanwhile is dropped. However the
    // handling ends (a refusal, a conversion or database error), it listens again afterwards.
    if (serial)
        dispositivoLeitor->surdo();
    const auto liberaLeitor = qScopeGuard([this, serial] {
        if (serial)
            dispositivoLeitor->ouve();
    });

    if (m_sessao->CodBarra.startsWith(QLatin1Char('P')) && m_sessao->CodBarra.mid(1, 1) != QLatin1String("A")) {
        bool ok = false;
        const qint64 codigo = m_sessao->CodBarra.mid(2, 10).toLongLong(&ok);
        if (!ok)
            throw std::runtime_error(("'" + m_sessao->CodBarra.mid(2, 10) + "' is not a valid integer value").toStdString());
        edtProduto->setText(QString::number(codigo));
    } else {
        edtManualID->setText(m_sessao->CodBarra);
        edtManualIDExit();
    }
    focusNextChild();
    lblMensagem->setCaption(QString());
}

void TF_QuarteioDetalhe::SomOK()
{
    try {
        if (PlayerOK->Enabled())
            PlayerOK->Play();
        else
            SystemBeep();
    } catch (...) {
        qCWarning(lcStation).noquote() << "confirmation sound not played:" << caughtReason();
    }
}

void TF_QuarteioDetalhe::btnImpressoraClick()
{
    if (btnImpressora->isEnabled())
        ModalRunner::exec(F_QuarteioImpressora);
}
