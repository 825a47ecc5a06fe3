/*
 * Lets the user fill the cells of a video layout by dragging attendees from a list onto them.
 * updateContact builds the list from the hub's records and showLayoutType places and shows the
 * cells. A press on a list entry reaches eventFilter, which calls startDrag to pack the attendee
 * into a byte payload; the drag events then mark the cell under the cursor, and dropEvent hands
 * the bytes to dropPayload, which unpacks them into that cell. List entries and cells are
 * recognised by their object names, so the names set here are part of how it works.
 */
#include "MeetingRoom/Video/DlgLayoutAddAttendee.h"

#include "Common/GenerateResources.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/DlgLayoutWindow.h"
#include "MeetingRoom/Video/LayoutContactFrame.h"
#include "QGlobalData.h"

#include <QAction>
#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cstring>

namespace {
// The window has a fixed size, and buildForm places its widgets in pixels of this 960 by 574 area.
constexpr int kDesignWidth = 960;
constexpr int kDesignHeight = 574;
// As round as its style sheet paints the card.
constexpr int kRadius = 4;
// Eight cells are made in advance and hidden; layout type 1 shows the first six.
constexpr int kCells = 8;
constexpr int kEntryWidth = 200;
constexpr int kEntryHeight = 34;
constexpr int kType1Cells = 6;
// The eight bytes that open a PNG stream. The array also holds the closing zero, so the code
// compares 8 bytes and not sizeof.
const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// The title strip's last drag position, one for every editor.
QPoint s_ptTitleDrag;

// One suffix at most, and the role wins: a local user with role 1 gets the suffix for role 1, not
// the one for oneself.
QString displayName(const CVideoCtrl* pVideoCtrl, bool bLocal)
{
    const int role = pVideoCtrl->GetRole();
    QString name = pVideoCtrl->GetNickName();
    if (role == 1)
        name += QObject::tr("(主持人)");
    else if (role == 2)
        name += QObject::tr("(管理员)");
    else if (bLocal)
        name += QObject::tr("(我)");
    return name;
}

// Skips a PNG stream chunk by chunk without decoding it; false when it is cut short.
bool skipPng(QDataStream& in)
{
    char signature[8];
    if (in.readRawData(signature, 8) != 8 || memcmp(signature, kPngSignature, 8) != 0)
        return false;
    // A PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum. QDataStream
    // reads big-endian by default, as PNG stores its numbers. A turn uses up at least 12 bytes or
    // returns, so the loop ends.
    for (;;) {
        quint32 length = 0;
        char type[4];
        in >> length;
        if (in.status() != QDataStream::Ok || in.readRawData(type, 4) != 4)
            return false;
        // The length comes from the data, so it is compared with what is left before it is cast to
        // int. The 64-bit sum cannot wrap round when the length is near the 32-bit limit.
        const qint64 left = in.device()->bytesAvailable();
        if (qint64(length) + 4 > left)
            return false;
        // The 4 is the checksum: a chunk with 13 bytes of data skips 17.
        if (in.skipRawData(int(length) + 4) != int(length) + 4)
            return false;
        // The end chunk is already skipped as well, so the stream stands at the first field after
        // the picture.
        if (memcmp(type, "IEND", 4) == 0)
            return true;
    }
}
} // namespace

