#pragma once

#include <QFrame>
#include <QLabel>

// A label that keeps its caption as given: a carriage return (the module's line break in messages)
// breaks the line on screen, and caption() gives the text back unchanged.
class TLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &text);

    static QString paraTela(const QString &text);

private:
    QString m_caption;
};

// A panel whose caption is drawn centred on it, word-wrapped, in the panel's font. Child controls that
// set their own font keep it when the panel's font changes.
class TPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent = nullptr);

    QString caption() const;
    void setCaption(const QString &text);
    TLabel *captionLabel() const { return m_caption; }
    // Lowered inner bevel with a border of this width, in the menu colour.
    void setLoweredBevel(int borderWidth);

private:
    TLabel *m_caption;
};
