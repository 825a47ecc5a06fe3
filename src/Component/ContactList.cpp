/*
 * Lets the user pick contacts from a searchable list grouped by letter, and shows the picked ones
 * as chips on the right. setContactList copies the address book into m_index; relist then turns
 * the search text into rows for the model, which the delegate paints. A click on a check box runs
 * through toggleRow, which changes the selection, then the check marks, then the chips. The
 * selection holds its own copies of the contacts, so it outlives searches and reloads of the
 * address book.
 */
#include "Component/ContactList.h"

#include "Common/GenerateResources.h"
#include "Component/ComponentResources.h"
#include "Component/NameCircleWidget.h"
#include "QGlobalData.h"

#include <QApplication>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

namespace {

const QColor kHeaderBack(245, 245, 245);
const QColor kHeaderText(0x8A, 0x8B, 0x8D);
const QColor kRowMarked(0xF5, 0xF5, 0xF5);   // hovered or checked
const QColor kNameText(0x2B, 0x2F, 0x37);

// Draws a header as the letter labels looked and a contact as a list-row
// circle: the check box at the left, the head image with the avatar text and
// the name. Only a click on the check box toggles the contact.
class ContactRowDelegate : public QStyledItemDelegate {
public:
    // The callback gets a row number of the model; the delegate itself changes no selection.
    ContactRowDelegate(std::function<void(int)> toggle, QObject* parent)
        : QStyledItemDelegate(parent), m_toggle(std::move(toggle))
    {
        // Scaled once here, so that painting a row only copies finished pixmaps.
        for (int i = 0; i < 4; ++i)
            m_heads[i] = QPixmap(NameCircleWidget::headImage(i))
                             .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_checked = QIcon(QStringLiteral(":/Image/video/duoxuanbeifen_3x.png")).pixmap(16, 16);
        m_unchecked = QIcon(QStringLiteral(":/Image/login/weixuan_2x.svg")).pixmap(16, 16);
    }

    // The row inside its item and the check box inside the row, as the list
    // rows place them.
    static QRect rowRect(const QRect& item) { return QRect(item.left() + 20, item.top(), 300, 42); }
    // The painted box and the clickable area both come from here, so they cannot drift apart. For
    // an item at (0, 0) the row starts at x 20 and the box covers x 27 to 43 and y 13 to 29.
    static QRect boxRect(const QRect& item) { return QRect(rowRect(item).topLeft() + QPoint(7, 13), QSize(16, 16)); }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return QSize(300, index.data(ContactListModel::HeaderRole).toBool() ? ContactListModel::kHeaderHeight
                                                                              : ContactListModel::kRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The view uses one painter for its rows, so the font, pen and render hint set here must
        // be undone on each way out.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        QFont font(QStringLiteral("Microsoft YaHei"));
        if (index.data(ContactListModel::HeaderRole).toBool()) {
            const QRect band(r.left() + 20, r.top(), 300, 16);
            painter->fillRect(band, kHeaderBack);
            font.setPixelSize(12);
            painter->setFont(font);
            painter->setPen(kHeaderText);
            painter->drawText(band.adjusted(7, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              index.data(Qt::DisplayRole).toString());
            painter->restore();
            return;
        }
        const QRect row = rowRect(r);
        const bool bChecked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Hover and check share one background; only the box tells them apart.
        if (bChecked || (option.state & QStyle::State_MouseOver))
            painter->fillRect(row, kRowMarked);
        painter->drawPixmap(boxRect(r), bChecked ? m_checked : m_unchecked);
        const int colour = index.data(ContactListModel::ColorRole).toInt();
        const QRect circle(row.left() + 35, row.top() + 5, 32, 32);
        // A colour outside 0 to 3 falls back to head 1, so the array is never read past its end.
        painter->drawPixmap(circle, m_heads[colour >= 0 && colour < 4 ? colour : 1]);
        font.setPixelSize(14);
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(circle, Qt::AlignCenter, index.data(ContactListModel::SurnameRole).toString().toUpper());
        painter->setPen(kNameText);
        const QRect nameRect(row.left() + 79, row.top() + 11, 168, 20);
        // A long name is cut with dots at the 168 pixels that the row leaves for it.
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                            nameRect.width()));
        painter->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // Headers have no check box. Returning false leaves the event unhandled, so the view goes
        // on with it.
        if (event->type() != QEvent::MouseButtonRelease || index.data(ContactListModel::HeaderRole).toBool())
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The item rectangle and the mouse position are both in viewport coordinates, so they can
        // be compared directly.
        if (mouse->button() != Qt::LeftButton || !boxRect(option.rect).contains(mouse->pos()))
            return false;
        m_toggle(index.row());
        return true;
    }

private:
    std::function<void(int)> m_toggle;
    QPixmap m_heads[4];
    QPixmap m_checked;
    QPixmap m_unchecked;
};

} // namespace

