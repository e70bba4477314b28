// The numeric edit box: how it reads a text, what typing does, how it paints and the range it guards.
#include "NumEdit.h"

#include <QClipboard>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QtTest>
#include <limits>

class TstNumEdit : public QObject
{
    Q_OBJECT

    // A window with the box and a second control to move the focus to.
    struct Janela
    {
        QWidget w;
        TNumEdit *edit = new TNumEdit(&w);
        QLineEdit *outro = new QLineEdit(&w);
        Janela()
        {
            auto *l = new QHBoxLayout(&w);
            l->addWidget(edit);
            l->addWidget(outro);
            w.show();
            w.activateWindow();
        }
    };

    static void useLocale(const QString &name) { QLocale::setDefault(QLocale(name)); }

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void parsing_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("group separators ignored, comma decimal") << "pt_BR" << "-1.234,5" << -1234.5;
        QTest::newRow("letters read 0") << "pt_BR" << "abc" << 0.0;
        QTest::newRow("only a minus reads 0") << "pt_BR" << "-" << 0.0;
        QTest::newRow("point decimal") << "en_US" << "12.34" << 12.34;
        QTest::newRow("only the first separator counts") << "en_US" << "1.2.3" << 1.23;
        QTest::newRow("minus not first: positive") << "en_US" << "5-" << 5.0;
        QTest::newRow("blank before the minus: positive") << "en_US" << " -5" << 5.0;
        QTest::newRow("comma is a group separator in en_US") << "en_US" << "1,234.5" << 1234.5;
        QTest::newRow("empty") << "en_US" << "" << 0.0;
    }
    void parsing()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, value);
        useLocale(locale);
        TNumEdit e;
        e.setText(text);
        QCOMPARE(double(e.Value()), value);
    }

    // More digits than a double holds: the largest double, and the box writes it back as a number
    // when it gets the focus (infinity would come back as the text "inf", read as 0).
    void aNumberTooLongForADouble()
    {
        useLocale(QStringLiteral("en_US"));
        Janela j;
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.edit->setText(QString(400, QLatin1Char('9')));
        QCOMPARE(double(j.edit->Value()), std::numeric_limits<double>::max());
        j.edit->setFocus();
        QVERIFY(j.edit->hasFocus());
        QCOMPARE(double(j.edit->Value()), std::numeric_limits<double>::max());
        QVERIFY(!j.edit->paintedText().contains(QLatin1String("inf")));
    }

    void designTimeTextReadsZero()
    {
        TNumEdit e;
        e.setObjectName(QStringLiteral("NumEdit1"));
        e.setText(QStringLiteral("NumEdit1"));
        QCOMPARE(double(e.Value()), 0.0);
    }

    void typing_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret"); // -1: all selected
        QTest::addColumn<QString>("keys"); // characters; "\b" backspace, "^A" Ctrl+A
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");
        QTest::addColumn<bool>("beeped");

        QTest::newRow("no decimals: separator refused") << "pt_BR" << 0 << "12" << 2 << "," << "12" << 2 << true;
        QTest::newRow("decimals full, caret at end: digit refused") << "en_US" << 2 << "12.34" << 5 << "5" << "12.34" << 5 << true;
        QTest::newRow("decimals full, caret inside: digits shift") << "en_US" << 2 << "12.34" << 4 << "9" << "12.39" << 5 << false;
        QTest::newRow("decimals full, caret at end: backspace allowed") << "en_US" << 2 << "12.34" << 5 << "\b" << "12.3" << 4 << false;
        QTest::newRow("comma typed as the point separator") << "en_US" << 2 << "12" << 2 << "," << "12." << 3 << false;
        QTest::newRow("point typed as the comma separator") << "pt_BR" << 2 << "12" << 2 << "." << "12," << 3 << false;
        QTest::newRow("second separator jumps past the first") << "en_US" << 2 << "12.3" << 1 << "." << "12.3" << 3 << false;
        QTest::newRow("separator cuts what would be too many decimals") << "en_US" << 2 << "1234" << 1 << "." << "1.23" << 2 << false;
        QTest::newRow("nothing typed in front of the minus") << "en_US" << 2 << "-5" << 0 << "7" << "-5" << 0 << true;
        QTest::newRow("minus makes a positive value negative") << "en_US" << 2 << "5" << 1 << "-" << "-5" << 2 << false;
        QTest::newRow("minus makes a negative value positive") << "en_US" << 2 << "-5" << 2 << "-" << "5" << 1 << false;
        QTest::newRow("minus leaves zero alone") << "en_US" << 2 << "0" << 1 << "-" << "0" << 1 << false;
        QTest::newRow("minus replaces an all-selected text") << "en_US" << 2 << "12" << -1 << "-" << "-" << 1 << false;
        QTest::newRow("letter refused") << "en_US" << 2 << "12" << 2 << "a" << "12" << 2 << true;
        QTest::newRow("other control keys refused") << "en_US" << 2 << "12" << 2 << "^A" << "12" << 2 << true;
        QTest::newRow("digits typed") << "en_US" << 2 << "" << 0 << "1.5" << "1.5" << 3 << false;
    }
    void typing()
    {
        QFETCH(QString, locale);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);
        QFETCH(bool, beeped);
        useLocale(locale);
        Janela j;
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.edit->setFocus();
        QVERIFY(j.edit->hasFocus());
        j.edit->setDecimals(decimals);
        j.edit->setText(text);
        if (caret < 0)
            j.edit->selectAll();
        else
            j.edit->setCursorPosition(caret);
        const quint64 beeps = SystemBeepCount();
        if (keys == QLatin1String("^A"))
            QTest::keyClick(j.edit, Qt::Key_A, Qt::ControlModifier);
        else if (keys == QLatin1String("\b"))
            QTest::keyClick(j.edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(j.edit, keys);
        QCOMPARE(j.edit->text(), after);
        QCOMPARE(j.edit->cursorPosition(), caretAfter);
        QCOMPARE(SystemBeepCount() > beeps, beeped);
    }

    // Text pasted (Ctrl+V, Shift+Insert, the context menu) or dropped goes through the typing rules:
    // it can hold nothing that typing could not.
    void pasting_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pasted"); // at the start of the text
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("beeped");
        for (const char *how : {"ctrl-v", "shift-insert", "menu", "drop"}) {
            auto row = [how](const char *name) -> QTestData & { return QTest::addRow("%s: %s", how, name); };
            row("letters refused") << how << 2 << "" << "abc" << "" << true;
            row("digits kept, letters dropped") << how << 2 << "" << "12a3" << "123" << true;
            row("decimals held to the limit") << how << 2 << "" << "3.14159" << "3.14" << true;
            row("no decimals: separator refused") << how << 0 << "" << "7,5" << "75" << true;
            row("minus of zero changes nothing") << how << 2 << "" << "-5" << "5" << false;
            row("nothing in front of the minus") << how << 2 << "-12" << "7" << "-12" << true;
            row("line breaks refused") << how << 2 << "" << "1\n2" << "12" << true;
        }
    }
    void pasting()
    {
        QFETCH(QString, how);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(bool, beeped);
        useLocale(QStringLiteral("en_US"));
        Janela j;
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.edit->setFocus();
        j.edit->setDecimals(decimals);
        j.edit->setText(text);
        j.edit->setCursorPosition(0);
        QGuiApplication::clipboard()->setText(pasted);
        const quint64 beeps = SystemBeepCount();
        if (how == QLatin1String("ctrl-v")) {
            QTest::keyClick(j.edit, Qt::Key_V, Qt::ControlModifier);
        } else if (how == QLatin1String("shift-insert")) {
            QTest::keyClick(j.edit, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (how == QLatin1String("menu")) {
            std::unique_ptr<QMenu> menu(j.edit->numericContextMenu());
            QAction *paste = nullptr;
            for (QAction *a : menu->actions())
                paste = a->objectName() == QLatin1String("edit-paste") ? a : paste;
            QVERIFY(paste);
            paste->trigger();
        } else {
            QMimeData data;
            data.setText(pasted);
            const QPoint start(1, j.edit->height() / 2);
            QDragEnterEvent enter(start, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(j.edit, &enter);
            QDropEvent drop(start, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(j.edit, &drop);
        }
        QCOMPARE(j.edit->text(), after);
        QCOMPARE(SystemBeepCount() > beeps, beeped);
    }

    void focusShowsFixedNotationAllSelected()
    {
        useLocale(QStringLiteral("pt_BR"));
        Janela j;
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.outro->setFocus();
        j.edit->setText(QStringLiteral("1.234,5"));
        j.edit->setFocus();
        QCOMPARE(j.edit->text(), QStringLiteral("1234,50"));
        QCOMPARE(j.edit->selectedText(), QStringLiteral("1234,50"));
    }

    // A click into the box that brings the focus selects all of it, wherever the click lands, so that
    // what is typed next replaces the value; a click into the focused box only places the caret. The
    // click goes through the application, as an operator's does: the focus arrives before the press.
    void clickSelectsAllWhenItBringsTheFocus_data()
    {
        QTest::addColumn<bool>("focada");
        QTest::addColumn<int>("onde"); // 0 left edge, 1 middle, 2 right edge
        QTest::addColumn<QString>("depois");
        QTest::newRow("left edge") << false << 0 << "57";
        QTest::newRow("middle") << false << 1 << "57";
        QTest::newRow("right edge") << false << 2 << "57";
        QTest::newRow("already focused: caret at the left") << true << 0 << "570";
    }
    void clickSelectsAllWhenItBringsTheFocus()
    {
        QFETCH(bool, focada);
        QFETCH(int, onde);
        QFETCH(QString, depois);
        useLocale(QStringLiteral("pt_BR"));
        Janela j;
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.edit->setDecimals(0);
        j.edit->setAlignment(TNumEdit::TAlignment::taLeftJustify);
        j.edit->setValue(0);
        if (focada) {
            j.edit->setFocus();
            j.edit->deselect();
        } else {
            j.outro->setFocus();
        }
        QVERIFY(j.edit->hasFocus() == focada);
        const QPoint ponto(onde == 0 ? 2 : onde == 1 ? j.edit->width() / 2 : j.edit->width() - 3, j.edit->height() / 2);
        QTest::mouseClick(j.edit, Qt::LeftButton, Qt::NoModifier, ponto);
        QVERIFY(j.edit->hasFocus());
        QTest::keyClicks(j.edit, QStringLiteral("57"));
        QCOMPARE(j.edit->text(), depois);
    }

    void painting_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("separator");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("painted");
        QTest::addColumn<QString>("text");
        QTest::newRow("separators") << "pt_BR" << 2 << true << 1234567.891 << "1.234.567,89" << "1234567,89";
        QTest::newRow("no separators") << "pt_BR" << 2 << false << 1234567.891 << "1234567,89" << "1234567,89";
        QTest::newRow("no decimals") << "en_US" << 0 << true << 1234567.891 << "1,234,568" << "1234568";
        QTest::newRow("negative") << "en_US" << 3 << true << -1234.5 << "-1,234.500" << "-1234.500";
    }
    void painting()
    {
        QFETCH(QString, locale);
        QFETCH(int, decimals);
        QFETCH(bool, separator);
        QFETCH(double, value);
        QFETCH(QString, painted);
        QFETCH(QString, text);
        useLocale(locale);
        TNumEdit e;
        e.setDecimals(decimals);
        e.setShowSeparator(separator);
        e.setValue(value);
        QCOMPARE(e.text(), text);
        QCOMPARE(e.paintedText(), painted);
        QVERIFY(!e.grab().isNull()); // the unfocused painting runs
    }

    void decimalsRewriteTheValue()
    {
        useLocale(QStringLiteral("en_US"));
        TNumEdit e;
        e.setValue(3.14159);
        QCOMPARE(e.text(), QStringLiteral("3.14"));
        e.setDecimals(0);
        QCOMPARE(e.text(), QStringLiteral("3"));
    }

    void rangeCheckOnLeaving_data()
    {
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("maximo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withHandler");
        QTest::addColumn<bool>("stays");
        QTest::newRow("above the range, no handler: beep") << 1.0 << 10.0 << "11" << false << true;
        QTest::newRow("below the range, handler called") << 1.0 << 10.0 << "0.5" << true << true;
        QTest::newRow("inside the range") << 1.0 << 10.0 << "10" << false << false;
        QTest::newRow("no range when both bounds are 0") << 0.0 << 0.0 << "-99999" << false << false;
    }
    void rangeCheckOnLeaving()
    {
        QFETCH(double, minimo);
        QFETCH(double, maximo);
        QFETCH(QString, text);
        QFETCH(bool, withHandler);
        QFETCH(bool, stays);
        useLocale(QStringLiteral("en_US"));
        Janela j;
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.edit->setMinValue(minimo);
        j.edit->setMaxValue(maximo);
        int handled = 0;
        if (withHandler)
            j.edit->OnOutOfRange = [&](TNumEdit *) { ++handled; };
        j.edit->setFocus();
        j.edit->setText(text);
        const quint64 beeps = SystemBeepCount();
        QTest::keyClick(j.edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(j.edit->hasFocus(), stays);
        QCOMPARE(handled, stays && withHandler ? 1 : 0);
        QCOMPARE(SystemBeepCount() - beeps, quint64(stays && !withHandler ? 1 : 0));
        if (stays)
            QCOMPARE(j.edit->selectedText(), j.edit->text());
    }
};

QTEST_MAIN(TstNumEdit)
#include "tst_numedit.moc"
