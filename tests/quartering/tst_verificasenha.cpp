// The supervisor login proves the typed credentials on a real second connection: a role login that the
// PostgreSQL server judges, or the plant's user table of salted hashes on SQLite. The right to print
// second copies is the typed user's, never the station's.
#include "U_VerificaSenha.h"

#include "DataError.h"
#include "Database.h"
#include "ModalRecorder.h"
#include "PasswordHash.h"
#include "PlantConnection.h"
#include "TestPlant.h"
#include "U_Datamodule_Library.h"
#include "U_PesagemGancheiraSegundaViaGarrao.h"

#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QToolButton>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString kNaoCombinam = QStringLiteral("Senha e usuário não combinam !");
const QString kSemPermissao =
    QStringLiteral("Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de funcionário!");

// A PostgreSQL server of this suite's own that asks every role but its superuser for a password: the
// shared test server trusts every login, so it could never refuse a wrong one.
class ServidorComSenha
{
public:
    ~ServidorComSenha()
    {
        if (m_ativo) {
            QString ignorado;
            roda(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dados(), QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")},
                 ignorado);
        }
    }

    bool inicia(QString &erro)
    {
        const QStringList versoes = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (versoes.isEmpty() || !m_dir.isValid()) {
            erro = QStringLiteral("no PostgreSQL server programs under /usr/lib/postgresql");
            return false;
        }
        m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(versoes.last());
        // The server refuses to run as root: it runs as the account the package made.
        if (::geteuid() == 0) {
            const passwd *pw = ::getpwnam("postgres");
            if (!pw || ::chown(QFile::encodeName(m_dir.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
                erro = QStringLiteral("cannot hand the server folder to the postgres account");
                return false;
            }
        }
        if (!roda(QStringLiteral("initdb"), {QStringLiteral("-D"), dados(), QStringLiteral("-U"), QStringLiteral("quarteio"), QStringLiteral("--auth=trust"),
                                              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
                  erro))
            return false;
        QFile hba(dados() + QStringLiteral("/pg_hba.conf"));
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        hba.write("local all all trust\nhost all quarteio 127.0.0.1/32 trust\nhost all all 127.0.0.1/32 scram-sha-256\n");
        hba.close();
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost, 0);
        m_porta = livre.serverPort();
        livre.close();
        const QString opcoes = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off").arg(m_porta).arg(m_dir.path());
        m_ativo = roda(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dados(), QStringLiteral("-l"), m_dir.filePath(QStringLiteral("log")),
                                                   QStringLiteral("-w"), QStringLiteral("-o"), opcoes, QStringLiteral("start")},
                       erro);
        return m_ativo;
    }

    QString uri() const { return QStringLiteral("postgresql://quarteio@127.0.0.1:%1/postgres").arg(m_porta); }

private:
    QString dados() const { return m_dir.filePath(QStringLiteral("data")); }

    bool roda(const QString &programa, const QStringList &argumentos, QString &erro) const
    {
        QProcess p;
        if (::geteuid() == 0)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), m_bin + programa} + argumentos);
        else
            p.start(m_bin + programa, argumentos);
        const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok)
            erro = programa + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
        return ok;
    }

    QTemporaryDir m_dir;
    QString m_bin;
    quint16 m_porta = 0;
    bool m_ativo = false;
};

enum class Tecla { Enter, Esc, EscNoUsuario, BotaoOk };

} // namespace