// ---- Model ------------------------------------------------------------------

ContactListModel::ContactListModel(const ContactIndex& index, QObject* parent)
    : QAbstractListModel(parent), m_index(index)
{
}

// Entry numbers change with each load of the index, so fresh rows must be set after it; the reset
// makes the view drop what it knew of the old ones.
void ContactListModel::setRows(std::vector<ContactIndex::Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ContactListModel::setSelectedIds(const QSet<int>& ids)
{
    m_selected = ids;
    // Without rows there is no first or last index to report. The role tells the view that only
    // the check marks changed.
    if (!m_rows.empty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::CheckStateRole});
}

// Gives the row of the letter's header, or -1 when no listed contact has that letter.
int ContactListModel::headerRow(const QString& letter) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].entry < 0 && m_rows[i].letter == letter)
            return int(i);
    }
    return -1;
}

int ContactListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: items have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const ContactIndex::Row& row = m_rows[size_t(index.row())];
    if (role == HeaderRole)
        return row.entry < 0;
    // A header has only its letter. It must return here, as its entry is -1 and may not be looked
    // up in the index.
    if (row.entry < 0)
        return role == Qt::DisplayRole ? QVariant(row.letter) : QVariant();
    const EnterpriseContact& c = m_index.contact(row.entry);
    switch (role) {
    // A contact without a full name is listed under its fallback name, though the search looks at
    // the full name and the key.
    case Qt::DisplayRole: return c.fullname.isEmpty() ? c.fallbackName : c.fullname;
    case SurnameRole: return c.surname;
    case CustomerIdRole: return c.customerId;
    case ColorRole: return QGlobalData::Instance().GetFaceColorByCustomerID(c.customerId, "A", 0);
    // The check state is worked out from the id set, so it stays right when a search changes the
    // row numbers.
    case Qt::CheckStateRole: return m_selected.contains(c.customerId) ? Qt::Checked : Qt::Unchecked;
    default: return {};
    }
}

Qt::ItemFlags ContactListModel::flags(const QModelIndex& index) const
{
    // A header takes no interaction at all.
    if (!index.isValid() || index.row() >= int(m_rows.size()) || m_rows[size_t(index.row())].entry < 0)
        return Qt::NoItemFlags;
    // Not selectable: the picker keeps its own selection, shown by the check marks.
    return Qt::ItemIsEnabled;
}

// ---- Picker -----------------------------------------------------------------

