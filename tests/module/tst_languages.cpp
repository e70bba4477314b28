// The operator's texts in the three languages: the host's LANGUAGE picks the catalogue at DBSync, the list
// screen and the station are built in it, Portuguese stays the module's own text, and the shipped
// catalogues are complete and made from the current sources.
#include "Bancada.h"
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal5.h"
#include "DBGrid.h"
#include "DateEdit.h"
#include "LanguageDispatcher.h"
#include "NumEdit.h"
#include "Quarteio.h"
#include "RotinasBD.h"
#include "U_EnvioImpressora.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "U_ImpressaoEtiquetaInternaGRF_Enviar.h"
#include "U_PesagemGancheiraSegundaViaGarrao.h"
#include "U_Quarteio.h"
#include "U_QuarteioDetalhe.h"
#include "U_QuarteioDetalheEtiqueta.h"
#include "VirtualPrinter.h"

#include <QAction>
#include <QComboBox>
#include <QDomDocument>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfWriter>
#include <QToolButton>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <set>

namespace {

const QChar CR = QChar(13);

// What an operator reads in one language: list screen, station, and three messages.
struct Textos
{
    const char *listaTitulo, *listaPesagem, *listaPesoLiquido;
    const char *estacaoTitulo, *estacaoAbrir, *estacaoConfirma, *estacaoProduto, *estacaoEndereco;
    const char *etiquetaInvalida; // a reading refused by the station, the code as %1
    const char *semOrdem;         // the list screen's refusal, line and description as %1 and %2
    const char *balanca;          // the device set-up refusal, the terminal as %1
    const char *traseiro, *quarteio; // a piece, and the origin and weighing kind of a station's weighing
};

const Textos kPortugues = {
    "Pesagem do Quarteio", "&Pesagem", "Peso Líquido",
    "Detalhes da Pesagem do Quarteio", "F1-&Abrir Pesagem", "<F5> - &Confirma", "Produto", "Endereço",
    "Operação não permitida! A Etiqueta Lida \"%1\" não é uma etiqueta de Rastreabilidade válida!",
    "Não é possível iniciar a pesagem! \rNão existe Ordem de Produção Tendal ativa  para a linha %1 - %2 !",
    "Terminal: %1. É necessário parametrizar a Balança / Leitor para esta estação!",
    "Traseiro", "Quarteio",
};
const Textos kEspanhol = {
    "Pesaje del Cuarteo", "&Pesaje", "Peso Neto",
    "Detalles del Pesaje del Cuarteo", "F1-&Abrir Pesaje", "<F5> - &Confirma", "Producto", "Ubicación",
    "¡Operación no permitida! La Etiqueta Leída \"%1\" no es una etiqueta de Trazabilidad válida!",
    "¡No es posible iniciar el pesaje! \r¡No existe Orden de Producción Tendal activa  para la línea %1 - %2 !",
    "Terminal: %1. ¡Es necesario configurar la Balanza / Lector para esta estación!",
    "Trasero", "Cuarteo",
};
const Textos kIngles = {
    "Quartering Weighing", "&Weighing", "Net Weight",
    "Quartering Weighing Details", "F1-&Open Weighing", "<F5> - &Confirm", "Product", "Address",
    "Operation not allowed! The Label Read \"%1\" is not a valid Traceability label!",
    "Cannot start weighing! \rThere is no active Hanging Production Order  for line %1 - %2 !",
    "Terminal: %1. The Scale / Reader must be set up for this station!",
    "Hindquarter", "Quartering",
};

const Textos &textos(int language)
{
    return language == 2 ? kEspanhol : language == 3 ? kIngles : kPortugues;
}

QString u(const char *s) { return QString::fromUtf8(s); }

template <class Grade>
QString cabecalho(Grade *grade, int coluna)
{
    return grade->model()->headerData(coluna, Qt::Horizontal).toString();
}

// (context, source) of every message of a catalogue, and the messages lacking a usable translation.
struct Catalogo
{
    std::set<std::pair<QString, QString>> fontes;
    QStringList falhas;
};

// The text of a source or translation element: lupdate writes a carriage return as <byte value="xd"/>.
QString textoDe(const QDomElement &e)
{
    QString texto;
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isText())
            texto += n.toText().data();
        else if (n.isElement() && n.toElement().tagName() == QLatin1String("byte"))
            texto += QChar(n.toElement().attribute(QStringLiteral("value")).mid(1).toInt(nullptr, 16));
    }
    return texto;
}