DlgLayoutAddAttendee::DlgLayoutAddAttendee(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DlgLayoutAddAttendee"));
    // Must run first: the calls below use the widgets it makes.
    buildForm();
    WindowKind::setUp(this, WindowKind::Kind::Dialog, tr("自定义布局"), {}, kRadius);
    setAcceptDrops(true);
    m_pFrameWindow->setAcceptDrops(true);
    m_pTitle->installEventFilter(this);
    m_pFrameWindow->installEventFilter(this);
    m_pStacked->installEventFilter(this);
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/meetingroomlayoutaddattendee.qss"));

    QAction* search = m_pLineEdit->addAction(QIcon(QStringLiteral(":/Image/sousuo_2x.svg")), QLineEdit::LeadingPosition);
    search->setObjectName(QStringLiteral("searchAction"));
    m_pLineEdit->setPlaceholderText(tr("搜索"));
    m_pLineEdit->setContextMenuPolicy(Qt::NoContextMenu);

    // The window is the card, no margin around it for a shadow: an opaque
    // window shows its ground wherever it leaves pixels unpainted.
    setFixedSize(kDesignWidth, kDesignHeight);
    m_pFrame->setFixedSize(kDesignWidth, kDesignHeight);

    m_pListLayout = new QVBoxLayout(m_pScrollContent);
    m_pListLayout->setContentsMargins(0, 0, 0, 0);
    m_pListLayout->setSpacing(10);
    // Takes up the free height below the entries, so a short list stays at the top instead of
    // spreading out.
    m_pSpacer = new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_pListLayout->addItem(m_pSpacer);
    m_pStacked->setCurrentIndex(0);

    for (int i = 0; i < kCells; ++i) {
        auto* cell = new DlgLayoutWindow(m_pFrameWindow);
        // eventFilter finds the cells by this name, so the prefix must match the text it looks
        // for.
        cell->setObjectName(QStringLiteral("LayoutWindow%1").arg(i));
        cell->installEventFilter(this);
        cell->setAcceptDrops(true);
        cell->hide();
        m_lstWindows.append(cell);
    }
}

DlgLayoutAddAttendee::~DlgLayoutAddAttendee()
{
    // The spacer belongs to the layout, which the scroll content deletes.
    qDeleteAll(m_lstContacts);
    m_lstContacts.clear();
}

// Builds the fixed form by hand. The widgets get a parent here or through the container they are
// added to, so none needs deleting on its own.
void DlgLayoutAddAttendee::buildForm()
{
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setGeometry(0, 0, kDesignWidth, kDesignHeight);
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pTitle = new QFrame(m_pFrame);
    m_pTitle->setObjectName(QStringLiteral("frame_2"));
    // Starts one pixel left of the card and ends at its right edge: -1 + 961 = 960.
    m_pTitle->setGeometry(-1, 0, 961, 51);
    m_pLabelTitle = new QLabel(m_pFrame);
    m_pLabelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_pLabelTitle->setGeometry(20, 20, 121, 30);
    m_pLabelTitle->setText(tr("添加参会者"));
    m_pClose = new QPushButton(m_pFrame);
    m_pClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_pClose->setGeometry(920, 20, 20, 20);
    m_pClose->setIconSize(QSize(20, 20));
    m_pFrameWindow = new QFrame(m_pFrame);
    m_pFrameWindow->setObjectName(QStringLiteral("frameWindow"));
    m_pFrameWindow->setGeometry(20, 51, 700, 455);
    m_pFrameWindow->setFrameShape(QFrame::StyledPanel);
    m_pLabelText = new QLabel(m_pFrameWindow);
    m_pLabelText->setObjectName(QStringLiteral("labelText"));
    m_pLabelText->setGeometry(12, 10, 461, 21);
    m_pLabelText->setText(tr("1.可直接拖动参会者到视频窗口中 2.未添加参会者的窗口将自动填充"));
    m_pLineEdit = new QLineEdit(m_pFrame);
    m_pLineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_pLineEdit->setGeometry(740, 51, 200, 34);
    m_pStacked = new QStackedWidget(m_pFrame);
    m_pStacked->setObjectName(QStringLiteral("stackedWidget"));
    m_pStacked->setGeometry(740, 93, 220, 431);
    // Made without a parent; addWidget below gives the page to the stacked widget.
    auto* page3 = new QWidget;
    page3->setObjectName(QStringLiteral("page_3"));
    m_pScroll = new QScrollArea(page3);
    m_pScroll->setObjectName(QStringLiteral("scrollArea"));
    m_pScroll->setGeometry(0, 0, 215, 411);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    // Lets the scroll area size the content widget, which has no size of its own and grows with
    // the entries in its layout.
    m_pScroll->setWidgetResizable(true);
    m_pScrollContent = new QWidget;
    m_pScrollContent->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_pScroll->setWidget(m_pScrollContent);
    // The first page added has index 0, the one the constructor selects. The page with the text
    // for an empty search result follows as index 1.
    m_pStacked->addWidget(page3);
    auto* page4 = new QWidget;
    page4->setObjectName(QStringLiteral("page_4"));
    auto* empty = new QLabel(page4);
    empty->setObjectName(QStringLiteral("label"));
    empty->setGeometry(84, 164, 30, 30);
    auto* noResult = new QLabel(page4);
    noResult->setObjectName(QStringLiteral("label_2"));
    noResult->setGeometry(8, 203, 191, 31);
    noResult->setAlignment(Qt::AlignCenter);
    noResult->setText(tr("未搜索到结果"));
    m_pStacked->addWidget(page4);
    m_pCancel = new QPushButton(m_pFrame);
    m_pCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    m_pCancel->setGeometry(768, 523, 80, 34);
    m_pCancel->setText(tr("取消"));
    m_pConfirm = new QPushButton(m_pFrame);
    m_pConfirm->setObjectName(QStringLiteral("pushButtonComfirm"));
    m_pConfirm->setGeometry(860, 523, 80, 34);
    m_pConfirm->setText(tr("确定"));
    connect(m_pClose, &QPushButton::clicked, this, &DlgLayoutAddAttendee::on_pushButtonClose_clicked);
    connect(m_pCancel, &QPushButton::clicked, this, &DlgLayoutAddAttendee::on_pushButtonCancel_clicked);
    connect(m_pConfirm, &QPushButton::clicked, this, &DlgLayoutAddAttendee::on_pushButtonComfirm_clicked);
}