ContactList::ContactList(QWidget* parent) : QWidget(parent)
{
    initComponentResources();
    setObjectName(QStringLiteral("ContactList"));
    resize(700, 439);
    setMaximumSize(720, 439);
    GenerateResources(this, QStringLiteral(":/qss/contactlist.qss"));

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    outer->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    auto* leftHolder = new QFrame(frame);
    leftHolder->setObjectName(QStringLiteral("frame_leftHolder"));
    leftHolder->setFixedWidth(4);
    row->addWidget(leftHolder, 0);

    auto* searchAndList = new QFrame(frame);
    searchAndList->setObjectName(QStringLiteral("frameSeachAndList"));
    searchAndList->setMaximumWidth(329);
    auto* column = new QVBoxLayout(searchAndList);
    column->setContentsMargins(0, 0, 0, 0);
    auto* search = new QFrame(searchAndList);
    search->setObjectName(QStringLiteral("frameSearch"));
    search->setFixedHeight(34);
    search->setMinimumWidth(300);
    m_pLineEdit = new QLineEdit(search);
    m_pLineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_pLineEdit->setPlaceholderText(QStringLiteral("搜索"));
    m_pLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pLineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_pLineEdit->setGeometry(54, 0, 266, 34);
    column->addWidget(search, 0);

    m_pFrameList = new QFrame(searchAndList);
    m_pFrameList->setObjectName(QStringLiteral("frameList"));
    m_pFrameList->setMinimumWidth(300);
    auto* listLayout = new QVBoxLayout(m_pFrameList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    // The model reads m_index by reference, so the index may not be reloaded without handing the
    // model new rows afterwards.
    m_pModel = new ContactListModel(m_index, this);
    m_pListView = new QListView(m_pFrameList);
    m_pListView->setObjectName(QStringLiteral("frameListScrollArea"));
    m_pListView->setFrameShape(QFrame::NoFrame);
    m_pListView->setSelectionMode(QAbstractItemView::NoSelection);
    m_pListView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A view does not take ownership of its delegate; the parent given here frees it.
    m_pListView->setItemDelegate(new ContactRowDelegate([this](int row) { toggleRow(row); }, m_pListView));
    // Hover events and mouse tracking let the row under the pointer be highlighted without a
    // pressed button.
    m_pListView->viewport()->setAttribute(Qt::WA_Hover);
    m_pListView->setMouseTracking(true);
    m_pListView->setModel(m_pModel);
    listLayout->addWidget(m_pListView);
    // Not in the layout: the bar floats over the list, and placeIndexBar moves it.
    m_pIndexBar = new QFrame(m_pFrameList);
    m_pIndexBar->setObjectName(QStringLiteral("frameAlphabetAZ"));
    m_pIndexBar->setStyleSheet(QStringLiteral("#frameAlphabetAZ{background:transparent;}"));
    m_pLabelNoResult = new QLabel(tr("没有搜索结果"), m_pFrameList);
    m_pLabelNoResult->setObjectName(QStringLiteral("no_search_result"));
    m_pLabelNoResult->setGeometry(40, 140, 230, 30);
    m_pLabelNoResult->setAlignment(Qt::AlignCenter);
    m_pLabelNoResult->setStyleSheet(QStringLiteral("font-family:'Microsoft YaHei';font-size:12px;"));
    m_pLabelNoResult->hide();
    column->addWidget(m_pFrameList, 1);
    row->addWidget(searchAndList, 6);

    auto* selected = new QFrame(frame);
    selected->setObjectName(QStringLiteral("frameSelected"));
    auto* right = new QVBoxLayout(selected);
    right->setContentsMargins(0, 0, 0, 0);
    m_pLabelSelectedNum = new QLabel(selected);
    m_pLabelSelectedNum->setObjectName(QStringLiteral("labelSelectedNum"));
    m_pLabelSelectedNum->setMaximumHeight(34);
    right->addWidget(m_pLabelSelectedNum);
    auto* container = new QFrame(selected);
    container->setObjectName(QStringLiteral("frameSelectedContactContainer"));
    auto* scroll = new QScrollArea(container);
    scroll->setGeometry(0, 0, 385, 330);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent, as setWidget takes ownership of it. It starts with no height, and
    // refreshRightUI grows it with the number of chips.
    m_pChips = new QFrame;
    m_pChips->setObjectName(QStringLiteral("frameSelectedContact"));
    m_pChips->setGeometry(0, 0, 367, 0);
    scroll->setWidget(m_pChips);
    right->addWidget(container, 1);
    auto* buttons = new QFrame(selected);
    buttons->setObjectName(QStringLiteral("frameButton"));
    buttons->setMaximumHeight(74);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("取消"), buttons);
    cancel->setObjectName(QStringLiteral("pushButtonCancel"));
    cancel->setMinimumSize(80, 34);
    auto* ok = new QPushButton(QStringLiteral("确定"), buttons);
    ok->setObjectName(QStringLiteral("pushButtonOK"));
    ok->setMinimumSize(80, 34);
    buttonRow->addWidget(cancel);
    buttonRow->addWidget(ok);
    right->addWidget(buttons);
    row->addWidget(selected, 5);

    // The list object stays the same for the picker's whole life, only its content changes; its
    // pointer is what contactSelectFinished passes on.
    m_pLsSelectedContact = new QList<EnterpriseContact*>;
    refreshRightUI();

    connect(m_pLineEdit, &QLineEdit::textChanged, this, &ContactList::on_lineEdit_textChanged);
    connect(m_pLineEdit, &QLineEdit::returnPressed, this, &ContactList::on_lineEdit_returnPressed);
    connect(ok, &QPushButton::clicked, this, &ContactList::on_pushButtonOK_clicked);
    connect(cancel, &QPushButton::clicked, this, &ContactList::on_pushButtonCancel_clicked);
    // The letter bar keeps to the list's right edge whenever the list is laid out.
    m_pFrameList->installEventFilter(this);
}

ContactList::~ContactList()
{
    // Frees the contact copies only; the chips are child widgets and go with m_pChips.
    qDeleteAll(*m_pLsSelectedContact);
    delete m_pLsSelectedContact;
}

void ContactList::init()
{
    // Clearing a text that is not empty emits textChanged, which lists all contacts again. The
    // selection is kept.
    m_pLineEdit->clear();
}

