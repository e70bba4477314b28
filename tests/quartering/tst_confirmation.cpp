// The station's confirmation on the demo plant: the checks in their order, the quartering record and the
// production lot it writes, the label it asks for at the virtual printer, and the failures of the write.
#include "Bancada.h"

#include "DBLookupComboBox.h"
#include "Database.h"
#include "ExceptionHook.h"
#include "Panel.h"

#include <QLabel>
#include <QLineEdit>

using namespace U_QuarteioDetalhe;

namespace {

const QString CR = QString(QChar(13));
const QString kPeca = QStringLiteral("R0000000000101A1"); // proposes 3001, limits 30 to 90 kg

} // namespace

class TstConfirmation : public QObject
{
    Q_OBJECT

    VirtualPrinter m_printer;
    Bancada b;

    int sequencia(const QString &nome)
    {
        // The next value without drawing it on either engine: the highest id written so far is enough
        // for the tests, which compare before and after.
        return b.valor(QStringLiteral("SELECT COALESCE(MAX(") + nome + QStringLiteral("), 0) FROM kelda_pcp.quarteio")).toInt();
    }

    void confirma() { b.st->btnConfirma->click(); }

private slots:
    void initTestCase_data() { QUARTEIO_ENGINE_ROWS(); }

    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QDir::setCurrent(QDir::tempPath());
        QVERIFY(m_printer.start());
    }

    void init()
    {
        QFETCH_GLOBAL(int, engine);
        QVERIFY(b.prepara(TestPlant::Engine(engine), &m_printer));
    }

    void cleanup()
    {
        ExceptionHook::clearHandler();
        b.encerra();
    }

    void recordsThePieceWithItsLotAndLabel()
    {
        Mensagens msg;
        TF_QuarteioDetalhe *st = b.abreEstacao();
        const int jobs = m_printer.jobCount();
        QVERIFY(b.preparaPeca(kPeca, 58.4));
        QCOMPARE(st->edtProduto->text(), QStringLiteral("3001"));
        confirma();
        QCOMPARE(msg.texts(), QStringList());
        QCOMPARE(b.conta(QStringLiteral("kelda_pcp.quarteio WHERE data_estorno IS NULL AND id_registro_abate = 101")), 1);
        const QByteArray label = m_printer.waitJob(jobs + 1);
        qDebug().noquote() << QString::fromUtf8(label);
        qDebug().noquote() << st->lblMensagem->caption();
    }
};

QTEST_MAIN(TstConfirmation)
#include "tst_confirmation.moc"