QStringList marcadores(const QString &s)
{
    QStringList r;
    const QRegularExpression re(QStringLiteral("%\\d"));
    for (auto it = re.globalMatch(s); it.hasNext();)
        r << it.next().captured();
    r.sort();
    return r;
}

Catalogo leCatalogo(const QString &path)
{
    Catalogo c;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        c.falhas << QStringLiteral("cannot read ") + path;
        return c;
    }
    QDomDocument doc;
    if (!doc.setContent(&f)) {
        c.falhas << QStringLiteral("not XML: ") + path;
        return c;
    }
    const QDomNodeList contextos = doc.elementsByTagName(QStringLiteral("context"));
    for (int i = 0; i < contextos.size(); ++i) {
        const QDomElement ctx = contextos.at(i).toElement();
        const QString nome = ctx.firstChildElement(QStringLiteral("name")).text();
        for (QDomElement m = ctx.firstChildElement(QStringLiteral("message")); !m.isNull(); m = m.nextSiblingElement(QStringLiteral("message"))) {
            const QString fonte = textoDe(m.firstChildElement(QStringLiteral("source")));
            const QDomElement t = m.firstChildElement(QStringLiteral("translation"));
            const QString traducao = textoDe(t);
            c.fontes.insert({nome, fonte});
            const QString tipo = t.attribute(QStringLiteral("type"));
            const QString onde = nome + QStringLiteral(": ") + fonte;
            if (!tipo.isEmpty() || traducao.isEmpty())
                c.falhas << QStringLiteral("untranslated (%1) ").arg(tipo) + onde;
            else if (marcadores(fonte) != marcadores(traducao))
                c.falhas << QStringLiteral("placeholders differ: ") + onde;
            else if (fonte.count(CR) != traducao.count(CR))
                c.falhas << QStringLiteral("line breaks differ: ") + onde;
            else if (fonte.contains(QRegularExpression(QStringLiteral("&[^&\\s]"))) != traducao.contains(QRegularExpression(QStringLiteral("&[^&\\s]"))))
                c.falhas << QStringLiteral("accelerator lost: ") + onde;
        }
    }
    return c;
}

} // namespace

class TstLanguages : public QObject
{
    Q_OBJECT

    // The station's labels go to it, so that a weighing runs as at the plant.
    VirtualPrinter m_impressora;

private slots:
    void initTestCase()
    {
        qputenv("ClientName", "ESTACAO01");
        QVERIFY(m_impressora.start());
    }

    void cleanup() { Quarteio::LibExit(); }

