#pragma once

#include <QLineEdit>
#include <QMenu>
#include <functional>

// The system's default beep. Counted, so a screen's check can tell that it sounded.
void SystemBeep();
quint64 SystemBeepCount();

// A single-line box for numbers: digits, one decimal separator and a sign; the number of decimal places
// is held while typing; without the focus the value is painted formatted (thousands separators if
// wanted) and aligned; leaving the box checks an optional range. The separators are the process-wide
// ones, those of the default locale.
class TNumEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

    explicit TNumEdit(QWidget *parent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void setAlignment(TAlignment alignment);
    int Decimals() const { return FDecimals; }
    void setDecimals(int decimals);
    long double MaxValue() const { return FMaxValue; }
    void setMaxValue(long double v) { FMaxValue = v; }
    long double MinValue() const { return FMinValue; }
    void setMinValue(long double v) { FMinValue = v; }
    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool on);

    // The number the text holds; never stored apart from the text.
    long double Value() const;
    void setValue(long double value);

    // Called when the range check fails; without it the system beep sounds.
    std::function<void(TNumEdit *)> OnOutOfRange;

    // The text the box paints while it does not have the focus.
    QString paintedText() const;
    // The number read from a text by the box's rule: digits and the first decimal separator are kept,
    // everything else skipped; a leading "-" makes it negative.
    static long double parse(const QString &text, const QString &decimalSeparator);
    static QString decimalSeparator();

    // Text brought in from outside (pasted, dropped) goes in character by character through the rules
    // of typing, so it can hold nothing that typing could not.
    void typeText(const QString &text);
    // The standard context menu, its paste going through typeText.
    QMenu *numericContextMenu();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QString fixedText(long double value) const;
    bool allSelected() const;
    // True when the key was used up here (refused, or its effect done by hand).
    bool handleCharacter(QKeyEvent *event);
    void refuse();

    TAlignment FAlignment = TAlignment::taRightJustify;
    int FDecimals = 2;
    long double FMaxValue = 0;
    long double FMinValue = 0;
    bool FShowSeparator = true;
    bool m_selectOnRelease = false;
};