void DlgLayoutAddAttendee::on_pushButtonClose_clicked() { hide(); }
void DlgLayoutAddAttendee::on_pushButtonCancel_clicked() { hide(); }
void DlgLayoutAddAttendee::on_pushButtonComfirm_clicked() { hide(); }

// Makes the whole list anew from the hub's present records. Earlier entries are deleted, so a
// pointer to one does not outlive this call; startDrag guards its own for that reason.
void DlgLayoutAddAttendee::updateContact()
{
    qDeleteAll(m_lstContacts);
    m_lstContacts.clear();
    struct Row {
        QString userId;
        QString name;
        int color;
    };
    QList<Row> rows;
    QGlobalData& hub = QGlobalData::Instance();
    // The local user comes first in the list, or is left out when the hub has no local record.
    if (const CVideoCtrl* local = hub.GetLocalVideoCtrlPtr())
        rows.append({QString::fromStdString(local->GetUserID()), displayName(local, true), local->m_iFaceColor});
    {
        // The attendees are copied into plain rows, and the view of the hub's map is gone at the
        // end of this block, before any widget is made.
        const QGlobalData::TileMapView tiles = hub.GetUserVideoMapPtr();
        for (const auto& entry : *tiles)
            if (entry.second)
                rows.append({QString::fromStdString(entry.second->GetUserID()), displayName(entry.second, false),
                             entry.second->m_iFaceColor});
    }
    for (const Row& row : rows) {
        auto* entry = new LayoutContactFrame(this);
        entry->setFixedSize(kEntryWidth, kEntryHeight);
        // The layout moves the entry from the editor to the scroll content, which is its parent
        // from here on.
        m_pListLayout->addWidget(entry);
        entry->updateInfo(row.name, row.color);
        // Kept on the entry itself, because startDrag fills the payload from these fields and does
        // not ask the hub again.
        entry->m_qstrUserId = row.userId;
        entry->m_qstrName = row.name;
        entry->m_iColorIndex = row.color;
        // eventFilter starts a drag only for widgets with exactly this name.
        entry->setObjectName(QStringLiteral("LayoutContactFrame"));
        entry->installEventFilter(this);
        m_lstContacts.append(entry);
    }
    // The spacer stays last.
    m_pListLayout->removeItem(m_pSpacer);
    // removeItem takes the spacer out without deleting it, so the same one can be added again.
    m_pListLayout->addItem(m_pSpacer);
}

