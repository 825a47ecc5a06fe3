#pragma once
// Shown instead of the planned list: no meetings to attend, or loading failed.

#include <QWidget>

class QLabel;

class MainUIMeetingToAttendBlankWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUIMeetingToAttendBlankWgt(QWidget* parent = nullptr);

    // true: nothing to attend; false: the list could not be loaded.
    void setType(bool bEmpty);

    QLabel* imageLabel() const { return m_pLabelImage; }
    QLabel* textLabel() const { return m_pLabelText; }

private:
    QLabel* m_pLabelImage = nullptr;
    QLabel* m_pLabelText = nullptr;
};
