// The port routines on real lines: pseudo-terminals for the serial ports (through the device map, as
// the plant's COM names), QTcpServer for the TCP scale, the demo plant for the detected port.

#include "AvisosDispositivo.h"
#include "DeviceMap.h"
#include "ModalRecorder.h"
#include "PacketFramer.h"
#include "ParametrizacaoEstacao.h"
#include "PeripheralsTest.h"
#include "PseudoTerminal.h"
#include "Rotinas.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"

#include <QBuffer>
#include <QMessageBox>
#include <QSerialPort>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The caption expected on the warnings these tests check. It is compared as a whole string, so the
// dots and colons around the word are part of what must match.
const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

// The routines show nothing: what they report is shown as the station shows it, to the test's recorder.
template<typename F>
auto mostrando(F rotina)
{
    // The notice is shown whether or not the routine filled it in, so a routine with nothing to
    // report must leave it in a state that shows nothing. That is how a test can prove silence by
    // finding the recorder empty. A ModalRecorder has to be alive at this point to receive what is
    // shown.
    AvisoDispositivo aviso;
    // The result is kept before the notice is shown, so one call lets a test check both the return
    // value and the message. Because it is stored in a variable, the routine passed in must return
    // something; a void one does not compile.
    const auto resultado = rotina(&aviso);
    MostraAvisoDispositivo(nullptr, aviso);
    return resultado;
}

// Builds a device path inside a folder that no test here creates. A name mapped to it is therefore
// known to the device map but has nothing behind it to open.
QString inexistente(const QString &nome)
{
    return testWorkFolder() + QStringLiteral("/sem-dispositivo/") + nome;
}

// The expected text for a port that cannot be used. The serial tests pass the COM name and the TCP
// test passes "address:port", so the same sentence covers both kinds of scale.
QString mensagemPorta(const QString &porta)
{
    return QStringLiteral("Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.").arg(porta);
}

// The demo plant's scale settings, as a serial scale.
TParametrizacaoPeriferico balancaSerial()
{
    // Each call returns a fresh value, so a test can change its own copy freely. The reader's
    // fields keep their defaults and must be filled in by the tests that use them. Start 2 and end
    // 3 match the frames written on the line, such as "\x02S012345\x03". "S" selects the serial
    // scale; the TCP tests replace it with "I".
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaComunicacao = QStringLiteral("COM1");
    p.balancaComunicacao = QStringLiteral("S");
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.Paridade = ppNenhum;
    p.ControleFluxo = cfNenhum;
    p.CaracterInicio = 2;
    p.CaracterFim = 3;
    return p;
}

// The station's serial components as they are built: scale at 2400 baud, reader at 9600.
std::unique_ptr<QSerialPort> componente(const QString &nome, qint32 velocidade)
{
    // The object name is more than a label: it becomes the group name in PORT.INI, so two
    // components with the same name share their saved settings. The speed given here is also what
    // remains when a configured speed is not accepted, which is why tests start from a value
    // different from the one they expect.
    auto porta = std::make_unique<QSerialPort>();
    porta->setObjectName(nome);
    porta->setBaudRate(velocidade);
    porta->setDataBits(QSerialPort::Data8);
    porta->setStopBits(QSerialPort::OneStop);
    porta->setParity(QSerialPort::NoParity);
    porta->setFlowControl(QSerialPort::NoFlowControl);
    return porta;
}