// Knows type 1 only, a grid of three columns and two rows; any other type leaves the cells as they
// are.
void DlgLayoutAddAttendee::showLayoutType(int iType)
{
    if (iType != 1)
        return;
    for (int i = 0; i < kType1Cells && i < m_lstWindows.size(); ++i) {
        DlgLayoutWindow* cell = m_lstWindows.at(i);
        // Steps of 226 and 196 are the cell size of 222 by 192 plus a gap of 4. Cell 4 is column
        // 1, row 1, and lands at x = 12 + 226 = 238, y = 41 + 196 = 237, counted from the frame
        // around the cells.
        cell->move(12 + 226 * (i % 3), 41 + 196 * (i / 3));
        cell->show();
        cell->setLayoutWindowsInfo(i, 1);
        cell->setFixedSize(222, 192);
    }
}

// Takes a position in the editor's coordinates and maps the cells into them, since they sit inside
// a nested frame. Hidden cells are passed over, and null means that no visible cell is there.
DlgLayoutWindow* DlgLayoutAddAttendee::cellAt(const QPoint& pos) const
{
    for (DlgLayoutWindow* cell : m_lstWindows)
        if (cell->isVisible() && QRect(cell->mapTo(this, QPoint(0, 0)), cell->size()).contains(pos))
            return cell;
    return nullptr;
}

QByteArray DlgLayoutAddAttendee::encodePayload(const QPixmap& pixmap, const Payload& payload)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // decodePayload reads the fields in this very order, picture first, so the two must change
    // together. The colour is written as qint32 to fix its width in the stream.
    out << pixmap << payload.pressPos << payload.userId << payload.name << qint32(payload.colorIndex);
    return bytes;
}

// Reverses encodePayload, except for the picture. *pPayload is written only after everything was
// read, so a failure leaves the caller's value untouched.
bool DlgLayoutAddAttendee::decodePayload(const QByteArray& bytes, Payload* pPayload)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    // The picture is not used: skipped without decoding it.
    qint32 imageMarker = 0;
    in >> imageMarker;
    // A pixmap is streamed as a marker followed by PNG data. A null pixmap writes the marker 0 and
    // no data, so there is nothing to skip then.
    if (in.status() != QDataStream::Ok || (imageMarker != 0 && !skipPng(in)))
        return false;
    Payload p;
    qint32 color = 0;
    in >> p.pressPos >> p.userId >> p.name >> color;
    // One check covers all four reads, because the stream keeps its first error until it is reset.
    if (in.status() != QDataStream::Ok)
        return false;
    p.colorIndex = color;
    // A null pPayload is allowed: the call then only tells whether the bytes can be read.
    if (pPayload)
        *pPayload = p;
    return true;
}

// Puts the attendee in the bytes into the cell at pos and returns true when it did. The source and
// the cell are checked before the bytes are unpacked, and the cell stays unchanged on every path
// that returns false.
bool DlgLayoutAddAttendee::dropPayload(const QByteArray& bytes, const QPoint& pos, bool bFromEditor)
{
    DlgLayoutWindow* cell = cellAt(pos);
    if (!bFromEditor || !cell) {
        qInfo() << "[APP]DlgLayoutAddAttendee: drop ignored, from the editor:" << bFromEditor
                << ", on a cell:" << (cell != nullptr);
        return false;
    }
    Payload p;
    if (!decodePayload(bytes, &p)) {
        qWarning() << "[APP]DlgLayoutAddAttendee: a drop without a readable attendee, ignored";
        return false;
    }
    cell->setMouseMoveStyleSheet(false);
    cell->updateInfo(p.name, p.colorIndex, p.userId);
    cell->setFillValue(true);
    // dragMoveEvent set this on the cell under the cursor. No further move follows a drop, so it
    // is cleared here.
    cell->SetDrapMove(false);
    return true;
}