    // The host's LANGUAGE installs the catalogue at DBSync; a later hand-over replaces it, and Portuguese
    // (or no row at all) removes it.
    void dbsyncPicksTheCatalogue_data() { QUARTEIO_ENGINE_ROWS(); }
    void dbsyncPicksTheCatalogue()
    {
        QFETCH(int, engine);
        TestPlant plant(TestPlant::Engine(engine), TestPlant::Seed::Empty);
        QVERIFY(plant.isAvailable());
        Quarteio::Startup();
        for (int language : {3, 2, 1, 3}) {
            QSqlQuery q(plant.connection());
            q.prepare(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES (?, ?, 1)"));
            q.addBindValue(QStringLiteral("*BDE*LANGUAGE"));
            q.addBindValue(QString::number(language));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            Quarteio::DBSync(&plant.connection());
            QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), language);
            QCOMPARE(DataModule_Library->siLangDispatcher_Main->catalogueInstalled(), language != 1);
            QCOMPARE(TF_Quarteio::mensagemVersaoEstoque(),
                     language == 2   ? u("¡Operación no permitida para Versión de Control de Stock distinta de 2!")
                     : language == 3 ? u("Operation not allowed for a Stock Control Version other than 2!")
                                     : u("Operação não permitida para Versão de Controle de Estoque diferente de 2!"));
        }
        // A hand-over without a LANGUAGE row is Portuguese again.
        Quarteio::DBSync(&plant.connection());
        QCOMPARE(DataModule_Library->siLangDispatcher_Main->catalogueInstalled(), false);
        QCOMPARE(TF_Quarteio::mensagemSemData(), u("Não é possível iniciar a pesagem! ") + CR + u("Informe uma Data de Movimento!"));
        Quarteio::LibExit(); // before the plant's connection goes
    }

    // The list screen and the station built in each language: captions, buttons, grid titles and the
    // messages they show, composed ones with their values in place.
    void screensInEachLanguage_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("language");
        for (TestPlant::Engine e : TestPlant::engines())
            for (int language : {1, 2, 3})
                QTest::addRow("%s-%d", TestPlant::engineName(e), language) << int(e) << language;
    }
    void screensInEachLanguage()
    {
        QFETCH(int, engine);
        QFETCH(int, language);
        const Textos &t = textos(language);
        Bancada b;
        QVERIFY(b.prepara(TestPlant::Engine(engine), &m_impressora));
        auto fim = qScopeGuard([&b] { b.encerra(); });
        b.dm->siLangDispatcher_Main->setActiveLanguage(language);
        ModalRecorder modal(QDialog::Accepted);
        TF_QuarteioDetalhe *st = b.abreEstacao();
        TF_Quarteio *lista = b.lista.get();

        QCOMPARE(lista->windowTitle(), u(t.listaTitulo));
        QCOMPARE(lista->btnPesagem->text(), u(t.listaPesagem));
        QCOMPARE(cabecalho(lista->grdQuarteio, 4), u(t.listaPesoLiquido));
        QCOMPARE(st->windowTitle(), u(t.estacaoTitulo));
        QCOMPARE(st->btnAbrirPesagem->text(), u(t.estacaoAbrir));
        QCOMPARE(st->btnConfirma->text(), u(t.estacaoConfirma));
        QCOMPARE(cabecalho(st->grdPesagemQuarteio, 0), u(t.estacaoProduto));
        QCOMPARE(cabecalho(st->grdPesagemQuarteio, 6), u(t.estacaoEndereco));

        // A refused reading, shown by the station with the code read in its place.
        st->btnAbrirPesagem->click();
        st->edtManualID->setText(QStringLiteral("A0000000000101A1"));
        st->edtManualIDExit();
        QCOMPARE(modal.texts(), QStringList{CR + u(t.etiquetaInvalida).arg(QStringLiteral("A0000000000101A1"))});
        QCOMPARE(TF_Quarteio::mensagemSemOrdem(QStringLiteral("7"), QStringLiteral("DESOSSA %1")),
                 u(t.semOrdem).arg(QStringLiteral("7"), QStringLiteral("DESOSSA %1")));
        QCOMPARE(TF_Quarteio::mensagemBalanca(QStringLiteral("ESTACAO01")), u(t.balanca).arg(QStringLiteral("ESTACAO01")));

        // A carcass read and weighed: its piece, and the origin and weighing kind in the day's grid, which
        // the statements name in the plant's Portuguese.
        QVERIFY(b.preparaPeca(QStringLiteral("R0000000000101A1"), 58.4));
        QCOMPARE(st->DBText5->text(), u(t.traseiro));
        st->btnConfirma->click();
        QAbstractItemModel *grade = st->grdPesagemQuarteio->model();
        QTRY_VERIFY(grade->rowCount() > 0);
        QCOMPARE(grade->index(0, 5).data().toString(), u(t.quarteio));
        QCOMPARE(grade->index(0, 7).data().toString(), u(t.quarteio));
    }

    // The lookups and the error box are made when the library loads, before the host names the
    // operator's language: after DBSync they speak it. The second copy's reason lookup, searched
    // through its translated comparison, still finds its row.
    void longLivedDialogsFollowDBSync_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("busca");  // title, Cancela, search label, field, condition, chosen comparison
        QTest::addColumn<QStringList>("erro");   // title, the two items of its menu
        QTest::addColumn<QString>("pesquisar");  // the oldest lookup's search button
        const QStringList buscaEs{u("Búsqueda "), u("&Cancela"), u("Búsqueda"), u("Campo"), u("Condición"), u("Conteniendo")};
        const QStringList buscaEn{u("Search "), u("&Cancel"), u("Search"), u("Field"), u("Condition"), u("Containing")};
        const QStringList buscaPt{u("Pesquisa "), u("&Cancela"), u("Pesquisa"), u("Campo"), u("Condição"), u("Contendo")};
        for (TestPlant::Engine e : TestPlant::engines()) {
            const char *n = TestPlant::engineName(e);
            QTest::addRow("%s-es", n) << int(e) << 2 << buscaEs << QStringList{u("Mensaje"), u("Copiar información técnica"), u("Cerrar")}
                                      << u("&Buscar");
            QTest::addRow("%s-en", n) << int(e) << 3 << buscaEn << QStringList{u("Message"), u("Copy technical information"), u("Close")}
                                      << u("&Search");
            QTest::addRow("%s-pt", n) << int(e) << 1 << buscaPt << QStringList{u("Mensagem"), u("Copiar informações técnicas"), u("Fechar")}
                                      << u("&Pesquisar");
        }
    }
    void longLivedDialogsFollowDBSync()
    {
        QFETCH(int, engine);
        QFETCH(int, language);
        QFETCH(QStringList, busca);
        QFETCH(QStringList, erro);
        QFETCH(QString, pesquisar);
        TestPlant plant(TestPlant::Engine(engine), TestPlant::Seed::Demo);
        QVERIFY(plant.isAvailable());
        Quarteio::Startup();
        auto fim = qScopeGuard([] { Quarteio::LibExit(); }); // before the plant's connection goes
        // A first hand-over in another language, then the operator's: the dialogs follow each change.
        for (int idioma : {language == 2 ? 3 : 2, language}) {
            QSqlQuery q(plant.connection());
            q.prepare(QStringLiteral("INSERT INTO kelda.kelda_session (name, c_value, n_value) VALUES (?, ?, 1)"));
            q.addBindValue(QStringLiteral("*BDE*LANGUAGE"));
            q.addBindValue(QString::number(idioma));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            Quarteio::DBSync(&plant.connection());
        }

        TF_PesquisaGlobal5 *f = F_PesquisaGlobal5;
        auto rotulo = [f](int linha, int coluna) {
            auto *grade = static_cast<QGridLayout *>(f->pnlPesquisa->layout());
            return qobject_cast<QLabel *>(grade->itemAtPosition(linha, coluna)->widget())->text();
        };
        QStringList visto;
        ModalRecorder modal;
        modal.answerNext([&](QDialog *d) {
            if (d != f)
                return int(QDialog::Rejected);
            visto = QStringList{f->windowTitle(), f->B_Cancela->text(), rotulo(0, 0), rotulo(1, 0), rotulo(1, 2), f->ComboBox2->currentText()};
            f->Word_Search->setText(QStringLiteral("extraviada"));
            f->B_Localiza->click(); // one row: chosen at once
            return d->result();
        });
        // The second copy's reason lookup, as the label detail dialog opens it.
        const QVariant motivo = f->Open(SqlSegundaVia::motivos(), 1, 2, 3, pgWordSearch);
        QCOMPARE(visto, busca);
        QCOMPARE(motivo.toInt(), 2);

        QCOMPARE(F_PesquisaGlobal->B_Pesquisa->text(), pesquisar);
        QCOMPARE((QStringList{F_Erro->windowTitle(), F_Erro->Copiarinformaestcnicas1->text(), F_Erro->Fechar1->text()}), erro);
    }

    // Texts held by the label output and the graphics upload are worded when they are used, in the
    // language of that moment, not in the one of the program's start.
    void messagesInTheLanguageOfTheMoment_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("es") << 2
                            << QStringList{u("¡Problemas al enviar datos a la impresora!"), u("¡Problemas al cerrar la conexión con la impresora!"),
                                           u("Falló")};
        QTest::newRow("en") << 3
                            << QStringList{u("Problems sending data to the printer!"), u("Problems closing the connection to the printer!"),
                                           u("Failed")};
        QTest::newRow("pt") << 1
                            << QStringList{u("Problemas ao enviar dados para a impressora !"),
                                           u("Problemas ao fechar a conexão com a impressora !"), u("Falhou")};
    }
    void messagesInTheLanguageOfTheMoment()
    {
        QFETCH(int, language);
        QFETCH(QStringList, textos);
        LanguageDispatcher d;
        d.setActiveLanguage(language);
        auto fim = qScopeGuard([&d] { d.setActiveLanguage(1); });
        QCOMPARE((QStringList{MensagemFalhaEnviar(), MensagemFalhaFechar(), TF_ImpressaoEtiquetaInternaGRF_Enviar::StatusFalhou()}), textos);
    }

    // The module's catalogue holds the module's texts only: Qt's own texts in the host's windows (a line
    // edit's context menu) stay as Qt words them.
    void qtTextsStayQts_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("es") << 2;
        QTest::newRow("en") << 3;
    }
    void qtTextsStayQts()
    {
        QFETCH(int, language);
        const QString antes = QLineEdit::tr("&Paste");
        LanguageDispatcher d;
        d.setActiveLanguage(language);
        auto fim = qScopeGuard([&d] { d.setActiveLanguage(1); });
        QVERIFY(d.catalogueInstalled());
        QCOMPARE(QLineEdit::tr("&Paste"), antes);
        QLineEdit host;
        std::unique_ptr<QMenu> menu(host.createStandardContextMenu());
        QStringList itens;
        for (QAction *a : menu->actions())
            itens << a->text();
        QVERIFY2(itens.join(u'|').contains(antes), qPrintable(itens.join(u'|')));
    }

    // The accounting inconsistency report's own texts on every page, in the operator's language.
    void accountingReportInEachLanguage_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("textos"); // title, company, period, issued %1, page %1, period joined %1 %2
        for (TestPlant::Engine e : TestPlant::engines()) {
            const char *n = TestPlant::engineName(e);
            QTest::addRow("%s-es", n) << int(e) << 2
                                      << QStringList{u("Relación de Inconsistencias de Contabilización"), u("Empresa:"), u("Período:"),
                                                     u("Emisión: %1"), u("Pág.: %1"), u("%1 a %2")};
            QTest::addRow("%s-en", n) << int(e) << 3
                                      << QStringList{u("Accounting Inconsistencies Report"), u("Company:"), u("Period:"), u("Issued: %1"),
                                                     u("Page: %1"), u("%1 to %2")};
        }
    }
    void accountingReportInEachLanguage()
    {
        QFETCH(int, engine);
        QFETCH(int, language);
        QFETCH(QStringList, textos);
        Bancada b;
        QVERIFY(b.prepara(TestPlant::Engine(engine)));
        auto fim = qScopeGuard([&b] { b.encerra(); });
        b.dm->siLangDispatcher_Main->setActiveLanguage(language);
        TF_ProcessarContabilizacaoInconsistencia tela;
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("r.pdf")));
        const QList<PaginaRelatorio> paginas = tela.Relatorio->Print(&pdf);
        QCOMPARE(paginas.size(), 1);
        const QString hoje = DataServidor().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(tela.sPeriodoContabil, textos.at(5).arg(hoje, hoje));
        const QStringList t = paginas.first().textos();
        for (const QString &texto : {textos.at(0), textos.at(1), textos.at(2), textos.at(3).arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))),
                                     textos.at(4).arg(1), tela.sPeriodoContabil})
            QVERIFY2(t.contains(texto), qPrintable(texto + QStringLiteral(" not in ") + t.join(u'|')));
    }

    // A message of the classification copy that names a value is one text: each language keeps its own
    // word order and opening mark around the value.
    void classificationCopyMessageIsOneText_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("texto");
        for (TestPlant::Engine e : TestPlant::engines()) {
            const char *n = TestPlant::engineName(e);
            QTest::addRow("%s-es", n) << int(e) << 2 << u("¡El Diseño (2) se encuentra inactivo! Por favor, verifique! ");
            QTest::addRow("%s-en", n) << int(e) << 3 << u("The Layout (2) is inactive! Please check! ");
        }
    }
    void classificationCopyMessageIsOneText()
    {
        QFETCH(int, engine);
        QFETCH(int, language);
        QFETCH(QString, texto);
        Bancada b;
        QVERIFY(b.prepara(TestPlant::Engine(engine)));
        auto fim = qScopeGuard([&b] { b.encerra(); });
        b.dm->siLangDispatcher_Main->setActiveLanguage(language);
        b.plant->exec(QStringLiteral("UPDATE kelda_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 2"));
        TF_PesagemGancheiraSegundaViaGarrao tela;
        tela.show();
        tela.edtDataAbate->setDate(QDate::currentDate());
        tela.edtSequencia->setValue(1);
        ModalRecorder modal;
        tela.B_Confirmar->click();
        QCOMPARE(modal.texts(), QStringList{texto});
    }

    // Without its catalogue a language shows Portuguese, and the screens still open.
    void missingCatalogueStaysPortuguese()
    {
        QTemporaryDir vazia;
        LanguageDispatcher d;
        d.setCatalogueFolder(vazia.path());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("catalogue quarteio_en not found")));
        d.setActiveLanguage(3);
        QCOMPARE(d.activeLanguage(), 3);
        QVERIFY(!d.catalogueInstalled());
        QCOMPARE(QCoreApplication::translate("U_Quarteio", "Pesagem do Quarteio"), u(kPortugues.listaTitulo));
        TF_Mensagem mensagem;
        QCOMPARE(mensagem.SpeedButton2->text(), QStringLiteral("&Sim"));
        QCOMPARE(mensagem.SpeedButton3->text(), u("&Não"));
        QCOMPARE(TF_Quarteio::mensagemBalanca(QStringLiteral("T1")), u(kPortugues.balanca).arg(QStringLiteral("T1")));
    }

    // Every text of both catalogues translated, with its placeholders, line breaks and accelerator.
    void cataloguesComplete_data()
    {
        QTest::addColumn<QString>("catalogo");
        QTest::newRow("es") << QStringLiteral(QUARTEIO_SOURCE_DIR "/translations/quarteio_es.ts");
        QTest::newRow("en") << QStringLiteral(QUARTEIO_SOURCE_DIR "/translations/quarteio_en.ts");
    }
    void cataloguesComplete()
    {
        QFETCH(QString, catalogo);
        const Catalogo c = leCatalogo(catalogo);
        QVERIFY2(c.falhas.isEmpty(), qPrintable(c.falhas.join(u'\n')));
        QVERIFY(c.fontes.size() > 300);
    }

    // The catalogues hold exactly the texts the sources mark today: lupdate run afresh finds no text
    // they lack and none they should have dropped.
    void cataloguesMatchTheSources_data() { cataloguesComplete_data(); }
    void cataloguesMatchTheSources()
    {
        QFETCH(QString, catalogo);
        QTemporaryDir dir;
        const QString fresco = dir.filePath(QStringLiteral("fresh.ts"));
        QProcess lupdate;
        lupdate.setWorkingDirectory(QStringLiteral(QUARTEIO_SOURCE_DIR));
        lupdate.start(QStringLiteral(QUARTEIO_LUPDATE),
                      QStringList{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                                  QStringLiteral("-extensions"), QStringLiteral("cpp,h")}
                          + QStringLiteral(QUARTEIO_TRANSLATED_DIRS).split(u',') + QStringList{QStringLiteral("-ts"), fresco});
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);
        const auto atual = leCatalogo(fresco).fontes;
        const auto enviado = leCatalogo(catalogo).fontes;
        QStringList faltam, sobram;
        for (const auto &[ctx, src] : atual)
            if (!enviado.count({ctx, src}))
                faltam << ctx + QStringLiteral(": ") + src;
        for (const auto &[ctx, src] : enviado)
            if (!atual.count({ctx, src}))
                sobram << ctx + QStringLiteral(": ") + src;
        QVERIFY2(faltam.isEmpty(), qPrintable(QStringLiteral("run `ninja update_translations`; missing:\n") + faltam.join(u'\n')));
        QVERIFY2(sobram.isEmpty(), qPrintable(QStringLiteral("run `ninja update_translations`; stale:\n") + sobram.join(u'\n')));
    }
};

QTEST_MAIN(TstLanguages)
#include "tst_languages.moc"