class TstVerificaSenha : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    std::unique_ptr<ServidorComSenha> m_servidor;
    AttachedPlant m_env;

    // A plant whose station connection knows its server, as the host hands it over; with the users
    // SUPERVISOR (password segredo, may print second copies) and OPERADOR (password operador1, may not).
    // The station's own user may print them, so a refusal can only come from the typed user.
    bool abre(int engine)
    {
        if (!m_env.open(TestPlant::Engine(engine), TestPlant::Seed::Demo))
            return false;
        TestPlant &plant = *m_env.plant;
        Database *db = m_env.dm->Database1;
        db->close();
        db->setParams({QStringLiteral("SERVER NAME=") + plant.address(), QStringLiteral("USER NAME=demo")});
        db->attach(plant.connection());
        usuario(QStringLiteral("supervisor"), QStringLiteral("segredo"), 10, 1);
        usuario(QStringLiteral("operador"), QStringLiteral("operador1"), 11, 0);
        const QString estacao = plant.scalar(QStringLiteral("SELECT kelda_user() FROM dual")).toString();
        plant.exec(QStringLiteral("UPDATE kelda_rh.funcionario SET permite_impressao_2_via = 1 WHERE username = '%1'").arg(estacao));
        return true;
    }

    void usuario(const QString &nome, const QString &senha, int id, int permite)
    {
        TestPlant &plant = *m_env.plant;
        QSqlQuery q(plant.connection());
        if (plant.folder().isEmpty()) {
            plant.ownerExec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(nome));
            plant.ownerExec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(nome, senha));
        } else {
            q.prepare(QStringLiteral("INSERT INTO kelda.kelda_user (user_name, salt, password_hash) VALUES (?, '', ?)"));
            q.addBindValue(nome.toUpper());
            q.addBindValue(PasswordHash::make(senha));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        q.prepare(QStringLiteral("INSERT INTO kelda_rh.funcionario (id_funcionario, nome, username, permite_impressao_2_via) VALUES (?, ?, ?, ?)"));
        q.addBindValue(id);
        q.addBindValue(nome.toUpper());
        q.addBindValue(nome);
        q.addBindValue(permite);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // Fills the shown login dialog as an operator would and sends it with the given key.
    static void digita(TF_VerificaSenha *d, const QString &nome, const QString &senha, Tecla tecla)
    {
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->Usuario->setFocus();
        d->Usuario->clear();
        QTest::keyClicks(d->Usuario, nome);
        QTest::keyClick(d->Usuario, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d->Senha));
        QTest::keyClicks(d->Senha, senha);
        if (tecla == Tecla::Enter)
            QTest::keyClick(d->Senha, Qt::Key_Return);
        else if (tecla == Tecla::Esc)
            QTest::keyClick(d->Senha, Qt::Key_Escape);
        else if (tecla == Tecla::EscNoUsuario) {
            d->Usuario->setFocus();
            QTest::keyClick(d->Usuario, Qt::Key_Escape);
        } else
            d->SpeedButton2->click();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QDir::setCurrent(m_tmp.path()); // the second copy screen keeps its port in the working folder
        qputenv("ClientName", "ESTACAO01");
        if (!TestPlant::postgresAvailable())
            return;
        m_servidor = std::make_unique<ServidorComSenha>();
        QString erro;
        QVERIFY2(m_servidor->inicia(erro), qPrintable(erro));
        qputenv("QUARTEIO_TEST_PG", m_servidor->uri().toUtf8());
    }

    void cleanup() { m_env.reset(); }

    // The station's second copy button: login, the typed user's right, then the screen. The station's
    // own role is one the server trusts, so only a password the server checked proves a login; libpq's own
    // sources of a password (the environment here) never stand in for the typed one. "{estacao}" is the
    // station's user, as the dialog proposes it.
    void segundaVia_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QStringList>("vistos");
        QTest::addColumn<QByteArrayList>("ambiente");
        const QString login = QStringLiteral("TF_VerificaSenha");
        const QString tela = QStringLiteral("TF_PesagemGancheiraSegundaViaGarrao");
        const QStringList recusado{login, QStringLiteral("QMessageBox")};
        const QStringList aceito{login, tela};
        const QByteArrayList nada; // nothing of libpq's in the environment
        for (TestPlant::Engine e : TestPlant::engines()) {
            const char *n = TestPlant::engineName(e);
            const int id = int(e);
            QTest::addRow("%s wrong password", n) << id << "supervisor" << "errada" << int(Tecla::Enter) << recusado << nada;
            QTest::addRow("%s empty password", n) << id << "supervisor" << "" << int(Tecla::Enter) << recusado << nada;
            QTest::addRow("%s another user with the right", n) << id << "supervisor" << "segredo" << int(Tecla::Enter) << aceito << nada;
            QTest::addRow("%s Esc in the password tries it", n) << id << "supervisor" << "segredo" << int(Tecla::Esc) << aceito << nada;
            QTest::addRow("%s password typed in capitals", n) << id << "SUPERVISOR" << "SEGREDO" << int(Tecla::BotaoOk) << aceito << nada;
            QTest::addRow("%s user without the right", n) << id << "operador" << "operador1" << int(Tecla::Enter)
                                                          << QStringList{login, QStringLiteral("TF_MensagemPadrao")} << nada;
            QTest::addRow("%s unknown user", n) << id << "ninguem" << "segredo" << int(Tecla::Enter) << recusado << nada;
            QTest::addRow("%s quotes in the user name", n) << id << "supervisor' or '1'='1" << "segredo" << int(Tecla::Enter) << recusado << nada;
            QTest::addRow("%s blank in the user name", n) << id << "super visor" << "segredo" << int(Tecla::Enter) << recusado << nada;
            QTest::addRow("%s Esc in the user tries it", n) << id << "supervisor" << "segredo" << int(Tecla::EscNoUsuario) << aceito << nada;
            QTest::addRow("%s station's user, no password", n) << id << "{estacao}" << "" << int(Tecla::Enter) << recusado << nada;
            QTest::addRow("%s station's user, wrong password", n) << id << "{estacao}" << "errada" << int(Tecla::Enter) << recusado << nada;
            QTest::addRow("%s no password, the environment has it", n)
                << id << "supervisor" << "" << int(Tecla::Enter) << recusado << QByteArrayList{"PGPASSWORD=segredo"};
            QTest::addRow("%s no user, the environment names one", n)
                << id << "" << "segredo" << int(Tecla::Enter) << recusado << QByteArrayList{"PGUSER=supervisor"};
        }
    }
    void segundaVia()
    {
        QFETCH(int, engine);
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(int, tecla);
        QFETCH(QStringList, vistos);
        QFETCH(QByteArrayList, ambiente);
        if (!abre(engine))
            QSKIP("engine not available");
        const QString estacao = m_env.plant->scalar(QStringLiteral("SELECT kelda_user() FROM dual")).toString().toUpper();
        nome.replace(QLatin1String("{estacao}"), estacao);
        for (const QByteArray &variavel : ambiente)
            qputenv(variavel.left(variavel.indexOf('=')).constData(), variavel.mid(variavel.indexOf('=') + 1));
        const auto limpa = qScopeGuard([&ambiente] {
            for (const QByteArray &variavel : ambiente)
                qunsetenv(variavel.left(variavel.indexOf('=')).constData());
        });
        const QVariant funcionarios = m_env.plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_rh.funcionario"));
        ModalRecorder modal;
        QString usuarioInicial;
        bool abertoAposRecusa = false;
        modal.answerEvery(TF_VerificaSenha::staticMetaObject, [&](QDialog *d) {
            auto *login = static_cast<TF_VerificaSenha *>(d);
            usuarioInicial = login->Usuario->text();
            digita(login, nome, senha, Tecla(tecla));
            abertoAposRecusa = login->isVisible() && !login->Conectou;
            return login->result();
        });
        SegundaViaGarrao(nullptr);
        QCOMPARE(modal.classes(), vistos);
        // The login starts with the station's own user.
        QCOMPARE(usuarioInicial, estacao);
        if (vistos.last() == QLatin1String("QMessageBox")) {
            QCOMPARE(modal.shown.last().text, kNaoCombinam);
            QCOMPARE(modal.shown.last().icon, QMessageBox::Critical);
            QVERIFY(abertoAposRecusa); // the operator may try again
        }
        if (vistos.last() == QLatin1String("TF_MensagemPadrao")) {
            QCOMPARE(modal.shown.last().text, kSemPermissao);
            QCOMPARE(modal.shown.last().fontSize, 27);
        }
        QCOMPARE(m_env.plant->scalar(QStringLiteral("SELECT COUNT(*) FROM kelda_rh.funcionario")), funcionarios);
    }

    // The dialog itself: the typed user comes back in capitals, the password is gone once it ended, and
    // Cancela leaves it unconnected whatever was typed.
    void dialogo_data() { QUARTEIO_ENGINE_ROWS(); }
    void dialogo()
    {
        QFETCH(int, engine);
        if (!abre(engine))
            QSKIP("engine not available");
        ModalRecorder modal;
        TF_VerificaSenha aceito;
        modal.answerNext([](QDialog *d) {
            digita(static_cast<TF_VerificaSenha *>(d), QStringLiteral("supervisor"), QStringLiteral("segredo"), Tecla::Enter);
            return d->result();
        });
        QCOMPARE(aceito.showModal(), int(QDialog::Accepted));
        QVERIFY(aceito.Conectou);
        QCOMPARE(aceito.Usuario->text(), QStringLiteral("SUPERVISOR"));
        QVERIFY(aceito.Senha->text().isEmpty());

        TF_VerificaSenha cancelado;
        modal.answerNext([](QDialog *d) {
            auto *login = static_cast<TF_VerificaSenha *>(d);
            login->Usuario->setText(QStringLiteral("SUPERVISOR"));
            login->Senha->setText(QStringLiteral("segredo"));
            login->SpeedButton1->click();
            return d->result();
        });
        QCOMPARE(cancelado.showModal(), int(QDialog::Rejected));
        QVERIFY(!cancelado.Conectou);
        QVERIFY(cancelado.Senha->text().isEmpty());
        QCOMPARE(modal.classes(), (QStringList{QStringLiteral("TF_VerificaSenha"), QStringLiteral("TF_VerificaSenha")}));
    }

    // SQLite plants of an older release kept a salt and a SHA-256 hash: such a login still works, and its
    // hash becomes a new one once the password has matched (a wrong one changes nothing). PostgreSQL
    // logins are the server's roles, with nothing of the plant's to renew.
    void senhaAntigaRenovada()
    {
        QVERIFY(abre(int(TestPlant::Engine::SQLite)));
        const QString sal = PasswordHash::newSalt();
        m_env.plant->exec(QStringLiteral("INSERT INTO kelda.kelda_user (user_name, salt, password_hash) VALUES ('ANTIGO', '%1', '%2')")
                              .arg(sal, PasswordHash::hash(sal, QStringLiteral("velha"))));
        const QString endereco = m_env.plant->address();
        const auto hash = [this] {
            return m_env.plant->scalar(QStringLiteral("SELECT password_hash FROM kelda.kelda_user WHERE user_name = 'ANTIGO'")).toString();
        };
        const QString antes = hash();
        QVERIFY_THROWS_EXCEPTION(DataError, PlantConnection::proveLogin(endereco, QStringLiteral("ANTIGO"), QStringLiteral("errada")));
        QCOMPARE(hash(), antes);
        PlantConnection::proveLogin(endereco, QStringLiteral("antigo"), QStringLiteral("velha"));
        QVERIFY(hash().startsWith(QLatin1String("$2")));
        PlantConnection::proveLogin(endereco, QStringLiteral("ANTIGO"), QStringLiteral("velha"));
        QVERIFY_THROWS_EXCEPTION(DataError, PlantConnection::proveLogin(endereco, QStringLiteral("ANTIGO"), QStringLiteral("errada")));
    }

    // A user the plant does not know is refused as a wrong password is, after the same bcrypt work (the
    // stand-in hash), so the time of a refusal does not tell which users exist.
    void usuarioDesconhecidoComoSenhaErrada()
    {
        QVERIFY(abre(int(TestPlant::Engine::SQLite)));
        const QString endereco = m_env.plant->address();
        const auto recusa = [&endereco](const QString &usuario, const QString &senha) {
            try {
                PlantConnection::proveLogin(endereco, usuario, senha);
            } catch (const DataError &e) {
                return e.message();
            }
            return QString();
        };
        int antes = PasswordHash::standInCount();
        QCOMPARE(recusa(QStringLiteral("NINGUEM"), QStringLiteral("segredo")), QStringLiteral("The plant refused the login of \"NINGUEM\"."));
        QCOMPARE(PasswordHash::standInCount(), antes + 1);
        antes = PasswordHash::standInCount();
        QCOMPARE(recusa(QStringLiteral("SUPERVISOR"), QStringLiteral("errada")), QStringLiteral("The plant refused the login of \"SUPERVISOR\"."));
        QCOMPARE(PasswordHash::standInCount(), antes); // its own hash was checked
    }

    // A user whose stored hash is of a crypt(3) method the plant never writes is refused with the password
    // the hash was made from ("x").
    void hashDeOutroMetodoRecusado_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::newRow("MD5-crypt") << QStringLiteral("$1$abcdefgh$znAnv9M.XU2pRYfmSs46h/");
        QTest::newRow("SHA-512-crypt") << QStringLiteral("$6$abcdefgh$D7W7qyozKBT.t6FD3DVYHvADbIO0eSyI4.p20LaEUjro8PqTGYYo/EQcuNjhFbzo9Yg5ir1KIEqFY/yJpgFph0");
        QTest::newRow("DES") << QStringLiteral("abiQ6Ep3EYTHc");
        QTest::newRow("empty") << QString();
    }
    void hashDeOutroMetodoRecusado()
    {
        QFETCH(QString, hash);
        QVERIFY(abre(int(TestPlant::Engine::SQLite)));
        m_env.plant->exec(QStringLiteral("INSERT INTO kelda.kelda_user (user_name, salt, password_hash) VALUES ('OUTRO', '', '%1')").arg(hash));
        QVERIFY_THROWS_EXCEPTION(DataError, PlantConnection::proveLogin(m_env.plant->address(), QStringLiteral("OUTRO"), QStringLiteral("x")));
    }
};

QTEST_MAIN(TstVerificaSenha)
#include "tst_verificasenha.moc"
