#pragma once
// The "会控助手" sub-page of the home page: one button that opens the web
// meeting control assistant, signed in with the account's token.

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The painted picture with its caption in the middle of the page.
class MainUiControlAssistantTip : public QWidget {
    Q_OBJECT
public:
    explicit MainUiControlAssistantTip(QWidget* parent = nullptr);
    QString caption() const { return m_qstrCaption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_imgPicture;
    QString m_qstrCaption;
};

class MainUiControlAssistant : public QWidget {
    Q_OBJECT
public:
    explicit MainUiControlAssistant(QWidget* parent = nullptr);

    // The address with the token as its "accessToken" value, percent-encoded
    // (Base64 tokens hold "+", "/" and "="); "&" joins it to a query the
    // address already has.
    static QString BuildAssistantUrl(const QString& qstrAddress, const QByteArray& token);

    QPushButton* openButton() const { return m_pBtnOpen; }
    MainUiControlAssistantTip* tip() const { return m_pTip; }
    QLabel* infoLabel() const { return m_pLabelInfo; }

public slots:
    void on_pushButtonControlAssistant_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_pLabelInfo = nullptr;
    MainUiControlAssistantTip* m_pTip = nullptr;
    QPushButton* m_pBtnOpen = nullptr;
};
