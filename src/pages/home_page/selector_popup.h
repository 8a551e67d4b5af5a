#pragma once

#include <QAbstractListModel>
#include <QFrame>
#include <QIcon>

#include <vector>

class QLineEdit;
class QListView;

// The views offered by the source selector, narrowed to those whose names hold every word typed
// (whatever the case and accents).
class SelectorModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Entry {
        QIcon icon;
        QString text;
        QString value; // handed back when the entry is chosen
    };

    using QAbstractListModel::QAbstractListModel;
    void setEntries(QList<Entry> entries);
    void setFilter(const QString& typed);
    const Entry& entryAt(int row) const { return entries_[shown_[size_t(row)]]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Entry> entries_;
    QStringList folded_; // each entry's text as it is searched
    std::vector<int> shown_;
    QString filter_;
};

// The pop-up of the source selector: a line to type in over the list of views. Typing narrows the
// list; Up, Down, Page Up and Page Down move through it, Return or a click chooses, Escape or a
// click beside it closes it without a choice.
class SelectorPopup : public QFrame {
    Q_OBJECT
public:
    explicit SelectorPopup(QWidget* parent = nullptr);

    // The entries, in order; made once for each library, so that opening costs nothing more.
    void setEntries(QList<SelectorModel::Entry> entries);
    // Opens under a point, at least minWidth wide, with an empty line.
    void open(const QPoint& globalTopLeft, int minWidth);

    QLineEdit* filterField() const { return field_; }
    QListView* list() const { return list_; }
    // The texts of the entries shown now.
    QStringList shownTexts() const;
    // Chooses the entry shown with this text; false when none is shown.
    bool choose(const QString& text);

signals:
    void chosen(const QString& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseRow(int row);
    void narrow(const QString& typed);

    SelectorModel* model_;
    QLineEdit* field_;
    QListView* list_;
    int contentWidth_ = 0;
};