void ContactList::setContactList()
{
    // The hub's list is only read: load() copies the records, so later changes there show up after
    // another call of this method. No list and an empty list both leave the picker empty.
    QList<EnterpriseContact*>* pList = QGlobalData::Instance().GetEnterpriseContactListPtr();
    if (!pList) {
        qInfo() << "[APP]nullptr == pListEnterpriseContact";
        m_index.clear();
    } else if (pList->isEmpty()) {
        qInfo() << "[APP]0 == pListEnterpriseContact->count()";
        m_index.clear();
    } else {
        m_index.load(*pList);
    }
    qInfo() << "[APP]setContactList contacts:" << m_index.size();
    // The current search text still applies to the new contacts.
    relist();
    arrangeAlphabetAZ();
}

void ContactList::relist()
{
    // An empty search text lists everyone, so the same path serves the full list and a search.
    const std::vector<int> listed = m_index.search(m_qstrSearchText);
    m_pModel->setRows(m_index.rows(listed));
    // The ids go in again after each change of rows, so the model matches the current selection
    // even if it changed in the meantime.
    m_pModel->setSelectedIds(selectedIds());
    m_pListView->scrollToTop();
    // An empty address book is no failed search, so the label needs a search text as well.
    m_pLabelNoResult->setVisible(!m_qstrSearchText.isEmpty() && listed.empty());
    m_pLabelNoResult->raise();
}

void ContactList::arrangeAlphabetAZ()
{
    // The old buttons are deleted at once, so this must not run from a button's own click;
    // alphabetClicked only leads to relist, which leaves them alone.
    qDeleteAll(m_letterButtons);
    m_letterButtons.clear();
    // Taken from all entries rather than the found ones, so the bar does not have to be rebuilt
    // while the user types.
    const QStringList letters = m_index.letters(m_index.all());
    int n = 0;
    for (const QString& letter : letters) {
        auto* button = new QPushButton(letter, m_pIndexBar);
        // "#" gets a plain word, so that the object name holds letters only.
        button->setObjectName(QStringLiteral("pushButton%1").arg(letter == QLatin1String("#") ? QStringLiteral("Hash") : letter));
        button->setStyleSheet(QStringLiteral("QPushButton{font-size: 10px; color: #808080; margin-bottom: 5px; }"));
        button->setFlat(true);
        button->setGeometry(0, 12 * n, 20, 12);
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
        connect(button, &QPushButton::clicked, this, &ContactList::alphabetClicked);
        m_letterButtons.append(button);
        ++n;
    }
    // Just tall enough for its buttons: 3 letters give 36 pixels, none gives 0.
    m_pIndexBar->resize(20, 12 * n);
    placeIndexBar();
    m_pIndexBar->setVisible(m_qstrSearchText.isEmpty());
    m_pIndexBar->raise();
}

void ContactList::placeIndexBar()
{
    // Right-aligned by hand: a frame 329 wide and a bar 20 wide give x 309.
    m_pIndexBar->move(m_pFrameList->width() - m_pIndexBar->width(), 60);
}

bool ContactList::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches the list frame; the event is passed on, so the layout still gets it.
    if (watched == m_pFrameList && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeIndexBar();
    return QWidget::eventFilter(watched, event);
}

QStringList ContactList::indexLetters() const
{
    QStringList out;
    for (const QPushButton* b : m_letterButtons)
        out << b->text();
    return out;
}

void ContactList::alphabetClicked()
{
    qInfo() << "[APP]alphabetClicked";
    const auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    // Clearing the field runs relist before clear() returns, so headerRow below searches the full
    // list. A search may have left out this letter's header, and relist scrolls to the top, so
    // looking up and scrolling have to come last.
    const QString letter = button->text();
    m_pLineEdit->clear();
    const int row = m_pModel->headerRow(letter);
    if (row >= 0)
        m_pListView->scrollTo(m_pModel->index(row), QAbstractItemView::PositionAtTop);
}

void ContactList::on_lineEdit_textChanged(const QString& text)
{
    qInfo() << "ContactList textChanged " << text;
    // Stored before relist, which reads the text from this member.
    m_qstrSearchText = text;
    // The letters head the full list, so the bar is hidden during a search.
    m_pIndexBar->setVisible(text.isEmpty());
    relist();
    emit textChanged(text);
}

void ContactList::on_lineEdit_returnPressed()
{
    qInfo() << "ContactList return pressed";
    // Runs the search again for the same text, so textChanged is emitted once more as well.
    on_lineEdit_textChanged(m_pLineEdit->text());
}

void ContactList::on_pushButtonOK_clicked()
{
    qInfo() << "[APP]ContactList OK clicked";
    // The picker still owns the list and the contacts in it. A receiver that wants to keep them
    // must copy them, as the next click on a check box or a new selection may delete them.
    emit contactSelectFinished(m_pLsSelectedContact);
}

