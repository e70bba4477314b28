#include "NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <cmath>
#include <limits>
#include <memory>

namespace {
quint64 g_beeps = 0;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

Qt::Alignment qtAlignment(TNumEdit::TAlignment a)
{
    switch (a) {
    case TNumEdit::TAlignment::taLeftJustify: return Qt::AlignLeft | Qt::AlignVCenter;
    case TNumEdit::TAlignment::taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TNumEdit::TAlignment::taRightJustify: break;
    }
    return Qt::AlignRight | Qt::AlignVCenter;
}
} // namespace

void SystemBeep()
{
    ++g_beeps;
    QApplication::beep();
}

quint64 SystemBeepCount()
{
    return g_beeps;
}

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(qtAlignment(FAlignment));
}

QString TNumEdit::decimalSeparator()
{
    return QLocale().decimalPoint();
}

long double TNumEdit::parse(const QString &text, const QString &separator)
{
    QString acc = QStringLiteral("0");
    bool hasSeparator = false;
    for (const QChar c : text) {
        if (isDigit(c)) {
            acc.append(c);
        } else if (!hasSeparator && QString(c) == separator) {
            acc.append(QLatin1Char('.'));
            hasSeparator = true;
        }
    }
    long double v = acc.toDouble(); // "." as written above, whatever the C locale
    // Too many digits for a double: the largest one, never infinity, which the box could not write back.
    if (std::isinf(double(v)))
        v = std::numeric_limits<double>::max();
    if (acc != QLatin1String("0") && text.indexOf(QLatin1Char('-')) == 0)
        v = -v;
    return v;
}

long double TNumEdit::Value() const
{
    if (text() == objectName() && !objectName().isEmpty())
        return 0;
    return parse(text(), decimalSeparator());
}

QString TNumEdit::fixedText(long double value) const
{
    QString s = QString::number(double(value), 'f', FDecimals);
    return s.replace(QLatin1Char('.'), decimalSeparator());
}

void TNumEdit::setValue(long double value)
{
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    const long double v = Value();
    FDecimals = qBound(0, decimals, 255);
    setValue(v);
}

void TNumEdit::setAlignment(TAlignment alignment)
{
    FAlignment = alignment;
    QLineEdit::setAlignment(qtAlignment(alignment));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool on)
{
    FShowSeparator = on;
    update();
}

QString TNumEdit::paintedText() const
{
    const long double v = Value();
    if (!FShowSeparator)
        return fixedText(v);
    QString s = QString::number(std::fabs(double(v)), 'f', FDecimals);
    QString integral = s.section(QLatin1Char('.'), 0, 0);
    const QString fraction = s.section(QLatin1Char('.'), 1);
    const QString group = QLocale().groupSeparator();
    for (int i = int(integral.size()) - 3; i > 0; i -= 3)
        integral.insert(i, group);
    QString out = integral;
    if (FDecimals > 0)
        out += decimalSeparator() + fraction;
    if (v < 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

bool TNumEdit::allSelected() const
{
    return hasSelectedText() && selectedText() == text();
}

void TNumEdit::refuse()
{
    SystemBeep();
}

void TNumEdit::typeText(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isPrint()) {
            refuse();
            continue;
        }
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        if (!handleCharacter(&key))
            insert(QString(c));
    }
}

QMenu *TNumEdit::numericContextMenu()
{
    QMenu *menu = createStandardContextMenu();
    // Qt's paste action is known by its text as Qt words it. The text is looked up through a variable, so
    // that it stays out of the module's catalogue: Qt's own texts are translated by Qt's catalogues.
    static const char *const contexto = "QLineEdit";
    static const char *const colar = "&Paste";
    const QString textoColar = QCoreApplication::translate(contexto, colar);
    for (QAction *action : menu->actions()) {
        if (!action->text().startsWith(textoColar))
            continue;
        action->setObjectName(QStringLiteral("edit-paste"));
        action->disconnect(SIGNAL(triggered(bool)));
        connect(action, &QAction::triggered, this, [this] { typeText(QGuiApplication::clipboard()->text()); });
    }
    return menu;
}

void TNumEdit::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(numericContextMenu());
    menu->exec(event->globalPos());
}

