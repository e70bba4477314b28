#pragma once

#include "Form.h"

#include <QVariant>
#include <QCoreApplication>

class DBGrid;
class QAbstractButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QRadioButton;
class QToolButton;
class Query;

enum pgStyle { pgSingle, pgWordSearch };

// The query text of a lookup is a list of lines with two anchors that searches and sorts edit:
//   SELECT * FROM (  /  the caller's query  /  ) PESQUISA  /  /* Clausula WHERE */  /  [WHERE ...]
//   /* Clausula ORDER BY */  /  [ORDER BY "column"]
namespace PesquisaSql {

inline const QString kWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderBy = QStringLiteral("/* Clausula ORDER BY */");
// The name of the bound search value in the WHERE line.
inline const QString kParametro = QStringLiteral("valor_pesquisa");

QStringList forma(const QString &primeira, const QString &sql, const QString &terceira);
// A column name as a double-quoted identifier, embedded double quotes doubled.
QString aspas(const QString &nome);
// Removes the WHERE line between the anchors (and anything else there), keeping the WHERE anchor.
void limpaWhere(QStringList &linhas);
void insereWhere(QStringList &linhas, const QString &linha);
// Replaces everything from the ORDER BY anchor on by the anchor and one ascending ordering line.
void ordena(QStringList &linhas, const QString &campo);

} // namespace PesquisaSql

class QVBoxLayout;

// The top every lookup window shares: title, size, the toolbar strip and its OK and Cancel buttons.
struct TopoPesquisa
{
    QWidget *form = nullptr;
    QVBoxLayout *layout = nullptr;
    QFrame *Panel_ToolBar = nullptr;
    QFrame *ToolBar1 = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
};
TopoPesquisa montaTopoPesquisa(QWidget *form);
// Writes the top's texts in the current language (at creation and again when the language changes).
void traduzTopoPesquisa(const TopoPesquisa &topo);

// A text of the sources with its translation context, translated when it is shown, so that a window made
// before the operator's language was known can be written again in it.
struct TextoFonte
{
    const char *contexto;
    const char *fonte;
    QString chave() const { return QString::fromUtf8(fonte); }
    QString traduzido() const { return QCoreApplication::translate(contexto, fonte); }
};
// A member's comparisons: its three worded ones in its order, then the six operators every member offers.
QList<TextoFonte> comparacoesPesquisa(const char *contexto, const char *primeira, const char *segunda, const char *terceira);

// What the lookups of the family share: the search panel (text, column, comparison, letter case), the
// grid on the wrapped query, OK / Cancela / search buttons and the menu keys. Each member sets its own
// comparison order and its differences.
class TF_PesquisaComum : public Form
{
    Q_OBJECT
public:
    // How the member differs from the others.
    struct Variante
    {
        // The comparisons in the member's order; the Portuguese text is the comparison's key, the
        // operator sees its translation.
        QList<TextoFonte> comparacoes;
        QString botaoPesquisa = QStringLiteral("B_Localiza");
        TextoFonte legendaPesquisa{"C_PesquisaComum", QT_TRANSLATE_NOOP("C_PesquisaComum", "&Localizar")};
        QString primeiraLinha = QStringLiteral("SELECT * FROM (");
        // PostgreSQL wants every subquery in FROM named.
        QString terceiraLinha = QStringLiteral(") PESQUISA");
        bool trataRowid = true;          // hide ROWID and keep it out of the column list
        bool fechaComUmaLinha = true;    // a search leaving one row chooses it
        bool botaoSegueTexto = true;     // the search button is enabled only with a search text
    };

    TF_PesquisaComum(const Variante &variante, QWidget *parent = nullptr);
    ~TF_PesquisaComum() override;

    // Published fields kept for the suite's callers; the dialog's own operations do not use them.
    int ResultField = 0;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;

    QFrame *Panel_ToolBar = nullptr;
    QFrame *ToolBar1 = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Localiza = nullptr; // B_Pesquisa in the members that call it so
    QToolButton *B_Tabela = nullptr;
    QFrame *pnlPesquisa = nullptr;
    QLineEdit *Word_Search = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    DBGrid *DBGrid1 = nullptr;
    ::Query *Query = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Localizar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;

    // The predicate of a comparison, with the search value as a bound parameter, and that value.
    static QString Predicado(const QString &operador, const QString &valor);
    static QString ValorPredicado(const QString &operador, const QString &valor);
    // The searched column as the WHERE line writes it, by the letter-case option.
    QString ExpressaoColuna(const QString &coluna, const QString &operador) const;
    // The chosen comparison by its key (the Portuguese text), whatever the language shown.
    QString operadorEscolhido() const;

    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    void Localizar1Click();
    virtual void B_LocalizaClick();
    void DBGrid1TitleClick(const QString &campo);
    void Word_SearchChange();
    void Word_SearchKeyDown(QKeyEvent *event);
    void QueryAfterOpen();
    void B_SairClick();
    void B_SairClick2();

protected:
    // Builds the query text, opens it and fills the search panel (steps shared by the members' Open).
    void prepara(const QString &sql, int defaultField, int defaultOperator, pgStyle style, const QString &orderField);
    // The search itself; returns false when the member refuses to search (nothing changed).
    virtual bool condicoesExtras(QString &condicao);
    void FormShow() override;
    bool previewKeyPress(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Writes every text of the window in the current language; members add their own.
    virtual void traduz();
    // Runs the handler of a button the way a click on it would, enabled or not.
    static void press(QAbstractButton *button);

    Variante m_variante;
    bool m_usaPesquisa = false;

private:
    TopoPesquisa m_topo;
    QLabel *m_lblPesquisa = nullptr;
    QLabel *m_lblCampo = nullptr;
    QLabel *m_lblCondicao = nullptr;
};
