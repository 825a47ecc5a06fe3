#pragma once
// The address-book picker: a search field over the contacts grouped under
// their index letters with a letter bar at the right, and beside it the
// selected contacts as chips with Cancel and OK.
//
// The rows are drawn by a list view, so only what is on screen costs
// anything however large the address book is. The picker holds its own
// copies of the contacts and of the selection; nothing it keeps points into
// the hub's records.

#include "Component/ContactIndex.h"

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QSet>
#include <QWidget>

class EnterpriseContact;
class NameCircleWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

class ContactListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { HeaderRole = Qt::UserRole + 1, CustomerIdRole, ColorRole, SurnameRole };
    static constexpr int kHeaderHeight = 21;   // 16 and the 5 below it
    static constexpr int kRowHeight = 47;      // 42 and the 5 below it

    explicit ContactListModel(const ContactIndex& index, QObject* parent = nullptr);

    void setRows(std::vector<ContactIndex::Row> rows);
    void setSelectedIds(const QSet<int>& ids);
    // Row of the header of a letter, -1 when none.
    int headerRow(const QString& letter) const;
    const ContactIndex::Row& rowAt(int row) const { return m_rows[size_t(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const ContactIndex& m_index;
    std::vector<ContactIndex::Row> m_rows;
    QSet<int> m_selected;
};

class ContactList : public QWidget {
    Q_OBJECT
public:
    explicit ContactList(QWidget* parent = nullptr);
    ~ContactList() override;

    // Empties the search field (and lists everything again).
    void init();
    // Reloads from the hub's address book.
    void setContactList();
    // Replaces the selection by copies of the given records.
    void setSelectedContactList(QList<EnterpriseContact*>* pList);
    // The selection, owned by the picker.
    QList<EnterpriseContact*>* getSelectedContactList() { return m_pLsSelectedContact; }

    // What the list shows, for the window and its tests.
    QListView* listView() const { return m_pListView; }
    ContactListModel* model() const { return m_pModel; }
    QFrame* indexBar() const { return m_pIndexBar; }
    QStringList indexLetters() const;
    QLabel* noResultLabel() const { return m_pLabelNoResult; }
    QLabel* selectedNumLabel() const { return m_pLabelSelectedNum; }
    QFrame* chipsFrame() const { return m_pChips; }
    NameCircleWidget* chipOf(int iCustomerId) const { return m_mapSelectedWidget.value(iCustomerId); }
    QLineEdit* searchField() const { return m_pLineEdit; }

signals:
    void contactSelectFinished(QList<EnterpriseContact*>* pList);
    void contactSelectCancel();
    void textChanged(const QString& text);

public slots:
    void on_lineEdit_textChanged(const QString& text);
    void on_lineEdit_returnPressed();
    void on_pushButtonOK_clicked();
    void on_pushButtonCancel_clicked();
    void alphabetClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Toggles the contact of a list row (its check box was clicked).
    void toggleRow(int row);
    void placeIndexBar();
    void relist();
    void arrangeAlphabetAZ();
    void addSelectedContact(const EnterpriseContact& contact);
    void removeSelectedContact(int iCustomerId);
    void refreshRightUI();
    QSet<int> selectedIds() const;

    ContactIndex m_index;
    ContactListModel* m_pModel = nullptr;
    QList<EnterpriseContact*>* m_pLsSelectedContact = nullptr;
    QMap<int, NameCircleWidget*> m_mapSelectedWidget;
    QString m_qstrSearchText;

    QLineEdit* m_pLineEdit = nullptr;
    QFrame* m_pFrameList = nullptr;
    QListView* m_pListView = nullptr;
    QFrame* m_pIndexBar = nullptr;
    QList<QPushButton*> m_letterButtons;
    QLabel* m_pLabelNoResult = nullptr;
    QLabel* m_pLabelSelectedNum = nullptr;
    QFrame* m_pChips = nullptr;
};