void TNumEdit::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasText() || isReadOnly()) {
        event->ignore();
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    typeText(event->mimeData()->text());
    event->acceptProposedAction();
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            typeText(QGuiApplication::clipboard()->text());
        return;
    }
    if (!handleCharacter(event))
        QLineEdit::keyPressEvent(event);
}

// The rules for a typed character. Keys that type nothing (arrows, Delete, Home) are the edit's own.
bool TNumEdit::handleCharacter(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    const bool backspace = key == Qt::Key_Backspace;
    const bool clipboard = control && (key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X);
    QString typed = event->text();
    if (control) {
        if (key < Qt::Key_A || key > Qt::Key_Z)
            return false;
        if (!clipboard) {
            refuse(); // any other control character
            return true;
        }
    } else if (!backspace && (typed.size() != 1 || !typed.at(0).isPrint())) {
        return false;
    }

    const QString sep = decimalSeparator();
    QChar c = backspace || control ? QChar() : typed.at(0);
    if (c == QLatin1Char(',') || c == QLatin1Char('.'))
        c = sep.at(0);
    const bool isSeparator = !c.isNull() && QString(c) == sep;
    const bool isMinus = c == QLatin1Char('-');

    const bool allowed = backspace || clipboard || isDigit(c) || isSeparator || isMinus;
    const long double value = Value();
    if (!allowed || (value < 0 && cursorPosition() == 0 && !hasSelectedText() && !isMinus) || (isSeparator && FDecimals == 0)) {
        refuse();
        return true;
    }

    if (isMinus) {
        if (allSelected())
            return false; // the minus simply replaces the text
        const int caret = cursorPosition();
        if (value > 0) {
            setText(QLatin1Char('-') + text());
            setCursorPosition(caret + 1);
        } else if (value < 0) {
            setText(text().mid(1));
            setCursorPosition(qMax(0, caret - 1));
        }
        return true;
    }

    const int sepAt = int(text().indexOf(sep));
    if (isSeparator) {
        if (sepAt >= 0 && !allSelected()) {
            setCursorPosition(sepAt + 1);
            return true;
        }
        if (!allSelected() && text().size() - cursorPosition() > FDecimals) {
            const int caret = cursorPosition();
            setText(text().left(caret + FDecimals));
            setCursorPosition(caret);
        }
        insert(sep);
        return true;
    }

    if (sepAt >= 0 && cursorPosition() > sepAt && !hasSelectedText() && text().size() - sepAt - 1 >= FDecimals) {
        if (cursorPosition() < text().size()) {
            if (isDigit(c)) {
                const int caret = cursorPosition();
                setText(text().left(text().size() - 1));
                setCursorPosition(caret);
            }
        } else if (!backspace) {
            refuse();
            return true;
        }
    }
    return false;
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    setText(fixedText(Value()));
    selectAll();
    // A click gives the focus before its press reaches the box, and the press would put the caret where
    // it landed: the click that brought the focus selects all once it is over.
    if (event->reason() == Qt::MouseFocusReason)
        m_selectOnRelease = true;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_selectOnRelease = false;
    const auto reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason) {
        update();
        return;
    }
    const bool ranged = !(FMinValue == 0 && FMaxValue == 0);
    const long double v = Value();
    if (ranged && (v > FMaxValue || v < FMinValue)) {
        if (OnOutOfRange)
            OnOutOfRange(this);
        else
            SystemBeep();
        selectAll();
        // The focus may not leave: it comes back once the move under way has finished.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        return;
    }
    update();
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton)
        return; // a paste of the selection, done on release
    if (!hasFocus())
        m_selectOnRelease = true;
    QLineEdit::mousePressEvent(event);
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection where the system has one: same rules as any paste.
    if (event->button() == Qt::MiddleButton) {
        if (QGuiApplication::clipboard()->supportsSelection() && !isReadOnly() && rect().contains(event->position().toPoint())) {
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            typeText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        }
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (m_selectOnRelease)
        selectAll();
    m_selectOnRelease = false;
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    p.fillRect(rect(), palette().brush(QPalette::Base));
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    r = r.marginsRemoved(textMargins());
    r.adjust(2, 0, -1, 0);
    p.setPen(isEnabled() ? palette().color(QPalette::Text) : palette().color(QPalette::Disabled, QPalette::Text));
    p.setFont(font());
    p.drawText(r, int(qtAlignment(FAlignment)), paintedText());
}
