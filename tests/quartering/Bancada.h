#pragma once

// A weighing station on a fresh demo plant, as the confirmation tests need it: the list screen on line 1
// with the active order, the station shown with its scale on a local TCP server, its printer port on
// the virtual printer, and the messages answered and recorded.
#include "DateEdit.h"
#include "ModalRecorder.h"
#include "NumEdit.h"
#include "Query.h"
#include "ScaleFrame.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_GeraEtiquetaProducao.h"
#include "U_Mensagem.h"
#include "U_MensagemPadrao.h"
#include "U_Quarteio.h"
#include "U_QuarteioDetalhe.h"
#include "U_QuarteioImpressora.h"
#include "VirtualPrinter.h"

#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The recorder of every window, answering OK and noting whether the message plays the error sound: the
// station's panel and line messages always do, a standard message when it says so.
class Mensagens : public ModalRecorder
{
public:
    Mensagens()
        : ModalRecorder(QDialog::Accepted)
    {
        setInspector([this](QDialog *d, ShownDialog &s) {
            if (qobject_cast<TF_Mensagem *>(d))
                s.sound = true;
            else if (auto *p = qobject_cast<TF_MensagemPadrao *>(d))
                s.sound = p->DisparaSomErro;
            if (duranteDialogo)
                duranteDialogo();
        });
    }
    // Runs while a window is open, as a person's scale goes on sending meanwhile.
    std::function<void()> duranteDialogo;
};

// One scale frame of the demo's layout (ScaleFrame.h).
constexpr auto quadroBalanca = scaleFrame;

class Bancada
{
public:
    std::unique_ptr<TestPlant> plant;
    std::unique_ptr<TDataModule_Library> dm;
    std::unique_ptr<TF_Quarteio> lista;
    std::unique_ptr<TF_QuarteioDetalhe> st;
    std::unique_ptr<QTcpServer> servidor;
    QPointer<QTcpSocket> balanca;
    VirtualPrinter *impressora = nullptr;
    QTemporaryDir pasta;

    // False when the engine is not available here.
    bool prepara(TestPlant::Engine engine, VirtualPrinter *virtual_ = nullptr)
    {
        qputenv("ClientName", "ESTACAO01");
        plant = std::make_unique<TestPlant>(engine, TestPlant::Seed::Demo);
        if (!plant->isAvailable())
            return false;
        dm = std::make_unique<TDataModule_Library>();
        dm->Database1->setParams({QStringLiteral("USER NAME=demo")});
        dm->Database1->attach(plant->connection());
        dm->SetEmpresa(1);
        servidor = std::make_unique<QTcpServer>();
        if (!servidor->listen(QHostAddress::LocalHost, 0))
            return false;
        plant->exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET ip_porta = %1").arg(servidor->serverPort()));
        impressora = virtual_;
        gravaConfiguracao();
        return true;
    }

    // LPT1 is the virtual printer's raw TCP port; labels are written without the route's pause.
    void gravaConfiguracao()
    {
        const QString file = pasta.filePath(QStringLiteral("quarteio.ini"));
        {
            QSettings ini(file, QSettings::IniFormat);
            ini.beginGroup(QStringLiteral("devices"));
            if (impressora)
                ini.setValue(QStringLiteral("LPT1"), QStringLiteral("tcp://127.0.0.1:%1").arg(impressora->tcpPort()));
            else
                ini.setValue(QStringLiteral("LPT1"), pasta.filePath(QStringLiteral("lpt1.prn")));
            ini.endGroup();
            ini.beginGroup(QStringLiteral("printing"));
            ini.setValue(QStringLiteral("file_folders"), pasta.path()); // where a mapped file may be rewritten
            ini.setValue(QStringLiteral("wait_ms"), 0);
            ini.endGroup();
        }
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("QUARTEIO_SETTINGS", file.toLocal8Bit());
    }

    // The order is the active one of the demo plant unless a test gives another (0: none).
    TF_QuarteioDetalhe *abreEstacao(int ordem = 1001)
    {
        lista = std::make_unique<TF_Quarteio>();
        F_Quarteio = lista.get(); // as the module holds it
        lista->show();
        lista->id_tabela_pcp = ordem;
        lista->ativa = true;
        lista->id_familia = plant->scalar(QStringLiteral("SELECT id_familia FROM kelda_pcp.tabela_pcp WHERE id_tabela_pcp = 1001")).toInt();
        lista->codigo_familia = QStringLiteral("QB");
        lista->descricao_familia = QStringLiteral("QUARTEIO BOVINO");
        st = std::make_unique<TF_QuarteioDetalhe>();
        st->show();
        st->activateWindow();
        (void)QTest::qWaitForWindowActive(st.get());
        if (servidor->hasPendingConnections() || servidor->waitForNewConnection(2000))
            balanca = servidor->nextPendingConnection();
        F_QuarteioImpressora->cmbPortaImpressora->setEditText(QStringLiteral("LPT1"));
        F_QuarteioImpressora->cmbPortaImpressora->setCurrentText(QStringLiteral("LPT1"));
        return st.get();
    }

    void envia(const QByteArray &f)
    {
        if (!balanca)
            return;
        balanca->write(f);
        balanca->flush();
        // One frame per arrival: taken before the next is sent.
        QTest::qWait(60);
    }

    // Opens the weighing, reads the label and places a stable piece: the station is ready to confirm.
    bool preparaPeca(const QString &etiqueta, double kg)
    {
        if (!st->pesagemAberta())
            st->btnAbrirPesagem->click();
        st->ComDataPacketLeitorPacket(etiqueta);
        // The scale is read only while a piece is in progress: it shows empty before the piece goes on.
        esvazia();
        envia(quadroBalanca(kg, true));
        envia(quadroBalanca(kg, true));
        return QTest::qWaitFor([this] { return st->btnConfirma->isEnabled(); }, 3000);
    }

    // The scale emptied, as between two pieces.
    void esvazia()
    {
        envia(quadroBalanca(0, true));
        envia(quadroBalanca(0, true));
    }

    QVariant valor(const QString &sql) { return plant->scalar(sql); }
    int conta(const QString &tabela) { return plant->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt(); }

    void encerra()
    {
        if (st)
            st->close(); // waits for its label workers
        st.reset();
        lista.reset();
        delete balanca;
        servidor.reset();
        dm.reset();
        plant.reset();
    }
};