// Handles three kinds of widgets: the title moves the window, a list entry starts a drag, and a
// cell changes its look as the mouse enters or leaves. It only looks on: the result comes from the
// base class, so the widgets still get their events.
bool DlgLayoutAddAttendee::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_pTitle) {
        if (type == QEvent::MouseButtonPress) {
            showNormal();
            raise();
            s_ptTitleDrag = static_cast<QMouseEvent*>(event)->globalPos();
        } else if (type == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // An exact comparison, not a bit test: the window stays put while a second button is
            // held as well.
            if (mouse->buttons() == Qt::LeftButton) {
                // Moves by the way since the last event: from (100, 100) to (110, 105) the window
                // goes 10 right and 5 down.
                move(pos() + (mouse->globalPos() - s_ptTitleDrag));
                // The next move counts from here; without this the way already covered would be
                // added again and the window would run ahead of the cursor.
                s_ptTitleDrag = mouse->globalPos();
            }
        }
    } else if (watched->objectName() == QLatin1String("LayoutContactFrame")) {
        if (auto* entry = qobject_cast<LayoutContactFrame*>(watched))
            if (type == QEvent::MouseButtonPress)
                startDrag(entry, static_cast<QMouseEvent*>(event)->pos());
    } else if (watched->objectName().contains(QLatin1String("LayoutWindow"))) {
        // The name test also matches a longer name that contains the text, so the cast makes sure
        // that it is a cell.
        if (auto* cell = qobject_cast<DlgLayoutWindow*>(watched)) {
            if (type == QEvent::Enter)
                cell->setMouseMoveStyleSheet(true);
            else if (type == QEvent::Leave)
                cell->setMouseMoveStyleSheet(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs a whole drag of one list entry and returns when it has ended. The attendee travels in the
// payload, so the drop does not need the entry itself.
void DlgLayoutAddAttendee::startDrag(LayoutContactFrame* pEntry, const QPoint& pressPos)
{
    const QPixmap pixmap = pEntry->grab();
    Payload p;
    p.pressPos = pressPos;
    p.userId = pEntry->m_qstrUserId;
    p.name = pEntry->m_qstrName;
    p.colorIndex = pEntry->m_iColorIndex;
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(kMimeType), encodePayload(pixmap, p));
    auto* drag = new QDrag(this);
    // The drag owns the mime object from here on.
    drag->setMimeData(mime);
    drag->setPixmap(pixmap);
    // Keeps the picture under the cursor at the point where the entry was grabbed.
    drag->setHotSpot(pressPos);
    // exec handles events while the drag runs, so updateContact may delete the entry meanwhile.
    // The guarded pointer then turns null and the entry is left alone.
    const QPointer<LayoutContactFrame> entry(pEntry);
    const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    if (!entry)
        return;
    // dropEvent ignores its event, so a drop on this editor takes the other branch and the entry
    // stays visible.
    if (result == Qt::MoveAction)
        entry->close();
    else
        entry->show();
}

// Shared by the enter and move events; a QDragEnterEvent is a QDragMoveEvent as well.
void DlgLayoutAddAttendee::acceptAsEnter(QDragMoveEvent* event)
{
    // startDrag makes the editor itself the source, so this picks out its own drags. The source is
    // null for a drag from another application.
    if (event->source() == this) {
        event->setDropAction(Qt::MoveAction);
        // Plain accept() keeps the move action just set; acceptProposedAction() would put the
        // proposed one back.
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

void DlgLayoutAddAttendee::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the format is checked here. Where the drag came from counts at the drop, in
    // dropPayload.
    if (!event->mimeData()->hasFormat(QLatin1String(kMimeType))) {
        event->ignore();
        return;
    }
    acceptAsEnter(event);
}

void DlgLayoutAddAttendee::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(kMimeType))) {
        event->ignore();
        return;
    }
    // May be null between the cells. The loop then clears the mark everywhere, and otherwise
    // leaves it on the target alone.
    DlgLayoutWindow* target = cellAt(event->pos());
    for (DlgLayoutWindow* cell : m_lstWindows)
        cell->SetDrapMove(cell == target);
    acceptAsEnter(event);
}

void DlgLayoutAddAttendee::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(kMimeType))) {
        event->ignore();
        return;
    }
    // The result is not needed: the event is ignored below whether or not a cell took the
    // attendee.
    dropPayload(event->mimeData()->data(QLatin1String(kMimeType)), event->pos(), event->source() == this);
    // Not accepted: the drag ends as no move, so the entry stays in the list.
    event->ignore();
}
