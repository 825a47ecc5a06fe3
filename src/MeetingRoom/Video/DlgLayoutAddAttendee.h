#pragma once
// The custom-layout editor: the user drags attendees from the list on the
// right into the numbered windows of a layout on the left. The placement
// stays in the cells; nothing else reads it yet.

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class DlgLayoutWindow;
class LayoutContactFrame;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QStackedWidget;
class QVBoxLayout;

class DlgLayoutAddAttendee : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kMimeType = "application/x-dnditemdata";

    explicit DlgLayoutAddAttendee(QWidget* parent = nullptr);
    ~DlgLayoutAddAttendee() override;

    // Rebuilds the attendee list from the hub's attendees, the local one first.
    void updateContact();
    // Shows and places the cells of a layout type (only type 1 has cells).
    void showLayoutType(int iType);

    // The drag payload: what an entry carries to a cell.
    struct Payload {
        QPoint pressPos;
        QString userId;
        QString name;
        int colorIndex = 0;
    };
    // Payload bytes without the picture (the picture is written in front).
    static QByteArray encodePayload(const QPixmap& pixmap, const Payload& payload);
    // False for bytes that are not a whole payload.
    static bool decodePayload(const QByteArray& bytes, Payload* pPayload);

    // For tests: the entries and the cells.
    const QList<LayoutContactFrame*>& entries() const { return m_lstContacts; }
    const QList<DlgLayoutWindow*>& cells() const { return m_lstWindows; }
    int contactCount() const { return m_lstContacts.size(); }
    // The first shown cell whose rectangle, in the editor's coordinates, holds the point.
    DlgLayoutWindow* cellAt(const QPoint& pos) const;
    // Handles a drop as dropEvent does, with the source given (tests cannot start a drag).
    bool dropPayload(const QByteArray& bytes, const QPoint& pos, bool bFromEditor);

public slots:
    void on_pushButtonClose_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonComfirm_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildForm();
    void startDrag(LayoutContactFrame* pEntry, const QPoint& pressPos);
    void acceptAsEnter(QDragMoveEvent* event);

    QFrame* m_pFrame = nullptr;
    QFrame* m_pTitle = nullptr;
    QLabel* m_pLabelTitle = nullptr;
    QPushButton* m_pClose = nullptr;
    QFrame* m_pFrameWindow = nullptr;
    QLabel* m_pLabelText = nullptr;
    QLineEdit* m_pLineEdit = nullptr;
    QStackedWidget* m_pStacked = nullptr;
    QScrollArea* m_pScroll = nullptr;
    QWidget* m_pScrollContent = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pConfirm = nullptr;
    QVBoxLayout* m_pListLayout = nullptr;
    QSpacerItem* m_pSpacer = nullptr;
    QList<LayoutContactFrame*> m_lstContacts;
    QList<DlgLayoutWindow*> m_lstWindows;
};