QString arquivoPortas()
{
    // PastaTemporaria() already ends in a slash, so the file name is simply appended. The call
    // also has a side effect: the folder exists once it has returned.
    return PastaTemporaria() + QStringLiteral("PORT.INI");
}

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name ending in
// _data, which supplies its rows. init() runs before each row, not just before each function, so
// rows do not inherit the device map or the port file. Databases, pseudo-terminals and servers are
// locals of each test and close when it returns.
class PortasTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // An empty map makes COM names fall back to their default devices, and removing PORT.INI
        // stops settings saved by an earlier close from being read. Locating the file also creates
        // the temporary folder, so a test that needs the folder absent has to delete it itself.
        writeDeviceMap({});
        QFile::remove(arquivoPortas());
    }

    void pastaTemporaria()
    {
        const QString pasta = PastaTemporaria();
        // Spells out the expected path independently of the routine: a fixed folder name inside
        // TMPDIR plus a closing slash. The slash matters because callers append file names
        // directly. TMPDIR has to be set in the environment for the comparison to hold.
        QCOMPARE(pasta, QDir(qEnvironmentVariable("TMPDIR")).filePath(QStringLiteral("TORVALEN")) + QLatin1Char('/'));
        QVERIFY(QDir(pasta).exists());
    }

    // The folder holds the port settings and the print files: the station's user alone may enter it,
    // and one left in the shared temporary folder by someone else is not used.
    void pastaTemporariaPrivada_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::newRow("criada agora") << "nova";
        QTest::newRow("já existia aberta a todos") << "aberta";
        QTest::newRow("de outro usuário") << "alheia";
        // Every usual name taken by a link someone left: the fallback is a folder of the user's own too.
        QTest::newRow("todas as pastas usuais são ligações") << "ligacoes";
    }

    void pastaTemporariaPrivada()
    {
        QFETCH(QString, situacao);
        const QString compartilhada = QDir(qEnvironmentVariable("TMPDIR")).filePath(QStringLiteral("TORVALEN"));
        // init() has already caused the folder to be created, so it must go before the situation
        // is staged. Two removals are needed because the name may be a real folder, which the
        // first deletes, or a link or plain file, which only the second can unlink.
        QDir(compartilhada).removeRecursively();
        QFile::remove(compartilhada);
        if (situacao == QLatin1String("ligacoes")) {
            // This candidate lies directly in /tmp, outside the test's own TMPDIR, so it may
            // belong to something else on the machine. The test skips rather than delete it. lstat
            // looks at the name itself, so even a link that points nowhere counts as taken.
            const QString ultima = QStringLiteral("/tmp/KELDA-") + QString::number(::geteuid());
            struct stat existente {};
            if (::lstat(QFile::encodeName(ultima).constData(), &existente) == 0)
                QSKIP("the last usual folder already exists on this machine");
            QTemporaryDir alheia;
            // The names in question: the shared one, the same with the user id appended, and the
            // one in /tmp. With each of them turned into a link to one foreign folder, the routine
            // can succeed only by coming up with a different name.
            const QStringList usuais{compartilhada, compartilhada + QLatin1Char('-') + QString::number(::geteuid()), ultima};
            QDir(usuais.at(1)).removeRecursively(); // left by the rows before
            for (const QString &usual : usuais)
                QVERIFY(QFile::link(alheia.path(), usual));
            // A failed QVERIFY or QCOMPARE returns from the function at once, so the links are
            // removed by a guard instead of by code at the end. Declared after the foreign folder,
            // the guard runs first and the links go before their target does.
            const auto remove = qScopeGuard([usuais] {
                for (const QString &usual : usuais)
                    QFile::remove(usual);
            });
            const QString pasta = PastaTemporaria();
            QVERIFY(!pasta.isEmpty());
            // The returned path ends in a slash and the candidate names do not. Without chopping
            // that character the list could never contain the path, and the check would pass for
            // any result.
            QVERIFY2(!usuais.contains(pasta.chopped(1)), qPrintable(pasta));
            // lstat is used instead of stat so that a link is reported as a link. With stat, a
            // link to a suitable folder would pass the directory, owner and mode checks that
            // follow.
            struct stat st {};
            QCOMPARE(::lstat(QFile::encodeName(pasta).constData(), &st), 0);
            QVERIFY(S_ISDIR(st.st_mode));
            QCOMPARE(st.st_uid, ::geteuid());
            // The mask keeps only the permission bits. 0700 means that the owner can list, enter
            // and write, while the group and others have no access.
            QCOMPARE(int(st.st_mode & 0777), 0700);
            QCOMPARE(PastaTemporaria(), pasta); // the same folder for the rest of the run
            // The foreign folder must still be empty, which shows that nothing was created through
            // any of the links.
            QVERIFY(QDir(alheia.path()).isEmpty());
            QDir(pasta).removeRecursively();
            return;
        }
        // For "nova" the name stays free. The other rows create the folder first and open it to
        // everyone with an explicit chmod, because the mode mkpath gives depends on the process
        // umask. For "aberta" the same folder must then come back with mode 0700, so the routine
        // is expected to tighten it, not just accept it.
        if (situacao != QLatin1String("nova")) {
            QVERIFY(QDir().mkpath(compartilhada));
            QCOMPARE(::chmod(QFile::encodeName(compartilhada).constData(), 0777), 0);
        }
        if (situacao == QLatin1String("alheia")) {
            // Only a privileged process can give a folder away. Running as root also means that
            // the effective id is 0, so the id assigned below is certain to belong to a different
            // user.
            if (::geteuid() != 0)
                QSKIP("giving a folder to another user needs root");
            QCOMPARE(::chown(QFile::encodeName(compartilhada).constData(), 65534, 65534), 0);
        }
        const QString pasta = PastaTemporaria();
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(pasta).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(int(st.st_mode & 0777), 0700);
        // Compares two truths: the shared folder must be the one returned for "nova" and "aberta",
        // and must not be for "alheia". A folder of another user is passed over in favour of a
        // different path, which still had to meet the owner and mode checks above.
        QCOMPARE(pasta == compartilhada + QLatin1Char('/'), situacao != QLatin1String("alheia"));
        // Leaves no shared folder behind, in particular not the one given to another user, so that
        // the next call starts with the name free.
        QDir(compartilhada).removeRecursively();
    }

    // A PORT.INI that someone else could have written may point the station at any device: it is refused
    // with the warning, neither read nor written, and the component keeps its own settings.
    void arquivoDePortasRecusado_data()
    {
        // The situation column has two uses. A text of digits is an octal mode to apply to the
        // file, where 0606 lets others write and 0660 lets the group write; the words select the
        // ownership and link cases.
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<bool>("recusado");
        QTest::newRow("do usuário, só ele escreve") << "0600" << false;
        QTest::newRow("outros podem escrever") << "0606" << true;
        QTest::newRow("o grupo pode escrever") << "0660" << true;
        QTest::newRow("de outro usuário") << "alheio" << true;
        QTest::newRow("ligação para outro arquivo") << "ligacao" << true;
    }

    void arquivoDePortasRecusado()
    {
        QFETCH(QString, situacao);
        QFETCH(bool, recusado);
        PseudoTerminal linha;
        writeDeviceMap({{QStringLiteral("COM2"), linha.slavePath()}});
        // The values differ from the component's own 9600 baud and 8 data bits on purpose. Finding
        // 19200 and 7 afterwards proves that the file was read; finding the old pair proves that
        // it was ignored.
        const QByteArray texto("[ComPortLeitor]\nPort=COM2\nBaudRate=19200\nDataBits=7\n");
        // In the link case the text goes into another file and PORT.INI is only a link to it. In
        // the remaining cases the target is PORT.INI itself. Later checks read through this path,
        // so they see the real content either way.
        const QString alvo = situacao == QLatin1String("ligacao") ? testWorkFolder() + QStringLiteral("/outro.ini") : arquivoPortas();
        {
            // The inner block closes the file before its mode, owner or link is set up, so the
            // whole text is on disk by the time the port routine looks at it.
            QFile f(alvo);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(texto);
        }
        const QByteArray caminho = QFile::encodeName(arquivoPortas());
        if (situacao == QLatin1String("ligacao"))
            QVERIFY(QFile::link(alvo, arquivoPortas()));
        else if (situacao == QLatin1String("alheio")) {
            if (::geteuid() != 0)
                QSKIP("giving a file to another user needs root");
            // The mode is set to the one the accepted row uses, which leaves the foreign owner as
            // the only reason to refuse the file.
            QCOMPARE(::chmod(caminho.constData(), 0600), 0);
            QCOMPARE(::chown(caminho.constData(), 65534, 65534), 0);
        } else {
            // The row's text is parsed in base 8, so "0660" becomes the mode 0660 and not the
            // decimal number 660. The explicit chmod also makes the result independent of the
            // umask.
            QCOMPARE(::chmod(caminho.constData(), mode_t(situacao.toInt(nullptr, 8))), 0);
        }

        ModalRecorder modal;
        // Default settings name no reader port, which sends AbrePortaLeitor to PORT.INI for its
        // values. If that file is refused there is no port name left to open, so the call returns
        // false.
        TParametrizacaoPeriferico semParametros;
        auto ComPortLeitor = componente(QStringLiteral("ComPortLeitor"), 9600);
        PacketFramer pacote;
        const bool aberta =
            mostrando([&](AvisoDispositivo *a) { return AbrePortaLeitor(ComPortLeitor.get(), &pacote, semParametros, a); });
        QCOMPARE(aberta, !recusado);
        QCOMPARE(ComPortLeitor->baudRate(), recusado ? 9600 : 19200);
        QCOMPARE(ComPortLeitor->dataBits(), recusado ? QSerialPort::Data8 : QSerialPort::Data7);
        if (recusado) {
            // Exactly one notice is expected: the refusal of the file must not be followed by a
            // second warning that the port is unavailable.
            QCOMPARE(modal.shown.size(), 1);
            QCOMPARE(modal.shown.at(0).caption, kAdvertencia);
            QCOMPARE(modal.shown.at(0).icon, QMessageBox::Warning);
            QCOMPARE(modal.shown.at(0).text,
                     QStringLiteral("O arquivo de configuração de portas \"%1\" foi ignorado: ele pertence a outro usuário ou pode ser "
                                    "alterado por outros usuários.")
                         .arg(arquivoPortas()));
            // Nor is it written when a port closes.
            ComPortLeitor->setObjectName(QStringLiteral("ComPortBalanca"));
            // The component now carries a name that has no group in the file, so a write would add
            // a [ComPortBalanca] section and alter the text. The empty folder argument selects the
            // temporary folder, where the refused PORT.INI is.
            AvisoDispositivo aviso;
            QVERIFY(!GravaConfiguracaoPorta(ComPortLeitor.get(), QString(), QStringLiteral("PORT.INI"), &aviso));
            QCOMPARE(aviso.tipo, AvisoDispositivo::ArquivoPortasRecusado);
            // The content is compared byte for byte with what was written at the start. In the
            // link case this checks the target, which a write through the link would have changed.
            QFile f(alvo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), texto);
        } else {
            QVERIFY(modal.shown.isEmpty());
        }
        FechaPorta(ComPortLeitor.get());
        QFile::remove(arquivoPortas());
    }

    void mapaDeDispositivos_data()
    {
        // COM numbers start at 1 and device numbers at 0, so without an entry COM12 gives
        // /dev/ttyS11 and LPT2 gives /dev/usb/lp1. COM0 would need device -1, so it is not treated
        // as a port name and comes back unchanged, as paths and other names do.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("caminho");
        QTest::newRow("COM1 sem entrada") << "COM1" << "/dev/ttyS0";
        QTest::newRow("COM12 sem entrada") << "COM12" << "/dev/ttyS11";
        QTest::newRow("LPT2 sem entrada") << "LPT2" << "/dev/usb/lp1";
        QTest::newRow("COM3 do arquivo") << "COM3" << "/dev/ttyUSB0";
        QTest::newRow("nome em minúsculas") << "com3" << "/dev/ttyUSB0";
        QTest::newRow("LPT1 do arquivo") << "LPT1" << "/tmp/impressora";
        QTest::newRow("caminho fica como está") << "/dev/pts/9" << "/dev/pts/9";
        QTest::newRow("outro nome é caminho") << "ttyACM0" << "ttyACM0";
        QTest::newRow("COM0 não é porta DOS") << "COM0" << "COM0";
    }

    void mapaDeDispositivos()
    {
        QFETCH(QString, nome);
        QFETCH(QString, caminho);
        // The entry is written as "com3" and looked up both as "COM3" and "com3", so the match has
        // to ignore case on both sides.
        writeDeviceMap({{QStringLiteral("com3"), QStringLiteral("/dev/ttyUSB0")}, {QStringLiteral("LPT1"), QStringLiteral("/tmp/impressora")}});
        QCOMPARE(DeviceMap::devicePath(nome), caminho);
    }

    void portaSerialExiste_data()
    {
        // The routine answers whether the port can be used now, not whether the path exists. The
        // busy line and the plain file both exist, and both must give false.
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<bool>("existe");
        QTest::newRow("livre") << "livre" << true;
        QTest::newRow("aberta por outro componente") << "ocupada" << false;
        QTest::newRow("sem dispositivo") << "ausente" << false;
        QTest::newRow("arquivo que não é porta") << "arquivo" << false;
    }

    void portaSerialExiste()
    {
        QFETCH(QString, situacao);
        QFETCH(bool, existe);

        PseudoTerminal linha;
        QVERIFY2(linha.isOpen(), qPrintable(linha.errorString()));
        QString caminho = linha.slavePath();
        if (situacao == QLatin1String("ausente"))
            caminho = inexistente(QStringLiteral("ttyX"));
        if (situacao == QLatin1String("arquivo")) {
            caminho = testWorkFolder() + QStringLiteral("/nao-e-porta");
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        writeDeviceMap({{QStringLiteral("COM12"), caminho}});
        // Declared at function level so that the line stays taken during both checks below; an
        // object local to the if block would close it again before the first one.
        QSerialPort outro;
        if (situacao == QLatin1String("ocupada")) {
            outro.setPortName(caminho);
            QVERIFY(outro.open(QIODevice::ReadWrite));
        }
        QCOMPARE(PortaSerialExiste(QStringLiteral("COM12")), existe);
        // The check leaves the device as it found it.
        QCOMPARE(PortaSerialExiste(QStringLiteral("COM12")), existe);
    }

    void abreBalancaSerialEGuardaConfiguracao()
    {
        PseudoTerminal linha;
        writeDeviceMap({{QStringLiteral("COM1"), linha.slavePath()}});
        ModalRecorder modal;
        // Built at 2400 baud while the settings say 9600, so the speed checked after opening can
        // only have come from the settings.
        auto porta = componente(QStringLiteral("ComPortBalanca"), 2400);

        linha.write("velho");
        QVERIFY(mostrando([&](AvisoDispositivo *a) { return AbrePortaBalanca(porta.get(), balancaSerial(), a); }));
        QVERIFY(porta->isOpen());
        // The component remembers the plant's COM name, not the device path it was mapped to. That
        // name is also what is saved in PORT.INI.
        QCOMPARE(PortaComponente(porta.get()), QStringLiteral("COM1"));
        QCOMPARE(porta->baudRate(), 9600);
        QVERIFY(modal.shown.isEmpty());

        // What waited on the line before the port opened is gone; what comes after arrives.
        linha.write("\x02S012345\x03");
        QByteArray lido;
        // The condition is evaluated again and again, each time appending what has arrived, since
        // a frame may come in pieces. It stops at the end character; the exact comparison that
        // follows then shows that "velho" did not come before the frame.
        QTRY_VERIFY_WITH_TIMEOUT((lido += porta->readAll()).contains('\x03'), 5000);
        QCOMPARE(lido, QByteArray("\x02S012345\x03"));

        FechaPorta(porta.get());
        QVERIFY(!porta->isOpen());
        // The file is opened only after FechaPorta, because closing the port is what saves its
        // settings. They are stored in the group named after the component.
        QSettings ini(arquivoPortas(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("ComPortBalanca"));
        QCOMPARE(ini.value("Port").toString(), QStringLiteral("COM1"));
        QCOMPARE(ini.value("BaudRate").toString(), QStringLiteral("9600"));
        QCOMPARE(ini.value("StopBits").toString(), QStringLiteral("1"));
        QCOMPARE(ini.value("DataBits").toString(), QStringLiteral("8"));
        QCOMPARE(ini.value("Parity").toString(), QStringLiteral("None"));
        QCOMPARE(ini.value("FlowControl").toString(), QStringLiteral("None"));
        // This key accompanies only speeds outside the list. 9600 is a listed speed and is written
        // directly under BaudRate.
        QVERIFY(!ini.contains("CustomBaudRate"));

        // A component of the same name takes those settings back from the file.
        auto outra = componente(QStringLiteral("ComPortBalanca"), 2400);
        LeConfiguracaoPorta(outra.get(), QString(), QStringLiteral("PORT.INI"));
        QCOMPARE(PortaComponente(outra.get()), QStringLiteral("COM1"));
        // QSerialPort drops the /dev/ prefix from its port name, so a path such as /dev/pts/5
        // reads back as pts/5. Passing the expected path through a QSerialPort makes both sides
        // use the same form.
        QCOMPARE(outra->portName(), QSerialPort(linha.slavePath()).portName());
        QCOMPARE(outra->baudRate(), 9600);
    }

    void arquivoDePortasValores_data()
    {
        QTest::addColumn<int>("velocidade");
        QTest::addColumn<int>("paridade");
        QTest::addColumn<int>("parada");
        QTest::addColumn<int>("fluxo");
        QTest::addColumn<int>("dados");
        // The texts are in the order the test reads them: BaudRate, CustomBaudRate, Parity,
        // StopBits, FlowControl, DataBits. A speed outside the list, such as 1234, is stored as
        // "Custom" plus "1234"; a listed one, such as 115200, is stored as itself and the custom
        // key reads as empty.
        QTest::addColumn<QStringList>("valores");

        QTest::newRow("velocidade fora da lista") << 1234 << int(QSerialPort::SpaceParity) << int(QSerialPort::OneAndHalfStop)
                                                  << int(QSerialPort::SoftwareControl) << 7
                                                  << QStringList{"Custom", "1234", "Space", "1.5", "Software", "7"};
        QTest::newRow("velocidade da lista") << 115200 << int(QSerialPort::MarkParity) << int(QSerialPort::TwoStop)
                                             << int(QSerialPort::HardwareControl) << 5 << QStringList{"115200", "", "Mark", "2", "Hardware", "5"};
        QTest::newRow("ímpar") << 256000 << int(QSerialPort::OddParity) << int(QSerialPort::OneStop) << int(QSerialPort::NoFlowControl)
                               << 6 << QStringList{"256000", "", "Odd", "1", "None", "6"};
        QTest::newRow("par") << 300 << int(QSerialPort::EvenParity) << int(QSerialPort::OneStop) << int(QSerialPort::NoFlowControl) << 8
                             << QStringList{"300", "", "Even", "1", "None", "8"};
    }

    void arquivoDePortasValores()
    {
        QFETCH(int, velocidade);
        QFETCH(int, paridade);
        QFETCH(int, parada);
        QFETCH(int, fluxo);
        QFETCH(int, dados);
        QFETCH(QStringList, valores);

        auto porta = componente(QStringLiteral("ComPortLeitor"), velocidade);
        // COM4 has no entry in the device map and is never opened here. The test works on a closed
        // port, whose settings QSerialPort simply holds, so combinations that a real line might
        // not support can still be saved and read.
        DefinePortaComponente(porta.get(), QStringLiteral("COM4"));
        porta->setParity(QSerialPort::Parity(paridade));
        porta->setStopBits(QSerialPort::StopBits(parada));
        porta->setFlowControl(QSerialPort::FlowControl(fluxo));
        porta->setDataBits(QSerialPort::DataBits(dados));
        // Passes a folder of its own, which shows that the folder argument is honoured. init()
        // clears only the PORT.INI in the temporary folder, not this one.
        const QString pasta = testWorkFolder() + QStringLiteral("/portas");
        QDir().mkpath(pasta);
        GravaConfiguracaoPorta(porta.get(), pasta, QStringLiteral("PORT.INI"));

        QSettings ini(pasta + QStringLiteral("/PORT.INI"), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("ComPortLeitor"));
        QCOMPARE(ini.value("Port").toString(), QStringLiteral("COM4"));
        QCOMPARE(ini.value("BaudRate").toString(), valores.at(0));
        QCOMPARE(ini.value("CustomBaudRate").toString(), valores.at(1));
        QCOMPARE(ini.value("Parity").toString(), valores.at(2));
        QCOMPARE(ini.value("StopBits").toString(), valores.at(3));
        QCOMPARE(ini.value("FlowControl").toString(), valores.at(4));
        QCOMPARE(ini.value("DataBits").toString(), valores.at(5));

        // Starts from 9600 baud, a speed that none of the rows uses, so a matching speed can only
        // have been read from the file. This closes the round trip: enum to text above, text back
        // to enum here.
        auto lida = componente(QStringLiteral("ComPortLeitor"), 9600);
        LeConfiguracaoPorta(lida.get(), pasta, QStringLiteral("PORT.INI"));
        QCOMPARE(lida->baudRate(), velocidade);
        QCOMPARE(int(lida->parity()), paridade);
        QCOMPARE(int(lida->stopBits()), parada);
        QCOMPARE(int(lida->flowControl()), fluxo);
        QCOMPARE(int(lida->dataBits()), dados);
    }

    void configuracaoDaLinha_data()
    {
        // The first columns are the plant's settings and the "esperado" ones are what the
        // component must hold afterwards. The two differ in the rows where a setting is not
        // accepted and the component's own value, or a default, takes over.
        QTest::addColumn<bool>("leitor");
        QTest::addColumn<int>("bps");
        QTest::addColumn<int>("dados");
        QTest::addColumn<double>("parada");
        QTest::addColumn<int>("paridade");
        QTest::addColumn<int>("fluxo");
        QTest::addColumn<int>("esperadoBps");
        QTest::addColumn<int>("esperadoDados");
        QTest::addColumn<int>("esperadoParada");
        QTest::addColumn<int>("esperadoParidade");
        QTest::addColumn<int>("esperadoFluxo");

        // Scale component built at 2400 baud, reader at 9600; both 8N1.
        QTest::newRow("balança 4800 7 par") << false << 4800 << 7 << 1.0 << int(ppPar) << int(cfNenhum) << 4800 << 7 << int(QSerialPort::OneStop)
                                            << int(QSerialPort::EvenParity) << int(QSerialPort::NoFlowControl);
        QTest::newRow("balança 128000 ímpar hardware") << false << 128000 << 8 << 2.0 << int(ppImpar) << int(cfHardware) << 128000 << 8
                                                       << int(QSerialPort::TwoStop) << int(QSerialPort::OddParity) << int(QSerialPort::HardwareControl);
        // Neither 1234 baud nor 9 data bits is accepted, so the scale component keeps the 2400 and
        // 8 it was built with. The other settings of the same row still apply: each value is
        // judged separately and one bad value does not discard the rest.
        QTest::newRow("balança velocidade fora da lista") << false << 1234 << 9 << 1.0 << int(ppMarca) << int(cfSoftware) << 2400 << 8
                                                          << int(QSerialPort::OneStop) << int(QSerialPort::MarkParity) << int(QSerialPort::SoftwareControl);
        // With 0.0, the value of a setting left empty, the result is two stop bits and not the
        // component's single one. Stop bits thus do not follow the rule of keeping the component's
        // value that unknown speeds and data bits follow.
        QTest::newRow("balança parada vazia dá dois") << false << 9600 << 5 << 0.0 << int(ppEspaco) << int(cfNenhum) << 9600 << 5
                                                      << int(QSerialPort::TwoStop) << int(QSerialPort::SpaceParity) << int(QSerialPort::NoFlowControl);
        QTest::newRow("balança parada e meia") << false << 9600 << 6 << 1.5 << int(ppNenhum) << int(cfNenhum) << 9600 << 6
                                               << int(QSerialPort::OneAndHalfStop) << int(QSerialPort::NoParity) << int(QSerialPort::NoFlowControl);
        QTest::newRow("leitor 4800") << true << 4800 << 8 << 1.0 << int(ppNenhum) << int(cfNenhum) << 4800 << 8 << int(QSerialPort::OneStop)
                                     << int(QSerialPort::NoParity) << int(QSerialPort::NoFlowControl);
        // The reader has a list of speeds of its own. 1200 and 57600 are not in it, so both rows
        // end at the 9600 the component was built with, while the remaining settings of the row
        // are applied.
        QTest::newRow("leitor 1200 mantém") << true << 1200 << 7 << 2.0 << int(ppPar) << int(cfHardware) << 9600 << 7
                                            << int(QSerialPort::TwoStop) << int(QSerialPort::EvenParity) << int(QSerialPort::HardwareControl);
        QTest::newRow("leitor 57600 só da balança") << true << 57600 << 8 << 1.0 << int(ppNenhum) << int(cfNenhum) << 9600 << 8
                                                    << int(QSerialPort::OneStop) << int(QSerialPort::NoParity) << int(QSerialPort::NoFlowControl);
    }

    void configuracaoDaLinha()
    {
        QFETCH(bool, leitor);
        QFETCH(int, bps);
        QFETCH(int, dados);
        QFETCH(double, parada);
        QFETCH(int, paridade);
        QFETCH(int, fluxo);
        QFETCH(int, esperadoBps);
        QFETCH(int, esperadoDados);
        QFETCH(int, esperadoParada);
        QFETCH(int, esperadoParidade);
        QFETCH(int, esperadoFluxo);

        PseudoTerminal linha;
        // Both names lead to the same line because each row opens only one of them: COM1 for the
        // scale or COM2 for the reader.
        writeDeviceMap({{QStringLiteral("COM1"), linha.slavePath()}, {QStringLiteral("COM2"), linha.slavePath()}});
        ModalRecorder modal;
        TParametrizacaoPeriferico p = balancaSerial();
        // Name and starting speed follow the kind of device. The starting speed is the expected
        // result in the rows whose speed is refused: 2400 for the scale and 9600 for the reader.
        auto porta = componente(leitor ? QStringLiteral("ComPortLeitor") : QStringLiteral("ComPortBalanca"), leitor ? 9600 : 2400);
        PacketFramer pacote;
        if (leitor) {
            p.PortaComunicacaoLeitor = QStringLiteral("COM2");
            p.BitsSegundosLeitor = bps;
            p.BitsDadosLeitor = dados;
            p.BitsParadaLeitor = parada;
            p.ParidadeLeitor = TParidadePeriferico(paridade);
            p.ControleFluxoLeitor = TControleFluxo(fluxo);
            // The return value is not used here. The test looks at the settings left in the
            // component and at the absence of any warning.
            mostrando([&](AvisoDispositivo *a) { return AbrePortaLeitor(porta.get(), &pacote, p, a); });
        } else {
            p.BitsSegundos = bps;
            p.BitsDados = dados;
            p.BitsParada = parada;
            p.Paridade = TParidadePeriferico(paridade);
            p.ControleFluxo = TControleFluxo(fluxo);
            mostrando([&](AvisoDispositivo *a) { return AbrePortaBalanca(porta.get(), p, a); });
        }
        QCOMPARE(porta->baudRate(), esperadoBps);
        QCOMPARE(int(porta->dataBits()), esperadoDados);
        QCOMPARE(int(porta->stopBits()), esperadoParada);
        QCOMPARE(int(porta->parity()), esperadoParidade);
        QCOMPARE(int(porta->flowControl()), esperadoFluxo);
        QVERIFY(modal.shown.isEmpty());
    }

    void portaIndisponivelAvisa_data()
    {
        QTest::addColumn<bool>("leitor");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("porta");
        QTest::newRow("balança sem dispositivo") << false << "ausente" << "COM7";
        QTest::newRow("balança ocupada") << false << "ocupada" << "COM12";
        QTest::newRow("leitor sem dispositivo") << true << "ausente" << "COM7";
        QTest::newRow("leitor ocupado") << true << "ocupada" << "COM12";
    }

    void portaIndisponivelAvisa()
    {
        QFETCH(bool, leitor);
        QFETCH(QString, situacao);
        QFETCH(QString, porta);

        PseudoTerminal linha;
        // Plays the other program on the line. It exists in all rows but is opened only in the
        // busy ones, and it lives until the end of the test so that the line stays taken while the
        // routine tries it.
        QSerialPort outroPrograma(linha.slavePath());
        if (situacao == QLatin1String("ocupada")) {
            QVERIFY(outroPrograma.open(QIODevice::ReadWrite));
            writeDeviceMap({{porta, linha.slavePath()}});
        } else {
            writeDeviceMap({{porta, inexistente(porta)}});
        }
        ModalRecorder modal;
        TParametrizacaoPeriferico p = balancaSerial();
        // The same name goes into both the scale's and the reader's field, so one settings value
        // serves whichever routine the row selects.
        p.PortaComunicacao = porta;
        p.PortaComunicacaoLeitor = porta;
        auto componenteSerial = componente(QStringLiteral("ComPort"), 9600);
        PacketFramer pacote;
        const bool aberta = mostrando([&](AvisoDispositivo *a) {
            return leitor ? AbrePortaLeitor(componenteSerial.get(), &pacote, p, a) : AbrePortaBalanca(componenteSerial.get(), p, a);
        });
        QVERIFY(!aberta);
        QVERIFY(!componenteSerial->isOpen());
        QCOMPARE(modal.shown.size(), 1);
        QCOMPARE(modal.shown.at(0).caption, kAdvertencia);
        QCOMPARE(modal.shown.at(0).icon, QMessageBox::Warning);
        // The warning names the COM port as the plant configured it, not the device path behind
        // it, and reads the same whether the device is absent or busy.
        QCOMPARE(modal.shown.at(0).text, mensagemPorta(porta));
    }

    void balancaSemPortaNaoAvisa()
    {
        ModalRecorder modal;
        TParametrizacaoPeriferico p = balancaSerial();
        // No port configured is different from a port that fails: the routine still returns false,
        // but with nothing to tell the user about.
        p.PortaComunicacao.clear();
        auto porta = componente(QStringLiteral("ComPortBalanca"), 2400);
        QVERIFY(!mostrando([&](AvisoDispositivo *a) { return AbrePortaBalanca(porta.get(), p, a); }));
        QVERIFY(modal.shown.isEmpty());
    }

    void dispositivoDesconhecido()
    {
        ModalRecorder modal;
        // A QBuffer is a QIODevice but neither a serial port nor a socket, so the scale routine
        // cannot place it. The reader routine is given a QTcpSocket, which the scale routine would
        // accept, to show that the reader works on serial ports only.
        QBuffer outraCoisa;
        QTcpSocket cliente;
        PacketFramer pacote;
        QVERIFY(!mostrando([&](AvisoDispositivo *a) { return AbrePortaBalanca(&outraCoisa, balancaSerial(), a); }));
        QVERIFY(!mostrando([&](AvisoDispositivo *a) { return AbrePortaLeitor(&cliente, &pacote, balancaSerial(), a); }));
        const QString texto = QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!");
        QCOMPARE(modal.texts(), QStringList({texto, texto}));
        QCOMPARE(modal.shown.at(0).caption, kAdvertencia);
    }

    void leitorEntregaCodigosEmPacotes()
    {
        PseudoTerminal linha;
        writeDeviceMap({{QStringLiteral("COM2"), linha.slavePath()}});
        ModalRecorder modal;
        TParametrizacaoPeriferico p = balancaSerial();
        p.PortaComunicacaoLeitor = QStringLiteral("COM2");
        p.BitsSegundosLeitor = 9600;
        p.StringInicioLeitor = QString(QChar(2));
        p.StringFimLeitor = QStringLiteral("\r\n");
        auto ComPortLeitor = componente(QStringLiteral("ComPortLeitor"), 9600);
        // Declared after the port so that it is destroyed first, while the port it refers to still
        // exists.
        PacketFramer ComDataPacketLeitor;
        QStringList codigos;
        connect(&ComDataPacketLeitor, &PacketFramer::packet, this, [&](const QString &s) { codigos << s; });

        QVERIFY(mostrando([&](AvisoDispositivo *a) { return AbrePortaLeitor(ComPortLeitor.get(), &ComDataPacketLeitor, p, a); }));
        // Opening the reader also attaches the framer to the port; the test never calls setComPort
        // itself.
        QCOMPARE(ComDataPacketLeitor.comPort(), ComPortLeitor.get());
        // "ruido" comes before the start character and must be dropped. The first code is split
        // across two writes, with a pause that lets the first part be read alone, so the framer
        // has to join "R12345" and "67890123" into "R1234567890123". In literals like this a \x
        // escape takes in all hex digits that follow, so the text after \x02 must not begin with
        // 0-9 or A-F.
        linha.write("ruido\x02R12345");
        QTest::qWait(20);
        linha.write("67890123\r\n\x02P00012345\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(codigos, QStringList({"R1234567890123", "P00012345"}), 5000);
        QVERIFY(modal.shown.isEmpty());
    }

    void leitorSemParametrosUsaArquivo_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<bool>("abre");
        QTest::newRow("porta do arquivo existe") << "COM2" << true;
        QTest::newRow("porta do arquivo não existe") << "COM9" << false;
    }

    void leitorSemParametrosUsaArquivo()
    {
        QFETCH(QString, porta);
        QFETCH(bool, abre);

        PseudoTerminal linha;
        writeDeviceMap({{QStringLiteral("COM2"), linha.slavePath()}, {QStringLiteral("COM9"), inexistente(QStringLiteral("COM9"))}});
        {
            // The block ends before the port is opened because QSettings writes its pending values
            // to disk when it is destroyed. Without it the reader could find no file, or an
            // incomplete one.
            QSettings ini(arquivoPortas(), QSettings::IniFormat);
            ini.beginGroup(QStringLiteral("ComPortLeitor"));
            ini.setValue("Port", porta);
            ini.setValue("BaudRate", "19200");
            ini.setValue("DataBits", "7");
            ini.setValue("StopBits", "2");
            ini.setValue("Parity", "Even");
            ini.setValue("FlowControl", "None");
        }
        ModalRecorder modal;
        TParametrizacaoPeriferico semParametros;
        auto ComPortLeitor = componente(QStringLiteral("ComPortLeitor"), 9600);
        PacketFramer pacote;
        QCOMPARE(mostrando([&](AvisoDispositivo *a) { return AbrePortaLeitor(ComPortLeitor.get(), &pacote, semParametros, a); }), abre);
        // Checked in both rows: even when COM9 cannot be opened, the component keeps the port name
        // and line settings taken from the file. Only the open state and the warning differ.
        QCOMPARE(PortaComponente(ComPortLeitor.get()), porta);
        QCOMPARE(ComPortLeitor->baudRate(), 19200);
        QCOMPARE(ComPortLeitor->parity(), QSerialPort::EvenParity);
        QCOMPARE(ComPortLeitor->dataBits(), QSerialPort::Data7);
        QCOMPARE(ComPortLeitor->stopBits(), QSerialPort::TwoStop);
        QCOMPARE(modal.texts(), abre ? QStringList() : QStringList{mensagemPorta(porta)});
    }

    void balancaTcpConecta()
    {
        QTcpServer balanca;
        // Port 0 lets the system choose a free port, so the test cannot collide with a service
        // already running. The number is known only after listen(), which is why the settings are
        // filled in later.
        QVERIFY(balanca.listen(QHostAddress::LocalHost, 0));
        ModalRecorder modal;
        TParametrizacaoPeriferico p = balancaSerial();
        p.balancaComunicacao = QStringLiteral("I");
        p.balancaIP = QStringLiteral("127.0.0.1");
        p.balancaIpPorta = balanca.serverPort();
        QTcpSocket ssClientBalanca;

        // A TCP scale is never reported open at once: the connection completes meanwhile, and the check
        // is made once it has had its time.
        QVERIFY(!mostrando([&](AvisoDispositivo *a) { return AbrePortaBalanca(&ssClientBalanca, p, a); }));
        // qWait keeps the event loop running, which the socket needs in order to finish
        // connecting. A plain sleep would block it, and the check below would still find it
        // unconnected.
        QTest::qWait(kEsperaConexaoBalancaIPMs);
        QVERIFY(mostrando([&](AvisoDispositivo *a) { return VerificaConexaoBalancaIP(&ssClientBalanca, a); }));
        QVERIFY(modal.shown.isEmpty());
        QTRY_VERIFY(balanca.hasPendingConnections());
        // The server owns the socket it returns, so it is not deleted here. It is the scale's end
        // of the first connection and is used again below to see that connection close.
        QTcpSocket *lado = balanca.nextPendingConnection();
        lado->write("\x02S012345\x03");
        QByteArray recebido;
        // Each evaluation appends what has arrived so far, so the comparison succeeds once the
        // whole frame is in, even if it came in several reads.
        QTRY_COMPARE((recebido += ssClientBalanca.readAll()), QByteArray("\x02S012345\x03"));

        // Opening again closes the old connection first.
        QVERIFY(!AbrePortaBalanca(&ssClientBalanca, p));
        // The scale's side of the first connection sees the disconnect, which proves that the
        // second opening dropped the old socket connection instead of leaving it in use.
        QTRY_COMPARE(lado->state(), QAbstractSocket::UnconnectedState);

        FechaPorta(&ssClientBalanca);
        QCOMPARE(ssClientBalanca.state(), QAbstractSocket::UnconnectedState);
    }

    // A port the plant holds above the TCP range is refused as it stands, never taken as another port.
    void balancaTcpPortaForaDoIntervalo_data()
    {
        // A TCP port has 16 bits, so storing these values without a check would silently give
        // other ports: 70000 would become 70000 - 65536 = 4464, and -1 would become 65535.
        QTest::addColumn<int>("porta");
        QTest::newRow("acima de 65535") << 70000;
        QTest::newRow("zero") << 0;
        QTest::newRow("negativa") << -1;
    }

    void balancaTcpPortaForaDoIntervalo()
    {
        QFETCH(int, porta);
        ModalRecorder modal;
        TParametrizacaoPeriferico p = balancaSerial();
        p.balancaComunicacao = QStringLiteral("I");
        p.balancaIP = QStringLiteral("127.0.0.1");
        p.balancaIpPorta = porta;
        QTcpSocket ssClientBalanca;
        QVERIFY(!mostrando([&](AvisoDispositivo *a) { return AbrePortaBalanca(&ssClientBalanca, p, a); }));
        // Checked immediately after the call, without running the event loop: the number is
        // refused before any connection attempt starts. The warning also comes from the opening
        // itself and not from the later connection check.
        QCOMPARE(ssClientBalanca.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(modal.shown.size(), 1);
        QCOMPARE(modal.shown.at(0).caption, kAdvertencia);
        QCOMPARE(modal.shown.at(0).text,
                 QStringLiteral("Não foi possível abrir a porta de comunicação \"127.0.0.1:%1\rPorta TCP fora do intervalo de 1 a 65535.").arg(porta));
    }

    void balancaTcpSemResposta_data()
    {
        QTest::addColumn<bool>("escuta");
        QTest::newRow("balança que não atende") << true;
        QTest::newRow("ninguém na porta") << false;
    }

    void balancaTcpSemResposta()
    {
        QFETCH(bool, escuta);

        // A scale whose backlog is full never answers the connection; a closed port refuses it.
        QTcpServer balanca;
        // A backlog of 0 still lets Linux queue one finished connection, and a pending limit of 0
        // keeps QTcpServer from taking that one off the queue. Once the occupant below holds the
        // place, the next client gets no answer.
        balanca.setListenBacklogSize(0);
        balanca.setMaxPendingConnections(0);
        QVERIFY(balanca.listen(QHostAddress::LocalHost, 0));
        // Read while the server is listening, because serverPort() returns 0 after close(). The
        // row with nobody on the port needs the number of a port that has just been freed.
        const quint16 portaTcp = balanca.serverPort();
        QTcpSocket ocupante;
        if (escuta) {
            ocupante.connectToHost(QHostAddress::LocalHost, portaTcp);
            // The occupant must be fully connected before the station tries; otherwise the
            // station's own socket could take the single place in the queue and connect.
            QVERIFY(ocupante.waitForConnected(5000));
        } else {
            balanca.close();
        }
        ModalRecorder modal;
        TParametrizacaoPeriferico p = balancaSerial();
        p.balancaComunicacao = QStringLiteral("I");
        p.balancaIP = QStringLiteral("127.0.0.1");
        p.balancaIpPorta = portaTcp;
        QTcpSocket ssClientBalanca;
        connect(&ssClientBalanca, &QTcpSocket::errorOccurred, this, [] {});

        QVERIFY(!mostrando([&](AvisoDispositivo *a) { return AbrePortaBalanca(&ssClientBalanca, p, a); }));
        // Opening stays silent even when the port refuses the connection. The failure is reported
        // only by the check after the waiting time, so the user sees one warning and not two.
        QVERIFY(modal.shown.isEmpty());
        QTest::qWait(kEsperaConexaoBalancaIPMs);
        QVERIFY(!mostrando([&](AvisoDispositivo *a) { return VerificaConexaoBalancaIP(&ssClientBalanca, a); }));
        QCOMPARE(modal.shown.size(), 1);
        QCOMPARE(modal.shown.at(0).caption, kAdvertencia);
        QCOMPARE(modal.shown.at(0).text, mensagemPorta(QStringLiteral("127.0.0.1:%1").arg(portaTcp)));
        // In the row without an answer the socket may still be trying to connect. FechaPorta has
        // to end that attempt at once, since the state is compared directly with no waiting.
        FechaPorta(&ssClientBalanca);
        QCOMPARE(ssClientBalanca.state(), QAbstractSocket::UnconnectedState);
    }

    void lePortaSerial_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<bool>("comPacotes");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("aberta");
        QTest::newRow("dados esperando") << "dados" << false << "\x02S012345\x03" << true;
        QTest::newRow("pacotes ligados não levam os dados") << "dados" << true << "\x02S012345\x03" << true;
        QTest::newRow("porta calada") << "calada" << false << "" << true;
        QTest::newRow("sem dispositivo") << "ausente" << false << "" << false;
        QTest::newRow("ocupada") << "ocupada" << false << "" << false;
    }

    void lePortaSerial()
    {
        QFETCH(QString, situacao);
        QFETCH(bool, comPacotes);
        QFETCH(QString, esperado);
        QFETCH(bool, aberta);

        PseudoTerminal linha;
        QSerialPort outroPrograma(linha.slavePath());
        if (situacao == QLatin1String("ocupada"))
            QVERIFY(outroPrograma.open(QIODevice::ReadWrite));
        writeDeviceMap({{QStringLiteral("COM5"), situacao == QLatin1String("ausente") ? inexistente(QStringLiteral("COM5")) : linha.slavePath()}});
        // The frame is on the line before the probe opens the port and must still be read.
        // AbrePortaBalanca behaves differently: it discards what was waiting.
        if (situacao == QLatin1String("dados"))
            linha.write("\x02S012345\x03");

        auto porta = componente(QStringLiteral("ComPortBalanca"), 9600);
        PacketFramer pacote;
        int pacotes = 0;
        // Attaches a framer whose start and stop characters fit the frame exactly, so it would
        // deliver a packet if the bytes reached it. The count staying at 0 shows that the probe
        // received them instead.
        if (comPacotes) {
            pacote.setStartString(QString(QChar(2)));
            pacote.setStopString(QString(QChar(3)));
            pacote.setComPort(porta.get());
            connect(&pacote, &PacketFramer::packet, this, [&] { ++pacotes; });
        }
        SondaPortaSerial sonda(porta.get());
        // The spy is connected before the reading starts, so an answer sent during the call
        // itself, as may happen when the port cannot be opened, is not missed.
        QSignalSpy lida(&sonda, &SondaPortaSerial::lida);
        sonda.LePortaSerial(QStringLiteral("COM5"));
        // The answer arrives as a signal, once, in all situations. A silent line and a port that
        // failed to open both report an empty text; whether the component is open is what tells
        // them apart.
        QTRY_COMPARE(lida.count(), 1);
        QCOMPARE(lida.at(0).at(0).toString(), esperado);
        QVERIFY(!sonda.ativa());
        QCOMPARE(PortaComponente(porta.get()), QStringLiteral("COM5"));
        QCOMPARE(porta->isOpen(), aberta);
        QCOMPARE(pacotes, 0);
    }

    // Detection over COM1..COM20 of the device map, storing the port found for the demo plant's item.
    void detectaPortaDaBalanca_data()
    {
        QTest::addColumn<int>("detectar");
        QTest::addColumn<QString>("balancaEm");
        QTest::addColumn<QString>("noBanco");
        QTest::addColumn<QString>("portaFinal");
        QTest::addColumn<bool>("avisa");
        // This is the port named by the settings while the search runs, which may differ from
        // COM1, where the component was opened. A found port is stored only when it differs from
        // this one.
        QTest::addColumn<QString>("configurada");

        QTest::newRow("balança na terceira porta") << 1 << "COM3" << "COM3" << "COM3" << false << "COM1";
        QTest::newRow("porta configurada responde") << 1 << "COM1" << "NADA GRAVADO" << "COM1" << false << "COM1";
        // The component starts on COM1 and the scale answers on COM3, which the settings already
        // name. The search ends on COM3 and the row keeps its mark, because there is no change to
        // store.
        QTest::newRow("achada a porta já configurada") << 1 << "COM3" << "NADA GRAVADO" << "COM3" << false << "COM3";
        // With no scale answering, the search goes through the whole list, so the component is
        // left with the name of the last port, COM20, but closed, and the warning is shown.
        QTest::newRow("nenhuma balança") << 1 << "" << "NADA GRAVADO" << "COM20" << true << "COM1";
        QTest::newRow("detecção desligada") << 0 << "COM3" << "NADA GRAVADO" << "COM1" << false << "COM1";
    }

    void detectaPortaDaBalanca()
    {
        QFETCH(int, detectar);
        QFETCH(QString, balancaEm);
        QFETCH(QString, noBanco);
        QFETCH(QString, portaFinal);
        QFETCH(bool, avisa);
        QFETCH(QString, configurada);

        TestPlant plant;
        TDataModule_Library dm;
        // The loading and storing routines take no connection argument, so the data module has to
        // be attached to the demo plant before any of them is called.
        dm.Database1->attach(plant.connection());
        plant.exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET comunicacao = 'S', porta = 'COM1', detectar_porta_serial = %1 "
                                  "WHERE id_parametro_balanca_item = 1")
                       .arg(detectar));
        TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(1, plant.station(), 0);
        QCOMPARE(p.PortaComunicacao, QStringLiteral("COM1"));
        QCOMPARE(int(p.detectar_porta_serial), detectar);
        // Marks the row, so that any write of the port shows, even of the same name.
        plant.exec(QStringLiteral("UPDATE kelda_pcp.parametro_balanca_item SET porta = 'NADA GRAVADO' WHERE id_parametro_balanca_item = 1"));

        PseudoTerminal com1, com3, com20;
        QList<QPair<QString, QString>> mapa;
        // All twenty names get an entry, although only 1, 3 and 20 have a line behind them. A name
        // without one would fall back to its default device, COM2 to /dev/ttyS1 for instance, and
        // the search would open real ports of the machine running the test.
        for (int i = 1; i <= 20; ++i) {
            const QString nome = QStringLiteral("COM%1").arg(i);
            QString caminho = inexistente(nome);
            if (i == 1)
                caminho = com1.slavePath();
            if (i == 3)
                caminho = com3.slavePath();
            if (i == 20)
                caminho = com20.slavePath();
            mapa.append({nome, caminho});
        }
        writeDeviceMap(mapa);

        ModalRecorder modal;
        auto ComPortBalanca = componente(QStringLiteral("ComPortBalanca"), 2400);
        QVERIFY(mostrando([&](AvisoDispositivo *a) { return AbrePortaBalanca(ComPortBalanca.get(), p, a); }));
        // The component stays on COM1 while the settings may name another port.
        p.PortaComunicacao = configurada;
        // The frame is written after COM1 was opened, since opening discards what was waiting. On
        // COM3, not open yet, the frame stays on the line until the search gets there.
        if (balancaEm == QLatin1String("COM1"))
            com1.write("\x02S012345\x03");
        if (balancaEm == QLatin1String("COM3"))
            com3.write("\x02S012345\x03");

        // The search answers later; the station stores the port it reports.
        SondaPortaSerial sonda(ComPortBalanca.get());
        QSignalSpy concluida(&sonda, &SondaPortaSerial::concluida);
        // Does the station's part: the search only reports, and storing the port is left to the
        // receiver. An empty name means that there is nothing to store. The notice is passed on
        // each time and shows nothing when it was not filled in.
        connect(&sonda, &SondaPortaSerial::concluida, this, [&](const QString &portaNova, const AvisoDispositivo &aviso) {
            if (!portaNova.isEmpty())
                GravaPortaSerialBalanca(p, portaNova);
            MostraAvisoDispositivo(nullptr, aviso);
        });
        // The return value tells whether a search was started. With detection turned off it is
        // false and no signal is awaited; otherwise the long limit allows for trying up to twenty
        // ports one after another.
        QCOMPARE(sonda.DetectaPortaSerialBalanca(p), detectar == 1);
        if (detectar == 1)
            QTRY_COMPARE_WITH_TIMEOUT(concluida.count(), 1, 15000);
        QVERIFY(!sonda.ativa());

        QCOMPARE(PortaComponente(ComPortBalanca.get()), portaFinal);
        // A search that heard no scale keeps none of the probed ports open.
        QCOMPARE(ComPortBalanca->isOpen(), !avisa);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT porta FROM kelda_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 1")).toString(),
                 noBanco);
        if (avisa) {
            QCOMPARE(modal.shown.size(), 1);
            QCOMPARE(modal.shown.at(0).icon, QMessageBox::Warning);
            QCOMPARE(modal.shown.at(0).text, QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e "
                                                                 "conectada na Estação de Trabalho!!"));
        } else {
            // Also holds when the scale is found on COM3: the absent COM2 passed on the way must
            // not cause a warning of its own.
            QVERIFY(modal.shown.isEmpty());
        }
        FechaPorta(ComPortBalanca.get());
    }

    void gravaPortaSerialBalanca_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("noBanco");
        // The rows are generated for each database engine the test plant offers, with the engine
        // in the row name so that a failure shows which one it was. A name made only of spaces
        // must leave the COM1 already stored untouched.
        for (TestPlant::Engine e : TestPlant::engines()) {
            const char *nome = TestPlant::engineName(e);
            QTest::addRow("%s: grava", nome) << int(e) << "COM7" << "COM7";
            QTest::addRow("%s: nome em branco não grava", nome) << int(e) << "   " << "COM1";
        }
    }

    void gravaPortaSerialBalanca()
    {
        QFETCH(int, engine);
        QFETCH(QString, porta);
        QFETCH(QString, noBanco);

        TestPlant plant{TestPlant::Engine(engine)};
        QVERIFY(plant.isAvailable());
        TDataModule_Library dm;
        dm.Database1->attach(plant.connection());
        TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(1, plant.station(), 0);
        // The id loaded with the settings identifies the row that is updated, so it is checked
        // before the write.
        QCOMPARE(p.id_parametro_balanca_item.toDouble(), 1.0);
        GravaPortaSerialBalanca(p, porta);
        QCOMPARE(plant.scalar(QStringLiteral("SELECT porta FROM kelda_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 1")).toString(),
                 noBanco);
        // Loads the settings again through the station's own routine, so the test covers both the
        // stored value and what the station will use at its next start.
        QCOMPARE(CarregaParametrizacaoPeriferico(1, plant.station(), 0).PortaComunicacao, noBanco);
    }
};

// The class with Q_OBJECT is defined in this .cpp and not in a header, so the moc output has to be
// included at the end, after the class is complete. Without that include its signals and slots
// code would be missing at link time.
PERIPHERALS_TEST(PortasTest);

#include "tst_Portas.moc"
