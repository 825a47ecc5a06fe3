#pragma once
// The share-source picker; its sources come with screen sharing.

#include <QDialog>

class DlgSelectShareSource : public QDialog {
    Q_OBJECT
public:
    explicit DlgSelectShareSource(QWidget* parent = nullptr);
};