void ContactList::on_pushButtonCancel_clicked()
{
    qInfo() << "[APP]ContactList cancel clicked";
    // The selection is left as it is; resetting it takes a call of setSelectedContactList.
    emit contactSelectCancel();
}

void ContactList::toggleRow(int row)
{
    // Rejects headers and rows outside the model before anything is looked up.
    if (row < 0 || row >= m_pModel->rowCount() || m_pModel->rowAt(row).entry < 0)
        return;
    // A reference into the index. It stays valid here because selecting a contact does not reload
    // the index.
    const EnterpriseContact& c = m_index.contact(m_pModel->rowAt(row).entry);
    qInfo() << "ContactList: " << c.fullname;
    if (m_mapSelectedWidget.contains(c.customerId))
        removeSelectedContact(c.customerId);
    else
        addSelectedContact(c);
    // Check marks and chips are both derived from the selected list, so they are refreshed after
    // it has changed.
    m_pModel->setSelectedIds(selectedIds());
    refreshRightUI();
}

QSet<int> ContactList::selectedIds() const
{
    QSet<int> ids;
    for (const EnterpriseContact* c : *m_pLsSelectedContact)
        ids.insert(c->customerId);
    return ids;
}

void ContactList::addSelectedContact(const EnterpriseContact& contact)
{
    // The list and the chip map must change together: the list gives the order and the result, the
    // map finds the chip and answers whether an id is selected.
    m_pLsSelectedContact->append(new EnterpriseContact(contact));
    auto* chip = new NameCircleWidget(m_pChips);
    chip->setContact(contact, true);
    chip->setNameCircleWindowStyle(SelectedChip, true);
    // Hidden until refreshRightUI has given it a place.
    chip->hide();
    // For a new id value() gives null, and deleting null does nothing; an older chip of the same
    // id would otherwise be left behind.
    delete m_mapSelectedWidget.value(contact.customerId);
    m_mapSelectedWidget.insert(contact.customerId, chip);
}

void ContactList::removeSelectedContact(int iCustomerId)
{
    for (int i = 0; i < m_pLsSelectedContact->size(); ++i) {
        if (m_pLsSelectedContact->at(i)->customerId == iCustomerId) {
            // takeAt removes the record and closes the gap, so the chips after it move up one
            // place at the next refresh.
            delete m_pLsSelectedContact->takeAt(i);
            break;
        }
    }
    // take() gives null for an unknown id, so removing a contact that is not selected does
    // nothing.
    delete m_mapSelectedWidget.take(iCustomerId);
}

void ContactList::setSelectedContactList(QList<EnterpriseContact*>* pList)
{
    // The old selection is deleted before the new one is read, so pList must not be the picker's
    // own list, the one contactSelectFinished passes on. A null list simply empties the selection.
    qDeleteAll(*m_pLsSelectedContact);
    m_pLsSelectedContact->clear();
    qDeleteAll(m_mapSelectedWidget);
    m_mapSelectedWidget.clear();
    if (pList) {
        for (const EnterpriseContact* c : *pList) {
            // Null records are skipped, and an id that occurs twice is added once.
            if (c && !m_mapSelectedWidget.contains(c->customerId))
                addSelectedContact(*c);
        }
    }
    m_pModel->setSelectedIds(selectedIds());
    refreshRightUI();
}

void ContactList::refreshRightUI()
{
    const int n = m_pLsSelectedContact->size();
    m_pLabelSelectedNum->setText(tr("已选择（%1人）").arg(n));
    for (int i = 0; i < n; ++i) {
        const EnterpriseContact* c = m_pLsSelectedContact->at(i);
        NameCircleWidget* chip = m_mapSelectedWidget.value(c->customerId);
        if (!chip)
            continue;
        chip->setColor(QGlobalData::Instance().GetFaceColorByCustomerID(c->customerId, "A", 0));
        chip->resize(50, 80);
        chip->setIconnameWidth(50);
        // Five chips to a row, 75 pixels apart: chip 7 goes to column 2 and row 1, at (150, 80).
        // The fifth one ends at 300 + 50 = 350, within the 367 pixels of the frame.
        chip->move(75 * (i % 5), 80 * (i / 5));
        chip->show();
    }
    // Adding 4 rounds up to full rows: 11 chips take 15 / 5 = 3 rows, or 240 pixels, and none
    // takes 0. The scroll area gets its range from this height.
    m_pChips->resize(m_pChips->width(), 80 * ((n + 4) / 5));
}
